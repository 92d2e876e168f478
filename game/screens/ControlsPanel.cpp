// ControlsPanel.cpp -- rows of actions with their key and pad button; a click waits for the new one.
#include "ControlsPanel.h"

#include <memory>
#include <string>
#include <vector>

#include "Background.h"
#include "Bindings.h"
#include "Buttons.h"
#include "Cursor.h"
#include "Globals.h"
#include "PadGlyphs.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "TextLine.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"

namespace {

// Lists the key and pad bindings as rows of plaques and rebinds the row the player clicks. All
// state sits in sPanel, where takingKey and takingPad name the waiting row, at most one of them
// set. Each ControlsPanelUpdate first feeds a waiting row, then draws and tests the rows, and
// applies the click last, so the input that picked a row is not read as its binding in the same
// call. ControlsPanelLoad must have built the rows before ControlsPanelOpen does anything.
// Accepted changes go into gSettings and are announced by SettingsChanged.
constexpr float kRowTop = 184.0f, kRowStep = 38.0f;
constexpr float kKeyLabelX = -330.0f, kKeyX = -90.0f;
constexpr float kPadLabelX = 40.0f, kPadX = 260.0f;
constexpr float kPlaqueHalfW = 50.0f, kPlaqueHalfH = 16.0f;
constexpr float kTextHeight = 15.0f;
constexpr TextColour kInk{0.36f, 0.17f, 0.06f};
constexpr TextColour kCream{1.0f, 0.95f, 0.8f};
constexpr TextColour kRefused{0.7f, 0.1f, 0.05f};
// Seconds a refusal's line stays.
constexpr float kLineSeconds = 4.0f;

// The values index both sPanel.extras and the image names in ControlsPanelUpdate, so the order of
// the pushes in ControlsPanelLoad must match.
enum Extra { EXTRA_RUMBLE, EXTRA_RESET, EXTRA_BACK, EXTRA_COUNT };

struct Row {
    std::unique_ptr<Buttons> button;
    std::string shown;  // image loaded now
};

struct PanelState {
    bool open = false;
    // Also the index into gSettings.keys; -1 when no row waits.
    int takingKey = -1;   // KeyAction waiting for a key
    int takingPad = -1;   // PadAction waiting for a button
    bool padReleased = false;  // every pad button up since the row was pressed
    std::string line;
    float lineTime = 0.0f;
    std::unique_ptr<Background> panel;
    std::vector<Row> keyRows, padRows, extras;
    ObjectDrawer drawer;
    bool loaded = false;
};
PanelState sPanel;

// World y grows upwards, so rows descend: row 0 lies at 184, row 3 at 184 - 114 = 70.
float RowY(int i) { return kRowTop - kRowStep * static_cast<float>(i); }

// Sets the box by hand because SetWideBox would make it 30 high each way, and rows only 38 apart
// would overlap; the row plaques use 16. The box is not offered to the focus here but by IsHovered
// each frame.
std::unique_ptr<Buttons> Plaque(int type, float x, float y, float halfW, float halfH) {
    std::unique_ptr<Buttons> b = ButtonsCreate(type, x, y, halfW, halfH);
    b->box = {{x - halfW, y - halfH}, {x + halfW, y + halfH}};
    return b;
}

// Called every frame for each row; comparing names keeps the texture load to frames where the
// image changes.
void Show(Row& row, const std::string& image) {
    if (row.shown == image) return;
    DropTexture(row.button->texture);
    row.button->texture = ZKGfxTextureLoad(("./Resources/" + image + ".png").c_str());
    row.shown = image;
}

std::string Pair(const char* name, bool hovered) { return std::string("btn") + name + (hovered ? "H" : "U"); }

// Left-aligned text: TextLineDraw centres it.
void DrawLeft(const char* text, float x, float y, TextColour colour) {
    // A text 80 wide drawn at x gets its centre at x + 40, which puts its left edge on x.
    TextLineDraw(text, x + 0.5f * TextLineWidth(text, kTextHeight), y, kTextHeight, colour, false);
}

void Say(const std::string& line) {
    sPanel.line = line;
    sPanel.lineTime = kLineSeconds;
}

// An ignored key leaves the row waiting, while an accepted or refused one ends the wait, so
// another try needs another click on the row.
void TakeKey() {
    const unsigned char vk = ZKInputRawKeyTriggered();
    // Mouse buttons are clicks, not keys; Escape leaves the panel as it always does.
    if (vk == 0 || vk == ZK_VK_ESCAPE || vk == ZK_VK_LBUTTON || vk == ZK_VK_RBUTTON || vk == ZK_VK_MBUTTON ||
        vk == 0x05 || vk == 0x06) {
        return;
    }
    std::string why;
    if (KeyBindingTry(gSettings.keys, sPanel.takingKey, vk, &why)) {
        Say("");
        SettingsChanged();
    } else {
        Say(why);
    }
    sPanel.takingKey = -1;
}

void TakePadButton() {
    bool anyDown = false;
    int pressed = -1;
    for (int b = 0; b < ZK_PAD_BUTTON_COUNT; ++b) {
        anyDown |= ZKPadCheckCurr(b);
        // When several buttons go down in one frame, the lowest index wins.
        if (pressed < 0 && ZKPadCheckTriggered(b)) pressed = b;
    }
    // The press that chose the row is no choice of a button.
    if (!sPanel.padReleased) {
        // The frame that sees all buttons up only sets the flag; a press counts from the next
        // frame on.
        sPanel.padReleased = !anyDown;
        return;
    }
    if (pressed < 0) return;
    std::string why;
    if (PadBindingTry(gSettings.padButtons, sPanel.takingPad, pressed, &why)) {
        Say("");
        SettingsChanged();
    } else {
        Say(why);
    }
    sPanel.takingPad = -1;
}

void Act(int extra) {
    switch (extra) {
        case EXTRA_RUMBLE:
            gSettings.rumble = !gSettings.rumble;
            SettingsChanged();
            break;
        case EXTRA_RESET: {
            const Settings defaults;
            // Only the two binding arrays are copied, so rumble, display and other choices survive
            // a reset.
            std::copy(std::begin(defaults.keys), std::end(defaults.keys), std::begin(gSettings.keys));
            std::copy(std::begin(defaults.padButtons), std::end(defaults.padButtons), std::begin(gSettings.padButtons));
            SettingsChanged();
            Say("Keys and pad buttons are the game's own again");
            break;
        }
        // The rows and the picture stay loaded for the next opening.
        case EXTRA_BACK: sPanel.open = false; break;
        default: break;
    }
}

}  // namespace

