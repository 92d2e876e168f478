// ZKInputInternal.h -- input's seams: the pump feeds it events, tests script keys and the cursor.
#pragma once

union SDL_Event;

// Module state, indexed by virtual-key code; bit 7 (0x80) means down.
extern unsigned char gZKInputKeyStateCurr[256];
extern unsigned char gZKInputKeyStatePrev[256];
// Cursor in real client pixels of the window at the last update, and its change between the last two.
extern int gZKInputCursorX, gZKInputCursorY;
extern int gZKInputCursorDeltaX, gZKInputCursorDeltaY;

// Called by ZKSysUpdate for every event it drains, so presses shorter than a frame are not lost.
void ZKInputHandleEvent(const SDL_Event* event);

// The virtual-key code of an SDL scancode (an int, SDL_Scancode), 0 when it has none.
unsigned char ZKInputVirtualKeyOfScancode(int scancode);

// --- Scripted input for tests (no X server or window needed) ---
// Each call takes effect at the next ZKInputUpdate and stays until changed or ZKInputTestClear.
// A scripted key reads as down when either the script or the real keyboard says so.
void ZKInputTestSetKey(unsigned char vk, bool down);
// Goes down and up again before the next update: reads as down at that update and up at the one after
// (a quick click or tap).
void ZKInputTestTapKey(unsigned char vk);
// Real client pixels (design pixels times the scale factors; in a windowed test just design pixels).
// Replaces the real cursor until ZKInputTestClear.
void ZKInputTestSetCursor(int x, int y);
// Drops every scripted key and the scripted cursor; the real devices are read again.
void ZKInputTestClear();
