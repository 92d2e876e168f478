// WaveSpawner.cpp -- wave counts per level, spawn-tile rolls, the spawner step and the wave step.
#include "WaveSpawner.h"

#include <cmath>

#include "Globals.h"
#include "LevelMode.h"
#include "Levels.h"
#include "zorvik/ZKMath.h"

// Runs a level's three waves: a countdown leads to each wave, the spawner releases its monsters
// one at a time, and the wave is spent once they are all out and dead. WaveStep advances the
// timer, raises gWaveNumber, has StartWave look up the counts for gCurrentLevel, then calls Update
// to spawn and delete; a spent wave switches the countdown on again. Wave 0 raises no finished
// flag, so the first countdown has to be switched on from outside.
WaveSpawner gWaveSpawner;

int gWaveNumber = 0;
bool gCountdownActive = false;
float gCountdownTimer = 0.0f;
int gCountdownSeconds = 0;
bool gLevelCleared = false;

namespace {

constexpr int kWaves = 3;
constexpr float kCountdownSeconds = 3.0f;
// Endless health stops growing at a hundred times the kind's (no int overflows, however long the run).
constexpr int kMostHealthPercent = 10000;

// The kind of the level a wave of bosses brings: its own boss, or on a level without one the
// second level's.
MonsterKind BossOf(const LevelInfo& info) { return info.boss != KIND_NONE ? info.boss : LevelOf(2).boss; }

int BossTileOf(const LevelInfo& info) { return info.bossTile >= 0 ? info.bossTile : info.spawnTile; }

// A mode's health and speed, applied only when they differ from the kind's own.
void Strengthen(Monster& m, int healthPercent, int speedPercent) {
    if (healthPercent != 100) {
        const int health = m.maxHealth * healthPercent / 100;
        m.health = m.maxHealth = health > 1 ? health : 1;
    }
    if (speedPercent != 100) m.speed = m.speed * (static_cast<float>(speedPercent) / 100.0f);
}

// Appends the monster, places it on the tile and gives it its mesh and role.
void Place(std::vector<std::unique_ptr<Monster>>& monsters, std::unique_ptr<Monster> monster,
           int tileIndex, int role) {
    const Tile& tile = *gTiles[tileIndex];
    if (gWaveNumber > kWaves) {
        const WaveContents c = WaveContentsOf(gCurrentLevel, gWaveNumber);
        Strengthen(*monster, c.healthPercent, c.speedPercent);
    } else {
        Strengthen(*monster, gPlayMode.monsterHealthPercent, gPlayMode.monsterSpeedPercent);
    }
    monsters.push_back(std::move(monster));
    Monster& m = *monsters.back();
    m.position = tile.position;
    m.SetPositionScale(m.position.x, m.position.y, m.size);
    m.SetMesh();
    m.role = role;
}

}  // namespace

int WaveSpawnTile(int level, int roll) {
    const LevelInfo& info = LevelOf(level);
    if (info.spawnRolls == nullptr) return info.spawnTile;
    for (int i = 0; i + 1 < info.spawnRollCount; ++i) {
        if (roll <= info.spawnRolls[i].maxRoll) return info.spawnRolls[i].tile;
    }
    return info.spawnRolls[info.spawnRollCount - 1].tile;
}

int WaveBossTile(int level) { return LevelOf(level).bossTile; }

// spawnFinished must fall with the counts: left over from the wave before, it would let WaveStep
// restart the countdown before the new wave's first monster appears.
void WaveSpawner::ClearCounts() {
    spawnFinished = false;
    regularCount = 0;
    regularSpawned = 0;
    bossCount = 0;
    bossSpawned = 0;
}

MonsterKind WaveRegularKind(int level) { return LevelOf(level).regular; }

MonsterKind WaveBossKind(int level) { return LevelOf(level).boss; }

WaveContents WaveContentsOf(int level, int wave, const LevelMode& mode) {
    const LevelInfo& info = LevelOf(level);
    WaveContents c;
    c.healthPercent = mode.monsterHealthPercent;
    c.speedPercent = mode.monsterSpeedPercent;
    if (wave == 1 || wave == 2) {
        c.regular = info.regular;
        c.regularCount = info.regularPerWave;
    }
    if (wave == kWaves && info.boss != KIND_NONE) {
        c.boss = info.boss;
        c.bossCount = 1;
    }
    if (wave == kWaves + 1 && mode.extraWaveBosses > 0) {
        c.boss = BossOf(info);
        c.bossCount = mode.extraWaveBosses;
    }
    const int e = wave - FixedWaves(mode);  // the endless wave's number, from 1
    if (mode.endless && e >= 1 && info.regular != KIND_NONE) {
        // Every third wave brings the next level's kind; a boss every fifth; health up 10% a wave,
        // compounded; the spawner quickens until a monster comes every second.
        c.regular = e % 3 == 0 ? LevelOf(level % kLevelCount + 1).regular : info.regular;
        c.regularCount = info.regularPerWave + 3u * static_cast<unsigned int>(e);
        c.boss = e % 5 == 0 ? BossOf(info) : KIND_NONE;
        c.bossCount = e % 5 == 0 ? 1u : 0u;
        int percent = mode.monsterHealthPercent;
        for (int i = 0; i < e && percent < kMostHealthPercent; ++i) percent = percent * 110 / 100;
        c.healthPercent = percent < kMostHealthPercent ? percent : kMostHealthPercent;
        const float interval = kSpawnInterval - 20.0f * static_cast<float>(e);
        c.spawnInterval = interval > 60.0f ? interval : 60.0f;
    }
    return c;
}

