// GraphicsBatchTest.cpp -- merged draws look like separate ones, in order, under every state change.
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "GraphicsTestSupport.h"

namespace {

// 16 x 16 texels in 4 x 4 cells: cell (cx, cy) has red 60 * cx, green 60 * cy, and alpha that
// varies per texel so blending shows; one texel column per cell is bright blue.
std::vector<unsigned char> SheetPixels() {
    std::vector<unsigned char> px;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool stripe = x % 4 == 1;
            px.insert(px.end(), {(unsigned char)(60 * (x / 4)), (unsigned char)(60 * (y / 4)),
                                 (unsigned char)(stripe ? 250 : 20), (unsigned char)(130 + 8 * (x % 4) + 20 * (y % 4))});
        }
    }
    return px;
}

// Largest channel difference (alpha of the frame aside) and where it is.
int MaxDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int& at) {
    int worst = 0;
    at = -1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;
        const int d = std::abs(int(a[i]) - int(b[i]));
        if (d > worst) {
            worst = d;
            at = int(i / 4);
        }
    }
    return worst;
}

class BatchTest : public GfxFrameTest {
protected:
    void SetUp() override {
        GfxFrameTest::SetUp();
        if (HasFatalFailure()) return;
        const std::vector<unsigned char> px = SheetPixels();
        sheet = ZKGfxTextureLoadFromMemory(px.data(), 16, 16);
        other = ZKGfxTextureLoadFromMemory(px.data() + 4 * 16 * 8, 16, 8);
        // Sprite quad of one cell, as the game builds them.
        quad = MakeQuad(0xFFFFFFFFu, 0.0f, 0.0f, 0.25f, 0.25f);
        ZKGfxTriAdd(-1, -1, 0xFFFF0000u, 0, 0, 1, -1, 0x8000FF00u, 0, 0, 0, 1, 0xFF2040FFu, 0, 0);
        coloured = ZKGfxMeshEnd();
    }
    void TearDown() override {
        gZKGfxBatching = true;
        ZKGfxMeshFree(quad);
        ZKGfxMeshFree(coloured);
        ZKGfxTextureUnload(sheet);
        ZKGfxTextureUnload(other);
        GfxFrameTest::TearDown();
    }

    // The frame a scene leaves, drawn with merging on or off, from a black screen and the
    // state the fixture starts from.
    std::vector<unsigned char> Render(bool merge, const std::function<void()>& scene, uint32_t* calls = nullptr) {
        gZKGfxBatching = merge;
        ZKGfxSetCamPosition(0.0f, 0.0f);
        ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
        for (int mode : {ZK_RENDER_MODE_TEXTURE, ZK_RENDER_MODE_COLOR}) {
            ZKGfxSetRenderMode(mode);
            ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
            ZKGfxSetTransparency(1.0f);
            ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
            ZKGfxSetPosition(0.0f, 0.0f);
        }
        ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
        ZKGfxStart();
        const uint32_t before = gZKGfxCounters.drawCalls;
        scene();
        std::vector<unsigned char> pixels = ReadFrame();
        if (calls != nullptr) *calls = gZKGfxCounters.drawCalls - before;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        ZKGfxEnd();
        return pixels;
    }

    // The scene merged and separate must agree within one colour level, draw something, and
    // take fewer draw calls merged. Where dozens of additive sparks stack, each layer's own
    // rounding may differ by one level, so a stacked scene may show 2 on a few pixels.
    void ExpectSameMergedAndSeparate(const std::function<void()>& scene, bool stacked = false) {
        uint32_t separateCalls = 0, mergedCalls = 0;
        const std::vector<unsigned char> separate = Render(false, scene, &separateCalls);
        const std::vector<unsigned char> merged = Render(true, scene, &mergedCalls);
        int at = -1;
        const int worst = MaxDifference(separate, merged, at);
        int overOne = 0;
        for (size_t i = 0; i < merged.size(); ++i) {
            overOne += i % 4 != 3 && std::abs(int(merged[i]) - int(separate[i])) > 1;
        }
        const int lit = LitPixels(separate);
        EXPECT_GT(lit, 0);
        EXPECT_LE(worst, stacked ? 2 : 1) << "at pixel (" << at % 800 << ", " << at / 800 << ")";
        EXPECT_LE(overOne, stacked ? lit / 10000 + 1 : 0);
        EXPECT_LT(mergedCalls, separateCalls);
    }

