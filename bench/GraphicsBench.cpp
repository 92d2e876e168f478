// GraphicsBench.cpp -- one frame of 2000 textured quads, each with its own transform and tint, at 800x600.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKSystem.h"

namespace {

void BM_Frame2000TexturedQuads(benchmark::State& state) {
    static const bool started = ZKSysInit(800, 600, 0, 0) != 0;
    if (!started) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    // A 4 by 4 sprite sheet of 32x32 cells, drawn one cell per quad.
    std::vector<unsigned char> pixels(128 * 128 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (unsigned char)(i * 7);
    ZKGfxTexture* texture = ZKGfxTextureLoadFromMemory(pixels.data(), 128, 128);
    const uint32_t white = 0xFFFFFFFFu;
    ZKGfxTriAdd(-1, -1, white, 0, 0.25f, 1, -1, white, 0.25f, 0.25f, -1, 1, white, 0, 0);
    ZKGfxTriAdd(1, -1, white, 0.25f, 0.25f, 1, 1, white, 0.25f, 0, -1, 1, white, 0, 0);
    ZKGfxVertexList* quad = ZKGfxMeshEnd();

    // Merging on or off: the tint changes with every draw, so little can merge here.
    gZKGfxBatching = state.range(0) != 0;
    for (auto _ : state) {
        ZKGfxStart();
        for (int i = 0; i < 2000; ++i) {
            const float x = float(i % 50) * 16.0f - 392.0f;
            const float y = float(i / 50) * 15.0f - 292.0f;
            ZKMtx33 m = {{{10.0f, 0.0f, x}, {0.0f, 10.0f, y}, {0.0f, 0.0f, 1.0f}}};
            ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
            ZKGfxTextureSet(texture, float(i % 4) * 0.25f, float((i / 4) % 4) * 0.25f);
            ZKGfxSetTransparency(1.0f);
            ZKGfxSetTransform(&m);
            ZKGfxSetTintColor(1.0f, float(i % 7) / 7.0f, 1.0f, 1.0f);
            ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        }
        ZKGfxEnd();
    }
    gZKGfxBatching = true;
    ZKGfxMeshFree(quad);
    ZKGfxTextureUnload(texture);
}

}  // namespace

BENCHMARK(BM_Frame2000TexturedQuads)->ArgName("merge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
