// PadPlayTest.cpp -- the game with a virtual pad through the real state loop: the focus on every screen,
// a level won with the pad alone, hot-plug in a level, a pad drag against a mouse drag, bound keys.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlsPanel.h"
#include "Crystal.h"
#include "Focus.h"
#include "MainMenu.h"
#include "ModePanel.h"
#include "GameSpeed.h"
#include "GameStateManager.h"
#include "HudControls.h"
#include "Globals.h"
#include "Overlays.h"
#include "PadGlyphs.h"
#include "PadInput.h"
#include "ProgramEntry.h"
#include "Replay.h"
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
        // Test windows share one X server and rarely hold its focus; a pad's input counts all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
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
    void Run(int state, const std::function<bool(int)>& step, int maxFrames,
             const std::function<void(int)>& after = nullptr) {
        gCurrentState = gNextState = state;
        GameLoopOps ops = GameFrameOps();
        const auto realEnd = ops.frameEnd;
        ops.frameEnd = [&] {
            if (after) after(frames_ + 1);
            realEnd();
        };
        const auto realStart = ops.frameStart;
        int index = 0;
        bool open = true;
        ops.frameStart = [&] {
            ++index;
            frames_ = index - 1;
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

    // Pushes the stick towards design point (x, y), slower when near; releases it and returns true
    // once the cursor is there.
    bool StickTo(float x, float y) {
        int cx = 0, cy = 0;
        ZKInputGetCursorPosition(&cx, &cy);
        const float dx = x - float(cx), dy = y - float(cy);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < 6.0f) {
            pad_->Stick(0.0f, 0.0f);
            return true;
        }
        const float push = std::fmin(1.0f, std::fmax(0.35f, d / 80.0f));
        pad_->Stick(dx / d * push, dy / d * push);
        return false;
    }

    std::unique_ptr<uitest::ScratchFolder> folder_;
    std::unique_ptr<VirtualPad> pad_;
    int frames_ = 0;
};

// Design pixels of a tile's centre.
void TileDesign(int tile, float* x, float* y) {
    *x = gTiles[tile]->position.x + 400.0f;
    *y = 300.0f - gTiles[tile]->position.y;
}

// The tile of the first tower, and the free tile nearest it.
void DragTiles(int* from, int* to) {
    *from = *to = -1;
    for (const auto& t : gTiles) {
        if (t->towerIndex == 0) *from = t->index;
    }
    float best = 1e9f;
    for (const auto& t : gTiles) {
        if (t->state != TILE_FREE || *from < 0) continue;
        const float dx = t->position.x - gTiles[*from]->position.x, dy = t->position.y - gTiles[*from]->position.y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            *to = t->index;
        }
    }
}

// A drag by the pad alone, frame by frame: to the first tower, A, to the nearest free tile, A.
struct PadDrag {
    int from = -1, to = -1;
    int phase = 0, wait = 0;
    bool Done() const { return phase == 6; }
};

