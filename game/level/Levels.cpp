// Levels.cpp -- the table of the six levels.
#include "Levels.h"

namespace {

// Each row covers the rolls just above the previous row's maxRoll up to its own: 0 to 39 gives
// tile 5, 40 to 74 tile 90, 75 and up tile 99.
constexpr SpawnRoll kRollsNorthSouth[] = {{39, 5}, {74, 90}, {100, 99}};
constexpr SpawnRoll kRollsCorners[] = {{24, 1}, {49, 9}, {74, 90}, {100, 99}};
// Tile 97 takes 74 to 100, 27 values against 14 or 15 for each other tile.
constexpr SpawnRoll kRollsRing[] = {{13, 3}, {28, 7}, {43, 50}, {58, 59}, {73, 92}, {100, 97}};

// N is deduced from the array itself, so a row's spawnRollCount follows its roll table when
// entries are added.
template <int N>
constexpr int Count(const SpawnRoll (&)[N]) {
    return N;
}

constexpr const char* kMeadowAmbience = "Resources/DrumsComedy CTE10_45.4.ogg";

// Rows are in level order and filled by position, so a field inserted in LevelInfo shifts the
// values after it.
constexpr LevelInfo kLevels[] = {
    {3, 3, nullptr, 0, 5, KIND_GOBLIN, 3, KIND_NONE, -1, 3, true, "BG.png", kMeadowAmbience},
    {5, 3, kRollsNorthSouth, Count(kRollsNorthSouth), 5, KIND_GOBLIN, 5, KIND_GOBLIN_KING, 5, 0, false, "BG.png",
     kMeadowAmbience},
    {6, 6, kRollsCorners, Count(kRollsCorners), 5, KIND_BEACH_GOBLIN, 5, KIND_BEACH_GOBLIN_KING, 5, 0, false,
     "BG3.png", "Resources/12 - WATER OCEAN WAVES COMING IN, LIGHT.ogg"},
    {6, 6, kRollsCorners, Count(kRollsCorners), 5, KIND_SPIDERLING, 7, KIND_SPIDER_BOSS, 5, 0, false, "BG4.png",
     "Resources/91 - VOLCANO LARGE VOLCANO ERUPTING, EXPLODING, RUMBLE.ogg"},
    {5, 5, kRollsNorthSouth, Count(kRollsNorthSouth), 5, KIND_YETI, 8, KIND_WRAITH, 10, 0, false, "BG5.png",
     "Resources/33 - Med Cold Wind Trees.ogg"},
    {4, 4, kRollsRing, Count(kRollsRing), 5, KIND_YETI, 11, KIND_WRAITH, 10, 0, false, "BG6.png",
     "Resources/35 - RAIN, THUNDER HEAVY RAIN WITH THUNDER RUMBLE AND CLAPS.ogg"},
};
// LevelOf trusts kLevelCount as its bound; with a row too few it would read past the table.
static_assert(sizeof kLevels / sizeof kLevels[0] == kLevelCount, "one row for every level");

// What a level number outside 1..6 reads: the whole grid, nothing to spawn.
constexpr LevelInfo kNoLevel = {6, 6, nullptr, 0, -1, KIND_NONE, 0, KIND_NONE, -1, 0, false, "BG.png",
                                kMeadowAmbience};

}  // namespace

const LevelInfo& LevelOf(int level) {
    // Level 1 reads kLevels[0] and level 6 kLevels[5]; 0, the start value of gCurrentLevel, falls
    // to kNoLevel.
    return level >= 1 && level <= kLevelCount ? kLevels[level - 1] : kNoLevel;
}
