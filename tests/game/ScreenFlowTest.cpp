// ScreenFlowTest.cpp -- splash, main menu, next screen, credits and how-to-play through the real state loop.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Buttons.h"
#include "Credits.h"
#include "Globals.h"
#include "Level.h"
#include "LevelMode.h"
#include "LockBadges.h"
#include "MainMenu.h"
#include "ModePanel.h"
#include "NextScreen.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Sound.h"
#include "SplashScreen.h"
#include "Stars.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "ZKFrameRateControllerInternal.h"
#include "ZKGraphicsInternal.h"
#include "ZKInputInternal.h"
#include "ZKSystemInternal.h"
#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKSystem.h"

namespace {

using uitest::ImageOf;

// Images the menu screens load beyond the shared stand-ins, so each choice is visible by name.
const char* const kMenuImages[] = {
    "MenuBG.png", "loading.png", "GoblinWalking.png", "cloud2.png", "cloud3.png", "Credit.png",
    "howtoplay.png", "NextScreen.png", "btn2U.png", "btn2H.png", "btn3U.png", "btn3H.png",
    "btn4U.png", "btn4H.png", "btn5U.png", "btn5H.png", "btn6U.png", "btn6H.png",
    "Marrowlyn_Logo_CMYK-RED.png", "CrowfenLogo.png"};

// What one frame of a script sees and does. Input set here is read by that frame's update.
struct Frame {
    int index;   // 1 for the first frame of the run
    int state;   // gCurrentState while the frame runs
};

// Tests talk to the game through its global variables and the scripted input. Those globals
// outlive a test, so SetUp gives the shared ones known values, and a test that depends on others,
// such as the splash timers, sets them itself.
class ScreenFlowTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves folder_ empty. GoogleTest still calls TearDown, where resetting an
        // empty pointer does nothing.
        if (!TestEngineStart()) GTEST_SKIP() << "no display";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        for (const char* name : kMenuImages) {
            // The images share the same one-pixel content. Tests tell them apart by file name
            // through ImageOf, so what matters is that a file of the right name exists.
            std::ofstream out(folder_->path() / "Resources" / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(uitest::kOnePixelPng), sizeof uitest::kOnePixelPng);
        }
        // Static, so the first test to get here loads the overlays and later tests share them,
        // although each test has a scratch folder of its own.
        static bool overlaysLoaded = false;
        if (!overlaysLoaded) {
            OverlaysLoad();
            overlaysLoaded = true;
        }
        GameRegisterStates();
        ZKInputTestClear();
        gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        gLevelWon = gLevelLost = false;
        gMuted = false;
        gVolume = 1.0f;
        gCurrentLevel = 1;
        for (int& stars : gLevelStars) stars = 0;
    }
    void TearDown() override {
        // A key or button that a script left down would otherwise still be held when the next test
        // begins.
        ZKInputTestClear();
        folder_.reset();
    }

    // Runs the real loop from `state` with 60 frames a second of game time (frames themselves do
    // not wait). `step` scripts input before each frame's update and returns false to close the
    // window after that frame; the run also ends after maxFrames.
    void Run(int state, const std::function<bool(const Frame&)>& step, int maxFrames) {
        // Setting both to the same state starts the loop with no change of state pending.
        gCurrentState = gNextState = state;
        GameLoopOps ops = GameFrameOps();
        // Copied before frameStart is replaced. The new function captures ops by reference, so
        // calling ops.frameStart from inside it would call itself without end.
        const auto realStart = ops.frameStart;
        int index = 0;
        bool open = true;
        // The original entry function moves into the closure under its own name. The state is
        // noted before it runs, so visited_ lists states in the order they were entered, a return
        // to an earlier one included.
        ops.stateEntry = [this, entry = ops.stateEntry] {
            visited_.push_back(gCurrentState);
            entry();
        };
        ops.frameStart = [&] {
            ++index;
            // The step runs before the real frame start, so input it sets counts for this same
            // frame, and what it reads is the result of the frame before. It stands left of the
            // &&, so it also runs in the last permitted frame.
            open = step(Frame{index, gCurrentState}) && index < maxFrames;
            realStart();
        };
        // The loop sees the script's answer as the window being open or closed. The references to
        // local variables hold because GameStateLoop returns before Run does.
        ops.windowExists = [&] { return open; };
        // A fixed frame time makes frame numbers predictable: half a second of game time is 30
        // frames on a fast or a slow machine.
        ops.frameTime = [] { return 1.0 / 60.0; };
        GameStateLoop(ops);
        frames_ = index;
    }

    void WriteScores(const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // game next reads the file.
        std::ofstream(folder_->path() / "Resources" / "Scores.txt") << text;
    }

    std::unique_ptr<uitest::ScratchFolder> folder_;
    // Grows over the whole test and is not cleared by Run, so after two runs it holds the states
    // of both.
    std::vector<int> visited_;
    int frames_ = 0;
};

TEST_F(ScreenFlowTest, SplashFadesBothLogosThenEntersTheMenuAfterEightSeconds) {
    // SetUp does not touch the splash state, so an earlier test's values would shift the timing
    // measured here.
    gSplashTime = gFirstLogoFade = gSecondLogoFade = 0.0f;
    gSecondLogoShown = false;
    float firstPeak = 0.0f, secondPeak = 0.0f;
    int firstShownAt = 0, menuAt = 0;
    Run(STATE_SPLASH_SCREEN, [&](const Frame& f) {
        if (f.state == STATE_SPLASH_SCREEN) {
            // The logos fade out again, so the highest value seen is kept instead of reading the
            // fade at the end.
            firstPeak = std::max(firstPeak, gFirstLogoFade);
            secondPeak = std::max(secondPeak, gSecondLogoFade);
            if (firstShownAt == 0 && gFirstLogoFade > 0.0f) firstShownAt = f.index;
        } else if (menuAt == 0) {
            menuAt = f.index;
        }
        return f.state == STATE_SPLASH_SCREEN;
    }, 2000);
    // Black for the first half second, then a 50-frame fade to full.
    EXPECT_GE(firstShownAt, 30);
    EXPECT_LE(firstShownAt, 33);
    // The tolerance is just over one fade step: 50 frames to full makes 1/50 = 0.02 a frame.
    EXPECT_NEAR(firstPeak, 1.0f, 0.021f);
    EXPECT_NEAR(secondPeak, 1.0f, 0.021f);
    EXPECT_TRUE(gSecondLogoShown);
    EXPECT_LE(gSecondLogoFade, 0.021f);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_SPLASH_SCREEN, STATE_MAIN_MENU}));
    // 8 s at 60 frames a second, give or take the float sum of the frame times.
    EXPECT_GE(menuAt, 480);
    EXPECT_LE(menuAt, 483);
}

