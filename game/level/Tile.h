// Tile.h -- one hexagonal cell of the 10 by 10 board, the tile list and the board builder.
#pragma once

#include <memory>
#include <vector>

#include "GameObject.h"

// Tile states; anything but TILE_FREE blocks the search.
enum {
    TILE_FREE = 0,
    TILE_CRYSTAL = 1,
    TILE_TOWER_TIER1 = 2,
    TILE_TOWER_TIER2 = 3,
    TILE_OFF_BOARD = 1000,
};

constexpr int kBoardColumns = 10;
constexpr int kBoardTiles = 100;
constexpr int kCrystalTile = 55;

class Tile : public GameObject {
public:
    Tile();
    // Hexagon, corners up and down, circumradius 0.5 in mesh units, colour 0xEEEEEEEE.
    void SetMesh() override;

    int index = 0;            // row * 10 + column
    int state = TILE_FREE;
    ZKVec2 position{0.0f, 0.0f};
    float size = 60.0f;
    int towerIndex = -1;      // index into gTowers, -1 without a tower
};

using TileList = std::vector<std::unique_ptr<Tile>>;

// The board of the running level: 100 tiles, tile i at position i, once built.
extern TileList gTiles;

// Whether index names a tile of gTiles (none before the board is built).
bool TileIndexValid(int index);

// Whether cell index (0..99) lies on board shape 3, 4, 5 or 6; any other shape
// number counts as the whole grid.
bool TileOnShape(int shape, int index);

// Board shape of a level, from the levels' table; 6 for a number outside 1..6.
int BoardShapeForLevel(int level);

// The 100 tiles of a shape, placed (index, position, transform) and with the
// cells outside the shape set to TILE_OFF_BOARD, but without meshes: for the
// search, tools and benchmarks that need no GL.
TileList LayOutBoard(int shape);

// Replaces whatever gTiles holds by LayOutBoard(shape) and gives the tiles on
// the shape their mesh. Needs a GL context.
void BuildBoard(int shape);
