// Overlays.cpp -- pause menu, confirmation, options, win and lose panels, and the cursor.
#include "Overlays.h"

#include "Cursor.h"
#include "ControlsPanel.h"
#include "Focus.h"
#include "PadGlyphs.h"
#include "Globals.h"
#include "SettingsFile.h"
#include "SettingsPanel.h"
#include "Sound.h"
#include "TextLine.h"

// Draws the panels that lie over a screen and turns clicks on their buttons into changes of shared
// flags (gPaused, gHelpOpen, gOptionsOpen, gConfirmOpen) and of gNextState. No widget keeps its
// own open state: an update function checks the flags, takes the cursor box, draws the panel and
// its buttons, then tests those buttons for a click. Drawing has to come first because it sets the
// hover boxes that the click test reads. The pause menu runs the confirmation and the options as
// panels of its own, and OverlaysLoad must have run before them.
std::unique_ptr<Background> gPausePanel;
std::unique_ptr<Background> gConfirmPanel;
std::unique_ptr<Background> gOptionsPanel;
std::unique_ptr<Background> gWinPanel;
std::unique_ptr<Background> gLosePanel;
std::unique_ptr<Background> gHelpPanel;
std::unique_ptr<Background> gWinStars;
std::unique_ptr<Background> gCursor;

std::vector<std::unique_ptr<Buttons>> gPauseButtons;
std::vector<std::unique_ptr<Buttons>> gConfirmButtons;
std::vector<std::unique_ptr<Buttons>> gOptionsButtons;
std::vector<std::unique_ptr<Buttons>> gWinButtons;
std::vector<std::unique_ptr<Buttons>> gLoseButtons;

ObjectDrawer gOverlayDrawer;

namespace {

using ButtonGroup = std::vector<std::unique_ptr<Buttons>>;

struct Place {
    float x, y;
};

// The position in the list becomes the button's type, so the order of the places has to match the
// panel's enum in Overlays.h. In the pause menu the fifth place, (300, 120), gets type 4, which is
// PAUSE_HELP.
void MakeGroup(ButtonGroup& group, std::initializer_list<Place> places) {
    group.clear();
    int type = 0;
    for (const Place& p : places) group.push_back(ButtonsCreate(type++, p.x, p.y, 60.0f, 30.0f));
}

void Draw(const GameObject* object) { gOverlayDrawer.Draw(object, 1.0f, 1.0f); }

// Plain image when not hovered, the next (highlighted) one when hovered.
int Pick(bool hovered, int plain) { return hovered ? plain + 1 : plain; }

using ButtonList = std::vector<std::unique_ptr<Buttons>>;

// A panel's buttons, each with the wide hover box and the image image(button, hovered) gives it.
template <typename Image>
void DrawButtonGroup(ButtonList& buttons, const BoundingBox& cursor, Image&& image) {
    for (auto& button : buttons) {
        // The box has to be set before IsHovered, and PressButtonGroup later tests the same box
        // without setting it again.
        button->SetWideBox();
        image(*button, button->IsHovered(cursor));
        Draw(button.get());
    }
}

// On a click in this frame, press(button) for every hovered button of the panel.
template <typename Press>
void PressButtonGroup(ButtonList& buttons, const BoundingBox& cursor, Press&& press) {
    if (!CursorClickTriggered()) return;
    // There is no stop after the first hit: if two boxes overlapped, press would run for both, in
    // group order.
    for (auto& button : buttons) {
        if (button->IsHovered(cursor)) press(*button);
    }
}

}  // namespace

void OverlaysLoad() {
    FocusLoad();
    ControlsPanelLoad();
    PadGlyphsLoad();
    BackgroundCreate(gPausePanel, 400.0f, 300.0f, 0.0f, 0.0f, "pauseM.png");
    BackgroundCreate(gConfirmPanel, 400.0f, 300.0f, 0.0f, 0.0f, "cfmBG.png");
    BackgroundCreate(gOptionsPanel, 400.0f, 300.0f, 0.0f, 0.0f, "optionBG.png");
    BackgroundCreate(gWinPanel, 400.0f, 300.0f, 0.0f, 0.0f, "WinScreen.png");
    BackgroundCreate(gLosePanel, 400.0f, 300.0f, 0.0f, 0.0f, "LoseScreen.png");
    BackgroundCreate(gHelpPanel, 350.0f, 250.0f, 0.0f, 0.0f, "howtoplayPause.png");
    // Made without an image; WinOverlayUpdate picks one by the rating.
    BackgroundCreate(gWinStars, 130.0f, 60.0f, 10.0f, -50.0f);
    BackgroundCreate(gCursor, 10.0f, 20.0f, 0.0f, 0.0f, "cursor.png");

    MakeGroup(gPauseButtons, {{0.0f, 20.0f}, {0.0f, -45.0f}, {0.0f, -110.0f}, {300.0f, 180.0f},
                              {300.0f, 120.0f}});
    MakeGroup(gConfirmButtons, {{-75.0f, -25.0f}, {75.0f, -25.0f}});
    MakeGroup(gOptionsButtons, {{-75.0f, -25.0f}, {75.0f, -25.0f}});
    MakeGroup(gWinButtons, {{-75.0f, -155.0f}, {75.0f, -155.0f}});
    MakeGroup(gLoseButtons, {{-75.0f, -25.0f}, {75.0f, -25.0f}});
    SettingsPanelLoad();
}

