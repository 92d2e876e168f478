// WaveSpawner.h -- the three waves of a level, the live monster list and the spawner.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Monster.h"
#include "MonsterKinds.h"

struct LevelMode;

// Frames between two spawns of the plain waves.
constexpr float kSpawnInterval = 300.0f;

class WaveSpawner {
public:
    // Counts of wave gWaveNumber of level gCurrentLevel; frameCounter is kept.
    void StartWave();
    // One spawner step: finish test, at most one ordinary monster and one boss
    // (never both in one step), then every monster with health 0 is deleted.
    // Does nothing but the finish test while gTiles is empty.
    void Update();
    // Drops the counts and the finished flag of an unfinished wave and deletes
    // any monster still listed, so nothing of one level reaches the next;
    // frameCounter is kept. The play state's Load calls it.
    void Reset();

    bool spawnFinished = false;
    std::vector<std::unique_ptr<Monster>> monsters;  // live monsters, in order of creation
    float frameCounter = 0.0f;
    float spawnInterval = kSpawnInterval;
    unsigned int regularCount = 0;
    unsigned int regularSpawned = 0;
    unsigned int bossCount = 0;
    unsigned int bossSpawned = 0;

private:
    void ClearCounts();
};

extern WaveSpawner gWaveSpawner;

extern int gWaveNumber;         // waves started in this level, 0..3
extern bool gCountdownActive;   // the three-second countdown is running
extern float gCountdownTimer;   // seconds elapsed in the countdown
extern int gCountdownSeconds;   // digit shown: 3 - whole seconds elapsed
extern bool gLevelCleared;      // wave 3 started, spawned and emptied

// What the play state does at the two moments inside the wave step.
struct WaveStepHooks {
    std::function<void()> onWaveStart;  // before StartWave: one more tower
    std::function<void()> onFinalWave;  // countdown past 3 s with gWaveNumber 3: last-wave sound
};

// First thing of the play state's Update: gCountdownSeconds from the timer while
// counting: 3, 2, then 1 until the wave starts.
void WaveCountdownDigitUpdate();

// The wave step: countdown timer by gDeltaTime, wave start after more than
// 3 s (hooks run at their moments), the spawner step, and the countdown
// restart once the wave is spent. Run only while the level is neither won nor lost.
void WaveStep(const WaveStepHooks& hooks = WaveStepHooks());

// After monsters, crystal and towers have moved: sets gLevelCleared.
void WaveClearedUpdate();

// Spawn tile of an ordinary monster of the level for a roll of 0..100, and the boss's tile (-1 for
// a level without a boss), from the levels' table.
int WaveSpawnTile(int level, int roll);
int WaveBossTile(int level);

// Ordinary kind and boss kind of a level (KIND_NONE for level 1's boss and unknown levels).
MonsterKind WaveRegularKind(int level);
MonsterKind WaveBossKind(int level);

// What wave `wave` of `level` brings, from the same tables StartWave reads: waves 1..3 as the levels'
// table says, a challenge's fourth wave of bosses, and the endless waves past them (docs/modes.md).
struct WaveContents {
    MonsterKind regular = KIND_NONE;
    unsigned int regularCount = 0;
    MonsterKind boss = KIND_NONE;
    unsigned int bossCount = 0;
    int healthPercent = 100;               // of each kind's health
    int speedPercent = 100;                // of each kind's speed
    float spawnInterval = kSpawnInterval;  // frames between two spawns
};
WaveContents WaveContentsOf(int level, int wave, const LevelMode& mode);
// The same for the attempt being played (gPlayMode).
WaveContents WaveContentsOf(int level, int wave);

// Puts the running countdown past its end, so the next wave step starts the wave exactly as the
// countdown's running out would. Nothing happens while no countdown runs.
void WaveCountdownEndNow();
