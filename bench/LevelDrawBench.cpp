// LevelDrawBench.cpp -- whole drawn frames of a busy level 6 and of a button-choosing screen,
// fullscreen, with draw merging on and off.
#include <unistd.h>

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ArcherTower_Tier1.h"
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

bool StartEngine() {
    static int started = -1;
    if (started < 0) {
        // The game finds its images under ./Resources.
        const std::string resources = ZK_RESOURCES_DIR;
        const std::string top = resources.substr(0, resources.rfind('/'));
        started = chdir(top.c_str()) == 0 && ZKSysInit(800, 600, 0, 0) != 0 ? 1 : 0;
        if (started == 1) {
            ZKToogleFullScreen(true);
            // Let the window reach the screen size before frames are timed.
            for (int i = 0; i < 10; ++i) {
                ZKSysUpdate();
                ZKGfxStart();
                ZKGfxEnd();
                usleep(20000);
            }
        }
    }
    return started == 1;
}

void ReportCounters(benchmark::State& state, const ZKGfxCounters& before, const ZKGfxCounters& after) {
    const double frames = double(state.iterations());
    state.counters["draws/frame"] = double(after.meshDraws - before.meshDraws) / frames;
    state.counters["calls/frame"] = double(after.drawCalls - before.drawCalls) / frames;
    state.counters["decodes/frame"] = double(after.pngDecodes - before.pngDecodes) / frames;
}

// Level 6 after its third wave has begun: 30 monsters, 10 towers with 3 arrows each (50 sparks
// apiece), the crystal with its sparks and health bars, the pause button and banners.
void BM_Level6BusyFrame(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    gZKGfxBatching = state.range(0) != 0;
    ZKRandSeed(42u);
    gCurrentLevel = 6;
    GameStateLevelLoad();
    GameStateLevelInit();
    gTowers.clear();
    const int towerTiles[10] = {33, 35, 37, 43, 47, 63, 65, 67, 74, 76};
    for (int index : towerTiles) {
        Tile& tile = *gTiles[index];
        auto tower = std::make_unique<ArcherTower_Tier1>();
        tower->position = tile.position;
        tower->SetPositionScale(tile.position.x, tile.position.y, tower->size);
        tower->SetMesh();
        for (int k = 0; k < 3; ++k) {
            auto arrow = std::make_unique<Projectile>();
            arrow->Launch(tile.position.x + 8.0f * float(k), tile.position.y);
            arrow->SetPositionScale(arrow->position.x, arrow->position.y, arrow->size);
            arrow->SetMesh();
            tower->projectiles.push_back(std::move(arrow));
        }
        gTowers.push_back(std::move(tower));
    }
    const int monsterTiles[30] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 29, 30,
                                  39, 40, 49, 60, 69, 70, 79, 80, 89, 90, 92, 94, 96, 98, 99};
    for (int index : monsterTiles) {
        auto m = std::make_unique<Yeti>();
        m->position = gTiles[index]->position;
        m->SetPositionScale(m->position.x, m->position.y, m->size);
        m->SetMesh();
        m->role = 1;
        gWaveSpawner.monsters.push_back(std::move(m));
    }
    Monster* target = gWaveSpawner.monsters.front().get();
    for (auto& tower : gTowers) {
        for (auto& arrow : tower->projectiles) arrow->Update(target, gCrystal.get());
    }
    gCrystal->Update();

    const ZKGfxCounters before = gZKGfxCounters;
    for (auto _ : state) {
        ZKGfxStart();
        GameStateLevelDraw();
        ZKGfxEnd();
    }
    ReportCounters(state, before, gZKGfxCounters);
    GameStateLevelFree();
    GameStateLevelUnload();
    gZKGfxBatching = true;
}
BENCHMARK(BM_Level6BusyFrame)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clear and swap alone: the floor under every frame at this screen size.
void BM_EmptyFrame(benchmark::State& state) {
    if (!StartEngine()) {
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
    if (!StartEngine()) {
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
    if (!StartEngine()) {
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
    if (!StartEngine()) {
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