    // The game's textured draw sequence.
    void Sprite(ZKGfxTexture* texture, float x, float y, float sx, float sy, float u, float v,
                const float tint[4] = nullptr) {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
        ZKGfxTextureSet(texture, u, v);
        ZKGfxSetTransparency(1.0f);
        SetScaleAt(x, y, sx, sy);
        if (tint != nullptr) {
            ZKGfxSetTintColor(tint[0], tint[1], tint[2], tint[3]);
        } else {
            ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
        ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    }

    // The sparks' sequence: colour mode, additive, a random tint each.
    void Sparks(float x, float y, int count, unsigned seed) {
        for (int i = 0; i < count; ++i) {
            ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_ADD);
            ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
            seed = seed * 1103515245u + 12345u;
            const float r = float((seed >> 8) % 256) / 255.0f;
            const float a = float((seed >> 16) % 256) / 255.0f;
            ZKGfxSetTintColor(1.0f, r, 1.0f - r, a);
            const float s = 3.0f + float(i % 5);
            ZKMtx33 m = {{{s, 0.0f, x + float(i % 7) * 3.0f}, {0.0f, s, y + float(i % 3) * 4.0f}, {0.0f, 0.0f, 1.0f}}};
            ZKGfxSetTransform(&m);
            ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        }
    }

    ZKGfxTexture* sheet = nullptr;
    ZKGfxTexture* other = nullptr;
    ZKGfxVertexList* quad = nullptr;
    ZKGfxVertexList* coloured = nullptr;
};

TEST_F(BatchTest, PlayLikeFrameMatchesSeparateDraws) {
    ExpectSameMergedAndSeparate([this] {
        // Tiles of one image with a hover tint on one, overlapping so order shows.
        const float hover[4] = {1.0f, 0.6f, 0.6f, 0.7f};
        for (int i = 0; i < 40; ++i) {
            Sprite(sheet, -360.0f + float(i % 10) * 70.0f, 200.0f - float(i / 10) * 60.0f, 40.0f, 32.0f,
                   0.25f * float(i % 4), 0.25f * float((i / 4) % 4), i == 13 ? hover : nullptr);
        }
        // Monsters: sprite-sheet cells with offsets that wrap past 1, one mirrored.
        for (int i = 0; i < 6; ++i) {
            ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
            ZKGfxTextureSet(other, 0.9f + 0.25f * float(i), 1.75f);
            ZKGfxSetTransparency(1.0f);
            SetScaleAt(-200.0f + 64.0f * float(i), -150.0f, i == 2 ? -32.0f : 32.0f, 32.0f);
            ZKGfxSetTintColor(1.0f, 1.0f - 0.1f * float(i), 1.0f, 1.0f);
            ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        }
        // Towers, each with its arrows' sparks and arrows, as the play state orders them.
        for (int t = 0; t < 3; ++t) {
            const float x = -250.0f + 200.0f * float(t);
            Sprite(sheet, x, -40.0f, 20.0f, 20.0f, 0.5f, 0.0f);
            Sparks(x + 10.0f, -20.0f, 50, 7u + unsigned(t));
            Sprite(other, x + 12.0f, -22.0f, 5.0f, 5.0f, 0.0f, 0.0f);
        }
        // Health bars: colour quads with transparency and a blend colour.
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
        for (int i = 0; i < 5; ++i) {
            ZKGfxSetTransparency(0.3f + 0.15f * float(i));
            ZKGfxSetBlendColor(0.0f, 1.0f, 0.0f, 0.2f * float(i));
            ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
            SetScaleAt(300.0f, -250.0f + 20.0f * float(i), 60.0f, 15.0f);
            ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        }
        ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    }, true);
}

