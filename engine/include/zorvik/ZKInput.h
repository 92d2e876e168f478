// ZKInput.h -- keyboard and mouse state, sampled once per frame, in Windows virtual-key codes.
#pragma once

// Key codes used by the game (any code 0 to 255 may be asked for).
enum {
    ZK_VK_LBUTTON = 0x01,
    ZK_VK_RBUTTON = 0x02,
    ZK_VK_MBUTTON = 0x04,
    ZK_VK_BACK = 0x08,
    ZK_VK_TAB = 0x09,
    ZK_VK_RETURN = 0x0D,
    ZK_VK_SHIFT = 0x10,
    ZK_VK_CONTROL = 0x11,
    ZK_VK_MENU = 0x12,  // either Alt key
    ZK_VK_ESCAPE = 0x1B,
    ZK_VK_SPACE = 0x20,
    ZK_VK_LEFT = 0x25,
    ZK_VK_UP = 0x26,
    ZK_VK_RIGHT = 0x27,
    ZK_VK_DOWN = 0x28,
    ZK_VK_NUMPAD0 = 0x60,  // the keypad's digits 1 to 9 follow in order
    ZK_VK_MULTIPLY = 0x6A,
    ZK_VK_ADD = 0x6B,
    ZK_VK_SUBTRACT = 0x6D,
    ZK_VK_DECIMAL = 0x6E,
    ZK_VK_DIVIDE = 0x6F,
    ZK_VK_F1 = 0x70,  // F1 to F12 follow in order
    ZK_VK_OEM_PLUS = 0xBB,  // the main keyboard's = and + key
    ZK_VK_OEM_MINUS = 0xBD
};
// Digits and letters use their upper-case ASCII codes: '0' to '9' and 'A' to 'Z'.

// Always returns 1.
int ZKInputInit();

// Clears both key tables, the cursor position and the cursor delta, so nothing reads as triggered or
// released until the next update and the first delta is measured from (0, 0).
void ZKInputReset();

// Once per frame, after ZKSysFrameStart and before the game's update: the current table becomes the
// previous one and the keys, buttons and cursor are read afresh. A key that went down and up again since
// the last update reads as down now and up at the next update.
void ZKInputUpdate();

// Another update of the same moment, reading nothing: the current table becomes the previous one as
// it stands and the cursor stays, so held keys stay held and nothing reads as triggered or released.
// For extra rule steps inside one drawn frame.
void ZKInputRepeat();

// Down in this frame / in the previous frame / went down / went up (between the last two updates).
bool ZKInputCheckCurr(unsigned char key);
bool ZKInputCheckPrev(unsigned char key);
bool ZKInputCheckTriggered(unsigned char key);
bool ZKInputCheckReleased(unsigned char key);

// Makes key read as up (not down, not triggered, not released) from now until it is next up at an
// update: a press that did its work (a skip, a control of its own) never reaches what reads the key
// after it, on this screen or the next. Kept across ZKInputReset, like a held key.
void ZKInputSwallow(unsigned char key);

// The cursor in design pixels (the size given to ZKSysInit), from the window's top-left corner, y down,
// truncated towards zero; in fullscreen the real position is divided by the scale factors.
void ZKInputGetCursorPosition(int* x, int* y);
// The cursor's movement between the last two updates, in design pixels, truncated towards zero.
void ZKInputGetCursorPositionDelta(int* dx, int* dy);

// What the game reads of one frame's input, for recording and playing back: every key's state as
// ZKInputUpdate left it (swallowed keys up) and the cursor in design pixels.
struct ZKInputFrame {
    unsigned char down[32];  // key vk is down when bit (vk & 7) of down[vk >> 3] is set
    int cursorX, cursorY;
};
void ZKInputGetFrame(ZKInputFrame* frame);
// Non-null: from the next ZKInputUpdate on, the keys and the cursor are *frame (copied now) instead
// of the devices; the previous table still follows the current one, so triggers and releases read
// as they did. The cursor reads as frame's at once. Null: the devices again.
void ZKInputSetPlayback(const ZKInputFrame* frame);
// True while the keys and the cursor come from a played-back frame.
bool ZKInputIsPlayback();

