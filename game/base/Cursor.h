// Cursor.h -- the cursor point and the click, the one hover and press rule of buttons and tiles.
#pragma once

#include "GameObject.h"
#include "zorvik/ZKVec2.h"

// The cursor point in world units: design x - 400, 300 - design y.
ZKVec2 CursorPoint();

// The cursor point as a box of zero size, for BoxesOverlap.
BoundingBox CursorBox();

// True when the left mouse button went down in this frame.
bool CursorClickTriggered();
