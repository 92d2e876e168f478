// SettingsPanel.h -- the settings controls of the options panel: volumes, display, picture, pause, replays,
// and the way to the controls panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"

// The controls, in the order they are drawn and tested.
enum SettingsControl {
    SETTINGS_MUSIC_DOWN,
    SETTINGS_MUSIC_VALUE,
    SETTINGS_MUSIC_UP,
    SETTINGS_EFFECTS_DOWN,
    SETTINGS_EFFECTS_VALUE,
    SETTINGS_EFFECTS_UP,
    SETTINGS_DISPLAY,
    SETTINGS_MONITOR,
    SETTINGS_PICTURE,
    SETTINGS_PAUSE_ON_FOCUS_LOSS,
    SETTINGS_KEEP_REPLAYS,
    SETTINGS_CONTROLS,  // opens the controls panel
    SETTINGS_CONTROL_COUNT
};

extern std::vector<std::unique_ptr<Buttons>> gSettingsButtons;

// With the overlays, once.
void SettingsPanelLoad();
void SettingsPanelFree();

// Inside the options panel, after its own buttons are drawn: draws the controls with the settings in
// force, then acts on a click. A volume step applies to the channels at once; every change is saved.
void SettingsPanelUpdate();

// The main menu's Settings button, beside Exit: Update gives it its image and opens the options panel
// on a click; Draw draws it with the menu's drawer.
extern std::unique_ptr<Buttons> gSettingsMenuButton;
void SettingsMenuButtonUpdate(const BoundingBox& cursor);
void SettingsMenuButtonDraw(ObjectDrawer& drawer);

// The image a control shows now ("" for the screen choice with only one screen: not drawn, no click).
std::string SettingsControlImage(int control, bool hovered);
