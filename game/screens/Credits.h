// Credits.h -- the credits roll: a long picture climbing the screen, then fading out.
#pragma once

#include <memory>

#include "Background.h"
#include "Buttons.h"

extern int gCreditsScroll;   // y of the roll
extern std::unique_ptr<Background> gCreditsRoll;
extern std::unique_ptr<Buttons> gCreditsBackButton;

void GameStateCreditsInit();
void GameStateCreditsUpdate();
void GameStateCreditsDraw();
