// HowToPlay.h -- the how-to-play page with its back button.
#pragma once

#include <memory>

#include "Background.h"
#include "Buttons.h"

extern std::unique_ptr<Background> gHowToPlayPage;
extern std::unique_ptr<Buttons> gHowToPlayBackButton;

void GameStateHowToPlayInit();
void GameStateHowToPlayUpdate();
void GameStateHowToPlayDraw();
