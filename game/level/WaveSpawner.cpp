// WaveSpawner.cpp -- wave counts per level, spawn-tile rolls, the spawner step and the wave step.
#include "WaveSpawner.h"

#include <cmath>

#include "BeachGoblin.h"
#include "BeachGoblinKing.h"
#include "Globals.h"
#include "Goblin.h"
#include "GoblinKing.h"
#include "SpiderBoss.h"
#include "Spiderling.h"
#include "WraithBoss.h"
#include "Yeti.h"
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

constexpr int kLevels = 6;
constexpr int kWaves = 3;
constexpr float kCountdownSeconds = 3.0f;

// Ordinary monsters in each of waves 1 and 2, by level.
constexpr unsigned int kRegularPerWave[kLevels] = {3, 5, 5, 7, 8, 11};

// A spawn tile and the highest roll that picks it; the last row takes every higher roll.
struct SpawnRoll {
    int maxRoll;
    int tile;
};

constexpr SpawnRoll kRollsNorthSouth[] = {{39, 5}, {74, 90}, {100, 99}};
constexpr SpawnRoll kRollsCorners[] = {{24, 1}, {49, 9}, {74, 90}, {100, 99}};
constexpr SpawnRoll kRollsRing[] = {{13, 3}, {28, 7}, {43, 50}, {58, 59}, {73, 92}, {100, 97}};

// Rows must be in rising order of maxRoll, since the first row that reaches the roll wins. With
// kRollsNorthSouth a roll of 39 gives tile 5, 40 to 74 give 90, and 75 upwards gives 99.
template <size_t N>
int PickTile(const SpawnRoll (&table)[N], int roll) {
    for (size_t i = 0; i + 1 < N; ++i) {
        if (roll <= table[i].maxRoll) {
            return table[i].tile;
        }
    }
    return table[N - 1].tile;
}

std::unique_ptr<Monster> MakeKind(MonsterKind kind) {
    switch (kind) {
    case KIND_GOBLIN: return std::make_unique<Goblin>();
    case KIND_GOBLIN_KING: return std::make_unique<GoblinKing>();
    case KIND_BEACH_GOBLIN: return std::make_unique<BeachGoblin>();
    case KIND_BEACH_GOBLIN_KING: return std::make_unique<BeachGoblinKing>();
    case KIND_SPIDERLING: return std::make_unique<Spiderling>();
    case KIND_SPIDER_BOSS: return std::make_unique<SpiderBoss>();
    case KIND_YETI: return std::make_unique<Yeti>();
    case KIND_WRAITH: return std::make_unique<WraithBoss>();
    default: return nullptr;
    }
}

// Appends the monster, places it on the tile and gives it its mesh and role.
void Place(std::vector<std::unique_ptr<Monster>>& monsters, std::unique_ptr<Monster> monster,
           int tileIndex, int role) {
    // The index is used unchecked, so callers test TileExists first. The list takes ownership
    // before the set-up, which is why the monster is then reached through back().
    const Tile& tile = *gTiles[tileIndex];
    monsters.push_back(std::move(monster));
    Monster& m = *monsters.back();
    m.position = tile.position;
    m.SetPositionScale(m.position.x, m.position.y, m.size);
    m.SetMesh();
    m.role = role;
}

bool TileExists(int index) {
    return index >= 0 && index < static_cast<int>(gTiles.size());
}

}  // namespace

int WaveSpawnTile(int level, int roll) {
    switch (level) {
    case 1: return 5;
    case 2:
    case 5: return PickTile(kRollsNorthSouth, roll);
    case 3:
    case 4: return PickTile(kRollsCorners, roll);
    case 6: return PickTile(kRollsRing, roll);
    default: return -1;
    }
}

int WaveBossTile(int level) {
    switch (level) {
    case 2:
    case 3:
    case 4: return 5;
    case 5:
    case 6: return 10;
    default: return -1;
    }
}

// spawnFinished must fall with the counts: left over from the wave before, it would let WaveStep
// restart the countdown before the new wave's first monster appears.
void WaveSpawner::ClearCounts() {
    spawnFinished = false;
    regularCount = 0;
    regularSpawned = 0;
    bossCount = 0;
    bossSpawned = 0;
}

