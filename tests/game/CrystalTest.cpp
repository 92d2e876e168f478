// CrystalTest.cpp -- strikes, loss, the health bar and flash, and the strike sparks.
#include <cmath>

#include "DefenceFixture.h"

namespace {

// Runs Crystal::Update against monsters put straight into the wave spawner's list and checks
// health, the loss flag, the health bar, the flash and the sparks. One Update does the whole
// chain: a monster that touches the strike box with a full attack timer takes health, empties its
// timer, lights the flash and launches the sparks, and the flash fade and spark movement follow in
// the same call. SetUp builds the crystal by hand at the origin, which keeps the expected numbers
// simple, and creates the health bars last because they are given its health.
class CrystalRules : public DefenceTest {
protected:
    void SetUp() override {
        DefenceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        gCrystal = std::make_unique<Crystal>();
        gCrystal->PlaceAt(0.0f, 0.0f);
        gCrystal->SetPositionScale(0.0f, 0.0f, gCrystal->scale);
        gCrystal->SetMesh();
        CreateHealthbars(gCrystal->health);
    }

    Healthbar& Bar() { return *gHealthbars[kHealthbarBar]; }
    Healthbar& Flash() { return *gHealthbars[kHealthbarFlash]; }
};

TEST_F(CrystalRules, TenOrdinaryStrikesHalveHealthAndLowerTheBar) {
    Monster* m = AddMonster(0.0f, 0.0f, 1);
    std::vector<int> strikeFrames;
    int last = gCrystal->health;
    // Ten strikes 102 frames apart end on frame 918, so the limit of 2000 only stops a loop in
    // which strikes fail to come.
    for (int frame = 0; frame < 2000 && gCrystal->health > 50; ++frame) {
        gCrystal->Update();
        if (gCrystal->health != last) {
            EXPECT_EQ(last - gCrystal->health, 5);
            EXPECT_TRUE(m->useAltTexture);
            EXPECT_EQ(m->attackTimer, 0.0f);
            strikeFrames.push_back(frame);
            last = gCrystal->health;
        }
    }
    ASSERT_EQ(strikeFrames.size(), 10u);
    EXPECT_EQ(strikeFrames.front(), 0) << "a new monster strikes at once";
    // The timer refills by 0.01 a frame; in float it passes 1.0 only after 101 steps.
    for (size_t i = 1; i < strikeFrames.size(); ++i) {
        // The strike empties the timer, 101 further updates fill it, and the update after those
        // strikes again: frames 0, 102, 204 and so on.
        EXPECT_EQ(strikeFrames[i] - strikeFrames[i - 1], 102) << "strike " << i;
    }
    EXPECT_EQ(gCrystal->health, 50);
    EXPECT_FALSE(gLevelLost);

    const ZKMtx33& t = Bar().transform;
    // The scale is half the bar's size, so a health of 50 gives a half height of 50, and the
    // centre at -50 keeps the lower end at -100.
    EXPECT_EQ(t.m[0][0], 10.0f);
    EXPECT_EQ(t.m[1][1], 50.0f);
    EXPECT_EQ(t.m[0][2], 350.0f);
    EXPECT_EQ(t.m[1][2], -50.0f);  // spans y -100..0
    EXPECT_EQ(Bar().tint.r, 0.0f);
    EXPECT_EQ(Bar().tint.g, 1.0f);
    EXPECT_EQ(Bar().tint.b, 0.0f);
}

TEST_F(CrystalRules, BossStrikeAtFiveGoesBelowZeroAndLoses) {
    gCrystal->health = 5;
    AddMonster(0.0f, 0.0f, 2);
    gCrystal->Update();
    // Role 2 takes 10 where role 1 takes 5, and the result is not clamped: 5 - 10 = -5. The bar
    // follows the negative value too.
    EXPECT_EQ(gCrystal->health, -5);
    EXPECT_TRUE(gLevelLost);
    EXPECT_EQ(Bar().transform.m[1][1], -5.0f);

    // A further strike changes only the monster; the loss stays.
    Monster* late = AddMonster(0.0f, 0.0f, 2);
    gCrystal->Update();
    EXPECT_EQ(gCrystal->health, -5);
    EXPECT_TRUE(late->useAltTexture);
    EXPECT_TRUE(gLevelLost);
}

TEST_F(CrystalRules, StrikeBoxTestIsInclusive) {
    // The strike box is +-1.5 around the centre; the monster box here is 2 wide.
    struct Case {
        const char* name;
        float x, y;
        bool strikes;
    };
    // Half of the strike box plus half of the monster box: at 2.5 the monster's near side lies
    // exactly on 1.5 and still touches. nextafter moves the centre by the smallest float step,
    // which is enough to miss.
    const float edge = 1.5f + 1.0f;
    const Case cases[] = {
        {"TouchesRightEdge", edge, 0.0f, true},
        {"TouchesCorner", -edge, edge, true},
        {"JustRightOfEdge", std::nextafter(edge, 10.0f), 0.0f, false},
        {"JustBelowEdge", 0.0f, -std::nextafter(edge, 10.0f), false},
    };
    for (const Case& c : cases) {
        // Each case starts with no other monster and full health, so any loss comes from the
        // monster under test.
        gWaveSpawner.monsters.clear();
        gCrystal->health = 100;
        Monster* m = AddMonster(c.x, c.y, 1, 5, 1.0f);
        gCrystal->Update();
        EXPECT_EQ(gCrystal->health != 100, c.strikes) << c.name;
        EXPECT_EQ(m->attackTimer, c.strikes ? 0.0f : 1.0f) << c.name;
    }
}

TEST_F(CrystalRules, FlashLightsAtAStrikeAndFadesOverHundredUpdates) {
    EXPECT_EQ(Flash().tint.a, 0.0f);
    AddMonster(0.0f, 0.0f, 1);
    gCrystal->Update();  // lit to 1.0, then the first fade step of this update
    EXPECT_FLOAT_EQ(Flash().tint.a, 0.99f);
    gWaveSpawner.monsters.clear();
    // Together with the first update this makes 100 fade steps. On paper 1.0 - 100 * 0.01 is zero,
    // but float steps leave a small rest, so one more update is needed to reach exactly 0.
    for (int i = 0; i < 99; ++i) {
        gCrystal->Update();
    }
    EXPECT_GT(Flash().tint.a, 0.0f);
    gCrystal->Update();
    EXPECT_EQ(Flash().tint.a, 0.0f);
    gCrystal->Update();
    EXPECT_EQ(Flash().tint.a, 0.0f) << "never below zero";
}

TEST_F(CrystalRules, StrikeWhileFlashingDoesNotRelight) {
    Monster* m = AddMonster(0.0f, 0.0f, 1);
    gCrystal->Update();
    // Fills the timer by hand so that the second strike falls in the very next update, while the
    // flash is still lit. A relight would show 0.99 again; going on with the fade gives 0.98.
    m->attackTimer = 1.0f;
    gCrystal->Update();
    EXPECT_EQ(gCrystal->health, 90);
    EXPECT_FLOAT_EQ(Flash().tint.a, 0.98f);
}

TEST_F(CrystalRules, SparksAreRebornAtFirstUpdateAndRiseOnAStrike) {
    gCrystal->Update();
    for (int i = 0; i < kCrystalSparks; ++i) {
        EXPECT_EQ(gCrystal->sparkSizes[i].x, gCrystal->sparkSizes[i].y);
        EXPECT_GT(gCrystal->sparkSizes[i].x, 0.0f) << "spark " << i << " was not reborn";
        EXPECT_LE(std::fabs(gCrystal->sparkPositions[i].x), 1.0f);
        EXPECT_EQ(gCrystal->sparkTransforms[i].m[0][0], gCrystal->sparkSizes[i].x);
        EXPECT_EQ(gCrystal->sparkTransforms[i].m[0][2], gCrystal->sparkPositions[i].x);
    }
    AddMonster(0.0f, 0.0f, 1);
    gCrystal->Update();
    EXPECT_TRUE(gCrystal->struck);
    int launched = 0;
    for (int i = 0; i < kCrystalSparks; ++i) {
        const ZKVec2 v = gCrystal->sparkVelocities[i];
        if (v.x != 0.0f || v.y != 0.0f) {
            ++launched;
            EXPECT_LE(std::fabs(v.x), 1.5f);
            // Launched upwards (0..4), then slowed by 0.5 in the same update.
            EXPECT_GE(v.y, -0.5f);
            EXPECT_LE(v.y, 3.5f);
        }
    }
    EXPECT_GT(launched, 40);
}

TEST_F(CrystalRules, CreateCrystalStandsOnTileFiftyFive) {
    // The board must exist first, since CreateCrystal takes its place from the crystal tile and
    // changes that tile's state. It also replaces the crystal made in SetUp.
    BuildBoard(6);
    CreateCrystal();
    const Tile& tile = *gTiles[kCrystalTile];
    EXPECT_EQ(tile.state, TILE_CRYSTAL);
    EXPECT_EQ(gCrystal->position.x, tile.position.x);
    EXPECT_EQ(gCrystal->position.y, tile.position.y);
    EXPECT_EQ(gCrystal->transform.m[0][0], 30.0f);
    EXPECT_EQ(gCrystal->transform.m[0][2], tile.position.x);
    EXPECT_NE(gCrystal->mesh, nullptr);
}

// Repeats the crystal's random rolls by hand from the same seed, so a roll added, dropped or moved
// in Update shows up as a different spark or a different number afterwards. The crystal stands
// away from the origin, which shows that sparks are placed relative to it.
TEST_F(CrystalRules, SparkRollsKeepTheirOrderAndCount) {
    const unsigned int seed = 4321u;
    Crystal crystal;
    crystal.PlaceAt(10.0f, -20.0f);

    // First update: two movement rolls, then three for the rebirth (size, x, y), per spark.
    ZKRandSeed(seed);
    crystal.Update();
    // One extra roll marks how far the generator has advanced. The replay below must arrive at the
    // same number, which checks the count of rolls as well as their values.
    const int afterRebirth = ZKRand();
    ZKRandSeed(seed);
    for (int i = 0; i < kCrystalSparks; ++i) {
        // The two movement rolls are drawn and thrown away: a new spark has no velocity, and the
        // rebirth overwrites its position anyway.
        ZKRandFloat();
        ZKRandFloat();
        const float s = 12.0f * ZKRandFloat();
        const float x = 10.0f + 2.0f * ZKRandFloat() - 1.0f;
        const float y = -20.0f + 2.0f * ZKRandFloat() - 1.0f;
        ASSERT_EQ(crystal.sparkSizes[i].x, s) << "spark " << i;
        ASSERT_EQ(crystal.sparkSizes[i].y, s) << "spark " << i;
        ASSERT_EQ(crystal.sparkPositions[i].x, x) << "spark " << i;
        ASSERT_EQ(crystal.sparkPositions[i].y, y) << "spark " << i;
    }
    EXPECT_EQ(ZKRand(), afterRebirth);

    // A strike: sparks still rising keep their velocity and draw nothing for it; the others
    // draw x then y. Then every spark moves by two rolls; none is reborn.
    ZKVec2 before[kCrystalSparks];
    for (int i = 0; i < kCrystalSparks; ++i) {
        // A size above zero keeps every spark alive, so no rebirth rolls mix into this part.
        crystal.sparkSizes[i] = {5.0f, 5.0f};
        crystal.sparkVelocities[i] = {0.0f, i % 3 == 0 ? 2.0f : -1.0f};
        before[i] = crystal.sparkPositions[i];
    }
    AddMonster(10.0f, -20.0f, 1);
    // Seeded after the monster is added, so that nothing in its creation can use up rolls before
    // Update.
    ZKRandSeed(seed);
    crystal.Update();
    ASSERT_EQ(crystal.health, 95);
    const int afterStrike = ZKRand();

    ZKRandSeed(seed);
    ZKVec2 v[kCrystalSparks];
    // Launching and moving need separate loops, because Update draws the launch rolls of all
    // sparks before the first movement roll. Joined into one loop, the rolls would go to the wrong
    // sparks.
    for (int i = 0; i < kCrystalSparks; ++i) {
        v[i] = {0.0f, i % 3 == 0 ? 2.0f : -1.0f};
        if (v[i].y <= 0.0f) {
            const float r1 = ZKRandFloat();
            const float r2 = ZKRandFloat();
            v[i] = {3.0f * r1 - 1.5f, 4.0f * r2};
        }
    }
    for (int i = 0; i < kCrystalSparks; ++i) {
        // The slowing comes before the move: a spark rising at 2.0 drops to 1.5 and then climbs by
        // 1.5 times its roll.
        v[i].y -= 0.5f;
        const float x = before[i].x + v[i].x * ZKRandFloat();
        const float y = before[i].y + v[i].y * ZKRandFloat();
        EXPECT_EQ(crystal.sparkVelocities[i].x, v[i].x) << "spark " << i;
        EXPECT_EQ(crystal.sparkVelocities[i].y, v[i].y) << "spark " << i;
        EXPECT_EQ(crystal.sparkPositions[i].x, x) << "spark " << i;
        EXPECT_EQ(crystal.sparkPositions[i].y, y) << "spark " << i;
    }
    EXPECT_EQ(ZKRand(), afterStrike);
}

}  // namespace
