// LevelSelectModes.h -- what the ways to play add to the level select: the challenge marks on each
// open level, the run of the day with its best and its button, and what is wrong with the records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "LevelMode.h"

// The day's run button, made by LevelSelectModesInit; buttonType 0.
extern std::unique_ptr<Buttons> gDailyButton;

// The menu's Init: today's run (UTC) and its button.
void LevelSelectModesInit();
// The run the level select offers; tests set another day's.
const DailyRun& LevelSelectDay();
void LevelSelectSetDay(const DailyRun& run);

// Marks earned of level 1..6's challenges, one per challenge, in the level's order.
std::vector<bool> LevelSelectChallengeMarks(int level);
// Under "Run of the day" over its button: its level and challenge, and its best today.
std::string LevelSelectDayTitle();
std::string LevelSelectDayBest();

// In the menu's Update: the button's image, and on a click on it, when the day's level is open, the
// day's mode and level and STATE_NEXT_SCREEN.
void LevelSelectModesUpdate(const BoundingBox& cursor);

// After the level buttons: their marks, the day's button and lines, and the records' problem line.
void LevelSelectModesDraw(const std::vector<std::unique_ptr<Buttons>>& levelButtons);

// The menu's Unload.
void LevelSelectModesFree();
