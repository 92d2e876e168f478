// PathSearchTest.cpp -- the search's example paths, its tie rules and the heap choice, without GL.
#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PathSearch.h"
#include "Tile.h"
#include "zorvik/ZKMath.h"

namespace {

using Cell = std::pair<int, int>;

// boardShape lays out the tiles, while searchShape is the outline handed to the search; the two
// may differ. Towers are tile indices, row * 10 + column, so 14 is row 1, column 4.
struct PathCase {
    const char* name;
    int boardShape;
    int searchShape;
    bool crystal;
    std::vector<int> towers;
    Cell start;
    std::vector<Cell> expected;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Towers are placed after the crystal, so a tower index equal to kCrystalTile would replace it.
TileList MakeBoard(int shape, bool crystal, const std::vector<int>& towers) {
    TileList tiles = LayOutBoard(shape);
    if (crystal) {
        tiles[kCrystalTile]->state = TILE_CRYSTAL;
    }
    for (int t : towers) {
        tiles[t]->state = TILE_TOWER_TIER1;
    }
    return tiles;
}

// Reduces a path to its row and column pairs, so that paths compare by value and not by node
// pointer.
std::vector<Cell> Cells(const NodePath& path) {
    std::vector<Cell> cells;
    for (const NodePtr& n : path) {
        cells.emplace_back(n->row, n->column);
    }
    return cells;
}

class PathExampleTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathExampleTest, FindsTheExactPath) {
    const PathCase& c = GetParam();
    TileList tiles = MakeBoard(c.boardShape, c.crystal, c.towers);
    NodePath path;
    // The search fills `path` from its end back to the start, which is why the expected lists
    // finish with the start cell.
    FindBoardPath(c.start.first, c.start.second, tiles, c.searchShape, path);
    EXPECT_EQ(Cells(path), c.expected);
}

// Listed from the end, (9, 4), back to the start, (0, 5).
const std::vector<Cell> kShape3FromTop = {{9, 4}, {8, 5}, {7, 5}, {6, 5}, {5, 4},
                                          {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}};

// The rows pair up to show what each input decides. With the crystal set, shape 3 runs on to row
// 9; without it, the same search ends at (5, 5). Where no step is possible, as with towers on 14
// and 15 in front of (0, 5), or where the start is the goal, the result is the start cell twice
// and not an empty path.
INSTANTIATE_TEST_SUITE_P(
    Boards, PathExampleTest,
    testing::Values(
        PathCase{"Shape3CrystalRunsPastTheGoal", 3, 3, true, {}, {0, 5}, kShape3FromTop},
        PathCase{"Shape3FreeGoalEndsAtGoal", 3, 3, false, {}, {0, 5},
                 {{5, 5}, {4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}}},
        PathCase{"Shape6FromCorner", 6, 6, true, {}, {0, 0},
                 {{9, 9}, {8, 9}, {7, 8}, {7, 7}, {6, 7}, {5, 6}, {4, 6}, {4, 5},
                  {4, 4}, {4, 3}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        PathCase{"Shape4FromLeftEdge", 4, 4, true, {}, {5, 0},
                 {{0, 7}, {1, 6}, {2, 6}, {3, 5}, {4, 5}, {5, 4}, {5, 3}, {5, 2}, {5, 1}, {5, 0}}},
        PathCase{"Shape3WalledInByTowers", 3, 3, true, {14, 15}, {0, 5}, {{0, 5}, {0, 5}}},
        PathCase{"StartOnGoalShape6", 6, 6, true, {}, {5, 5}, {{5, 5}, {5, 5}}},
        PathCase{"StartOnGoalWithTowersAround", 3, 3, true, {54, 56, 44, 45}, {5, 5}, {{5, 5}, {5, 5}}},
        // The shape argument, not the board, decides the outline.
        PathCase{"Shape3SearchOnShape5Board", 5, 3, true, {}, {0, 5}, kShape3FromTop},
        PathCase{"OffShapeStartWithNoWayOut", 5, 3, true, {}, {9, 0}, {{9, 0}, {9, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathSearchTest, OuterMaskCellsAreObstaclesEvenWhenOnTheBoard) {
    // On a shape-5 board, searching with shape 5 uses rows 6 to 9 beyond shape 3.
    TileList tiles = MakeBoard(5, true, {});
    NodePath wide;
    FindBoardPath(0, 5, tiles, 5, wide);
    bool leftShape3 = false;
    for (const Cell& c : Cells(wide)) {
        // Turns the cell back into a tile index, so (7, 8) becomes 78, and notes whether any step
        // lies outside shape 3. One such cell is enough.
        leftShape3 = leftShape3 || !TileOnShape(3, c.first * 10 + c.second);
    }
    EXPECT_TRUE(leftShape3);
}

TEST(PathSearchTest, EachCallReplacesThePathAndKeepsNodesAliveThroughIt) {
    TileList tiles = MakeBoard(6, true, {});
    NodePath path;
    FindBoardPath(0, 0, tiles, 6, path);
    // The path still holds the first result, so this also shows that the search replaces it and
    // does not append. The board is a temporary that is destroyed at the end of this statement, so
    // the nodes checked below cannot depend on it.
    FindBoardPath(0, 5, MakeBoard(3, true, {}), 3, path);
    EXPECT_EQ(Cells(path), kShape3FromTop);
    // The board is gone; the chain still leads from the last node to the start.
    for (size_t i = 0; i + 2 < path.size(); ++i) {
        // The bound is written as i + 2 because size() - 2 would wrap around to a huge unsigned
        // number on a path shorter than two nodes.
        EXPECT_EQ(path[i]->GetParent(), path[i + 1]) << i;
    }
    EXPECT_EQ(path.back()->GetParent(), nullptr);
}

TEST(PathSearchTest, EmptyTileListLeavesOnlyTheMask) {
    TileList none;
    NodePath path;
    FindBoardPath(0, 5, none, 3, path);
    // With no crystal the search stops at the goal.
    EXPECT_EQ(Cells(path).front(), Cell(5, 5));
}

// Heap choice: nodes named by their row, f from the table.
struct HeapCase {
    // One open list, given only by its f values; a node's place in the list becomes its row, which
    // tells equal nodes apart.
    const char* name;
    std::vector<int> f;
    int taken;                 // row of the node that ends up last
    std::vector<int> remaining;  // rows left in front, in order
};
void PrintTo(const HeapCase& c, std::ostream* os) { *os << c.name; }

class HeapChoiceTest : public testing::TestWithParam<HeapCase> {};

TEST_P(HeapChoiceTest, TakesTheNodeAndLeavesTheOrderOfTheHeapSteps) {
    const HeapCase& c = GetParam();
    std::vector<NodePtr> open;
    for (size_t i = 0; i < c.f.size(); ++i) {
        auto n = std::make_shared<Nodes>();
        n->row = static_cast<int>(i);
        n->f = c.f[i];
        open.push_back(n);
    }
    // Moves the chosen node to the back, where it can be popped, and leaves the others in front of
    // it in heap order.
    BringBestNodeToEnd(open);
    EXPECT_EQ(open.back()->row, c.taken);
    std::vector<int> rest;
    // The order of the rest is checked exactly because it can decide which of several equal nodes
    // is taken next, and so which of several equally good paths comes out.
    for (size_t i = 0; i + 1 < open.size(); ++i) {
        rest.push_back(open[i]->row);
    }
    EXPECT_EQ(rest, c.remaining);
}

// Rows 0..3 stand for A..D.
INSTANTIATE_TEST_SUITE_P(
    Ties, HeapChoiceTest,
    testing::Values(HeapCase{"FourEqual", {300, 300, 300, 300}, 2, {0, 3, 1}},
                    HeapCase{"TwoEqual", {300, 300}, 1, {0}},
                    HeapCase{"EqualPairBelowOthers", {345, 300, 300, 360}, 2, {1, 3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeapChoiceTest, AlwaysTakesASmallestAndKeepsEveryNode) {
    // A fixed seed makes every run use the same lists, so a failing trial can be repeated.
    ZKRandSeed(7u);
    for (int trial = 0; trial < 500; ++trial) {
        const int n = 2 + ZKRand() % 40;
        std::vector<NodePtr> open;
        std::vector<int> fs;
        for (int i = 0; i < n; ++i) {
            auto node = std::make_shared<Nodes>();
            node->row = i;
            // Only eight values are possible, from 200 to 305 in steps of 15, so any list of more
            // than eight nodes must contain ties.
            node->f = 200 + (ZKRand() % 8) * 15;
            fs.push_back(node->f);
            open.push_back(node);
        }
        BringBestNodeToEnd(open);
        ASSERT_EQ(open.back()->f, *std::min_element(fs.begin(), fs.end())) << trial;
        std::vector<int> rows;
        for (const NodePtr& node : open) {
            rows.push_back(node->row);
        }
        // Once sorted, the rows must read 0 to n - 1. A lost node or one present twice would break
        // the sequence.
        std::sort(rows.begin(), rows.end());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(rows[i], i) << trial;
        }
    }
}

}  // namespace