struct SkipCase {
    const char* name;
    unsigned char key;
};
class SplashSkipTest : public ScreenFlowTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SplashSkipTest, HeldKeySkipsTheSplashInItsFirstFrame) {
    gSplashTime = gFirstLogoFade = gSecondLogoFade = 0.0f;
    gSecondLogoShown = false;
    // Held from before the first frame: frame 1 sees the key and asks for the menu, and frame 2
    // already runs there.
    ZKInputTestSetKey(GetParam().key, true);
    int menuAt = 0;
    Run(STATE_SPLASH_SCREEN, [&](const Frame& f) {
        if (f.state == STATE_MAIN_MENU && menuAt == 0) menuAt = f.index;
        return f.state == STATE_SPLASH_SCREEN;
    }, 10);
    EXPECT_EQ(menuAt, 2);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_SPLASH_SCREEN, STATE_MAIN_MENU}));
}
INSTANTIATE_TEST_SUITE_P(Keys, SplashSkipTest,
                         testing::Values(SkipCase{"LeftButton", ZK_VK_LBUTTON}, SkipCase{"Space", ZK_VK_SPACE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlowTest, MenuReadsTheProgressFileOnEveryEntry) {
    WriteScores("Level1:2\nLevel2:1\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    // The step returns false at once, so the menu is loaded, runs one frame and is left. The
    // second run below is therefore a new entry and has to read the file again.
    Run(STATE_MAIN_MENU, [](const Frame&) { return false; }, 5);
    EXPECT_EQ(gLevelStars[0], 2);
    EXPECT_EQ(gLevelStars[1], 1);
    WriteScores("Level1:3\nLevel2:3\nLevel3:3\nLevel4:0\nLevel5:0\nLevel6:0\n");
    Run(STATE_MAIN_MENU, [](const Frame&) { return false; }, 5);
    EXPECT_EQ(gLevelStars[2], 3);
    // Leaving the menu writes nothing: only a level writes the file.
    std::ifstream in(folder_->path() / "Resources" / "Scores.txt");
    // Extraction with >> stops at white space, so this holds the first line, "Level1:3", as the
    // test wrote it.
    std::string first;
    in >> first;
    EXPECT_EQ(first, "Level1:3");
}

// A clock whose every reading is one sixtieth of a second later, so no frame waits; it also lets
// a test act between frames.
std::function<void()> sOnClockRead;
// Goes up by one per reading, against a frequency of 60 a second. The hook runs before the reading
// is handed out, so what it changes is in place when the caller goes on.
int64_t sFakeCount = 0;
int64_t FakeCounter() {
    if (sOnClockRead) sOnClockRead();
    return ++sFakeCount;
}
int64_t FakeFrequency() { return 60; }

TEST_F(ScreenFlowTest, LoadingShowsThreeHundredFramesAndReadsTheFileBetweenTheFirstTwo) {
    // The file says 2 stars while the first frame runs and 1 from the second frame on.
    int written = -1;
    // Called at each clock reading, so it has to work out whether there is anything to do. With
    // the counter at 0 it writes 2 stars, at 1 it writes 1 star, and later it returns at once. The
    // comparison with written keeps it from rewriting the file at repeated readings within a
    // frame.
    sOnClockRead = [&] {
        const int stars = gZKFrameCounter == 0 ? 2 : 1;
        if (gZKFrameCounter > 1 || stars == written) return;
        WriteScores("Level1:" + std::to_string(stars) + "\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
        written = stars;
    };
    // The loading strip runs its own frames inside GameStateMainMenuLoad, out of reach of Run and
    // its fixed frame time. The fake clock takes that part here, and without it 300 frames would
    // be waited for in real time.
    ZKFrameRateControllerSetClock(FakeCounter, FakeFrequency);
    ZKSysReset();
    GameStateMainMenuLoad();
    ZKFrameRateControllerSetClock(nullptr, nullptr);
    // The hook refers to locals of this test, so it must not outlive them.
    sOnClockRead = nullptr;
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 300u);
    // Confirms that the file did change to 1 star while loading. The 2 in memory was therefore
    // read before that change, not after it.
    EXPECT_EQ(written, 1);
    EXPECT_EQ(gLevelStars[0], 2);
    gMenuMusicReleased = false;
    // No state loop ran here, so the counterparts of the load are called by hand.
    GameStateMainMenuFree();
    GameStateMainMenuUnload();
}

TEST_F(ScreenFlowTest, LockedLevelShowsTheLockAndOpensNothing) {
    // No progress file: only level 1 is open.
    std::string level2Image, level3Image;
    // Both start with values that the checks below refuse, so a run that ended too early cannot
    // pass by accident.
    bool panel = true;
    size_t leaves = 99;
    // Input set in one frame shows its effect in the next step: the cursor reaches level 2 in
    // frame 2, and its image is read in frame 3. The click falls in frame 3, and frame 4 leaves
    // room for a change of state that must not come.
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) uitest::SetMouse(400.0f, 400.0f, false);   // nowhere: plain images everywhere
        if (f.index == 2) {
            level3Image = ImageOf(gLevelButtons[2].get());
            uitest::SetMouse(-275.0f, -75.0f, false);                 // over level 2
        }
        if (f.index == 3) {
            level2Image = ImageOf(gLevelButtons[1].get());
            panel = gShowStarPanel;
            leaves = gStarLeaves.size();
            uitest::SetMouse(-275.0f, -75.0f, true);                  // and click it
        }
        return f.index < 4;
    }, 10);
    EXPECT_EQ(level2Image, "btnLock.png");
    // Level 3 is locked as well but still shows its plain image: the lock appears when the cursor
    // is on the button.
    EXPECT_EQ(level3Image, "btn3U.png");
    EXPECT_FALSE(panel);
    EXPECT_EQ(leaves, 0u);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_MAIN_MENU}));  // the click opened nothing
}

// Centres in world units with the origin in the middle of the screen. Index 0 is level 1, so a
// level's entry is its number less one.
constexpr float kLevelButtonXY[6][2] = {{-350.0f, 50.0f}, {-275.0f, -75.0f}, {-50.0f, -225.0f},
                                        {0.0f, 100.0f},    {75.0f, 210.0f},   {330.0f, 80.0f}};

struct HoverMoveCase {
    const char* name;
    const char* scores;
    int from, to;                  // level buttons, numbered from 0, hovered one frame after the other
    const char* images[6];         // every level button's image once the cursor is on `to`
    int note;                      // the lock note's button then, -1 for none
    size_t leaves;
};
void PrintTo(const HoverMoveCase& c, std::ostream* os) { *os << c.name; }
class HoverMoveTest : public ScreenFlowTest, public testing::WithParamInterface<HoverMoveCase> {};

