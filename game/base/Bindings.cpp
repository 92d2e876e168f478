// Bindings.cpp -- the actions' default keys and pad buttons, the names of keys, and the engine's key map.
#include "Bindings.h"

#include <cstdio>
#include <cstring>

#include "zorvik/ZKInput.h"

namespace {

struct KeyActionRow {
    const char* name;
    const char* settingsKey;
    unsigned char code;  // what the game reads
};

// The action number is the row index, so the rows must stay in the order of the key action
// constants. The code is both the default key and what the game tests for, however the player
// binds the action.
const KeyActionRow kKeyActions[KEY_ACTION_COUNT] = {
    {"Pause", "key_pause", ZK_VK_ESCAPE},
    {"Speed 1x", "key_speed_1", '1'},
    {"Speed 2x", "key_speed_2", '2'},
    {"Speed 3x", "key_speed_3", '3'},
    {"Next speed", "key_speed_next", 'F'},
    {"Start now", "key_start_now", 'N'},
    {"Help", "key_help", 'H'},
    {"Mute", "key_mute", 'M'},
    {"Fullscreen", "key_fullscreen", ZK_VK_F1 + 10},
    {"All stars (D)", "key_stars_all", 'D'},
    {"No stars (S)", "key_stars_clear", 'S'},
};

struct PadActionRow {
    const char* name;
    const char* settingsKey;
    int button;
};

// Indexed by pad action number, so the order matters here too.
const PadActionRow kPadActions[PAD_ACTION_COUNT] = {
    {"Press / drag", "pad_press", ZK_PAD_A},
    {"Back / cancel", "pad_back", ZK_PAD_B},
    {"Pause", "pad_pause", ZK_PAD_START},
    {"Start now", "pad_start_now", ZK_PAD_Y},
    {"Help", "pad_help", ZK_PAD_X},
    {"Slower", "pad_slower", ZK_PAD_LEFT_SHOULDER},
    {"Faster", "pad_faster", ZK_PAD_RIGHT_SHOULDER},
};

// Indexed by button number; PadButtonOfName searches the same table, so each name must stay
// unique.
const char* const kPadButtonNames[ZK_PAD_BUTTON_COUNT] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB", "Up", "Down", "Left", "Right"};

struct NamedKey {
    unsigned char vk;
    const char* name;
};

// A key that gets no name here or from the ranges in KeyName cannot be bound, because KeyBindable
// refuses it. Names must differ from one another, or KeyOfName would find only the lowest code.
const NamedKey kNamedKeys[] = {
    {ZK_VK_ESCAPE, "Escape"}, {ZK_VK_SPACE, "Space"}, {ZK_VK_RETURN, "Enter"}, {ZK_VK_TAB, "Tab"},
    {ZK_VK_BACK, "Backspace"}, {ZK_VK_LEFT, "Left"}, {ZK_VK_UP, "Up"}, {ZK_VK_RIGHT, "Right"},
    {ZK_VK_DOWN, "Down"}, {0x21, "PageUp"}, {0x22, "PageDown"}, {0x23, "End"}, {0x24, "Home"},
    {0x2D, "Insert"}, {0x2E, "Delete"}, {ZK_VK_MULTIPLY, "Num*"}, {ZK_VK_ADD, "Num+"},
    {ZK_VK_SUBTRACT, "Num-"}, {ZK_VK_DECIMAL, "Num."}, {ZK_VK_DIVIDE, "Num/"}, {0xBA, ";"},
    {ZK_VK_OEM_PLUS, "="}, {0xBC, ","}, {ZK_VK_OEM_MINUS, "-"}, {0xBE, "."}, {0xBF, "/"}, {0xC0, "`"},
    {0xDB, "["}, {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "'"}};

}  // namespace

unsigned char KeyActionCode(int action) {
    return action >= 0 && action < KEY_ACTION_COUNT ? kKeyActions[action].code : 0;
}
unsigned char KeyActionDefault(int action) { return KeyActionCode(action); }
int PadActionDefault(int action) {
    return action >= 0 && action < PAD_ACTION_COUNT ? kPadActions[action].button : -1;
}
// These four lookups do not check the range, unlike KeyActionCode and PadActionDefault: the caller
// must pass a valid action number.
const char* KeyActionName(int action) { return kKeyActions[action].name; }
const char* KeyActionSettingsKey(int action) { return kKeyActions[action].settingsKey; }
const char* PadActionName(int action) { return kPadActions[action].name; }
const char* PadActionSettingsKey(int action) { return kPadActions[action].settingsKey; }

