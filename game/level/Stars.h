// Stars.h -- the star rating of a level won, the best ratings in memory, and the levels they open.
#pragma once

// Raises gLevelStars of a level 1..6 to stars; never lowers it, and ignores other levels.
void RaiseLevelStars(int level, int stars);

// The boss has fallen: gStarsEarned from the crystal's health (3 from 60, 2 from 25, 1 from 1; a
// crystal at 0 leaves it as it was), then raised into gLevelStars of gCurrentLevel.
void RateLevelFromCrystal(int crystalHealth);

// Whether level 1..6 can be played: the first always, any other once the level before it has a star.
// Numbers outside 2..6 count as open.
bool LevelOpen(int level);
