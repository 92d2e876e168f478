// ZKSystemInternal.h -- the system module's seams for the engine's own files and the tests.
#pragma once

union SDL_Event;

// 1 from just before graphics start-up until the window is closed, then 0.
extern int gZKSysWindowExists;

// What the pump does with one event (input latch, close request, focus); tests may feed events here.
void ZKSysHandleEvent(const SDL_Event* event);

// Window pixels left of and above the picture (0, 0 unless bars keep the design shape).
void ZKSysPictureOrigin(int* left, int* top);

// Feeds one window event (an SDL_WindowEventID and its two data fields) to the pump's handling.
void ZKSysTestWindowEvent(int windowEvent, int data1, int data2);
