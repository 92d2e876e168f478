// LevelFrame.cpp -- rule steps per drawn frame at the chosen game speed, and the overlays around the level.
#include "LevelFrame.h"

#include "Buttons.h"
#include "GameSpeed.h"
#include "Globals.h"
#include "Hud.h"
#include "HudControls.h"
#include "Level.h"
#include "TowerDrag.h"
#include "zorvik/ZKInput.h"

int gLevelFrameStepsWanted = 0;
int gLevelFrameStepsRun = 0;

namespace {

bool StepsEnd() {
    return gPaused || gLevelWon || gLevelLost || gNextState != gCurrentState;
}

// What a frame that is not shown does to the state after its Update: Draw's generator draws and its
// pause button, then the state loop's Escape, in their order.
void UnshownFrameEnd() {
    GameStateLevelDrawRolls();
    if (!gPaused && gPauseButton) LevelPauseButtonPress(gPauseButton->IsHovered(gPlayCursorBox));
    if (ZKInputCheckTriggered(ZK_VK_ESCAPE)) {
        GameStateLevelEscape();
        // Done here; the drawn frame's end must not toggle it back.
        ZKInputSwallow(ZK_VK_ESCAPE);
    }
}

}  // namespace

void GameStateLevelFrameInit() {
    GameStateLevelInit();
    HudLoad();
    HudControlsStart();
}

void GameStateLevelFrameUpdate() {
    gLevelFrameStepsRun = 0;
    HudControlsUpdate();
    if (gPaused) return;
    const int steps = gLevelFrameStepsWanted > 0 ? gLevelFrameStepsWanted : gGameSpeed;
    for (int step = 0; step < steps; ++step) {
        if (step > 0) {
            // A step that ended the game leaves its own Draw to the drawn frame.
            if (StepsEnd()) return;
            // Begun: the unshown frame's end below runs even when it pauses the game, so a replay
            // told this count runs it too, and its generator draws with it.
            ++gLevelFrameStepsRun;
            UnshownFrameEnd();
            if (StepsEnd()) return;
            ZKInputRepeat();
        } else {
            ++gLevelFrameStepsRun;
        }
        GameStateLevelUpdate();
    }
}

void GameStateLevelFrameDraw() {
    GameStateLevelDraw();
    HudDraw();
}

void GameStateLevelFrameFree() {
    HudFree();
    GameStateLevelFree();
}