void OverlaysFree() {
    FocusFree();
    ControlsPanelFree();
    PadGlyphsFree();
    gPauseButtons.clear();
    gConfirmButtons.clear();
    gOptionsButtons.clear();
    gWinButtons.clear();
    gLoseButtons.clear();
    SettingsPanelFree();
    gPausePanel.reset();
    gConfirmPanel.reset();
    gOptionsPanel.reset();
    gWinPanel.reset();
    gLosePanel.reset();
    gHelpPanel.reset();
    gWinStars.reset();
    gCursor.reset();
}

void PauseOverlayUpdate() {
    if (gPaused) {
        const BoundingBox cursor = CursorBox();
        Draw(gPausePanel.get());
        for (auto& button : gPauseButtons) {
            button->SetWideBox();
            const bool hovered = button->IsHovered(cursor);
            switch (button->buttonType) {
            // Menu images come in pairs, plain then highlighted: Resume is 1 or 2, Restart 3 or 4,
            // Quit 19 or 20.
            case PAUSE_RESUME: button->SetMenuTexture(Pick(hovered, 1)); break;
            case PAUSE_RESTART: button->SetMenuTexture(Pick(hovered, 3)); break;
            case PAUSE_QUIT: button->SetMenuTexture(Pick(hovered, 19)); break;
            // The continue below belongs to the loop, not to the switch, so it skips the Draw at
            // the loop's end as well.
            case PAUSE_OPTIONS:
                // Hidden behind the help panel.
                if (gHelpOpen) continue;
                button->SetMenuTexture(Pick(hovered, 15));
                break;
            case PAUSE_HELP:
                // Lit while the panel is open; hovering shows the plain image.
                button->SetMenuTexture(!hovered && gHelpOpen ? 8 : 7);
                break;
            }
            Draw(button.get());
        }

        // With the options or the confirmation open, the click is left to that panel. Help is not
        // part of this test, because its own button must still be able to close it.
        if (!gOptionsOpen && !gConfirmOpen && CursorClickTriggered()) {
            for (auto& button : gPauseButtons) {
                if (!button->IsHovered(cursor)) continue;
                switch (button->buttonType) {
                case PAUSE_RESUME:
                    if (!gHelpOpen) gPaused = false;
                    break;
                case PAUSE_RESTART:
                    if (!gHelpOpen) {
                        // The same request as Continue on the win panel, but without raising
                        // gCurrentLevel, which is what tells a restart from moving on.
                        gNextState = STATE_NEXT_SCREEN;
                        gPaused = false;
                    }
                    break;
                case PAUSE_QUIT:
                    if (!gHelpOpen) gConfirmOpen = true;
                    break;
                case PAUSE_OPTIONS:
                    // The drawing loop sets this button's box even in frames where help hides it,
                    // so the click has to be refused here too.
                    if (!gHelpOpen) gOptionsOpen = true;
                    break;
                case PAUSE_HELP: gHelpOpen = !gHelpOpen; break;
                }
            }
        }

        // These run after the click block, so a panel opened by this frame's click is drawn at
        // once.
        if (gConfirmOpen) ConfirmOverlayUpdate(1);
        if (gOptionsOpen) OptionsOverlayUpdate();
        if (gHelpOpen) Draw(gHelpPanel.get());
        // Resume, Restart and a confirmed Quit have cleared gPaused by now, and fall through to
        // close the panels in the same frame.
        if (gPaused) return;
    }

    // Unpausing closes every panel, except the main menu's own exit confirmation.
    if (gCurrentState != STATE_MAIN_MENU) {
        gHelpOpen = false;
        gOptionsOpen = false;
        gConfirmOpen = false;
    }
}