WaveContents WaveContentsOf(int level, int wave) { return WaveContentsOf(level, wave, gPlayMode); }

void WaveSpawner::StartWave() {
    ClearCounts();
    const WaveContents c = WaveContentsOf(gCurrentLevel, gWaveNumber);
    regularCount = c.regularCount;
    bossCount = c.bossCount;
    if (gWaveNumber > kWaves) spawnInterval = c.spawnInterval;
}

void WaveSpawner::Update() {
    if (gWaveNumber == 1 || gWaveNumber == 2) {
        if (regularSpawned == regularCount) {
            spawnFinished = true;
        }
    } else if (gWaveNumber >= kWaves) {
        if (bossSpawned == bossCount && regularSpawned == regularCount) {
            spawnFinished = true;
        }
    }

    if (!gTiles.empty()) {
        frameCounter += 1.0f;

        const LevelInfo& level = LevelOf(gCurrentLevel);
        // Past the level's three waves the wave's own kinds come, from the boss's tile even on a level
        // without a boss.
        MonsterKind regularKind = level.regular;
        MonsterKind bossKind = level.boss;
        int bossTile = level.bossTile;
        if (gWaveNumber > kWaves) {
            const WaveContents c = WaveContentsOf(gCurrentLevel, gWaveNumber);
            regularKind = c.regular;
            bossKind = c.boss;
            bossTile = BossTileOf(level);
        }
        if (regularSpawned < regularCount && frameCounter >= spawnInterval) {
            // A level with one spawn tile rolls nothing.
            const int roll = level.spawnRolls != nullptr ? static_cast<int>(100.0f * ZKRandFloat()) : 0;
            const int tile = WaveSpawnTile(gCurrentLevel, roll);
            frameCounter = 0.0f;
            std::unique_ptr<Monster> monster = MakeMonster(regularKind);
            if (monster && TileIndexValid(tile)) {
                Place(monsters, std::move(monster), tile, 1);
            }
            regularSpawned += 1;
        }

        // Tested after the ordinary monster, whose creation reset the counter,
        // so a boss never comes in the same step.
        if (bossKind != KIND_NONE && bossSpawned < bossCount && frameCounter >= spawnInterval) {
            frameCounter = 0.0f;
            std::unique_ptr<Monster> boss = MakeMonster(bossKind);
            const int tile = bossTile;
            if (boss && TileIndexValid(tile)) {
                Place(monsters, std::move(boss), tile, 2);
            }
            bossSpawned += 1;
        }
    }

    // All dead monsters go in one step; the living keep their order.
    for (auto it = monsters.begin(); it != monsters.end();) {
        if ((*it)->health == 0) {
            it = monsters.erase(it);
        } else {
            ++it;
        }
    }
}

void WaveSpawner::Reset() {
    ClearCounts();
    monsters.clear();
}

void WaveCountdownDigitUpdate() {
    if (gCountdownActive) {
        // Past 3 s the digit is 1 whatever the timer holds; a timer past the int range must not
        // reach the cast.
        gCountdownSeconds = gCountdownTimer < 3.0f ? 3 - static_cast<int>(gCountdownTimer) : 1;
        // A timer landing exactly on 3.0 has not started the wave yet: keep
        // showing 1 rather than a digit there is no image for.
        if (gCountdownSeconds < 1) {
            gCountdownSeconds = 1;
        }
    }
}

void WaveStep(const WaveStepHooks& hooks) {
    if (gCountdownActive) {
        gCountdownTimer += gDeltaTime;
    }
    if (gCountdownTimer > kCountdownSeconds) {
        if (gWaveNumber < LastWave(gPlayMode)) {
            gCountdownActive = false;
            gWaveNumber += 1;
            gCountdownTimer = 0.0f;
            if (hooks.onWaveStart) {
                hooks.onWaveStart();
            }
            gWaveSpawner.StartWave();
        }
        if (gWaveNumber == kWaves && hooks.onFinalWave) {
            hooks.onFinalWave();
        }
    }
    gWaveSpawner.Update();
    if (gWaveSpawner.monsters.empty() && gWaveSpawner.spawnFinished) {
        gCountdownActive = true;
    }
}

// WaveStep asks for more than 3 seconds, so exactly 3 could still wait. nextafter gives the
// smallest float above 3, and the digit stays at 1 through its clamp.
void WaveCountdownEndNow() {
    // Just past the end even when no time passes before the next wave step.
    if (gCountdownActive) gCountdownTimer = std::nextafter(kCountdownSeconds, 4.0f);
}

void WaveClearedUpdate() {
    gLevelCleared = gWaveSpawner.monsters.empty() && gWaveSpawner.spawnFinished &&
                    gWaveNumber == LastWave(gPlayMode);
}
