// ZKInput.cpp -- keyboard and mouse state, sampled once per frame, in Windows virtual-key codes.
#include "zorvik/ZKInput.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>
#include <cstring>

#include "ZKHeadlessInternal.h"
#include "ZKInputInternal.h"
#include "ZKSystemInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKSystem.h"

unsigned char gZKInputKeyStateCurr[256];
unsigned char gZKInputKeyStatePrev[256];
int gZKInputCursorX = 0, gZKInputCursorY = 0;
int gZKInputCursorDeltaX = 0, gZKInputCursorDeltaY = 0;

namespace {

constexpr unsigned char kDown = 0x80;

// What input keeps between updates besides the two tables.
struct InputState {
    // Keys and buttons that went down since the last update (from events): polling alone would miss a
    // press and release that both happen between two updates.
    unsigned char latched[256] = {};
    // Keys that read as up until they are up (ZKInputSwallow).
    bool swallowed[256] = {};
    // Scripted by tests.
    unsigned char scripted[256] = {};
    bool cursorScripted = false;
    int scriptedX = 0, scriptedY = 0;
    // The platform shows the cursor while this count is >= 0; each hide must be matched by a show.
    int cursorShowCount = 0;
    // A replay's frame, read instead of the devices.
    bool playback = false;
    ZKInputFrame played = {};
    int playedDeltaX = 0, playedDeltaY = 0;
    // Keys another device holds (ZKInputSetDeviceKeys).
    unsigned char deviceKeys[256] = {};
    // A cursor placed in design pixels; the mouse's next move takes it back.
    bool placed = false;
    int placedX = 0, placedY = 0, placedDeltaX = 0, placedDeltaY = 0;
    int placedAtUpdateX = 0, placedAtUpdateY = 0;  // as the last update read it
    // Seen in events since the last update, and between the last two updates.
    bool mousePending = false, keyboardPending = false;
    bool mouseUsed = false, keyboardUsed = false;
    // Where the pointer really was at the last update: a move is a change of it, not a motion event
    // (windows appearing under a still pointer send those). Kept across ZKInputReset.
    bool pointerKnown = false;
    int pointerX = 0, pointerY = 0;
    bool mapped = false;
    unsigned char rawPrev[256] = {};
    unsigned char rawTriggered = 0;
    void (*updateHook)() = nullptr;
    unsigned char keyMap[256] = {};
};
InputState sInput;

// Scancode -> virtual-key code, filled on first use.
unsigned char sVkOfScancode[SDL_NUM_SCANCODES];
bool sVkTableReady = false;

void BuildVkTable() {
    unsigned char* t = sVkOfScancode;
    std::memset(t, 0, sizeof(sVkOfScancode));
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = static_cast<unsigned char>('A' + i);
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = static_cast<unsigned char>('1' + i);
    t[SDL_SCANCODE_0] = '0';
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = static_cast<unsigned char>(0x70 + i);
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = static_cast<unsigned char>(0x7C + i);
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = static_cast<unsigned char>(ZK_VK_NUMPAD0 + 1 + i);
    t[SDL_SCANCODE_KP_0] = ZK_VK_NUMPAD0;
    t[SDL_SCANCODE_KP_PERIOD] = ZK_VK_DECIMAL;
    t[SDL_SCANCODE_KP_MULTIPLY] = ZK_VK_MULTIPLY;
    t[SDL_SCANCODE_KP_PLUS] = ZK_VK_ADD;
    t[SDL_SCANCODE_KP_MINUS] = ZK_VK_SUBTRACT;
    t[SDL_SCANCODE_KP_DIVIDE] = ZK_VK_DIVIDE;
    t[SDL_SCANCODE_KP_ENTER] = 0x0D;
    t[SDL_SCANCODE_RETURN] = 0x0D;
    t[SDL_SCANCODE_ESCAPE] = 0x1B;
    t[SDL_SCANCODE_BACKSPACE] = 0x08;
    t[SDL_SCANCODE_TAB] = 0x09;
    t[SDL_SCANCODE_SPACE] = 0x20;
    t[SDL_SCANCODE_CAPSLOCK] = 0x14;
    t[SDL_SCANCODE_PAUSE] = 0x13;
    t[SDL_SCANCODE_PAGEUP] = 0x21;
    t[SDL_SCANCODE_PAGEDOWN] = 0x22;
    t[SDL_SCANCODE_END] = 0x23;
    t[SDL_SCANCODE_HOME] = 0x24;
    t[SDL_SCANCODE_LEFT] = 0x25;
    t[SDL_SCANCODE_UP] = 0x26;
    t[SDL_SCANCODE_RIGHT] = 0x27;
    t[SDL_SCANCODE_DOWN] = 0x28;
    t[SDL_SCANCODE_PRINTSCREEN] = 0x2C;
    t[SDL_SCANCODE_INSERT] = 0x2D;
    t[SDL_SCANCODE_DELETE] = 0x2E;
    t[SDL_SCANCODE_LGUI] = 0x5B;
    t[SDL_SCANCODE_RGUI] = 0x5C;
    t[SDL_SCANCODE_APPLICATION] = 0x5D;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x90;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x91;
    t[SDL_SCANCODE_LSHIFT] = 0xA0;
    t[SDL_SCANCODE_RSHIFT] = 0xA1;
    t[SDL_SCANCODE_LCTRL] = 0xA2;
    t[SDL_SCANCODE_RCTRL] = 0xA3;
    t[SDL_SCANCODE_LALT] = 0xA4;
    t[SDL_SCANCODE_RALT] = 0xA5;
    t[SDL_SCANCODE_SEMICOLON] = 0xBA;
    t[SDL_SCANCODE_EQUALS] = ZK_VK_OEM_PLUS;
    t[SDL_SCANCODE_COMMA] = 0xBC;
    t[SDL_SCANCODE_MINUS] = ZK_VK_OEM_MINUS;
    t[SDL_SCANCODE_PERIOD] = 0xBE;
    t[SDL_SCANCODE_SLASH] = 0xBF;
    t[SDL_SCANCODE_GRAVE] = 0xC0;
    t[SDL_SCANCODE_LEFTBRACKET] = 0xDB;
    t[SDL_SCANCODE_BACKSLASH] = 0xDC;
    t[SDL_SCANCODE_RIGHTBRACKET] = 0xDD;
    t[SDL_SCANCODE_APOSTROPHE] = 0xDE;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 0xE2;
    sVkTableReady = true;
}

// The side-independent code that also reads as down with a side-specific one, as Windows does it
// (either Shift key sets both its own code and the Shift code).
unsigned char GenericOf(unsigned char vk) {
    switch (vk) {
        case 0xA0: case 0xA1: return ZK_VK_SHIFT;
        case 0xA2: case 0xA3: return ZK_VK_CONTROL;
        case 0xA4: case 0xA5: return ZK_VK_MENU;
        default: return 0;
    }
}

unsigned char VkOfMouseButton(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return ZK_VK_LBUTTON;
        case SDL_BUTTON_RIGHT: return ZK_VK_RBUTTON;
        case SDL_BUTTON_MIDDLE: return ZK_VK_MBUTTON;
        case SDL_BUTTON_X1: return 0x05;
        case SDL_BUTTON_X2: return 0x06;
        default: return 0;
    }
}

