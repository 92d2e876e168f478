// Globals.cpp -- storage for the game-wide values.
#include "Globals.h"

#include "Settings.h"

// Defines the values the screens share; the program begins with the splash screen as both current
// and next state, outside any level, unpaused and unmuted.
int gCurrentState = STATE_SPLASH_SCREEN;
int gNextState = STATE_SPLASH_SCREEN;
float gDeltaTime = 0.0f;
bool gPaused = false;
int gCurrentLevel = 0;

bool gLevelWon = false;
bool gLevelLost = false;
int gStarsEarned = 0;
int gLevelStars[6] = {0, 0, 0, 0, 0, 0};

bool gConfirmOpen = false;
bool gOptionsOpen = false;
bool gHelpOpen = false;

float gVolume = 1.0f;
bool gMuted = false;

Settings gSettings;
