// NextScreen.cpp -- dims the page from full to half three times, then enters the level.
#include "NextScreen.h"

#include "Globals.h"
#include "SkipPress.h"

int gNextScreenBlinks = 0;
std::unique_ptr<Background> gNextScreenPage;

namespace {
ObjectDrawer sNextScreenDrawer;
SkipPress sSkip;

// After the third dim, or at once on a skip press: on to the level, or the credits after level 6.
void LeaveNextScreen(TintColor& tint) {
    tint.a = 1.0f;
    gNextState = (gCurrentLevel == 7) ? STATE_CREDITS : STATE_LEVEL;
    gNextScreenBlinks = 0;
    gLevelWon = false;
    gLevelLost = false;
}
}  // namespace

void GameStateNextScreenInit() {
    BackgroundCreate(gNextScreenPage, 400.0f, 300.0f, 0.0f, 0.0f);
    gNextScreenPage->LoadFixed("NextScreen.png");
    sSkip.Reset();
}

void GameStateNextScreenUpdate() {
    TintColor& tint = gNextScreenPage->tint;
    if (sSkip.Taken()) {
        LeaveNextScreen(tint);
        return;
    }
    tint.a -= 0.005f;
    if (tint.a <= 0.5f) {
        tint.a = 1.0f;
        ++gNextScreenBlinks;
    }
    if (gNextScreenBlinks > 2) LeaveNextScreen(tint);
}

void GameStateNextScreenDraw() {
    sNextScreenDrawer.Draw(gNextScreenPage.get(), 1.0f, 1.0f);
}
