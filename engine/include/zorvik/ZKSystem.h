// ZKSystem.h -- engine start-up and shutdown, the game window, the message pump and the frame brackets.
#pragma once

// 1 while the game window has the input focus, 0 otherwise (0 until the first activation).
extern int gZKSysAppActive;

// Starts the engine: prints the version banner, opens one window of client size width by height centred
// on the screen (title "Zorvik"), starts graphics and the frame-rate controller (frameRate frames per
// second, 0 = no cap). The console flag is accepted and ignored: standard output is the console.
// Returns 1 on success, 0 when the window or the OpenGL context cannot be made (the frame-rate
// controller is then not started). Call once.
int ZKSysInit(int width, int height, int createConsole, unsigned int frameRate);

// On entering a game state: resets the frame-rate controller and the input tables.
void ZKSysReset();

// Drains the window's pending events without blocking; input reads the result at ZKInputUpdate.
void ZKSysUpdate();

// Frame brackets: Start = frame timer start, then clear; End = buffer swap, wait out the frame cap,
// then ZKSysUpdate.
void ZKSysFrameStart();
void ZKSysFrameEnd();

// Shuts graphics down and closes the window. Nothing of the engine may be used afterwards.
void ZKSysExit();

// The SDL_Window* of the game window, as void* (null before ZKSysInit).
void* ZKSysGetWindowHandle();

void ZKSysSetWindowTitle(const char* title);

// 1 from ZKSysInit until the user or the window manager closes the window (noticed by the pump), then 0.
int ZKSysDoesWindowExist();

// true: the window becomes borderless, on top, at (0, 0) with the screen's size, and the scale factors
// become screen size / design size. false: the centred design-size window comes back, scale factors 1.
void ZKToogleFullScreen(bool fullscreen);

// Sets the window icon from an ICO file whose image is a PNG. A missing or unreadable file prints one
// line and leaves the icon as it was.
void ZKSysSetWindowIcon(const char* icoPath);
