// GraphicsTestSupport.h -- a GL frame fixture, pixel read-back and small PNG writers for the graphics tests.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

using Rgba = std::array<int, 4>;

// Reads one pixel of the frame being drawn (window coordinates, origin bottom-left), after
// the draws still waiting to be merged.
inline Rgba ReadPixel(int x, int y) {
    ZKGfxFlush();
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

// The whole 800 by 600 frame being drawn, RGBA rows bottom first, after the pending draws.
inline std::vector<unsigned char> ReadFrame() {
    ZKGfxFlush();
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// How many pixels of an RGBA frame are not black.
inline int LitPixels(const std::vector<unsigned char>& p) {
    int n = 0;
    for (size_t i = 0; i < p.size(); i += 4) n += (p[i] | p[i + 1] | p[i + 2]) != 0;
    return n;
}

// The first count floats of a vertex buffer.
inline std::vector<float> BufferFloats(GLuint buffer, size_t count) {
    std::vector<float> out(count, -1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(float)), out.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

// Every channel within tol of the expected value (alpha of the frame is not compared).
inline ::testing::AssertionResult RgbNear(const Rgba& got, int r, int g, int b, int tol = 2) {
    if (std::abs(got[0] - r) <= tol && std::abs(got[1] - g) <= tol && std::abs(got[2] - b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << got[0] << ", " << got[1] << ", " << got[2]
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

// The game's sprite quad: (-1, -1) to (1, 1), v = 0 at the top, one colour at every corner.
inline ZKGfxVertexList* MakeQuad(uint32_t color, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f,
                                 float v1 = 1.0f) {
    ZKGfxTriAdd(-1.0f, -1.0f, color, u0, v1, 1.0f, -1.0f, color, u1, v1, -1.0f, 1.0f, color, u0, v0);
    ZKGfxTriAdd(1.0f, -1.0f, color, u1, v1, 1.0f, 1.0f, color, u1, v0, -1.0f, 1.0f, color, u0, v0);
    return ZKGfxMeshEnd();
}

// Scale by (sx, sy), then move to (x, y): the quad then covers x +- sx, y +- sy.
inline void SetScaleAt(float x, float y, float sx, float sy) {
    ZKMtx33 m = {{{sx, 0.0f, x}, {0.0f, sy, y}, {0.0f, 0.0f, 1.0f}}};
    ZKGfxSetTransform(&m);
}

// Writes an RGBA PNG, top row first.
inline bool WritePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

inline std::string TempPath(const std::string& name) {
    return std::string(ZK_TEST_BINARY_DIR) + "/gfx-test-" + name;
}

// One frame per test: engine up, black background, frame started; at the end no GL error may
// be left, and the frame is closed the engine's way.
class GfxFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TestEngineStart()) << "no window or GL context";
        // Tests may share a process: start each from the state ZKGfxInit leaves, camera home.
        ZKGfxSetCamPosition(0.0f, 0.0f);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
        ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        for (int mode : {ZK_RENDER_MODE_TEXTURE, ZK_RENDER_MODE_COLOR}) {
            ZKGfxSetRenderMode(mode);
            ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
            ZKGfxSetTransparency(1.0f);
            ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
        }
        ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
        ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
        ZKGfxStart();
    }
    void TearDown() override {
        if (!TestEngineStart()) return;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        ZKGfxEnd();
    }
    // Textured draws need their own tint and transparency: the texture program starts all zero.
    static void TextureModeWhite() {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
        ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
        ZKGfxSetTransparency(1.0f);
        ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
};