// Straight from one level button to another: only the button under the cursor keeps a hover look, and
// the note and the leaves follow it.
TEST_P(HoverMoveTest, OnlyTheButtonUnderTheCursorLooksHovered) {
    const HoverMoveCase& c = GetParam();
    WriteScores(c.scores);
    std::vector<std::string> images;
    // -1 already means "no note", so -2 marks a value that the script did not reach.
    int noteFrom = -2, noteTo = -2;
    size_t leaves = 99;
    std::vector<std::string> leafImages, leafImagesFresh;
    // Frame 1 hovers the first button. Frame 3 notes its state and jumps straight to the second,
    // and frame 4 records the result. The cursor then leaves for one frame and comes back, so
    // frame 6 sees the leaves as a fresh hover builds them.
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) uitest::SetMouse(kLevelButtonXY[c.from][0], kLevelButtonXY[c.from][1], false);
        if (f.index == 3) {
            noteFrom = MainMenuLockNoteButton();
            uitest::SetMouse(kLevelButtonXY[c.to][0], kLevelButtonXY[c.to][1], false);
        }
        if (f.index == 4) {
            for (const auto& b : gLevelButtons) images.push_back(ImageOf(b.get()));
            noteTo = MainMenuLockNoteButton();
            leaves = gStarLeaves.size();
            for (const auto& leaf : gStarLeaves) leafImages.push_back(ImageOf(leaf.get()));
            uitest::SetMouse(400.0f, 400.0f, false);
        }
        if (f.index == 5) uitest::SetMouse(kLevelButtonXY[c.to][0], kLevelButtonXY[c.to][1], false);
        if (f.index == 6) {
            for (const auto& leaf : gStarLeaves) leafImagesFresh.push_back(ImageOf(leaf.get()));
        }
        return f.index < 6;
    }, 10);
    // A locked level puts up its own note, an open one none. LevelOpen counts levels from 1 while
    // the buttons count from 0, hence the + 1.
    EXPECT_EQ(noteFrom, LevelOpen(c.from + 1) ? -1 : c.from);
    EXPECT_EQ(images, std::vector<std::string>(c.images, c.images + 6));
    EXPECT_EQ(noteTo, c.note);
    EXPECT_EQ(leaves, c.leaves);
    // The leaves shown after the move are those of the level now hovered, as if it were hovered afresh.
    EXPECT_EQ(leafImages, leafImagesFresh);
}
// Without a file only level 1 is open, so buttons 1 to 5 are locked. With 1, 2 and 3 stars in the
// first three levels, level 4 (button 3) is open too. With stars in level 1 alone, level 3 (button
// 2) stays locked. An open level under the cursor brings three leaves, a locked one a note and no
// leaves.
INSTANTIATE_TEST_SUITE_P(
    Moves, HoverMoveTest,
    testing::Values(
        HoverMoveCase{"LockedToAnEarlierOpenLevel", "", 2, 0,
                      {"btn1H.png", "btn2U.png", "btn3U.png", "btn4U.png", "btn5U.png", "btn6U.png"}, -1, 3},
        HoverMoveCase{"LockedToALaterLockedLevel", "", 1, 4,
                      {"btn1U.png", "btn2U.png", "btn3U.png", "btn4U.png", "btnLock.png", "btn6U.png"}, 4, 0},
        HoverMoveCase{"LockedToAnEarlierLockedLevel", "", 4, 1,
                      {"btn1U.png", "btnLock.png", "btn3U.png", "btn4U.png", "btn5U.png", "btn6U.png"}, 1, 0},
        HoverMoveCase{"OpenToAnEarlierOpenLevel",
                      "Level1:1\nLevel2:2\nLevel3:3\nLevel4:0\nLevel5:0\nLevel6:0\n", 3, 1,
                      {"btn1U.png", "btn2H.png", "btn3U.png", "btn4U.png", "btn5U.png", "btn6U.png"}, -1, 3},
        HoverMoveCase{"OpenToALaterLockedLevel", "Level1:2\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n",
                      0, 2, {"btn1U.png", "btn2U.png", "btnLock.png", "btn4U.png", "btn5U.png", "btn6U.png"}, 2,
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

// A click on a locked level keeps its note up and opens nothing; off the button the note goes.
TEST_F(ScreenFlowTest, ClickOnALockedLevelSaysWhatOpensIt) {
    int noteAfterClick = -2, noteAway = -2;
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        // The cursor arrives with the button already down, so hover and click fall into the same
        // frame.
        if (f.index == 1) uitest::SetMouse(kLevelButtonXY[5][0], kLevelButtonXY[5][1], true);
        if (f.index == 2) {
            noteAfterClick = MainMenuLockNoteButton();
            uitest::SetMouse(150.0f, 0.0f, false);
        }
        if (f.index == 3) noteAway = MainMenuLockNoteButton();
        return f.index < 3;
    }, 10);
    EXPECT_EQ(noteAfterClick, 5);
    EXPECT_EQ(noteAway, -1);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_MAIN_MENU}));
    // The argument is a button index: button 5 is level 6, which a star in level 5 opens.
    EXPECT_EQ(LockBadgesNoteText(5), "Earn a star in level 5");
    EXPECT_EQ(LockBadgesNoteText(1), "Earn a star in level 1");
}

