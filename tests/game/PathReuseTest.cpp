// PathReuseTest.cpp -- searches taken from earlier ones are the searches themselves, on every level's boards.
#include <gtest/gtest.h>

#include <vector>

#include "PathSearch.h"
#include "Tile.h"
#include "zorvik/ZKMath.h"

namespace {

// Every field of every node, parents by their cells: what a monster and the rule digest can see.
void ExpectSamePath(const NodePath& got, const NodePath& want, int shape, int cell) {
    ASSERT_EQ(got.size(), want.size()) << "shape " << shape << " start " << cell;
    for (size_t i = 0; i < got.size(); ++i) {
        const Nodes& a = *got[i];
        const Nodes& b = *want[i];
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.column, b.column);
        EXPECT_EQ(a.f, b.f);
        EXPECT_EQ(a.g, b.g);
        EXPECT_EQ(a.h, b.h);
        ASSERT_EQ(a.parent == nullptr, b.parent == nullptr);
        if (a.parent) {
            EXPECT_EQ(a.parent->row, b.parent->row);
            EXPECT_EQ(a.parent->column, b.parent->column);
        }
    }
}

TEST(PathReuseTest, EqualsTheSearchOnEveryLevelBoardAsTowersComeAndGo) {
    ForgetBoardPaths();
    ZKRandSeed(99u);
    for (int level = 1; level <= 6; ++level) {
        const int boardShape = BoardShapeForLevel(level);
        // Level 2's king searches the smaller board on the same tiles; the two alternate every frame.
        std::vector<int> shapes = {boardShape};
        if (level == 2) shapes.push_back(3);
        TileList tiles = LayOutBoard(boardShape);
        tiles[kCrystalTile]->state = TILE_CRYSTAL;
        for (int round = 0; round < 40; ++round) {
            // A tower placed, moved, merged or gone: some free tile taken or a tower tile freed.
            const int index = ZKRand() % kBoardTiles;
            Tile& tile = *tiles[index];
            if (index != kCrystalTile && tile.state != TILE_OFF_BOARD) {
                tile.state = tile.state == TILE_FREE ? (ZKRand() % 2 ? TILE_TOWER_TIER1 : TILE_TOWER_TIER2) : TILE_FREE;
            }
            for (int twice = 0; twice < 2; ++twice) {
                for (int shape : shapes) {
                    for (int cell = 0; cell < kBoardTiles; ++cell) {
                        NodePath reused, searched;
                        FindBoardPathReused(cell / kBoardColumns, cell % kBoardColumns, tiles, shape, reused);
                        FindBoardPath(cell / kBoardColumns, cell % kBoardColumns, tiles, shape, searched);
                        ExpectSamePath(reused, searched, shape, cell);
                        if (HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

TEST(PathReuseTest, ADroppedEntryLeavesTheKeptSearchWhole) {
    ForgetBoardPaths();
    TileList tiles = LayOutBoard(6);
    NodePath first, again;
    FindBoardPathReused(0, 1, tiles, 6, first);
    const size_t length = first.size();
    first.pop_back();  // as a monster takes its start cell off
    first.pop_back();
    FindBoardPathReused(0, 1, tiles, 6, again);
    EXPECT_EQ(again.size(), length);
}

}  // namespace
