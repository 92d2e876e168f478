// MonsterTest.cpp -- blink, pulse, tile choice, steps, the stuck rule, facing and the wraith's jumps.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Monster.h"
#include "TestEngine.h"
#include "Tile.h"
#include "WraithBoss.h"
#include "zorvik/ZKGraphics.h"

namespace {

// The play board as the build input leaves it: tile boxes at position +- 24.
TileList PlayBoard(int shape) {
    // The crystal's state and the tile boxes are filled in by hand, because Update finds a
    // monster's cell by box overlap and would have nothing to test against without them.
    TileList tiles = LayOutBoard(shape);
    tiles[kCrystalTile]->state = TILE_CRYSTAL;
    for (auto& t : tiles) {
        t->box.min = ZKVec2{t->position.x - 24.0f, t->position.y - 24.0f};
        t->box.max = ZKVec2{t->position.x + 24.0f, t->position.y + 24.0f};
    }
    return tiles;
}

// A monster with a kind's numbers but no images, so the rules run without GL.
void MakeKind(Monster& m, int health, float speed, float size) {
    // lastHealth is left alone, so the first Update meets a health it has not recorded yet. That
    // is why a fresh monster with 30 health blinks unless a test sets lastHealth too.
    m.health = health;
    m.maxHealth = health;
    m.speed = speed;
    m.size = size;
    m.role = 1;
}

class MonsterRulesTest : public testing::Test {
protected:
    TileList tiles = PlayBoard(3);
    Monster m;
    void SetUp() override {
        MakeKind(m, 5, 0.5f, 20.0f);
        m.position = tiles[5]->position;
    }
};

TEST_F(MonsterRulesTest, FreshFiveHealthMonsterDoesNotBlinkButThirtyHealthBlinksThreeTimes) {
    // Health of exactly 5 is exempt from the blink, even though it differs from the recorded
    // health.
    m.Update(tiles, 3);
    EXPECT_FALSE(m.hitBlink);
    EXPECT_EQ(m.tint.a, 1.0f);

    Monster king;
    MakeKind(king, 30, 1.0f, 30.0f);
    king.position = tiles[5]->position;
    int jumps = 0;
    int frames = 0;
    float alpha = 1.0f;
    // The blink starts inside the first Update, so hitBlink can be tested only afterwards. The
    // frame limit ends the loop if the blink does not stop.
    do {
        king.Update(tiles, 3);
        // Alpha falls during a fade, so a rise marks the jump back to full and the end of one
        // blink.
        jumps += king.tint.a > alpha ? 1 : 0;
        alpha = king.tint.a;
        ++frames;
    } while (king.hitBlink && frames < 1000);
    EXPECT_EQ(jumps, 3);
    EXPECT_EQ(king.blinkCount, 3u);
    EXPECT_EQ(king.tint.a, 1.0f);
}

TEST_F(MonsterRulesTest, HitBlinkFadesByATenthAndEndsAtTheThirdJump) {
    m.Update(tiles, 3);
    m.health = 4;
    float alpha = m.tint.a;
    int jumps = 0;
    // On frame 0 the hit has not been seen by an Update yet and hitBlink is still false, so that
    // frame is let through on its own.
    for (int frame = 0; frame < 200 && (frame == 0 || m.hitBlink); ++frame) {
        m.Update(tiles, 3);
        if (m.tint.a > alpha) {
            ++jumps;
            EXPECT_EQ(m.tint.a, 1.0f);
            // The alpha before a jump may be at most one step of 0.1 above zero, which shows that
            // the fade was not cut short.
            EXPECT_LE(alpha - 0.1f, 0.0f) << "jumped before reaching 0";
            // The first two jumps start another fade; the third clears hitBlink in the same
            // Update.
            EXPECT_EQ(m.hitBlink, jumps < 3) << frame;
        } else {
            EXPECT_NEAR(alpha - m.tint.a, 0.1f, 1e-5f) << frame;
            EXPECT_TRUE(m.hitBlink) << frame;
        }
        alpha = m.tint.a;
    }
    EXPECT_EQ(jumps, 3);
    EXPECT_FALSE(m.hitBlink);
    EXPECT_EQ(m.lastHealth, 4);
}

TEST_F(MonsterRulesTest, HitToExactlyFiveStartsNoBlinkAndTheNextHitDoes) {
    MakeKind(m, 30, 1.0f, 30.0f);
    m.lastHealth = 6;
    m.health = 5;
    m.Update(tiles, 3);
    EXPECT_FALSE(m.hitBlink);
    // The skipped hit is not recorded either. The next Update therefore compares 4 with 6, and it
    // is then that the blink starts and lastHealth catches up.
    EXPECT_EQ(m.lastHealth, 6);
    m.health = 4;
    m.Update(tiles, 3);
    EXPECT_TRUE(m.hitBlink);
    EXPECT_EQ(m.lastHealth, 4);
}

// The limit is strict: 14 of 30 pulses and 15 of 30 does not. For an odd maximum the half is not
// rounded down, as 2 of 5 is below 2.5.
struct PulseCase {
    const char* name;
    int health, maxHealth;
    bool pulses;
};
// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }
class PulseTest : public testing::TestWithParam<PulseCase> {};

TEST_P(PulseTest, GreenAndBlueCycleBetweenHalfAndOneOnlyBelowHalfHealth) {
    const PulseCase& c = GetParam();
    TileList tiles = PlayBoard(3);
    Monster m;
    MakeKind(m, c.maxHealth, 0.5f, 20.0f);
    m.health = c.health;
    m.lastHealth = c.health;  // no blink in the way
    m.position = tiles[5]->position;
    int drops = 0;
    float green = m.tint.g;
    for (int frame = 0; frame < 120; ++frame) {
        m.Update(tiles, 3);
        EXPECT_EQ(m.tint.g, m.tint.b);
        if (!c.pulses) {
            ASSERT_EQ(m.tint.g, 1.0f);
            continue;
        }
        if (m.tint.g < green) {
            ++drops;
            // The wrap lands on exactly 0.5, and the check below for less than 1 means that full
            // colour is not seen while the pulse runs.
            EXPECT_EQ(m.tint.g, 0.5f);
        } else {
            EXPECT_NEAR(m.tint.g - green, 0.01f, 1e-5f);
        }
        EXPECT_GE(m.tint.g, 0.5f);
        EXPECT_LT(m.tint.g, 1.0f);
        green = m.tint.g;
    }
    if (c.pulses) {
        // Green starts at 1, so frame 0 wraps to 0.5. Steps of 0.01 then reach 0.99 by frame 49
        // and wrap at frames 50 and 100; the next wrap, at 150, lies beyond the 120 frames.
        EXPECT_EQ(drops, 3);  // the first frame, then every 50 frames
    }
}

INSTANTIATE_TEST_SUITE_P(Health, PulseTest,
                         testing::Values(PulseCase{"TwoOfFive", 2, 5, true},
                                         PulseCase{"ExactlyHalfOfThirty", 15, 30, false},
                                         PulseCase{"FourteenOfThirty", 14, 30, true},
                                         PulseCase{"Full", 5, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonsterRulesTest, HighestIndexedOverlappingTileIsTheCell) {
    TileList board = PlayBoard(6);
    // Overlaps tile 45 (0, 0) and tile 54 (-10, -50).
    m.position = ZKVec2{5.0f, -25.0f};
    // The box is the position plus and minus 10, half the size of 20. This guards the premise: if
    // tile 45 did not overlap too, finding 54 would say nothing about which index wins.
    ASSERT_TRUE(BoxesOverlap(board[45]->box, BoundingBox{{-5, -35}, {15, -15}}));
    m.Update(board, 6);
    EXPECT_EQ(m.tileRow, 5.0f);
    EXPECT_EQ(m.tileColumn, 4.0f);
    EXPECT_EQ(m.lastStartTile, 54);
}

TEST_F(MonsterRulesTest, StepsAQuarterUnitTowardsTheNextCellAndFacesIt) {
    // Shape 3 from tile 5: the next cell is (1, 5), tile 15 at (50, 150), down and to the right.
    const ZKVec2 from = m.position;
    m.Update(tiles, 3);
    EXPECT_EQ(m.lastStartTile, 5);
    EXPECT_TRUE(m.replan);
    EXPECT_EQ(m.stuckFrames, 0);
    ASSERT_FALSE(m.path.empty());
    // The path is read from its back: the last entry is the next cell to walk to. Row 1 and column
    // 5 give index 15.
    EXPECT_EQ(m.path.back()->row * 10 + m.path.back()->column, 15);
    const float dx = m.position.x - from.x;
    const float dy = m.position.y - from.y;
    // The distance per Update is half the speed, so 0.5 gives 0.25 here, just as the wraith's 3.0
    // gives 1.5.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.25f, 1e-5f);
    // The slope is that of the line to the tile's centre, -50 / 30 or about -1.67, so the step
    // goes straight there and not along one axis.
    EXPECT_NEAR(dy / dx, (150.0f - 200.0f) / (50.0f - 20.0f), 1e-4f);
    // Target to the right: mirrored.
    EXPECT_EQ(m.transform.m[0][0], -20.0f);
    EXPECT_EQ(m.transform.m[1][1], 20.0f);
    EXPECT_EQ(m.transform.m[0][2], m.position.x);
    EXPECT_EQ(m.transform.m[1][2], m.position.y);
    // The box is the position +- size / 2 from before the step.
    EXPECT_EQ(m.box.min.x, from.x - 10.0f);
    EXPECT_EQ(m.box.max.y, from.y + 10.0f);
}

TEST_F(MonsterRulesTest, DrawnAsStoredWhileRightOfItsTarget) {
    // Right of the crystal the search heads left.
    TileList board = PlayBoard(6);
    m.position = board[57]->position;
    m.Update(board, 6);
    const Tile& target = *board[m.path.back()->row * 10 + m.path.back()->column];
    // Tile 57 is in column 7 and the crystal in column 5. The check makes sure that the target
    // really lies to the left, or the positive scale below would prove nothing.
    ASSERT_GT(m.position.x, target.position.x);
    EXPECT_EQ(m.transform.m[0][0], 20.0f);
}

TEST_F(MonsterRulesTest, OnTheCrystalTileItStaysAndCountsStuckFrames) {
    m.position = tiles[kCrystalTile]->position;
    for (int frame = 1; frame <= 10; ++frame) {
        m.Update(tiles, 3);
        EXPECT_EQ(m.stuckFrames, frame);
        EXPECT_EQ(m.lastStartTile, kCrystalTile);
        ASSERT_EQ(m.path.size(), 1u);  // (5, 5), (5, 5) less the start
        EXPECT_NEAR(m.position.x, 50.0f, 0.25f + 1e-5f);
        EXPECT_NEAR(m.position.y, -50.0f, 1e-4f);
        // It rocks across the centre; level with it counts as left of it: mirrored.
        EXPECT_EQ(m.transform.m[0][0], m.position.x > 50.0f ? 20.0f : -20.0f) << frame;
        // Each even frame undoes the step of the odd one before it, which puts the monster back on
        // the exact centre.
        if (frame % 2 == 0) {
            EXPECT_EQ(m.position.x, 50.0f) << frame;
        }
    }
}

TEST_F(MonsterRulesTest, WalledInForOneHundredTwentyFramesItWalksStraightToTheCrystal) {
    // With towers on tiles 14 and 15, tile 5 has no free neighbour to go on to, so the search
    // finds no real next cell and the stuck count grows on each Update.
    tiles[14]->state = TILE_TOWER_TIER1;
    tiles[15]->state = TILE_TOWER_TIER1;
    const ZKVec2 home = tiles[5]->position;
    // The loop stops after frame 119, the last on which the monster must stay within one step of
    // home. Frame 120 is run separately below.
    for (int frame = 1; frame < 120; ++frame) {
        m.Update(tiles, 3);
        ASSERT_EQ(m.stuckFrames, frame);
        ASSERT_NEAR(m.position.x, home.x, 0.25f + 1e-5f) << frame;
        ASSERT_NEAR(m.position.y, home.y, 1e-4f) << frame;
    }
    const ZKVec2 crystal = tiles[kCrystalTile]->position;
    auto distance = [&] {
        return std::hypot(crystal.x - m.position.x, crystal.y - m.position.y);
    };
    const float before = distance();
    m.Update(tiles, 3);
    EXPECT_EQ(m.stuckFrames, 120);
    // The distance shrinks by the full step length, so the move is aimed at the crystal itself and
    // passes over the blocked cells.
    EXPECT_NEAR(before - distance(), 0.25f, 1e-3f);
    // A real next cell resets the count.
    tiles[14]->state = TILE_FREE;
    m.Update(tiles, 3);
    EXPECT_EQ(m.stuckFrames, 0);
}

TEST_F(MonsterRulesTest, WithoutTilesItSearchesButDoesNotMove) {
    TileList none;
    const ZKVec2 from = m.position;
    m.Update(none, 3);
    EXPECT_EQ(m.position.x, from.x);
    EXPECT_EQ(m.position.y, from.y);
    // An Update that finds a tile leaves replan true, as in the step test above; with no tiles it
    // is false afterwards.
    EXPECT_FALSE(m.replan);
}

class WraithTest : public testing::Test {
protected:
    void SetUp() override {
        // Building a WraithBoss loads its image, so these tests need a GL context, unlike the
        // plain monsters above. A skip in SetUp keeps the test body from running.
        if (!TestEngineStart()) {
            GTEST_SKIP() << "no GL context";
        }
    }
    TileList tiles = PlayBoard(5);
};

struct TeleportCase {
    int health;
    int tile;
};
// The parameter comes in through WithParamInterface because WraithTest already derives from
// testing::Test; TestWithParam would add a second copy of that base.
class WraithTeleportTest : public WraithTest, public testing::WithParamInterface<TeleportCase> {};

TEST_P(WraithTeleportTest, AfterAnAttackItJumpsToTheTileOfItsHealth) {
    WraithBoss w;
    w.health = GetParam().health;
    w.lastHealth = w.health;
    // 20 units off on both axes is close enough to snap, so one Update both arrives at the crystal
    // and answers the attack mark with the jump.
    w.position = ZKVec2{tiles[kCrystalTile]->position.x + 20.0f, tiles[kCrystalTile]->position.y - 20.0f};
    w.useAltTexture = true;  // the crystal's attack mark
    w.Update(tiles, 5);
    EXPECT_FALSE(w.useAltTexture);
    EXPECT_EQ(w.position.x, tiles[GetParam().tile]->position.x);
    EXPECT_EQ(w.position.y, tiles[GetParam().tile]->position.y);
}

// Health 34 and 20 lead to the tile of the same number, while 35, 33 and 1 end up on other tiles.
INSTANTIATE_TEST_SUITE_P(Health, WraithTeleportTest,
                         testing::Values(TeleportCase{35, 99}, TeleportCase{34, 34}, TeleportCase{33, 99},
                                         TeleportCase{20, 20}, TeleportCase{1, 71}),
                         [](const auto& info) { return "Health" + std::to_string(info.param.health); });

TEST_F(WraithTest, FliesStraightAtOneAndAHalfUnitsAndSnapsOnlyWhenClose) {
    WraithBoss w;
    EXPECT_TRUE(w.flying);
    w.lastHealth = w.health;
    w.position = tiles[10]->position;  // its entry, off the board
    const ZKVec2 c = tiles[kCrystalTile]->position;
    const float start = std::hypot(c.x - w.position.x, c.y - w.position.y);
    w.useAltTexture = true;  // not arrived: no jump
    w.Update(tiles, 5);
    EXPECT_TRUE(w.useAltTexture);
    EXPECT_NEAR(start - std::hypot(c.x - w.position.x, c.y - w.position.y), 1.5f, 1e-3f);
    // The wraith's box is one unit wide although its size is 50, so the rule of position plus and
    // minus half the size does not hold for it.
    EXPECT_NEAR(w.box.max.x - w.box.min.x, 1.0f, 1e-4f);
    // 24.5 units off on both axes still snaps; 25 does not.
    w.useAltTexture = false;
    // The diagonal distance here is about 34.6, more than the 25 that fails below, so closeness is
    // judged on each axis and not by distance.
    w.position = ZKVec2{c.x + 24.5f, c.y + 24.5f};
    w.Update(tiles, 5);
    EXPECT_EQ(w.position.x, c.x);
    EXPECT_EQ(w.position.y, c.y);
    w.position = ZKVec2{c.x + 25.0f, c.y};
    w.Update(tiles, 5);
    EXPECT_NE(w.position.x, c.x);
}

}  // namespace