// The note is drawn under its button and, beside the world's right edge, kept inside it.
TEST_F(ScreenFlowTest, LockNoteIsDrawnUnderItsButtonInsideTheWorld) {
    std::unique_ptr<Buttons> button = ButtonsCreate(5, kLevelButtonXY[5][0], kLevelButtonXY[5][1], 30.0f, 30.0f);
    // With a black background, a pixel that is not black in the strip read back belongs to the
    // note.
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    ZKGfxStart();
    LockBadgesDrawNote(*button);
    ZKGfxFlush();
    // Rows from the button's foot down to 40 units below it.
    const int top = static_cast<int>(kLevelButtonXY[5][1]) + 300 - 30, rows = 40;
    std::vector<unsigned char> px(4 * 800 * rows);
    // Rows are counted from the bottom of the window and world y = 0 is row 300. The button at y =
    // 80 reaches down to row 80 + 300 - 30 = 350, so the rows read are 310 to 349.
    glReadPixels(0, top - rows, 800, rows, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Starts as an empty span. If nothing were drawn, the two edge checks would still hold with
    // 800 and -1, but the check for cream pixels and the one for right > 700 would fail.
    int left = 800, right = -1, cream = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 800; ++x) {
            const unsigned char* p = &px[4 * (y * 800 + x)];
            if (p[0] + p[1] + p[2] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
            // Counts bright pixels separately, so that the note's band without its text does not
            // pass.
            if (p[0] > 200 && p[1] > 190 && p[2] > 150) ++cream;
        }
    EXPECT_GT(cream, 50) << "no text";
    EXPECT_GT(left, 0) << "the band runs off the left edge";
    EXPECT_LT(right, 799) << "the band runs off the right edge";
    // The button's centre is at column 330 + 400 = 730, so a note under it has to reach beyond
    // 700.
    EXPECT_GT(right, 700) << "the note is not under its button";
}

struct LeafCase {
    const char* name;
    int stars;
    const char* images[3];
};
class StarLeavesTest : public ScreenFlowTest, public testing::WithParamInterface<LeafCase> {};

TEST_P(StarLeavesTest, HoveringAnOpenLevelShowsItsRatingAsLeaves) {
    const LeafCase& c = GetParam();
    WriteScores("Level1:" + std::to_string(c.stars) + "\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    std::vector<std::string> images;
    std::vector<float> xs;
    bool panel = false;
    std::string level1Image;
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        // Hovered from frame 1 and read in frame 3, when the panel and its leaves have been built.
        if (f.index == 1) uitest::SetMouse(-350.0f, 50.0f, false);
        if (f.index == 3) {
            for (const auto& leaf : gStarLeaves) {
                images.push_back(ImageOf(leaf.get()));
                xs.push_back(leaf->position.x);
            }
            panel = gShowStarPanel;
            level1Image = ImageOf(gLevelButtons[0].get());
        }
        return f.index < 3;
    }, 10);
    EXPECT_TRUE(panel);
    EXPECT_EQ(level1Image, "btn1H.png");
    EXPECT_EQ(images, (std::vector<std::string>{c.images[0], c.images[1], c.images[2]}));
    // Leaves stand 70 units apart. Whole numbers this small are exact in a float, so comparing
    // with == is fine here.
    EXPECT_EQ(xs, (std::vector<float>{-140.0f, -70.0f, 0.0f}));
}
INSTANTIATE_TEST_SUITE_P(
    Ratings, StarLeavesTest,
    testing::Values(LeafCase{"None", 0, {"LeafBG.png", "LeafBG.png", "LeafBG.png"}},
                    LeafCase{"One", 1, {"LeafColoured.png", "LeafBG.png", "LeafBG.png"}},
                    LeafCase{"Two", 2, {"LeafColoured.png", "LeafColoured.png", "LeafBG.png"}},
                    LeafCase{"Three", 3, {"LeafColoured.png", "LeafColoured.png", "LeafColoured.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlowTest, LeavingTheHoveredLevelHidesPanelAndLeaves) {
    // Each flag starts as the opposite of what is expected, so a step that was not reached shows
    // up as a failure.
    bool panelWhileHovered = false, panelAfter = true;
    size_t leavesAfter = 99;
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) uitest::SetMouse(-350.0f, 50.0f, false);
        if (f.index == 2) {
            panelWhileHovered = gShowStarPanel;
            uitest::SetMouse(150.0f, 0.0f, false);
        }
        if (f.index == 3) {
            panelAfter = gShowStarPanel;
            leavesAfter = gStarLeaves.size();
        }
        return f.index < 3;
    }, 10);
    EXPECT_TRUE(panelWhileHovered);
    EXPECT_FALSE(panelAfter);
    EXPECT_EQ(leavesAfter, 0u);
}

enum Answer { ANSWER_YES, ANSWER_NO, ANSWER_ESCAPE };
struct StarKeyCase {
    const char* name;
    unsigned char key;
    Answer answer;
    int after[6];  // ratings once answered, from 1, 2, 0, 0, 0, 0
};
void PrintTo(const StarKeyCase& c, std::ostream* os) { *os << c.name; }
class StarKeysTest : public ScreenFlowTest, public testing::WithParamInterface<StarKeyCase> {};

TEST_P(StarKeysTest, AskOnTheConfirmationAndOnlyYesChangesTheRatings) {
    const StarKeyCase& c = GetParam();
    const std::string file = "Level1:1\nLevel2:2\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n";
    WriteScores(file);
    const std::vector<int> before = {1, 2, 0, 0, 0, 0};
    std::vector<int> whileAsking, after;
    bool asking = false, stillAsking = true, exitConfirm = true;
    float volumeWhileAsking = -1.0f;
    std::string yesImage;
    // The Yes button is at x = -75 and the No button at 75, both at y = -25. In the Escape case
    // the cursor rests on No, but no click is made.
    const float x = c.answer == ANSWER_YES ? -75.0f : 75.0f;
    // The key is tapped in frame 1 and the open question examined in frame 3, where the answer is
    // given too. The button is let go in frame 4, and frame 5 reads the ratings after the answer.
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) {
            uitest::SetMouse(x, -25.0f, false);
            ZKInputTestTapKey(c.key);
        }
        if (f.index == 3) {
            asking = MainMenuStarsQuestionOpen();
            exitConfirm = gConfirmOpen;
            volumeWhileAsking = gVolume;
            yesImage = ImageOf(gConfirmButtons[CONFIRM_YES].get());
            whileAsking.assign(gLevelStars, gLevelStars + 6);
            if (c.answer == ANSWER_ESCAPE) {
                ZKInputTestTapKey(ZK_VK_ESCAPE);
            } else {
                uitest::SetMouse(x, -25.0f, true);
            }
        }
        if (f.index == 4) uitest::SetMouse(x, -25.0f, false);
        if (f.index == 5) {
            stillAsking = MainMenuStarsQuestionOpen();
            after.assign(gLevelStars, gLevelStars + 6);
        }
        return f.index < 5;
    }, 10);
    EXPECT_TRUE(asking);
    // rfind with position 0 tests for a prefix, so the plain and the hovered image of the button
    // both count.
    EXPECT_EQ(yesImage.rfind("btnYes", 0), 0u) << yesImage;  // the panel was drawn
    // gConfirmOpen belongs to the question asked by Exit. The ratings question uses the same
    // buttons but has its own state, and must not turn into a way out of the game.
    EXPECT_FALSE(exitConfirm);
    EXPECT_EQ(volumeWhileAsking, 1.0f);  // the music plays on
    EXPECT_EQ(whileAsking, before);
    EXPECT_FALSE(stillAsking);
    EXPECT_EQ(after, std::vector<int>(c.after, c.after + 6));
    // Saved only when a level is next left.
    std::ifstream in(folder_->path() / "Resources" / "Scores.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
}
// After Yes, D gives each level three stars and S takes the stars away. No and Escape both leave
// the ratings 1, 2, 0, 0, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, StarKeysTest,
    testing::Values(StarKeyCase{"DYes", 'D', ANSWER_YES, {3, 3, 3, 3, 3, 3}},
                    StarKeyCase{"DNo", 'D', ANSWER_NO, {1, 2, 0, 0, 0, 0}},
                    StarKeyCase{"DEscape", 'D', ANSWER_ESCAPE, {1, 2, 0, 0, 0, 0}},
                    StarKeyCase{"SYes", 'S', ANSWER_YES, {0, 0, 0, 0, 0, 0}},
                    StarKeyCase{"SNo", 'S', ANSWER_NO, {1, 2, 0, 0, 0, 0}},
                    StarKeyCase{"SEscape", 'S', ANSWER_ESCAPE, {1, 2, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlowTest, OpenLevelClickThenPlayGoesThroughTheNextScreenIntoThatLevel) {
    WriteScores("Level1:1\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    // If Play did not set a mode of its own, the level would start as the endless one still stored
    // here.
    gLevelMode = EndlessMode(1);  // left from an earlier attempt
    int levelAt = 0;
    bool panelOpen = false;
    // Frames 1 and 2 hover and click level 2, and frame 3 moves to the panel's Play button. Frame
    // 4 checks that the panel is open with no change of state requested, then clicks Play. The
    // rest waits for the level to begin.
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) uitest::SetMouse(-275.0f, -75.0f, false);
        if (f.index == 2) uitest::SetMouse(-275.0f, -75.0f, true);
        if (f.index == 3) uitest::SetMouse(-240.0f, 145.0f, false);
        if (f.index == 4) {
            panelOpen = ModePanelIsOpen() && gNextState == STATE_MAIN_MENU;
            uitest::SetMouse(-240.0f, 145.0f, true);
        }
        if (f.index == 5) uitest::SetMouse(0.0f, 0.0f, false);
        if (f.state == STATE_LEVEL && levelAt == 0) levelAt = f.index;
        return f.state != STATE_LEVEL;
    }, 1000);
    EXPECT_TRUE(panelOpen) << "the level's click opens its panel and leaves nothing yet";
    EXPECT_EQ(gCurrentLevel, 2);
    EXPECT_TRUE(SameMode(gLevelMode, PlainMode())) << "Play plays the plain level";
    EXPECT_TRUE(SameMode(gPlayMode, PlainMode()));
    EXPECT_EQ(visited_, (std::vector<int>{STATE_MAIN_MENU, STATE_NEXT_SCREEN, STATE_LEVEL}));
    // Three dims of 100 frames each.
    EXPECT_GE(levelAt, 4 + 300);
    EXPECT_LE(levelAt, 4 + 306);
}

