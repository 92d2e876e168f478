// PathSearchBench.cpp -- cost of one monster's search on the largest board.
#include <benchmark/benchmark.h>

#include "PathSearch.h"
#include "Tile.h"
#include "zorvik/ZKMath.h"

namespace {

TileList PlayBoard(int towers) {
    TileList tiles = LayOutBoard(6);
    tiles[kCrystalTile]->state = TILE_CRYSTAL;
    // Towers on random free tiles, drawn again until free, as the game places them.
    ZKRandSeed(12345u);
    for (int placed = 0; placed < towers;) {
        const int r = ZKRand() % kBoardTiles;
        if (tiles[r]->state == TILE_FREE && r != 1) {
            tiles[r]->state = TILE_TOWER_TIER1;
            ++placed;
        }
    }
    return tiles;
}

void SearchFromSpawn(benchmark::State& state) {
    const TileList tiles = PlayBoard(static_cast<int>(state.range(0)));
    NodePath path;
    for (auto _ : state) {
        // From tile 1, a spawn tile of levels 3 and 4.
        FindBoardPath(0, 1, tiles, 6, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["pathLength"] = static_cast<double>(path.size());
}

BENCHMARK(SearchFromSpawn)->Arg(0)->Arg(20)->ArgName("towers")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
