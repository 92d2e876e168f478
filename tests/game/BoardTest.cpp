// BoardTest.cpp -- the box test, object defaults and the board layout.
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameObject.h"
#include "TestEngine.h"
#include "Tile.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Checks the box-overlap test, the state of a fresh object, the matrix that position and scale
// give, the exit on a failed mesh, and the tile layout of each board shape. Overlap and layout are
// driven by tables whose rows become separately named tests; the rest are plain tests. The layout
// tests build a new board through LayOutBoard and look tiles up by index, so the list order is
// part of what is checked.
struct OverlapCase {
    const char* name;
    BoundingBox a, b;
    bool overlap;
};
// GoogleTest finds this by argument lookup and prints the case name on failure; without it the
// struct would appear as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class BoxesOverlapTest : public testing::TestWithParam<OverlapCase> {};

TEST_P(BoxesOverlapTest, MatchesTableInBothOrders) {
    const OverlapCase& c = GetParam();
    // Checked both ways round, since a comparison that mixes up min and max on one side can pass
    // in one order only.
    EXPECT_EQ(BoxesOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(BoxesOverlap(c.b, c.a), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoxesOverlapTest,
    testing::Values(
        OverlapCase{"SharedEdge", {{0, 0}, {10, 10}}, {{10, 0}, {20, 10}}, true},
        OverlapCase{"SharedEdgeMovedRight", {{0, 0}, {10, 10}}, {{10.001f, 0}, {20.001f, 10}}, false},
        OverlapCase{"SharedTopEdge", {{0, 0}, {10, 10}}, {{0, 10}, {10, 20}}, true},
        OverlapCase{"PointOnCorner", {{0, 0}, {10, 10}}, {{10, 10}, {10, 10}}, true},
        OverlapCase{"PointOnLowerCorner", {{0, 0}, {10, 10}}, {{0, 0}, {0, 0}}, true},
        OverlapCase{"PointOneLeft", {{0, 0}, {10, 10}}, {{-1, 5}, {-1, 5}}, false},
        OverlapCase{"PointOneAbove", {{0, 0}, {10, 10}}, {{5, 11}, {5, 11}}, false},
        OverlapCase{"PointOneBelow", {{0, 0}, {10, 10}}, {{5, -1}, {5, -1}}, false},
        OverlapCase{"Contained", {{0, 0}, {10, 10}}, {{2, 2}, {3, 3}}, true},
        OverlapCase{"OverlapInXOnlyIsNotEnough", {{0, 0}, {10, 10}}, {{5, 20}, {15, 30}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameObjectTest, FreshObjectHasIdentityWhiteAndNothingToDraw) {
    GameObject o;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(o.transform.m[r][c], r == c ? 1.0f : 0.0f);
        }
    }
    EXPECT_EQ(o.tint.r + o.tint.g + o.tint.b + o.tint.a, 4.0f);
    EXPECT_EQ(o.mesh, nullptr);
    EXPECT_EQ(o.texture, nullptr);
    EXPECT_EQ(o.altTexture, nullptr);
    EXPECT_FALSE(o.useAltTexture);
    // Drawing without a mesh touches nothing, not even the animation.
    ObjectDrawer drawer;
    drawer.Draw(&o, 1.0f, 1.0f);
    EXPECT_EQ(drawer.animationCell, 0);
}

TEST(GameObjectTest, SetPositionScaleIsScaleThenTranslation) {
    GameObject o;
    // Spoils the bottom row first, so the test shows that the whole matrix is rewritten and not
    // just the scale and translation cells.
    o.transform.m[2][0] = 7.0f;
    o.SetPositionScale(-250.0f, 150.0f, 30.0f);
    // Translation sits in the third column: the point (1, 1) lands on (30 - 250, 30 + 150) =
    // (-220, 180).
    const float expected[3][3] = {{30, 0, -250}, {0, 30, 150}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(o.transform.m[r][c], expected[r][c]) << r << c;
        }
    }
}

TEST(GameObjectTest, MeshFailureNamesFunctionAndFileAndExitsWithOne) {
    const std::string out = std::string(ZK_TEST_BINARY_DIR) + "/board_test_assert.txt";
    // The statement runs in a child process, so redirecting stdout leaves the test runner's own
    // output alone. EXPECT_EXIT matches only stderr, hence the empty pattern here and the file for
    // the message.
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            GameObjectMeshFailed(42, "Goblin::SetMesh", "Goblin");
        },
        testing::ExitedWithCode(1), "");
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "ZK_ASSERT_MESG: pMesh\nLine: 42\nFunc: Goblin::SetMesh\nFile: Goblin\n"
              "Mesg: fail to create object!!\n");
    std::remove(out.c_str());
}

