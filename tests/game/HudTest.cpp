// HudTest.cpp -- what the overlays tell the player: the drop a drag would make, the coming wave, the
// boss's health, and a speed button a viewer hides.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "DefenceFixture.h"
#include "GameSpeed.h"
#include "Hud.h"
#include "HudControls.h"
#include "ZKGraphicsInternal.h"
#include "ZKInputInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"

namespace {

class DropMarkTest : public DragTest {
protected:
    DropMarkTest() : DragTest(5) {}
};

struct MarkCase {
    const char* name;
    int draggedTier;  // tile state of the dragged tower (tile 44)
    int over;         // tile held over
    int overTier;     // tower put there first (0: none)
    DropMark mark;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
class DropMarks : public DropMarkTest, public testing::WithParamInterface<MarkCase> {};

// The mark names what the release would do, and the release then does it.
TEST_P(DropMarks, TellWhatTheReleaseDoes) {
    const MarkCase& c = GetParam();
    ASSERT_EQ(gTiles[c.over]->state == TILE_OFF_BOARD, std::string(c.name) == "OffTheBoard");
    PlaceTower(*gTiles[44], c.draggedTier);
    if (c.overTier != 0) PlaceTower(*gTiles[c.over], c.overTier);
    EXPECT_EQ(HudDropMark(), DROP_NONE);
    Frame(44, true);
    Frame(c.over, true);
    EXPECT_EQ(HudDropMark(), c.mark);
    const ZKVec2 home = gTiles[44]->position;
    Frame(c.over, false);
    EXPECT_EQ(HudDropMark(), DROP_NONE);
    const bool stayedHome = gTowers.size() == (c.overTier != 0 ? 2u : 1u) && gTiles[44]->towerIndex >= 0 &&
                            gTowers[gTiles[44]->towerIndex]->position.x == home.x;
    switch (c.mark) {
    case DROP_VALID: EXPECT_EQ(gTiles[44]->state, TILE_FREE); break;
    case DROP_MERGE: EXPECT_EQ(gTiles[c.over]->state, TILE_TOWER_TIER2); break;
    default: EXPECT_TRUE(stayedHome); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DropMarks,
    testing::Values(MarkCase{"FreeTile", TILE_TOWER_TIER1, 45, 0, DROP_VALID},
                    MarkCase{"TowerTileOfTheOtherTier", TILE_TOWER_TIER1, 45, TILE_TOWER_TIER2, DROP_REFUSED},
                    MarkCase{"OffTheBoard", TILE_TOWER_TIER1, 0, 0, DROP_REFUSED},
                    MarkCase{"TierOneOverTierOne", TILE_TOWER_TIER1, 45, TILE_TOWER_TIER1, DROP_MERGE},
                    MarkCase{"TierTwoOverTierOne", TILE_TOWER_TIER2, 45, TILE_TOWER_TIER1, DROP_REFUSED},
                    MarkCase{"CrystalTile", TILE_TOWER_TIER1, kCrystalTile, 0, DROP_REFUSED}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// A drag whose path crossed the crystal or a tower is refused: the mark says so from the frame it
// crosses until the release, which sends the tower home.
TEST_F(DropMarkTest, ACrossingShowsTheRefusalFromThatFrameOn) {
    struct Crossing {
        const char* name;
        int crossed;
        int towerThere;  // 0: none
    } crossings[] = {{"crystal", kCrystalTile, 0}, {"second-tier tower", 45, TILE_TOWER_TIER2}};
    for (const Crossing& c : crossings) {
        SCOPED_TRACE(c.name);
        uitest::ResetLevelRules();
        BuildBoard(5);
        gTiles[kCrystalTile]->state = TILE_CRYSTAL;
        PlaceTower(*gTiles[44], TILE_TOWER_TIER1);
        if (c.towerThere != 0) PlaceTower(*gTiles[c.crossed], c.towerThere);
        const ZKVec2 home = gTiles[44]->position;
        Frame(44, true);
        EXPECT_EQ(HudDropMark(), DROP_VALID);
        Frame(c.crossed, true);
        EXPECT_EQ(HudDropMark(), DROP_REFUSED) << "in the frame it crosses";
        Frame(46, true);
        EXPECT_EQ(HudDropMark(), DROP_REFUSED) << "over the free tile after it";
        Frame(46, false);
        EXPECT_EQ(gTiles[46]->state, TILE_FREE);
        EXPECT_EQ(gTowers[gTiles[44]->towerIndex]->position.x, home.x);
    }
}

// Once refused, a drag stays refused over a free tile, and the mark says so.
TEST_F(DropMarkTest, ARefusedDragStaysRefusedOverAFreeTile) {
    PlaceTower(*gTiles[44], TILE_TOWER_TIER1);
    Frame(44, true);
    Frame(kCrystalTile, true);
    Frame(45, true);
    EXPECT_EQ(HudDropMark(), DROP_REFUSED);
    Frame(45, false);
    EXPECT_EQ(gTiles[44]->state, TILE_TOWER_TIER1);
}

// The right-button cancel ends a drag exactly as a refused drop does.
TEST_F(DropMarkTest, CancelEndsTheDragAsARefusedDrop) {
    PlaceTower(*gTiles[44], TILE_TOWER_TIER1);
    PlaceTower(*gTiles[46], TILE_TOWER_TIER1);
    Frame(44, true);
    Frame(46, true);  // a merge target: would merge on release
    Frame(45, true);  // a free tile after it: refused on release
    ASSERT_EQ(HudDropMark(), DROP_REFUSED);
    CancelDrag();
    EXPECT_EQ(gSelectedTower, -1);
    EXPECT_FALSE(gDropBlocked);
    EXPECT_EQ(gTiles[44]->state, TILE_TOWER_TIER1);
    EXPECT_EQ(gTiles[45]->state, TILE_FREE);
    EXPECT_EQ(gTowers[gTiles[44]->towerIndex]->position.x, gTiles[44]->position.x);
    EXPECT_EQ(gTowers[gTiles[44]->towerIndex]->tint.a, 1.0f);
    CancelDrag();  // nothing to cancel
    EXPECT_EQ(gTowers.size(), 2u);
}

// The ring of a hovered tower, drawn from the game's own image, ends at the tower's range.
TEST_F(DropMarkTest, HoverRingIsDrawnAtTheTowerRange) {
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    const std::string resources = ZK_RESOURCES_DIR;
    ASSERT_EQ(chdir(resources.substr(0, resources.rfind('/')).c_str()), 0);
    PlaceTower(*gTiles[44], TILE_TOWER_TIER1);
    const ZKVec2 at = gTiles[44]->position;
    Frame(44, false);
    HudLoad();
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    ZKGfxStart();
    HudDraw();
    ZKGfxFlush();
    // The row through the tower's centre, from the centre out to the right.
    const int cx = static_cast<int>(at.x) + 400, cy = static_cast<int>(at.y) + 300;
    std::vector<unsigned char> row(4 * 260);
    glReadPixels(cx, cy, 260, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
    int outer = -1;
    for (int i = 0; i < 260; ++i) {
        if (row[4 * i] + row[4 * i + 1] + row[4 * i + 2] > 150) outer = i;
    }
    HudFree();
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_NEAR(outer + 1, std::sqrt(30000.0), 2.0);
}

// Draws the overlays from the game's own images, in the build's Resources, over a plain ground.
class HudDrawTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
        const std::string resources = ZK_RESOURCES_DIR;
        ASSERT_EQ(chdir(resources.substr(0, resources.rfind('/')).c_str()), 0);
        HudLoad();
    }
    void TearDown() override {
        HudFree();
        HudControlsSetSpeedButtonShown(true);
        gGameSpeed = 1;
        if (saved_[0] != '\0') {
            EXPECT_EQ(chdir(saved_), 0);
        }
        DragTest::TearDown();
    }

    // The overlays over a ground of (r, g, b); returns the colour at world point (x, y).
    static std::vector<int> DrawnAt(float x, float y, float r = 0.3f, float g = 0.6f, float b = 0.2f) {
        ZKGfxSetBackgroundColor(r, g, b);
        ZKGfxStart();
        HudDraw();
        ZKGfxFlush();
        unsigned char px[4] = {};
        glReadPixels(static_cast<int>(x) + 400, static_cast<int>(y) + 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return {px[0], px[1], px[2]};
    }

    char saved_[4096] = {};
};

// Over grass, the part the boss has lost is dark and the part it keeps is lit; the split follows its
// health from the left.
TEST_F(HudDrawTest, BossBarLostPartIsDarkAndHealthLeftIsNot) {
    Monster* boss = AddMonster(0.0f, -200.0f, 2, 25);
    boss->maxHealth = 100;
    // The window spans x -138..138; a quarter kept ends at -69.
    const float left = -110.0f, lost = 60.0f;
    const std::vector<int> kept = DrawnAt(left, 272.0f);
    const std::vector<int> gone = DrawnAt(lost, 272.0f);
    EXPECT_GT(kept[0] + kept[1] + kept[2], 300) << "health left: " << kept[0] << " " << kept[1] << " " << kept[2];
    EXPECT_GT(kept[1], kept[0]) << "the health left reads green";
    EXPECT_LT(gone[0] + gone[1] + gone[2], 100) << "lost part: " << gone[0] << " " << gone[1] << " " << gone[2];
    // The ground never shows through the lost part, bright or dark.
    EXPECT_EQ(DrawnAt(lost, 272.0f, 1.0f, 1.0f, 1.0f), gone);
    boss->health = 100;
    const std::vector<int> full = DrawnAt(lost, 272.0f);
    EXPECT_GT(full[0] + full[1] + full[2], 300);
}

// Hidden, the speed button is neither drawn nor pressed; shown again, it is both.
TEST_F(HudDrawTest, HiddenSpeedButtonIsNotDrawnAndNotPressable) {
    gGameSpeed = 1;
    uitest::InputFrame(-390.0f, -290.0f, false);
    const std::vector<int> shown = DrawnAt(kSpeedButtonX, kSpeedButtonY);
    const std::vector<int> ground = {76, 153, 51};
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        HudControlsSetSpeedButtonShown(visible);
        uitest::InputFrame(-390.0f, -290.0f, false);
        const std::vector<int> drawn = DrawnAt(kSpeedButtonX, kSpeedButtonY);
        if (visible) {
            EXPECT_EQ(drawn, shown);
        } else {
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(drawn[c], ground[c], 2) << "channel " << c;
        }
        uitest::InputFrame(kSpeedButtonX, kSpeedButtonY, true);
        HudControlsUpdate();
        EXPECT_EQ(gGameSpeed, visible ? 2 : 1);
        EXPECT_EQ(ZKInputCheckTriggered(ZK_VK_LBUTTON), !visible) << "a press on a hidden button goes on";
        uitest::InputFrame(kSpeedButtonX, kSpeedButtonY, false);
        gGameSpeed = 1;
    }
    // The keys still set the speed: recorded input must act as it did.
    HudControlsSetSpeedButtonShown(false);
    ZKInputTestSetKey('3', true);
    ZKInputUpdate();
    HudControlsUpdate();
    ZKInputTestSetKey('3', false);
    EXPECT_EQ(gGameSpeed, 3);
}

struct WaveCase {
    int level, wave;
    MonsterKind regular;
    unsigned int regularCount;
    MonsterKind boss;
};
void PrintTo(const WaveCase& c, std::ostream* os) { *os << "level" << c.level << "_wave" << c.wave; }
class WavePanelContents : public DefenceTest, public testing::WithParamInterface<WaveCase> {};

// The panel's contents are those the spawner then makes; "Boss" only where a boss comes.
TEST_P(WavePanelContents, MatchTheWaveTheSpawnerStarts) {
    const WaveCase& c = GetParam();
    const WaveContents w = WaveContentsOf(c.level, c.wave);
    EXPECT_EQ(w.regular, c.regular);
    EXPECT_EQ(w.regularCount, c.regularCount);
    EXPECT_EQ(w.boss, c.boss);
    EXPECT_EQ(w.bossCount, c.boss == KIND_NONE ? 0u : 1u);

    gCurrentLevel = c.level;
    gWaveNumber = c.wave;
    gWaveSpawner.StartWave();
    EXPECT_EQ(gWaveSpawner.regularCount, w.regularCount);
    EXPECT_EQ(gWaveSpawner.bossCount, w.bossCount);

    // The panel is up during the countdown before the wave, unless nothing comes.
    gWaveNumber = c.wave - 1;
    gCountdownActive = true;
    gLevelCleared = false;
    EXPECT_EQ(HudWavePanelShown(), w.regularCount + w.bossCount > 0);
    gCountdownActive = false;
    EXPECT_FALSE(HudWavePanelShown());
    gWaveNumber = 0;
    gWaveSpawner.Reset();
}

INSTANTIATE_TEST_SUITE_P(
    EveryWave, WavePanelContents,
    testing::Values(WaveCase{1, 1, KIND_GOBLIN, 3, KIND_NONE}, WaveCase{1, 2, KIND_GOBLIN, 3, KIND_NONE},
                    WaveCase{1, 3, KIND_NONE, 0, KIND_NONE}, WaveCase{2, 1, KIND_GOBLIN, 5, KIND_NONE},
                    WaveCase{2, 2, KIND_GOBLIN, 5, KIND_NONE}, WaveCase{2, 3, KIND_NONE, 0, KIND_GOBLIN_KING},
                    WaveCase{3, 1, KIND_BEACH_GOBLIN, 5, KIND_NONE}, WaveCase{3, 2, KIND_BEACH_GOBLIN, 5, KIND_NONE},
                    WaveCase{3, 3, KIND_NONE, 0, KIND_BEACH_GOBLIN_KING},
                    WaveCase{4, 1, KIND_SPIDERLING, 7, KIND_NONE}, WaveCase{4, 2, KIND_SPIDERLING, 7, KIND_NONE},
                    WaveCase{4, 3, KIND_NONE, 0, KIND_SPIDER_BOSS}, WaveCase{5, 1, KIND_YETI, 8, KIND_NONE},
                    WaveCase{5, 2, KIND_YETI, 8, KIND_NONE}, WaveCase{5, 3, KIND_NONE, 0, KIND_WRAITH},
                    WaveCase{6, 1, KIND_YETI, 11, KIND_NONE}, WaveCase{6, 2, KIND_YETI, 11, KIND_NONE},
                    WaveCase{6, 3, KIND_NONE, 0, KIND_WRAITH}),
    [](const testing::TestParamInfo<WaveCase>& info) {
        return "Level" + std::to_string(info.param.level) + "Wave" + std::to_string(info.param.wave);
    });

}  // namespace
