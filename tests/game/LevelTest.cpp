// LevelTest.cpp -- the play state on the real board, towers, crystal and overlays: waves to a
// win, the boss rating, a frozen lost level, the pause button, escape, and the save on leaving.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Crystal.h"
#include "Healthbar.h"
#include "GameStateManager.h"
#include "Globals.h"
#include "Level.h"
#include "Monster.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Projectile.h"
#include "TestEngine.h"
#include "Tile.h"
#include "Tower.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"

namespace {

using uitest::ImageOf;
using uitest::InputFrame;

constexpr float kFrameSeconds = 0.1f;
// Far from the pause button and the board's towers.
constexpr float kIdleX = -390.0f, kIdleY = -290.0f;

// Binary mode keeps line ends as written, so the text compares byte for byte. A file that can't be
// opened gives an empty string, which then fails the comparison against the expected text.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Enter and Leave bracket a level and Frame drives it by hand, without the state loop. The level
// lives in globals, so SetUp and TearDown put them back to keep one test from leaking into the
// next.
class LevelTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) GTEST_SKIP() << "no GL context";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        ZKRandSeed(1234u);
        uitest::ResetLevelGlobals(kFrameSeconds);
        OverlaysLoad();
        savedInterval_ = gWaveSpawner.spawnInterval;
    }
    // googletest runs this even when SetUp skipped. Leaving a level writes Resources/Scores.txt,
    // so it has to come before the overlays and the scratch folder go.
    void TearDown() override {
        if (entered_) Leave();
        gWaveSpawner.spawnInterval = savedInterval_;
        gWaveSpawner.Reset();
        OverlaysFree();
        ZKInputTestClear();
        folder_.reset();
        gPaused = gLevelWon = gLevelLost = gBossDefeated = false;
        gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        gStarsEarned = 0;
        for (int& s : gLevelStars) s = 0;
    }

    // The level number must be set before Load, which builds from it. Setting entered_ makes
    // TearDown leave the level if the test body does not.
    void Enter(int level) {
        gCurrentLevel = level;
        InputFrame(kIdleX, kIdleY, false);
        GameStateLevelLoad();
        GameStateLevelInit();
        entered_ = true;
    }
    void Leave() {
        GameStateLevelFree();
        GameStateLevelUnload();
        entered_ = false;
    }

    // One frame as the state loop runs it, input already scripted.
    static void Frame(float x = kIdleX, float y = kIdleY, bool left = false) {
        // Update is skipped while paused but Draw is not, and the pause overlay reads its clicks
        // after the draw. The delta time is set again at the end so that the next update also
        // advances by 0.1 seconds.
        InputFrame(x, y, left);
        if (!gPaused) GameStateLevelUpdate();
        GameStateLevelDraw();
        if (gPaused || gConfirmOpen || gOptionsOpen) PauseOverlayUpdate();
        CursorDraw();
        gDeltaTime = kFrameSeconds;
    }

    // Zero health only marks a monster as dead; the spawner drops it in a later update, so call
    // this before Frame. Role 1 is an ordinary monster, role 2 the boss, which is left alone here.
    static void KillOrdinaryMonsters() {
        for (auto& m : gWaveSpawner.monsters) {
            if (m->role == 1) m->health = 0;
        }
    }

    // Null until the boss has walked in. The spawner owns the monster, so the pointer must not be
    // used after the frame that drops it.
    static Monster* Boss() {
        for (auto& m : gWaveSpawner.monsters) {
            if (m->role == 2) return m.get();
        }
        return nullptr;
    }

    // Plays waves 1 and 2 with every ordinary monster shot at once, until
    // the boss of wave 3 walks in.
    void RunToBoss() {
        // A short interval brings the waves on quickly; TearDown restores the old one. The
        // 5000-frame cap ends the loop if no boss comes, and the first assertion then reports it.
        gWaveSpawner.spawnInterval = 1.0f;
        for (int frame = 0; frame < 5000 && Boss() == nullptr; ++frame) {
            KillOrdinaryMonsters();
            // Refilled before each frame so that strikes on the crystal can't add up and lose the
            // level on the way.
            gCrystal->health = 100;
            Frame();
        }
        ASSERT_NE(Boss(), nullptr);
        ASSERT_EQ(gWaveNumber, 3);
    }

    // An arrow right on the boss, which has one health point left.
    static void ArrowOnBossWithOneHealth() {
        Monster* boss = Boss();
        boss->health = 1;
        auto arrow = std::make_unique<Projectile>();
        arrow->Launch(boss->position.x, boss->position.y);
        arrow->SetMesh();
        // The first tower takes ownership, so the next Frame treats the arrow as one of its own
        // shots and the hit lands in that update.
        gTowers.front()->projectiles.push_back(std::move(arrow));
    }

    std::unique_ptr<uitest::ScratchFolder> folder_;
    // SetUp overwrites this with the spawner's real interval; the default is what TearDown writes
    // back when SetUp skipped before reading it.
    float savedInterval_ = 300.0f;
    // True between Enter and Leave. LevelLoopTest::Run leaves it false because the loop itself
    // frees the level there.
    bool entered_ = false;
};

