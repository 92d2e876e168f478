// ProjectileTest.cpp -- the chase, the hit, old age and the boss's star rating.
#include "DefenceFixture.h"

namespace {

using ProjectileRules = DefenceTest;

// The target at (30, 40) is 50 units away, so a step of 5 covers a tenth of each axis and ends at
// (3, 4).
TEST_F(ProjectileRules, FirstMoveStepsFiveUnitsTowardsTheTarget) {
    Projectile arrow;
    arrow.Launch(0.0f, 0.0f);
    Monster* m = AddMonster(30.0f, 40.0f, 1, 5, 1.0f);
    // Update takes over the monster's position as the target and Move then steps towards it, so
    // Update has to come first. Only Move costs life.
    arrow.Update(m, nullptr);
    EXPECT_EQ(arrow.life, 300.0f) << "Update does not age the arrow";
    arrow.Move();
    EXPECT_FLOAT_EQ(arrow.position.x, 3.0f);
    EXPECT_FLOAT_EQ(arrow.position.y, 4.0f);
    EXPECT_EQ(arrow.life, 299.0f);
    EXPECT_EQ(arrow.transform.m[0][0], 5.0f);
    EXPECT_EQ(arrow.transform.m[0][2], arrow.position.x);
    EXPECT_EQ(arrow.transform.m[1][2], arrow.position.y);
    EXPECT_EQ(m->health, 5);
}

TEST_F(ProjectileRules, ArrowOnItsTargetPointStepsAlongPositiveX) {
    Projectile arrow;
    arrow.Launch(7.0f, -3.0f);
    // Arrow and target coincide, so there is no direction to normalise. The step still has its
    // full length and goes along x, from 7 to 12.
    arrow.targetPosition = {7.0f, -3.0f};
    arrow.Move();
    EXPECT_EQ(arrow.position.x, 12.0f);
    EXPECT_EQ(arrow.position.y, -3.0f);
}

TEST_F(ProjectileRules, LifeRunsOutAtTheThreeHundredthMove) {
    Projectile arrow;
    arrow.Launch(0.0f, 0.0f);
    // Life starts at 300 and each Move takes 1, so 299 moves leave 1 and the next one leaves 0.
    for (int i = 0; i < 299; ++i) {
        arrow.Move();
    }
    EXPECT_EQ(arrow.life, 1.0f);
    arrow.Move();
    EXPECT_EQ(arrow.life, 0.0f);
    arrow.Move();
    EXPECT_EQ(arrow.life, 0.0f) << "never below zero";
}

TEST_F(ProjectileRules, HitTakesOnePointAndEndsTheArrow) {
    Projectile arrow;
    arrow.Launch(0.0f, 0.0f);
    // Two units away is close enough for the boxes to overlap, so Update alone scores the hit; no
    // Move is needed.
    Monster* m = AddMonster(2.0f, 0.0f, 1, 3, 1.0f);
    arrow.Update(m, nullptr);
    EXPECT_EQ(m->health, 2);
    EXPECT_EQ(arrow.life, 0.0f);
    EXPECT_FALSE(gBossDefeated);
}

TEST_F(ProjectileRules, DeadTargetEndsTheArrowUntouched) {
    Projectile arrow;
    arrow.Launch(0.0f, 0.0f);
    // The monster starts with health 0. The arrow must end without taking a point, or health would
    // fall to -1.
    Monster* m = AddMonster(0.0f, 0.0f, 1, 0, 1.0f);
    arrow.Update(m, nullptr);
    EXPECT_EQ(m->health, 0);
    EXPECT_EQ(arrow.life, 0.0f);
}

TEST_F(ProjectileRules, WraithSizedBoxIsStruckOnlyWithinThreeUnits) {
    // Hit box +-0.5 against the arrow's +-2.5.
    for (float dx : {3.0f, 3.01f}) {
        // A new arrow for each distance, since a hit ends the one that made it.
        Projectile arrow;
        arrow.Launch(0.0f, 0.0f);
        Monster* m = AddMonster(dx, 0.0f, 2, 35, 0.5f);
        arrow.Update(m, nullptr);
        // The half sizes add up to 0.5 + 2.5 = 3. At exactly 3.0 the boxes touch and that counts
        // as a hit, 35 to 34; at 3.01 they do not.
        EXPECT_EQ(m->health, dx <= 3.0f ? 34 : 35) << dx;
    }
}

// The crystal's health at the moment the boss dies, and the ratings before and after.
struct RatingCase {
    const char* name;
    int crystalHealth;
    int starsBefore;   // gStarsEarned and the level's best before the kill
    int starsAfter;
    int bestAfter;
};

void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.name;
}

