// SettingsPanel.cpp -- the settings controls drawn in the options panel, and what their clicks change.
#include "SettingsPanel.h"

#include "ControlsPanel.h"

#include "Cursor.h"
#include "Display.h"
#include "Globals.h"
#include "Overlays.h"
#include "SettingsFile.h"
#include "Sound.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKSystem.h"

// Runs the settings controls of the options panel and the main menu's Settings button. A control's
// number is its place in kPlaces, gSettingsButtons and sShown, and travels as buttonType. In a
// frame SettingsPanelUpdate asks SettingsControlImage for the picture that fits the settings and
// the hover, Show loads it if it differs from the last one, and a click then goes to Act, which
// changes the setting. Drawing comes before clicks, so a change is seen in the next frame.
// SettingsPanelLoad has to run first; without it both updates return at once.
std::vector<std::unique_ptr<Buttons>> gSettingsButtons;
std::unique_ptr<Buttons> gSettingsMenuButton;

namespace {

struct Place {
    float x, y, scaleX, scaleY;
    bool wide;  // wide hover box; otherwise square, or no box for a plaque
    // False for the two volume plaques, which only show a value.
    bool clickable;
};

// Rows match the labels drawn into the options panel's picture.
const Place kPlaces[SETTINGS_CONTROL_COUNT] = {
    {-30.0f, 175.0f, 25.0f, 25.0f, false, true},  {70.0f, 175.0f, 50.0f, 25.0f, false, false},
    {170.0f, 175.0f, 25.0f, 25.0f, false, true},  {-30.0f, 115.0f, 25.0f, 25.0f, false, true},
    {70.0f, 115.0f, 50.0f, 25.0f, false, false},  {170.0f, 115.0f, 25.0f, 25.0f, false, true},
    {70.0f, 55.0f, 60.0f, 30.0f, true, true},     {200.0f, 55.0f, 60.0f, 30.0f, true, true},
    {70.0f, -95.0f, 60.0f, 30.0f, true, true},    {70.0f, -155.0f, 60.0f, 30.0f, true, true},
    {70.0f, -215.0f, 60.0f, 30.0f, true, true},   {200.0f, -95.0f, 60.0f, 30.0f, true, true},
};

// The file each control shows now, so an image is loaded only when it changes.
std::vector<std::string> sShown;
std::string sMenuButtonShown;

// The name is stored even if the load fails, so a missing file is tried once and not again in
// every frame that asks for the same name. An empty name drops the old texture and loads nothing.
void Show(Buttons& button, std::string* shown, const std::string& image) {
    if (image == *shown) return;
    DropTexture(button.texture);
    if (!image.empty()) button.texture = ZKGfxTextureLoad(("./Resources/" + image + ".png").c_str());
    *shown = image;
}

// Minus with hovered true gives btnMinusH, which Show turns into ./Resources/btnMinusH.png.
std::string Pair(const char* name, bool hovered) { return std::string("btn") + name + (hovered ? "H" : "U"); }

// A step that would leave 0..100 is refused whole, not cut to the limit, and then nothing is
// applied or saved. The value also forms an image name, vol50 for 50, so each value the steps can
// reach needs its own picture.
void StepVolume(int* volume, int step) {
    const int v = *volume + step;
    if (v < 0 || v > 100) return;
    *volume = v;
    SoundChannelsApplyVolumes();
    SettingsChanged();
}

void Toggle(bool* value) {
    *value = !*value;
    SettingsChanged();
}

void Act(int control) {
    switch (control) {
        case SETTINGS_MUSIC_DOWN: StepVolume(&gSettings.musicVolume, -kVolumeStep); break;
        case SETTINGS_MUSIC_UP: StepVolume(&gSettings.musicVolume, kVolumeStep); break;
        case SETTINGS_EFFECTS_DOWN: StepVolume(&gSettings.effectsVolume, -kVolumeStep); break;
        case SETTINGS_EFFECTS_UP: StepVolume(&gSettings.effectsVolume, kVolumeStep); break;
        case SETTINGS_DISPLAY: DisplayToggle(); break;
        case SETTINGS_MONITOR: {
            const int count = ZKSysGetDisplayCount();
            // Goes round the displays: with two, 0 leads to 1 and 1 back to 0. A count of 0 skips
            // the modulo, which would divide by zero.
            gSettings.monitor = count > 0 ? (gSettings.monitor + 1) % count : 0;
            DisplayApplyScreen();
            SettingsChanged();
            break;
        }
        case SETTINGS_PICTURE:
            Toggle(&gSettings.keepAspect);
            DisplayApplyPicture();
            break;
        case SETTINGS_PAUSE_ON_FOCUS_LOSS: Toggle(&gSettings.pauseOnFocusLoss); break;
        case SETTINGS_KEEP_REPLAYS: Toggle(&gSettings.keepReplays); break;
        case SETTINGS_CONTROLS: ControlsPanelOpen(); break;
        default: break;
    }
}

}  // namespace

