// LevelRules.cpp -- the order in which one rule step moves the level's parts.
#include "LevelRules.h"

#include "Crystal.h"
#include "Cursor.h"
#include "Globals.h"
#include "Healthbar.h"
#include "LevelMode.h"
#include "LevelOffers.h"
#include "Levels.h"
#include "Monster.h"
#include "Sound.h"
#include "Stars.h"
#include "Tile.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "WaveSpawner.h"
#include "zorvik/ZKMath.h"

namespace {

// Board shape a monster searches with; level 2's king walks the smaller board.
int SearchShape(const Monster& monster) {
    const LevelInfo& level = LevelOf(gCurrentLevel);
    return monster.role != 1 ? level.bossSearchShape : level.boardShape;
}

}  // namespace

void LevelRulesLoad() {
    gWaveNumber = 0;
    gCountdownTimer = 0.0f;
    gCountdownActive = false;
    gLevelCleared = false;
    gPlayMode = gLevelMode;
    // Endless waves quicken the spawner; every attempt starts at the plain pace.
    gWaveSpawner.spawnInterval = kSpawnInterval;
    if (gPlayMode.seeded) ZKRandSeed(gPlayMode.seed);
    OffersReset();
    ResetBuildInput();
    // Leftovers of a level left mid-wave must not walk onto this board.
    gWaveSpawner.Reset();
    BuildBoard(BoardShapeForLevel(gCurrentLevel));
}

void LevelRulesInit() {
    gPlayCursorBox = CursorBox();
    CreateCrystal();
    if (gCrystal && gPlayMode.crystalHealth != gCrystal->health) gCrystal->health = gPlayMode.crystalHealth;
    PlaceRandomTowers(gPlayMode.startTowers);
    CreateHealthbars(gCrystal ? gCrystal->health : 100);
    gCountdownActive = true;
}

bool LevelRulesStep(const std::function<void()>& onFinalWave) {
    WaveCountdownDigitUpdate();
    // A finished level no longer changes; its picture stays under its panel.
    if (gLevelLost || gLevelWon) return false;

    for (auto& tile : gTiles) tile->tint.a = 0.7f;

    WaveStepHooks hooks;
    hooks.onWaveStart = [] {
        // Between waves of an attempt with offers the player's pick takes the random tower's place.
        if (!gPlayMode.offers || gWaveNumber <= 1) PlaceRandomTowers(gPlayMode.towersPerWave);
    };
    hooks.onFinalWave = onFinalWave;
    // While the offers are up the countdown waits for the pick.
    if (!gPlayMode.offers || !OffersStep()) WaveStep(hooks);

    if (!gTowers.empty()) UpdateBuildInput();

    for (size_t i = 0; i < gWaveSpawner.monsters.size(); ++i) {
        Monster& monster = *gWaveSpawner.monsters[i];
        monster.Update(gTiles, SearchShape(monster));
    }

    if (gCrystal) gCrystal->Update();

    for (size_t i = 0; i < gTowers.size(); ++i) {
        gTowers[i]->Update(gWaveSpawner.monsters, gArrowSound, gLevelSoundSystem, gCrystal.get());
    }

    WaveClearedUpdate();

    const int starsOnClear = LevelOf(gCurrentLevel).starsOnClear;
    if (starsOnClear > 0) {
        if (gLevelCleared) {
            gStarsEarned = starsOnClear;
            gLevelWon = true;
            if (gPlayMode.kind == MODE_PLAIN) RaiseLevelStars(gCurrentLevel, starsOnClear);
        }
    } else if (gLevelCleared && gBossDefeated) {
        // The rating was fixed by the arrow that felled the boss.
        gLevelWon = true;
    }
    return true;
}

void LevelRulesFree() {
    gWaveNumber = 0;
    gTutorialStep1Done = false;
    gTutorialStep2Done = false;
    gWaveSpawner.monsters.clear();
    gHealthbars.clear();
    gTowers.clear();
}

void LevelRulesUnload() { gTiles.clear(); }

void LevelRulesRelease() { gCrystal.reset(); }
