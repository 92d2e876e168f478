// PathSearch.h -- the monsters' best-first search over the 10 by 10 cell grid.
#pragma once

#include <memory>
#include <vector>

#include "Tile.h"

// One cell reached by the search; shared between the search lists, paths and children.
struct Nodes {
    int row = 0;
    int column = 0;
    int f = 0;   // g + h, orders the open list
    int g = 0;   // step costs from the start
    int h = 0;   // estimate to the goal
    std::shared_ptr<Nodes> parent;

    std::shared_ptr<Nodes> GetParent() const { return parent; }
};

using NodePtr = std::shared_ptr<Nodes>;
using NodePath = std::vector<NodePtr>;

constexpr int kGoalRow = 5;
constexpr int kGoalColumn = 5;

// Searches from (startRow, startColumn) towards cell (5, 5) within the given
// board shape, every tile whose state is not TILE_FREE being an obstacle.
// path is replaced: first entry the node where the search stopped, then its
// ancestors, last the start node; at least two entries (start, start when the
// search never left the start cell). Needs no GL.
void FindBoardPath(int startRow, int startColumn, const TileList& tiles, int shape, NodePath& path);

// The same result as FindBoardPath, for the same start, shape and tile states, taken from the
// searches already made while none of them changed: the search depends on nothing else, and a
// monster stands on one cell for many frames. The nodes are shared with earlier results and must
// not be changed (path entries may be dropped). Needs no GL.
void FindBoardPathReused(int startRow, int startColumn, const TileList& tiles, int shape, NodePath& path);

// Forgets every kept search (tests and benchmarks that want the search itself).
void ForgetBoardPaths();

// Brings the node of smallest f to the end of open by the heap build and pop
// the search uses (which of equal nodes wins is part of the rules). open.size() >= 2.
void BringBestNodeToEnd(std::vector<NodePtr>& open);