void PadDragStep(VirtualPad& pad, PadDrag& drag, const std::function<bool(float, float)>& stickTo) {
    if (drag.wait > 0) {
        --drag.wait;
        return;
    }
    float x = 0.0f, y = 0.0f;
    switch (drag.phase) {
        case 0:
            DragTiles(&drag.from, &drag.to);
            drag.phase = drag.from >= 0 && drag.to >= 0 ? 1 : 6;
            break;
        case 1:
            TileDesign(drag.from, &x, &y);
            if (stickTo(x, y)) {
                drag.phase = 2;
                drag.wait = 3;  // the release snaps
            }
            break;
        case 2:
            pad.Button(ZK_PAD_A, true);
            drag.phase = 3;
            drag.wait = 2;
            break;
        case 3:
            pad.Button(ZK_PAD_A, false);
            TileDesign(drag.to, &x, &y);
            if (stickTo(x, y)) {
                drag.phase = 4;
                drag.wait = 3;
            }
            break;
        case 4:
            pad.Button(ZK_PAD_A, true);
            drag.phase = 5;
            drag.wait = 2;
            break;
        case 5:
            pad.Button(ZK_PAD_A, false);
            drag.phase = 6;
            break;
    }
}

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
    WalkCase{"WinContinueRightToMenu", WALK_WIN, {-75, -155}, FOCUS_RIGHT, {75, -155}},
    WalkCase{"LoseRestartLeftToMenu", WALK_LOSE, {75, -25}, FOCUS_LEFT, {-75, -25}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A level won with the pad alone, from the menu to the next screen ----

TEST_F(PadGameTest, LevelOneIsWonWithThePadAloneFromTheMenu) {
    PadDrag drag;
    int speedTaps = 0;
    bool dragged = false, continued = false;
    const ZKVec2 level1{-350.0f, 50.0f}, play{-240.0f, 145.0f}, winContinue{-75.0f, -155.0f};
    const std::string replay = (folder_->path() / "pad.qmr").string();
    ASSERT_TRUE(ReplayRecordTo(replay));
    Run(STATE_MAIN_MENU, [&](int f) {
        if (gCurrentState == STATE_NEXT_SCREEN && gCurrentLevel == 2) {
            continued = true;
            return false;
        }
        if (gCurrentState == STATE_LEVEL && !gLevelWon && !drag.Done() && speedTaps >= 2) {
            PadDragStep(*pad_, drag, [&](float x, float y) { return StickTo(x, y); });
            if (drag.Done()) dragged = gTiles[drag.to]->towerIndex == 0 && gTiles[drag.from]->state == TILE_FREE;
            return true;
        }
        if (f % 6 != 0) return true;
        for (int b = 0; b < ZK_PAD_BUTTON_COUNT; ++b) pad_->Button(b, false);
        if (f % 12 != 0) return true;  // every press is let go before the next
        ZKVec2 focus = FocusNow();
        if (gCurrentState == STATE_MAIN_MENU && ModePanelIsOpen()) {
            // The level's ways to play: Play stands first, at the top.
            const bool there = focus.x == play.x && focus.y == play.y;
            pad_->Button(there ? ZK_PAD_A : ZK_PAD_UP, true);
        } else if (gCurrentState == STATE_MAIN_MENU) {
            const bool there = focus.x == level1.x && focus.y == level1.y;
            pad_->Button(there || FocusAnyChoice() == false ? ZK_PAD_A : ZK_PAD_LEFT, true);
        } else if (gCurrentState == STATE_NEXT_SCREEN) {
            pad_->Button(ZK_PAD_A, true);
        } else if (gCurrentState == STATE_LEVEL && gLevelWon) {
            const bool there = focus.x == winContinue.x && focus.y == winContinue.y;
            pad_->Button(there ? ZK_PAD_A : ZK_PAD_LEFT, true);
        } else if (gCurrentState == STATE_LEVEL && speedTaps < 2) {
            pad_->Button(ZK_PAD_RIGHT_SHOULDER, true);
            ++speedTaps;
        } else if (gCurrentState == STATE_LEVEL && HudWavePanelShown()) {
            pad_->Button(ZK_PAD_Y, true);
        }
        return true;
    }, 20000);
    ReplayStopRecording();
    EXPECT_TRUE(dragged);
    EXPECT_TRUE(continued) << "state " << gCurrentState << " after " << frames_ << " frames";
    EXPECT_GE(gLevelStars[0], 1);
    EXPECT_EQ(gGameSpeed, 3);
    // What the rules read of the pad is a cursor and buttons: the attempt replays as any other.
    EXPECT_EQ(ReplayVerifyFile(replay), 0);
}

// ---- The rules read a cursor and a button: a pad's drag is a mouse's drag ----

struct FrameSeen {
    ZKInputFrame input;
    uint64_t digest;
};

TEST_F(PadGameTest, PadDragGivesTheRuleStateOfAMouseDragAlongTheSameCursorPath) {
    // The pad's run: a drag and a cancelled one, each frame's input and rule digest kept.
    std::vector<FrameSeen> pad;
    PadDrag drag, second;
    bool cancelled = false, movedTower = false, secondBack = false;
    int cancelAt = 0;
    Run(STATE_LEVEL, [&](int f) {
        if (f < 20) return true;
        if (!drag.Done()) {
            PadDragStep(*pad_, drag, [&](float x, float y) { return StickTo(x, y); });
        } else if (second.phase < 4) {
            PadDragStep(*pad_, second, [&](float x, float y) { return StickTo(x, y); });
        } else if (!cancelled) {
            // The second drag is held over its target, then B cancels it.
            if (!cancelAt) cancelAt = f + 10;
            if (f == cancelAt) pad_->Button(ZK_PAD_B, true);
            if (f == cancelAt + 3) {
                pad_->Button(ZK_PAD_B, false);
                cancelled = true;
            }
        }
        return !cancelled || f < cancelAt + 30;
    }, 3000, [&](int) {
        pad.push_back({{}, LevelRuleDigest()});
        ZKInputGetFrame(&pad.back().input);
        // The first drag moved the tower; the second went back.
        if (cancelled) {
            movedTower = gTiles[drag.to]->towerIndex == 0;
            secondBack = gSelectedTower == -1 && gTiles[second.from]->towerIndex >= 0;
        }
    });
    ASSERT_TRUE(cancelled);
    ASSERT_GT(pad.size(), 100u);
    EXPECT_TRUE(movedTower);
    EXPECT_TRUE(secondBack);

    // The mouse's run along the same path, from the same start, in a game with no pad.
    pad_->Detach();
    PadInputStop();
    PadInputStart();
    uitest::ResetLevelGlobals(1.0f / 60.0f);
    ZKRandSeed(1234u);
    std::vector<FrameSeen> mouse;
    Run(STATE_LEVEL, [&](int f) {
        const ZKInputFrame& in = pad[static_cast<size_t>(f - 1)].input;
        ZKInputTestSetCursor(in.cursorX, in.cursorY);
        for (unsigned char vk : {ZK_VK_LBUTTON, ZK_VK_RBUTTON, ZK_VK_ESCAPE}) {
            ZKInputTestSetKey(vk, (in.down[vk >> 3] >> (vk & 7)) & 1);
        }
        return static_cast<size_t>(f) < pad.size();
    }, 3000, [&](int) { mouse.push_back({{}, LevelRuleDigest()}); ZKInputGetFrame(&mouse.back().input); });
    ASSERT_EQ(mouse.size(), pad.size());
    int moved = 0;
    for (size_t i = 0; i < pad.size(); ++i) {
        ASSERT_EQ(mouse[i].digest, pad[i].digest) << "frame " << i + 1;
        for (int b = 0; b < 32; ++b) {
            ASSERT_EQ(mouse[i].input.down[b], pad[i].input.down[b]) << "frame " << i + 1 << " byte " << b;
        }
        if (i > 0 && pad[i].input.cursorX != pad[i - 1].input.cursorX) ++moved;
    }
    EXPECT_GT(moved, 20);  // the path really went somewhere
}

// ---- Pads plugged and unplugged in a running level ----

TEST_F(PadGameTest, LeadingPadUnpluggedMidDragCancelsItAndPausesAndANewPadTakesOver) {
    pad_->Detach();
    PadDrag drag;
    std::unique_ptr<VirtualPad> second;
    int pausedAt = 0, resumedAt = 0, originTower = -1;
    bool mouseCursorBack = false;
    Run(STATE_LEVEL, [&](int f) {
        if (f == 10) {
            pad_ = std::make_unique<VirtualPad>();
        } else if (f > 10 && drag.phase < 4) {
            PadDragStep(*pad_, drag, [&](float x, float y) { return StickTo(x, y); });
            if (drag.phase == 4) originTower = gTiles[drag.from]->towerIndex;
        } else if (drag.phase == 4 && !pausedAt) {
            EXPECT_GE(gSelectedTower, 0);
            pad_.reset();  // mid-drag
            pausedAt = f;
        } else if (!pausedAt) {
            return true;
        } else if (f == pausedAt + 5) {
            mouseCursorBack = !FocusShown() && PadGlyphsHints() == PAD_HINTS_NONE;
            second = std::make_unique<VirtualPad>(0x054c, 0x09cc, "Second pad");
        } else if (f == pausedAt + 8) {
            second->Button(ZK_PAD_START, true);
        } else if (f == pausedAt + 11) {
            second->Button(ZK_PAD_START, false);
            resumedAt = f;
        }
        return !resumedAt || f < resumedAt + 5;
    }, 3000, [&](int f) {
        if (pausedAt && f == pausedAt + 4) {
            EXPECT_TRUE(gPaused);
            EXPECT_EQ(gSelectedTower, -1);
            EXPECT_EQ(gTiles[drag.from]->towerIndex, originTower);  // back where it was
        }
    });
    ASSERT_TRUE(resumedAt);
    EXPECT_TRUE(mouseCursorBack);
    EXPECT_FALSE(gPaused);
    EXPECT_EQ(PadGlyphsHints(), PAD_HINTS_LEVEL);
    EXPECT_EQ(ZKPadLayoutOf(), ZK_PAD_LAYOUT_PLAYSTATION);
}

// ---- Keys and pad buttons rebound on the controls panel ----

TEST_F(PadGameTest, RebindingIsRefusedWhenTakenSavedReadBackAndTheBoundKeyActsInALevel) {
    const float rowTop = 184.0f, step = 38.0f, keyX = -90.0f, padX = 260.0f;
    auto rowY = [&](int action) { return rowTop - step * static_cast<float>(action); };
    std::string refusedTwice, refusedKept;
    bool questionOpened = false;
    Run(STATE_MAIN_MENU, [&](int f) {
        uitest::SetMouse(-390.0f, -290.0f, false);
        switch (f) {
            case 1: ZKInputTestTapKey(ZK_VK_SPACE); break;
            case 3: gOptionsOpen = true; break;
            case 5: uitest::SetMouse(200.0f, -95.0f, true); break;  // Controls
            case 8: uitest::SetMouse(keyX, rowY(KEY_SPEED_NEXT), true); break;
            case 10: ZKInputTestTapKey('G'); break;
            case 12: uitest::SetMouse(keyX, rowY(KEY_START_NOW), true); break;
            case 14: ZKInputTestTapKey('G'); break;  // Next speed has it
            case 16: refusedTwice = ControlsPanelLine(); break;
            case 18: uitest::SetMouse(keyX, rowY(KEY_HELP), true); break;
            case 20: ZKInputTestTapKey('D'); break;  // the D question's key, taken by the panel alone
            case 22:
                refusedKept = ControlsPanelLine();
                questionOpened = MainMenuStarsQuestionOpen();
                break;
            case 24: uitest::SetMouse(padX, rowY(PAD_START_NOW), true); break;
            case 27: pad_->Button(ZK_PAD_BACK, true); break;
            case 29: pad_->Button(ZK_PAD_BACK, false); break;
            default: break;
        }
        return f < 32;
    }, 40);
    EXPECT_EQ(gSettings.keys[KEY_SPEED_NEXT], 'G');
    EXPECT_EQ(gSettings.keys[KEY_START_NOW], 'N');
    EXPECT_EQ(refusedTwice, "G is already bound to Next speed");
    EXPECT_EQ(gSettings.keys[KEY_HELP], 'H');
    EXPECT_EQ(refusedKept, "D is already bound to All stars (D)");
    EXPECT_FALSE(questionOpened);
    EXPECT_EQ(gSettings.padButtons[PAD_START_NOW], ZK_PAD_BACK);

    // Saved and read back.
    const std::string path = (folder_->path() / "settings.ini").string();
    ASSERT_TRUE(SettingsSaveToPath(path));
    const Settings bound = gSettings;
    gSettings = Settings();
    SettingsLoadFromPath(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gSettings.keys), KEY_ACTION_COUNT),
              std::string(reinterpret_cast<const char*>(bound.keys), KEY_ACTION_COUNT));
    EXPECT_EQ(gSettings.padButtons[PAD_START_NOW], ZK_PAD_BACK);

    // In a level the bound key acts and the old one no longer does; Escape still pauses.
    int speedAfterF = 0, speedAfterG = 0;
    bool escapePaused = false;
    Run(STATE_LEVEL, [&](int f) {
        if (f == 5) ZKInputTestTapKey('F');
        if (f == 8) speedAfterF = gGameSpeed;
        if (f == 10) ZKInputTestTapKey('G');
        if (f == 13) speedAfterG = gGameSpeed;
        if (f == 15) ZKInputTestTapKey(ZK_VK_ESCAPE);
        if (f == 18) escapePaused = gPaused;
        return f < 20;
    }, 30);
    EXPECT_EQ(speedAfterF, 1);
    EXPECT_EQ(speedAfterG, 2);
    EXPECT_TRUE(escapePaused);
}