void ControlsPanelLoad() {
    sPanel.loaded = true;
    // Clearing first lets a second load rebuild the lists instead of appending to them; a row's
    // position must equal its action number.
    sPanel.keyRows.clear();
    sPanel.padRows.clear();
    sPanel.extras.clear();
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        sPanel.keyRows.push_back({Plaque(a, kKeyX, RowY(a), kPlaqueHalfW, kPlaqueHalfH), ""});
    }
    for (int a = 0; a < PAD_ACTION_COUNT; ++a) {
        sPanel.padRows.push_back({Plaque(a, kPadX, RowY(a), kPlaqueHalfW, kPlaqueHalfH), ""});
    }
    const float extraY = RowY(PAD_ACTION_COUNT) - 12.0f;
    sPanel.extras.push_back({Plaque(EXTRA_RUMBLE, kPadX, extraY, 51.0f, 30.0f), ""});
    sPanel.extras.push_back({Plaque(EXTRA_RESET, 100.0f, RowY(KEY_ACTION_COUNT - 1) - 4.0f, 51.0f, 30.0f), ""});
    sPanel.extras.push_back({Plaque(EXTRA_BACK, kPadX, RowY(KEY_ACTION_COUNT - 1) - 4.0f, 51.0f, 30.0f), ""});
}

void ControlsPanelFree() {
    // A fresh state releases the buttons and picture and also clears `loaded`, so the panel cannot
    // open again before another load.
    sPanel = PanelState();
}

void ControlsPanelOpen() {
    if (!sPanel.loaded) return;
    // The picture loads when the panel first opens.
    if (!sPanel.panel) BackgroundCreate(sPanel.panel, 400.0f, 300.0f, 0.0f, 0.0f, "controlsBG.png");
    sPanel.open = true;
    // A row still waiting from an earlier visit must not swallow the first key or button of this
    // one.
    sPanel.takingKey = sPanel.takingPad = -1;
    sPanel.line.clear();
}

// More than a query: it also records the closing, so reopening the options panel does not bring
// this one back.
bool ControlsPanelShown() {
    // Closing the options panel (Escape, B) closes this one with it.
    if (!gOptionsOpen) sPanel.open = false;
    return sPanel.open && sPanel.panel;
}

// Goes through ControlsPanelShown because takingKey can stay set after the panel closes; the
// game's keys must work again then.
bool ControlsPanelTakingKey() { return ControlsPanelShown() && sPanel.takingKey >= 0; }

