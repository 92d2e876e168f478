// Bindings.h -- the player's own keys and pad buttons for the game's actions, and their names.
#pragma once

#include <string>

// Every key the game reads for an action of its own; Escape, Space, Enter and the mouse stay fixed.
enum KeyAction {
    KEY_PAUSE,        // besides Escape
    KEY_SPEED_1,
    KEY_SPEED_2,
    KEY_SPEED_3,
    KEY_SPEED_NEXT,
    KEY_START_NOW,
    KEY_HELP,
    KEY_MUTE,
    KEY_FULLSCREEN,
    KEY_STARS_ALL,    // the D question
    KEY_STARS_CLEAR,  // the S question
    KEY_ACTION_COUNT
};

// What the pad's buttons do; each is one button of the game-controller layer (ZKPadButton).
enum PadAction {
    PAD_PRESS,   // press the focused button; in a level pick up and drop a tower
    PAD_BACK,    // as Escape; in a level cancel a drag
    PAD_PAUSE,
    PAD_START_NOW,
    PAD_HELP,
    PAD_SLOWER,
    PAD_FASTER,
    PAD_ACTION_COUNT
};

// The key the game reads for the action (a virtual-key code): Escape for KEY_PAUSE, '1' for KEY_SPEED_1...
unsigned char KeyActionCode(int action);
unsigned char KeyActionDefault(int action);
int PadActionDefault(int action);
// Name shown on the settings panel ("Speed 1x") and the key in settings.ini ("key_speed_1").
const char* KeyActionName(int action);
const char* KeyActionSettingsKey(int action);
const char* PadActionName(int action);
const char* PadActionSettingsKey(int action);

// A key's name as the panel shows it and settings.ini keeps it ("F", "F11", "Num 3"); "" for none.
std::string KeyName(unsigned char vk);
// The code of a name KeyName gives; 0 for none.
unsigned char KeyOfName(const std::string& name);
// A pad button's name ("A", "Start", "LB"), and back.
const char* PadButtonName(int button);
int PadButtonOfName(const std::string& name);

// Whether vk may be bound at all: not Escape, Space, Enter, Alt, a mouse button or a key of no name.
bool KeyBindable(unsigned char vk);

// Binds keys[action] = vk, unless another action has it (then *why says which and nothing changes)
// or it is not bindable. keys holds KEY_ACTION_COUNT codes.
bool KeyBindingTry(unsigned char* keys, int action, unsigned char vk, std::string* why);
bool PadBindingTry(int* buttons, int action, int button, std::string* why);

// The engine's key map for these bindings: key b read as the action's own code, the action's default
// key no longer read when it is bound elsewhere, every other key as itself. True when it differs
// from every key read as itself.
bool KeyBindingsMap(const unsigned char* keys, unsigned char* map);
