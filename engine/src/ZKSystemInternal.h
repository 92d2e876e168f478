// ZKSystemInternal.h -- the system module's seams for the engine's own files and the tests.
#pragma once

union SDL_Event;

// 1 from just before graphics start-up until the window is closed, then 0.
extern int gZKSysWindowExists;

// What the pump does with one event (input latch, close request, focus); tests may feed events here.
void ZKSysHandleEvent(const SDL_Event* event);
