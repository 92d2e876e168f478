// LevelDrawBench.cpp -- whole drawn frames of a busy level 6 and of a button-choosing screen,
// fullscreen, with draw merging on and off.
#include <sys/resource.h>
#include <unistd.h>

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "Buttons.h"
#include "Crystal.h"
#include "Globals.h"
#include "Level.h"
#include "Monster.h"
#include "Projectile.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "Yeti.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

void ReportCounters(benchmark::State& state, const ZKGfxCounters& before, const ZKGfxCounters& after) {
    const double frames = double(state.iterations());
    state.counters["draws/frame"] = double(after.meshDraws - before.meshDraws) / frames;
    state.counters["calls/frame"] = double(after.drawCalls - before.drawCalls) / frames;
    state.counters["decodes/frame"] = double(after.pngDecodes - before.pngDecodes) / frames;
    state.counters["unblended/frame"] = double(after.unblendedDraws - before.unblendedDraws) / frames;
    state.counters["kept/frame"] = double(after.layersKept - before.layersKept) / frames;
    state.counters["copied/frame"] = double(after.layersCopied - before.layersCopied) / frames;
    state.counters["mended/frame"] = double(after.layersMended - before.layersMended) / frames;
}

// Level 6 after its third wave has begun: 30 * times monsters (copies a little off their tiles),
// 10 towers with 3 * times arrows each (50 sparks apiece), the crystal with its sparks and health
// bars, the pause button and banners. Returns the sparks in the scene.
size_t SetUpBusyLevel6(int times) {
    ZKRandSeed(42u);
    gCurrentLevel = 6;
    GameStateLevelLoad();
    GameStateLevelInit();
    // The level's own towers make way for the ring.
    gTowers.clear();
    for (auto& tile : gTiles) {
        if (tile->towerIndex >= 0) {
            tile->state = TILE_FREE;
            tile->towerIndex = -1;
        }
    }
    BenchPlaceTowerRing();
    for (auto& tower : gTowers) {
        for (int k = 0; k < 3 * times; ++k) {
            auto arrow = std::make_unique<Projectile>();
            arrow->Launch(tower->position.x + 8.0f * float(k % 3), tower->position.y - 6.0f * float(k / 3));
            arrow->SetPositionScale(arrow->position.x, arrow->position.y, arrow->size);
            arrow->SetMesh();
            tower->projectiles.push_back(std::move(arrow));
        }
    }
    for (int k = 0; k < times; ++k) {
        const size_t first = gWaveSpawner.monsters.size();
        BenchPlaceMonsters<Yeti>();
        for (size_t i = first; i < gWaveSpawner.monsters.size() && k > 0; ++i) {
            Monster& m = *gWaveSpawner.monsters[i];
            m.position.x += 7.0f * float(k);
            m.SetPositionScale(m.position.x, m.position.y, m.size);
        }
    }
    Monster* target = gWaveSpawner.monsters.front().get();
    size_t arrows = 0;
    for (auto& tower : gTowers) {
        for (auto& arrow : tower->projectiles) arrow->Update(target, gCrystal.get());
        arrows += tower->projectiles.size();
    }
    gCrystal->Update();
    return arrows * kProjectileSparks + kCrystalSparks;
}

// What changes between frames: nothing, the whole static layer (drawn afresh every frame, as
// when the picture changed), or a drag.
enum class Change { None, Layer, Drag };

// A drag as UpdateBuildInput leaves it: the first ring tower carried from its tile across every tile
// of the board, a different one under the cursor each frame; the origin tile marked, the tile under
// the cursor hovered, a taken tile crossed marked refused (and its blue kept off until the release),
// the tower see-through on the last free tile crossed. Every pass over the board is one drag.
class DragAcross {
public:
    DragAcross() {
        for (const auto& tile : gTiles) {
            if (tile->mesh == nullptr) continue;
            if (origin_ < 0 && tile->towerIndex == 0) origin_ = tile->index;
            path_.push_back(tile->index);
        }
    }
    void Step() {
        if (origin_ < 0 || path_.empty()) return;
        const size_t at = step_++ % path_.size();
        if (at == 0) {
            for (const auto& tile : gTiles) tile->tint = TintColor{};
        }
        for (const auto& tile : gTiles) {
            tile->tint.g = 1.0f;
            tile->tint.r = 1.0f;
        }
        gTiles[size_t(origin_)]->tint.b = 0.0f;
        Tile& under = *gTiles[size_t(path_[at])];
        under.tint.g = 0.0f;
        Tower& tower = *gTowers[0];
        tower.tint.a = 0.5f;
        if (under.index == origin_) return;
        if (under.state == TILE_FREE) {
            tower.position = under.position;
            tower.SetPositionScale(under.position.x, under.position.y, tower.size);
        } else {
            under.tint = TintColor{1.0f, 0.0f, 0.0f, 1.0f};
        }
    }

private:
    int origin_ = -1;
    std::vector<int> path_;
    size_t step_ = 0;
};