struct LayoutCase {
    const char* name;
    int shape;
    int index;
    float x, y;
    bool onBoard;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class BoardLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BoardLayoutTest, PlacesTheTile) {
    const LayoutCase& c = GetParam();
    TileList tiles = LayOutBoard(c.shape);
    const Tile& t = *tiles[c.index];
    EXPECT_EQ(t.position.x, c.x);
    EXPECT_EQ(t.position.y, c.y);
    EXPECT_EQ(t.state == TILE_OFF_BOARD, !c.onBoard);
    EXPECT_EQ(t.transform.m[0][0], 60.0f);
    EXPECT_EQ(t.transform.m[1][1], 60.0f);
    EXPECT_EQ(t.transform.m[0][2], c.x);
    EXPECT_EQ(t.transform.m[1][2], c.y);
    EXPECT_EQ(t.towerIndex, -1);
}

// Tiles run row by row, ten to a row: x = -280 + 60 * column, plus 30 on odd rows, and y = 200 -
// 50 * row. Index 55 is row 5, column 5, so x = -280 + 300 + 30 = 50 and y = 200 - 250 = -50.
// Tiles outside the shape keep their computed place and differ only in state.
INSTANTIATE_TEST_SUITE_P(
    Tiles, BoardLayoutTest,
    testing::Values(LayoutCase{"FirstTile", 6, 0, -280, 200, true},
                    LayoutCase{"EndOfTopRow", 6, 9, 260, 200, true},
                    LayoutCase{"OddRowStartsRight", 6, 10, -250, 150, true},
                    LayoutCase{"LastTile", 6, 99, 290, -250, true},
                    LayoutCase{"Shape3Top", 3, 5, 20, 200, true},
                    LayoutCase{"Shape3LeftOfTop", 3, 4, -40, 200, false},
                    LayoutCase{"CrystalShape3", 3, 55, 50, -50, true},
                    LayoutCase{"CrystalShape4", 4, 55, 50, -50, true},
                    LayoutCase{"CrystalShape5", 5, 55, 50, -50, true},
                    LayoutCase{"CrystalShape6", 6, 55, 50, -50, true},
                    LayoutCase{"Shape4RowStart", 4, 41, -220, 0, true},
                    LayoutCase{"Shape5BottomCorner", 5, 90, -250, -250, true},
                    LayoutCase{"Shape3BottomCorner", 3, 90, -250, -250, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardLayoutTest, EveryShapeHasItsCountAndIndexedTiles) {
    const struct {
        int shape;
        int onBoard;
    } shapes[] = {{3, 35}, {4, 75}, {5, 55}, {6, 100}};
    for (const auto& s : shapes) {
        TileList tiles = LayOutBoard(s.shape);
        // Stops here on a wrong size, because the loop below indexes all 100 entries.
        ASSERT_EQ(tiles.size(), 100u);
        int on = 0;
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(tiles[i]->index, i);
            EXPECT_EQ(tiles[i]->state == TILE_OFF_BOARD, !TileOnShape(s.shape, i)) << s.shape << " " << i;
            // Counts free tiles rather than those not off the board, so a fresh tile in some third
            // state would make the total fall short.
            on += tiles[i]->state == TILE_FREE ? 1 : 0;
        }
        EXPECT_EQ(on, s.onBoard) << s.shape;
    }
    // Shape 3's first rows: only 5, then 14 and 15.
    for (int i = 0; i <= 13; ++i) {
        EXPECT_EQ(TileOnShape(3, i), i == 5) << i;
    }
}

TEST(BoardLayoutTest, LevelsUseTheirShapes) {
    // Levels count from 1 and the array from 0: level 6 reads expected[5], shape 4.
    const int expected[6] = {3, 5, 6, 6, 5, 4};
    for (int level = 1; level <= 6; ++level) {
        EXPECT_EQ(BoardShapeForLevel(level), expected[level - 1]);
    }
}

}  // namespace
