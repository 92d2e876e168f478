// NextScreen.h -- the page that blinks three times before a level (or the credits after level 6).
#pragma once

#include <memory>

#include "Background.h"

extern int gNextScreenBlinks;
extern std::unique_ptr<Background> gNextScreenPage;

void GameStateNextScreenInit();
void GameStateNextScreenUpdate();
void GameStateNextScreenDraw();
