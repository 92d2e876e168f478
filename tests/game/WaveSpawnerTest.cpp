// WaveSpawnerTest.cpp -- spawn rolls, wave timing, the countdown and removal of the dead.
#include <limits>
#include <ostream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "BeachGoblin.h"
#include "BeachGoblinKing.h"
#include "Globals.h"
#include "Goblin.h"
#include "GoblinKing.h"
#include "SpiderBoss.h"
#include "Spiderling.h"
#include "TestEngine.h"
#include "Tile.h"
#include "WaveSpawner.h"
#include "WraithBoss.h"
#include "Yeti.h"
#include "zorvik/ZKMath.h"

namespace {

// Checks the wave spawner through the shared globals the game itself uses: the tests set the level
// and wave number, call StartWave, then run Update or WaveStep frame by frame and read back
// monsters, counts and timers. The roll, count and countdown tests need no engine, while those
// that create monsters use a fixture that starts it. Since the globals outlive a test, each test
// that changes them starts from this reset. It zeroes the frame counter separately because Reset
// leaves that running, as the last test relies on.
void ResetWaveGlobals() {
    gWaveSpawner.Reset();
    gWaveSpawner.frameCounter = 0.0f;
    gWaveNumber = 0;
    gCountdownActive = false;
    gCountdownTimer = 0.0f;
    gCountdownSeconds = 0;
    gLevelCleared = false;
    gDeltaTime = 0.0f;
}

struct RollCase {
    int level;
    int roll;
    int tile;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RollCase; without it a failing case prints as raw bytes.
void PrintTo(const RollCase& c, std::ostream* os) { *os << "level " << c.level << " roll " << c.roll; }
class SpawnRollTest : public testing::TestWithParam<RollCase> {};

TEST_P(SpawnRollTest, PicksTheTileOfTheRange) {
    EXPECT_EQ(WaveSpawnTile(GetParam().level, GetParam().roll), GetParam().tile);
}

// The rolls sit on both sides of each change of tile, so a limit moved by one fails. Level 2, for
// example, gives tile 5 up to roll 39, tile 90 for 40 to 74 and tile 99 from 75. On level 6 the
// first five ranges end at 13, 28, 43, 58 and 73, and the last takes the rest up to 100.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SpawnRollTest,
    testing::Values(RollCase{1, 0, 5}, RollCase{1, 100, 5},
                    RollCase{2, 0, 5}, RollCase{2, 39, 5}, RollCase{2, 40, 90}, RollCase{2, 74, 90},
                    RollCase{2, 75, 99}, RollCase{2, 100, 99},
                    RollCase{3, 24, 1}, RollCase{3, 25, 9}, RollCase{3, 49, 9}, RollCase{3, 50, 90},
                    RollCase{3, 74, 90}, RollCase{3, 75, 99}, RollCase{4, 100, 99}, RollCase{5, 100, 99},
                    RollCase{5, 39, 5}, RollCase{5, 40, 90},
                    RollCase{6, 0, 3}, RollCase{6, 13, 3}, RollCase{6, 14, 7}, RollCase{6, 28, 7},
                    RollCase{6, 29, 50}, RollCase{6, 43, 50}, RollCase{6, 44, 59}, RollCase{6, 58, 59},
                    RollCase{6, 59, 92}, RollCase{6, 73, 92}, RollCase{6, 74, 97}, RollCase{6, 99, 97},
                    RollCase{6, 100, 97}),
    [](const auto& info) {
        // Test names must be unique and hold only letters, digits and underscores, for example
        // Level2Roll39, so a level and roll pair may be listed just once.
        return "Level" + std::to_string(info.param.level) + "Roll" + std::to_string(info.param.roll);
    });

TEST(WaveSpawnerTest, BossTilesAndOrdinarySpawnTilesLieWhereTheyShould) {
    // Level 1 has no boss, and -1 says so; it must not be used as an index into gTiles.
    EXPECT_EQ(WaveBossTile(1), -1);
    for (int level = 2; level <= 4; ++level) {
        EXPECT_EQ(WaveBossTile(level), 5);
    }
    EXPECT_EQ(WaveBossTile(5), 10);
    EXPECT_EQ(WaveBossTile(6), 10);
    // Goes through all 101 rolls of each level, so a tile number that is missing from that level's
    // board shape cannot hide between the boundary cases above.
    for (int level = 1; level <= 6; ++level) {
        for (int roll = 0; roll <= 100; ++roll) {
            EXPECT_TRUE(TileOnShape(BoardShapeForLevel(level), WaveSpawnTile(level, roll)))
                << level << " " << roll;
        }
    }
}

TEST(WaveSpawnerTest, StartWaveSetsTheCountsOfTheWaveAndKeepsTheFrameCounter) {
    ResetWaveGlobals();
    // Covers a regular wave, a boss wave, level 1's empty third wave and wave 0, where no wave has
    // begun and both counts must be 0.
    const struct {
        int level, wave;
        unsigned regular, boss;
    } cases[] = {{1, 1, 3, 0}, {1, 3, 0, 0}, {2, 2, 5, 0}, {2, 3, 0, 1}, {4, 1, 7, 0},
                 {5, 2, 8, 0}, {6, 1, 11, 0}, {6, 3, 0, 1}, {3, 0, 0, 0}};
    for (const auto& c : cases) {
        gCurrentLevel = c.level;
        gWaveNumber = c.wave;
        // Stale values, as a finished earlier wave would leave them, so the checks below prove
        // that StartWave clears them rather than finding them already clear.
        gWaveSpawner.spawnFinished = true;
        gWaveSpawner.regularSpawned = 9;
        gWaveSpawner.frameCounter = 123.0f;
        gWaveSpawner.StartWave();
        EXPECT_EQ(gWaveSpawner.regularCount, c.regular) << c.level << "/" << c.wave;
        EXPECT_EQ(gWaveSpawner.bossCount, c.boss) << c.level << "/" << c.wave;
        EXPECT_EQ(gWaveSpawner.regularSpawned, 0u);
        EXPECT_FALSE(gWaveSpawner.spawnFinished);
        EXPECT_EQ(gWaveSpawner.frameCounter, 123.0f);
    }
    ResetWaveGlobals();
}

TEST(WaveStepTest, CountdownShowsThreeTwoOneAndStartsTheWaveStrictlyAfterThreeSeconds) {
    ResetWaveGlobals();
    gCurrentLevel = 1;
    gCountdownActive = true;
    // A quarter second is exact in binary, so twelve frames add up to exactly 3.0 and the equality
    // check on the timer holds.
    gDeltaTime = 0.25f;
    std::vector<int> digits;
    int waveStarts = 0;
    WaveStepHooks hooks;
    hooks.onWaveStart = [&] {
        ++waveStarts;
        // Before StartWave: the wave number has moved on, the counts not yet.
        EXPECT_EQ(gWaveNumber, 1);
        EXPECT_EQ(gCountdownTimer, 0.0f);
        EXPECT_EQ(gWaveSpawner.regularCount, 0u);
    };
    for (int frame = 0; frame < 13; ++frame) {
        // The digit is taken before the step advances the timer. Frames 0 to 3 therefore see 0 to
        // 0.75 s and show 3, frame 8 sees 2.0 s and shows 1, and frame 12 still sees 3.0 s and
        // shows 1 before its step reaches 3.25 s and starts the wave.
        WaveCountdownDigitUpdate();
        digits.push_back(gCountdownSeconds);
        WaveStep(hooks);
        if (frame == 11) {
            EXPECT_EQ(gCountdownTimer, 3.0f);  // exactly 3 s does not start the wave
            EXPECT_EQ(gWaveNumber, 0);
        }
    }
    EXPECT_EQ(digits, (std::vector<int>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(waveStarts, 1);
    EXPECT_EQ(gWaveNumber, 1);
    EXPECT_FALSE(gCountdownActive);
    EXPECT_EQ(gWaveSpawner.regularCount, 3u);
    ResetWaveGlobals();
}

// A countdown timer far past its end (hours of frames without a wave to start) still shows 1; the
// sanitizer build fails on an int conversion out of range.
TEST(WaveStepTest, ATimerPastTheIntRangeShowsOne) {
    ResetWaveGlobals();
    gCountdownActive = true;
    // 3.0 is the exact end, where counting down from 3 would give 0, and 3.0e9 is above
    // 2147483647, the largest 32-bit int.
    for (float timer : {3.0f, 4.5f, 3.0e9f, std::numeric_limits<float>::infinity()}) {
        gCountdownTimer = timer;
        WaveCountdownDigitUpdate();
        EXPECT_EQ(gCountdownSeconds, 1) << timer;
    }
    ResetWaveGlobals();
}

TEST(WaveStepTest, LevelOneIsClearedInTheUpdateThatStartsTheEmptyThirdWave) {
    ResetWaveGlobals();
    gCurrentLevel = 1;
    gWaveNumber = 2;
    gWaveSpawner.StartWave();
    gWaveSpawner.regularSpawned = gWaveSpawner.regularCount;  // wave 2 spawned and fought
    gCountdownActive = false;
    gDeltaTime = 1.0f / 60.0f;
    int finalWaveCalls = 0;
    WaveStepHooks hooks;
    hooks.onFinalWave = [&] { ++finalWaveCalls; };
    int frames = 0;
    // The frame limit turns a wave that never starts into a failed check instead of an endless
    // loop.
    while (gWaveNumber < 3 && frames < 1000) {
        WaveStep(hooks);
        WaveClearedUpdate();
        // No monster is alive during the countdown either, so an empty list alone must not count
        // as a cleared level.
        if (gWaveNumber < 3) {
            EXPECT_FALSE(gLevelCleared);
        }
        ++frames;
    }
    EXPECT_EQ(gWaveNumber, 3);
    EXPECT_TRUE(gLevelCleared);
    EXPECT_EQ(finalWaveCalls, 1);
    // Three seconds are 180 frames of 1/60 s, and the wave starts only after more than that.
    EXPECT_GT(frames, 180);
    ResetWaveGlobals();
}

// Creating monsters needs their meshes, hence a running engine. TearDown also runs after a skipped
// SetUp, so it may touch only globals that are valid without one.
class SpawnerGlTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) {
            GTEST_SKIP() << "no GL context";
        }
        ResetWaveGlobals();
    }
    void TearDown() override {
        ResetWaveGlobals();
        gTiles.clear();
    }
};

