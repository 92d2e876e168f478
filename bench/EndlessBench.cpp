// EndlessBench.cpp -- a full board of endless: the rules' cost per frame at 50 to 400 live monsters, and
// whole drawn frames (rules, board, overlays, cursor) at 300 of them.
//   LP_NUM_THREADS=2 taskset -c 0,1 scripts/test-env.sh build/bench/endless_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchScene.h"
#include "Crystal.h"
#include "Globals.h"
#include "Hud.h"
#include "Level.h"
#include "LevelMode.h"
#include "Monster.h"
#include "MonsterKinds.h"
#include "Overlays.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

// The endless wave whose monsters fill the board: the twelfth after the level's three.
constexpr int kWave = 15;
constexpr unsigned kTowers = 16;

bool StartEngine() { return BenchEngineStartWithOverlays(); }

// Nothing dies and the crystal holds, so the board stays full while it is timed.
void KeepAlive() { BenchKeepAlive(); }

// Level 6 in endless at wave kWave with `count` of its monsters walking in from the board's edge and
// kTowers towers, then five seconds of play for the arrows to fill the air.
void FillBoard(int count) {
    ZKRandSeed(6u);
    gCurrentLevel = 6;
    gLevelMode = EndlessMode(6);
    GameStateLevelLoad();
    GameStateLevelInit();
    PlaceRandomTowers(kTowers - unsigned(gTowers.size()));
    gCountdownActive = false;
    gWaveNumber = kWave;
    gWaveSpawner.StartWave();
    gWaveSpawner.regularSpawned = gWaveSpawner.regularCount;
    gWaveSpawner.bossSpawned = gWaveSpawner.bossCount;
    const WaveContents wave = WaveContentsOf(6, kWave);
    const int ringSize = int(sizeof kBenchMonsterTiles / sizeof kBenchMonsterTiles[0]);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Monster> m = MakeMonster(wave.regular);
        const Tile& tile = *gTiles[kBenchMonsterTiles[i % ringSize]];
        // Spread the monsters of one tile a little so they do not move as one.
        m->position = {tile.position.x + float(i / ringSize % 7) * 3.0f - 9.0f,
                       tile.position.y + float(i / ringSize % 5) * 3.0f - 6.0f};
        m->SetPositionScale(m->position.x, m->position.y, m->size);
        m->SetMesh();
        m->role = 1;
        gWaveSpawner.monsters.push_back(std::move(m));
    }
    KeepAlive();
    for (int frame = 0; frame < 300; ++frame) {
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        GameStateLevelDrawRolls();
        KeepAlive();
    }
}

void Leave(benchmark::State& state) {
    size_t arrows = 0;
    for (auto& t : gTowers) arrows += t->projectiles.size();
    state.counters["monsters"] = double(gWaveSpawner.monsters.size());
    state.counters["towers"] = double(gTowers.size());
    state.counters["arrows"] = double(arrows);
    GameStateLevelFree();
    GameStateLevelUnload();
    gLevelMode = PlainMode();
}

// One frame of the rules at 1x: the play state's Update and the generator draws of its Draw.
void BM_EndlessRulesFrame(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    FillBoard(int(state.range(0)));
    for (auto _ : state) {
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        GameStateLevelDrawRolls();
        KeepAlive();
    }
    state.SetComplexityN(state.range(0));
    Leave(state);
}
BENCHMARK(BM_EndlessRulesFrame)->ArgName("monsters")->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Iterations(240)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

// A whole drawn frame at 1x with 300 monsters alive: rules, board, monsters, arrows, bars and overlays.
void BM_EndlessDrawnFrame(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    FillBoard(int(state.range(0)));
    HudLoad();
    for (auto _ : state) {
        ZKSysFrameStart();
        ZKInputUpdate();
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        GameStateLevelDraw();
        HudDraw();
        CursorDraw();
        ZKSysFrameEnd();
        KeepAlive();
    }
    HudFree();
    Leave(state);
}
BENCHMARK(BM_EndlessDrawnFrame)->ArgName("monsters")->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
