// GameStateManager.h -- the six state slots, the state table and the state loop.
#pragma once

#include <functional>

#include "Globals.h"

// A state phase: no arguments, no result.
using GameStateFn = void (*)();

// The slots the loop calls; GameStateSelect fills them from gCurrentState and never leaves one null.
extern GameStateFn gStateLoad;     // once on entry, before Init
extern GameStateFn gStateInit;     // once on entry, after Load
extern GameStateFn gStateUpdate;   // every frame unless gPaused
extern GameStateFn gStateDraw;     // every frame
extern GameStateFn gStateFree;     // once on leaving, before Unload
extern GameStateFn gStateUnload;   // once on leaving

// The six functions of one state. A null member means "nothing to do" and is stored as an empty
// function, so the loop calls every slot without testing it.
struct StateFunctions {
    GameStateFn load = nullptr;
    GameStateFn init = nullptr;
    GameStateFn update = nullptr;
    GameStateFn draw = nullptr;
    GameStateFn free = nullptr;
    GameStateFn unload = nullptr;
};

// Installs the functions of state id (0, 1, 2, 5, 6 or 7; any other id is ignored). The table is
// filled in one place, by the program entry, before the loop runs; tests install their own. A
// state never registered runs empty functions.
void GameStateRegister(int id, const StateFunctions& functions);
// Empties every entry of the table again (for tests).
void GameStateClearRegistry();

// Fills the six slots from gCurrentState. An id that names no state (3, 4, STATE_QUIT, or outside
// 0..8) prints "ZK_FATAL_ERROR: invalid state!!" to standard output and exits with code 1.
void GameStateSelect();

// The engine work around each frame, supplied by the program entry (the loop itself knows no
// engine, audio or overlay). Every member may be empty; an empty one is skipped (windowExists
// then counts as true, escapeTriggered as false, frameTime as ZKFrameRateControllerGetFrameTime).
// Order within one state, as the loop calls them:
//   stateEntry; Load; Init;
//   per frame: frameStart; [resumeAudio; Update] unless gPaused; Draw;
//              pauseOverlay if gPaused, gConfirmOpen or gOptionsOpen;
//              cursorDraw unless in STATE_SPLASH_SCREEN; frameEnd;
//              windowExists false -> gNextState = STATE_QUIT;
//              in STATE_LEVEL, escapeTriggered -> gPaused inverted and gHelpOpen cleared;
//              gDeltaTime = (float)frameTime();
//   Free; Unload.
struct GameLoopOps {
    std::function<void()> stateEntry;        // ZKSysReset
    std::function<void()> frameStart;        // ZKSysFrameStart, then ZKInputUpdate
    std::function<void()> resumeAudio;       // unpause the six channels
    std::function<void()> pauseOverlay;      // pause the six channels, then PauseOverlayUpdate
    std::function<void()> cursorDraw;        // CursorDraw
    std::function<void()> frameEnd;          // ZKSysFrameEnd
    std::function<bool()> windowExists;      // ZKSysDoesWindowExist
    std::function<bool()> escapeTriggered;   // ZKInputCheckTriggered(0x1B)
    std::function<double()> frameTime;       // ZKFrameRateControllerGetFrameTime
};

// Runs states from gCurrentState until it becomes STATE_QUIT. A change requested through
// gNextState takes effect at the end of the frame; requesting the running state does nothing.
void GameStateLoop(const GameLoopOps& ops);