TEST_F(SpawnerGlTest, LevelFourSendsSevenSpiderlingsThreeHundredFramesApart) {
    gCurrentLevel = 4;
    BuildBoard(BoardShapeForLevel(4));
    gTiles[kCrystalTile]->state = TILE_CRYSTAL;
    gWaveNumber = 1;
    gWaveSpawner.StartWave();
    std::vector<int> created;
    int finishedAt = -1;
    // Seven monsters at 300 frames each take 2100 steps; the extra hundred would reveal an eighth
    // and leave room for spawnFinished, which is set one step after the last spawn.
    for (int step = 1; step <= 2200; ++step) {
        const size_t before = gWaveSpawner.monsters.size();
        gWaveSpawner.Update();
        if (gWaveSpawner.monsters.size() > before) {
            created.push_back(step);
            const Monster& m = *gWaveSpawner.monsters.back();
            EXPECT_NE(dynamic_cast<const Spiderling*>(&m), nullptr);
            EXPECT_EQ(m.role, 1);
            EXPECT_NE(m.mesh, nullptr);
            EXPECT_EQ(m.transform.m[0][0], 30.0f);
        }
        if (finishedAt < 0 && gWaveSpawner.spawnFinished) {
            finishedAt = step;
        }
    }
    EXPECT_EQ(created, (std::vector<int>{300, 600, 900, 1200, 1500, 1800, 2100}));
    EXPECT_EQ(finishedAt, 2101);

    // The countdown waits for the last of them.
    gDeltaTime = 1.0f / 60.0f;
    // Kills all but the last monster. Writing i + 1 on the left avoids the unsigned wrap that
    // size() - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < gWaveSpawner.monsters.size(); ++i) {
        gWaveSpawner.monsters[i]->health = 0;
    }
    WaveStep();
    EXPECT_EQ(gWaveSpawner.monsters.size(), 1u);
    EXPECT_FALSE(gCountdownActive);
    gWaveSpawner.monsters[0]->health = 0;
    WaveStep();
    EXPECT_TRUE(gWaveSpawner.monsters.empty());
    EXPECT_TRUE(gCountdownActive);
}

