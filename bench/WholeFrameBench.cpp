// WholeFrameBench.cpp -- whole frames as the player gets them: the peak of level 6's second wave
// (rules and drawing), the main menu, and how the level rules grow with the number of monsters.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScene.h"
#include "Crystal.h"
#include "Globals.h"
#include "Goblin.h"
#include "Hud.h"
#include "Level.h"
#include "MainMenu.h"
#include "Monster.h"
#include "Overlays.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "Yeti.h"
#include "ZKInputInternal.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

constexpr int kEndless = kBenchHealth;

bool StartEngine() { return BenchEngineStartWithOverlays(); }

void KeepAlive() { BenchKeepAlive(); }

size_t ArrowsInFlight() {
    size_t n = 0;
    for (auto& t : gTowers) n += t->projectiles.size();
    return n;
}

void PlayFrame(bool overlays) {
    ZKSysFrameStart();
    ZKInputUpdate();
    GameStateLevelUpdate();
    GameStateLevelDraw();
    if (overlays) HudDraw();
    CursorDraw();
    ZKSysFrameEnd();
}

// Every overlay has something to show, with or without drawing them: every monster wounded (a bar
// each), the cursor on a tower (its ring and tier), the countdown to the boss wave (the panel).
void ShowEveryOverlay() {
    for (auto& m : gWaveSpawner.monsters) m->maxHealth = kEndless + 1;
    gCountdownActive = true;
    gCountdownTimer = 0.0f;
}

void PlayUntimed(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        KeepAlive();
    }
}

// Level 6, wave 2 at its peak: the real spawner brings all eleven yetis in, 300 frames apart, while
// four towers placed by the game shoot at them.
void PlayToLevel6Wave2Peak() {
    ZKRandSeed(6u);
    gCurrentLevel = 6;
    GameStateLevelLoad();
    GameStateLevelInit();
    PlaceRandomTowers(2);  // the towers of the wave 1 and wave 2 starts
    gCountdownActive = false;
    gWaveNumber = 2;
    gWaveSpawner.StartWave();
    PlayUntimed(11 * 300 + 60);
}

// Whole frames timed, then the level left; with overlays, every one of them has something to show.
void TimePlayFrames(benchmark::State& state, bool overlays = false) {
    if (overlays) {
        HudLoad();
        const Tower& hovered = *gTowers.front();
        ZKInputTestSetCursor(static_cast<int>(hovered.position.x + 400.0f),
                             static_cast<int>(300.0f - hovered.position.y));
    }
    for (auto _ : state) {
        if (overlays) ShowEveryOverlay();
        PlayFrame(overlays);
        KeepAlive();
    }
    if (overlays) {
        ZKInputTestClear();
        HudFree();
    }
    state.counters["monsters"] = double(gWaveSpawner.monsters.size());
    state.counters["towers"] = double(gTowers.size());
    state.counters["arrows"] = double(ArrowsInFlight());
    GameStateLevelFree();
    GameStateLevelUnload();
}

// The peak of level 6's second wave, timed whole frames. Argument 1 draws the overlays over it
// (rings, bars, the coming-wave panel, tier marks, the crystal's number).
void BM_Level6Wave2Peak(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    PlayToLevel6Wave2Peak();
    TimePlayFrames(state, state.range(0) != 0);
}
BENCHMARK(BM_Level6Wave2Peak)->ArgName("overlays")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same peak with 1, 2 or 4 times its monsters and towers (so about as many times the arrows
// and sparks): copies of each yeti a little off its place and more towers on free tiles, then a
// further five seconds of play for the new towers' arrows to fill the air.
void BM_Level6Wave2PeakTimes(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    const int times = int(state.range(0));
    PlayToLevel6Wave2Peak();
    const size_t monsters = gWaveSpawner.monsters.size();
    for (int k = 1; k < times; ++k) {
        for (size_t i = 0; i < monsters; ++i) {
            const Monster& m = *gWaveSpawner.monsters[i];
            auto copy = std::make_unique<Yeti>();
            copy->position = {m.position.x + 5.0f * float(k), m.position.y - 4.0f * float(k)};
            copy->SetPositionScale(copy->position.x, copy->position.y, copy->size);
            copy->SetMesh();
            copy->role = 1;
            gWaveSpawner.monsters.push_back(std::move(copy));
        }
    }
    PlaceRandomTowers(unsigned((times - 1) * gTowers.size()));
    PlayUntimed(300);
    TimePlayFrames(state);
}
BENCHMARK(BM_Level6Wave2PeakTimes)->ArgName("times")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The main menu after its loading screen: clouds, buttons chosen every frame, the cursor.
void BM_MainMenuFrame(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    gCurrentState = gNextState = STATE_MAIN_MENU;
    GameStateMainMenuLoad();
    GameStateMainMenuInit();
    for (auto _ : state) {
        ZKSysFrameStart();
        ZKInputUpdate();
        GameStateMainMenuUpdate();
        GameStateMainMenuDraw();
        CursorDraw();
        ZKSysFrameEnd();
    }
    GameStateMainMenuFree();
    GameStateMainMenuUnload();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The level rules alone (no drawing) on the full board of level 3 with N goblins spread over the
// outer rows and five towers: every goblin searches the board in every frame.
void BM_LevelRulesWithMonsters(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    const int count = int(state.range(0));
    ZKRandSeed(3u);
    gCurrentLevel = 3;
    GameStateLevelLoad();
    GameStateLevelInit();
    PlaceRandomTowers(3);
    gCountdownActive = false;
    gWaveNumber = 1;
    gWaveSpawner.StartWave();
    gWaveSpawner.regularSpawned = gWaveSpawner.regularCount;
    const int ring[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 29, 30, 39, 40, 49,
                        60, 69, 70, 79, 80, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    const int ringSize = int(sizeof ring / sizeof ring[0]);
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<Goblin>();
        const Tile& tile = *gTiles[ring[i % ringSize]];
        // Spread the goblins of one tile a little so they do not move as one.
        m->position = {tile.position.x + float(i / ringSize % 7) * 3.0f - 9.0f,
                       tile.position.y + float(i / ringSize % 5) * 3.0f - 6.0f};
        m->SetPositionScale(m->position.x, m->position.y, m->size);
        m->SetMesh();
        m->role = 1;
        gWaveSpawner.monsters.push_back(std::move(m));
    }
    KeepAlive();
    for (auto _ : state) {
        gDeltaTime = 1.0f / 60.0f;
        GameStateLevelUpdate();
        KeepAlive();
    }
    state.counters["monsters"] = double(gWaveSpawner.monsters.size());
    state.counters["arrows"] = double(ArrowsInFlight());
    GameStateLevelFree();
    GameStateLevelUnload();
}
// A fixed number of frames from the same start, so every size plays the same four seconds.
BENCHMARK(BM_LevelRulesWithMonsters)->ArgName("monsters")->Arg(10)->Arg(100)->Arg(1000)->Iterations(240)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
