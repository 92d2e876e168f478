// Tower.cpp -- tower update and arrows, random placement, drag and drop, and merging.
#include "Tower.h"

#include <algorithm>

#include "ArcherTower_Tier1.h"
#include "ArcherTower_Tier2.h"
#include "Buttons.h"
#include "Crystal.h"
#include "Cursor.h"
#include "Globals.h"
#include "Level.h"
#include "Monster.h"
#include "Sound.h"
#include "Tile.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"

std::vector<std::unique_ptr<Tower>> gTowers;

int gSelectedTower = -1;
int gSelectedTier = 0;
int gOriginTile = 0;
int gTargetTile = 0;
bool gDropBlocked = false;
bool gMergePending = false;
bool gTutorialStep1Done = false;
bool gTutorialStep2Done = false;

Tower::~Tower() = default;

void Tower::SetMesh() {}

void Tower::BuildCellMesh(int line, const char* func, const char* file) {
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
                }
            }
        }
        Monster* first = monsters.front().get();
        for (const std::unique_ptr<Projectile>& p : projectiles) {
            p->Update(first, crystal);
        }
    }

    const bool noMonsters = monsters.empty();
    auto spent = [noMonsters](std::unique_ptr<Projectile>& p) {
        p->Move();
        return noMonsters || p->life <= 0.0f;
    };
    projectiles.erase(std::remove_if(projectiles.begin(), projectiles.end(), spent),
                      projectiles.end());

    SetPositionScale(position.x, position.y, size);
}

void ResetBuildInput() {
    gSelectedTower = -1;
    gSelectedTier = 0;
    gDropBlocked = false;
    gMergePending = false;
}

namespace {

bool ValidTile(int index) {
    return index >= 0 && static_cast<size_t>(index) < gTiles.size();
}

bool ValidTower(int index) {
    return index >= 0 && static_cast<size_t>(index) < gTowers.size();
}

}  // namespace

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
    count = std::min(count, freeTiles);
    int r = ZKRand() % 100;
    for (unsigned int i = 0; i < count; ++i) {
        while (!ValidTile(r) || gTiles[r]->state != TILE_FREE) {
            r = ZKRand() % 100;
        }
        PlaceTower(*gTiles[r], TILE_TOWER_TIER1);
    }
}

namespace {

// The release of the left button: the tower is moved, merged or sent back; every tint is reset.
void ReleaseDrag() {
    if (ValidTower(gSelectedTower) && ValidTile(gOriginTile) && ValidTile(gTargetTile)) {
        Tower& tower = *gTowers[gSelectedTower];
        Tile& origin = *gTiles[gOriginTile];
        Tile& target = *gTiles[gTargetTile];
        tower.tint.a = 1.0f;
        // A wave start may have placed a tower on the free tile the drag was heading for;
        // dropping there would leave two towers on one tile.
        const bool targetTaken = !gMergePending && gOriginTile != gTargetTile &&
                                 target.state != TILE_FREE;
        if (gDropBlocked || targetTaken) {
            gDropBlocked = false;
            tower.position = origin.position;
            origin.towerIndex = gSelectedTower;
            origin.state = gSelectedTier;
        } else if (gMergePending) {
            gMergePending = false;
            MergeTowers();
        } else if (gOriginTile != gTargetTile) {
            target.towerIndex = gSelectedTower;
            target.state = gSelectedTier;
            origin.towerIndex = -1;
            origin.state = TILE_FREE;
            gTutorialStep1Done = true;
        }
    }
    gSelectedTower = -1;
    for (const std::unique_ptr<Tile>& t : gTiles) {
        t->tint.r = 1.0f;
        t->tint.g = 1.0f;
        t->tint.b = 1.0f;
    }
}

}  // namespace

void UpdateBuildInput() {
    gPlayCursorBox = CursorBox();

    for (const std::unique_ptr<Tile>& t : gTiles) {
        const float half = 0.4f * t->size;
        t->box.min = {t->position.x - half, t->position.y - half};
        t->box.max = {t->position.x + half, t->position.y + half};
        t->tint.g = BoxesOverlap(t->box, gPlayCursorBox) ? 0.0f : 1.0f;
    }

    if (ZKInputCheckTriggered(ZK_VK_LBUTTON) && !gTiles.empty()) {
        for (const std::unique_ptr<Tile>& t : gTiles) {
            if (t->towerIndex < 0 || !BoxesOverlap(t->box, gPlayCursorBox)) {
                continue;
            }
            t->tint.b = 0.0f;
            gOriginTile = gTargetTile = t->index;
            gSelectedTier = t->state;
            if (t->state != TILE_FREE) {
                gSelectedTower = t->towerIndex;
                // A new drag starts clean: a refusal or a merge target left over from an
                // abandoned drag must not decide this one.
                gDropBlocked = false;
                gMergePending = false;
            }
        }
    }

    if (ZKInputCheckCurr(ZK_VK_LBUTTON)) {
        if (ValidTower(gSelectedTower)) {
            gTowers[gSelectedTower]->tint.a = 0.5f;
        }
        for (const std::unique_ptr<Tile>& t : gTiles) {
            if (!BoxesOverlap(t->box, gPlayCursorBox)) {
                t->tint.r = 1.0f;
                continue;
            }
            if (t->index == gOriginTile) {
                continue;
            }
            if (t->state == TILE_FREE) {
                gTargetTile = t->index;
                // Crossing a merge target on the way to a free tile refuses the drop.
                if (gMergePending) {
                    gDropBlocked = true;
                }
                gMergePending = false;
                if (ValidTower(gSelectedTower)) {
                    gTowers[gSelectedTower]->position = t->position;
                }
            } else if (t->state == gSelectedTier && gSelectedTier < TILE_TOWER_TIER2) {
                gMergePending = true;
                gTutorialStep2Done = true;
                gTargetTile = t->index;
            } else {
                gDropBlocked = true;
                t->tint.r = 1.0f;
                t->tint.g = 0.0f;
                t->tint.b = 0.0f;
            }
        }
    }

    if (ZKInputCheckReleased(ZK_VK_LBUTTON)) {
        ReleaseDrag();
    }
}

void CancelDrag() {
    if (!ValidTower(gSelectedTower)) return;
    gDropBlocked = true;
    ReleaseDrag();
}

void MergeTowers() {
    if (!ValidTile(gTargetTile) || !ValidTile(gOriginTile)) {
        return;
    }
    Tile& target = *gTiles[gTargetTile];
    Tile& origin = *gTiles[gOriginTile];
    const int a = origin.towerIndex;
    const int b = target.towerIndex;
    if (a == b || !ValidTower(a) || !ValidTower(b)) {
        return;
    }
    const int high = std::max(a, b);
    const int low = std::min(a, b);
    // Higher first, so the lower index still names its tower.
    gTowers.erase(gTowers.begin() + high);
    gTowers.erase(gTowers.begin() + low);
    for (const std::unique_ptr<Tile>& t : gTiles) {
        if (t->towerIndex > high) {
            t->towerIndex -= 2;
        } else if (t->towerIndex > low) {
            t->towerIndex -= 1;
        }
    }
    target.state = TILE_FREE;
    target.towerIndex = -1;
    origin.state = TILE_FREE;
    origin.towerIndex = -1;
    if (gSelectedTier == TILE_TOWER_TIER1) {
        PlaceTower(target, TILE_TOWER_TIER2);
    }
}
