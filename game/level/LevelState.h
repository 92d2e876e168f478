// LevelState.h -- every global value of the level's rules, visited in one fixed order.
#pragma once

#include "Globals.h"
#include "Projectile.h"
#include "TowerDrag.h"
#include "WaveSpawner.h"

// Values that neither Load nor Init sets: a level attempt reads them from whatever came before it.
constexpr unsigned kLevelValueKept = 1u;

// Calls visit(value, initial, flags) for each global value of the rules, with the value it has at
// program start and its flags, in the order the rule digest has always read them. A new rule value
// is added here once; the digest and the tests' reset follow, and the replay test checks that the
// start record holds every kept one. The objects (tiles, monsters, towers, crystal, bars) are the
// digest's own to walk.
template <typename Visit>
void VisitLevelGlobals(Visit&& visit) {
    visit(gCurrentLevel, 0, kLevelValueKept);
    visit(gPaused, false, kLevelValueKept);
    visit(gLevelWon, false, kLevelValueKept);
    visit(gLevelLost, false, kLevelValueKept);
    visit(gStarsEarned, 0, kLevelValueKept);
    for (int& stars : gLevelStars) visit(stars, 0, kLevelValueKept);
    visit(gBossDefeated, false, kLevelValueKept);
    visit(gWaveNumber, 0, 0u);
    visit(gCountdownActive, false, 0u);
    visit(gCountdownTimer, 0.0f, 0u);
    visit(gCountdownSeconds, 0, kLevelValueKept);
    visit(gLevelCleared, false, 0u);
    visit(gWaveSpawner.spawnFinished, false, 0u);
    visit(gWaveSpawner.frameCounter, 0.0f, kLevelValueKept);
    visit(gWaveSpawner.spawnInterval, 300.0f, 0u);
    visit(gWaveSpawner.regularCount, 0u, 0u);
    visit(gWaveSpawner.regularSpawned, 0u, 0u);
    visit(gWaveSpawner.bossCount, 0u, 0u);
    visit(gWaveSpawner.bossSpawned, 0u, 0u);
    visit(gSelectedTower, -1, 0u);
    visit(gSelectedTier, 0, 0u);
    visit(gOriginTile, 0, kLevelValueKept);
    visit(gTargetTile, 0, kLevelValueKept);
    visit(gDropBlocked, false, 0u);
    visit(gMergePending, false, 0u);
    visit(gTutorialStep1Done, false, kLevelValueKept);
    visit(gTutorialStep2Done, false, kLevelValueKept);
    visit(gPlayCursorBox, BoundingBox{}, 0u);
}