// What each way out of the mode panel does: a row chosen by a click or by Enter leads into the level
// with its mode; Back and Escape return to the level select with the panel closed.
struct PanelChoiceCase {
    const char* name;
    float x, y;         // where the click lands, from the row's button centre when row is set; no click when key is set
    int row;            // -1: x, y as they are; 0 Play, then the challenges; kLastChallengeRow, kEndlessRow
    unsigned char key;  // 0: click
    enum { PLAYS, CLOSES, STAYS_OPEN } outcome;
    // Null for the cases that choose nothing; the test returns before it would call it.
    LevelMode (*mode)();
    bool heldFromStart = false;  // key down from before the level's click, never let go
    bool withAlt = false;        // Alt held with the key
};
void PrintTo(const PanelChoiceCase& c, std::ostream* os) { *os << c.name; }
class PanelChoiceTest : public ScreenFlowTest, public testing::WithParamInterface<PanelChoiceCase> {};

// Stand for rows whose number depends on how many challenges level 3 has. The test works out the
// real row when it runs, and the values lie well above the row numbers written in the table.
constexpr int kLastChallengeRow = 100, kEndlessRow = 101;

TEST_P(PanelChoiceTest, ChoosesItsModeOrReturns) {
    // A copy, because the click position is shifted from the row's centre to world units below.
    PanelChoiceCase c = GetParam();
    // Rows of the panel's buttons from the top, one per challenge of level 3 between Play and Endless.
    const int row = c.row == kLastChallengeRow ? ChallengeCount(3) : c.row == kEndlessRow ? ChallengeCount(3) + 1 : c.row;
    if (row >= 0) {
        c.x += -240.0f;
        // Rows are 62 units apart from y = 145 down: row 0 is at 145, row 1 at 83. The edge case
        // adds 51 and -30 to its row's centre and must still hit that row rather than the next
        // one.
        c.y += 145.0f - 62.0f * float(row);
    }
    WriteScores("Level1:3\nLevel2:3\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    // A mode left over from before. The cases that choose nothing must find it unchanged.
    gLevelMode = ChallengeMode(3, 1);
    bool inMenu = false, open = false;
    // Frames 1 and 2 hover and click level 3, frame 3 moves to the target, and frame 4 clicks or
    // taps the key. A choice ends the run when the next screen begins; otherwise frame 8 records
    // whether the menu is still there and the panel open.
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) {
            uitest::SetMouse(-50.0f, -225.0f, false);  // level 3
            if (c.heldFromStart) ZKInputTestSetKey(c.key, true);
            if (c.withAlt) ZKInputTestSetKey(ZK_VK_MENU, true);
        }
        if (f.index == 2) uitest::SetMouse(-50.0f, -225.0f, true);
        if (f.index == 3) uitest::SetMouse(c.x, c.y, false);
        // A key held from the start gets no new press here, since the point is that holding it on
        // chooses nothing.
        if (f.index == 4 && !c.heldFromStart) {
            if (c.key != 0) {
                ZKInputTestTapKey(c.key);
            } else {
                uitest::SetMouse(c.x, c.y, true);
            }
        }
        if (f.index == 5) uitest::SetMouse(c.x, c.y, false);
        if (f.index == 8) {
            inMenu = f.state == STATE_MAIN_MENU;
            open = ModePanelIsOpen();
        }
        return f.state != STATE_NEXT_SCREEN && f.index < 8;
    }, 1000);
    if (c.outcome != PanelChoiceCase::PLAYS) {
        EXPECT_TRUE(inMenu);
        EXPECT_EQ(open, c.outcome == PanelChoiceCase::STAYS_OPEN);
        EXPECT_TRUE(SameMode(gLevelMode, ChallengeMode(3, 1))) << "nothing chosen";
        return;
    }
    EXPECT_EQ(visited_, (std::vector<int>{STATE_MAIN_MENU, STATE_NEXT_SCREEN}));
    EXPECT_EQ(gCurrentLevel, 3);
    EXPECT_TRUE(SameMode(gLevelMode, c.mode()));
}