TEST_F(LevelTest, InitBuildsTheLevel) {
    Enter(4);
    ASSERT_EQ(gTiles.size(), 100u);
    ASSERT_TRUE(gCrystal);
    EXPECT_EQ(gTiles[55]->state, TILE_CRYSTAL);
    EXPECT_EQ(gTowers.size(), 2u);
    EXPECT_EQ(gHealthbars.size(), 3u);
    EXPECT_TRUE(gCountdownActive);
    EXPECT_EQ(ImageOf(gLevelBackground.get()), "BG4.png");
    EXPECT_EQ(ImageOf(gHelpNote1.get()), "t1help.png");
    EXPECT_EQ(ImageOf(gHelpNote2.get()), "t2help.png");
    ASSERT_TRUE(gPauseButton);
    // The button is centred at (330, 250). Its click box reaches 51 to the left, giving 279, and
    // 30 upwards, giving 280, so it is wider than the x scale of 30.
    EXPECT_FLOAT_EQ(gPauseButton->transform.m[0][0], 30.0f);
    EXPECT_FLOAT_EQ(gPauseButton->box.min.x, 330.0f - 51.0f);
    EXPECT_FLOAT_EQ(gPauseButton->box.max.y, 280.0f);
}

TEST_F(LevelTest, LevelOneIsWonWithThreeStarsWhenTheThirdWaveStarts) {
    Enter(1);
    gWaveSpawner.spawnInterval = 1.0f;
    int frames = 0;
    while (gWaveNumber < 3 && frames++ < 5000) {
        // Checked before each frame, so a win that comes during waves 1 or 2 fails here and not
        // just at the end.
        EXPECT_FALSE(gLevelWon);
        KillOrdinaryMonsters();
        Frame();
    }
    ASSERT_EQ(gWaveNumber, 3);
    // The empty third wave clears the level in the update that starts it.
    EXPECT_TRUE(gLevelCleared);
    EXPECT_TRUE(gLevelWon);
    EXPECT_EQ(gStarsEarned, 3);
    EXPECT_EQ(gLevelStars[0], 3);
    // The win panel is up with three stars; no countdown digit shows after wave 2.
    EXPECT_EQ(ImageOf(gWinStars.get()), "3star.png");
}

// The frames add up as time: 0.1 seconds shows digit 3, 16 frames or 1.6 seconds show digit 2, and
// 36 frames or 3.6 seconds are past the countdown, with wave 1 running.
TEST_F(LevelTest, WaveBannerAndCountdownFollowTheWaves) {
    Enter(2);
    Frame();
    EXPECT_EQ(gCountdownSeconds, 3);
    EXPECT_EQ(ImageOf(gCountdownBanner.get()), "3.png");
    EXPECT_EQ(gWaveBanner->texture, nullptr);  // nothing before wave 1
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(ImageOf(gCountdownBanner.get()), "2.png");
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(gWaveNumber, 1);
    EXPECT_EQ(ImageOf(gWaveBanner.get()), "wave1.png");
}

// One row of the rating table. The saved best never drops: bestAfter is the larger of previousBest
// and stars, so 2 stars after an earlier 3 leave 3.
struct BossCase {
    const char* name;
    int crystalHealth;
    int previousBest;
    int stars;
    int bestAfter;
};
// googletest finds this by argument lookup and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const BossCase& c, std::ostream* os) { *os << c.name; }

class BossRatingTable : public LevelTest, public testing::WithParamInterface<BossCase> {};

TEST_P(BossRatingTable, TheBossKillFixesTheStarsAndTheWinFollows) {
    const BossCase& c = GetParam();
    // Star slots count from 0, so level 3 is slot 2.
    gLevelStars[2] = c.previousBest;
    Enter(3);
    RunToBoss();
    ArrowOnBossWithOneHealth();
    // Set after RunToBoss, which refills the crystal to 100 on its way, and before the frame in
    // which the arrow kills the boss and the rating is taken.
    gCrystal->health = c.crystalHealth;
    Frame();
    EXPECT_TRUE(gBossDefeated);
    EXPECT_EQ(gStarsEarned, c.stars);
    EXPECT_EQ(gLevelStars[2], c.bestAfter);
    Frame();  // the spawner drops the dead boss; the level is cleared and won
    EXPECT_TRUE(gLevelCleared);
    EXPECT_TRUE(gLevelWon);
    EXPECT_EQ(ImageOf(gWinStars.get()), std::to_string(c.stars) + "star.png");
}

