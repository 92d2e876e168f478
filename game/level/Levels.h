// Levels.h -- what makes each of the six levels what it is, in one table.
#pragma once

#include "MonsterKinds.h"

constexpr int kLevelCount = 6;

// A spawn tile and the highest roll (0..100) that picks it; the last row takes every higher roll.
struct SpawnRoll {
    int maxRoll;
    int tile;
};

struct LevelInfo {
    int boardShape;              // 3..6 (Tile.h)
    int bossSearchShape;         // the shape a boss searches with
    const SpawnRoll* spawnRolls; // null: every ordinary monster comes in on spawnTile, without a roll
    int spawnRollCount;
    int spawnTile;
    MonsterKind regular;         // the ordinary monsters of waves 1 and 2
    unsigned int regularPerWave;
    MonsterKind boss;            // the third wave's one monster; KIND_NONE: an empty third wave
    int bossTile;
    int starsOnClear;            // 1..3: the rating when the last wave is cleared; 0: the boss's arrow rates it
    bool tutorial;               // the first level: tutorial pages, its own banners, no last countdown
    const char* background;      // file in Resources/
    const char* ambience;        // sound file, relative to the working directory
};

// The row of level 1..6; any other level gives level 1's row with its board as the whole grid.
const LevelInfo& LevelOf(int level);