std::string SettingsControlImage(int control, bool hovered) {
    switch (control) {
        case SETTINGS_MUSIC_DOWN:
        case SETTINGS_EFFECTS_DOWN: return Pair("Minus", hovered);
        case SETTINGS_MUSIC_UP:
        case SETTINGS_EFFECTS_UP: return Pair("Plus", hovered);
        case SETTINGS_MUSIC_VALUE: return "vol" + std::to_string(gSettings.musicVolume);
        case SETTINGS_EFFECTS_VALUE: return "vol" + std::to_string(gSettings.effectsVolume);
        case SETTINGS_DISPLAY: return Pair(DisplayIsFullscreen() ? "Fullscreen" : "Window", hovered);
        case SETTINGS_MONITOR: {
            const int count = ZKSysGetDisplayCount();
            if (count < 2) return "";
            // A stored monitor beyond the present count is shown as the first: with two displays,
            // monitor 2 gives Screen1, while monitor 1 gives Screen2.
            const int shown = (gSettings.monitor < count ? gSettings.monitor : 0) + 1;
            return shown <= 4 ? Pair(("Screen" + std::to_string(shown)).c_str(), hovered) : "";
        }
        case SETTINGS_PICTURE: return Pair(gSettings.keepAspect ? "Keep43" : "Stretch", hovered);
        case SETTINGS_PAUSE_ON_FOCUS_LOSS: return Pair(gSettings.pauseOnFocusLoss ? "On" : "Off", hovered);
        case SETTINGS_KEEP_REPLAYS: return Pair(gSettings.keepReplays ? "On" : "Off", hovered);
        case SETTINGS_CONTROLS: return Pair("Controls", hovered);
        default: return "";
    }
}

void SettingsPanelLoad() {
    gSettingsButtons.clear();
    for (int i = 0; i < SETTINGS_CONTROL_COUNT; ++i) {
        const Place& p = kPlaces[i];
        gSettingsButtons.push_back(ButtonsCreate(i, p.x, p.y, p.scaleX, p.scaleY));
        gSettingsButtons.back()->halfSize = p.wide ? 30.0f : 25.0f;
    }
    // The new buttons have no image yet, so the names must be empty too; a name left over would
    // make Show skip the load.
    sShown.assign(SETTINGS_CONTROL_COUNT, "");
    gSettingsMenuButton = ButtonsCreate(0, 170.0f, -230.0f, 60.0f, 30.0f);
    sMenuButtonShown.clear();
}

void SettingsPanelFree() {
    gSettingsButtons.clear();
    sShown.clear();
    gSettingsMenuButton.reset();
    sMenuButtonShown.clear();
}

void SettingsMenuButtonUpdate(const BoundingBox& cursor) {
    if (!gSettingsMenuButton) return;
    gSettingsMenuButton->SetWideBox();
    const bool hovered = gSettingsMenuButton->IsHovered(cursor);
    Show(*gSettingsMenuButton, &sMenuButtonShown, Pair("Settings", hovered));
    // Only sets the flag; OptionsOverlayUpdate does the drawing of the panel.
    if (hovered && CursorClickTriggered()) gOptionsOpen = true;
}

void SettingsMenuButtonDraw(ObjectDrawer& drawer) {
    if (gSettingsMenuButton) drawer.Draw(gSettingsMenuButton.get(), 1.0f, 1.0f);
}

void SettingsPanelUpdate() {
    if (gSettingsButtons.size() != SETTINGS_CONTROL_COUNT) return;
    const BoundingBox cursor = CursorBox();
    for (auto& button : gSettingsButtons) {
        const int i = button->buttonType;
        const Place& p = kPlaces[i];
        // A control not shown (the screen choice with one screen) is out of the pad's reach too.
        if (!p.clickable || SettingsControlImage(i, false).empty()) {
            button->box = {{1e9f, 1e9f}, {1e9f, 1e9f}};  // never hovered
        } else if (p.wide) {
            button->SetWideBox();
        } else {
            button->SetSquareBox();
        }
        // Asked again now that the box is set, since IsHovered tests the box chosen just above.
        const std::string image = SettingsControlImage(i, button->IsHovered(cursor));
        // Called for an empty image too: that empties sShown, which the click loop below reads as
        // a control not on screen.
        Show(*button, &sShown[i], image);
        if (!image.empty()) gOverlayDrawer.Draw(button.get(), 1.0f, 1.0f);
    }
    if (!CursorClickTriggered()) return;
    for (auto& button : gSettingsButtons) {
        const int i = button->buttonType;
        if (kPlaces[i].clickable && !sShown[i].empty() && button->IsHovered(cursor)) Act(i);
    }
}