// The last argument turns the case name into part of the test name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    CrystalHealth, BossRatingTable,
    testing::Values(BossCase{"Health60ThreeStars", 60, 0, 3, 3},
                    BossCase{"Health55TwoStars", 55, 0, 2, 2},
                    BossCase{"Health20OneStar", 20, 1, 1, 1},
                    BossCase{"TwoStarsKeepEarlierThree", 55, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, ALostLevelFreezesTheBoardUnderThePanel) {
    Enter(2);
    gWaveSpawner.spawnInterval = 1.0f;
    for (int frame = 0; frame < 200 && gWaveSpawner.monsters.empty(); ++frame) Frame();
    ASSERT_FALSE(gWaveSpawner.monsters.empty());

    // A monster right on the crystal with one strike left in it.
    Monster& m = *gWaveSpawner.monsters.front();
    // With the monster on the crystal and its attack timer at 1.0, the strike falls in the very
    // next frame and takes the last 5 health.
    m.position = gCrystal->position;
    m.attackTimer = 1.0f;
    gCrystal->health = 5;
    Frame();
    ASSERT_TRUE(gLevelLost);

    // Copies taken right after the loss. The 30 frames that follow are 3 seconds of play, long
    // enough for movement, the countdown or tower fire to show if anything still ran.
    const ZKVec2 where = m.position;
    const float timer = gCountdownTimer;
    const float fire = gTowers.front()->fireTimer;
    const size_t monsters = gWaveSpawner.monsters.size();
    const int health = gCrystal->health;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(m.position.x, where.x);
    EXPECT_FLOAT_EQ(m.position.y, where.y);
    EXPECT_FLOAT_EQ(gCountdownTimer, timer);
    EXPECT_FLOAT_EQ(gTowers.front()->fireTimer, fire);
    EXPECT_EQ(gWaveSpawner.monsters.size(), monsters);
    EXPECT_EQ(gCrystal->health, health);
    // Draw still runs: the board stays and the lose panel takes the clicks.
    EXPECT_EQ(gTiles.size(), 100u);
    EXPECT_EQ(ImageOf(gLoseButtons[LOSE_RESTART].get()), "btnRestartU.png");
    Frame(-75.0f, -25.0f, true);
    EXPECT_EQ(gNextState, STATE_NEXT_SCREEN);
    EXPECT_FALSE(gLevelLost);
}

TEST_F(LevelTest, LoadDropsTheLeftoversOfALevelLeftMidWave) {
    Enter(2);
    gWaveSpawner.spawnInterval = 1.0f;
    for (int frame = 0; frame < 200 && gWaveSpawner.monsters.empty(); ++frame) Frame();
    ASSERT_FALSE(gWaveSpawner.monsters.empty());
    Leave();

    // The 25 frames below are 2.5 seconds, short of the opening countdown's end, so any monster
    // found would be left over from level 2.
    Enter(3);
    // Through the opening countdown nothing of the old wave may appear.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_TRUE(gCountdownActive);
    EXPECT_TRUE(gWaveSpawner.monsters.empty());
}

struct SaveCase {
    const char* name;
    int value;  // the main menu's D sets all six to 3, S all to 0
};

TEST_F(LevelTest, LeavingWritesTheValuesInMemoryWonOrNot) {
    for (const SaveCase& c : {SaveCase{"D", 3}, SaveCase{"S", 0}}) {
        Enter(1);
        Frame();
        // Overwritten after Enter, so the file can match only if Leave writes what is in memory
        // then, with the level not won.
        for (int& s : gLevelStars) s = c.value;
        Leave();
        std::string expected;
        for (int level = 1; level <= 6; ++level) {
            expected += "Level" + std::to_string(level) + ":" + std::to_string(c.value) + "\n";
        }
        EXPECT_EQ(ReadFile("Resources/Scores.txt"), expected) << c.name;
        EXPECT_TRUE(gTiles.empty());
    }
}

// ---------------------------------------------------------------------------
// Through the real state loop and the program's frame work.

struct ScriptedInput {
    float x = kIdleX, y = kIdleY;
    bool left = false, escape = false;
};

class LevelLoopTest : public LevelTest {
protected:
    // Runs the play state of `level` in the real loop. `script` is asked
    // before every frame's input (frame number, input to give) and returns
    // false to end the run. Returns the state the level asked for, if any.
    int Run(int level, const std::function<bool(int, ScriptedInput&)>& script) {
        GameStateClearRegistry();
        GameStateRegister(STATE_LEVEL,
                          {GameStateLevelLoad, GameStateLevelInit, GameStateLevelUpdate,
                           GameStateLevelDraw, GameStateLevelFree, GameStateLevelUnload});
        gCurrentLevel = level;
        gCurrentState = gNextState = STATE_LEVEL;
        GameLoopOps ops = GameFrameOps();
        // Run wraps the real callbacks, so it keeps copies of them to call from inside its
        // replacements.
        const auto frameStart = ops.frameStart;
        int frame = 0;
        int requested = STATE_LEVEL;
        ops.frameStart = [&] {
            // The level has handed over to another state, which is not registered here, so the run
            // ends.
            if (gCurrentState != STATE_LEVEL) {
                gNextState = STATE_QUIT;
            } else {
                ScriptedInput in;
                // The script sees frame 0 first. The 3000 limit stops a run whose script never
                // ends it.
                if (!script(frame++, in) || frame > 3000) gNextState = STATE_QUIT;
                uitest::SetMouse(in.x, in.y, in.left);
                ZKInputTestSetKey(ZK_VK_ESCAPE, in.escape);
            }
            frameStart();
        };
        const auto frameEnd = ops.frameEnd;
        ops.frameEnd = [&] {
            frameEnd();
            // The request is noted here because the next frameStart replaces it with STATE_QUIT. A
            // quit is ignored, being Run's own way to stop.
            if (gCurrentState == STATE_LEVEL && gNextState != STATE_LEVEL &&
                gNextState != STATE_QUIT) {
                requested = gNextState;
            }
        };
        // A fixed frame time keeps the countdown independent of the machine's speed.
        ops.frameTime = [] { return static_cast<double>(kFrameSeconds); };
        GameStateLoop(ops);
        GameStateClearRegistry();
        return requested;
    }
};

TEST_F(LevelLoopTest, PauseButtonPausesAndUpdateStops) {
    float timerAtPause = -1.0f;
    bool hoveredImage = false;
    Run(1, [&](int frame, ScriptedInput& in) {
        in.x = 330.0f;
        in.y = 250.0f;
        in.left = frame == 3;
        // The script runs before its frame's input, so this sees the image drawn in frame 2, when
        // the cursor was already on the button but nothing was pressed.
        if (frame == 3) hoveredImage = ImageOf(gPauseButton.get()) == "button-pauseH.png";
        if (frame == 4) {
            EXPECT_TRUE(gPaused);
            timerAtPause = gCountdownTimer;
        }
        return frame < 10;
    });
    EXPECT_TRUE(hoveredImage);
    EXPECT_TRUE(gPaused);
    EXPECT_FLOAT_EQ(gCountdownTimer, timerAtPause);
    // The pause menu drew its buttons over the level.
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_RESUME].get()), "btnResumeU.png");
}