TEST_F(BatchTest, TextureStateChangesBetweenDrawsMatchSeparateDraws) {
    ExpectSameMergedAndSeparate([this] {
        // Texture-mode uniforms change between draws of one image: each must keep its own.
        const float tints[3][4] = {{1, 1, 1, 1}, {0.5f, 1, 0.25f, 1}, {1, 1, 1, 0.4f}};
        for (int i = 0; i < 12; ++i) {
            ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
            ZKGfxSetBlendMode(i % 4 == 3 ? ZK_BLEND_MODE_ADD : ZK_BLEND_MODE_ALPHA);
            ZKGfxTextureSet(i % 5 == 4 ? other : sheet, 0.25f * float(i % 4), -0.25f * float(i % 2));
            ZKGfxSetTransparency(i % 3 == 1 ? 0.5f : 1.0f);
            ZKGfxSetBlendColor(0.0f, 0.0f, 1.0f, i == 6 ? 1.0f : 0.0f);
            const float* t = tints[i % 3];
            ZKGfxSetTintColor(t[0], t[1], t[2], t[3]);
            SetScaleAt(-300.0f + 45.0f * float(i), 0.0f, 40.0f, 40.0f);
            ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        }
        ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
        // No texture bound: the texture program samples nothing.
        ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
        SetScaleAt(0.0f, 200.0f, 50.0f, 50.0f);
        ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        // A row of one state that does merge.
        for (int i = 0; i < 10; ++i) Sprite(sheet, -300.0f + 60.0f * float(i), -200.0f, 25.0f, 25.0f, 0.25f, 0.5f);
    });
}

TEST_F(BatchTest, TransformsOfEveryKindMatchSeparateDraws) {
    ExpectSameMergedAndSeparate([this] {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
        for (int i = 0; i < 8; ++i) {
            const float a = 0.4f * float(i);
            ZKMtx33 m = {{{30.0f * std::cos(a), -20.0f * std::sin(a), -300.0f + 80.0f * float(i)},
                          {30.0f * std::sin(a), 20.0f * std::cos(a), 100.0f},
                          {0.0f, 0.0f, 1.0f}}};
            ZKGfxSetTransform(&m);
            ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        }
        const float m4[16] = {25, 5, 0, -100,  //
                              -5, 25, 0, -100,  //
                              0, 0, 1, 0,       //
                              0, 0, 0, 1};
        ZKGfxSetTransform3D(m4);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        ZKGfxSetPosition(150.5f, -120.25f);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        ZKGfxSetPosition(160.5f, -110.25f);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
    });
}

