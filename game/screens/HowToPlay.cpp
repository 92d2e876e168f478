// HowToPlay.cpp -- the how-to-play page; its back button returns to the menu.
#include "HowToPlay.h"

#include "Cursor.h"
#include "Globals.h"

// Shows a single page picture with a Back button that leads to the main menu.
std::unique_ptr<Background> gHowToPlayPage;
std::unique_ptr<Buttons> gHowToPlayBackButton;

namespace {
ObjectDrawer sHowToPlayDrawer;
}  // namespace

void GameStateHowToPlayInit() {
    // The mesh runs from -1 to 1, so these scales give a page 800 by 600 units around the origin.
    BackgroundCreate(gHowToPlayPage, 400.0f, 300.0f, 0.0f, 0.0f, "howtoplay.png");
    gHowToPlayBackButton = ButtonsCreate(0, 180.0f, -200.0f, 60.0f, 30.0f);
}

void GameStateHowToPlayUpdate() {
    const BoundingBox cursor = CursorBox();
    // Set before IsHovered, which tests against this box.
    gHowToPlayBackButton->SetWideBox();
    const bool hovered = gHowToPlayBackButton->IsHovered(cursor);
    gHowToPlayBackButton->SetBackContinueTexture(hovered ? 2 : 1);
    if (hovered && CursorClickTriggered()) {
        gNextState = STATE_MAIN_MENU;
    }
}

void GameStateHowToPlayDraw() {
    // The page goes first so the button lies on top.
    sHowToPlayDrawer.Draw(gHowToPlayPage.get(), 1.0f, 1.0f);
    sHowToPlayDrawer.Draw(gHowToPlayBackButton.get(), 1.0f, 1.0f);
}