void MarkDown(unsigned char* table, unsigned char vk) {
    if (vk == 0) return;
    table[vk] = kDown;
    if (unsigned char g = GenericOf(vk)) table[g] = kDown;
}

// Real state of the keyboard and the mouse buttons as of the last pump.
void ReadDevices(unsigned char* table) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (keys) {
        for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc) {
            if (keys[sc]) MarkDown(table, ZKInputVirtualKeyOfScancode(sc));
        }
    }
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    for (int b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
        if (buttons & SDL_BUTTON(b)) MarkDown(table, VkOfMouseButton(b));
    }
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The X call behind "cursor position in client coordinates", looked up in the libX11 SDL already loaded,
// so the engine needs no link-time X dependency.
using XQueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);
XQueryPointerFn LoadXQueryPointer() {
    static bool tried = false;
    static XQueryPointerFn fn = nullptr;
    if (!tried) {
        tried = true;
        if (void* lib = SDL_LoadObject("libX11.so.6")) {
            fn = reinterpret_cast<XQueryPointerFn>(SDL_LoadFunction(lib, "XQueryPointer"));
        }
    }
    return fn;
}
#endif

// Cursor relative to the window's client area in real pixels; false when it cannot be read.
bool ReadCursor(SDL_Window* window, int* x, int* y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Asked of the server every frame: SDL's own window-relative state only changes on motion events,
    // so it goes stale when the window moves under a still pointer (the fullscreen switch).
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        if (XQueryPointerFn query = LoadXQueryPointer()) {
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned int mask = 0;
            if (!query(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY, &winX, &winY,
                       &mask)) {
                return false;  // on another screen
            }
            *x = winX;
            *y = winY;
            return true;
        }
    }