// Whatever reads or changes state outside the merged draws sees them finished first, in order.
TEST_F(BatchTest, InterruptionsKeepTheOrderOfDrawing) {
    ExpectSameMergedAndSeparate([this] {
        Sparks(-100.0f, 0.0f, 20, 3u);
        // A line over the sparks, then more sparks over the line.
        ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
        ZKGfxSetPosition(0.0f, 0.0f);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
        ZKGfxLine(-150.5f, 5.5f, 0, 1, 1, 1, 1, 50.5f, 5.5f, 0, 1, 1, 1, 1);
        Sparks(-90.0f, 0.0f, 20, 4u);
        // Blending changed behind the engine's back, as old game code did.
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
        ZKGfxSetTintColor(1.0f, 0.5f, 0.5f, 0.6f);
        SetScaleAt(100.0f, 0.0f, 40.0f, 40.0f);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SetScaleAt(110.0f, 10.0f, 40.0f, 40.0f);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
        // Drawn as lines: never merged, still after what came before.
        SetScaleAt(120.0f, 20.0f, 40.0f, 40.0f);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_LINE_STRIP);
        // A texture made between choosing an image and drawing leaves no texture bound.
        Sprite(sheet, 0.0f, -150.0f, 30.0f, 30.0f, 0.0f, 0.0f);
        ZKGfxTextureSet(sheet, 0.25f, 0.25f);
        const unsigned char white[4] = {255, 255, 255, 255};
        ZKGfxTexture* made = ZKGfxTextureLoadFromMemory(white, 1, 1);
        SetScaleAt(30.0f, -150.0f, 30.0f, 30.0f);
        ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        ZKGfxTextureUnload(made);
        // Filtering changed after a draw applies to later draws only.
        Sprite(sheet, -200.0f, -200.0f, 30.0f, 30.0f, 0.0f, 0.0f);
        ZKGfxSetTextureMode(ZK_TEXTURE_MODE_LINEAR);
        Sprite(sheet, -150.0f, -200.0f, 30.0f, 30.0f, 0.0f, 0.0f);
        ZKGfxTextureSet(sheet, 0.0f, 0.0f);
        ZKGfxSetTextureMode(ZK_TEXTURE_MODE_NEAREST);
        // Text flushes and restores the view.
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
        Sparks(200.0f, 200.0f, 10, 5u);
        ZKGfxPrint(0, "", 0, 0, 1.0f, 1.0f, 1.0f);
        Sparks(210.0f, 200.0f, 10, 6u);
    }, true);
}

TEST_F(BatchTest, CameraMoveTakesEffectAtTheNextModeChangeOnly) {
    ExpectSameMergedAndSeparate([this] {
        Sparks(0.0f, 0.0f, 10, 1u);
        ZKGfxSetCamPosition(50.0f, 20.0f);
        Sparks(0.0f, 40.0f, 10, 2u);  // same mode: old view
        Sprite(sheet, 0.0f, 0.0f, 20.0f, 20.0f, 0.0f, 0.0f);  // new view
        Sparks(0.0f, -40.0f, 10, 3u);
        ZKGfxSetCamPosition(0.0f, 0.0f);
    });
}

// Draws of one image with different tints, blend colours and transparencies stay one call.
TEST_F(BatchTest, DrawsOfOneImageMergeAcrossColourUniforms) {
    uint32_t calls = 0;
    const auto scene = [this] {
        for (int i = 0; i < 24; ++i) {
            ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
            ZKGfxTextureSet(sheet, 0.25f * float(i % 4), 0.25f * float(i / 4 % 4));
            ZKGfxSetTransparency(1.0f - 0.03f * float(i));
            ZKGfxSetBlendColor(0.2f, 0.9f, 0.4f, i % 3 == 0 ? 0.0f : 0.1f * float(i % 7));
            ZKGfxSetTintColor(1.0f - 0.02f * float(i), 0.5f + 0.02f * float(i), 1.0f, 1.0f - 0.01f * float(i));
            SetScaleAt(-330.0f + 28.0f * float(i), 10.0f * float(i % 5), 30.0f, 30.0f);
            ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
        }
        ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    };
    ExpectSameMergedAndSeparate(scene);
    Render(true, scene, &calls);
    EXPECT_EQ(calls, 1u);
}

// Untinted draws are merged without any colour arithmetic, and the offset is added per fragment as
// the texture program adds it: coordinates pushed past 1 and wrapped back sample the very same texels.
TEST_F(BatchTest, UntintedDrawsWithWrappingOffsetsMatchSeparateDrawsExactly) {
    const auto scene = [this] {
        for (int i = 0; i < 16; ++i) {
            Sprite(i < 8 ? sheet : other, -340.0f + 45.0f * float(i), 40.0f * float(i % 3) - 40.0f,
                   i == 5 ? -21.0f : 21.0f, 19.0f + float(i % 4), 0.9f + 0.25f * float(i), 1.75f - 0.5f * float(i % 2));
        }
    };
    const std::vector<unsigned char> separate = Render(false, scene);
    uint32_t calls = 0;
    const std::vector<unsigned char> merged = Render(true, scene, &calls);
    int at = -1;
    const int worst = MaxDifference(separate, merged, at);
    EXPECT_EQ(worst, 0) << "at pixel (" << at % 800 << ", " << at / 800 << ")";
    EXPECT_GT(LitPixels(merged), 5000);
    EXPECT_EQ(calls, 2u);
}

