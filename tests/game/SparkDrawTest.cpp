// SparkDrawTest.cpp -- the crystal's and the arrows' sparks as they reach the screen.
#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "DefenceFixture.h"
#include "SparkDisc.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"

namespace {

class SparkDraw : public DefenceTest {
protected:
    void SetUp() override {
        DefenceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ZKGfxSetCamPosition(0.0f, 0.0f);
        ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
        ZKGfxStart();
    }

    void TearDown() override {
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            ZKGfxEnd();
        }
        DefenceTest::TearDown();
    }

    struct Lit {
        int count = 0;
        bool redLeads = true;   // red >= green and red >= blue everywhere
        bool blueLeads = true;  // red 0 and blue >= green everywhere
    };

    // Pixels of a square of +-half world units around (x, y); the window is 800 by 600 with
    // the world's origin at its centre.
    static Lit Inspect(int x, int y, int half) {
        const int side = 2 * half;
        std::vector<unsigned char> p(static_cast<size_t>(side * side * 4));
        ZKGfxFlush();  // merged draws reach the frame only when flushed
        glReadPixels(x + 400 - half, y + 300 - half, side, side, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        Lit lit;
        for (size_t i = 0; i < p.size(); i += 4) {
            const int r = p[i], g = p[i + 1], b = p[i + 2];
            if (r + g + b == 0) {
                continue;
            }
            ++lit.count;
            lit.redLeads = lit.redLeads && r >= g && r >= b;
            lit.blueLeads = lit.blueLeads && r == 0 && b >= g;
        }
        return lit;
    }

    // One pixel at world point (x, y).
    static std::array<int, 3> PixelAt(int x, int y) {
        unsigned char p[4] = {0, 0, 0, 0};
        ZKGfxFlush();
        glReadPixels(x + 400, y + 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    // Only spark `lit` of a trail shows, as a disc of radius 20 at (x, y).
    static void ShowOnlySpark(ZKMtx33* transforms, int count, int lit, float x, float y) {
        for (int i = 0; i < count; ++i) {
            transforms[i] = ZKMtx33{};
        }
        ZKMtx33Scale(&transforms[lit], 40.0f, 40.0f);
        ZKMtx33TransApply(&transforms[lit], &transforms[lit], x, y);
    }

    // A colour level, within rounding.
    static void ExpectLevel(int actual, float expected, const char* what) {
        EXPECT_NEAR(actual, expected * 255.0f, 1.5f) << what;
    }
};

TEST_F(SparkDraw, CrystalSparksGlowBlueGreenAroundItsCentre) {
    Crystal crystal;
    crystal.PlaceAt(-100.0f, 50.0f);
    crystal.Update();
    crystal.DrawSparks();
    const Lit lit = Inspect(-100, 50, 10);
    EXPECT_GT(lit.count, 0);
    EXPECT_TRUE(lit.blueLeads);
    EXPECT_EQ(Inspect(100, 50, 10).count, 0) << "nothing drawn away from the crystal";
}

TEST_F(SparkDraw, ArrowSparksGlowRedAroundTheArrowAndAddUp) {
    Projectile arrow;
    arrow.Launch(150.0f, -80.0f);
    Monster* far = AddMonster(-300.0f, 250.0f, 1, 5, 1.0f);
    arrow.Update(far, nullptr);
    arrow.DrawSparks();
    const Lit lit = Inspect(150, -80, 14);
    EXPECT_GT(lit.count, 0);
    EXPECT_TRUE(lit.redLeads);
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(dst, GL_ONE) << "additive blending";
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// Additive onto black with a white disc: the pixel is the tint's colour times its alpha.
TEST_F(SparkDraw, TintRollsComeInTheirOrderAndCount) {
    const unsigned int seed = 7u;  // rolls far apart, alpha high
    const int lit = kProjectileSparks - 1;
    ZKGfxSetTransparency(1.0f);
    ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);

    Projectile arrow;
    ShowOnlySpark(arrow.sparkTransforms, kProjectileSparks, lit, 100.0f, 0.0f);
    ZKRandSeed(seed);
    arrow.DrawSparks();
    const int afterArrow = ZKRand();
    ZKRandSeed(seed);
    for (int i = 0; i < 3 * lit; ++i) {
        ZKRand();
    }
    const float a = ZKRandFloat(), b = ZKRandFloat(), g = ZKRandFloat();
    EXPECT_EQ(ZKRand(), afterArrow) << "three draws per spark";
    const std::array<int, 3> red = PixelAt(100, 0);
    ExpectLevel(red[0], a, "arrow red");
    ExpectLevel(red[1], g * a, "arrow green");
    ExpectLevel(red[2], b * a, "arrow blue");

    Crystal crystal;
    ShowOnlySpark(crystal.sparkTransforms, kCrystalSparks, lit, -100.0f, 0.0f);
    ZKRandSeed(seed);
    crystal.DrawSparks();
    const int afterCrystal = ZKRand();
    ZKRandSeed(seed);
    for (int i = 0; i < 2 * lit; ++i) {
        ZKRand();
    }
    const float ca = ZKRandFloat(), cg = ZKRandFloat();
    EXPECT_EQ(ZKRand(), afterCrystal) << "two draws per spark";
    const std::array<int, 3> blue = PixelAt(-100, 0);
    ExpectLevel(blue[0], 0.0f, "crystal red");
    ExpectLevel(blue[1], cg * ca, "crystal green");
    ExpectLevel(blue[2], ca, "crystal blue");
}

// The 12-gon the sparks were once built from: corner i at angle i * 2 * 3.1415925 / 12, radius 0.5.
void DiscCorner(int i, float* x, float* y) {
    const float a = static_cast<float>(i) * 2.0f * 3.1415925f / 12.0f;
    *x = 0.5f * static_cast<float>(std::cos(static_cast<double>(a)));
    *y = 0.5f * static_cast<float>(std::sin(static_cast<double>(a)));
}

bool InsideDiscShape(float x, float y) {
    for (int i = 0; i < 12; ++i) {
        float x0, y0, x1, y1;
        DiscCorner(i, &x0, &y0);
        DiscCorner(i + 1, &x1, &y1);
        if ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) < 0.0f) return false;
    }
    return true;
}

// A trail drawn as quads with the disc image looks like the same trail drawn as 12-triangle discs
// in vertex colours: within one colour level per spark layer everywhere, except at pixels on a
// spark's rim (a pixel whose neighbours lie on both sides of some spark's edge), where a pixel may
// fall to the other side (taking or losing that spark's colour); those stay under 2 % of the lit pixels.
TEST_F(SparkDraw, QuadSparksMatchTheTwelveTriangleDiscsBarTheirRims) {
    ZKGfxMeshStart();
    for (int i = 0; i < 12; ++i) {
        float x0, y0, x1, y1;
        DiscCorner(i, &x0, &y0);
        DiscCorner(i + 1, &x1, &y1);
        ZKGfxTriAdd(0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f, x0, y0, 0xFFFFFFFFu, 0.0f, 0.0f, x1, y1, 0xFFFFFFFFu, 0.0f, 0.0f);
    }
    ZKGfxVertexList* disc = ZKGfxMeshEnd();
    ZKGfxVertexList* quad = BuildSparkDisc();
    ASSERT_NE(SparkDiscAcquire(), nullptr);

    // Sizes from a pixel to 40, stretched ones too, at fractional places; tints as the rolls make them.
    constexpr int kSparks = 120;
    std::vector<ZKMtx33> transforms(kSparks);
    std::vector<TintColor> tints(kSparks);
    ZKRandSeed(99u);
    for (int i = 0; i < kSparks; ++i) {
        const float sx = 1.0f + 39.0f * ZKRandFloat();
        const float sy = i % 3 == 0 ? sx : 1.0f + 39.0f * ZKRandFloat();
        ZKMtx33Scale(&transforms[i], sx, sy);
        ZKMtx33TransApply(&transforms[i], &transforms[i], 700.0f * ZKRandFloat() - 350.0f,
                          500.0f * ZKRandFloat() - 250.0f);
        tints[i] = TintColor{1.0f, ZKRandFloat(), ZKRandFloat(), ZKRandFloat()};
    }
    const auto frame = [&](bool quads) {
        ZKGfxStart();
        if (quads) {
            RenderSparkList(quad, transforms.data(), tints.data(), kSparks);
        } else {
            for (int i = 0; i < kSparks; ++i) {
                ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
                ZKGfxSetBlendMode(ZK_BLEND_MODE_ADD);
                ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
                ZKGfxSetTintColor(tints[i].r, tints[i].g, tints[i].b, tints[i].a);
                ZKGfxSetTransform(&transforms[i]);
                ZKGfxMeshDraw(disc, ZK_MESH_DRAW_TRIANGLES);
            }
        }
        std::vector<unsigned char> p(800 * 600 * 4);
        ZKGfxFlush();
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    };
    const std::vector<unsigned char> old = frame(false);
    const std::vector<unsigned char> now = frame(true);

    // How many sparks cover a pixel centre, and whether it sits on some spark's rim.
    const auto look = [&](int px, int py, bool* rim) {
        int layers = 0;
        *rim = false;
        for (int i = 0; i < kSparks; ++i) {
            const ZKMtx33& m = transforms[i];
            const auto inside = [&](float dx, float dy) {
                const float x = static_cast<float>(px) + 0.5f + dx - 400.0f;
                const float y = static_cast<float>(py) + 0.5f + dy - 300.0f;
                return InsideDiscShape((x - m.m[0][2]) / m.m[0][0], (y - m.m[1][2]) / m.m[1][1]);
            };
            const bool centre = inside(0.0f, 0.0f);
            layers += centre;
            for (float d : {-1.0f, 1.0f}) {
                *rim = *rim || inside(d, 0.0f) != centre || inside(0.0f, d) != centre;
            }
        }
        return layers;
    };
    int lit = 0, rimDifferences = 0;
    for (int py = 0; py < 600; ++py) {
        for (int px = 0; px < 800; ++px) {
            const size_t i = (size_t(py) * 800 + px) * 4;
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(old[i + c]) - int(now[i + c])));
            lit += (old[i] | old[i + 1] | old[i + 2]) != 0;
            if (worst <= 1) continue;
            bool rim = false;
            const int layers = look(px, py, &rim);
            if (rim) {
                ++rimDifferences;
            } else {
                EXPECT_LE(worst, std::max(1, layers)) << "off the rims at (" << px << ", " << py << ")";
            }
        }
    }
    EXPECT_GT(lit, 20000);
    EXPECT_LT(rimDifferences, lit * 2 / 100) << "of " << lit << " lit pixels";
    ZKGfxStart();

    SparkDiscRelease();
    ZKGfxMeshFree(quad);
    ZKGfxMeshFree(disc);
}

}  // namespace
