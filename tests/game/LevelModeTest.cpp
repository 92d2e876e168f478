// LevelModeTest.cpp -- the ways to play a level: what Load takes from each mode, the endless waves, the
// offers between waves, the run of the day, and the mode in a replay's start record and its line.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Crystal.h"
#include "Healthbar.h"
#include "LevelMode.h"
#include "LevelOffers.h"
#include "LevelRules.h"
#include "Levels.h"
#include "Monster.h"
#include "MonsterKinds.h"
#include "Replay.h"
#include "ReplayFormat.h"
#include "RuleDigest.h"
#include "TestEngine.h"
#include "Tile.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"

namespace {

// One rule step's time. OfferTest adds it to a countdown timer and compares exactly, so Begin has
// to give the level globals this same value.
constexpr float kFrame = 1.0f / 60.0f;
// Off the board and every card.
constexpr float kIdleX = -390.0f, kIdleY = -200.0f;

// Starts an attempt by hand. The level, the mode and the generator's seed are set before
// LevelRulesLoad and LevelRulesInit, because those two build the attempt from them. The mode asked
// for goes into gLevelMode, and after the load gPlayMode holds the one being played.
void Begin(int level, const LevelMode& mode, unsigned seed) {
    uitest::ResetLevelGlobals(kFrame);
    uitest::InputFrame(kIdleX, kIdleY, false);
    // Seeding comes before the load, so whatever Load and Init draw is repeatable. A seeded mode
    // overrides this value: the daily test begins with 1 and then 2 and expects the same digest.
    ZKRandSeed(seed);
    gCurrentLevel = level;
    gLevelMode = mode;
    LevelRulesLoad();
    LevelRulesInit();
}

// Undoes Begin in reverse, Free for Init and then Unload for Load, and puts both mode globals back
// to plain so the next test inherits neither. ModeTest::TearDown calls it as well, so it has to
// bear running twice in a row, and running with no Begin when SetUp skipped the test.
void End() {
    LevelRulesFree();
    LevelRulesUnload();
    gLevelMode = PlainMode();
    gPlayMode = PlainMode();
    uitest::ResetLevelRules();
}

// Runs rule steps with the mouse idle until the predicate holds; false after `limit` steps.
template <typename Until>
bool StepUntil(Until until, int limit) {
    for (int i = 0; i < limit; ++i) {
        // The check comes before the step, so a predicate that already holds costs no step.
        if (until()) return true;
        uitest::InputFrame(kIdleX, kIdleY, false);
        LevelRulesStep(nullptr);
    }
    // Looks once more after the last step: a limit of 10 means ten steps and up to eleven looks,
    // and what the tenth step did still counts.
    return until();
}

// Base of the tests that play an attempt. They call Begin themselves, as each needs its own level,
// mode and seed, while TearDown ends whatever attempt is still running, even after a failed
// ASSERT.
class ModeTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) GTEST_SKIP() << "no engine";
    }
    void TearDown() override { End(); }
};

// --- what Load and Init take from each mode ---

struct ModeCase {
    int level;
    // From 0 up it is an index into the level's own challenges.
    int challenge;  // -1 plain, -2 endless
    std::string name;
};
// gtest finds this by argument lookup and prints the name in a failure instead of the raw bytes of
// the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

LevelMode ModeOf(const ModeCase& c) {
    if (c.challenge == -1) return PlainMode();
    if (c.challenge == -2) return EndlessMode(c.level);
    return ChallengeMode(c.level, c.challenge);
}

// Lists for each level the plain mode, its challenges and the endless mode, so a level with three
// challenges gives five cases. gtest calls it while registering tests, before any SetUp has
// started the engine, so it may use only tables that need no engine.
std::vector<ModeCase> EveryMode() {
    std::vector<ModeCase> cases;
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string l = "Level" + std::to_string(level);
        cases.push_back({level, -1, l + "Plain"});
        for (int c = 0; c < ChallengeCount(level); ++c) {
            std::string id = ChallengeOf(level, c).id;
            // gtest test names cannot hold a hyphen, and the challenge ids may.
            for (char& ch : id) ch = ch == '-' ? '_' : ch;
            cases.push_back({level, c, l + "_" + id});
        }
        cases.push_back({level, -2, l + "Endless"});
    }
    return cases;
}

