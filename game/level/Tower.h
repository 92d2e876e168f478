// Tower.h -- archer towers: range and fire timer, their arrows, placement.
#pragma once

#include <memory>
#include <vector>

#include "GameObject.h"
#include "Projectile.h"
#include "audio/Audio.h"
#include "zorvik/ZKVec2.h"

class Monster;
class Crystal;
class Tile;

// Squared distance below which a monster is in range (strict).
constexpr float kTowerRangeSquared = 30000.0f;

class Tower : public GameObject {
public:
    Tower() = default;
    // Deletes the arrows still flying; the base frees the mesh.
    ~Tower() override;
    // Nothing here; each kind builds its one-cell quad.
    void SetMesh() override;
    // One frame: counts monsters in range (unless dragged), shoots when the timer is full,
    // updates, moves and removes its arrows, rebuilds the transform. The arrow sound goes
    // through system into gArrowChannel at the effects volume.
    virtual void Update(std::vector<std::unique_ptr<Monster>>& monsters, audio::Sound* arrowSound,
                        audio::System* system, const Crystal* crystal);

    std::vector<std::unique_ptr<Projectile>> projectiles;
    ZKVec2 position{0.0f, 0.0f};
    float size = 0.0f;
    float fireInterval = 0.0f;
    float ownFireInterval = 0.0f;  // the tier's pace, before any offer quickened it
    float fireTimer = 0.0f;
    float cellsX = 0.0f;
    float cellsY = 0.0f;

protected:
    // The quad with texture coordinates scaled to one cell; func and file name the kind in
    // the mesh assertion.
    void BuildCellMesh(int line, const char* func, const char* file);
};

// Towers on the board, in order of creation; a tile's towerIndex points in here.
extern std::vector<std::unique_ptr<Tower>> gTowers;

// Builds a tower on the tile, of the second tier when tier is TILE_TOWER_TIER2 and of the first
// otherwise, appends it to gTowers and links the tile to it.
Tower* PlaceTower(Tile& tile, int tier);

// Places up to count new Tier-1 towers on random free tiles (no more than there are free).
void PlaceRandomTowers(unsigned int count);
