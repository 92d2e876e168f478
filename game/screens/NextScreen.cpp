// NextScreen.cpp -- dims the page from full to half three times, then enters the level.
#include "NextScreen.h"

#include "Globals.h"

int gNextScreenBlinks = 0;
std::unique_ptr<Background> gNextScreenPage;

namespace {
ObjectDrawer sNextScreenDrawer;
}  // namespace

void GameStateNextScreenInit() {
    BackgroundCreate(gNextScreenPage, 400.0f, 300.0f, 0.0f, 0.0f);
    gNextScreenPage->LoadFixed("NextScreen.png");
}

void GameStateNextScreenUpdate() {
    TintColor& tint = gNextScreenPage->tint;
    tint.a -= 0.005f;
    if (tint.a <= 0.5f) {
        tint.a = 1.0f;
        ++gNextScreenBlinks;
    }
    if (gNextScreenBlinks > 2) {
        tint.a = 1.0f;
        gNextState = (gCurrentLevel == 7) ? STATE_CREDITS : STATE_LEVEL;
        gNextScreenBlinks = 0;
        gLevelWon = false;
        gLevelLost = false;
    }
}

void GameStateNextScreenDraw() {
    sNextScreenDrawer.Draw(gNextScreenPage.get(), 1.0f, 1.0f);
}