class ModeLoadTest : public ModeTest, public testing::WithParamInterface<ModeCase> {};

// Checks a mode's numbers in two stages: the crystal and towers right after Init, then the first
// monster and the wave's tower once the rules have run.
TEST_P(ModeLoadTest, LoadTakesTheModesParametersAndTheFirstMonsterShowsThem) {
    const ModeCase& c = GetParam();
    const LevelMode mode = ModeOf(c);
    Begin(c.level, mode, 99u);
    EXPECT_TRUE(SameMode(gPlayMode, mode));
    ASSERT_TRUE(gCrystal);
    EXPECT_EQ(gCrystal->health, mode.crystalHealth);
    EXPECT_EQ(gTowers.size(), size_t(mode.startTowers));

    // The first wave's first monster, with the mode's health and speed over its kind's.
    gWaveSpawner.frameCounter = gWaveSpawner.spawnInterval;
    // The spawner's counter was set to a full interval, so the first monster need not wait out
    // another one. 600 steps are ten seconds at kFrame, which has to cover the countdown before
    // the wave.
    ASSERT_TRUE(StepUntil([] { return !gWaveSpawner.monsters.empty(); }, 600));
    const Monster& m = *gWaveSpawner.monsters.front();
    const MonsterKindInfo& kind = MonsterKindOf(LevelOf(c.level).regular);
    // Whole-number arithmetic, multiplied before it is divided: 25 health at 150 percent would be
    // 3750 / 100 = 37. Dividing first would turn 150 percent into 1.
    EXPECT_EQ(m.maxHealth, kind.health * mode.monsterHealthPercent / 100);
    // At 100 percent the speed must be the kind's own value to the last bit, since a detour
    // through a multiplication and a division could round it. Other percentages are allowed float
    // rounding.
    if (mode.monsterSpeedPercent == 100) {
        EXPECT_EQ(m.speed, kind.speed);
    } else {
        EXPECT_FLOAT_EQ(m.speed, kind.speed * static_cast<float>(mode.monsterSpeedPercent) / 100.0f);
    }
    // The wave start's tower, unless the mode gives none.
    EXPECT_EQ(gTowers.size(), size_t(mode.startTowers + mode.towersPerWave));
}

