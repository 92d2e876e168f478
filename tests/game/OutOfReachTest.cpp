// OutOfReachTest.cpp -- the out-of-reach markers and hint: shown after ten quiet seconds on a monster no
// tower reaches, hidden by the next shot, never where a tower covers it, and nothing of the rules changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DefenceFixture.h"
#include "Level.h"
#include "OutOfReach.h"
#include "OutOfReachInternal.h"
#include "Overlays.h"
#include "RuleDigest.h"
#include "UiTestSupport.h"

namespace {

float DistanceSquared(const ZKVec2& a, const ZKVec2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

class OutOfReachTest : public DefenceTest {
protected:
    void SetUp() override {
        DefenceTest::SetUp();
        if (IsSkipped()) return;
        BuildBoard(3);
        gCountdownActive = false;
        OutOfReachTestSetEnabled(true);
        OutOfReachReset();
    }
    void TearDown() override {
        OutOfReachReset();
        DefenceTest::TearDown();
    }

    // One play Update of the parts the hint reads: the towers shoot by their own rules.
    static void Update() {
        for (auto& tower : gTowers) tower->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
        OutOfReachCount();
    }

    // A monster that steps between tiles 45 and 54 every 30 Updates.
    static void StepBetweenTwoCells(Monster* monster, int update) {
        const ZKVec2 cell = gTiles[(update / 30) % 2 == 0 ? 45 : 54]->position;
        monster->position = cell;
        monster->box = {{cell.x - 20.0f, cell.y - 20.0f}, {cell.x + 20.0f, cell.y + 20.0f}};
    }
};

TEST_F(OutOfReachTest, HintShowsAfterTenQuietSecondsAndHidesOnTheNextShot) {
    // Tile 0 is out of range of both cells; tile 44 covers both.
    ASSERT_GE(DistanceSquared(gTiles[0]->position, gTiles[45]->position), kTowerRangeSquared);
    ASSERT_GE(DistanceSquared(gTiles[0]->position, gTiles[54]->position), kTowerRangeSquared);
    Tower* tower = AddTower<ArcherTower_Tier1>(0);
    AddMonster(0.0f, 0.0f);  // the first in the list, shot at by every arrow, far from the board
    gWaveSpawner.monsters.front()->position = gTiles[0]->position;
    Monster* stuck = AddMonster(0.0f, 0.0f);

    // The first monster stands in range and is shot at, then it dies: the quiet starts.
    int update = 0;
    for (; update < 200 && tower->projectiles.empty(); ++update) {
        StepBetweenTwoCells(stuck, update);
        Update();
    }
    ASSERT_FALSE(tower->projectiles.empty());
    gWaveSpawner.monsters.erase(gWaveSpawner.monsters.begin());
    Update();  // the arrows of the dead target stay in flight towards the stuck monster
    ++update;
    EXPECT_FALSE(OutOfReachHintShown());

    int quiet = 0;
    for (; quiet < kOutOfReachQuietUpdates + 100 && !OutOfReachHintShown(); ++quiet) {
        StepBetweenTwoCells(stuck, update++);
        Update();
    }
    EXPECT_EQ(quiet, kOutOfReachQuietUpdates - 1);
    EXPECT_TRUE(OutOfReachUncovered(*stuck));
    for (int i = 0; i < 120; ++i) {
        StepBetweenTwoCells(stuck, update++);
        Update();
        ASSERT_TRUE(OutOfReachHintShown()) << "after " << i << " more quiet Updates";
    }

    // The player drags the tower next to the monster: the marker goes at once, the hint with the shot.
    tower->position = gTiles[44]->position;
    EXPECT_FALSE(OutOfReachUncovered(*stuck));
    int untilShot = 0;
    for (; untilShot < 400 && OutOfReachHintShown(); ++untilShot) {
        StepBetweenTwoCells(stuck, update++);
        const size_t arrows = tower->projectiles.size();
        Update();
        if (!OutOfReachHintShown()) {
            EXPECT_EQ(tower->projectiles.size(), arrows + 1) << "hidden without a shot";
        }
    }
    EXPECT_FALSE(OutOfReachHintShown());
    // A Tier-1 tower with one monster in range shoots on its 180th Update.
    EXPECT_EQ(untilShot, 180);
}

TEST_F(OutOfReachTest, ACoveredMonsterNeverShowsTheHint) {
    AddTower<ArcherTower_Tier1>(44);
    Monster* monster = AddMonster(0.0f, 0.0f);
    for (int update = 0; update < 3 * kOutOfReachQuietUpdates; ++update) {
        StepBetweenTwoCells(monster, update);
        monster->health = 5;  // arrows land but never kill
        Update();
        ASSERT_FALSE(OutOfReachHintShown()) << "at Update " << update;
        ASSERT_FALSE(OutOfReachUncovered(*monster));
    }
}

struct QuietCase {
    const char* name;
    bool countdown, won, lost;
};
void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
class OutOfReachQuietTable : public OutOfReachTest, public testing::WithParamInterface<QuietCase> {};

// Between waves and on a finished level there is nothing to tell.
TEST_P(OutOfReachQuietTable, NoHintWhile) {
    const QuietCase& c = GetParam();
    AddTower<ArcherTower_Tier1>(0);
    Monster* monster = AddMonster(0.0f, 0.0f);
    gCountdownActive = c.countdown;
    for (int update = 0; update < kOutOfReachQuietUpdates + 10; ++update) {
        StepBetweenTwoCells(monster, update);
        Update();
    }
    gLevelWon = c.won;
    gLevelLost = c.lost;
    EXPECT_FALSE(OutOfReachHintShown());
    gLevelWon = gLevelLost = false;
    gCountdownActive = false;
    EXPECT_EQ(OutOfReachHintShown(), !c.countdown);
}
INSTANTIATE_TEST_SUITE_P(Cases, OutOfReachQuietTable,
                         testing::Values(QuietCase{"TheCountdownRuns", true, false, false},
                                         QuietCase{"TheLevelIsWon", false, true, false},
                                         QuietCase{"TheLevelIsLost", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A whole level, frame by frame, with and without the hint.

struct PlayedLevel {
    std::vector<uint64_t> digests;
    int hintFrames = 0;
};

PlayedLevel PlayWithoutInput(int level, unsigned int seed, bool hint, int frames) {
    OutOfReachTestSetEnabled(hint);
    gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = false;
    gLevelWon = gLevelLost = gBossDefeated = false;
    gStarsEarned = 0;
    gCurrentState = gNextState = STATE_LEVEL;
    gCurrentLevel = level;
    gDeltaTime = 1.0f / 60.0f;
    gWaveSpawner.frameCounter = 0.0f;
    gCountdownSeconds = 0;
    gLevelDrawer.animationCell = 0;
    ZKRandSeed(seed);
    PlayedLevel played;
    uitest::InputFrame(-390.0f, -290.0f, false);
    GameStateLevelLoad();
    GameStateLevelInit();
    // The two first towers taken off the board: the first wave walks in with only its own tower.
    for (auto& tile : gTiles) {
        if (tile->towerIndex >= 0) {
            tile->state = TILE_FREE;
            tile->towerIndex = -1;
        }
    }
    gTowers.clear();
    for (int frame = 0; frame < frames && !gLevelWon && !gLevelLost; ++frame) {
        uitest::InputFrame(-390.0f, -290.0f, false);
        GameStateLevelUpdate();
        GameStateLevelDraw();
        played.digests.push_back(LevelRuleDigest());
        if (OutOfReachHintShown()) ++played.hintFrames;
    }
    GameStateLevelFree();
    GameStateLevelUnload();
    OutOfReachTestSetEnabled(true);
    return played;
}

TEST_F(OutOfReachTest, EveryFrameOfALevelIsTheSameWithAndWithoutTheHint) {
    uitest::ScratchFolder folder(true);
    OverlaysLoad();
    const PlayedLevel with = PlayWithoutInput(2, 1u, true, 3000);
    const PlayedLevel without = PlayWithoutInput(2, 1u, false, 3000);
    OverlaysFree();
    // The run must show the hint for the comparison to mean anything.
    EXPECT_GT(with.hintFrames, 100);
    EXPECT_EQ(without.hintFrames, 0);
    ASSERT_EQ(with.digests.size(), without.digests.size());
    for (size_t i = 0; i < with.digests.size(); ++i) {
        ASSERT_EQ(with.digests[i], without.digests[i]) << "rule state differs at frame " << i;
    }
}

}  // namespace