// Processor time of every thread of the process (the renderer's own included), in ms: unlike the
// wall clock it hardly moves when other programs share the cores.
double ProcessCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return 1e3 * (double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)) +
           1e-3 * double(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

// One timed frame, a function of its own so an instruction count (valgrind's callgrind with
// --toggle-collect=DrawTimedFrame and LP_NUM_THREADS=0) takes the timed frames alone.
__attribute__((noinline)) void DrawTimedFrame() {
    ZKGfxStart();
    GameStateLevelDraw();
    ZKGfxEnd();
}

void TimeLevelDraw(benchmark::State& state, Change change = Change::None) {
    DragAcross drag;
    // Untimed frames first: the software GL compiles its shader variants at their first use.
    for (int i = 0; i < 10; ++i) {
        ZKGfxStart();
        GameStateLevelDraw();
        ZKGfxEnd();
    }
    const ZKGfxCounters before = gZKGfxCounters;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        if (change == Change::Layer) ++gZKGfxTextureEpoch;
        if (change == Change::Drag) drag.Step();
        DrawTimedFrame();
    }
    // Before the draws of the last frame are done, so a frame's worth at most is missing.
    state.counters["all_cpu_ms/frame"] = (ProcessCpuMs() - cpu0) / double(state.iterations());
    ReportCounters(state, before, gZKGfxCounters);
    state.counters["monsters"] = double(gWaveSpawner.monsters.size());
    GameStateLevelFree();
    GameStateLevelUnload();
}

void BM_Level6BusyFrame(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    gZKGfxBatching = state.range(0) != 0;
    SetUpBusyLevel6(1);
    TimeLevelDraw(state);
    gZKGfxBatching = true;
}
BENCHMARK(BM_Level6BusyFrame)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with its static layer drawn as everything else (layer:0), changed every frame
// (layer:2, as when the level's picture changed), or during a drag that hovers a different tile
// every frame (layer:3).
void BM_Level6BusyFrameLayer(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    gZKGfxStaticLayers = state.range(0) != 0;
    SetUpBusyLevel6(1);
    const Change changes[4] = {Change::None, Change::None, Change::Layer, Change::Drag};
    TimeLevelDraw(state, changes[state.range(0)]);
    gZKGfxStaticLayers = true;
}
BENCHMARK(BM_Level6BusyFrameLayer)->ArgName("layer")->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with 1, 2 or 4 times its monsters and its arrows (and so its sparks).
void BM_Level6BusyFrameTimes(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    state.counters["sparks"] = double(SetUpBusyLevel6(int(state.range(0))));
    TimeLevelDraw(state);
}
BENCHMARK(BM_Level6BusyFrameTimes)->ArgName("times")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clear and swap alone: the floor under every frame at this screen size.
void BM_EmptyFrame(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    for (auto _ : state) {
        ZKGfxStart();
        ZKGfxEnd();
    }
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One to four screen-covering textured layers, alpha blended: the cost of filling pixels.
void BM_FullScreenLayers(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    ZKGfxTexture* texture = ZKGfxTextureLoad("./Resources/BG.png");
    ZKGfxTriAdd(-1, -1, 0xFFFFFFFFu, 0, 1, 1, -1, 0xFFFFFFFFu, 1, 1, -1, 1, 0xFFFFFFFFu, 0, 0);
    ZKGfxTriAdd(1, -1, 0xFFFFFFFFu, 1, 1, 1, 1, 0xFFFFFFFFu, 1, 0, -1, 1, 0xFFFFFFFFu, 0, 0);
    ZKGfxVertexList* quad = ZKGfxMeshEnd();
    const ZKMtx33 cover = {{{400.0f, 0.0f, 0.0f}, {0.0f, 300.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    for (auto _ : state) {
        ZKGfxStart();
        for (int i = 0; i < state.range(0); ++i) {
            ZKGfxSetRenderMode(state.range(2) != 0 ? ZK_RENDER_MODE_TEXTURE : ZK_RENDER_MODE_COLOR);
            ZKGfxSetBlendMode(state.range(1) != 0 ? ZK_BLEND_MODE_ALPHA : ZK_BLEND_MODE_NONE);
            ZKGfxTextureSet(texture, 0.0f, 0.0f);
            ZKGfxSetTransparency(1.0f);
            ZKGfxSetTransform(&cover);
            ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
            ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        }
        ZKGfxEnd();
    }
    ZKGfxMeshFree(quad);
    ZKGfxTextureUnload(texture);
}
BENCHMARK(BM_FullScreenLayers)->ArgNames({"layers", "blend", "texture"})->Args({1, 1, 1})->Args({4, 1, 1})->Args({4, 0, 1})->Args({4, 1, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten buttons that choose (unload, load) their image every frame, as the menus do.
void BM_TenButtonsChooseImages(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    std::unique_ptr<Buttons> buttons[10];
    for (int i = 0; i < 10; ++i) buttons[i] = ButtonsCreate(i, -300.0f + 60.0f * float(i), 0.0f, 60.0f, 30.0f);
    ObjectDrawer drawer;
    const ZKGfxCounters before = gZKGfxCounters;
    for (auto _ : state) {
        ZKGfxStart();
        for (int i = 0; i < 10; ++i) {
            buttons[i]->SetMenuTexture(1 + 2 * (i % 10));
            drawer.Draw(buttons[i].get(), 1.0f, 1.0f);
        }
        ZKGfxEnd();
    }
    ReportCounters(state, before, gZKGfxCounters);
}
BENCHMARK(BM_TenButtonsChooseImages)->Unit(benchmark::kMillisecond)->UseRealTime();

// What each choice of a button image cost before images were shared: read and decode the file.
void BM_DecodeButtonImage(benchmark::State& state) {
    if (!BenchEngineStart()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZKGfxDecodePngFile("./Resources/btnResumeU.png", rgba, w, h));
    }
    state.counters["pixels"] = double(w) * double(h);
}
BENCHMARK(BM_DecodeButtonImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
