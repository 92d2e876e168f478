// SparkDrawTest.cpp -- the crystal's and the arrows' sparks as they reach the screen.
#include <GL/glew.h>

#include <array>
#include <vector>

#include "DefenceFixture.h"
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

}  // namespace