#endif
    (void)window;
    SDL_GetMouseState(x, y);
    return true;
}

int TruncDiv(int value, float scale) {
    return static_cast<int>(static_cast<float>(value) / scale);
}

// The design pixel under the centre of window pixel `value` (bars give values below 0 or past the end).
int CentreDiv(int value, float scale) {
    return static_cast<int>(std::floor((static_cast<float>(value) + 0.5f) / scale));
}

}  // namespace

unsigned char ZKInputVirtualKeyOfScancode(int scancode) {
    if (!sVkTableReady) BuildVkTable();
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return sVkOfScancode[scancode];
}

void ZKInputHandleEvent(const SDL_Event* event) {
    if (!event) return;
    // A repeat is no new press: latching it would hold a key down one update past its release.
    if (event->type == SDL_KEYDOWN && !event->key.repeat) {
        MarkDown(sInput.latched, ZKInputVirtualKeyOfScancode(event->key.keysym.scancode));
        sInput.keyboardPending = true;
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        MarkDown(sInput.latched, VkOfMouseButton(event->button.button));
        sInput.mousePending = true;
    }
}

int ZKInputInit() {
    return 1;
}

void ZKInputReset() {
    // Latched and scripted presses are device state, not frame state: they survive, like a held key.
    std::memset(gZKInputKeyStateCurr, 0, sizeof(gZKInputKeyStateCurr));
    std::memset(gZKInputKeyStatePrev, 0, sizeof(gZKInputKeyStatePrev));
    gZKInputCursorX = gZKInputCursorY = 0;
    gZKInputCursorDeltaX = gZKInputCursorDeltaY = 0;
}

