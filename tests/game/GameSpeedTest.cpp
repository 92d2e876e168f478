// GameSpeedTest.cpp -- the level in the real state loop at 2x and 3x against 1x, pause and speed together,
// Start now, where the new controls lie, the right-button cancel and the pause on focus loss.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Buttons.h"
#include "GameSpeed.h"
#include "GameStateManager.h"
#include "Globals.h"
#include "HudControls.h"
#include "Level.h"
#include "LevelFrame.h"
#include "Levels.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "RuleDigest.h"
#include "SettingsFile.h"
#include "TestEngine.h"
#include "Tile.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "ZKGraphicsInternal.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kIdleX = -390.0f, kIdleY = -290.0f;

// What the player does in one drawn frame.
struct Input {
    float x = kIdleX, y = kIdleY;
    bool left = false, right = false, escape = false;
    unsigned char key = 0;  // one more key held down, 0 for none
};

// A run's script: called before each frame with its number; fills the input, returns false to stop.
using Script = std::function<bool(int, Input&)>;

void ResetGame(int level, unsigned int seed) {
    uitest::ResetLevelGlobals(kFrameSeconds);
    gCurrentLevel = level;
    gWaveSpawner.frameCounter = 0.0f;
    gCountdownSeconds = 0;
    gLevelDrawer.animationCell = 0;
    gZKSysAppActive = 1;
    // Kept by the rules from one drag to the next, so from one run to the next too.
    gOriginTile = gTargetTile = 0;
    ZKRandSeed(seed);
}

// Plays `level` in the state loop with the play state as the game registers it; returns the rule digest
// after every frame. `after` is called after each frame; with `drawn`, each frame starts and ends as a
// shown frame does (cleared, then finished), and `after` sees it before it ends.
std::vector<uint64_t> PlayLevel(int level, unsigned int seed, const Script& script,
                          const std::function<void(int)>& after = nullptr, bool drawn = false) {
    ResetGame(level, seed);
    GameStateClearRegistry();
    GameStateRegister(STATE_LEVEL, {GameStateLevelLoad, GameStateLevelFrameInit, GameStateLevelFrameUpdate,
                                    GameStateLevelFrameDraw, GameStateLevelFrameFree, GameStateLevelUnload});
    gCurrentState = gNextState = STATE_LEVEL;
    std::vector<uint64_t> digests;
    GameLoopOps ops = GameFrameOps();
    // Input only: the rules never see the buffer swap, and the software renderer would take most of
    // the time finishing frames nobody looks at.
    const auto frameStart = [] { ZKInputUpdate(); };
    int frame = 0;
    bool scripted = false;  // the frame under way is one the script asked for
    Input last;
    ops.frameStart = [&] {
        Input in;
        scripted = gCurrentState == STATE_LEVEL && script(frame, in);
        if (!scripted) gNextState = STATE_QUIT;
        uitest::SetMouse(in.x, in.y, in.left);
        ZKInputTestSetKey(ZK_VK_RBUTTON, in.right);
        ZKInputTestSetKey(ZK_VK_ESCAPE, in.escape);
        if (last.key != 0 && last.key != in.key) ZKInputTestSetKey(last.key, false);
        if (in.key != 0) ZKInputTestSetKey(in.key, true);
        last = in;
        frameStart();
        if (drawn) ZKGfxStart();
    };
    ops.frameEnd = [&] {
        if (scripted) {
            digests.push_back(LevelRuleDigest());
            if (after) after(frame);
            ++frame;
        }
        if (drawn) ZKGfxEnd();
    };
    ops.frameTime = [] { return static_cast<double>(kFrameSeconds); };
    GameStateLoop(ops);
    GameStateClearRegistry();
    ZKInputTestClear();
    gPaused = gLevelWon = gLevelLost = false;
    return digests;
}

class GameSpeedTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) GTEST_SKIP() << "no GL context";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        OverlaysLoad();
        gGameSpeed = 1;
        savedFocusPause_ = gSettings.pauseOnFocusLoss;
    }
    void TearDown() override {
        OverlaysFree();
        ZKInputTestClear();
        gGameSpeed = 1;
        gSettings.pauseOnFocusLoss = savedFocusPause_;
        gPaused = gLevelWon = gLevelLost = gBossDefeated = false;
        gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        folder_.reset();
    }
    std::unique_ptr<uitest::ScratchFolder> folder_;
    bool savedFocusPause_ = false;
};

// A drag of the first tower across its neighbours and back over its own tile, from drawn frame 250 on:
// the tiles it crosses depend only on the board, which both runs share.
Input DragInput(int drawnFrame) {
    static int origin = -1;
    Input in;
    if (drawnFrame < 250 || drawnFrame > 330) return in;
    if (drawnFrame == 250) {
        origin = -1;
        for (const auto& t : gTiles) {
            if (t->towerIndex == 0) origin = t->index;
        }
    }
    if (origin < 0) return in;
    const int path[] = {origin, origin + 1, origin + 11, origin + 10, origin + 12, origin - 1};
    const int step = (drawnFrame - 250) / 12;
    const int tile = path[step < 6 ? step : 5];
    if (tile < 0 || tile >= kBoardTiles) return in;
    in.x = gTiles[tile]->position.x;
    in.y = gTiles[tile]->position.y;
    in.left = drawnFrame < 330;
    return in;
}

// A whole drag: from drawn frame 250 the first tower is carried over every tile of the board in turn,
// two frames each (crossing the crystal and the other towers), and let go after the last.
Input SweepInput(int drawnFrame) {
    static std::vector<int> path;
    Input in;
    if (drawnFrame == 250) {
        path.clear();
        for (const auto& t : gTiles) {
            if (t->towerIndex == 0) path.insert(path.begin(), t->index);
            else if (t->mesh != nullptr) path.push_back(t->index);
        }
    }
    const int step = (drawnFrame - 250) / 2;
    if (drawnFrame < 250 || path.empty() || step > int(path.size())) return in;
    const Tile& tile = *gTiles[size_t(path[size_t(std::min(step, int(path.size()) - 1))])];
    in.x = tile.position.x;
    in.y = tile.position.y;
    in.left = step < int(path.size());
    return in;
}

struct SpeedCase {
    int level;
    int speed;
    bool drag;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "level" << c.level << "_" << c.speed << "x" << (c.drag ? "_drag" : "");
}

class SpeedEquivalence : public GameSpeedTest, public testing::WithParamInterface<SpeedCase> {};

