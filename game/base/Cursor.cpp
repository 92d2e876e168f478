// Cursor.cpp -- the cursor point in world units and the left button's press.
#include "Cursor.h"

#include "zorvik/ZKInput.h"

ZKVec2 CursorPoint() {
    int x = 0;
    int y = 0;
    ZKInputGetCursorPosition(&x, &y);
    return {static_cast<float>(x - 400), static_cast<float>(300 - y)};
}

BoundingBox CursorBox() {
    const ZKVec2 p = CursorPoint();
    return {p, p};
}

bool CursorClickTriggered() { return ZKInputCheckTriggered(ZK_VK_LBUTTON); }