// Whether the key is down on the real devices right now (as of the last pump), whatever
// playback says: for controls of a replay viewer that the replayed game must not see.
bool ZKInputDeviceKeyDown(unsigned char key);

// --- Gamepads (the game-controller layer and its mapping database) ---

// Buttons in the game-controller layer's own order.
enum ZKPadButton {
    ZK_PAD_A, ZK_PAD_B, ZK_PAD_X, ZK_PAD_Y, ZK_PAD_BACK, ZK_PAD_GUIDE, ZK_PAD_START,
    ZK_PAD_LEFT_STICK, ZK_PAD_RIGHT_STICK, ZK_PAD_LEFT_SHOULDER, ZK_PAD_RIGHT_SHOULDER,
    ZK_PAD_UP, ZK_PAD_DOWN, ZK_PAD_LEFT, ZK_PAD_RIGHT,
    ZK_PAD_BUTTON_COUNT
};

// The face-button layouts the game draws glyphs for.
enum ZKPadLayout { ZK_PAD_LAYOUT_XBOX, ZK_PAD_LAYOUT_PLAYSTATION, ZK_PAD_LAYOUT_NINTENDO };

// Starts the game-controller layer and adds the mappings of mappingFile (null or a missing file: the
// layer's own database only). Returns 0, with one line logged, when the layer cannot start; every pad
// query then answers as if no pad were connected.
int ZKPadInit(const char* mappingFile);

// Once per frame, after the pump: opens pads that arrived, closes those that went, samples every
// pad. The pad whose button went down or whose stick left its centre last is the one that leads;
// when it goes, the longest-connected remaining pad leads.
void ZKPadUpdate();

// Pads open now.
int ZKPadCount();
// The leading pad's button: down now, down at the previous update, went down, went up. All false
// without a pad.
bool ZKPadCheckCurr(int button);
bool ZKPadCheckTriggered(int button);
bool ZKPadCheckReleased(int button);
// The leading pad's left stick, each axis -1..1 (y down), 0 inside the dead zone.
void ZKPadGetStick(float* x, float* y);
// True when any pad's button went down or stick left its centre at the last update.
bool ZKPadActive();
// True when the pad that led was removed at the last update.
bool ZKPadLeaderLeft();
// Glyph layout of the leading pad (Xbox when there is none or the kind is unknown).
int ZKPadLayoutOf();
// A pulse on the leading pad's rumble motors, strength 0..1, for ms milliseconds; nothing on a pad
// without motors.
void ZKPadRumble(float strength, int ms);
// Closes every pad and the layer.
void ZKPadExit();

// --- Other devices laid into the key table ---

// Called at the start of every ZKInputUpdate that reads the devices (not in playback), before they are
// read: where another device (a pad) sets its keys and cursor for that update. Null: none.
void ZKInputSetUpdateHook(void (*hook)());
// Keys held by another device (a gamepad) from the next ZKInputUpdate on, read as keyboard keys are:
// swallowing and triggers work on them alike. keys[vk] non-zero is held; null drops them all.
void ZKInputSetDeviceKeys(const unsigned char* keys);
// From the next ZKInputUpdate on, the cursor reads as (x, y) in design pixels, until the mouse moves.
void ZKInputPlaceCursor(int x, int y);
// True while the cursor is a placed one (no mouse move since ZKInputPlaceCursor).
bool ZKInputCursorPlaced();
// True when the mouse moved or one of its buttons went down between the last two updates.
bool ZKInputMouseUsed();
// True when a key of the keyboard went down between the last two updates.
bool ZKInputKeyboardUsed();
// The keyboard key (or mouse button) that went down between the last two updates as the devices
// name it, before the key map; the lowest code when several did, 0 when none did.
unsigned char ZKInputRawKeyTriggered();
// Reads keyboard key k as key map[k] (0: not at all) from the next update on; null: every key as
// itself. Mouse buttons and scripted keys of tests are read through it too.
void ZKInputSetKeyMap(const unsigned char* map);

// Shows or hides the system cursor over the game window.
void ZKInputShowCursor(bool show);

// Does nothing; kept for symmetry with ZKInputInit.
void ZKInputExit();