TEST_F(SpawnerGlTest, EachOrdinaryMonsterTakesOneRollAndStandsOnItsTile) {
    gCurrentLevel = 6;
    BuildBoard(BoardShapeForLevel(6));
    gWaveNumber = 1;
    gWaveSpawner.StartWave();
    // Draws the expected tiles first, then seeds again so the spawner sees the same sequence. One
    // extra random draw anywhere in Update would shift the later tiles and fail the comparison.
    ZKRandSeed(2024u);
    std::vector<int> expectedTiles;
    for (int i = 0; i < 11; ++i) {
        expectedTiles.push_back(WaveSpawnTile(6, static_cast<int>(100.0f * ZKRandFloat())));
    }
    ZKRandSeed(2024u);
    for (int step = 0; step < 11 * 300; ++step) {
        gWaveSpawner.Update();
    }
    ASSERT_EQ(gWaveSpawner.monsters.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        const Monster& m = *gWaveSpawner.monsters[i];
        const Tile& t = *gTiles[expectedTiles[i]];
        EXPECT_EQ(m.position.x, t.position.x) << i;
        EXPECT_EQ(m.position.y, t.position.y) << i;
        EXPECT_EQ(m.transform.m[0][2], t.position.x) << i;
    }
}

TEST_F(SpawnerGlTest, BossComesAloneOnItsTileAsRoleTwo) {
    gCurrentLevel = 5;
    BuildBoard(BoardShapeForLevel(5));
    gWaveNumber = 3;
    gWaveSpawner.StartWave();
    // One frame short of the 300 a spawn needs, so a single Update brings the boss.
    gWaveSpawner.frameCounter = 299.0f;
    gWaveSpawner.Update();
    ASSERT_EQ(gWaveSpawner.monsters.size(), 1u);
    const Monster& boss = *gWaveSpawner.monsters[0];
    EXPECT_EQ(boss.role, 2);
    EXPECT_TRUE(boss.flying);
    EXPECT_EQ(boss.position.x, gTiles[10]->position.x);
    EXPECT_EQ(boss.position.y, gTiles[10]->position.y);
    EXPECT_FALSE(gWaveSpawner.spawnFinished);
    gWaveSpawner.Update();
    EXPECT_TRUE(gWaveSpawner.spawnFinished);
    EXPECT_EQ(gWaveSpawner.monsters.size(), 1u);
}

