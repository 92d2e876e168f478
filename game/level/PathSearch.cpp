// PathSearch.cpp -- best-first search over the offset-row hex grid, with its exact tie rules.
#include "PathSearch.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRows = 10;

// Neighbour offsets (row, column) by direction 0..5: up-left, up-right, left,
// right, down-left, down-right. Even rows sit half a cell to the left.
constexpr int kEvenRowSteps[6][2] = {{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 0}};
constexpr int kOddRowSteps[6][2] = {{-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, 0}, {1, 1}};

// Sifts v into the heap a[0..n) from the hole at p: down to a leaf, preferring
// the right child on equal f, then back up while the parent is greater.
void SiftFromHole(std::vector<NodePtr>& a, int p, int n, NodePtr v) {
    int hole = p;
    while (2 * hole + 2 < n) {
        const int right = 2 * hole + 2;
        const int left = 2 * hole + 1;
        const int child = (a[right]->f > a[left]->f) ? left : right;
        a[hole] = std::move(a[child]);
        hole = child;
    }
    if (2 * hole + 2 == n) {
        const int left = 2 * hole + 1;
        a[hole] = std::move(a[left]);
        hole = left;
    }
    while (hole > p) {
        const int parent = (hole - 1) / 2;
        if (!(a[parent]->f > v->f)) {
            break;
        }
        a[hole] = std::move(a[parent]);
        hole = parent;
    }
    a[hole] = std::move(v);
}

int Heuristic(int row, int column) {
    return 60 * (std::abs(kGoalRow - row) + std::abs(kGoalColumn - column));
}

// The cells a search may not enter: off the shape, or a tile that is not free.
void BlockedCells(const TileList& tiles, int shape, unsigned char grid[kBoardTiles]) {
    for (int i = 0; i < kBoardTiles; ++i) {
        grid[i] = TileOnShape(shape, i) ? 0 : 1;
    }
    for (const auto& tile : tiles) {
        if (tile && tile->state != TILE_FREE && tile->index >= 0 && tile->index < kBoardTiles) {
            grid[tile->index] = 1;
        }
    }
}

// Searches made on one board (shape and blocked cells), by start cell. A level searches with one
// shape, or two (level 2's boss), so a few boards cover it; the oldest board makes room.
struct KeptBoard {
    bool used = false;
    int shape = 0;
    unsigned char grid[kBoardTiles] = {};
    bool kept[kBoardTiles] = {};
    NodePath paths[kBoardTiles];
    unsigned long long lastUse = 0;
};
constexpr int kKeptBoards = 4;
KeptBoard sKept[kKeptBoards];
unsigned long long sUses = 0;

KeptBoard& BoardFor(int shape, const unsigned char grid[kBoardTiles]) {
    KeptBoard* oldest = &sKept[0];
    for (KeptBoard& b : sKept) {
        if (b.used && b.shape == shape && std::memcmp(b.grid, grid, kBoardTiles) == 0) {
            b.lastUse = ++sUses;
            return b;
        }
        if (!b.used || (oldest->used && b.lastUse < oldest->lastUse)) oldest = &b;
    }
    KeptBoard& b = *oldest;
    b.used = true;
    b.shape = shape;
    std::memcpy(b.grid, grid, kBoardTiles);
    for (int i = 0; i < kBoardTiles; ++i) {
        b.kept[i] = false;
        b.paths[i].clear();
    }
    b.lastUse = ++sUses;
    return b;
}

}  // namespace

void BringBestNodeToEnd(std::vector<NodePtr>& open) {
    const int n = static_cast<int>(open.size());
    if (n < 2) {
        return;
    }
    // Written out rather than std::make_heap/pop_heap: the standard libraries
    // break ties differently, and the ties decide which way monsters turn.
    for (int p = n / 2 - 1; p >= 0; --p) {
        NodePtr v = std::move(open[p]);
        SiftFromHole(open, p, n, std::move(v));
    }
    NodePtr v = std::move(open[n - 1]);
    open[n - 1] = std::move(open[0]);
    SiftFromHole(open, 0, n - 1, std::move(v));
}

void FindBoardPath(int startRow, int startColumn, const TileList& tiles, int shape, NodePath& path) {
    path.clear();

    unsigned char grid[kBoardTiles];
    BlockedCells(tiles, shape, grid);

    auto start = std::make_shared<Nodes>();
    start->row = startRow;
    start->column = startColumn;

    std::vector<NodePtr> open;
    open.reserve(kBoardTiles);
    // The closed list only ever answers "was this cell taken?", so a mark per cell does.
    bool closed[kBoardTiles] = {};
    auto close = [&closed](const Nodes& n) {
        if (n.row >= 0 && n.row < kRows && n.column >= 0 && n.column < kBoardColumns) {
            closed[n.row * kBoardColumns + n.column] = true;
        }
    };
    close(*start);
    NodePtr current = start;

    for (;;) {
        if (current->row == kGoalRow && current->column == kGoalColumn) {
            break;
        }
        const bool evenRow = (current->row % 2) == 0;
        for (int d = 0; d < 6; ++d) {
            const int* step = evenRow ? kEvenRowSteps[d] : kOddRowSteps[d];
            const int row = current->row + step[0];
            const int column = current->column + step[1];
            if (row < 0 || row >= kRows || column < 0 || column >= kBoardColumns) {
                continue;
            }
            const int cell = row * kBoardColumns + column;
            if (grid[cell] != 0 || closed[cell]) {
                continue;
            }
            const int g = current->g + ((d % 2 == 0) ? 45 : 60);
            const int h = Heuristic(row, column);
            auto makeNode = [&] {
                auto node = std::make_shared<Nodes>();
                node->row = row;
                node->column = column;
                node->g = g;
                node->h = h;
                node->f = g + h;
                node->parent = current;
                return node;
            };

            bool inOpen = false;
            for (NodePtr& o : open) {
                if (o->row == row && o->column == column) {
                    inOpen = true;
                    // Strictly better only: an equal f keeps the older entry and its parent.
                    if (o->f > g + h) {
                        o = makeNode();
                    }
                }
            }
            if (!inOpen) {
                open.push_back(makeNode());
            }
        }
        if (open.size() >= 2) {
            BringBestNodeToEnd(open);
        }
        if (!open.empty()) {
            current = open.back();
            close(*current);
            open.pop_back();
        }
        // Ends also when the last open node was just taken, before it is expanded.
        if (open.empty()) {
            break;
        }
    }

    path.push_back(current);
    for (NodePtr p = current->GetParent(); p && p != start; p = p->GetParent()) {
        path.push_back(p);
    }
    path.push_back(start);
}

void FindBoardPathReused(int startRow, int startColumn, const TileList& tiles, int shape, NodePath& path) {
    if (startRow < 0 || startRow >= kRows || startColumn < 0 || startColumn >= kBoardColumns) {
        FindBoardPath(startRow, startColumn, tiles, shape, path);
        return;
    }
    unsigned char grid[kBoardTiles];
    BlockedCells(tiles, shape, grid);
    KeptBoard& board = BoardFor(shape, grid);
    const int cell = startRow * kBoardColumns + startColumn;
    if (!board.kept[cell]) {
        FindBoardPath(startRow, startColumn, tiles, shape, board.paths[cell]);
        board.kept[cell] = true;
    }
    path = board.paths[cell];
}

void ForgetBoardPaths() {
    for (KeptBoard& b : sKept) {
        b.used = false;
        for (NodePath& p : b.paths) p.clear();
    }
}
