// LevelFrame.h -- a drawn frame of the play state: the player's own controls, then gGameSpeed rule steps.
#pragma once

// The play state as the state loop runs it. Init and Free add the overlays drawn over the board to the
// level's own; Update runs HudControlsUpdate and then gGameSpeed steps, each what a 1x frame does to the
// game: GameStateLevelUpdate, and between two of them everything the frame's Draw would do to the
// state without drawing (the spark rolls, the pause button's click) and the state loop's Escape. Input
// is read once per drawn frame: the first step sees it, later steps see it held (ZKInputRepeat). The
// steps end early once the game pauses, the level is won or lost, or another screen is asked for.
// Draw is GameStateLevelDraw, then the overlays.
void GameStateLevelFrameInit();
// At most this many steps in the next Update instead of gGameSpeed (0: gGameSpeed): a replay runs what
// the recorded frame ran, since a screen change asked for mid-frame (a closed window) cut it short.
extern int gLevelFrameStepsWanted;
// Steps the last Update began (0 when paused): a step is begun once the frame before it was ended as
// an unshown one (its spark rolls, pause button and Escape), even if that end paused the game and its
// Update did not run. Told this count, an Update runs exactly the same.
extern int gLevelFrameStepsRun;
void GameStateLevelFrameUpdate();
void GameStateLevelFrameDraw();
void GameStateLevelFrameFree();
