// TowerDrag.cpp -- drag and drop with the left button: hover tints, move, refusal, merge.
#include "TowerDrag.h"

#include <algorithm>

#include "Cursor.h"
#include "LevelMode.h"
#include "Tile.h"
#include "Tower.h"
#include "zorvik/ZKInput.h"

BoundingBox gPlayCursorBox{};

int gSelectedTower = -1;
int gSelectedTier = 0;
int gOriginTile = 0;
int gTargetTile = 0;
bool gDropBlocked = false;
bool gMergePending = false;
bool gTutorialStep1Done = false;
bool gTutorialStep2Done = false;

void ResetBuildInput() {
    gSelectedTower = -1;
    gSelectedTier = 0;
    gDropBlocked = false;
    gMergePending = false;
}

namespace {

bool ValidTower(int index) {
    return index >= 0 && static_cast<size_t>(index) < gTowers.size();
}

// The release of the left button: the tower is moved, merged or sent back; every tint is reset.
void ReleaseDrag() {
    if (ValidTower(gSelectedTower) && TileIndexValid(gOriginTile) && TileIndexValid(gTargetTile)) {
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
            } else if (t->state == gSelectedTier && gSelectedTier < TILE_TOWER_TIER2 && gPlayMode.merging) {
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
    if (!TileIndexValid(gTargetTile) || !TileIndexValid(gOriginTile)) {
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