MonsterKind WaveRegularKind(int level) {
    switch (level) {
    case 1:
    case 2: return KIND_GOBLIN;
    case 3: return KIND_BEACH_GOBLIN;
    case 4: return KIND_SPIDERLING;
    case 5:
    case 6: return KIND_YETI;
    default: return KIND_NONE;
    }
}

MonsterKind WaveBossKind(int level) {
    switch (level) {
    case 2: return KIND_GOBLIN_KING;
    case 3: return KIND_BEACH_GOBLIN_KING;
    case 4: return KIND_SPIDER_BOSS;
    case 5:
    case 6: return KIND_WRAITH;
    default: return KIND_NONE;
    }
}

// Waves 1 and 2 bring ordinary monsters, wave 3 just the boss: level 4 gets 7, 7, then 1. Level 1
// has no boss, so its wave 3 is empty and counts as finished at the first Update. An unknown level
// or wave gives zero counts.
WaveContents WaveContentsOf(int level, int wave) {
    WaveContents c;
    const bool knownLevel = level >= 1 && level <= kLevels;
    if ((wave == 1 || wave == 2) && knownLevel) {
        c.regular = WaveRegularKind(level);
        c.regularCount = kRegularPerWave[level - 1];
    }
    if (wave == kWaves && knownLevel && level != 1) {
        c.boss = WaveBossKind(level);
        c.bossCount = 1;
    }
    return c;
}

void WaveSpawner::StartWave() {
    ClearCounts();
    const WaveContents c = WaveContentsOf(gCurrentLevel, gWaveNumber);
    regularCount = c.regularCount;
    bossCount = c.bossCount;
}

void WaveSpawner::Update() {
    // Tested before spawning, so the flag goes up one step after the last spawn, when that monster
    // is already in the list.
    if (gWaveNumber == 1 || gWaveNumber == 2) {
        if (regularSpawned == regularCount) {
            spawnFinished = true;
        }
    } else if (gWaveNumber == kWaves) {
        if (bossSpawned == bossCount && regularSpawned == regularCount) {
            spawnFinished = true;
        }
    }

    if (!gTiles.empty()) {
        // Runs on through the countdown too. If spawnInterval steps have passed since the last
        // spawn, a new wave's first monster comes at once.
        frameCounter += 1.0f;

        if (regularSpawned < regularCount && frameCounter >= spawnInterval) {
            int tile = 5;
            // Level 1 draws no random number. Replays start from a saved generator state, so an
            // added or dropped draw here would shift the later ones.
            if (gCurrentLevel != 1) {
                const int roll = static_cast<int>(100.0f * ZKRandFloat());
                tile = WaveSpawnTile(gCurrentLevel, roll);
            }
            frameCounter = 0.0f;
            std::unique_ptr<Monster> monster = MakeKind(WaveRegularKind(gCurrentLevel));
            if (monster && TileExists(tile)) {
                Place(monsters, std::move(monster), tile, 1);
            }
            // Counted even when nothing was placed, as the finish test needs the two counts to
            // meet; otherwise a missing tile would hold the wave open for good.
            regularSpawned += 1;
        }

        // Tested after the ordinary monster, whose creation reset the counter,
        // so a boss never comes in the same step.
        if (gCurrentLevel != 1 && bossSpawned < bossCount && frameCounter >= spawnInterval) {
            frameCounter = 0.0f;
            const int tile = WaveBossTile(gCurrentLevel);
            std::unique_ptr<Monster> boss = MakeKind(WaveBossKind(gCurrentLevel));
            if (boss && TileExists(tile)) {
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
        // The cast drops the fraction: 0.9 seconds shows 3, 1.2 shows 2 and 2.5 shows 1.
        gCountdownSeconds = 3 - static_cast<int>(gCountdownTimer);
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
        if (gWaveNumber < kWaves) {
            gCountdownActive = false;
            gWaveNumber += 1;
            gCountdownTimer = 0.0f;
            if (hooks.onWaveStart) {
                hooks.onWaveStart();
            }
            gWaveSpawner.StartWave();
        }
        // Reads the number just raised, so the step that starts wave 3 runs both hooks,
        // onWaveStart first.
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
    gLevelCleared = gWaveSpawner.monsters.empty() && gWaveSpawner.spawnFinished && gWaveNumber == kWaves;
}
