// ModeResults.h -- what an attempt of a mode leaves in the records: a challenge won, the endless waves
// cleared, the run of the day and the replay of its best attempt.
#pragma once

#include <string>

// The play state's Load, after the rules have read the mode.
void ModeResultsStart();
// After each rule step: once the attempt is won or lost, its result goes to the records.
void ModeResultsStep();
// The play state's Unload: an attempt left before its end counts as far as it went (the endless waves
// cleared, the day's run played); the records are saved when anything in them changed.
void ModeResultsLeave();

// The name the day's best attempt is to be kept under in the replays folder, once its replay file is
// closed ("" when the attempt just left is not a new best of the day); taken once.
std::string ModeResultsTakeDayReplay();
// The replay could not be kept: the day's record then names none.
void ModeResultsDayReplayLost();

// The name a day's replay is kept under: "daily-YYYY-MM-DD.qmreplay".
std::string ModeResultsDayReplayName(int year, int month, int day);
