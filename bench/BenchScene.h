// BenchScene.h -- what the level benchmarks share: the engine started in the game's folder, and a
// busy shape-6 board of towers and monsters on fixed tiles.
#pragma once

#include <memory>

#include "Tile.h"
#include "WaveSpawner.h"

// Starts the engine once (frame rate 0: frame ends never wait, so timings are the work alone) in
// the folder that holds Resources/, fullscreen, and lets the window reach the screen size; later
// calls return the first answer. False without a display or GL context.
bool BenchEngineStart();

// BenchEngineStart, then the overlays' panels loaded once.
bool BenchEngineStartWithOverlays();

// Health no frame can wear down, given to the crystal and every living monster, so a scene stays at
// its peak while it is timed.
constexpr int kBenchHealth = 1000000;
void BenchKeepAlive();

// Tier-1 towers on a ring of ten tiles around the crystal, linked to their tiles.
void BenchPlaceTowerRing();

// The outer-row tiles the busy scenes stand their monsters on.
extern const int kBenchMonsterTiles[30];

// One monster of the kind on each of kBenchMonsterTiles, walking (role 1).
template <typename Kind>
void BenchPlaceMonsters() {
    for (int index : kBenchMonsterTiles) {
        auto m = std::make_unique<Kind>();
        m->position = gTiles[index]->position;
        m->SetPositionScale(m->position.x, m->position.y, m->size);
        m->SetMesh();
        m->role = 1;
        gWaveSpawner.monsters.push_back(std::move(m));
    }
}
