// GameStateManager.cpp -- the state slots, the state table and the state loop.
#include "GameStateManager.h"

#include <cstdio>
#include <cstdlib>

#include "Level.h"
#include "zorvik/ZKFrameRateController.h"

// All six slots are null until GameStateSelect first runs, so it must come before any call through
// them.
GameStateFn gStateLoad = nullptr;
GameStateFn gStateInit = nullptr;
GameStateFn gStateUpdate = nullptr;
GameStateFn gStateDraw = nullptr;
GameStateFn gStateFree = nullptr;
GameStateFn gStateUnload = nullptr;

namespace {
void Nothing() {}

// Ids index the table directly, so the ids that IsStateId rejects also have entries, which
// GameStateRegister never fills.
const int kStateIdCount = STATE_QUIT + 1;

StateFunctions sTable[kStateIdCount];

bool IsStateId(int id) {
    return id == STATE_SPLASH_SCREEN || id == STATE_MAIN_MENU || id == STATE_LEVEL ||
           id == STATE_CREDITS || id == STATE_HOW_TO_PLAY || id == STATE_NEXT_SCREEN;
}

GameStateFn OrNothing(GameStateFn f) { return f ? f : Nothing; }

// An empty operation is skipped; a query without one answers the fallback.
template <typename R>
R CallOr(const std::function<R()>& f, R fallback) {
    return f ? f() : fallback;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

void RunFrame(const GameLoopOps& ops) {
    Call(ops.frameStart);
    // gPaused is read again after Draw, so an Update that sets it gets the pause overlay within
    // the same frame.
    if (!gPaused) {
        Call(ops.resumeAudio);
        gStateUpdate();
    }
    gStateDraw();
    if (gPaused || gConfirmOpen || gOptionsOpen) Call(ops.pauseOverlay);
    if (gCurrentState != STATE_SPLASH_SCREEN) Call(ops.cursorDraw);
    Call(ops.frameEnd);

    // A closed window wins over whatever the frame asked for.
    if (!CallOr<bool>(ops.windowExists, true)) gNextState = STATE_QUIT;

    // The toggle comes after both pause tests of this frame, so it first takes effect in the next
    // one.
    if (gCurrentState == STATE_LEVEL && CallOr<bool>(ops.escapeTriggered, false)) GameStateLevelEscape();

    // Measured last, so each Update sees the time of the frame before it; the first Update of a
    // new state sees the last frame of the state just left.
    gDeltaTime = static_cast<float>(ops.frameTime ? ops.frameTime() : ZKFrameRateControllerGetFrameTime());
}
}  // namespace

void GameStateRegister(int id, const StateFunctions& functions) {
    if (!IsStateId(id)) return;
    sTable[id] = functions;
}

void GameStateClearRegistry() {
    for (StateFunctions& f : sTable) f = StateFunctions{};
}

void GameStateSelect() {
    if (!IsStateId(gCurrentState)) {
        std::printf("ZK_FATAL_ERROR: invalid state!!");
        std::fflush(stdout);
        std::exit(1);
    }
    const StateFunctions& f = sTable[gCurrentState];
    gStateLoad = OrNothing(f.load);
    gStateInit = OrNothing(f.init);
    gStateUpdate = OrNothing(f.update);
    gStateDraw = OrNothing(f.draw);
    gStateFree = OrNothing(f.free);
    gStateUnload = OrNothing(f.unload);
}

void GameStateLoop(const GameLoopOps& ops) {
    while (gCurrentState != STATE_QUIT) {
        Call(ops.stateEntry);
        GameStateSelect();
        gStateLoad();
        gStateInit();

        while (gCurrentState == gNextState) RunFrame(ops);

        // The slots and gCurrentState still belong to the state being left, so its clean-up can
        // read which state that is; both move on only afterwards.
        gStateFree();
        gStateUnload();
        gCurrentState = gNextState;
    }
}
