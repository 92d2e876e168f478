// Credits.cpp -- the credits roll climbs 3 units a frame, fades out, and returns to the menu.
#include "Credits.h"

#include "Cursor.h"
#include "Globals.h"

int gCreditsScroll = 0;
std::unique_ptr<Background> gCreditsRoll;
std::unique_ptr<Buttons> gCreditsBackButton;

namespace {
ObjectDrawer sCreditsDrawer;
}  // namespace

void GameStateCreditsInit() {
    gCreditsScroll = -3400;
    // A new roll every visit, so it always starts at the bottom and opaque.
    BackgroundCreate(gCreditsRoll, 600.0f, 4000.0f, 0.0f, -3400.0f, "Credit.png");
    gCreditsBackButton = ButtonsCreate(0, 180.0f, -200.0f, 60.0f, 30.0f);
}

void GameStateCreditsUpdate() {
    const BoundingBox cursor = CursorBox();
    gCreditsBackButton->SetWideBox();

    if (gCreditsScroll < 3401) {
        gCreditsScroll += 3;
    } else {
        gCreditsRoll->tint.a -= 0.01f;
    }
    BackgroundPlace(*gCreditsRoll, 400.0f, 4000.0f, 0.0f, static_cast<float>(gCreditsScroll));
    if (gCreditsRoll->tint.a <= 0.0f) {
        gNextState = STATE_MAIN_MENU;
    }

    const bool hovered = gCreditsBackButton->IsHovered(cursor);
    gCreditsBackButton->SetBackContinueTexture(hovered ? 2 : 1);
    if (hovered && CursorClickTriggered()) {
        gNextState = STATE_MAIN_MENU;
    }
}

void GameStateCreditsDraw() {
    sCreditsDrawer.Draw(gCreditsRoll.get(), 1.0f, 1.0f);
    sCreditsDrawer.Draw(gCreditsBackButton.get(), 1.0f, 1.0f);
}
