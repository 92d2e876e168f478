// Settings.h -- the player's choices in memory; save/SettingsFile keeps them on disk.
#pragma once

#include "Bindings.h"

// Every choice the player can make; the defaults are the game as it always played.
struct Settings {
    int musicVolume = 100;    // percent, 0..100 in steps of 10: menu music, ambiences, last-wave, win, lose
    int effectsVolume = 100;  // percent, 0..100 in steps of 10: the arrow sound
    bool muted = false;
    bool fullscreen = true;   // false: a resizable window
    int monitor = 0;          // screen index for fullscreen (only offered with more than one)
    bool keepAspect = false;  // false: the 4:3 world stretched over the screen; true: bars keep its shape
    bool pauseOnFocusLoss = false;
    bool keepReplays = true;  // keep a replay of recent levels
    int windowWidth = 800;    // client size of the window, remembered between runs
    int windowHeight = 600;
    bool rumble = true;       // a pulse on the pad when the crystal is struck
    // The player's keys and pad buttons, by KeyAction and PadAction; the defaults are the game's own.
    unsigned char keys[KEY_ACTION_COUNT] = {0x1B, '1', '2', '3', 'F', 'N', 'H', 'M', 0x7A, 'D', 'S'};
    int padButtons[PAD_ACTION_COUNT] = {0, 1, 6, 3, 2, 9, 10};
};

extern Settings gSettings;

// Volumes step by this many percent.
constexpr int kVolumeStep = 10;