void ZKInputUpdate() {
    std::memcpy(gZKInputKeyStatePrev, gZKInputKeyStateCurr, sizeof(gZKInputKeyStateCurr));
    if (sInput.playback) {
        // The recorded table already holds what swallowing made of the keys.
        for (int vk = 0; vk < 256; ++vk) {
            gZKInputKeyStateCurr[vk] = (sInput.played.down[vk >> 3] >> (vk & 7)) & 1 ? kDown : 0;
        }
        std::memset(sInput.latched, 0, sizeof(sInput.latched));
        return;
    }

    if (sInput.updateHook) sInput.updateHook();
    unsigned char next[256] = {};
    SDL_Window* window = static_cast<SDL_Window*>(ZKSysGetWindowHandle());
    if (window) ReadDevices(next);
    for (int vk = 0; vk < 256; ++vk) {
        if (sInput.latched[vk] || sInput.scripted[vk]) next[vk] = kDown;
    }
    std::memset(sInput.latched, 0, sizeof(sInput.latched));
    sInput.rawTriggered = 0;
    for (int vk = 255; vk > 0; --vk) {
        if ((next[vk] & kDown) && !(sInput.rawPrev[vk] & kDown)) sInput.rawTriggered = static_cast<unsigned char>(vk);
    }
    std::memcpy(sInput.rawPrev, next, sizeof(next));
    if (sInput.mapped) {
        unsigned char read[256] = {};
        for (int vk = 0; vk < 256; ++vk) {
            if ((next[vk] & kDown) && sInput.keyMap[vk]) read[sInput.keyMap[vk]] = kDown;
        }
        std::memcpy(next, read, sizeof(next));
    }
    for (int vk = 0; vk < 256; ++vk) {
        if (sInput.deviceKeys[vk]) next[vk] = kDown;
    }
    sInput.mouseUsed = sInput.mousePending;
    sInput.keyboardUsed = sInput.keyboardPending;
    sInput.mousePending = sInput.keyboardPending = false;
    if (sInput.mouseUsed) sInput.placed = false;
    for (int vk = 0; vk < 256; ++vk) {
        if (!sInput.swallowed[vk]) continue;
        if (next[vk] & kDown) {
            next[vk] = 0;
        } else {
            sInput.swallowed[vk] = false;
        }
    }
    std::memcpy(gZKInputKeyStateCurr, next, sizeof(next));

    int x = gZKInputCursorX, y = gZKInputCursorY;
    if (sInput.cursorScripted) {
        x = sInput.scriptedX;
        y = sInput.scriptedY;
    } else if (window) {
        ReadCursor(window, &x, &y);
    }
    if (sInput.pointerKnown && (x != sInput.pointerX || y != sInput.pointerY)) {
        sInput.mouseUsed = true;
        sInput.placed = false;
    }
    sInput.pointerKnown = true;
    sInput.pointerX = x;
    sInput.pointerY = y;
    gZKInputCursorDeltaX = x - gZKInputCursorX;
    gZKInputCursorDeltaY = y - gZKInputCursorY;
    gZKInputCursorX = x;
    gZKInputCursorY = y;
    if (sInput.placed) {
        sInput.placedDeltaX = sInput.placedX - sInput.placedAtUpdateX;
        sInput.placedDeltaY = sInput.placedY - sInput.placedAtUpdateY;
        sInput.placedAtUpdateX = sInput.placedX;
        sInput.placedAtUpdateY = sInput.placedY;
    }
}

void ZKInputSetUpdateHook(void (*hook)()) { sInput.updateHook = hook; }

void ZKInputSetDeviceKeys(const unsigned char* keys) {
    if (keys) {
        std::memcpy(sInput.deviceKeys, keys, sizeof(sInput.deviceKeys));
    } else {
        std::memset(sInput.deviceKeys, 0, sizeof(sInput.deviceKeys));
    }
}

void ZKInputPlaceCursor(int x, int y) {
    if (!sInput.placed) ZKInputGetCursorPosition(&sInput.placedAtUpdateX, &sInput.placedAtUpdateY);
    sInput.placedX = x;
    sInput.placedY = y;
    sInput.placed = true;
}

bool ZKInputCursorPlaced() { return sInput.placed; }

bool ZKInputMouseUsed() { return sInput.mouseUsed; }

bool ZKInputKeyboardUsed() { return sInput.keyboardUsed; }

unsigned char ZKInputRawKeyTriggered() { return sInput.rawTriggered; }

void ZKInputSetKeyMap(const unsigned char* map) {
    sInput.mapped = map != nullptr;
    if (map) std::memcpy(sInput.keyMap, map, sizeof(sInput.keyMap));
}

void ZKInputRepeat() {
    std::memcpy(gZKInputKeyStatePrev, gZKInputKeyStateCurr, sizeof(gZKInputKeyStateCurr));
    gZKInputCursorDeltaX = gZKInputCursorDeltaY = 0;
    sInput.placedDeltaX = sInput.placedDeltaY = 0;
}

bool ZKInputCheckCurr(unsigned char key) {
    return (gZKInputKeyStateCurr[key] & kDown) != 0;
}

bool ZKInputCheckPrev(unsigned char key) {
    return (gZKInputKeyStatePrev[key] & kDown) != 0;
}

bool ZKInputCheckTriggered(unsigned char key) {
    return ZKInputCheckCurr(key) && !ZKInputCheckPrev(key);
}

bool ZKInputCheckReleased(unsigned char key) {
    return !ZKInputCheckCurr(key) && ZKInputCheckPrev(key);
}

void ZKInputSwallow(unsigned char key) {
    sInput.swallowed[key] = true;
    gZKInputKeyStateCurr[key] = 0;
    gZKInputKeyStatePrev[key] = 0;
}