TEST_P(ModeLoadTest, ChallengesChangeSomethingAndOnlyTheirOwnLevel) {
    const ModeCase& c = GetParam();
    const LevelMode mode = ModeOf(c);
    if (c.challenge < 0) {
        // Holds for both negative codes: -1 must give the plain kind and -2 must not.
        EXPECT_EQ(mode.kind == MODE_PLAIN, c.challenge == -1);
        return;
    }
    EXPECT_FALSE(SameMode(mode, PlainMode()));
    EXPECT_EQ(mode.kind, MODE_CHALLENGE);
    EXPECT_EQ(ChallengeIndex(c.level, ChallengeOf(c.level, c.challenge).id), c.challenge);
    // These three belong to the endless and daily modes. A challenge that set one would also
    // change how its waves, offers or generator run.
    EXPECT_FALSE(mode.endless || mode.offers || mode.seeded);
    EXPECT_NE(std::strlen(ChallengeOf(c.level, c.challenge).line), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelAndMode, ModeLoadTest, testing::ValuesIn(EveryMode()),
                         [](const auto& info) { return info.param.name; });

TEST(ModeTableTest, EveryLevelHasThreeChallengesWithDistinctIds) {
    for (int level = 1; level <= kLevelCount; ++level) {
        EXPECT_GE(ChallengeCount(level), 3) << level;
        std::set<std::string> ids;
        for (int c = 0; c < ChallengeCount(level); ++c) ids.insert(ChallengeOf(level, c).id);
        // A set drops duplicates, so equal sizes mean that no id occurs twice within the level.
        // Two levels may share one.
        EXPECT_EQ(ids.size(), size_t(ChallengeCount(level))) << level;
    }
    // Lookups outside the table have fixed answers: level 0 has no challenges, an unknown or null
    // id gives -1, and index 99 gives the plain mode.
    EXPECT_EQ(ChallengeCount(0), 0);
    EXPECT_EQ(ChallengeIndex(2, "no-such-challenge"), -1);
    EXPECT_EQ(ChallengeIndex(2, nullptr), -1);
    EXPECT_STREQ(ChallengeOf(2, 99).id, "");
    EXPECT_TRUE(SameMode(ChallengeMode(2, 99), PlainMode()));
}

// A plain attempt after an endless one and a challenge starts as if neither had been played: nothing of
// a mode outlives its attempt.
TEST_F(ModeTest, PlainAttemptAfterModesMatchesAFreshOneStepForStep) {
    // Plays 900 idle steps, 15 seconds, and takes a digest of the rule state after Begin and then
    // after steps 1, 31, 61 and so on, 31 in all. The first index that differs therefore tells
    // within 30 steps when two runs parted.
    auto trace = [] {
        std::vector<uint64_t> digests;
        Begin(5, PlainMode(), 2026u);
        digests.push_back(LevelRuleDigest());
        for (int i = 0; i < 900; ++i) {
            uitest::InputFrame(kIdleX, kIdleY, false);
            LevelRulesStep(nullptr);
            if (i % 30 == 0) digests.push_back(LevelRuleDigest());
        }
        End();
        return digests;
    };
    const std::vector<uint64_t> fresh = trace();

    Begin(5, EndlessMode(5), 1u);
    // StartWave reads the wave to start from gWaveNumber, so this jumps straight to the third
    // endless wave.
    gWaveNumber = 6;
    gWaveSpawner.StartWave();  // an endless wave quickens the spawner
    // Makes sure there is something to leak: if the interval were still the plain one, the
    // comparison at the end would prove nothing about it.
    ASSERT_NE(gWaveSpawner.spawnInterval, kSpawnInterval);
    End();
    Begin(5, ChallengeMode(5, 0), 1u);
    End();
    // Same level and seed as the first trace, so a value left over from the two attempts between
    // them shows as a differing digest.
    EXPECT_EQ(trace(), fresh);
}

// --- the endless waves ---

struct WaveCase {
    const char* name;
    int level;
    int wave;
    MonsterKind regular;
    unsigned regularCount;
    MonsterKind boss;
    unsigned bossCount;
    int healthPercent;
    // In frames between two monsters, so 60 is one a second. The values are whole numbers, which a
    // float holds exactly, and the test can compare them with plain equality.
    float spawnInterval;
};
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }
// Needs no engine and no Begin, because WaveContentsOf is asked with the level, wave and mode as
// arguments.
class EndlessWaveTest : public testing::TestWithParam<WaveCase> {};

// The cases count endless waves from wave 4, so n = wave - 3. Regular monsters are the level's
// usual number plus 3n: level 2, wave 8 gives 5 + 15 = 20. Every third n brings the next level's
// kind and every fifth n one boss.
TEST_P(EndlessWaveTest, WaveBringsWhatTheRuleSays) {
    const WaveCase& c = GetParam();
    const WaveContents w = WaveContentsOf(c.level, c.wave, EndlessMode(c.level));
    EXPECT_EQ(w.regular, c.regular);
    EXPECT_EQ(w.regularCount, c.regularCount);
    EXPECT_EQ(w.boss, c.boss);
    EXPECT_EQ(w.bossCount, c.bossCount);
    // The percentage is cut to a whole number at each wave, not once at the end. Ten waves of 10
    // percent give 256, where 1.1 to the tenth power would give 259.
    EXPECT_EQ(w.healthPercent, c.healthPercent);
    // 300 - 20n, never under 60: wave 13 has n = 10 and gives 100, wave 15 has n = 12 and reaches
    // 60, and wave 20 stays there.
    EXPECT_EQ(w.spawnInterval, c.spawnInterval);
}

