// BuildInputTest.cpp -- dragging towers with the mouse: moves, refusals, merges and the flags.
#include "DefenceFixture.h"

namespace {

// Plays mouse drags one frame at a time and checks what they leave in the global tiles, towers and
// flags. A drag is a press on a tower's tile, held frames over other tiles and a release, each
// sent through Frame, which feeds the cursor and button and then runs UpdateBuildInput. What is
// picked up, tinted or pending lives in globals between frames, so the order of frames decides the
// outcome. After a release, a tile's towerIndex must again match the tower's place in gTowers.
class BuildInput : public DragTest {
protected:
    // Press on the first tile, hold over each of the others in turn, release over the last.
    static void Drag(std::initializer_list<int> tiles) {
        for (int t : tiles) {
            Frame(t, true);
        }
        // The release repeats the last tile, so the cursor does not move in the frame the button
        // goes up. The list must hold at least one tile, or this reads before its start.
        Frame(*(tiles.end() - 1), false);
    }

    // Compares without tolerance: a resting tower is expected to hold exactly its tile's
    // coordinates.
    static bool OnTile(const Tower* tower, int index) {
        const Tile& t = *gTiles[index];
        return tower->position.x == t.position.x && tower->position.y == t.position.y;
    }
};

TEST_F(BuildInput, DragMovesTowerToTheLastFreeTileHovered) {
    Tower* tower = AddTower<ArcherTower_Tier1>(33);
    Frame(33, true);
    EXPECT_EQ(gSelectedTower, 0);
    EXPECT_EQ(gTiles[33]->tint.b, 0.0f);
    EXPECT_EQ(tower->tint.a, 0.5f);
    Frame(34, true);
    EXPECT_TRUE(OnTile(tower, 34)) << "follows free tiles while held";
    Frame(33, true);  // back over the origin: nothing changes for it
    // Released over 33, yet the tower ends on 34: going back to the origin does not undo the last
    // free tile reached.
    Frame(33, false);

    EXPECT_TRUE(OnTile(tower, 34));
    EXPECT_EQ(tower->tint.a, 1.0f);
    EXPECT_EQ(gTiles[34]->state, TILE_TOWER_TIER1);
    EXPECT_EQ(gTiles[34]->towerIndex, 0);
    EXPECT_EQ(gTiles[33]->state, TILE_FREE);
    EXPECT_EQ(gTiles[33]->towerIndex, -1);
    EXPECT_TRUE(gTutorialStep1Done);
    EXPECT_FALSE(gTutorialStep2Done);
    EXPECT_EQ(gSelectedTower, -1);
    // The release must clear the tint of the whole board, not just of the two tiles involved.
    for (const auto& t : gTiles) {
        ASSERT_EQ(t->tint.b, 1.0f) << "tile " << t->index;
    }
}

TEST_F(BuildInput, PressAndReleaseInPlaceChangesOnlyTints) {
    Tower* tower = AddTower<ArcherTower_Tier1>(33);
    Frame(33, true);
    Frame(33, false);
    EXPECT_TRUE(OnTile(tower, 33));
    EXPECT_EQ(gTiles[33]->state, TILE_TOWER_TIER1);
    EXPECT_EQ(gTiles[33]->towerIndex, 0);
    // Only a real change of tile completes the first tutorial step; a click on the tower does not.
    EXPECT_FALSE(gTutorialStep1Done);
    EXPECT_EQ(gTiles[33]->tint.g, 1.0f) << "a release resets every tint";
}

// One drag that must end where it began. The path needs at least one tile, since the release uses
// its last entry.
struct RefusalCase {
    const char* name;
    std::vector<int> path;  // drag path starting at the tower on tile 33
    int redTile;            // a tile that must show red while held, -1 for none
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// BuildInput already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DragRefused : public BuildInput, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DragRefused, TowerReturnsToItsOrigin) {
    // 33: dragged Tier-1; 35: Tier-1 merge target; 36, 37: Tier-2; 55: crystal; 34, 45: free.
    Tower* dragged = AddTower<ArcherTower_Tier1>(33);
    AddTower<ArcherTower_Tier1>(35);
    AddTower<ArcherTower_Tier2>(36);
    AddTower<ArcherTower_Tier2>(37);
    const RefusalCase& c = GetParam();
    for (int t : c.path) {
        Frame(t, true);
    }
    // Must be looked at before the release, which resets the tints.
    if (c.redTile >= 0) {
        const TintColor& tint = gTiles[c.redTile]->tint;
        EXPECT_EQ(tint.r, 1.0f);
        EXPECT_EQ(tint.g, 0.0f);
        EXPECT_EQ(tint.b, 0.0f);
    }
    Frame(c.path.back(), false);

