// Globals.h -- the game-wide values every screen and rule reads.
#pragma once

// State ids; 3 and 4 name no state.
enum {
    STATE_SPLASH_SCREEN = 0,
    STATE_MAIN_MENU = 1,
    STATE_LEVEL = 2,
    STATE_CREDITS = 5,
    STATE_HOW_TO_PLAY = 6,
    STATE_NEXT_SCREEN = 7,
    STATE_QUIT = 8,
};

extern int gCurrentState;
extern int gNextState;
extern float gDeltaTime;    // seconds of the previous frame; 0 until the first frame ends
// The longest frame time the game hands its rules: a frame that took longer (a machine suspended for
// hours) counts as this long, so every frame a replay holds is one the checker also accepts.
constexpr float kMaxFrameSeconds = 3600.0f;
extern bool gPaused;        // Update skipped, Draw goes on
extern int gCurrentLevel;   // 1..6; 7 after level 6 is won

extern bool gLevelWon;
extern bool gLevelLost;
extern int gStarsEarned;    // rating of the level being won, 1..3
extern int gLevelStars[6];  // best rating per level, 0 = not won

extern bool gConfirmOpen;
extern bool gOptionsOpen;
extern bool gHelpOpen;

extern float gVolume;       // 1.0, or 0.0 while muted; a channel plays at it times its volume setting
extern bool gMuted;
