// Tile.cpp -- the hexagon mesh, the board shapes and the board layout.
#include "Tile.h"

#include <cmath>

#include "Levels.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMath.h"

TileList gTiles;

bool TileIndexValid(int index) { return index >= 0 && static_cast<size_t>(index) < gTiles.size(); }

namespace {

// First and last column on the board, per row, for shapes 3 to 6.
struct RowSpan {
    int first;
    int last;
};

constexpr RowSpan kShapeRows[4][10] = {
    // Shape 3: 1, 2, 3, 4, 5, 6, 5, 4, 3, 2 wide.
    {{5, 5}, {4, 5}, {4, 6}, {3, 6}, {3, 7}, {2, 7}, {3, 7}, {3, 6}, {4, 6}, {4, 5}},
    // Shape 4: 5, 6, 7, 8, 9, 10, 9, 8, 7, 6 wide.
    {{3, 7}, {2, 7}, {2, 8}, {1, 8}, {1, 9}, {0, 9}, {1, 9}, {1, 8}, {2, 8}, {2, 7}},
    // Shape 5: shape 3's top half widening to the full bottom row.
    {{5, 5}, {4, 5}, {4, 6}, {3, 6}, {3, 7}, {2, 7}, {2, 8}, {1, 8}, {1, 9}, {0, 9}},
    // Shape 6: the whole grid.
    {{0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}, {0, 9}},
};

}  // namespace

bool TileOnShape(int shape, int index) {
    if (index < 0 || index >= kBoardTiles) {
        return false;
    }
    if (shape < 3 || shape > 6) {
        return true;
    }
    const RowSpan& span = kShapeRows[shape - 3][index / kBoardColumns];
    const int column = index % kBoardColumns;
    return column >= span.first && column <= span.last;
}

int BoardShapeForLevel(int level) { return LevelOf(level).boardShape; }

Tile::Tile() {
    box.min = ZKVec2{-30.0f, -30.0f};
    box.max = ZKVec2{30.0f, 30.0f};
}

void Tile::SetMesh() {
    constexpr uint32_t kColor = 0xEEEEEEEEu;
    // 0.52359873f is one float step below the float nearest pi/6; the hexagon keeps it.
    // cos and sin in double, rounded, then halved.
    const float angle = 0.52359873f;
    const float c = 0.5f * ZKCos(angle);
    const float s = 0.5f * ZKSin(angle);
    ZKGfxMeshStart();
    ZKGfxTriAdd(0.0f, 0.0f, kColor, 0.0f, 0.0f, c, s, kColor, 0.0f, 0.0f, c, -s, kColor, 0.0f, 0.0f);
    ZKGfxTriAdd(0.0f, 0.0f, kColor, 0.0f, 0.0f, c, s, kColor, 0.0f, 0.0f, 0.0f, 0.5f, kColor, 0.0f, 0.0f);
    ZKGfxTriAdd(0.0f, 0.0f, kColor, 0.0f, 0.0f, -c, s, kColor, 0.0f, 0.0f, 0.0f, 0.5f, kColor, 0.0f, 0.0f);
    ZKGfxTriAdd(0.0f, 0.0f, kColor, 0.0f, 0.0f, -c, s, kColor, 0.0f, 0.0f, -c, -s, kColor, 0.0f, 0.0f);
    ZKGfxTriAdd(0.0f, 0.0f, kColor, 0.0f, 0.0f, 0.0f, -0.5f, kColor, 0.0f, 0.0f, -c, -s, kColor, 0.0f, 0.0f);
    ZKGfxTriAdd(0.0f, 0.0f, kColor, 0.0f, 0.0f, 0.0f, -0.5f, kColor, 0.0f, 0.0f, c, -s, kColor, 0.0f, 0.0f);
    ZKGfxVertexList* pMesh = ZKGfxMeshEnd();
    if (pMesh == nullptr) {
        GameObjectMeshFailed(__LINE__, "Tile::SetMesh", "Tile");
    }
    mesh = pMesh;
}

TileList LayOutBoard(int shape) {
    TileList tiles;
    tiles.reserve(kBoardTiles);
    for (int i = 0; i < kBoardTiles; ++i) {
        tiles.push_back(std::make_unique<Tile>());
        Tile& tile = *tiles.back();
        tile.index = i;
        const int row = i / kBoardColumns;
        const int column = i % kBoardColumns;
        float x = static_cast<float>(column) * tile.size - 250.0f;
        const float y = 200.0f - (tile.size - 10.0f) * static_cast<float>(row);
        // Even rows sit half a tile to the left so the hexagons interlock.
        if (row % 2 == 0) {
            x = x - tile.size * 0.5f;
        }
        tile.position = ZKVec2{x, y};
        tile.SetPositionScale(x, y, tile.size);
        if (!TileOnShape(shape, i)) {
            tile.state = TILE_OFF_BOARD;
        }
    }
    return tiles;
}

void BuildBoard(int shape) {
    // A second build without an Unload in between must not leave 200 tiles:
    // code addresses tiles by index.
    gTiles = LayOutBoard(shape);
    for (auto& tile : gTiles) {
        if (tile->state != TILE_OFF_BOARD) {
            tile->SetMesh();
        }
    }
}