// n drawn frames at k x pass through the states of frames k, 2k, ..., kn at 1x when every 1x frame has the
// input of the drawn frame it belongs to; the generator is in the digest, so Draw's rolls are counted too.
TEST_P(SpeedEquivalence, DrawnFramesAtKxAreEveryKthFrameAt1x) {
    const SpeedCase& c = GetParam();
    constexpr int kDrawn = 1000;
    std::vector<Input> inputs;  // the input of each drawn frame, as the faster run saw it
    gGameSpeed = c.speed;
    const std::vector<uint64_t> fast = PlayLevel(c.level, 7u, [&](int frame, Input& in) {
        if (c.drag) in = DragInput(frame);
        inputs.push_back(in);
        return frame < kDrawn;
    });
    ASSERT_EQ(gGameSpeed, c.speed);

    gGameSpeed = 1;
    int ended = -1;
    const std::vector<uint64_t> slow = PlayLevel(
        c.level, 7u,
        [&](int frame, Input& in) {
            in = inputs[static_cast<size_t>(frame / c.speed)];
            return frame < kDrawn * c.speed;
        },
        [&](int frame) {
            if (ended < 0 && (gLevelWon || gLevelLost)) ended = frame;
        });
    ASSERT_EQ(slow.size(), static_cast<size_t>(kDrawn * c.speed));
    for (int j = 0; j < kDrawn; ++j) {
        const int k1 = c.speed * (j + 1) - 1;
        if (ended >= 0 && k1 >= ended) break;
        ASSERT_EQ(fast[j], slow[k1]) << "drawn frame " << j << " differs from 1x frame " << k1;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, SpeedEquivalence,
                         testing::Values(SpeedCase{1, 2, false}, SpeedCase{1, 3, true}, SpeedCase{3, 2, true},
                                         SpeedCase{4, 3, false}, SpeedCase{6, 3, true}, SpeedCase{6, 2, false}),
                         [](const testing::TestParamInfo<SpeedCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "At" +
                                    std::to_string(info.param.speed) + "x" + (info.param.drag ? "WithDrag" : "");
                         });

// At 2x the pause button's click pauses after the first step of its frame, as the 1x frame that saw the
// click would; while paused a drawn frame is one frame (Draw goes on, Update does not), and Escape
// resumes at 2x.
TEST_F(GameSpeedTest, PauseAtTwiceTheSpeedStopsAfterTheStepThatSawTheClick) {
    Input pause;
    pause.x = 330.0f;
    pause.y = 250.0f;
    pause.left = true;
    Input escape;
    escape.escape = true;
    // Drawn frames: 0..99 running, 100 the click, 101..130 paused, 131 Escape, 132..199 running.
    auto drawn = [&](int j) { return j == 100 ? pause : (j == 131 ? escape : Input{}); };
    gGameSpeed = 2;
    const std::vector<uint64_t> fast = PlayLevel(2, 11u, [&](int frame, Input& in) {
        in = drawn(frame);
        if (frame == 101) {
            EXPECT_TRUE(gPaused);
        }
        if (frame == 132) {
            EXPECT_FALSE(gPaused);
        }
        return frame < 200;
    });
    EXPECT_EQ(gGameSpeed, 2);

    // The 1x frames each drawn frame stands for.
    std::vector<Input> slowInputs;
    std::vector<int> lastSlowFrameOf;
    for (int j = 0; j < 200; ++j) {
        const bool paused = j > 100 && j <= 131;
        const int frames = paused ? 1 : 2;
        for (int f = 0; f < frames; ++f) slowInputs.push_back(drawn(j));
        lastSlowFrameOf.push_back(static_cast<int>(slowInputs.size()) - 1);
    }
    gGameSpeed = 1;
    const std::vector<uint64_t> slow = PlayLevel(2, 11u, [&](int frame, Input& in) {
        in = slowInputs[static_cast<size_t>(frame)];
        return frame < static_cast<int>(slowInputs.size());
    });
    ASSERT_EQ(fast.size(), 200u);
    for (int j = 0; j < 200; ++j) {
        ASSERT_EQ(fast[j], slow[lastSlowFrameOf[j]]) << "drawn frame " << j;
    }
}

// The speed keys and the button choose the speed; it survives a pause and a new level.
TEST_F(GameSpeedTest, SpeedIsKeptAcrossAPauseAndALevelChange) {
    PlayLevel(1, 3u, [&](int frame, Input& in) {
        if (frame == 2) in.key = '3';
        if (frame == 5) in.escape = true;  // pause
        if (frame == 9) in.escape = true;  // resume
        if (frame == 12) {
            EXPECT_EQ(gGameSpeed, 3);
        }
        return frame < 14;
    });
    EXPECT_EQ(gGameSpeed, 3);
    PlayLevel(2, 3u, [&](int frame, Input& in) {
        if (frame == 1) {
            EXPECT_EQ(gGameSpeed, 3);
        }
        if (frame == 2) {  // the button cycles 3 -> 1
            in.x = kSpeedButtonX;
            in.y = kSpeedButtonY;
            in.left = true;
        }
        if (frame == 4) {
            EXPECT_EQ(gGameSpeed, 1);
            in.key = 'F';
        }
        if (frame == 6) {
            EXPECT_EQ(gGameSpeed, 2);
            in.key = '1';
        }
        return frame < 8;
    });
    EXPECT_EQ(gGameSpeed, 1);
}

// N at the very frame the countdown would run out changes nothing; N earlier starts the wave in that
// frame's Update with everything a wave start does, and nothing else moved before it.
TEST_F(GameSpeedTest, StartNowStartsTheWaveInTheUpdateTheCountdownsEndWould) {
    int naturalStart = -1;
    const std::vector<uint64_t> natural = PlayLevel(
        3, 5u, [&](int frame, Input&) { return frame < 400; },
        [&](int frame) {
            if (naturalStart < 0 && gWaveNumber == 1) naturalStart = frame;
        });
    ASSERT_GT(naturalStart, 100);

    const std::vector<uint64_t> atTheEnd = PlayLevel(3, 5u, [&](int frame, Input& in) {
        if (frame == naturalStart) in.key = 'N';
        return frame < 400;
    });
    EXPECT_EQ(atTheEnd, natural);

    const int early = 60;
    size_t towersBefore = 0;
    const std::vector<uint64_t> called = PlayLevel(
        3, 5u,
        [&](int frame, Input& in) {
            if (frame == early) {
                towersBefore = gTowers.size();
                in.x = kStartNowX;
                in.y = kStartNowY;
                in.left = true;
            }
            return frame <= early;
        },
        [&](int frame) {
            if (frame == early - 1) {
                EXPECT_EQ(gWaveNumber, 0);
            }
            if (frame == early) {
                EXPECT_EQ(gWaveNumber, 1);
                EXPECT_FALSE(gCountdownActive);
                EXPECT_EQ(gCountdownTimer, 0.0f);
                EXPECT_EQ(gTowers.size(), towersBefore + 1);
                EXPECT_EQ(gWaveSpawner.regularCount, 5u);
                EXPECT_EQ(gSelectedTower, -1);
            }
        });
    ASSERT_EQ(called.size(), static_cast<size_t>(early + 1));
    for (int f = 0; f < early; ++f) ASSERT_EQ(called[f], natural[f]) << "frame " << f;
    EXPECT_NE(called[early], natural[early]);
}

// The boxes the build input gives the usable tiles of a level's board.
std::vector<BoundingBox> UsableTileBoxes(int level) {
    std::vector<BoundingBox> boxes;
    for (const auto& t : LayOutBoard(BoardShapeForLevel(level))) {
        if (t->state == TILE_OFF_BOARD) continue;
        const float half = 0.4f * t->size;
        boxes.push_back({{t->position.x - half, t->position.y - half}, {t->position.x + half, t->position.y + half}});
    }
    return boxes;
}

// The first usable tile whose box the control's box overlaps, -1 for none.
int TileUnder(const BoundingBox& control, const std::vector<BoundingBox>& tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (BoxesOverlap(control, tiles[i])) return static_cast<int>(i);
    }
    return -1;
}