TEST(BindingsTest, SettingsDefaultsAreTheActionsOwnKeysAndButtons) {
    const Settings s;
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) EXPECT_EQ(s.keys[a], KeyActionDefault(a)) << KeyActionName(a);
    for (int a = 0; a < PAD_ACTION_COUNT; ++a) EXPECT_EQ(s.padButtons[a], PadActionDefault(a)) << PadActionName(a);
    unsigned char map[256];
    EXPECT_FALSE(KeyBindingsMap(s.keys, map));
}

TEST(BindingsTest, HandEditedFileWithAKeyBoundTwiceFallsBackToTheDefaultKeys) {
    std::vector<std::string> lines;
    Settings parsed;
    SettingsParse("key_speed_next=G\nkey_start_now=G\npad_help=A\nmuted=true\n", "settings.ini", &parsed,
                  [](const std::string&) {});
    const Settings defaults;
    EXPECT_EQ(parsed.keys[KEY_SPEED_NEXT], defaults.keys[KEY_SPEED_NEXT]);
    EXPECT_EQ(parsed.keys[KEY_START_NOW], defaults.keys[KEY_START_NOW]);
    EXPECT_EQ(parsed.padButtons[PAD_HELP], defaults.padButtons[PAD_HELP]);
    EXPECT_TRUE(parsed.muted);  // the rest of the file still counts
    Settings single;
    SettingsParse("key_pause=P\nkey_mute=Escape\n", "settings.ini", &single, nullptr);
    EXPECT_EQ(single.keys[KEY_PAUSE], 'P');
    EXPECT_EQ(single.keys[KEY_MUTE], 'M');  // Escape keeps its own work
}