// Escape pauses at frame 2 and resumes at frame 8; the Quit click at frame 4 opens the question in
// between. Results are read two frames after each input.
TEST_F(LevelLoopTest, EscapeResumesAndClosesConfirmAndOptions) {
    float timerWhilePaused = 0.0f;
    Run(2, [&](int frame, ScriptedInput& in) {
        in.escape = frame == 2 || frame == 8;
        if (frame == 4) {
            in.x = 0.0f;  // Quit
            in.y = -110.0f;
            in.left = true;
        }
        if (frame == 6) {
            EXPECT_TRUE(gPaused);
            EXPECT_TRUE(gConfirmOpen);
            // Opened directly, so that one escape has both panels to close.
            gOptionsOpen = true;
            timerWhilePaused = gCountdownTimer;
        }
        if (frame == 10) {
            EXPECT_FALSE(gPaused);
            EXPECT_FALSE(gConfirmOpen);
            EXPECT_FALSE(gOptionsOpen);
            EXPECT_GT(gCountdownTimer, timerWhilePaused);
        }
        return frame < 10;
    });
}

// Escape at 1, Quit at 3, Yes at 5, with the button up in between so that Yes is a new press. The
// script never ends the run; the change of state does.
TEST_F(LevelLoopTest, QuitYesLeavesForTheMenuAndWritesProgress) {
    gLevelStars[0] = 2;
    const int next = Run(1, [&](int frame, ScriptedInput& in) {
        in.escape = frame == 1;
        if (frame == 3) {
            in.x = 0.0f;
            in.y = -110.0f;
            in.left = true;
        }
        if (frame == 5) {
            in.x = -75.0f;  // Yes
            in.y = -25.0f;
            in.left = true;
        }
        return true;
    });
    EXPECT_EQ(next, STATE_MAIN_MENU);
    EXPECT_FALSE(gPaused);
    EXPECT_EQ(ReadFile("Resources/Scores.txt"),
              "Level1:2\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
}

}  // namespace
