// MainMenu.h -- the hub: loading screen, level select with locks and stars, menu buttons.
#pragma once

#include <memory>
#include <vector>

#include "Background.h"
#include "Buttons.h"
#include "Goblin.h"

extern std::unique_ptr<Background> gLoadingStrip;
extern std::unique_ptr<Goblin> gLoadingGoblin;
extern std::unique_ptr<Background> gMenuBackground;
extern std::unique_ptr<Background> gStarPanel;
extern std::unique_ptr<Background> gClouds[3];
extern int gCloudPositions[3];   // whole-number x of each cloud

enum { MENU_HOW_TO_PLAY, MENU_CREDITS, MENU_EXIT, MENU_MUTE };

extern std::vector<std::unique_ptr<Buttons>> gLevelButtons;  // buttonType 0..5 = levels 1..6
extern std::vector<std::unique_ptr<Buttons>> gMenuButtons;   // buttonType as above
extern std::vector<std::unique_ptr<Buttons>> gStarLeaves;    // shown while a level is hovered

extern bool gLevelHovered;   // a level button is hovered in this frame
extern bool gShowStarPanel;

// Frames of the loading screen shown by every Load (the progress file is read after the first); a
// skip press (Space, Enter, the left button) or a closed window ends it sooner.
constexpr int kLoadingFrames = 300;

// The level button (numbered from 0) whose lock note shows: the locked one under the cursor in this
// frame, -1 for none.
int MainMenuLockNoteButton();

// D or S asked whether to change every level's rating and the answer is still awaited.
bool MainMenuStarsQuestionOpen();

void GameStateMainMenuLoad();
void GameStateMainMenuInit();
void GameStateMainMenuUpdate();
void GameStateMainMenuDraw();
void GameStateMainMenuFree();
void GameStateMainMenuUnload();
