// ZKInputPad.cpp -- gamepads through the game-controller layer: hot-plug, several pads, one that leads.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "zorvik/ZKInput.h"

namespace {

// Stick travel (of 32767) that counts as the centre: worn sticks rest well off zero.
constexpr int kDeadZone = 8000;
// Travel that counts as a use of the pad, so a stick resting just past the dead zone never takes the lead.
constexpr int kUseTravel = 16000;

// One open controller with its last two button samples. The handle is a plain pointer and there is
// no destructor, so copying or erasing a Pad closes nothing; CloseDepartures and ZKPadExit do
// that.
struct Pad {
    SDL_GameController* controller = nullptr;
    // The SDL instance id, which stays with a pad while it is connected; device indices shift as
    // others come and go.
    SDL_JoystickID id = -1;
    bool curr[ZK_PAD_BUTTON_COUNT] = {};
    bool prev[ZK_PAD_BUTTON_COUNT] = {};
    bool pushed = false;  // stick past kUseTravel at the last update
    short stickX = 0, stickY = 0;
};

struct PadState {
    bool started = false;
    std::vector<Pad> pads;  // in the order they arrived
    // After an update it is -1 exactly when pads is empty.
    int lead = -1;          // index into pads
    bool active = false;
    bool leaderLeft = false;
};
PadState sPad;

bool IsOpen(SDL_JoystickID id) {
    for (const Pad& pad : sPad.pads) {
        if (pad.id == id) return true;
    }
    return false;
}

// Walks SDL's device indices but recognises pads by instance id, so one that is already open is
// not opened twice.
void OpenArrivals() {
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i) || IsOpen(SDL_JoystickGetDeviceInstanceID(i))) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) {
            std::fprintf(stderr, "input: SDL_GameControllerOpen failed: %s\n", SDL_GetError());
            continue;
        }
        Pad pad;
        pad.controller = controller;
        pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        sPad.pads.push_back(pad);
        // The first pad leads before it has been used; this alone does not set active.
        if (sPad.lead < 0) sPad.lead = 0;
    }
}

void CloseDepartures() {
    for (size_t i = 0; i < sPad.pads.size();) {
        if (SDL_GameControllerGetAttached(sPad.pads[i].controller)) {
            ++i;
            continue;
        }
        SDL_GameControllerClose(sPad.pads[i].controller);
        // The next pad slides into slot i, so i is not advanced here.
        sPad.pads.erase(sPad.pads.begin() + static_cast<long>(i));
        const int gone = static_cast<int>(i);
        // The lead is an index and must follow the erase: with lead 2, losing pad 0 makes it 1,
        // while losing pad 2 itself hands the lead to pad 0.
        if (sPad.lead == gone) {
            sPad.leaderLeft = true;
            sPad.lead = sPad.pads.empty() ? -1 : 0;
        } else if (sPad.lead > gone) {
            --sPad.lead;
        }
    }
}

// The pointer goes into the vector, so it must not be kept across an update or ZKPadExit.
const Pad* Leader() {
    return sPad.lead >= 0 ? &sPad.pads[static_cast<size_t>(sPad.lead)] : nullptr;
}

// Maps raw travel to -1..1 without rescaling past the dead zone: 7999 gives 0, 8000 jumps to about
// 0.244. The clamp matters for -32768, which would come out just below -1.
float StickAxis(short value) {
    if (std::abs(int(value)) < kDeadZone) return 0.0f;
    const float v = static_cast<float>(value) / 32767.0f;
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}

}  // namespace

// Returns 0 only when the subsystem cannot start; a mapping file that fails to load still gives 1.
// Pads are opened later by ZKPadUpdate, so the mappings are in place before SDL is asked which
// devices are controllers.
int ZKPadInit(const char* mappingFile) {
    if (sPad.started) return 1;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "input: SDL_InitSubSystem(GAMECONTROLLER) failed: %s\n", SDL_GetError());
        return 0;
    }
    sPad.started = true;
    if (mappingFile && *mappingFile) {
        if (SDL_RWops* rw = SDL_RWFromFile(mappingFile, "rb")) {
            // The 1 makes SDL close rw, on failure too.
            if (SDL_GameControllerAddMappingsFromRW(rw, 1) < 0) {
                std::fprintf(stderr, "input: %s: %s\n", mappingFile, SDL_GetError());
            }
        }
    }
    return 1;
}