    EXPECT_TRUE(OnTile(dragged, 33));
    EXPECT_EQ(gTiles[33]->state, TILE_TOWER_TIER1);
    EXPECT_EQ(gTiles[33]->towerIndex, 0);
    EXPECT_EQ(gTowers.size(), 4u);
    // Free tiles the tower crossed or was dropped on must keep no trace of it.
    for (int free : {34, 45}) {
        EXPECT_EQ(gTiles[free]->state, TILE_FREE);
        EXPECT_EQ(gTiles[free]->towerIndex, -1);
    }
    EXPECT_FALSE(gDropBlocked);
    EXPECT_FALSE(gTutorialStep1Done);
}

// The first path ends on a tower of the other tier. In the other two the release is over a free
// tile, yet having crossed the crystal or a merge target earlier still sends the tower home.
INSTANTIATE_TEST_SUITE_P(
    Paths, DragRefused,
    testing::Values(RefusalCase{"OntoTheOtherTier", {33, 36}, 36},
                    RefusalCase{"OverTheCrystalToAFreeTile", {33, 55, 45}, -1},
                    RefusalCase{"MergeTargetThenAFreeTile", {33, 35, 34}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildInput, TierTwoOntoTierTwoTurnsRedAndReturns) {
    Tower* dragged = AddTower<ArcherTower_Tier2>(33);
    AddTower<ArcherTower_Tier2>(34);
    Frame(33, true);
    Frame(34, true);
    // Tier 2 is not merged further, so a matching tier alone does not make a target.
    EXPECT_FALSE(gMergePending);
    EXPECT_EQ(gTiles[34]->tint.g, 0.0f);
    EXPECT_EQ(gTiles[34]->tint.b, 0.0f);
    Frame(34, false);
    EXPECT_TRUE(OnTile(dragged, 33));
    EXPECT_EQ(gTowers.size(), 2u);
    EXPECT_EQ(gTiles[34]->state, TILE_TOWER_TIER2);
}

TEST_F(BuildInput, MergeRenumbersTheRemainingTowers) {
    // Towers 1 (origin) and 3 (target) merge; with and without a tower above both.
    for (bool fifth : {false, true}) {
        gTowers.clear();
        BuildBoard(6);
        Tower* t0 = AddTower<ArcherTower_Tier1>(20);
        AddTower<ArcherTower_Tier1>(33);
        Tower* t2 = AddTower<ArcherTower_Tier1>(40);
        AddTower<ArcherTower_Tier1>(34);
        Tower* t4 = fifth ? AddTower<ArcherTower_Tier1>(41) : nullptr;
        // The first round's hover sets this flag, so it is cleared to make the second round prove
        // it afresh.
        gTutorialStep2Done = false;
        Frame(33, true);
        Frame(34, true);
        EXPECT_TRUE(gMergePending);
        EXPECT_TRUE(gTutorialStep2Done);
        Frame(34, false);

        // A merge removes two towers and appends one. From five, 5 - 2 + 1 = 4 remain and the new
        // one has index 3; from four, it has index 2. Survivors close the gaps in order: t2 goes
        // from 2 to 1 and t4 from 4 to 2, and their tiles must follow.
        const int mergedIndex = fifth ? 3 : 2;
        ASSERT_EQ(gTowers.size(), static_cast<size_t>(mergedIndex + 1));
        EXPECT_EQ(gTowers[0].get(), t0);
        EXPECT_EQ(gTowers[1].get(), t2);
        EXPECT_EQ(gTiles[20]->towerIndex, 0);
        EXPECT_EQ(gTiles[40]->towerIndex, 1);
        if (fifth) {
            EXPECT_EQ(gTowers[2].get(), t4);
            EXPECT_EQ(gTiles[41]->towerIndex, 2);
        }
        EXPECT_EQ(gTiles[34]->towerIndex, mergedIndex);
        EXPECT_EQ(gTiles[34]->state, TILE_TOWER_TIER2);
        EXPECT_EQ(gTiles[33]->towerIndex, -1);
        EXPECT_EQ(gTiles[33]->state, TILE_FREE);
        const auto* merged = dynamic_cast<ArcherTower_Tier2*>(gTowers[mergedIndex].get());
        ASSERT_NE(merged, nullptr);
        EXPECT_TRUE(OnTile(merged, 34));
        EXPECT_EQ(merged->fireInterval, 6.0f);
        EXPECT_NE(merged->mesh, nullptr);
        EXPECT_FALSE(gMergePending);
        EXPECT_FALSE(gTutorialStep1Done);
    }
}

TEST_F(BuildInput, HoveringAMergeTargetCountsForTheTutorialEvenWithoutMerging) {
    AddTower<ArcherTower_Tier1>(33);
    AddTower<ArcherTower_Tier1>(34);
    // Ends on the crystal, so the merge is called off after its target was hovered; both towers
    // stay but the step counts.
    Drag({33, 34, 55});
    EXPECT_TRUE(gTutorialStep2Done);
    EXPECT_EQ(gTowers.size(), 2u);
}

TEST_F(BuildInput, LeftoverFlagsNeverDecideTheNextDrag) {
    Tower* a = AddTower<ArcherTower_Tier1>(33);
    AddTower<ArcherTower_Tier1>(34);
    Tower* c = AddTower<ArcherTower_Tier1>(60);

    // A merge target, then a refusal: the tower goes back, the merge flag would stay behind.
    Drag({33, 34, 55});
    EXPECT_TRUE(OnTile(a, 33));
    // A press on no tower that drags over the crystal would leave the refusal behind.
    Drag({44, 55});
    // The next drag of another tower to a free tile is a plain move.
    Drag({60, 61});
    EXPECT_TRUE(OnTile(c, 61));
    // Third tower added and nothing merged, so its index is still 2 after the move.
    EXPECT_EQ(gTiles[61]->towerIndex, 2);
    EXPECT_EQ(gTiles[60]->state, TILE_FREE);
    EXPECT_EQ(gTowers.size(), 3u);
}

TEST_F(BuildInput, TowerPlacedOnTheHeldTargetMidDragSendsTheDragBack) {
    Tower* dragged = AddTower<ArcherTower_Tier1>(33);
    Frame(33, true);
    // Tile 34 is free at this point, so the drag takes it as its destination; the tower added next
    // makes that choice stale before the release.
    Frame(34, true);
    Tower* placed = AddTower<ArcherTower_Tier1>(34);  // a wave start picked tile 34
    Frame(34, false);
    EXPECT_TRUE(OnTile(dragged, 33));
    EXPECT_EQ(gTiles[33]->towerIndex, 0);
    EXPECT_EQ(gTiles[33]->state, TILE_TOWER_TIER1);
    EXPECT_EQ(gTiles[34]->towerIndex, 1);
    EXPECT_TRUE(OnTile(placed, 34));
    EXPECT_EQ(gTowers.size(), 2u);
}

TEST_F(BuildInput, HoverTintsAndTileBoxesFollowTheCursor) {
    Frame(12, false);
    const Tile& t = *gTiles[12];
    // Boxes reach 24 from the centre, 48 across, while neighbours in a row are 60 apart and rows
    // 50 apart. That leaves gaps of 12 and 2, so the cursor touches one tile at most.
    EXPECT_EQ(t.box.min.x, t.position.x - 24.0f);
    EXPECT_EQ(t.box.max.y, t.position.y + 24.0f);
    EXPECT_EQ(t.tint.g, 0.0f);
    EXPECT_EQ(gTiles[13]->tint.g, 1.0f);
    // Tile 12 lies at (-130, 150); Frame sends the cursor as window pixel (270, 150), and the
    // input code must turn that back into the same board point.
    EXPECT_EQ(gPlayCursorBox.min.x, t.position.x);
    EXPECT_EQ(gPlayCursorBox.max.y, t.position.y);
}

}  // namespace
