// PadInput.cpp -- the pad's focus moves, its level cursor (acceleration, snap to tiles) and its held button.
#include "PadInput.h"

#include <cmath>
#include <cstring>
#include <string>

#include "ControlsPanel.h"
#include "Crystal.h"
#include "Focus.h"
#include "PadGlyphs.h"
#include "GameSpeed.h"
#include "Globals.h"
#include "Settings.h"
#include "Tile.h"
#include "TowerDrag.h"
#include "zorvik/ZKInput.h"

namespace {

// Cursor speed in design pixels per frame: slow for aiming, faster the longer the stick is held.
constexpr float kSlowSpeed = 3.0f;
constexpr float kFastSpeed = 11.0f;
constexpr int kAccelFrames = 30;
// Stick travel past which a screen's focus moves, and below which it is back at the centre.
constexpr float kFlickOut = 0.6f;
constexpr float kFlickBack = 0.3f;
// A held stick or d-pad direction repeats its focus move after this many frames, then every kRepeatEvery.
constexpr int kRepeatAfter = 24;
constexpr int kRepeatEvery = 8;
// A tile is snapped to when its centre lies this near the cursor (design pixels), a tile's width.
constexpr float kSnapReach = 42.0f;
constexpr int kRumbleMs = 180;

struct PadInputState {
    bool leads = false;
    bool freeCursor = false;
    float x = 400.0f, y = 300.0f;  // the level cursor in design pixels
    int heldFrames = 0;            // stick held off its centre
    float pushFromX = 0.0f, pushFromY = 0.0f, pushDirX = 0.0f, pushDirY = 0.0f;
    bool flicked = false;          // focus: stick out past kFlickOut since it was last at the centre
    int repeatDirection = -1, repeatFrames = 0;
    // The button a drag holds: A went down and up on a tower, so the drag lasts until A goes down again.
    bool dragLatched = false, dropping = false;
    unsigned char shoulderKey = 0;
    int crystalHealth = -1;
    // The leading pad went in a running level: its drag is cancelled, then the game pauses.
    int lostStep = 0;
};
PadInputState sPad;

ZKVec2 WorldOf(float x, float y) { return {x - 400.0f, 300.0f - y}; }

void DesignOf(const ZKVec2& world, float* x, float* y) {
    *x = world.x + 400.0f;
    *y = 300.0f - world.y;
}

// The nearest tile centre to (x, y) in design pixels within reach, ahead of the push when dir is given.
bool NearestTile(float x, float y, float dirX, float dirY, float* outX, float* outY) {
    bool found = false;
    float best = 0.0f;
    for (const auto& tile : gTiles) {
        float tx = 0.0f, ty = 0.0f;
        DesignOf(tile->position, &tx, &ty);
        const float dx = tx - x, dy = ty - y;
        const bool directed = dirX != 0.0f || dirY != 0.0f;
        if (directed && dx * dirX + dy * dirY < 8.0f) continue;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (!directed && d > kSnapReach) continue;
        // A directed step prefers the tile in line with the push.
        const float score = directed ? d + 2.0f * std::fabs(dx * dirY - dy * dirX) : d;
        if (!found || score < best) {
            best = score;
            *outX = tx;
            *outY = ty;
            found = true;
        }
    }
    return found;
}

int DirectionPressed() {
    if (ZKPadCheckTriggered(ZK_PAD_UP)) return FOCUS_UP;
    if (ZKPadCheckTriggered(ZK_PAD_DOWN)) return FOCUS_DOWN;
    if (ZKPadCheckTriggered(ZK_PAD_LEFT)) return FOCUS_LEFT;
    if (ZKPadCheckTriggered(ZK_PAD_RIGHT)) return FOCUS_RIGHT;
    return -1;
}

int DirectionHeld() {
    if (ZKPadCheckCurr(ZK_PAD_UP)) return FOCUS_UP;
    if (ZKPadCheckCurr(ZK_PAD_DOWN)) return FOCUS_DOWN;
    if (ZKPadCheckCurr(ZK_PAD_LEFT)) return FOCUS_LEFT;
    if (ZKPadCheckCurr(ZK_PAD_RIGHT)) return FOCUS_RIGHT;
    return -1;
}

int StickDirection(float sx, float sy) {
    if (std::fabs(sx) >= std::fabs(sy)) return sx < 0.0f ? FOCUS_LEFT : FOCUS_RIGHT;
    return sy < 0.0f ? FOCUS_UP : FOCUS_DOWN;
}

// A focus move this frame: a d-pad press, a stick flick, or a held direction's repeat.
int FocusStep() {
    float sx = 0.0f, sy = 0.0f;
    ZKPadGetStick(&sx, &sy);
    const float travel = std::fmax(std::fabs(sx), std::fabs(sy));
    int held = DirectionHeld();
    if (held < 0 && sPad.flicked && travel >= kFlickBack) held = StickDirection(sx, sy);
    if (travel < kFlickBack) sPad.flicked = false;
    int step = DirectionPressed();
    if (step < 0 && !sPad.flicked && travel >= kFlickOut) {
        sPad.flicked = true;
        step = StickDirection(sx, sy);
    }
    if (step >= 0) {
        sPad.repeatDirection = step;
        sPad.repeatFrames = 0;
        return step;
    }
    if (held < 0 || held != sPad.repeatDirection) {
        sPad.repeatDirection = -1;
        return -1;
    }
    ++sPad.repeatFrames;
    if (sPad.repeatFrames >= kRepeatAfter && (sPad.repeatFrames - kRepeatAfter) % kRepeatEvery == 0) return held;
    return -1;
}

void PlaceAt(float x, float y) {
    ZKInputPlaceCursor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void FocusFrame(unsigned char* keys) {
    const int* b = gSettings.padButtons;
    const int step = FocusStep();
    ZKVec2 centre{};
    if (!FocusCentre(&centre)) {
        int cx = 0, cy = 0;
        ZKInputGetCursorPosition(&cx, &cy);
        // The first touch shows where the focus is; it neither moves it nor presses. A screen without
        // buttons (the splash, the next screen) takes A as the left button, as a skip.
        if ((step >= 0 || ZKPadCheckTriggered(b[PAD_PRESS])) && FocusTake(WorldOf(float(cx), float(cy)))) {
            FocusCentre(&centre);
            DesignOf(centre, &sPad.x, &sPad.y);
            PlaceAt(sPad.x, sPad.y);
        } else if (!FocusAnyChoice() && ZKPadCheckCurr(b[PAD_PRESS])) {
            keys[ZK_VK_LBUTTON] = 1;
        }
    } else {
        if (step >= 0) FocusMove(step);
        FocusCentre(&centre);
        DesignOf(centre, &sPad.x, &sPad.y);
        PlaceAt(sPad.x, sPad.y);
        if (ZKPadCheckCurr(b[PAD_PRESS]) && !(step >= 0)) keys[ZK_VK_LBUTTON] = 1;
    }
    if (ZKPadCheckCurr(b[PAD_BACK])) keys[ZK_VK_ESCAPE] = 1;
    if (gCurrentState == STATE_LEVEL && ZKPadCheckCurr(b[PAD_PAUSE])) keys[ZK_VK_ESCAPE] = 1;
}

void MoveLevelCursor() {
    float sx = 0.0f, sy = 0.0f;
    ZKPadGetStick(&sx, &sy);
    const bool pushed = sx != 0.0f || sy != 0.0f;
    if (pushed) {
        if (sPad.heldFrames == 0) {
            sPad.pushFromX = sPad.x;
            sPad.pushFromY = sPad.y;
        }
        ++sPad.heldFrames;
        const float t = std::fmin(1.0f, static_cast<float>(sPad.heldFrames) / static_cast<float>(kAccelFrames));
        const float speed = kSlowSpeed + (kFastSpeed - kSlowSpeed) * t;
        sPad.x += sx * speed;
        sPad.y += sy * speed;
        sPad.pushDirX = sx;
        sPad.pushDirY = sy;
    } else if (sPad.heldFrames > 0) {
        // Released: a short flick reaches the next tile in its direction, a long push the nearest tile.
        const float movedX = sPad.x - sPad.pushFromX, movedY = sPad.y - sPad.pushFromY;
        const bool flick = movedX * movedX + movedY * movedY < 0.25f * kSnapReach * kSnapReach;
        float tx = 0.0f, ty = 0.0f;
        const bool snapped = flick ? NearestTile(sPad.pushFromX, sPad.pushFromY, sPad.pushDirX, sPad.pushDirY, &tx, &ty)
                                   : NearestTile(sPad.x, sPad.y, 0.0f, 0.0f, &tx, &ty);
        if (snapped) {
            sPad.x = tx;
            sPad.y = ty;
        }
        sPad.heldFrames = 0;
    }
    // The d-pad steps tile by tile.
    const int step = DirectionPressed();
    if (step >= 0) {
        const float dx = step == FOCUS_LEFT ? -1.0f : step == FOCUS_RIGHT ? 1.0f : 0.0f;
        const float dy = step == FOCUS_UP ? -1.0f : step == FOCUS_DOWN ? 1.0f : 0.0f;
        float tx = 0.0f, ty = 0.0f;
        if (NearestTile(sPad.x, sPad.y, dx, dy, &tx, &ty)) {
            sPad.x = tx;
            sPad.y = ty;
        }
    }
    sPad.x = std::fmin(799.0f, std::fmax(0.0f, sPad.x));
    sPad.y = std::fmin(599.0f, std::fmax(0.0f, sPad.y));
    PlaceAt(sPad.x, sPad.y);
}

void LevelFrame(unsigned char* keys) {
    const int* b = gSettings.padButtons;
    MoveLevelCursor();
    // A: down on a tower picks it up; the drag then holds until A goes down again, where it drops.
    const bool press = ZKPadCheckCurr(b[PAD_PRESS]);
    if (sPad.dragLatched && gSelectedTower < 0) sPad.dragLatched = false;  // cancelled or ended otherwise
    if (sPad.dragLatched && ZKPadCheckTriggered(b[PAD_PRESS])) {
        sPad.dragLatched = false;
        sPad.dropping = true;
    }
    if (sPad.dropping && !press) sPad.dropping = false;
    if (!sPad.dropping && (press || sPad.dragLatched)) keys[ZK_VK_LBUTTON] = 1;
    if (!sPad.dropping && !press && ZKPadCheckReleased(b[PAD_PRESS]) && gSelectedTower >= 0) {
        sPad.dragLatched = true;
        keys[ZK_VK_LBUTTON] = 1;
    }
    if (ZKPadCheckCurr(b[PAD_BACK]) && (gSelectedTower >= 0 || sPad.dragLatched)) keys[ZK_VK_RBUTTON] = 1;
    if (ZKPadCheckCurr(b[PAD_PAUSE])) keys[ZK_VK_ESCAPE] = 1;
    if (ZKPadCheckCurr(b[PAD_START_NOW])) keys[KeyActionCode(KEY_START_NOW)] = 1;
    if (ZKPadCheckCurr(b[PAD_HELP])) keys[KeyActionCode(KEY_HELP)] = 1;
    // A shoulder holds the digit of the speed it asks for, chosen as it goes down.
    if (ZKPadCheckTriggered(b[PAD_SLOWER])) {
        sPad.shoulderKey = KeyActionCode(gGameSpeed > 1 ? KEY_SPEED_1 + gGameSpeed - 2 : KEY_SPEED_1);
    } else if (ZKPadCheckTriggered(b[PAD_FASTER])) {
        sPad.shoulderKey = KeyActionCode(gGameSpeed < 3 ? KEY_SPEED_1 + gGameSpeed : KEY_SPEED_3);
    }
    if (!ZKPadCheckCurr(b[PAD_SLOWER]) && !ZKPadCheckCurr(b[PAD_FASTER])) sPad.shoulderKey = 0;
    if (sPad.shoulderKey) keys[sPad.shoulderKey] = 1;
}

void RumbleOnStrike() {
    const int health = gCurrentState == STATE_LEVEL && gCrystal ? gCrystal->health : -1;
    if (health >= 0 && sPad.crystalHealth >= 0 && health < sPad.crystalHealth && gSettings.rumble) {
        ZKPadRumble(0.6f, kRumbleMs);
    }
    sPad.crystalHealth = health;
}

}  // namespace

void PadInputStart() {
    ZKPadInit("./Resources/gamecontrollerdb.txt");
    ZKInputSetUpdateHook(PadFrameInput);
}

void PadInputStop() {
    ZKInputSetUpdateHook(nullptr);
    ZKInputSetDeviceKeys(nullptr);
    ZKInputSetKeyMap(nullptr);
    ZKPadExit();
    sPad = PadInputState();
    FocusDrop();
    FocusSetShown(false);
    PadGlyphsSet(PAD_HINTS_NONE, ZK_PAD_LAYOUT_XBOX);
}

void PadFrameInput() {
    unsigned char map[256];
    if (ControlsPanelTakingKey()) {
        // The key pressed is the new binding; the game must not act on it. Clicks and Escape still work.
        std::memset(map, 0, sizeof(map));
        for (unsigned char vk : {ZK_VK_LBUTTON, ZK_VK_RBUTTON, ZK_VK_MBUTTON, ZK_VK_ESCAPE}) map[vk] = vk;
        ZKInputSetKeyMap(map);
    } else {
        ZKInputSetKeyMap(KeyBindingsMap(gSettings.keys, map) ? map : nullptr);
    }
    FocusFrameBegin();
    ZKPadUpdate();
    const bool wasLeading = sPad.leads;
    if (ZKPadLeaderLeft() && wasLeading && sPad.freeCursor) sPad.lostStep = gSelectedTower >= 0 ? 1 : 2;
    if (ZKPadActive()) {
        if (!sPad.leads) {
            int cx = 0, cy = 0;
            ZKInputGetCursorPosition(&cx, &cy);
            sPad.x = float(cx);
            sPad.y = float(cy);
        }
        sPad.leads = true;
    } else if (ZKInputMouseUsed() || ZKInputKeyboardUsed() || ZKPadCount() == 0) {
        sPad.leads = false;
    }
    const bool freeCursor = gCurrentState == STATE_LEVEL && !gPaused && !gLevelWon && !gLevelLost;
    if (freeCursor != sPad.freeCursor) {
        FocusDrop();
        sPad.heldFrames = 0;
        if (freeCursor) {
            int cx = 0, cy = 0;
            ZKInputGetCursorPosition(&cx, &cy);
            sPad.x = float(cx);
            sPad.y = float(cy);
        }
    }
    sPad.freeCursor = freeCursor;
    unsigned char keys[256] = {};
    if (sPad.leads && ControlsPanelTakingPadButton()) {
        // The button pressed is the new binding, read by the panel itself.
    } else if (sPad.leads) {
        if (freeCursor) {
            LevelFrame(keys);
        } else {
            sPad.dragLatched = sPad.dropping = false;
            sPad.shoulderKey = 0;
            FocusFrame(keys);
        }
    } else {
        FocusDrop();
        sPad.dragLatched = sPad.dropping = false;
        sPad.shoulderKey = 0;
    }
    if (sPad.lostStep == 1) {
        // The right button cancels while the left still holds the drag, as a mouse would.
        keys[ZK_VK_RBUTTON] = keys[ZK_VK_LBUTTON] = 1;
        sPad.lostStep = 2;
    } else if (sPad.lostStep == 2) {
        if (freeCursor) keys[ZK_VK_ESCAPE] = 1;
        sPad.lostStep = 0;
        sPad.dragLatched = sPad.dropping = false;
    }
    ZKInputSetDeviceKeys(keys);
    FocusSetShown(sPad.leads && !freeCursor);
    PadGlyphsSet(!sPad.leads ? PAD_HINTS_NONE : freeCursor ? PAD_HINTS_LEVEL : PAD_HINTS_SCREEN, ZKPadLayoutOf());
    RumbleOnStrike();
}

bool PadLeads() { return sPad.leads; }

bool PadFreeCursor() { return sPad.leads && sPad.freeCursor; }
