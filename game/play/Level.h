// Level.h -- the level screen: the play state's six functions around the level's rules.
#pragma once

#include <memory>

#include "Background.h"
#include "Buttons.h"
#include "GameObject.h"

// Drawer of every play-state object.
extern ObjectDrawer gLevelDrawer;

// Replaced at every Init; the last ones live until program exit.
extern std::unique_ptr<Background> gLevelBackground;
extern std::unique_ptr<Background> gCountdownBanner;
extern std::unique_ptr<Background> gWaveBanner;
extern std::unique_ptr<Background> gTutorialPage;
extern std::unique_ptr<Background> gHelpNote1;
extern std::unique_ptr<Background> gHelpNote2;
extern std::unique_ptr<Buttons> gPauseButton;

void GameStateLevelLoad();
void GameStateLevelInit();
void GameStateLevelUpdate();
void GameStateLevelDraw();
// Every generator draw GameStateLevelDraw would make now (the arrows' and the crystal's spark
// rolls), in its order, with nothing drawn: for frames that change the game but are not shown.
void GameStateLevelDrawRolls();
// Draw's pause button, as a state change: a click on it (hovered) pauses, except over a win or lose
// panel, where a pause would only hide the panel's buttons.
void LevelPauseButtonPress(bool hovered);
void GameStateLevelFree();
void GameStateLevelUnload();

// Escape in a level: pauses or resumes it and closes the help; it never pauses a finished level (its
// panel would lose its buttons), but still resumes one.
void GameStateLevelEscape();

// At exit: the level's last banners, background, pause button and crystal.
void LevelScreenRelease();
