// SparkDisc.cpp -- sparks as one textured quad each: a disc image, so a spark costs two triangles.
#include "SparkDisc.h"

#include <cmath>
#include <vector>

#include "zorvik/ZKMath.h"

namespace {

// Enough texels that a spark's rim stays within a fraction of a pixel at the largest drawn size.
constexpr int kDiscSide = 128;

ZKGfxTexture* sDisc = nullptr;
int sDiscHolders = 0;

// The corner i of the 12-sided disc, computed as the old disc mesh computed its corners.
void Corner(int i, float* x, float* y) {
    const float a = static_cast<float>(i) * 2.0f * 3.1415925f / 12.0f;
    *x = 0.5f * ZKCos(a);
    *y = 0.5f * ZKSin(a);
}

// Inside (or on) the counter-clockwise 12-gon.
bool InsideDisc(float x, float y) {
    for (int i = 0; i < 12; ++i) {
        float x0, y0, x1, y1;
        Corner(i, &x0, &y0);
        Corner(i + 1, &x1, &y1);
        if ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) < 0.0f) return false;
    }
    return true;
}

}  // namespace

ZKGfxVertexList* BuildSparkDisc() {
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    ZKGfxMeshStart();
    ZKGfxTriAdd(-0.5f, -0.5f, kWhite, 0.0f, 1.0f,
                0.5f, -0.5f, kWhite, 1.0f, 1.0f,
                -0.5f, 0.5f, kWhite, 0.0f, 0.0f);
    ZKGfxTriAdd(0.5f, -0.5f, kWhite, 1.0f, 1.0f,
                0.5f, 0.5f, kWhite, 1.0f, 0.0f,
                -0.5f, 0.5f, kWhite, 0.0f, 0.0f);
    return ZKGfxMeshEnd();
}

ZKGfxTexture* SparkDiscAcquire() {
    if (sDisc == nullptr) {
        // Rows top first: row r holds v = (r + 0.5) / side, which the quad maps to y = 0.5 - v.
        std::vector<unsigned char> pixels(size_t(kDiscSide) * kDiscSide * 4, 255);
        for (int r = 0; r < kDiscSide; ++r) {
            for (int c = 0; c < kDiscSide; ++c) {
                const float x = (static_cast<float>(c) + 0.5f) / kDiscSide - 0.5f;
                const float y = 0.5f - (static_cast<float>(r) + 0.5f) / kDiscSide;
                pixels[(size_t(r) * kDiscSide + c) * 4 + 3] = InsideDisc(x, y) ? 255 : 0;
            }
        }
        sDisc = ZKGfxTextureLoadFromMemory(pixels.data(), kDiscSide, kDiscSide);
        if (sDisc == nullptr) return nullptr;
    }
    ++sDiscHolders;
    return sDisc;
}

void SparkDiscRelease() {
    if (sDiscHolders == 0) return;
    if (--sDiscHolders == 0) {
        ZKGfxTextureUnload(sDisc);
        sDisc = nullptr;
    }
}

void RenderSparkList(ZKGfxVertexList* quad, const ZKMtx33* transforms, const TintColor* tints, int count) {
    // The image is white and its alpha only cuts the disc out, so each spark shows its tint and
    // tint alpha inside the disc as a white vertex-coloured disc did.
    for (int i = 0; i < count; ++i) {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
        // Additive: src alpha, one. Through the engine, so its state tracking sees the change.
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ADD);
        ZKGfxTextureSet(sDisc, 0.0f, 0.0f);
        ZKGfxSetTransparency(1.0f);
        const TintColor& t = tints[i];
        ZKGfxSetTintColor(t.r, t.g, t.b, t.a);
        ZKGfxSetTransform(&transforms[i]);
        ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    }
}