class BossRating : public ProjectileRules, public testing::WithParamInterface<RatingCase> {};

TEST_P(BossRating, KillingArrowRatesFromTheCrystal) {
    const RatingCase& c = GetParam();
    Crystal crystal;
    crystal.health = c.crystalHealth;
    gCurrentLevel = 3;
    gStarsEarned = c.starsBefore;
    // gLevelStars counts from 0, so level 3 is kept at index 2.
    gLevelStars[2] = c.starsBefore;

    Projectile arrow;
    arrow.Launch(0.0f, 0.0f);
    // One point of health, so this single arrow is the one that kills.
    Monster* boss = AddMonster(0.0f, 0.0f, 2, 1, 30.0f);
    arrow.Update(boss, &crystal);
    EXPECT_EQ(boss->health, 0);
    EXPECT_EQ(gStarsEarned, c.starsAfter);
    EXPECT_EQ(gLevelStars[2], c.bestAfter);
    EXPECT_TRUE(gBossDefeated);
    // Only the current level's best may change; the other five stay at 0.
    for (int level : {0, 1, 3, 4, 5}) {
        EXPECT_EQ(gLevelStars[level], 0) << "level index " << level;
    }
}

// The rows sit on both sides of each limit: 60 and up gives 3 stars, 25 to 59 gives 2, 1 to 24
// gives 1, and 0 or less leaves both numbers alone. In WorseWinKeepsTheBest a crystal at 30 earns
// 2 stars, but the stored best stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, BossRating,
    testing::Values(RatingCase{"Sixty", 60, 0, 3, 3}, RatingCase{"FiftyNine", 59, 0, 2, 2},
                    RatingCase{"TwentyFive", 25, 0, 2, 2}, RatingCase{"TwentyFour", 24, 0, 1, 1},
                    RatingCase{"One", 1, 0, 1, 1},
                    RatingCase{"ZeroKeepsTheRating", 0, 2, 2, 2},
                    RatingCase{"BelowZeroKeepsTheRating", -5, 0, 0, 0},
                    RatingCase{"WorseWinKeepsTheBest", 30, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileRules, EveryArrowAtADeadBossRatesAgainAndEnds) {
    Crystal crystal;
    crystal.health = 70;
    Projectile first;
    Projectile second;
    first.Launch(0.0f, 0.0f);
    second.Launch(500.0f, 0.0f);  // far from the boss
    Monster* boss = AddMonster(0.0f, 0.0f, 2, 1, 30.0f);
    first.Update(boss, &crystal);
    ASSERT_EQ(boss->health, 0);
    ASSERT_EQ(gStarsEarned, 3);

    // At 40 the rating would be 2, so a change from 3 to 2 shows that the second arrow rated
    // again. The flag is cleared for the same reason: only that arrow can set it again.
    crystal.health = 40;
    gBossDefeated = false;
    second.Update(boss, &crystal);
    // The arrow is 500 units from the boss and ends all the same, because a dead target needs no
    // hit.
    EXPECT_EQ(second.life, 0.0f);
    EXPECT_EQ(gStarsEarned, 2);
    EXPECT_TRUE(gBossDefeated);
}

TEST_F(ProjectileRules, SparkTrailStaysAroundTheArrowAndShrinks) {
    Projectile arrow;
    arrow.Launch(100.0f, 50.0f);
    // Each spark starts within 5 units of the launch point on both axes, at a random size of up to
    // 15.
    for (int i = 0; i < kProjectileSparks; ++i) {
        const ZKMtx33& p = arrow.sparkPlacements[i];
        EXPECT_GE(p.m[0][2], 95.0f);
        EXPECT_LE(p.m[0][2], 105.0f);
        EXPECT_GE(p.m[1][2], 45.0f);
        EXPECT_LE(p.m[1][2], 55.0f);
        EXPECT_EQ(p.m[0][0], 1.0f) << "placement is a pure translation";
        EXPECT_LE(arrow.sparkSizes[i].x, 15.0f);
    }
    // Copies, because the Update below overwrites both arrays.
    const ZKVec2 before = arrow.sparkSizes[0];
    const ZKMtx33 placed = arrow.sparkPlacements[0];
    Monster* m = AddMonster(1000.0f, 1000.0f, 1, 5, 1.0f);
    arrow.Update(m, nullptr);
    // Drawn at the size it had; stored half a unit smaller unless it was reborn.
    EXPECT_EQ(arrow.sparkTransforms[0].m[0][0], before.x);
    EXPECT_EQ(arrow.sparkTransforms[0].m[1][1], before.y);
    // A spark of 0.5 or less on either axis is used up by this shrink and gets new random values,
    // so the exact comparison holds only for larger ones.
    if (before.x > 0.5f && before.y > 0.5f) {
        EXPECT_EQ(arrow.sparkSizes[0].x, before.x - 0.5f);
        EXPECT_EQ(arrow.sparkTransforms[0].m[0][2], placed.m[0][2]);
    }
}

TEST_F(ProjectileRules, SparkRollsKeepTheirOrderAndCount) {
    const unsigned int seed = 77u;
    ZKRandSeed(seed);
    Projectile arrow;
    arrow.Launch(100.0f, 50.0f);
    // The next number after Launch marks how far the generator has moved. Drawing the same count
    // by hand from the same seed must reach the same number.
    const int afterLaunch = ZKRand();

    ZKRandSeed(seed);
    for (int i = 0; i < kProjectileSparks; ++i) {
        // Declarators in one declaration are evaluated from left to right, which fixes the order
        // of the draws. The first two give the width and height, the third gives y and the fourth
        // x.
        const float r1 = ZKRandFloat(), r2 = ZKRandFloat(), r3 = ZKRandFloat(), r4 = ZKRandFloat();
        ASSERT_EQ(arrow.sparkSizes[i].x, 15.0f * r1) << "spark " << i;
        ASSERT_EQ(arrow.sparkSizes[i].y, 15.0f * r2) << "spark " << i;
        ASSERT_EQ(arrow.sparkPlacements[i].m[0][2], 100.0f + 10.0f * r4 - 5.0f) << "spark " << i;
        ASSERT_EQ(arrow.sparkPlacements[i].m[1][2], 50.0f + 10.0f * r3 - 5.0f) << "spark " << i;
    }
    EXPECT_EQ(ZKRand(), afterLaunch) << "four draws per spark";

    // Either size running out respawns the spark around where the arrow is now; the others
    // draw nothing.
    arrow.position = {-40.0f, 20.0f};
    for (ZKVec2& size : arrow.sparkSizes) {
        // Large enough to survive one Update: 3 shrinks to 2.5.
        size = {3.0f, 3.0f};
    }
    // Each of these two sparks runs out on one axis only: 0.5 reaches exactly 0 and 0.25 falls
    // below it. Either one is enough for a respawn.
    arrow.sparkSizes[7] = {0.5f, 3.0f};
    arrow.sparkSizes[31] = {3.0f, 0.25f};
    // Too far away to be hit, so the Update only handles the trail.
    Monster* far = AddMonster(1000.0f, 1000.0f, 1, 5, 1.0f);
    ZKRandSeed(seed);
    arrow.Update(far, nullptr);
    const int afterUpdate = ZKRand();

    ZKRandSeed(seed);
    // In ascending order, as the sparks take their random numbers in turn; swapping the two would
    // compare the wrong draws.
    for (int i : {7, 31}) {
        const float r1 = ZKRandFloat(), r2 = ZKRandFloat(), r3 = ZKRandFloat(), r4 = ZKRandFloat();
        EXPECT_EQ(arrow.sparkSizes[i].x, 15.0f * r1) << "spark " << i;
        EXPECT_EQ(arrow.sparkSizes[i].y, 15.0f * r2) << "spark " << i;
        // The arrow was moved to (-40, 20) after launch, so these places show that a respawn uses
        // its present position and not the launch point.
        EXPECT_EQ(arrow.sparkTransforms[i].m[0][2], -40.0f + 10.0f * r4 - 5.0f) << "spark " << i;
        EXPECT_EQ(arrow.sparkTransforms[i].m[1][2], 20.0f + 10.0f * r3 - 5.0f) << "spark " << i;
    }
    EXPECT_EQ(arrow.sparkTransforms[7].m[0][0], 0.5f) << "drawn at the size it had";
    EXPECT_EQ(arrow.sparkTransforms[31].m[1][1], 0.25f);
    EXPECT_EQ(arrow.sparkSizes[8].x, 2.5f);
    EXPECT_EQ(ZKRand(), afterUpdate) << "only the two respawned sparks drew";
}

}  // namespace