// Negative rows take x and y as world positions: (300, 0) lies beside the buttons, and (0, -228)
// is on Back. In the Escape case the cursor rests on Play, and the panel must still close without
// playing.
INSTANTIATE_TEST_SUITE_P(
    Ways, PanelChoiceTest,
    testing::Values(
        PanelChoiceCase{"PlayClicked", 0.0f, 0.0f, 0, 0, PanelChoiceCase::PLAYS, [] { return PlainMode(); }},
        PanelChoiceCase{"EnterPlays", 300.0f, 0.0f, -1, ZK_VK_RETURN, PanelChoiceCase::PLAYS, [] { return PlainMode(); }},
        PanelChoiceCase{"FirstChallenge", 0.0f, 0.0f, 1, 0, PanelChoiceCase::PLAYS, [] { return ChallengeMode(3, 0); }},
        PanelChoiceCase{"LastChallengeAtItsEdge", 51.0f, -30.0f, kLastChallengeRow, 0, PanelChoiceCase::PLAYS,
                        [] { return ChallengeMode(3, ChallengeCount(3) - 1); }},
        PanelChoiceCase{"Endless", 0.0f, 0.0f, kEndlessRow, 0, PanelChoiceCase::PLAYS, [] { return EndlessMode(3); }},
        PanelChoiceCase{"Back", 0.0f, -228.0f, -1, 0, PanelChoiceCase::CLOSES, nullptr},
        PanelChoiceCase{"Escape", 0.0f, 0.0f, 0, ZK_VK_ESCAPE, PanelChoiceCase::CLOSES, nullptr},
        PanelChoiceCase{"ClickBesideTheButtons", 300.0f, 0.0f, -1, 0, PanelChoiceCase::STAYS_OPEN, nullptr},
        // The loading strip's skip, still down as the panel opens, chooses nothing; Alt+Enter is the window's.
        PanelChoiceCase{"EnterHeldFromBefore", 300.0f, 0.0f, -1, ZK_VK_RETURN, PanelChoiceCase::STAYS_OPEN, nullptr, true},
        PanelChoiceCase{"AltEnter", 300.0f, 0.0f, -1, ZK_VK_RETURN, PanelChoiceCase::STAYS_OPEN, nullptr, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlowTest, NextScreenAfterTheLastLevelLeadsToTheCreditsAndClearsTheFlags) {
    // One past the sixth and last level, which sends the next screen to the credits instead of a
    // level.
    gCurrentLevel = 7;
    gLevelWon = true;
    gNextScreenBlinks = 0;
    Run(STATE_NEXT_SCREEN, [](const Frame& f) { return f.state == STATE_NEXT_SCREEN; }, 1000);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_NEXT_SCREEN, STATE_CREDITS}));
    EXPECT_FALSE(gLevelWon);
    EXPECT_EQ(gNextScreenBlinks, 0);
}

TEST_F(ScreenFlowTest, MenuButtonsOpenHowToPlayAndCreditsAndTheirBackButtonsReturn) {
    // Click at (300, -100) (how to play), then Back at (180, -200), then credits at (300, -165), Back.
    const struct { float x, y; } clicks[] = {{300.0f, -100.0f}, {180.0f, -200.0f}, {300.0f, -165.0f}, {180.0f, -200.0f}};
    // Counts the clicks made so far and the frames since the state last changed, so the script
    // does not depend on how long a screen takes to come up.
    int next = 0, lastState = -1, sinceChange = 0;
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.state != lastState) {
            lastState = f.state;
            sinceChange = 0;
        }
        ++sinceChange;
        if (next < 4) {
            // On each screen the cursor first rests on the button for a frame, the button goes
            // down in the second, and the script then moves on to the next target. A screen
            // entered by a click thus begins with the button up.
            uitest::SetMouse(clicks[next].x, clicks[next].y, sinceChange == 2);
            if (sinceChange == 2) ++next;
        }
        // Ends once the four clicks are made and the menu has run for more than three frames,
        // which shows that the last Back really arrived there.
        return !(next == 4 && sinceChange > 3 && f.state == STATE_MAIN_MENU);
    }, 100);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_MAIN_MENU, STATE_HOW_TO_PLAY, STATE_MAIN_MENU, STATE_CREDITS,
                                          STATE_MAIN_MENU}));
}

TEST_F(ScreenFlowTest, CreditsClimbFadeAndReturnToTheMenu) {
    int scrollAtFirstFrame = 0;
    float alphaAtTop = 0.0f;
    int menuAt = 0;
    Run(STATE_CREDITS, [&](const Frame& f) {
        // Keeps the cursor away from the Back button, so the return to the menu comes from the
        // roll alone.
        if (f.index == 1) uitest::SetMouse(-300.0f, 0.0f, false);
        if (f.index == 2) scrollAtFirstFrame = gCreditsScroll;
        // Takes the opacity in the first frame that sees the roll at its end. It is still 1 there,
        // so the fade starts after the climb and not during it.
        if (f.state == STATE_CREDITS && gCreditsScroll >= 3401 && alphaAtTop == 0.0f) alphaAtTop = gCreditsRoll->tint.a;
        if (f.state == STATE_MAIN_MENU && menuAt == 0) menuAt = f.index;
        return f.state == STATE_CREDITS;
    }, 3000);
    // One frame after the start the roll is at -3397. That fits a start at -3400 and 3 units a
    // frame: 2267 frames of 3 make 6801, which ends at 3401, the position tested above.
    EXPECT_EQ(scrollAtFirstFrame, -3397);
    EXPECT_FLOAT_EQ(alphaAtTop, 1.0f);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_CREDITS, STATE_MAIN_MENU}));
    // 2267 frames of climbing, then about 100 of fading.
    EXPECT_GE(menuAt, 2267 + 99);
    EXPECT_LE(menuAt, 2267 + 103);
}

TEST_F(ScreenFlowTest, ExitAsksFirstNoBringsTheSoundBackAndYesQuits) {
    float volumeWhileOpen = -1.0f, volumeAfterNo = -1.0f;
    bool openAfterExit = false;
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        switch (f.index) {
            // Hover and click take separate frames, and each effect is read in the frame after its
            // click.
            case 1: uitest::SetMouse(300.0f, -230.0f, false); break;
            case 2: uitest::SetMouse(300.0f, -230.0f, true); break;              // Exit
            case 3:
                openAfterExit = gConfirmOpen;
                volumeWhileOpen = gVolume;
                uitest::SetMouse(75.0f, -25.0f, false);
                break;
            case 4: uitest::SetMouse(75.0f, -25.0f, true); break;               // No
            case 5:
                volumeAfterNo = gVolume;
                uitest::SetMouse(300.0f, -230.0f, false);
                break;
            case 6: uitest::SetMouse(300.0f, -230.0f, true); break;              // Exit again
            case 7: uitest::SetMouse(-75.0f, -25.0f, false); break;
            case 8: uitest::SetMouse(-75.0f, -25.0f, true); break;              // Yes
            default: break;
        }
        // The script does not close the window, so before the limit of 50 frames only Yes can end
        // the run. That is what the count of 8 frames below relies on.
        return true;
    }, 50);
    EXPECT_TRUE(openAfterExit);
    EXPECT_EQ(volumeWhileOpen, 0.0f);
    EXPECT_EQ(volumeAfterNo, 1.0f);
    EXPECT_EQ(frames_, 8);  // Yes quit at the end of frame 8, with the window still open
    EXPECT_EQ(gCurrentState, STATE_QUIT);
}

