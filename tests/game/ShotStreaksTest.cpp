// ShotStreaksTest.cpp -- the streak behind each arrow: where it lies, what reaches the screen, what it leaves alone.
#include <GL/glew.h>

#include <array>

#include "DefenceFixture.h"
#include "ShotStreaks.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Checks streaks first as plain arithmetic, comparing ShotStreakTail with a tail point worked out
// by hand for each motion, then on the rendered frame. The drawing tests hang arrows on towers,
// call DrawShotStreaks and either read single pixels back from a black frame or compare the
// arrow's fields. Arrows must be in a tower's projectiles before the draw call, and pixels are
// read only after it.
struct TailCase { const char* name; ZKVec2 position, target, tail; };
void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }
class ShotStreakTailTest : public testing::TestWithParam<TailCase> {};

TEST_P(ShotStreakTailTest, LiesBackAlongTheMotion) {
    const TailCase& c = GetParam();
    const ZKVec2 tail = ShotStreakTail(c.position, c.target);
    EXPECT_NEAR(tail.x, c.tail.x, 1e-4f);
    EXPECT_NEAR(tail.y, c.tail.y, 1e-4f);
}

constexpr float L = kShotStreakLength;
// In Diagonal the way to the target, (30, 40), is 50 long, so its direction is (0.6, 0.8) and the
// tail lies L times that behind the origin.
INSTANTIATE_TEST_SUITE_P(Motions, ShotStreakTailTest, testing::Values(
    TailCase{"FlyingRight", {10, 5}, {100, 5}, {10 - L, 5}},
    TailCase{"FlyingDown", {0, 0}, {0, -40}, {0, L}},
    TailCase{"Diagonal", {0, 0}, {30, 40}, {-0.6f * L, -0.8f * L}},
    // Move steps an arrow sitting on its target along +x.
    TailCase{"OnItsTarget", {7, 7}, {7, 7}, {7 - L, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

class ShotStreakDraw : public DefenceTest {
protected:
    void SetUp() override {
        DefenceTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it touches graphics.
        if (IsSkipped()) return;
        ZKGfxSetCamPosition(0.0f, 0.0f);
        ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
        ZKGfxStart();
        BuildBoard(1);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a skipped SetUp, when no frame was started.
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            ZKGfxEnd();
        }
        DefenceTest::TearDown();
    }
    static std::array<int, 3> PixelAt(int x, int y) {
        unsigned char p[4] = {0, 0, 0, 0};
        ZKGfxFlush();
        // World (0, 0) is pixel (400, 300) and both y axes point up, so world (-102, 50) reads
        // pixel (298, 350).
        glReadPixels(x + 400, y + 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    static Projectile* AddArrow(Tower* tower, ZKVec2 position, ZKVec2 target) {
        auto arrow = std::make_unique<Projectile>();
        arrow->position = position;
        arrow->targetPosition = target;
        // Taken before the move empties arrow; the tower owns the projectile, so the pointer lasts
        // only while it stays in the list.
        Projectile* raw = arrow.get();
        tower->projectiles.push_back(std::move(arrow));
        return raw;
    }
};

TEST_F(ShotStreakDraw, PaintsALightCoreBehindEachArrowAndNothingAhead) {
    Tower* a = AddTower<ArcherTower_Tier1>(11);
    Tower* b = AddTower<ArcherTower_Tier1>(88);
    AddArrow(a, {-100, 50}, {100, 50});   // flying right: streak to its left
    AddArrow(b, {100, -80}, {100, -200});  // flying down: streak above it
    // Read after the set-up, so only draws made by DrawShotStreaks could change it.
    const unsigned int generator = ZKRandState();
    DrawShotStreaks();
    EXPECT_EQ(ZKRandState(), generator) << "the streaks took numbers from the generator";

    const auto core = PixelAt(-100 - 2, 50);
    EXPECT_GT(core[0], 200);
    EXPECT_GT(core[1], 180);
    EXPECT_EQ(PixelAt(-100 + 6, 50), (std::array<int, 3>{0, 0, 0})) << "drawn ahead of the arrow";
    const auto above = PixelAt(100, -80 + 2);
    EXPECT_GT(above[0], 200);
    EXPECT_EQ(PixelAt(100, -80 - 6), (std::array<int, 3>{0, 0, 0}));
    // The tail ends kShotStreakLength above the arrow, so three units further must still be black.
    EXPECT_EQ(PixelAt(100, -80 + int(kShotStreakLength) + 3), (std::array<int, 3>{0, 0, 0})) << "longer than its length";
}

TEST_F(ShotStreakDraw, LeavesTheArrowsAsTheyWere) {
    Tower* t = AddTower<ArcherTower_Tier1>(11);
    Projectile* arrow = AddArrow(t, {3, 4}, {30, 40});
    arrow->life = 17.0f;
    DrawShotStreaks();
    EXPECT_EQ(arrow->position.x, 3.0f);
    EXPECT_EQ(arrow->position.y, 4.0f);
    EXPECT_EQ(arrow->targetPosition.x, 30.0f);
    EXPECT_EQ(arrow->life, 17.0f);
    EXPECT_EQ(t->projectiles.size(), 1u);
}

}  // namespace