// Health compounds 10% a wave in whole percents: 110, 121, 133, 146, 160, ...; the spawner loses 20 frames a
// wave down to one monster a second.
INSTANTIATE_TEST_SUITE_P(
    Rule, EndlessWaveTest,
    testing::Values(
        WaveCase{"FixedWavesAsPlain", 2, 3, KIND_NONE, 0, KIND_GOBLIN_KING, 1, 100, 300.0f},
        WaveCase{"FirstEndlessWave", 2, 4, KIND_GOBLIN, 8, KIND_NONE, 0, 110, 280.0f},
        WaveCase{"ThirdBringsTheNextLevelsKind", 2, 6, KIND_BEACH_GOBLIN, 14, KIND_NONE, 0, 133, 240.0f},
        WaveCase{"FifthBringsABoss", 2, 8, KIND_GOBLIN, 20, KIND_GOBLIN_KING, 1, 160, 200.0f},
        WaveCase{"TenthBringsOneBossStill", 2, 13, KIND_GOBLIN, 35, KIND_GOBLIN_KING, 1, 256, 100.0f},
        WaveCase{"SpawnerReachesASecond", 2, 15, KIND_BEACH_GOBLIN, 41, KIND_NONE, 0, 309, 60.0f},
        WaveCase{"SpawnerStopsQuickening", 6, 20, KIND_YETI, 62, KIND_NONE, 0, 493, 60.0f},
        WaveCase{"LastLevelsNextKindIsTheFirsts", 6, 6, KIND_GOBLIN, 20, KIND_NONE, 0, 133, 240.0f},
        WaveCase{"LevelWithoutABossBorrowsTheKing", 1, 8, KIND_GOBLIN, 18, KIND_GOBLIN_KING, 1, 160, 200.0f},
        WaveCase{"HealthStopsAtAHundredfold", 3, 302, KIND_BEACH_GOBLIN, 902, KIND_NONE, 0, 10000, 60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveContentsTest, PlainEndsAtThreeAndAFourthWaveIsTheChallengesBosses) {
    // The counts are unsigned, so a sum of zero means that neither monsters nor a boss come.
    EXPECT_EQ(WaveContentsOf(2, 4, PlainMode()).regularCount + WaveContentsOf(2, 4, PlainMode()).bossCount, 0u);
    LevelMode twin = PlainMode();
    // This one field adds a fourth wave made only of the level's boss, here two wraiths, and moves
    // LastWave from 3 to 4.
    twin.extraWaveBosses = 2;
    const WaveContents w = WaveContentsOf(5, 4, twin);
    EXPECT_EQ(w.boss, KIND_WRAITH);
    EXPECT_EQ(w.bossCount, 2u);
    EXPECT_EQ(w.regularCount, 0u);
    EXPECT_EQ(LastWave(PlainMode()), 3);
    EXPECT_EQ(LastWave(twin), 4);
}

TEST_F(ModeTest, EndlessGoesOnPastTheThirdWaveAndCountsWhatWasCleared) {
    Begin(2, EndlessMode(2), 5u);
    gWaveNumber = 3;
    gWaveSpawner.StartWave();
    // Nothing is on the field, so once the boss counts as spawned the spawner has nothing left to
    // send and the next steps see the wave as over.
    gWaveSpawner.bossSpawned = gWaveSpawner.bossCount;  // the king has come and gone
    ASSERT_TRUE(StepUntil([] { return gCountdownActive; }, 10));
    EXPECT_FALSE(gLevelCleared);
    EXPECT_FALSE(gLevelWon);
    EXPECT_EQ(EndlessWavesCleared(), 3);
    // Gives the offers a step with the countdown running, the state in which cards are dealt.
    LevelRulesStep(nullptr);
    // The offers wait; once one is taken the fourth wave starts and brings its own spawn pace.
    ASSERT_TRUE(gOffers.open);
    const BoundingBox card = OfferCardBox(0);
    // A click takes two frames, button down and then up, each with its own rule step. The point
    // lies one unit inside the card's corner.
    for (bool down : {true, false}) {
        uitest::InputFrame(card.min.x + 1.0f, card.min.y + 1.0f, down);
        LevelRulesStep(nullptr);
    }
    // What card 0 holds depends on the seed, so the test handles both sorts: an offer that is done
    // once clicked, and one that stays open until a tile is chosen.
    if (gOffers.open) {  // a tower offer: the tile next
        for (bool down : {true, false}) {
            uitest::InputFrame(gTiles[44]->position.x, gTiles[44]->position.y, down);
            LevelRulesStep(nullptr);
        }
    }
    ASSERT_FALSE(gOffers.open);
    ASSERT_TRUE(StepUntil([] { return gWaveNumber == 4; }, 400));
    EXPECT_EQ(gWaveSpawner.regularCount, 8u);
    EXPECT_EQ(gWaveSpawner.spawnInterval, 280.0f);
    // The fourth wave has started but is not cleared, so the count still stands at three.
    EXPECT_EQ(EndlessWavesCleared(), 3);
}

// --- the rules' twists ---

TEST_F(ModeTest, WithoutMergingADropOnATwinIsRefused) {
    for (const bool merging : {true, false}) {
        LevelMode mode = PlainMode();
        mode.merging = merging;
        // With no towers from the mode, the two placed below are the whole board and the tower
        // counts can be exact.
        mode.startTowers = 0;
        Begin(3, mode, 3u);
        PlaceTower(*gTiles[44], TILE_TOWER_TIER1);
        PlaceTower(*gTiles[46], TILE_TOWER_TIER1);
        const ZKVec2 a = gTiles[44]->position, b = gTiles[46]->position;
        // The drag takes four frames, each followed by its update: hover, press, move with the
        // button held, release. Hovering first with the button up makes the next frame a fresh
        // press on tile 44.
        uitest::InputFrame(a.x, a.y, false);
        UpdateBuildInput();
        uitest::InputFrame(a.x, a.y, true);
        UpdateBuildInput();
        uitest::InputFrame(b.x, b.y, true);
        UpdateBuildInput();
        uitest::InputFrame(b.x, b.y, false);
        UpdateBuildInput();
        EXPECT_EQ(gTowers.size(), merging ? 1u : 2u) << merging;
        EXPECT_EQ(gTiles[46]->state, merging ? TILE_TOWER_TIER2 : TILE_TOWER_TIER1) << merging;
        EXPECT_EQ(gTiles[44]->state, merging ? TILE_FREE : TILE_TOWER_TIER1) << merging;
        End();
    }
}

// Runs the four pairs of tile and mode. Only the siege from the near tile may hurt the crystal.
// The near tile without siege shows that this reach is the mode's doing, and the far tile that it
// extends no further.
TEST_F(ModeTest, SiegeStrikesFromTheTileBesideTheCrystalOnly) {
    for (const int tile : {54, 33}) {  // beside the crystal's tile 55; two rings out
        for (const bool siege : {false, true}) {
            LevelMode mode = PlainMode();
            mode.strikeFromNextTile = siege;
            Begin(3, mode, 3u);
            gWaveSpawner.monsters.push_back(MakeMonster(KIND_BEACH_GOBLIN));
            Monster& m = *gWaveSpawner.monsters.back();
            m.role = 1;
            m.position = gTiles[tile]->position;
            m.SetPositionScale(m.position.x, m.position.y, m.size);
            // No monster step runs here, so the position, the scale call and this box, 20 units on
            // a side, are set by hand to agree before the crystal looks.
            m.box = {{m.position.x - 10.0f, m.position.y - 10.0f}, {m.position.x + 10.0f, m.position.y + 10.0f}};
            // Calls the crystal alone and once, so a hit shows as one loss of 5, from 100 to 95,
            // and nothing else has moved.
            gCrystal->Update();
            EXPECT_EQ(gCrystal->health, siege && tile == 54 ? 95 : 100) << tile << " " << siege;
            End();
        }
    }
}

// --- offers ---

TEST_F(ModeTest, OffersAreThreeKindsFromTheGeneratorAndTheSameForTheSameSeed) {
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
        Begin(4, EndlessMode(4), 77u);
        gWaveNumber = 1;
        gCountdownActive = true;
        // OffersStep returns true while cards are up. It is called directly, so no other rule
        // draws from the generator between Begin and the deal.
        ASSERT_TRUE(OffersStep());
        std::set<int> kinds(gOffers.kinds, gOffers.kinds + kOfferChoices);
        // The set has as many members as there are cards only if no two cards are alike.
        EXPECT_EQ(kinds.size(), size_t(kOfferChoices));
        EXPECT_EQ(kinds.count(OFFER_NONE), 0u);
        // Kept as a vector as well, because the same seed must repeat the order of the cards and
        // not just which ones come.
        std::vector<int> now(gOffers.kinds, gOffers.kinds + kOfferChoices);
        if (run == 0) first = now;
        if (run == 1) {
            EXPECT_EQ(now, first);
        }
        End();
    }
}

struct OfferCase {
    const char* name;
    OfferKind kind;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
class OfferTest : public ModeTest, public testing::WithParamInterface<OfferCase> {};

// Forces the kind under test onto the last card, clicks it, and checks both what that offer
// changes and what it must leave alone.
TEST_P(OfferTest, PickedCardDoesItsOneThing) {
    Begin(4, EndlessMode(4), 8u);
    // Half health leaves room to see a mend: 50 + 30 = 80, below the full 100 that would hide the
    // amount.
    gCrystal->health = 50;
    gWaveNumber = 1;
    gCountdownActive = true;
    ASSERT_TRUE(OffersStep());
    int card = -1;
    gOffers.kinds[2] = GetParam().kind;  // where the player's choice lies
    card = 2;
    const size_t towers = gTowers.size();
    std::vector<float> intervals;
    // Taken before the click, so the quick-arrows case can compare each tower with its own old
    // interval.
    for (auto& t : gTowers) intervals.push_back(t->fireInterval);
    const BoundingBox box = OfferCardBox(card);
    const float timer = gCountdownTimer;
    for (bool down : {true, false}) {
        uitest::InputFrame(box.max.x - 2.0f, box.max.y - 2.0f, down);
        LevelRulesStep(nullptr);
    }
    const bool needsTile = GetParam().kind == OFFER_TOWER || GetParam().kind == OFFER_GREAT_TOWER;
    EXPECT_EQ(gOffers.open, needsTile);
    // The countdown waits while the cards are up, and runs on from the step that took one.
    EXPECT_EQ(gCountdownTimer, needsTile ? timer : timer + kFrame + kFrame);
    if (needsTile) {
        // An occupied tile is no place for it; a free one is.
        int taken = -1, free = -1;
        for (auto& t : gTiles) {
            if (t->state == TILE_TOWER_TIER1 && taken < 0) taken = t->index;
            if (t->state == TILE_FREE && free < 0) free = t->index;
        }
        for (int tile : {taken, free}) {
            for (bool down : {true, false}) {
                uitest::InputFrame(gTiles[tile]->position.x, gTiles[tile]->position.y, down);
                LevelRulesStep(nullptr);
            }
            // After the click on the occupied tile the offer is still open and the choice is not
            // lost; the click on the free tile closes it.
            EXPECT_EQ(gOffers.open, tile == taken);
        }
        EXPECT_EQ(gTowers.size(), towers + 1);
        EXPECT_EQ(gTiles[free]->state, GetParam().kind == OFFER_GREAT_TOWER ? TILE_TOWER_TIER2 : TILE_TOWER_TIER1);
        EXPECT_EQ(gCrystal->health, 50);
    } else if (GetParam().kind == OFFER_MEND) {
        EXPECT_EQ(gCrystal->health, 80);
        EXPECT_EQ(gTowers.size(), towers);
    } else {
        ASSERT_EQ(gTowers.size(), intervals.size());
        // Applies to each tower on the board: an interval of 40 would become 30. The factor 0.75
        // is exact in a float, so equality is fair.
        for (size_t i = 0; i < intervals.size(); ++i) EXPECT_EQ(gTowers[i]->fireInterval, intervals[i] * 0.75f);
        EXPECT_EQ(gCrystal->health, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OfferTest,
                         testing::Values(OfferCase{"Tower", OFFER_TOWER}, OfferCase{"GreatTower", OFFER_GREAT_TOWER},
                                         OfferCase{"QuickArrows", OFFER_QUICK_ARROWS}, OfferCase{"Mend", OFFER_MEND}),
                         [](const auto& info) { return std::string(info.param.name); });

// From 90 a heal of 30 stops at the limit of 100 passed in. From 0 it does nothing, so a lost
// level cannot be healed back to life.
TEST_F(ModeTest, MendNeverPassesFullHealthNorRaisesAFallenCrystal) {
    Begin(2, EndlessMode(2), 1u);
    gCrystal->health = 90;
    CrystalHeal(30, 100);
    EXPECT_EQ(gCrystal->health, 100);
    gCrystal->health = 0;
    CrystalHeal(30, 100);
    EXPECT_EQ(gCrystal->health, 0);
}

// Sets up the same pause between waves that deals cards in an endless level, and takes a full rule
// step to show that the mode keeps them shut.
TEST_F(ModeTest, PlainLevelsDrawNoOffers) {
    Begin(2, PlainMode(), 1u);
    gWaveNumber = 1;
    gCountdownActive = true;
    LevelRulesStep(nullptr);
    EXPECT_FALSE(gOffers.open);
}

// --- the run of the day ---

TEST(DailyRunTest, ADateAloneChoosesLevelChallengeAndSeed) {
    const DailyRun a = DailyRunOf(2027, 1, 3);
    const DailyRun b = DailyRunOf(2027, 1, 3);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.challenge, b.challenge);
    EXPECT_EQ(a.seed, b.seed);
    std::set<int> levels;
    std::set<uint32_t> seeds;
    // Stopping at 28 keeps each pair a real date in every month, giving 336 dates.
    for (int day = 1; day <= 28; ++day) {
        for (int month = 1; month <= 12; ++month) {
            const DailyRun r = DailyRunOf(2027, month, day);
            ASSERT_GE(r.level, 1);
            ASSERT_LE(r.level, kLevelCount);
            ASSERT_GE(r.challenge, 0);
            ASSERT_LT(r.challenge, ChallengeCount(r.level));
            levels.insert(r.level);
            seeds.insert(r.seed);
        }
    }
    EXPECT_EQ(levels.size(), size_t(kLevelCount));
    // All 336 seeds must differ, so no two of these dates share a generator start.
    EXPECT_EQ(seeds.size(), 28u * 12u);
    // A daily mode is the chosen challenge with the offers and a fixed seed added. Crystal health
    // stands in for the challenge's own numbers.
    const LevelMode m = DailyMode(a);
    EXPECT_EQ(m.kind, MODE_DAILY);
    EXPECT_TRUE(m.seeded && m.offers);
    EXPECT_EQ(m.seed, a.seed);
    EXPECT_EQ(m.crystalHealth, ChallengeMode(a.level, a.challenge).crystalHealth);
}

// Passes two different seeds to Begin. The digests can only agree if the load replaces them with
// the day's own seed before anything is drawn.
TEST_F(ModeTest, TheDaysSeedStartsTheGeneratorWhateverCameBefore) {
    const DailyRun run = DailyRunOf(2027, 1, 3);
    Begin(run.level, DailyMode(run), 1u);
    const uint64_t one = LevelRuleDigest();
    End();
    Begin(run.level, DailyMode(run), 2u);
    EXPECT_EQ(LevelRuleDigest(), one);
}

// --- replays ---

std::vector<uint8_t> WriteOneAttempt(const ReplayStart& start) {
    const std::string path = testing::TempDir() + "/mode-start.qmreplay";
    {
        ReplayWriter w;
        EXPECT_TRUE(w.Open(path));
        EXPECT_TRUE(w.BeginAttempt(start));
        EXPECT_TRUE(w.EndAttempt(0));
        w.Close();
    }
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    // gtest's ASSERT macros only work in functions returning void, so the null file is checked by
    // hand and an empty vector goes back.
    if (f == nullptr) return bytes;
    int ch;
    while ((ch = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(ch));
    std::fclose(f);
    std::remove(path.c_str());
    return bytes;
}

TEST(ModeReplayTest, StartRecordKeepsTheMode) {
    LevelMode seededChallenge = ChallengeMode(4, 2);
    // Four different bytes with the top bit set, so a byte lost, swapped or sign-extended in the
    // record would show.
    seededChallenge.seed = 0xdeadbeefu;
    seededChallenge.offers = true;
    // Endless carries the last flags: steady fire and monsters walking at the crystal.
    for (const LevelMode& mode : {seededChallenge, EndlessMode(4)}) {
        ReplayStart start;
        start.level = 4;
        start.mode = mode;
        const std::vector<uint8_t> bytes = WriteOneAttempt(start);
        const ReplayFile file = ReplayDecode(bytes.data(), bytes.size());
        ASSERT_EQ(file.error, ReplayReadError::None);
        ASSERT_EQ(file.attempts.size(), 1u);
        EXPECT_TRUE(SameMode(file.attempts[0].start.mode, start.mode)) << mode.kind;
        EXPECT_EQ(file.formatVersion, kReplayFormatVersion);
    }
}

// A file of the first format: its start record ends before any mode, and it plays as the plain level.
TEST(ModeReplayTest, FormatOneFileReadsAsThePlainLevel) {
    ReplayStart start;
    start.level = 3;
    start.randState = 12345u;
    start.gameSpeed = 2;
    std::vector<uint8_t> bytes = WriteOneAttempt(start);
    ASSERT_GT(bytes.size(), 6u);
    // Byte 5 gives the length of what follows the first six bytes, so the start record begins
    // right after that.
    const size_t record = 6 + bytes[5];
    ASSERT_EQ(bytes[record], 'L');
    const size_t length = bytes[record + 1];
    // The length is read and rewritten as a single byte below, which this limit keeps valid.
    ASSERT_LT(length, 128u);
    // The plain mode's coding: kind, challenge, crystal, flags, two tower counts, two percents, bosses, seed.
    constexpr size_t kPlainModeBytes = 16;
    std::vector<uint8_t> old(bytes.begin(), bytes.begin() + long(record));
    old[4] = kReplayFormatPlainOnly;
    old.push_back('L');
    old.push_back(uint8_t(length - kPlainModeBytes));
    const uint8_t* payload = &bytes[record + 2];
    old.insert(old.end(), payload, payload + (length - kPlainModeBytes));
    const uint8_t kind = 'L';
    // The checksum runs over the tag byte and then the payload, chained by passing the first
    // result as the start of the second. The length byte is not part of it.
    const uint32_t crc = ReplayCrc32(payload, length - kPlainModeBytes, ReplayCrc32(&kind, 1, 0));
    // Lowest byte first.
    for (int i = 0; i < 4; ++i) old.push_back(uint8_t(crc >> (8 * i)));
    // Skips the whole new record, which is tag and length (2), payload, and checksum (4). A
    // payload of 30 means 36 bytes. What follows is copied unchanged.
    old.insert(old.end(), bytes.begin() + long(record + 2 + length + 4), bytes.end());

    const ReplayFile file = ReplayDecode(old.data(), old.size());
    ASSERT_EQ(file.error, ReplayReadError::None);
    ASSERT_EQ(file.attempts.size(), 1u);
    EXPECT_TRUE(SameMode(file.attempts[0].start.mode, PlainMode()));
    // The fields ahead of the cut must still be read, and the ended flag shows that the reader
    // found the record after the shortened one.
    EXPECT_EQ(file.attempts[0].start.randState, 12345u);
    EXPECT_EQ(file.attempts[0].start.gameSpeed, 2);
    EXPECT_TRUE(file.attempts[0].ended);
}

TEST(ModeReplayTest, VerifyLineNamesTheChallengeOrTheEndlessWaves) {
    // Leaves out the mode and the wave count. The result must equal the next call, which passes
    // the plain mode and 0.
    EXPECT_EQ(ReplayOutcomeLine(10, 2, true, 3, false, true),
              "replay ok: 10 frames, level 2, won with 3 stars");
    EXPECT_EQ(ReplayOutcomeLine(10, 2, true, 3, false, true, PlainMode(), 0),
              "replay ok: 10 frames, level 2, won with 3 stars");
    EXPECT_EQ(ReplayOutcomeLine(10, 2, true, 1, false, true, ChallengeMode(2, 0), 0),
              std::string("replay ok: 10 frames, level 2, challenge ") + ChallengeOf(2, 0).name + ", won with 1 stars");
    EXPECT_EQ(ReplayOutcomeLine(10, 2, false, 0, true, true, ChallengeMode(2, 1), 0),
              std::string("replay ok: 10 frames, level 2, challenge ") + ChallengeOf(2, 1).name + ", lost");
    // An endless run closes with the waves it cleared, even though the lost flag is set here.
    EXPECT_EQ(ReplayOutcomeLine(99, 5, false, 0, true, true, EndlessMode(5), 7),
              "replay ok: 99 frames, level 5, endless, cleared 7 waves");
}

}  // namespace
