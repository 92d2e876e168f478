// Tower.cpp -- tower update and arrows, and placement on the board.
#include "Tower.h"

#include <algorithm>

#include "ArcherTower_Tier1.h"
#include "ArcherTower_Tier2.h"
#include "Crystal.h"
#include "LevelMode.h"
#include "Monster.h"
#include "Sound.h"
#include "Tile.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMath.h"

// Runs the archer towers and puts new ones on the board. PlaceTower builds a tower, appends it to
// this list and stores its index in the tile, so code that erases a tower must renumber the tiles'
// towerIndex. Tower::Update fills the fire timer from monsters in range, launches arrows into the
// tower's own list, then updates, moves and drops them.
std::vector<std::unique_ptr<Tower>> gTowers;

Tower::~Tower() = default;

void Tower::SetMesh() {}

void Tower::BuildCellMesh(int line, const char* func, const char* file) {
    // cellsX and cellsY start at 0, so they must be set before this runs; 4 by 2 cells give 0.25
    // by 0.5.
    BuildQuadMesh(1.0f / cellsX, 1.0f / cellsY, line, func, file);
}

void Tower::Update(std::vector<std::unique_ptr<Monster>>& monsters, audio::Sound* arrowSound,
                   audio::System* system, const Crystal* crystal) {
    if (!monsters.empty()) {
        // A tower being dragged is see-through and holds its fire.
        if (tint.a >= 1.0f) {
            for (const std::unique_ptr<Monster>& m : monsters) {
                const float dx = m->position.x - position.x;
                const float dy = m->position.y - position.y;
                if (dx * dx + dy * dy < kTowerRangeSquared) {
                    // Each monster in range adds 0.1, so three fill an interval of 3.0 in about 10
                    // frames where one needs about 30; steadyFire stops after the first.
                    fireTimer += 0.1f;
                    if (fireTimer >= fireInterval) {
                        SoundPlay(system, arrowSound, &gArrowChannel);
                        gArrowChannel.setVolume(SoundEffectsVolume());
                        fireTimer = 0.0f;
                        auto arrow = std::make_unique<Projectile>();
                        arrow->Launch(position.x, position.y);
                        arrow->SetPositionScale(position.x, position.y, arrow->size);
                        arrow->SetMesh();
                        projectiles.push_back(std::move(arrow));
                    }
                    if (gPlayMode.steadyFire) break;
                }
            }
        }
        Monster* first = monsters.front().get();
        for (const std::unique_ptr<Projectile>& p : projectiles) {
            p->Update(first, crystal);
        }
    }

    const bool noMonsters = monsters.empty();
    // remove_if calls this exactly once per arrow, so the move can sit in the test. Without
    // monsters every arrow goes.
    auto spent = [noMonsters](std::unique_ptr<Projectile>& p) {
        p->Move();
        return noMonsters || p->life <= 0.0f;
    };
    projectiles.erase(std::remove_if(projectiles.begin(), projectiles.end(), spent),
                      projectiles.end());

    SetPositionScale(position.x, position.y, size);
}

Tower* PlaceTower(Tile& tile, int tier) {
    std::unique_ptr<Tower> tower;
    if (tier == TILE_TOWER_TIER2) {
        tower = std::make_unique<ArcherTower_Tier2>();
    } else {
        tower = std::make_unique<ArcherTower_Tier1>();
    }
    tower->position = tile.position;
    tower->SetPositionScale(tile.position.x, tile.position.y, tower->size);
    tower->SetMesh();
    tile.state = tier == TILE_TOWER_TIER2 ? TILE_TOWER_TIER2 : TILE_TOWER_TIER1;
    // Taken before the push, while the size is still the new tower's index.
    tile.towerIndex = static_cast<int>(gTowers.size());
    gTowers.push_back(std::move(tower));
    return gTowers.back().get();
}

void PlaceRandomTowers(unsigned int count) {
    if (gTiles.empty()) {
        return;
    }
    unsigned int freeTiles = 0;
    for (const std::unique_ptr<Tile>& t : gTiles) {
        if (t->state == TILE_FREE) {
            ++freeTiles;
        }
    }
    // Without this cap the search below would never end once the free tiles ran out.
    count = std::min(count, freeTiles);
    int r = ZKRand() % 100;
    for (unsigned int i = 0; i < count; ++i) {
        // A tile just filled is no longer free, so the old r fails here and the next tower gets a
        // new roll.
        while (!TileIndexValid(r) || gTiles[r]->state != TILE_FREE) {
            r = ZKRand() % 100;
        }
        PlaceTower(*gTiles[r], TILE_TOWER_TIER1);
    }
}