void ZKInputGetCursorPosition(int* x, int* y) {
    if (sInput.playback) {
        if (x) *x = sInput.played.cursorX;
        if (y) *y = sInput.played.cursorY;
        return;
    }
    if (sInput.placed) {
        if (x) *x = sInput.placedX;
        if (y) *y = sInput.placedY;
        return;
    }
    // Bars: positions count from the picture's corner (0, 0 without bars, so nothing changes then).
    int left = 0, top = 0;
    ZKSysPictureOrigin(&left, &top);
    if (ZKSysCursorAtPixelCentres()) {
        if (x) *x = CentreDiv(gZKInputCursorX - left, gZKWinScaleX);
        if (y) *y = CentreDiv(gZKInputCursorY - top, gZKWinScaleY);
        return;
    }
    if (x) *x = TruncDiv(gZKInputCursorX - left, gZKWinScaleX);
    if (y) *y = TruncDiv(gZKInputCursorY - top, gZKWinScaleY);
}

void ZKInputGetCursorPositionDelta(int* dx, int* dy) {
    if (sInput.playback) {
        if (dx) *dx = sInput.playedDeltaX;
        if (dy) *dy = sInput.playedDeltaY;
        return;
    }
    if (sInput.placed) {
        if (dx) *dx = sInput.placedDeltaX;
        if (dy) *dy = sInput.placedDeltaY;
        return;
    }
    if (dx) *dx = TruncDiv(gZKInputCursorDeltaX, gZKWinScaleX);
    if (dy) *dy = TruncDiv(gZKInputCursorDeltaY, gZKWinScaleY);
}

void ZKInputShowCursor(bool show) {
    sInput.cursorShowCount += show ? 1 : -1;
    if (gZKHeadless) return;
    SDL_ShowCursor(sInput.cursorShowCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void ZKInputExit() {}

void ZKInputGetFrame(ZKInputFrame* frame) {
    if (!frame) return;
    std::memset(frame->down, 0, sizeof(frame->down));
    for (int vk = 0; vk < 256; ++vk) {
        if (gZKInputKeyStateCurr[vk] & kDown) frame->down[vk >> 3] |= static_cast<unsigned char>(1u << (vk & 7));
    }
    ZKInputGetCursorPosition(&frame->cursorX, &frame->cursorY);
}

bool ZKInputDeviceKeyDown(unsigned char key) {
    if (!ZKSysGetWindowHandle()) return false;
    unsigned char table[256] = {};
    ReadDevices(table);
    return (table[key] & kDown) != 0;
}

void ZKInputSetPlayback(const ZKInputFrame* frame) {
    if (!frame) {
        sInput.playback = false;
        return;
    }
    const bool was = sInput.playback;
    sInput.playedDeltaX = was ? frame->cursorX - sInput.played.cursorX : 0;
    sInput.playedDeltaY = was ? frame->cursorY - sInput.played.cursorY : 0;
    sInput.played = *frame;
    sInput.playback = true;
}

bool ZKInputIsPlayback() { return sInput.playback; }

void ZKInputTestSetKey(unsigned char vk, bool down) {
    sInput.scripted[vk] = down ? kDown : 0;
}

void ZKInputTestTapKey(unsigned char vk) {
    sInput.latched[vk] = kDown;
}

void ZKInputTestSetCursor(int x, int y) {
    sInput.cursorScripted = true;
    sInput.scriptedX = x;
    sInput.scriptedY = y;
}

void ZKInputTestClear() {
    std::memset(sInput.scripted, 0, sizeof(sInput.scripted));
    std::memset(sInput.latched, 0, sizeof(sInput.latched));
    std::memset(sInput.swallowed, 0, sizeof(sInput.swallowed));
    sInput.cursorScripted = false;
    std::memset(sInput.deviceKeys, 0, sizeof(sInput.deviceKeys));
    sInput.placed = sInput.mapped = false;
    sInput.mousePending = sInput.keyboardPending = sInput.mouseUsed = sInput.keyboardUsed = false;
    sInput.pointerKnown = false;
}