void ZKPadUpdate() {
    sPad.active = false;
    sPad.leaderLeft = false;
    if (!sPad.started) return;
    // Hot-plug is read from the device list itself, so it holds whoever drains the event queue.
    SDL_GameControllerUpdate();
    // Departures go first, so a pad arriving in the same update as the last one leaves finds lead
    // at -1 and takes it.
    CloseDepartures();
    OpenArrivals();
    for (size_t i = 0; i < sPad.pads.size(); ++i) {
        Pad& pad = sPad.pads[i];
        bool used = false;
        for (int b = 0; b < ZK_PAD_BUTTON_COUNT; ++b) {
            // A new pad starts with all buttons up, so one already held when it is opened counts
            // as a press.
            pad.prev[b] = pad.curr[b];
            pad.curr[b] =
                SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(b)) != 0;
            if (pad.curr[b] && !pad.prev[b]) used = true;
        }
        pad.stickX = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.stickY = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
        const bool pushed = std::abs(int(pad.stickX)) >= kUseTravel || std::abs(int(pad.stickY)) >= kUseTravel;
        // Only crossing the threshold counts: a stick held at 20000 claims the lead once, then
        // another pad's press can take it and keep it.
        if (pushed && !pad.pushed) used = true;
        pad.pushed = pushed;
        if (used) {
            // If several pads are used in one update, the last in the list leads.
            sPad.lead = static_cast<int>(i);
            sPad.active = true;
        }
    }
    // A pushed stick that stays pushed keeps the pad in use (the cursor still moves).
    if (const Pad* lead = Leader()) {
        // Here the dead zone decides, not kUseTravel: a leader's stick at 10000 keeps active set,
        // though it could not have won the lead.
        sPad.active |= StickAxis(lead->stickX) != 0.0f || StickAxis(lead->stickY) != 0.0f;
        for (int b = 0; b < ZK_PAD_BUTTON_COUNT; ++b) sPad.active |= lead->curr[b];
    }
}

int ZKPadCount() { return static_cast<int>(sPad.pads.size()); }

bool ZKPadCheckCurr(int button) {
    const Pad* pad = Leader();
    return pad && button >= 0 && button < ZK_PAD_BUTTON_COUNT && pad->curr[button];
}

// Compares the leader's own samples, so a button already held on a pad that has just taken the
// lead does not trigger.
bool ZKPadCheckTriggered(int button) {
    const Pad* pad = Leader();
    return pad && button >= 0 && button < ZK_PAD_BUTTON_COUNT && pad->curr[button] && !pad->prev[button];
}

bool ZKPadCheckReleased(int button) {
    const Pad* pad = Leader();
    return pad && button >= 0 && button < ZK_PAD_BUTTON_COUNT && !pad->curr[button] && pad->prev[button];
}

void ZKPadGetStick(float* x, float* y) {
    const Pad* pad = Leader();
    if (x) *x = pad ? StickAxis(pad->stickX) : 0.0f;
    if (y) *y = pad ? StickAxis(pad->stickY) : 0.0f;
}

bool ZKPadActive() { return sPad.active; }

// True only until the next update, even if another pad has already taken over.
bool ZKPadLeaderLeft() { return sPad.leaderLeft; }

int ZKPadLayoutOf() {
    const Pad* pad = Leader();
    if (!pad) return ZK_PAD_LAYOUT_XBOX;
    switch (SDL_GameControllerGetType(pad->controller)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return ZK_PAD_LAYOUT_PLAYSTATION;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return ZK_PAD_LAYOUT_NINTENDO;
        default:
            return ZK_PAD_LAYOUT_XBOX;
    }
}

void ZKPadRumble(float strength, int ms) {
    const Pad* pad = Leader();
    if (!pad || ms <= 0) return;
    const float s = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    // Both motors get the same level; strength 0.5 becomes 32767.
    const Uint16 level = static_cast<Uint16>(s * 65535.0f);
    // A pad without motors says so; that is no fault of the game's.
    SDL_GameControllerRumble(pad->controller, level, level, static_cast<Uint32>(ms));
}

void ZKPadExit() {
    // Controllers are closed while the subsystem is still running, before it is quit below.
    for (Pad& pad : sPad.pads) SDL_GameControllerClose(pad.controller);
    sPad.pads.clear();
    sPad.lead = -1;
    sPad.active = false;
    if (sPad.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sPad.started = false;
}
