// Replay.h -- level attempts recorded as the game runs, checked headless and watched in the window.
#pragma once

#include <string>

#include "GameStateManager.h"
#include "ReplayFormat.h"

// The play state's six functions with the recording and playback hooks around them; every way of
// running the game registers these for STATE_LEVEL. Without recording or playback they only call
// the play state's own.
StateFunctions ReplayLevelFunctions();

// Records every level attempt of the run into path, one after another. False (one line on stderr)
// when the file cannot be written.
bool ReplayRecordTo(const std::string& path);

// Keeps each attempt in its own file in folder (made when missing), and only the newest keep of them.
void ReplayKeepLast(const std::string& folder, int keep);

// The file the attempt that just ended was kept in, when each attempt is kept in a file of its own;
// "" otherwise. Taken once: the next call gives "" until another attempt ends.
std::string ReplayTakeFinishedAttemptFile();

// Where the last attempts are kept: "replays" beside the progress file.
std::string ReplayDefaultFolder();

// Frame hooks of the state loop: after ZKInputUpdate, and before the frame end.
void ReplayFrameInputRead();
void ReplayFrameDone();

// Steps of the rules the current frame runs (the game speed); 1 unless said.
void ReplaySetFrameSteps(int steps);

// Stops recording: the attempt in progress is written up to its last frame.
void ReplayStopRecording();

// The whole checking run on an engine started headless: one line per attempt on stdout.
// Returns 0 when every attempt replays as recorded, 3 at the first divergence, 2 for a file that
// cannot be read, is not a replay, is of another version, is cut in its header or has a broken record.
int ReplayVerifyFile(const std::string& path);

// The viewer on a running windowed engine: the file's attempts in the window with their recorded
// input. Space or P pauses it, the arrow keys or + and - change its speed, Q ends it. Returns as
// ReplayVerifyFile.
int ReplayWatchFile(const std::string& path);

// What an attempt reads before its first frame, taken from the globals as they stand (the rule
// digest after Init left 0), and the same put back, the cursor held where it was.
ReplayStart ReplayCaptureStart();
void ReplayApplyStart(const ReplayStart& start);

// The line --verify prints for one attempt's outcome, and the outcome words.
std::string ReplayOutcomeLine(uint32_t frames, int level, bool won, int stars, bool lost, bool ended);
// The same for an attempt of a mode: the challenge's name, or for endless the waves cleared when the
// crystal fell ("cleared W waves").
std::string ReplayOutcomeLine(uint32_t frames, int level, bool won, int stars, bool lost, bool ended,
                              const LevelMode& mode, int wavesCleared);
