// SaveFile.h -- replacing a file of the player's whole and at once: the progress file and the records.
#pragma once

#include <string>

// Writes text to path through a new temporary file of its own in the same folder ("<file>.tmp-" and
// six letters or digits, created exclusively, never through a link), flushed to disk and renamed over
// path, so a failed or interrupted save leaves the previous file as it was. A plain file the player
// made read-only is left as it is; anything else by that name but a folder (a link, a pipe) is
// replaced by a plain file with the old plain file's permissions. Leftover temporaries of saves a kill
// cut short are removed. Returns false, with path untouched, when the file could not be replaced; why
// (when given) then says what failed, with the system's reason. Every byte goes through gScoresWrite.
bool SaveFileReplace(const char* path, const std::string& text, std::string* why = nullptr);
