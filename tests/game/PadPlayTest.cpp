// PadPlayTest.cpp -- the game with a virtual pad through the real state loop: the focus on every screen,
// a level won with the pad alone, hot-plug in a level, a pad drag against a mouse drag, bound keys.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Focus.h"
#include "GameSpeed.h"
#include "GameStateManager.h"
#include "Globals.h"
#include "Overlays.h"
#include "PadGlyphs.h"
#include "PadInput.h"
#include "ProgramEntry.h"
#include "RuleDigest.h"
#include "Settings.h"
#include "SettingsFile.h"
#include "TestEngine.h"
#include "Tile.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "UiTestSupport.h"
#include "VirtualPad.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"

namespace {

namespace fs = std::filesystem;

class PadGameTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) GTEST_SKIP() << "no display";
        folder_ = std::make_unique<uitest::ScratchFolder>(false);
        // The game's own images and sounds, linked; the progress file stays the scratch folder's.
        for (const auto& e : fs::directory_iterator(ZK_RESOURCES_DIR)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("Scores", 0) == 0 || !e.is_regular_file()) continue;
            fs::create_symlink(e.path(), folder_->path() / "Resources" / name);
        }
        ZKRandSeed(1234u);
        uitest::ResetLevelGlobals(1.0f / 60.0f);
        for (int& s : gLevelStars) s = 0;
        gSettings = Settings();
        GameSpeedSet(1);
        OverlaysLoad();
        GameRegisterStates();
        PadInputStart();
        pad_ = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad_->ok()) << SDL_GetError();
    }
    void TearDown() override {
        if (!folder_) return;
        pad_.reset();
        PadInputStop();
        OverlaysFree();
        ZKInputTestClear();
        gSettings = Settings();
        gPaused = gLevelWon = gLevelLost = false;
        gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        GameSpeedSet(1);
        folder_.reset();
    }

    // The real loop from `state` at 60 frames a second of game time. step(frame) sets the pad and the
    // mouse before that frame's input and returns false to end the run.
    void Run(int state, const std::function<bool(int)>& step, int maxFrames) {
        gCurrentState = gNextState = state;
        GameLoopOps ops = GameFrameOps();
        const auto realStart = ops.frameStart;
        int index = 0;
        bool open = true;
        ops.frameStart = [&] {
            ++index;
            open = step(index) && index < maxFrames;
            realStart();
        };
        ops.windowExists = [&] { return open; };
        ops.frameTime = [] { return 1.0 / 60.0; };
        GameStateLoop(ops);
        frames_ = index;
    }

    // Button b goes down at frame `at` and up two frames later.
    void Tap(int frame, int at, int b) {
        if (frame == at) pad_->Button(b, true);
        if (frame == at + 2) pad_->Button(b, false);
    }

    std::unique_ptr<uitest::ScratchFolder> folder_;
    std::unique_ptr<VirtualPad> pad_;
    int frames_ = 0;
};

ZKVec2 FocusNow() {
    ZKVec2 c{-9999.0f, -9999.0f};
    FocusCentre(&c);
    return c;
}

// ---- The focus walked over every screen's buttons ----

enum WalkScreen { WALK_MENU, WALK_OPTIONS, WALK_CONFIRM, WALK_HOW_TO_PLAY, WALK_PAUSE, WALK_WIN, WALK_LOSE };

struct WalkCase {
    const char* name;
    int screen;
    ZKVec2 start;    // the button under the mouse when the pad takes over
    int direction;
    ZKVec2 reached;  // the button focused after one move
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class FocusWalkTest : public PadGameTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(FocusWalkTest, OneMoveReachesTheNearestButtonThatWay) {
    const WalkCase& c = GetParam();
    const bool inLevel = c.screen >= WALK_PAUSE;
    int state = inLevel ? STATE_LEVEL : c.screen == WALK_HOW_TO_PLAY ? STATE_HOW_TO_PLAY : STATE_MAIN_MENU;
    ZKVec2 taken{}, reached{};
    const int dpad = c.direction == FOCUS_UP ? ZK_PAD_UP : c.direction == FOCUS_DOWN ? ZK_PAD_DOWN
                   : c.direction == FOCUS_LEFT ? ZK_PAD_LEFT : ZK_PAD_RIGHT;
    Run(state, [&](int f) {
        if (f == 1) ZKInputTestTapKey(ZK_VK_SPACE);  // the menu's loading strip
        if (f == 3) {
            gOptionsOpen = c.screen == WALK_OPTIONS;
            gConfirmOpen = c.screen == WALK_CONFIRM;
            gPaused = c.screen == WALK_PAUSE;
            gLevelWon = c.screen == WALK_WIN;
            if (gLevelWon) gStarsEarned = 2;
            gLevelLost = c.screen == WALK_LOSE;
            uitest::SetMouse(c.start.x, c.start.y, false);
        }
        Tap(f, 6, dpad);  // the first touch takes the focus where the mouse is
        if (f == 9) taken = FocusNow();
        Tap(f, 10, dpad);
        if (f == 13) reached = FocusNow();
        return f < 13;
    }, 40);
    EXPECT_FLOAT_EQ(taken.x, c.start.x);
    EXPECT_FLOAT_EQ(taken.y, c.start.y);
    EXPECT_FLOAT_EQ(reached.x, c.reached.x);
    EXPECT_FLOAT_EQ(reached.y, c.reached.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, FocusWalkTest, testing::Values(
    WalkCase{"MenuHowToPlayUpToMute", WALK_MENU, {300, -100}, FOCUS_UP, {300, -35}},
    WalkCase{"MenuMuteUpToLevelSix", WALK_MENU, {300, -35}, FOCUS_UP, {330, 80}},
    WalkCase{"MenuExitLeftToSettings", WALK_MENU, {300, -230}, FOCUS_LEFT, {170, -230}},
    WalkCase{"MenuLevelOneRightToLevelTwo", WALK_MENU, {-350, 50}, FOCUS_RIGHT, {-275, -75}},
    WalkCase{"MenuLevelFourUpToLevelFive", WALK_MENU, {0, 100}, FOCUS_UP, {75, 210}},
    WalkCase{"MenuLevelOneLeftStays", WALK_MENU, {-350, 50}, FOCUS_LEFT, {-350, 50}},
    WalkCase{"OptionsMusicDownRightSkipsTheValue", WALK_OPTIONS, {-30, 175}, FOCUS_RIGHT, {170, 175}},
    WalkCase{"OptionsMusicUpDownToEffectsUp", WALK_OPTIONS, {170, 175}, FOCUS_DOWN, {170, 115}},
    WalkCase{"OptionsPictureDownToPauseOnFocusLoss", WALK_OPTIONS, {70, -95}, FOCUS_DOWN, {70, -155}},
    WalkCase{"ConfirmYesRightToNo", WALK_CONFIRM, {-75, -25}, FOCUS_RIGHT, {75, -25}},
    WalkCase{"HowToPlayBackStays", WALK_HOW_TO_PLAY, {180, -200}, FOCUS_UP, {180, -200}},
    WalkCase{"PauseResumeDownToRestart", WALK_PAUSE, {0, 20}, FOCUS_DOWN, {0, -45}},
    WalkCase{"PauseOptionsDownToHelp", WALK_PAUSE, {300, 180}, FOCUS_DOWN, {300, 120}},
    WalkCase{"WinMenuRightToContinue", WALK_WIN, {-75, -155}, FOCUS_RIGHT, {75, -155}},
    WalkCase{"LoseRestartLeftToMenu", WALK_LOSE, {75, -25}, FOCUS_LEFT, {-75, -25}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