TEST_F(SpawnerGlTest, EachLevelSendsItsOwnKindsAndItsBossFromItsBossTile) {
    const struct {
        int level;
        std::type_index regular, boss;
    } levels[] = {
        {1, typeid(Goblin), typeid(void)},  // no boss
        {2, typeid(Goblin), typeid(GoblinKing)},
        {3, typeid(BeachGoblin), typeid(BeachGoblinKing)},
        {4, typeid(Spiderling), typeid(SpiderBoss)},
        {5, typeid(Yeti), typeid(WraithBoss)},
        {6, typeid(Yeti), typeid(WraithBoss)},
    };
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        gCurrentLevel = l.level;
        BuildBoard(BoardShapeForLevel(l.level));
        gWaveNumber = 1;
        gWaveSpawner.StartWave();
        gWaveSpawner.frameCounter = 299.0f;
        gWaveSpawner.Update();
        ASSERT_EQ(gWaveSpawner.monsters.size(), 1u);
        // Dereferencing gives the monster's dynamic type, so a subclass or a wrong kind does not
        // pass.
        EXPECT_EQ(std::type_index(typeid(*gWaveSpawner.monsters[0])), l.regular);

        gWaveSpawner.monsters.clear();
        gWaveNumber = 3;
        gWaveSpawner.StartWave();
        gWaveSpawner.frameCounter = 299.0f;
        gWaveSpawner.Update();
        if (l.boss == typeid(void)) {
            EXPECT_TRUE(gWaveSpawner.monsters.empty());
            continue;
        }
        ASSERT_EQ(gWaveSpawner.monsters.size(), 1u);
        const Monster& boss = *gWaveSpawner.monsters[0];
        EXPECT_EQ(std::type_index(typeid(boss)), l.boss);
        EXPECT_EQ(boss.role, 2);
        const Tile& tile = *gTiles[WaveBossTile(l.level)];
        EXPECT_EQ(boss.position.x, tile.position.x);
        EXPECT_EQ(boss.position.y, tile.position.y);
        EXPECT_EQ(boss.transform.m[0][0], boss.size);
        gWaveSpawner.monsters.clear();
    }
}