// Letters and digits are their own names, and the function and numpad keys are computed: ZK_VK_F1
// + 10 gives "F11", ZK_VK_NUMPAD0 + 3 gives "Num 3". The rest come from kNamedKeys, and an empty
// result means the key has no name.
std::string KeyName(unsigned char vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
    if (vk >= ZK_VK_F1 && vk < ZK_VK_F1 + 24) return "F" + std::to_string(vk - ZK_VK_F1 + 1);
    if (vk >= ZK_VK_NUMPAD0 && vk <= ZK_VK_NUMPAD0 + 9) return "Num " + std::to_string(vk - ZK_VK_NUMPAD0);
    for (const NamedKey& k : kNamedKeys) {
        if (k.vk == vk) return k.name;
    }
    return "";
}

// Tries every code through KeyName, so the two directions cannot drift apart. The match is exact,
// so "f" finds nothing although "F" does; 0 means no such key.
unsigned char KeyOfName(const std::string& name) {
    if (name.empty()) return 0;
    for (int vk = 1; vk < 256; ++vk) {
        if (KeyName(static_cast<unsigned char>(vk)) == name) return static_cast<unsigned char>(vk);
    }
    return 0;
}

const char* PadButtonName(int button) {
    return button >= 0 && button < ZK_PAD_BUTTON_COUNT ? kPadButtonNames[button] : "";
}

int PadButtonOfName(const std::string& name) {
    for (int b = 0; b < ZK_PAD_BUTTON_COUNT; ++b) {
        if (name == kPadButtonNames[b]) return b;
    }
    return -1;
}

// Escape is refused for every action, even Pause, whose default it is.
bool KeyBindable(unsigned char vk) {
    if (vk == ZK_VK_ESCAPE || vk == ZK_VK_SPACE || vk == ZK_VK_RETURN) return false;
    return !KeyName(vk).empty();
}

// Changes keys only on success. An action out of range fails without setting why, so a caller
// cannot count on a message for each refusal.
bool KeyBindingTry(unsigned char* keys, int action, unsigned char vk, std::string* why) {
    if (action < 0 || action >= KEY_ACTION_COUNT) return false;
    if (!KeyBindable(vk)) {
        if (why) *why = KeyName(vk).empty() ? "That key cannot be bound" : KeyName(vk) + " keeps its own work";
        return false;
    }
    for (int other = 0; other < KEY_ACTION_COUNT; ++other) {
        // The action's own entry is skipped, so binding it again to the key it already has
        // succeeds.
        if (other != action && keys[other] == vk) {
            if (why) *why = KeyName(vk) + " is already bound to " + KeyActionName(other);
            return false;
        }
    }
    keys[action] = vk;
    return true;
}

// Follows KeyBindingTry: one button per action, nothing changed on refusal. The single comparison
// with ZK_PAD_UP shuts out the whole d-pad because its four directions are the last buttons in the
// numbering.
bool PadBindingTry(int* buttons, int action, int button, std::string* why) {
    if (action < 0 || action >= PAD_ACTION_COUNT) return false;
    // The d-pad moves the focus and the cursor; it stays out of the bindings.
    if (button < 0 || button >= ZK_PAD_UP || button == ZK_PAD_GUIDE) {
        if (why) *why = "That button cannot be bound";
        return false;
    }
    for (int other = 0; other < PAD_ACTION_COUNT; ++other) {
        if (other != action && buttons[other] == button) {
            if (why) *why = std::string(PadButtonName(button)) + " is already bound to " + PadActionName(other);
            return false;
        }
    }
    buttons[action] = button;
    return true;
}

// Fills all 256 entries of map, from the key pressed to the code the game reads, starting with
// each key meaning itself. With Help moved to J, map['H'] becomes 0 and map['J'] becomes 'H'.
bool KeyBindingsMap(const unsigned char* keys, unsigned char* map) {
    for (int vk = 0; vk < 256; ++vk) map[vk] = static_cast<unsigned char>(vk);
    bool changed = false;
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        if (keys[a] == KeyActionCode(a)) continue;
        changed = true;
        // Escape pauses whatever is bound.
        if (KeyActionCode(a) != ZK_VK_ESCAPE) map[KeyActionCode(a)] = 0;
    }
    // Needs its own pass after all the old keys are cleared. If Help and Mute swap keys, a single
    // pass would set map['M'] to 'H' for Help and then wipe it while clearing Mute's default.
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        if (keys[a] != KeyActionCode(a)) map[keys[a]] = KeyActionCode(a);
    }
    // False means that every action has its default key and the map changes nothing.
    return changed;
}
