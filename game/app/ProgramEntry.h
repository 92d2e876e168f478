// ProgramEntry.h -- start-up, the engine work around every frame, and shutdown.
#pragma once

#include "GameStateManager.h"

// Installs the six functions of every screen in the state table.
void GameRegisterStates();

// The real per-frame engine work the state loop runs: reset on entry, frame brackets, input,
// the six channels paused and resumed, the pause overlay, the cursor, the window and escape tests.
GameLoopOps GameFrameOps();

// The whole program: start-up, the state loop from the splash screen, shutdown. Returns the
// process exit code (0 after a normal quit; 1 with a message when no window or OpenGL 2.0
// context can be had).
int GameMain();
// The same with the command line: --window, --fullscreen, --help (-h), --version; a bad option prints the
// usage and returns 2; no data folder, another copy running or a lock that cannot be taken returns 1 with
// one line. A save folder that cannot be written, or none known, plays with saving off (one line).
int GameMainWithArgs(int argc, const char* const* argv);

// Called before static initialisation with the command line: a run that ends before anything is played
// (--help, -h, --version, a bad line, --verify) makes its audio systems without opening a sound device.
void GameChecksNeedNoSound(int argc, char** argv);
