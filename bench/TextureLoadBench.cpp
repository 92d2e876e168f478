// TextureLoadBench.cpp -- a screen that chooses its twelve button images every frame, with one of them
// good, missing, a PNG whose header claims 16384x4096 in a few bytes, or a real 16384x4096 image.
#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LyingPng.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKSystem.h"

namespace {

// Writes PNG files into a temporary folder, then times frames that unload, reload and draw twelve
// images by path. The folder is made on the first run that gets a window and is kept in a static,
// so later runs reuse its files. The benchmark argument decides which file stands in slot 5, while
// the other eleven slots stay the same. One untimed frame comes before the counter snapshot, so
// the reported decodes belong to the timed frames alone.
bool WriteUniformPng(const std::string& path, int w, int h) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must be set before the first write call;
    // the branch then releases both structs and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of 4 bytes per pixel serves every line: at width 16384 that is 65,536 bytes, where
    // the full image would take 256 MiB.
    std::vector<unsigned char> row(size_t(w) * 4, 180);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

bool WriteLyingPng(const std::string& path) {
    const std::vector<unsigned char> b = PngClaiming(16384, 4096);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    std::fwrite(b.data(), 1, b.size(), f);
    return std::fclose(f) == 0;
}

// The benchmark argument is cast straight to this enum, so its order must match the values of
// DenseRange.
enum Odd { kGood, kMissing, kLying, kHuge };

void BM_ScreenChoosesItsImagesEveryFrame(benchmark::State& state) {
    static const bool started = ZKSysInit(800, 600, 0, 0) != 0;
    if (!started) {
        state.SkipWithError("no window or GL context (run under scripts/test-env.sh)");
        return;
    }
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/texture-bench-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            state.SkipWithError("mkdtemp failed");
            return;
        }
        dir = tmpl;
        for (int i = 0; i < 12; ++i) WriteUniformPng(dir + "/btn" + std::to_string(i) + ".png", 120, 60);
        WriteLyingPng(dir + "/lying.png");
        WriteUniformPng(dir + "/huge.png", 16384, 4096);
    }
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back(dir + "/btn" + std::to_string(i) + ".png");
    const Odd odd = Odd(state.range(0));
    // No step writes missing.png, so this path names no file.
    if (odd == kMissing) names[5] = dir + "/missing.png";
    if (odd == kLying) names[5] = dir + "/lying.png";
    if (odd == kHuge) names[5] = dir + "/huge.png";

    const uint32_t white = 0xFFFFFFFFu;
    ZKGfxTriAdd(-0.5f, -0.5f, white, 0, 1, 0.5f, -0.5f, white, 1, 1, 0.5f, 0.5f, white, 1, 0);
    ZKGfxTriAdd(-0.5f, -0.5f, white, 0, 1, 0.5f, 0.5f, white, 1, 0, -0.5f, 0.5f, white, 0, 0);
    ZKGfxVertexList* quad = ZKGfxMeshEnd();
    std::vector<ZKGfxTexture*> held(names.size(), nullptr);
    // The frame the screen is entered in, where every image is read once, is not timed.
    auto frame = [&] {
        ZKGfxStart();
        for (size_t i = 0; i < names.size(); ++i) {
            // Handles stay loaded between frames and are released just before their slot loads
            // again; in the first frame they are still null.
            ZKGfxTextureUnload(held[i]);
            held[i] = ZKGfxTextureLoad(names[i].c_str());
            // The quad is one unit wide, so the scale is its size in pixels. Slot 5 is column 1,
            // row 1, which puts it at x -70, y 0.
            ZKMtx33 m = {{{120.0f, 0.0f, float(i % 4) * 130.0f - 200.0f},
                          {0.0f, 60.0f, float(i / 4) * 70.0f - 70.0f},
                          {0.0f, 0.0f, 1.0f}}};
            ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
            ZKGfxTextureSet(held[i], 0.0f, 0.0f);
            ZKGfxSetTransparency(1.0f);
            ZKGfxSetTransform(&m);
            ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
            ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        }
        ZKGfxEnd();
    };
    frame();
    // A copy, taken after the warm-up frame, so decodes made there do not raise the average.
    const ZKGfxCounters before = gZKGfxCounters;
    for (auto _ : state) frame();
    state.counters["decodes/frame"] =
        double(gZKGfxCounters.pngDecodes - before.pngDecodes) / double(state.iterations());
    // The last frame leaves its twelve handles loaded, so they are released here.
    for (ZKGfxTexture*& t : held) {
        ZKGfxTextureUnload(t);
        t = nullptr;
    }
    ZKGfxMeshFree(quad);
}

}  // namespace

BENCHMARK(BM_ScreenChoosesItsImagesEveryFrame)
    ->ArgName("odd")  // 0 good, 1 missing, 2 lying header, 3 real 16384x4096
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
