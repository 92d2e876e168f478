// Focus.h -- the pad's focus: one of the buttons a screen asked about in the last frame, moved by position.
#pragma once

#include "GameObject.h"
#include "zorvik/ZKVec2.h"

// Buttons::IsHovered offers its button here: every button a screen tests in a frame can take the focus,
// so a new panel built from Buttons gets it without code of its own. Boxes far off the world (a control
// that is not shown) are left out.
void FocusOffer(const BoundingBox& box);

// Start of a frame, before input: the offers of the frame just ended become the buttons to choose
// from, and a new list begins.
void FocusFrameBegin();

// Directions of a move.
enum FocusDirection { FOCUS_UP, FOCUS_DOWN, FOCUS_LEFT, FOCUS_RIGHT };

// The focused button's centre in world units; false when nothing is focused (no pad use yet on this
// screen, or its button is gone).
bool FocusCentre(ZKVec2* centre);
// Focuses the button nearest the point (the cursor, when the pad takes over), or the first offered.
// False when no button was offered.
bool FocusTake(const ZKVec2& near);
// Moves to the nearest button in that direction; nothing when there is none. False without a focus.
bool FocusMove(int direction);
// Drops the focus (the mouse took over, the screen changed).
void FocusDrop();

// Whether the last frame offered any button.
bool FocusAnyChoice();
// Whether the ring is drawn and the drawn cursor hidden (the pad leads on a screen or panel).
void FocusSetShown(bool shown);
bool FocusShown();

// Draws the ring around the focused button, when there is one and the pad leads.
void FocusDraw();
// Images of the ring; loaded with the overlays.
void FocusLoad();
void FocusFree();