// ---- What to press, in the pad's own glyphs ----

// The frame as drawn, rows from the top; also written as a PNG for looking at.
std::vector<unsigned char> ReadFrame(const std::string& png) {
    std::vector<unsigned char> px(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<unsigned char> top(px.size());
    for (int y = 0; y < 600; ++y) std::memcpy(&top[size_t(y) * 3200], &px[size_t(599 - y) * 3200], 3200);
    if (FILE* f = std::fopen(png.c_str(), "wb")) {
        png_structp w = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(w);
        png_init_io(w, f);
        png_set_IHDR(w, info, 800, 600, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(w, info);
        for (int y = 0; y < 600; ++y) png_write_row(w, &top[size_t(y) * 3200]);
        png_write_end(w, nullptr);
        png_destroy_write_struct(&w, &info);
        std::fclose(f);
    }
    return top;
}

// Pixels of the PlayStation square's pink in rows y0..y1 (from the top).
int PinkPixels(const std::vector<unsigned char>& px, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < 800; ++x) {
            const unsigned char* p = &px[(size_t(y) * 800 + size_t(x)) * 4];
            if (p[0] > 200 && p[2] > 170 && p[1] < 190 && p[0] - p[1] > 40) ++n;
        }
    }
    return n;
}

TEST_F(PadGameTest, HintsShowThePadsGlyphsWhileItLeadsAndGoWithTheMouse) {
    pad_ = std::make_unique<VirtualPad>(0x054c, 0x09cc, "PlayStation pad");
    int mouseOnly = -1, padLeads = -1, helpLegend = -1, mouseBack = -1;
    const std::string dir = std::string(ZK_TEST_BINARY_DIR) + "/tests/";
    Run(STATE_LEVEL, [&](int f) {
        if (f == 10) pad_->Stick(0.8f, 0.0f);
        if (f == 14) pad_->Stick(0.0f, 0.0f);
        if (f == 20) pad_->Button(ZK_PAD_X, true);  // help
        if (f == 22) pad_->Button(ZK_PAD_X, false);
        if (f == 28) uitest::SetMouse(-100.0f, 0.0f, false);
        if (f == 30) uitest::SetMouse(-90.0f, 5.0f, false);
        return f < 34;
    }, 40, [&](int f) {
        if (f == 5) mouseOnly = PinkPixels(ReadFrame(dir + "pad-hints-none.png"), 560, 600);
        if (f == 18) padLeads = PinkPixels(ReadFrame(dir + "pad-hints-level.png"), 560, 600);
        if (f == 26) helpLegend = PinkPixels(ReadFrame(dir + "pad-hints-help.png"), 520, 600);
        if (f == 33) mouseBack = PinkPixels(ReadFrame(dir + "pad-hints-mouse-again.png"), 560, 600);
    });
    EXPECT_EQ(mouseOnly, 0);
    EXPECT_GT(padLeads, 20);
    EXPECT_GT(helpLegend, 20);
    EXPECT_EQ(mouseBack, 0);
}

// ---- Rumble ----

TEST_F(PadGameTest, CrystalStrikeRumblesThePadUnlessTurnedOff) {
    int withRumble = -1, without = -1;
    Run(STATE_LEVEL, [&](int f) {
        if (f == 5) pad_->Button(ZK_PAD_A, true);  // the pad leads
        if (f == 8 && gCrystal) gCrystal->health -= 10;
        if (f == 12) withRumble = pad_->rumbles;
        if (f == 14) gSettings.rumble = false;
        if (f == 16 && gCrystal) gCrystal->health -= 10;
        if (f == 20) without = pad_->rumbles;
        return f < 22;
    }, 30);
    EXPECT_EQ(withRumble, 1);
    EXPECT_EQ(without, 1);
}

}  // namespace