class ControlPlacement : public testing::TestWithParam<int> {};

// The world is 800 by 600 units whatever the picture setting (stretched, bars, any window shape), so a
// control clear of every tile's box in world units is clear of it on every screen. Inside the world too.
// The pause button keeps the place the level has always given it: a press there reaches the build input
// as well, so it hides no tile.
TEST_P(ControlPlacement, NoControlCoversAUsableTile) {
    const int level = GetParam();
    const std::vector<BoundingBox> tiles = UsableTileBoxes(level);
    ASSERT_FALSE(tiles.empty());
    const struct {
        const char* name;
        BoundingBox box;
    } controls[] = {{"speed button", HudSpeedButtonBox()},
                    {"Start now", HudStartNowBox()},
                    {"coming-wave panel", HudWavePanelBox()}};
    for (const auto& c : controls) {
        EXPECT_EQ(TileUnder(c.box, tiles), -1) << c.name;
        EXPECT_TRUE(c.box.min.x >= -400.0f && c.box.max.x <= 400.0f && c.box.min.y >= -300.0f &&
                    c.box.max.y <= 300.0f)
            << c.name << " leaves the world";
    }
    // Start now is part of the panel, and the speed button is not under it.
    const BoundingBox panel = HudWavePanelBox(), start = HudStartNowBox();
    EXPECT_TRUE(start.min.x >= panel.min.x && start.max.x <= panel.max.x && start.min.y >= panel.min.y &&
                start.max.y <= panel.max.y);
    EXPECT_FALSE(BoxesOverlap(panel, HudSpeedButtonBox()));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ControlPlacement, testing::Range(1, kLevelCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The press that used to start the wave: on level 3, the part of tile 30 nearest the panel picks up
// the tower standing there, and the countdown runs on.
TEST_F(GameSpeedTest, APressOnTheLeftEdgeTileOfTheWholeBoardPicksUpItsTower) {
    bool placed = false, picked = false;
    PlayLevel(3, 9u, [&](int frame, Input& in) {
        if (frame == 1 && gTiles[30]->towerIndex < 0 && gTiles[30]->state == TILE_FREE) {
            PlaceTower(*gTiles[30], TILE_TOWER_TIER1);
            placed = true;
        }
        if (frame >= 2) {
            in.x = gTiles[30]->position.x - 15.0f;
            in.y = gTiles[30]->position.y + 10.0f;
            in.left = true;
        }
        if (frame == 4) {
            picked = gSelectedTower == gTiles[30]->towerIndex && gSelectedTower >= 0;
            EXPECT_TRUE(gCountdownActive);
            EXPECT_EQ(gWaveNumber, 0);
        }
        return frame < 5;
    });
    EXPECT_TRUE(placed);
    EXPECT_TRUE(picked);
}

// The right button sends the dragged tower home as a refused drop would, and the left button stays
// ignored until released: holding it on does not drag again, a fresh press does.
TEST_F(GameSpeedTest, RightButtonCancelsTheDragAndTheLeftIsIgnoredUntilReleased) {
    int origin = -1, free = -1;
    PlayLevel(1, 4u, [&](int frame, Input& in) {
        if (frame == 0) {
            for (const auto& t : gTiles) {
                if (t->towerIndex == 0) origin = t->index;
            }
            for (int n : {origin + 1, origin - 1, origin + 10, origin - 10}) {
                if (n >= 0 && n < kBoardTiles && gTiles[n]->state == TILE_FREE && gTiles[n]->mesh != nullptr) {
                    free = n;
                    break;
                }
            }
        }
        if (origin < 0 || free < 0) return false;
        const ZKVec2 o = gTiles[origin]->position, f = gTiles[free]->position;
        if (frame >= 2 && frame < 12) {
            in.x = frame < 4 ? o.x : f.x;
            in.y = frame < 4 ? o.y : f.y;
            in.left = true;
            in.right = frame == 6;
        }
        if (frame == 5) {
            EXPECT_EQ(gSelectedTower, 0);
            EXPECT_EQ(gTowers[0]->position.x, f.x);
        }
        if (frame == 7) {
            EXPECT_EQ(gSelectedTower, -1);
            EXPECT_EQ(gTowers[0]->position.x, o.x);
            EXPECT_EQ(gTowers[0]->position.y, o.y);
            EXPECT_EQ(gTiles[origin]->towerIndex, 0);
            EXPECT_EQ(gTiles[origin]->state, TILE_TOWER_TIER1);
            EXPECT_EQ(gTiles[free]->state, TILE_FREE);
            EXPECT_EQ(gTowers[0]->tint.a, 1.0f);
        }
        if (frame == 11) {
            EXPECT_EQ(gSelectedTower, -1);  // still held since the cancel
        }
        if (frame == 14) {                                 // released, then a fresh press on the tower
            in.x = o.x;
            in.y = o.y;
            in.left = true;
        }
        if (frame == 15) {
            EXPECT_EQ(gSelectedTower, 0);
        }
        return frame < 16;
    });
    ASSERT_GE(origin, 0);
    ASSERT_GE(free, 0);
}

struct FocusCase {
    const char* name;
    bool chosen;
    bool won;
    bool pauses;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
class FocusLoss : public GameSpeedTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLoss, PausesOnlyWhenChosenAndNeverUnderTheEndPanel) {
    const FocusCase& c = GetParam();
    gSettings.pauseOnFocusLoss = c.chosen;
    bool pausedAfterLoss = false, stillPaused = true;
    PlayLevel(1, 2u, [&](int frame, Input&) {
        if (frame == 3 && c.won) gLevelWon = true;
        if (frame == 5) gZKSysAppActive = 0;
        if (frame == 7) pausedAfterLoss = gPaused;
        if (frame == 8) gZKSysAppActive = 1;
        if (frame == 12 && c.pauses) stillPaused = gPaused;
        return frame < 13;
    });
    EXPECT_EQ(pausedAfterLoss, c.pauses);
    EXPECT_TRUE(stillPaused) << "resumed by itself";
}

INSTANTIATE_TEST_SUITE_P(Choices, FocusLoss,
                         testing::Values(FocusCase{"Off", false, false, false}, FocusCase{"On", true, false, true},
                                         FocusCase{"OnUnderTheWinPanel", true, true, false}),
                         [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

// The level's picture and board are kept from frame to frame as a static layer; every shown frame of a
// level, through a whole drag across the board that recolours and marks its tiles and the animation
// cell's moves (frames 0, 30, ..., the picture's offset between none and a whole turn), is byte for
// byte what drawing it afresh leaves, and the drag and the cell's moves keep the layer.
TEST_F(GameSpeedTest, StaticLayerLeavesEveryFrameAsDrawingItAfresh) {
    constexpr int kDrawn = 400;
    const auto frames = [&](bool layers, uint32_t& kept, uint32_t& copied, uint32_t& mended) {
        gZKGfxStaticLayers = layers;
        const uint32_t kept0 = gZKGfxCounters.layersKept, copied0 = gZKGfxCounters.layersCopied;
        const uint32_t mended0 = gZKGfxCounters.layersMended;
        std::vector<uint64_t> hashes;
        PlayLevel(
            1, 7u,
            [&](int frame, Input& in) {
                in = SweepInput(frame);
                return frame < kDrawn;
            },
            [&](int) {
                ZKGfxFlush();
                GLint view[4] = {};
                glGetIntegerv(GL_VIEWPORT, view);
                std::vector<unsigned char> px(size_t(view[2]) * size_t(view[3]) * 4);
                glReadPixels(view[0], view[1], view[2], view[3], GL_RGBA, GL_UNSIGNED_BYTE, px.data());
                uint64_t h = 1469598103934665603ull;
                for (unsigned char b : px) h = (h ^ b) * 1099511628211ull;
                hashes.push_back(h);
            },
            true);
        gZKGfxStaticLayers = true;
        kept = gZKGfxCounters.layersKept - kept0;
        copied = gZKGfxCounters.layersCopied - copied0;
        mended = gZKGfxCounters.layersMended - mended0;
        return hashes;
    };
    uint32_t kept = 0, copied = 0, mended = 0, keptOff = 0, copiedOff = 0, mendedOff = 0;
    const std::vector<uint64_t> layered = frames(true, kept, copied, mended);
    const std::vector<uint64_t> afresh = frames(false, keptOff, copiedOff, mendedOff);
    ASSERT_EQ(layered.size(), size_t(kDrawn));
    ASSERT_EQ(afresh.size(), size_t(kDrawn));
    for (int j = 0; j < kDrawn; ++j) {
        ASSERT_EQ(layered[size_t(j)], afresh[size_t(j)]) << "frame " << j;
    }
    EXPECT_EQ(keptOff + copiedOff + mendedOff, 0u);
    // Copied once at the start, kept from then on.
    EXPECT_EQ(copied, 1u);
    EXPECT_GE(kept, uint32_t(kDrawn) - 2u);
    // Every frame of the drag mends the copy where tiles changed.
    EXPECT_GE(mended, 60u);
}

}  // namespace
