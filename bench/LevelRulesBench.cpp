// LevelRulesBench.cpp -- one frame of level rules: 30 monsters, the crystal, 10 towers, 30 arrows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchScene.h"
#include "Crystal.h"
#include "GameSpeed.h"
#include "Globals.h"
#include "Level.h"
#include "LevelFrame.h"
#include "Goblin.h"
#include "Healthbar.h"
#include "Projectile.h"
#include "Sound.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

// What one frame changes and the next must find again, so every frame does the same work.
struct Snapshot {
    std::vector<ZKVec2> monsterPositions;
    std::vector<ZKVec2> arrowPositions;
};

void BM_LevelRulesFrame(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    ZKRandSeed(42u);
    const int shape = 6;
    BuildBoard(shape);
    CreateCrystal();
    CreateHealthbars(gCrystal->health);

    // Towers in a ring around the crystal, monsters spread over the outer rows.
    BenchPlaceTowerRing();
    BenchPlaceMonsters<Goblin>();
    for (auto& m : gWaveSpawner.monsters) m->health = 1000;
    // Three arrows per tower, launched from the tower, far enough from the first monster that
    // none reaches it within one frame.
    for (auto& tower : gTowers) {
        for (int k = 0; k < 3; ++k) {
            auto arrow = std::make_unique<Projectile>();
            arrow->Launch(tower->position.x, tower->position.y);
            arrow->SetPositionScale(tower->position.x, tower->position.y, arrow->size);
            arrow->SetMesh();
            tower->projectiles.push_back(std::move(arrow));
        }
    }

    Snapshot start;
    for (auto& m : gWaveSpawner.monsters) start.monsterPositions.push_back(m->position);
    for (auto& t : gTowers) {
        for (auto& p : t->projectiles) start.arrowPositions.push_back(p->position);
    }

    // Argument 0 leaves the monsters standing, to show what crystal and towers cost alone.
    const bool moveMonsters = state.range(0) != 0;
    for (auto _ : state) {
        if (moveMonsters) {
            for (auto& m : gWaveSpawner.monsters) {
                m->Update(gTiles, shape);
            }
        }
        gCrystal->Update();
        for (auto& t : gTowers) {
            t->Update(gWaveSpawner.monsters, gArrowSound, gLevelSoundSystem, gCrystal.get());
        }

        state.PauseTiming();
        size_t i = 0;
        for (auto& m : gWaveSpawner.monsters) {
            m->position = start.monsterPositions[i++];
            m->health = 1000;
        }
        i = 0;
        for (auto& t : gTowers) {
            t->fireTimer = 0.0f;
            for (auto& p : t->projectiles) {
                p->position = start.arrowPositions[i++];
                p->life = 300.0f;
            }
        }
        state.ResumeTiming();
    }

    size_t arrows = 0;
    for (auto& t : gTowers) arrows += t->projectiles.size();
    if (arrows != 30 || gWaveSpawner.monsters.size() != 30) {
        state.SkipWithError("the frame did not keep 30 monsters and 30 arrows");
    }
    state.counters["arrows"] = static_cast<double>(arrows);

    gTowers.clear();
    gWaveSpawner.monsters.clear();
    gHealthbars.clear();
    gCrystal.reset();
    gTiles.clear();
}
BENCHMARK(BM_LevelRulesFrame)->ArgName("monsters")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The rules of one drawn frame of the play state at game speed 1 and 3 (three Updates, with the spark
// rolls of the unshown Draws between them), on level 6 once all eleven yetis of wave 2 are in. Nothing
// dies and the crystal holds, so every frame does the same work.
void BM_LevelRulesDrawnFrame(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    auto keepAlive = [] {
        gCrystal->health = 1000000;
        for (auto& m : gWaveSpawner.monsters) m->health = 1000000;
    };
    ZKRandSeed(6u);
    gCurrentLevel = 6;
    gCurrentState = gNextState = STATE_LEVEL;
    GameStateLevelLoad();
    GameStateLevelFrameInit();
    PlaceRandomTowers(2);
    gCountdownActive = false;
    gWaveNumber = 2;
    gWaveSpawner.StartWave();
    gDeltaTime = 1.0f / 60.0f;
    for (int frame = 0; frame < 11 * 300 + 60; ++frame) {
        GameStateLevelUpdate();
        keepAlive();
    }
    GameSpeedSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ZKInputUpdate();
        GameStateLevelFrameUpdate();
        keepAlive();
    }
    state.counters["monsters"] = static_cast<double>(gWaveSpawner.monsters.size());
    GameSpeedSet(1);
    GameStateLevelFrameFree();
    GameStateLevelUnload();
}
BENCHMARK(BM_LevelRulesDrawnFrame)->ArgName("speed")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