bool ControlsPanelTakingPadButton() { return ControlsPanelShown() && sPanel.takingPad >= 0; }

const char* ControlsPanelLine() { return sPanel.line.c_str(); }

void ControlsPanelUpdate() {
    if (!ControlsPanelShown()) return;
    if (sPanel.lineTime > 0.0f) {
        sPanel.lineTime -= gDeltaTime;
        if (sPanel.lineTime <= 0.0f) sPanel.line.clear();
    }
    // Runs before the rows are drawn, so a new binding shows in the same frame.
    if (sPanel.takingKey >= 0) TakeKey();
    if (sPanel.takingPad >= 0) TakePadButton();

    const BoundingBox cursor = CursorBox();
    sPanel.drawer.Draw(sPanel.panel.get(), 1.0f, 1.0f);
    const bool click = CursorClickTriggered();
    int clickedKey = -1, clickedPad = -1, clickedExtra = -1;
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        Row& row = sPanel.keyRows[static_cast<size_t>(a)];
        const bool hovered = row.button->IsHovered(cursor);
        if (hovered && click) clickedKey = a;
        // The waiting row keeps its hovered image even when the cursor has moved away.
        Show(row, Pair("Blank", hovered || a == sPanel.takingKey));
        sPanel.drawer.Draw(row.button.get(), 1.0f, 1.0f);
        DrawLeft(KeyActionName(a), kKeyLabelX, RowY(a) - 5.0f, kInk);
        const std::string name = a == sPanel.takingKey ? "Press a key" : KeyName(gSettings.keys[a]);
        const float h = a == sPanel.takingKey ? 12.0f : kTextHeight;
        TextLineDraw(name.c_str(), kKeyX, RowY(a) - 5.0f, h, kCream, false);
    }
    for (int a = 0; a < PAD_ACTION_COUNT; ++a) {
        Row& row = sPanel.padRows[static_cast<size_t>(a)];
        const bool hovered = row.button->IsHovered(cursor);
        if (hovered && click) clickedPad = a;
        Show(row, Pair("Blank", hovered || a == sPanel.takingPad));
        sPanel.drawer.Draw(row.button.get(), 1.0f, 1.0f);
        DrawLeft(PadActionName(a), kPadLabelX, RowY(a) - 5.0f, kInk);
        if (a == sPanel.takingPad) {
            TextLineDraw("Press a button", kPadX, RowY(a) - 5.0f, 12.0f, kCream, false);
        } else {
            // The glyph and the name share one plaque, 22 left and 16 right of its centre.
            PadGlyphDraw(PadButtonName(gSettings.padButtons[a]), kPadX - 22.0f, RowY(a));
            TextLineDraw(PadButtonName(gSettings.padButtons[a]), kPadX + 16.0f, RowY(a) - 5.0f, 13.0f, kCream, false);
        }
    }
    DrawLeft("Rumble", kPadLabelX, sPanel.extras[EXTRA_RUMBLE].button->position.y - 5.0f, kInk);
    const char* const extraImages[EXTRA_COUNT] = {gSettings.rumble ? "On" : "Off", "Reset", "Back"};
    for (int e = 0; e < EXTRA_COUNT; ++e) {
        Row& row = sPanel.extras[static_cast<size_t>(e)];
        const bool hovered = row.button->IsHovered(cursor);
        if (hovered && click) clickedExtra = e;
        Show(row, Pair(extraImages[e], hovered));
        sPanel.drawer.Draw(row.button.get(), 1.0f, 1.0f);
    }
    if (!sPanel.line.empty()) TextLineDraw(sPanel.line.c_str(), 0.0f, -262.0f, kTextHeight, kRefused, false);

    // Clicks are applied after drawing, so a row clicked now shows its prompt from the next frame.
    // Choosing a row of one list cancels a wait in the other.
    if (clickedKey >= 0) {
        sPanel.takingKey = clickedKey;
        sPanel.takingPad = -1;
    } else if (clickedPad >= 0) {
        sPanel.takingPad = clickedPad;
        sPanel.takingKey = -1;
        // The click may itself come from a pad button, so the wait starts by asking for a release.
        sPanel.padReleased = false;
    } else if (clickedExtra >= 0) {
        sPanel.takingKey = sPanel.takingPad = -1;
        Act(clickedExtra);
    } else if (click) {
        sPanel.takingKey = sPanel.takingPad = -1;  // a click elsewhere changes nothing
    }
}