// An alpha-blended draw of a fully opaque image at full tint alpha and transparency writes its
// source colour; drawn unblended it gives the very same pixels. Everything else stays blended.
TEST_F(BatchTest, OpaqueImagesDrawUnblendedWithTheSamePixels) {
    std::vector<unsigned char> px = SheetPixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    ZKGfxTexture* opaque = ZKGfxTextureLoadFromMemory(px.data(), 16, 16);
    px[4 * 37 + 3] = 254;  // one texel short of opaque
    ZKGfxTexture* almost = ZKGfxTextureLoadFromMemory(px.data(), 16, 16);
    struct Layer {
        const char* what;
        ZKGfxTexture* image;
        int blend;
        float tintAlpha, transparency;
        bool unblended;
    };
    const Layer layers[] = {
        {"opaque", opaque, ZK_BLEND_MODE_ALPHA, 1.0f, 1.0f, true},
        {"tint alpha below 1", opaque, ZK_BLEND_MODE_ALPHA, 0.6f, 1.0f, false},
        {"transparency below 1", opaque, ZK_BLEND_MODE_ALPHA, 1.0f, 0.5f, false},
        {"additive", opaque, ZK_BLEND_MODE_ADD, 1.0f, 1.0f, false},
        {"one translucent texel", almost, ZK_BLEND_MODE_ALPHA, 1.0f, 1.0f, false},
        {"translucent image", sheet, ZK_BLEND_MODE_ALPHA, 1.0f, 1.0f, false},
    };
    for (const Layer& layer : layers) {
        const auto scene = [&] {
            // A coloured ground for the layer to cover, then the layer over part of it, twice.
            ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
            SetScaleAt(0.0f, 0.0f, 300.0f, 200.0f);
            ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
            for (int i = 0; i < 2; ++i) {
                ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
                ZKGfxSetBlendMode(layer.blend);
                ZKGfxTextureSet(layer.image, 0.25f * float(i), 0.0f);
                ZKGfxSetTransparency(layer.transparency);
                SetScaleAt(-60.0f + 150.0f * float(i), 20.0f, 120.0f, 90.0f);
                ZKGfxSetTintColor(1.0f, 0.8f, 0.9f, layer.tintAlpha);
                ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
            }
            // The caller's blending is what it set, whatever the merged draw used.
            EXPECT_TRUE(glIsEnabled(GL_BLEND)) << layer.what;
        };
        const std::vector<unsigned char> separate = Render(false, scene);
        const uint32_t before = gZKGfxCounters.unblendedDraws;
        const std::vector<unsigned char> merged = Render(true, scene);
        EXPECT_EQ(gZKGfxCounters.unblendedDraws - before, layer.unblended ? 2u : 0u) << layer.what;
        int at = -1;
        const int worst = MaxDifference(separate, merged, at);
        if (layer.unblended) {
            EXPECT_EQ(worst, 0) << layer.what << " at pixel (" << at % 800 << ", " << at / 800 << ")";
        } else {
            EXPECT_LE(worst, 1) << layer.what;
        }
    }
    ZKGfxTextureUnload(opaque);
    ZKGfxTextureUnload(almost);
}