TEST_F(ScreenFlowTest, NoAfterExitKeepsTheGameMutedWhenItWasMuted) {
    gMuted = true;
    // Set together with the flag, as SetUp leaves the game unmuted at full volume. Answering No
    // must not simply bring the volume back to 1.
    gVolume = 0.0f;
    Run(STATE_MAIN_MENU, [&](const Frame& f) {
        if (f.index == 1) uitest::SetMouse(300.0f, -230.0f, true);
        if (f.index == 2) uitest::SetMouse(75.0f, -25.0f, false);
        if (f.index == 3) uitest::SetMouse(75.0f, -25.0f, true);
        return f.index < 4;
    }, 10);
    EXPECT_FALSE(gConfirmOpen);
    EXPECT_EQ(gVolume, 0.0f);
}

TEST_F(ScreenFlowTest, EscapeOutsideAPlayStateChangesNothing) {
    Run(STATE_MAIN_MENU, [](const Frame& f) {
        if (f.index == 1) ZKInputTestTapKey(ZK_VK_ESCAPE);
        return f.index < 3;
    }, 10);
    EXPECT_FALSE(gPaused);
}

// ---------------------------------------------------------------------------
// Skipping the loading strip and the next screen.

struct WaitSkipCase {
    const char* name;
    unsigned char key;
    bool withAlt;      // Alt held with it: Alt+Enter belongs to the window
    bool heldBefore;   // already down when the screen began, then kept down
    bool skips;
};
void PrintTo(const WaitSkipCase& c, std::ostream* os) { *os << c.name; }
// A skip needs a fresh press of Space, Enter or the left button during the wait. A button already
// down at the start does not count, and neither do Enter with Alt or another key.
const WaitSkipCase kWaitSkipCases[] = {
    {"Space", ZK_VK_SPACE, false, false, true},
    {"Enter", ZK_VK_RETURN, false, false, true},
    {"LeftButton", ZK_VK_LBUTTON, false, false, true},
    {"AltEnter", ZK_VK_RETURN, true, false, false},
    {"HeldFromTheScreenBefore", ZK_VK_LBUTTON, false, true, false},
    {"OtherKey", 'X', false, false, false},
};
class SkipTest : public ScreenFlowTest, public testing::WithParamInterface<WaitSkipCase> {
protected:
    void PressAt(bool now) {
        const WaitSkipCase& c = GetParam();
        if (!now) return;
        // Held down rather than tapped, so that the checks afterwards can ask whether a key that
        // is still down reads as pressed. Calling this again for the same key changes nothing.
        ZKInputTestSetKey(c.key, true);
        if (c.withAlt) ZKInputTestSetKey(ZK_VK_MENU, true);
    }
    // The key the skip took reads as up while still held, then as a fresh press once pressed again.
    void ExpectSwallowedUntilReleased() {
        const WaitSkipCase& c = GetParam();
        // Expects the key to be down still when this is called. After a skip it must read as up;
        // in the other cases nothing took it, so it reads as down.
        ZKInputUpdate();
        EXPECT_EQ(ZKInputCheckCurr(c.key), !c.skips);
        // Let go, updated, pressed and updated again: this makes a new press that has to be seen
        // as one, whether or not the earlier press was taken.
        ZKInputTestSetKey(c.key, false);
        ZKInputUpdate();
        ZKInputTestSetKey(c.key, true);
        ZKInputUpdate();
        EXPECT_TRUE(ZKInputCheckTriggered(c.key));
    }
};

TEST_P(SkipTest, LoadingStripEndsAtOnceAfterItsFirstFrame) {
    const WaitSkipCase& c = GetParam();
    if (c.heldBefore) PressAt(true);
    // The hook runs at each clock reading and presses when the counter is at 50. A key held from
    // before is already down by then, so this adds no fresh press and the strip runs its full 300
    // frames.
    sOnClockRead = [&] { PressAt(gZKFrameCounter == 50); };
    ZKFrameRateControllerSetClock(FakeCounter, FakeFrequency);
    ZKSysReset();
    GameStateMainMenuLoad();
    ZKFrameRateControllerSetClock(nullptr, nullptr);
    sOnClockRead = nullptr;
    const unsigned int frames = ZKFrameRateControllerGetFrameCount();
    if (c.skips) {
        EXPECT_GE(frames, 50u);
        EXPECT_LE(frames, 51u);
    } else {
        EXPECT_EQ(frames, 300u);
    }
    ExpectSwallowedUntilReleased();
    gMenuMusicReleased = false;
    GameStateMainMenuFree();
    GameStateMainMenuUnload();
}

