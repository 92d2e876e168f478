// ZKSystemInternal.h -- the system module's seams for the engine's own files and the tests.
#pragma once

#include <string>

union SDL_Event;

// 1 from just before graphics start-up until the window is closed, then 0.
extern int gZKSysWindowExists;

// What the pump does with one event (input latch, close request, focus); tests may feed events here.
void ZKSysHandleEvent(const SDL_Event* event);

// Window pixels left of and above the picture (0, 0 unless bars keep the design shape).
void ZKSysPictureOrigin(int* left, int* top);
// True in the player's window and with bars: a cursor pixel is read at its centre, the point the
// rasteriser tests, so the outermost pixels drawn for a box read as inside it. False in the fixed
// fullscreen and window, which keep the plain whole-pixel truncation.
bool ZKSysCursorAtPixelCentres();

// Feeds one window event (an SDL_WindowEventID and its two data fields) to the pump's handling.
void ZKSysTestWindowEvent(int windowEvent, int data1, int data2);
// Whether the video driver SDL chose can show the game: a driver that shows nothing (offscreen, dummy)
// only when `requested` (SDL_VIDEODRIVER, a comma-separated list, or null) names it. Otherwise false,
// with why saying what is missing.
bool ZKSysVideoDriverUsable(const char* chosen, const char* requested, std::string& why);