TEST_F(BatchTest, PendingDrawsReachTheFrameAtFrameEnd) {
    gZKGfxBatching = true;
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
    const uint32_t before = gZKGfxCounters.drawCalls;
    for (int i = 0; i < 3; ++i) {
        SetScaleAt(-100.0f + 100.0f * float(i), 0.0f, 20.0f, 20.0f);
        ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
    }
    EXPECT_TRUE(ZKGfxBatchPending());
    EXPECT_EQ(gZKGfxCounters.drawCalls, before);
    ZKGfxEnd();
    EXPECT_FALSE(ZKGfxBatchPending());
    EXPECT_EQ(gZKGfxCounters.drawCalls, before + 1);
    // The uniforms hold what the callers set, not the neutral values of the merged draw.
    const GLuint program = gZKShaderPrograms[ZK_RENDER_MODE_COLOR];
    float world[16] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "uWorldMatrix"), world);
    EXPECT_EQ(world[0], 20.0f);
    EXPECT_EQ(world[12], 100.0f);
    ZKGfxStart();
}

}  // namespace

// A static layer drawn from an earlier frame's copy, mended where a few tiles changed, leaves exactly
// the pixels drawing it leaves; it is drawn afresh whenever anything else it depends on changed, and
// copied only once it came out the same two frames running.
TEST_F(BatchTest, StaticLayerFromLastFrameLeavesTheSamePixels) {
    std::vector<unsigned char> px = SheetPixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    ZKGfxTexture* picture = ZKGfxTextureLoadFromMemory(px.data(), 16, 16);
    struct World {
        float hoverGreen = 1.0f;  // one tile's tint
        float allGreen = 1.0f;    // every tile's
        float spreadGreen = 1.0f; // nine tiles' across the board, more than the rectangles mended apart
        float cameraX = 0.0f;
        float clearRed = 0.0f;
        bool drawFirst = false;   // something drawn between the clear and the layer
        bool lineInside = false;  // lines cannot wait in a layer
        bool merge = true;
    };
    // The play state's order: the picture, tiles over it, then what moves on top.
    const auto scene = [&](const World& w, bool layered) {
        return [&, layered] {
            if (w.drawFirst) Sprite(other, 300.0f, 250.0f, 20.0f, 20.0f, 0.0f, 0.0f);
            if (layered) ZKGfxStaticLayerBegin();
            Sprite(picture, 0.0f, 0.0f, 380.0f, 280.0f, 0.0f, 0.0f);
            const float hover[4] = {1.0f, w.hoverGreen, 1.0f, 0.7f};
            const float plain[4] = {1.0f, w.allGreen, 1.0f, 0.7f};
            const float spread[4] = {1.0f, w.spreadGreen, 1.0f, 0.7f};
            for (int i = 0; i < 30; ++i) {
                Sprite(sheet, -300.0f + float(i % 6) * 110.0f, 180.0f - float(i / 6) * 90.0f, 50.0f, 40.0f,
                       0.25f * float(i % 4), 0.0f, i == 7 ? hover : (i % 5 == 0 ? spread : plain));
            }
            // The board's own tiles are untextured, tinted and see-through.
            ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
            ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
            for (int i = 0; i < 12; ++i) {
                ZKGfxSetTintColor(1.0f, i == 4 ? w.hoverGreen : (i % 4 == 0 ? w.spreadGreen : w.allGreen), 1.0f, 0.7f);
                SetScaleAt(-250.0f + float(i % 4) * 150.0f, -120.0f + float(i / 4) * 60.0f, 45.0f, 25.0f);
                ZKGfxMeshDraw(coloured, ZK_MESH_DRAW_TRIANGLES);
            }
            if (w.lineInside) ZKGfxLine(-200.0f, -200.0f, 0.0f, 1, 1, 1, 1, 200.0f, -180.0f, 0.0f, 1, 1, 1, 1);
            if (layered) ZKGfxStaticLayerEnd();
            Sparks(-50.0f, 0.0f, 20, 3u);
            Sprite(other, 60.0f, -40.0f, 30.0f, 30.0f, 0.5f, 0.0f);
        };
    };
    struct Step {
        const char* what;
        World world;
        uint32_t kept, mended, copied;
    };
    World hover;
    hover.hoverGreen = 0.3f;
    World all;
    all.allGreen = 0.5f;
    World spread;
    spread.spreadGreen = 0.4f;
    World moved = hover;
    moved.cameraX = 25.0f;
    World reddened = moved;
    reddened.clearRed = 0.5f;
    World before = reddened;
    before.drawFirst = true;
    World line = reddened;
    line.lineInside = true;
    World unmerged = reddened;
    unmerged.merge = false;
    const Step steps[] = {
        {"first frame", World{}, 0, 0, 0},          {"same again", World{}, 0, 0, 1},
        {"and again", World{}, 1, 0, 0},            {"a tile's tint changed", hover, 1, 1, 0},
        {"same again", hover, 1, 1, 0},             {"the tint back", World{}, 1, 0, 0},
        {"nine tiles' tints changed", spread, 1, 1, 0},
        {"every tile's tint changed", all, 0, 0, 0}, {"same again", all, 0, 0, 1},
        {"camera moved", moved, 0, 0, 0},           {"clear colour changed", reddened, 0, 0, 0},
        {"same again", reddened, 0, 0, 1},          {"and again", reddened, 1, 0, 0},
        {"drawn before the layer", before, 0, 0, 0}, {"a line in it", line, 0, 0, 0},
        {"merging off", unmerged, 0, 0, 0},         {"back to the last kept", reddened, 0, 0, 0},
        {"same again", reddened, 0, 0, 1},
    };
    for (const Step& step : steps) {
        const World& w = step.world;
        ZKGfxSetBackgroundColor(w.clearRed, 0.0f, 0.0f);
        const auto render = [&](bool layered) {
            const uint32_t keptBefore = gZKGfxCounters.layersKept;
            const uint32_t copiedBefore = gZKGfxCounters.layersCopied;
            const uint32_t mendedBefore = gZKGfxCounters.layersMended;
            // Render() puts the camera home; the move reaches the view at the next mode change.
            const std::vector<unsigned char> frame = Render(w.merge, [&] {
                ZKGfxSetCamPosition(w.cameraX, 0.0f);
                scene(w, layered)();
            });
            return std::make_tuple(frame, gZKGfxCounters.layersKept - keptBefore,
                                   gZKGfxCounters.layersMended - mendedBefore,
                                   gZKGfxCounters.layersCopied - copiedBefore);
        };
        const auto [layered, kept, mended, copied] = render(true);
        EXPECT_EQ(kept, step.kept) << step.what;
        EXPECT_EQ(mended, step.mended) << step.what;
        EXPECT_EQ(copied, step.copied) << step.what;
        // The reference frame has no layer calls, so it leaves the kept copy alone.
        const auto [reference, ignoredKept, ignoredMended, ignoredCopied] = render(false);
        EXPECT_GT(LitPixels(reference), 100000) << step.what;
        EXPECT_TRUE(layered == reference) << step.what;
    }
    // A texture's filtering is part of its texels.
    ZKGfxSetBackgroundColor(0.5f, 0.0f, 0.0f);
    Render(true, [&] { ZKGfxSetCamPosition(25.0f, 0.0f); scene(reddened, true)(); });
    const uint32_t copiedBefore = gZKGfxCounters.layersCopied;
    ZKGfxTextureSet(picture, 0.0f, 0.0f);
    ZKGfxSetTextureMode(ZK_TEXTURE_MODE_LINEAR);
    ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
    const uint32_t keptBefore = gZKGfxCounters.layersKept;
    for (int i = 0; i < 2; ++i) Render(true, [&] { ZKGfxSetCamPosition(25.0f, 0.0f); scene(reddened, true)(); });
    EXPECT_EQ(gZKGfxCounters.layersKept - keptBefore, 0u);
    EXPECT_EQ(gZKGfxCounters.layersCopied - copiedBefore, 1u);
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    ZKGfxTextureUnload(picture);
}