TEST_P(SkipTest, NextScreenEndsAtOnceIntoTheLevel) {
    const WaitSkipCase& c = GetParam();
    gCurrentLevel = 2;
    gNextScreenBlinks = 0;
    int levelAt = 0;
    bool heldInLevel = true;
    Run(STATE_NEXT_SCREEN, [&](const Frame& f) {
        if (f.index == 1) uitest::SetMouse(-390.0f, -290.0f, false);
        // A key held from before goes down in frame 1, ahead of the screen's first input reading,
        // so it looks like one carried over. The others are pressed in frame 10, and a skip then
        // has the level running in frame 11.
        PressAt(c.heldBefore ? f.index == 1 : f.index == 10);
        if (f.state == STATE_LEVEL && levelAt == 0) levelAt = f.index;
        // Read one frame after the level's first, when an input update has run inside the level.
        if (f.state == STATE_LEVEL && f.index == levelAt + 1) heldInLevel = ZKInputCheckCurr(c.key);
        return f.state != STATE_LEVEL || f.index < levelAt + 1;
    }, 1000);
    EXPECT_EQ(visited_, (std::vector<int>{STATE_NEXT_SCREEN, STATE_LEVEL}));
    if (c.skips) {
        EXPECT_EQ(levelAt, 11);
        EXPECT_FALSE(heldInLevel);  // the level does not take the skip for a press
    } else {
        // Three dims of 100 frames each, as without any key.
        EXPECT_GE(levelAt, 300);
        EXPECT_LE(levelAt, 304);
    }
}
INSTANTIATE_TEST_SUITE_P(Keys, SkipTest, testing::ValuesIn(kWaitSkipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlowTest, ClosingTheWindowEndsTheLoadingStripAtOnceAndQuits) {
    gCurrentState = gNextState = STATE_MAIN_MENU;
    // Closes the window in the middle of the strip, as a player might. The strip must notice
    // within a frame instead of going on to 300.
    sOnClockRead = [] {
        if (gZKFrameCounter == 80) gZKSysWindowExists = 0;
    };
    ZKFrameRateControllerSetClock(FakeCounter, FakeFrequency);
    ZKSysReset();
    GameStateMainMenuLoad();
    ZKFrameRateControllerSetClock(nullptr, nullptr);
    sOnClockRead = nullptr;
    // These globals outlive the test. The window flag is set back here and the request to quit is
    // withdrawn below, so a later test does not find a closed window.
    gZKSysWindowExists = 1;
    EXPECT_LE(ZKFrameRateControllerGetFrameCount(), 81u);
    EXPECT_EQ(gNextState, STATE_QUIT);
    gNextState = gCurrentState;
    gMenuMusicReleased = false;
    GameStateMainMenuFree();
    GameStateMainMenuUnload();
}

// ---------------------------------------------------------------------------
// A finished level: no pause over its panel, and its buttons reach a live screen.

struct EndCase {
    const char* name;
    bool won;
    float x, y;     // the panel button clicked
    int reached;    // the live screen it leads to (through the next screen for a level)
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class EndPanelFlowTest : public ScreenFlowTest, public testing::WithParamInterface<EndCase> {};

// First plays a level up to the click on its end panel, then watches for the screen the button
// leads to. Continue and Restart lead into a level again, so the state alone cannot tell the old
// level from the new one; the frame number of the click does.
TEST_P(EndPanelFlowTest, EscapeAndPauseButtonDoNotPauseAndTheButtonsLeaveUnpaused) {
    const EndCase& c = GetParam();
    gCurrentLevel = 2;
    bool pausedByEscape = true, pausedByButton = true, pausedAfterSecondEscape = true;
    int clickedAt = 0, reachedAt = 0, cloudAtEntry = 0, cloudLater = 0;
    std::string creditsImage;
    Run(STATE_LEVEL, [&](const Frame& f) {
        // True up to and including the click's frame. A level seen after that is a new one and is
        // handled further down.
        if (f.state == STATE_LEVEL && (clickedAt == 0 || f.index <= clickedAt)) {
            // Each frame starts with the cursor in a corner, the button up and Escape released. An
            // input set in the switch therefore lasts one frame, and the next one counts as a
            // fresh press.
            uitest::SetMouse(-390.0f, -290.0f, false);
            ZKInputTestSetKey(ZK_VK_ESCAPE, false);
            switch (f.index) {
                case 3:  // the level ends
                    if (c.won) {
                        // Setting the flags directly stands in for playing the level to its end.
                        gLevelWon = true;
                        gStarsEarned = 3;
                    } else {
                        gLevelLost = true;
                    }
                    break;
                case 5: ZKInputTestSetKey(ZK_VK_ESCAPE, true); break;
                case 7:
                    pausedByEscape = gPaused;
                    uitest::SetMouse(330.0f, 250.0f, true);  // the pause button
                    break;
                case 9:
                    pausedByButton = gPaused;
                    // Paused anyway (as in the frame the level ended): Escape still resumes.
                    gPaused = true;
                    ZKInputTestSetKey(ZK_VK_ESCAPE, true);
                    break;
                case 11:
                    pausedAfterSecondEscape = gPaused;
                    gPaused = true;  // and a panel button leaves unpaused
                    // Clicked while the game is marked as paused, so the check on gPaused after
                    // the run shows that leaving clears it.
                    uitest::SetMouse(c.x, c.y, true);
                    clickedAt = f.index;
                    break;
                default: break;
            }
            return f.index < 100;
        }
        if (f.state == c.reached && reachedAt == 0) {
            reachedAt = f.index;
            // The first cloud's position at arrival. Compared five frames later, it tells a
            // running menu from one that is merely drawn.
            cloudAtEntry = gCloudPositions[0];
        }
        if (reachedAt != 0 && f.index == reachedAt + 5) {
            cloudLater = gCloudPositions[0];
            if (f.state == STATE_MAIN_MENU) creditsImage = ImageOf(gMenuButtons[MENU_CREDITS].get());
        }
        return reachedAt == 0 || f.index < reachedAt + 5;
    }, 1000);
    EXPECT_FALSE(pausedByEscape);
    EXPECT_FALSE(pausedByButton);
    EXPECT_FALSE(pausedAfterSecondEscape);
    EXPECT_FALSE(gPaused);
    // Stops the test here, as the frame checks below mean nothing when the screen was not reached.
    ASSERT_NE(reachedAt, 0) << "never reached a live " << c.reached;
    if (c.reached == STATE_MAIN_MENU) {
        // The menu follows in the frame after the click: clicked in frame 11, reached in frame 12.
        EXPECT_EQ(reachedAt, clickedAt + 1);
        // The cloud moves one unit a frame, so five frames of updates make exactly 5. A menu still
        // held by the pause would leave it where it was.
        EXPECT_EQ(cloudLater, cloudAtEntry + 5);  // the menu's Update runs
        EXPECT_EQ(creditsImage, "btnCreditsU.png");
    } else {
        // Through the next screen's three dims into the level, which runs.
        EXPECT_GE(reachedAt, clickedAt + 300);
        EXPECT_LE(reachedAt, clickedAt + 305);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Panels, EndPanelFlowTest,
    testing::Values(EndCase{"WinContinue", true, -75.0f, -155.0f, STATE_LEVEL},
                    EndCase{"WinBack", true, 75.0f, -155.0f, STATE_MAIN_MENU},
                    EndCase{"LoseRestart", false, -75.0f, -25.0f, STATE_LEVEL},
                    EndCase{"LoseBack", false, 75.0f, -25.0f, STATE_MAIN_MENU}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramEntryDeathTest, NoDisplaySaysSoInOneLineAndExitsWithOne) {
    // A fresh process: this one already holds a window.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the changed environment does not reach the other
    // tests. std::exit turns GameMain's result into the exit code. The pattern covers the child's
    // whole error output: one line with this start, and nothing before or after it.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("DISPLAY");
            std::exit(GameMain());
        },
        testing::ExitedWithCode(1), "^quillmoor: cannot start: [^\n]*\n$");
}

}  // namespace