int ConfirmOverlayAsk(const char* line) {
    const BoundingBox cursor = CursorBox();
    Draw(gConfirmPanel.get());
    if (line != nullptr) {
        TextLineDraw(line, 0.0f, kConfirmLineY, 16.0f, TextColour{0.36f, 0.17f, 0.06f}, false);
    }
    DrawButtonGroup(gConfirmButtons, cursor, [](Buttons& button, bool hovered) {
        button.SetConfirmTexture(Pick(hovered, button.buttonType == CONFIRM_YES ? 1 : 3));
    });
    int answer = CONFIRM_NO_ANSWER;
    PressButtonGroup(gConfirmButtons, cursor, [&answer](Buttons& button) { answer = button.buttonType; });
    return answer;
}

void ConfirmOverlayUpdate(int mode) {
    if (!gConfirmOpen) return;
    const int answer = ConfirmOverlayAsk(nullptr);
    if (answer == CONFIRM_YES) {
        // Any mode other than 1 is treated as the main menu's.
        gNextState = mode == 1 ? STATE_MAIN_MENU : STATE_QUIT;
        gPaused = false;
        gConfirmOpen = false;
    } else if (answer == CONFIRM_NO) {
        // No from the pause menu leads back to it; from the main menu gPaused is left alone.
        if (mode == 1) gPaused = true;
        gConfirmOpen = false;
    }
}

void OptionsOverlayUpdate() {
    if (!gOptionsOpen) return;
    // The controls panel takes the place of the options panel: while it is shown nothing below is
    // drawn or tested. gOptionsOpen is left alone here, so the options can return once it closes.
    if (ControlsPanelShown()) {
        ControlsPanelUpdate();
        return;
    }
    const BoundingBox cursor = CursorBox();
    Draw(gOptionsPanel.get());
    DrawButtonGroup(gOptionsButtons, cursor, [](Buttons& button, bool hovered) {
        if (button.buttonType == OPTIONS_MUTE) {
            // Unmuted gives 11 or 12, muted 13 or 14. gMuted is read before the click is handled,
            // so a toggle changes the image one frame later.
            button.SetMenuTexture(Pick(hovered, gMuted ? 13 : 11));
        } else {
            button.SetBackContinueTexture(Pick(hovered, 1));
        }
    });
    SettingsPanelUpdate();
    PressButtonGroup(gOptionsButtons, cursor, [](Buttons& button) {
        if (button.buttonType == OPTIONS_MUTE) {
            SoundToggleMute();
            SettingsChanged();
        } else {
            gOptionsOpen = false;
        }
    });
}

void WinOverlayUpdate(int rating) {
    if (!gLevelWon) return;
    const BoundingBox cursor = CursorBox();
    Draw(gWinPanel.get());
    // A rating outside 1..3 keeps the star image that was set last.
    if (gWinStars && rating >= 1 && rating <= 3) gWinStars->SetStarTexture(rating);
    Draw(gWinStars.get());
    DrawButtonGroup(gWinButtons, cursor, [](Buttons& button, bool hovered) {
        button.SetBackContinueTexture(Pick(hovered, button.buttonType == WIN_CONTINUE ? 3 : 1));
    });
    PressButtonGroup(gWinButtons, cursor, [](Buttons& button) {
        gStarsEarned = 0;
        // Leaving paused would freeze the next screen or the menu.
        gPaused = false;
        if (button.buttonType == WIN_CONTINUE) {
            gCurrentLevel += 1;
            gNextState = STATE_NEXT_SCREEN;
        } else {
            gNextState = STATE_MAIN_MENU;
        }
    });
}

void LoseOverlayUpdate() {
    if (!gLevelLost) return;
    const BoundingBox cursor = CursorBox();
    Draw(gLosePanel.get());
    DrawButtonGroup(gLoseButtons, cursor, [](Buttons& button, bool hovered) {
        button.SetBackRestartTexture(Pick(hovered, button.buttonType == LOSE_RESTART ? 3 : 1));
    });
    PressButtonGroup(gLoseButtons, cursor, [](Buttons& button) {
        gNextState = button.buttonType == LOSE_RESTART ? STATE_NEXT_SCREEN : STATE_MAIN_MENU;
        // Both buttons clear the flag, so the early return above stops this panel from the next
        // call on.
        gLevelLost = false;
        gPaused = false;
    });
}

void CursorDraw() {
    // The pad's focus ring stands where the cursor would.
    FocusDraw();
    PadGlyphsDraw();
    // The focus ring and the glyphs are drawn before this test because they are wanted even when
    // the cursor is hidden.
    if (!gCursor || FocusShown()) return;
    const ZKVec2 p = CursorPoint();
    // Moves the image to this frame's cursor point; 10 by 20 repeats the size given in
    // OverlaysLoad.
    BackgroundPlace(*gCursor, 10.0f, 20.0f, p.x, p.y);
    Draw(gCursor.get());
}
