// EndlessBench.cpp -- a full board of endless: the rules' cost per frame at 50 to 400 live monsters, and
// whole drawn frames (rules, board, overlays, cursor) at 300 of them, under first-tier towers and
// under the great towers and Quick Arrows the offers give.
//   LP_NUM_THREADS=2 taskset -c 0,1 scripts/test-env.sh build/bench/endless_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchScene.h"
#include "Crystal.h"
#include "Globals.h"
#include "Hud.h"
#include "Level.h"
#include "LevelMode.h"
#include "LevelOffers.h"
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

// The towers the random placement stood, rebuilt as great towers on the same tiles.
void MakeGreat() {
    std::vector<Tile*> tiles;
    for (auto& tile : gTiles) {
        if (tile->state == TILE_TOWER_TIER1) tiles.push_back(tile.get());
    }
    gTowers.clear();
    for (Tile* tile : tiles) {
        tile->state = TILE_FREE;
        tile->towerIndex = -1;
        PlaceTower(*tile, TILE_TOWER_TIER2);
    }
}

// Level 6 in endless at wave kWave with `count` of its monsters walking in from the board's edge and
// kTowers towers (great ones if asked, with Quick Arrows taken `quick` times), then five seconds of
// play for the arrows to fill the air. False unless the attempt plays endless as the game's mode panel
// starts it.
bool FillBoard(int count, bool great, int quick = 0) {
    ZKRandSeed(6u);
    gCurrentLevel = 6;
    gLevelMode = EndlessMode(6);
    GameStateLevelLoad();
    if (!SameMode(gPlayMode, EndlessMode(6)) || !gPlayMode.steadyFire) return false;
    GameStateLevelInit();
    PlaceRandomTowers(kTowers - unsigned(gTowers.size()));
    if (great) MakeGreat();
    for (int i = 0; i < quick; ++i) {
        QuickenArrows();
    }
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
    return true;
}

size_t ArrowsInTheAir() {
    size_t arrows = 0;
    for (auto& t : gTowers) arrows += t->projectiles.size();
    return arrows;
}

// Arrows come and go as the towers' timers fill: their mean and peak over the timed frames.
struct ArrowCount {
    size_t sum = 0, peak = 0, frames = 0;
    void Add() {
        const size_t n = ArrowsInTheAir();
        sum += n;
        peak = n > peak ? n : peak;
        ++frames;
    }
};

void Leave(benchmark::State& state, const ArrowCount& arrows) {
    state.counters["monsters"] = double(gWaveSpawner.monsters.size());
    state.counters["towers"] = double(gTowers.size());
    state.counters["arrows"] = arrows.frames > 0 ? double(arrows.sum) / double(arrows.frames) : 0.0;
    state.counters["arrows_peak"] = double(arrows.peak);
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
    if (!FillBoard(int(state.range(0)), false)) {
        state.SkipWithError("the level did not start in endless");
        return;
    }
    ArrowCount arrows;
    for (auto _ : state) {
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        GameStateLevelDrawRolls();
        KeepAlive();
        arrows.Add();
    }
    state.SetComplexityN(state.range(0));
    Leave(state, arrows);
}
BENCHMARK(BM_EndlessRulesFrame)->ArgName("monsters")->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Iterations(240)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

// A whole drawn frame at 1x with 300 monsters alive: rules, board, monsters, arrows, bars and overlays.
void BM_EndlessDrawnFrame(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    if (!FillBoard(int(state.range(0)), state.range(1) != 0, int(state.range(2)))) {
        state.SkipWithError("the level did not start in endless");
        return;
    }
    HudLoad();
    ArrowCount arrows;
    // The budget holds for every frame, so the slow ones are kept beside the mean.
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ZKSysFrameStart();
        ZKInputUpdate();
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        GameStateLevelDraw();
        HudDraw();
        CursorDraw();
        ZKSysFrameEnd();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        KeepAlive();
        arrows.Add();
    }
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
        state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
        state.counters["max_ms"] = frameMs.back();
    }
    HudFree();
    Leave(state, arrows);
}
// The offers' boards that shoot most: great towers, and Quick Arrows taken again and again.
BENCHMARK(BM_EndlessDrawnFrame)->ArgNames({"monsters", "great", "quick"})->Args({300, 0, 0})->Args({300, 1, 0})
    ->Args({300, 1, 4})->Args({300, 1, 8})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
