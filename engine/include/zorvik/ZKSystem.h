// ZKSystem.h -- engine start-up and shutdown, the game window, the message pump and the frame brackets.
#pragma once

#include <string>

// 1 while the game window has the input focus, 0 otherwise (0 until the first activation).
extern int gZKSysAppActive;

// Starts the engine: prints the version banner, opens one window of client size width by height centred
// on the screen (title "Zorvik"), starts graphics and the frame-rate controller (frameRate frames per
// second, 0 = no cap). The console flag is accepted and ignored: standard output is the console.
// Returns 1 on success, 0 when the window or the OpenGL context cannot be made (the frame-rate
// controller is then not started). Call once. SIGHUP and SIGQUIT then close the window as SIGTERM and
// a close request do (noticed by the pump), unless something else already handles or ignores them.
int ZKSysInit(int width, int height, int createConsole, unsigned int frameRate);

// After ZKSysInit returned 0 for want of a display (no video driver, or only one that shows nothing
// when none was asked for by SDL_VIDEODRIVER): what is missing, in a few words, before any window
// opened; nothing was printed. Null otherwise.
const char* ZKSysStartFailure();

// Called once, from inside the window system's error path, when the connection to the X server is lost;
// the process then ends with exit code 1. It must not use the engine (no window, no GL): save and return.
void ZKSysSetDisplayLostHandler(void (*handler)());

// Headless mode, chosen before ZKSysInit and only when asked for (replay checks, tests): no window,
// no X, GL or audio device; meshes and textures are inert handles with their sizes, drawing draws
// nothing, and image files fail as they would with a window. The window then always exists.
void ZKSysSetHeadless(bool headless);
bool ZKSysIsHeadless();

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

// --- The player's display choices; the game starts with ZKToogleFullScreen(true) as before. ---
// A resizable window with a client of width by height (design size when either is < 1, at most the
// screen), bordered, not on top, centred on its screen. The world scales to the client area, and again
// whenever the window is resized.
void ZKSysSetWindowed(int width, int height);
// keep: the world keeps its design shape inside black bars, in fullscreen and in the window; false:
// it is stretched over the whole client area.
void ZKSysSetKeepAspect(bool keep);
// The screen fullscreen covers, 0 = the first; -1 = the one the window is on. Takes effect at the
// next ZKToogleFullScreen(true) or ZKSysSetWindowed.
void ZKSysSetDisplay(int index);
int ZKSysGetDisplayCount();
// 1 while the resizable window of ZKSysSetWindowed is up.
int ZKSysIsWindowed();
// Client size of the window in window pixels (0, 0 before ZKSysInit).
void ZKSysGetWindowSize(int* w, int* h);
// 1 while the window is minimised: frames then draw nothing (gZKGfxRenderOff).
int ZKSysIsMinimised();

// Where the game's data really is. A path the game names "Resources/x" or "./Resources/x" is read as
// folder + "x" once a folder is set (an installed game, whose data lies beside its executable); other
// paths, and all paths while no folder is set (null or ""), are used as given.
void ZKSysSetDataFolder(const char* folder);
std::string ZKSysDataPath(const char* path);

// The folder of the running executable, ending in '/'; "" when the system cannot say.
std::string ZKSysBasePath();

// Sets the window icon from an ICO file whose image is a PNG. A missing or unreadable file prints one
// line and leaves the icon as it was.
void ZKSysSetWindowIcon(const char* icoPath);