TEST_F(SpawnerGlTest, AllDeadMonstersGoInOneStepAndTheRestKeepTheirOrder) {
    gCurrentLevel = 2;
    BuildBoard(BoardShapeForLevel(2));
    gWaveNumber = 1;
    gWaveSpawner.StartWave();
    for (int step = 0; step < 4 * 300; ++step) {
        gWaveSpawner.Update();
    }
    ASSERT_EQ(gWaveSpawner.monsters.size(), 4u);
    // The addresses serve as identity: these two survive, so their pointers stay valid after the
    // removal.
    Monster* first = gWaveSpawner.monsters[0].get();
    Monster* last = gWaveSpawner.monsters[3].get();
    // Two neighbours die together, which catches a loop that skips the element after an erased
    // one. The next update is step 1201, not a multiple of 300, so no new monster blurs the count.
    gWaveSpawner.monsters[1]->health = 0;
    gWaveSpawner.monsters[2]->health = 0;
    gWaveSpawner.Update();
    ASSERT_EQ(gWaveSpawner.monsters.size(), 2u);
    EXPECT_EQ(gWaveSpawner.monsters[0].get(), first);
    EXPECT_EQ(gWaveSpawner.monsters[1].get(), last);
}

TEST_F(SpawnerGlTest, ResetKeepsAnUnfinishedWaveOutOfTheNextLevelsCountdown) {
    gCurrentLevel = 2;
    BuildBoard(BoardShapeForLevel(2));
    gWaveNumber = 1;
    gWaveSpawner.StartWave();
    // Left half-way to the third monster: the counter would hit 300 inside
    // the next level's countdown.
    for (int step = 0; step < 2 * 300 + 150; ++step) {
        gWaveSpawner.Update();
    }
    ASSERT_EQ(gWaveSpawner.monsters.size(), 2u);

    // The player restarts: Free empties the list, the next Load resets the spawner.
    gWaveSpawner.monsters.clear();
    gTiles.clear();
    gCurrentLevel = 3;
    gWaveNumber = 0;
    // The counter stands at 150 and the countdown lasts just over 180 frames, so it passes 300
    // before wave 1. Without this reset the old wave's remaining counts would spawn a monster
    // then.
    gWaveSpawner.Reset();
    BuildBoard(BoardShapeForLevel(3));
    gCountdownActive = true;
    gCountdownTimer = 0.0f;
    gDeltaTime = 1.0f / 60.0f;
    while (gWaveNumber == 0) {
        WaveStep();
        if (gWaveNumber == 0) {
            ASSERT_TRUE(gWaveSpawner.monsters.empty());
        }
    }
    // The frame counter ran on, so wave 1's first monster comes in its first step.
    EXPECT_EQ(gWaveSpawner.monsters.size(), 1u);
}

}  // namespace
