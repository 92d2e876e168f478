// Focus.cpp -- the pad's focus over the buttons a screen tests, its moves by position and its ring.
#include "Focus.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Background.h"

namespace {

// Offers past this are controls a screen keeps out of reach (their box is moved off the world).
constexpr float kOffWorld = 10000.0f;
// A button counts as lying in a direction when it is this far ahead; less is the same row or column.
constexpr float kAhead = 4.0f;
// Cross distance weighs this much more than distance ahead, so the button in line wins over a nearer one aside.
constexpr float kCrossWeight = 2.0f;

struct FocusState {
    std::vector<BoundingBox> offered;  // this frame
    std::vector<BoundingBox> choices;  // the last frame's
    bool focused = false;
    bool shown = false;
    BoundingBox box{};
};
FocusState sFocus;

// The rings load when first drawn (between FocusLoad and FocusFree): a game never played with a pad
// never reads them.
bool sRingsWanted = false;
std::unique_ptr<Background> sRingWide;
std::unique_ptr<Background> sRingSquare;
ObjectDrawer sRingDrawer;

ZKVec2 Centre(const BoundingBox& b) {
    return {0.5f * (b.min.x + b.max.x), 0.5f * (b.min.y + b.max.y)};
}

bool Same(const BoundingBox& a, const BoundingBox& b) {
    return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

// The choice whose centre is that of the focus: a button that changed its box in place keeps the focus.
const BoundingBox* Current() {
    if (!sFocus.focused) return nullptr;
    const ZKVec2 c = Centre(sFocus.box);
    for (const BoundingBox& b : sFocus.choices) {
        const ZKVec2 d = Centre(b);
        if (std::fabs(d.x - c.x) < 0.5f && std::fabs(d.y - c.y) < 0.5f) return &b;
    }
    return nullptr;
}

}  // namespace

void FocusOffer(const BoundingBox& box) {
    if (std::fabs(box.min.x) > kOffWorld || std::fabs(box.min.y) > kOffWorld) return;
    if (box.max.x <= box.min.x || box.max.y <= box.min.y) return;
    for (const BoundingBox& b : sFocus.offered) {
        if (Same(b, box)) return;
    }
    sFocus.offered.push_back(box);
}

void FocusFrameBegin() {
    sFocus.choices.swap(sFocus.offered);
    sFocus.offered.clear();
    if (const BoundingBox* now = Current()) {
        sFocus.box = *now;
    } else {
        sFocus.focused = false;
    }
}

bool FocusCentre(ZKVec2* centre) {
    if (!sFocus.focused) return false;
    if (centre) *centre = Centre(sFocus.box);
    return true;
}

bool FocusTake(const ZKVec2& near) {
    if (sFocus.choices.empty()) return false;
    const BoundingBox* best = &sFocus.choices.front();
    for (const BoundingBox& b : sFocus.choices) {
        if (BoxesOverlap(b, BoundingBox{near, near})) best = &b;
    }
    sFocus.box = *best;
    sFocus.focused = true;
    return true;
}

bool FocusMove(int direction) {
    if (!sFocus.focused) return false;
    const ZKVec2 from = Centre(sFocus.box);
    const float dx = direction == FOCUS_LEFT ? -1.0f : direction == FOCUS_RIGHT ? 1.0f : 0.0f;
    const float dy = direction == FOCUS_DOWN ? -1.0f : direction == FOCUS_UP ? 1.0f : 0.0f;
    const BoundingBox* best = nullptr;
    float bestScore = 0.0f;
    for (const BoundingBox& b : sFocus.choices) {
        const ZKVec2 c = Centre(b);
        const float ahead = (c.x - from.x) * dx + (c.y - from.y) * dy;
        if (ahead < kAhead) continue;
        const float cross = std::fabs((c.x - from.x) * dy - (c.y - from.y) * dx);
        const float score = ahead + kCrossWeight * cross;
        if (!best || score < bestScore) {
            best = &b;
            bestScore = score;
        }
    }
    if (best) sFocus.box = *best;
    return true;
}

void FocusDrop() { sFocus.focused = false; }

bool FocusAnyChoice() { return !sFocus.choices.empty(); }

void FocusSetShown(bool shown) { sFocus.shown = shown; }

bool FocusShown() { return sFocus.shown; }

void FocusLoad() { sRingsWanted = true; }

void FocusFree() {
    sRingsWanted = false;
    sRingWide.reset();
    sRingSquare.reset();
}

void FocusDraw() {
    if (!sFocus.shown || !sFocus.focused || !sRingsWanted) return;
    if (!sRingWide) {
        BackgroundCreate(sRingWide, 68.0f, 38.0f, 0.0f, 0.0f, "focusRingWide.png");
        BackgroundCreate(sRingSquare, 38.0f, 38.0f, 0.0f, 0.0f, "focusRingSquare.png");
    }
    const ZKVec2 c = Centre(sFocus.box);
    const float halfW = 0.5f * (sFocus.box.max.x - sFocus.box.min.x);
    const float halfH = 0.5f * (sFocus.box.max.y - sFocus.box.min.y);
    // The art of a wide button reaches past its hover box (1.7 of its half-height across, the image 2).
    const bool wide = halfW > 1.2f * halfH;
    Background& ring = wide ? *sRingWide : *sRingSquare;
    const float sx = wide ? halfH * 2.0f + 8.0f : halfW + 8.0f;
    const float sy = halfH + 8.0f;
    BackgroundPlace(ring, sx, sy, c.x, c.y);
    sRingDrawer.Draw(&ring, 1.0f, 1.0f);
}
