// Scores.h -- the progress file: the best star rating of each level.
#pragma once

#include <iosfwd>
#include <string>

// The game's progress file in the build tree, relative to the working directory.
extern const char* const kScoresPath;

// Where LoadScores and SaveScores read and write: kScoresPath until set (an installed game keeps its
// progress in the player's data folder). An empty path puts kScoresPath back.
void ScoresSetPath(const std::string& path);
// No progress file at all, for a game that knows no folder of the player's: ScoresPath() is empty,
// LoadScores reads nothing and SaveScores writes nothing, until ScoresSetPath.
void ScoresSetNoFile();
const std::string& ScoresPath();

// Reads ScoresPath() into gLevelStars. A missing file changes
// nothing; on the first value that cannot be read, that level and all later
// ones keep what they held. Anything but a plain file of at most 64 KiB is not
// read (one line). After a failed save nothing is read: this run's values stay.
void LoadScores();

// Writes gLevelStars to ScoresPath() through a new temporary file of
// its own in the same folder, flushed to disk and renamed over it, so a failed
// or interrupted save leaves the previous file as it was. A failure prints one
// line saying what failed and where, and counts in ScoresFailedSaves.
void SaveScores();

// Saves that failed so far in this run (the on-screen notice follows it), and what failed last
// ("" before any failure).
unsigned ScoresFailedSaves();
const char* ScoresLastSaveFailure();

// Forgets a failed save, so that the next LoadScores reads the file again (tests).
void ScoresForgetUnsaved();

// While set, SaveScores writes nothing: replays are watched and checked without touching progress.
extern bool gScoresReadOnly;


// The same rules on any stream or path (tests, fuzzing).
void LoadScoresFromStream(std::istream& in);
void LoadScoresFromPath(const char* path);

// Returns false, with `path` untouched, when the file could not be replaced; why (when given) then
// says what failed, with the system's reason.
bool SaveScoresToPath(const char* path, std::string* why = nullptr);
