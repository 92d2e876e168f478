// Stars.cpp -- ratings from the crystal's health, the best ratings, and the unlock rule.
#include "Stars.h"

#include "Globals.h"
#include "LevelMode.h"
#include "Levels.h"

void RaiseLevelStars(int level, int stars) {
    if (level < 1 || level > kLevelCount) return;
    if (gLevelStars[level - 1] < stars) gLevelStars[level - 1] = stars;
}

void RateLevelFromCrystal(int crystalHealth) {
    if (crystalHealth >= 60) {
        gStarsEarned = 3;
    } else if (crystalHealth >= 25) {
        gStarsEarned = 2;
    } else if (crystalHealth >= 1) {
        gStarsEarned = 1;
    }
    // The best ratings are the plain levels' alone; a mode's results are its records.
    if (gPlayMode.kind == MODE_PLAIN) RaiseLevelStars(gCurrentLevel, gStarsEarned);
}

bool LevelOpen(int level) {
    return level < 2 || level > kLevelCount || gLevelStars[level - 2] != 0;
}
