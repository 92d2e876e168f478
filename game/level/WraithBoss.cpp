// WraithBoss.cpp -- monster kind: flying boss of levels 5 and 6.
#include "WraithBoss.h"

void WraithBoss::Update(const TileList& tiles, int /*shape*/) {
    UpdateHitBlink();

    // A tiny hit box: arrows must come within 3 units of the centre.
    const float half = size * 0.01f;
    box.min = ZKVec2{position.x - half, position.y - half};
    box.max = ZKVec2{position.x + half, position.y + half};

    if (static_cast<int>(tiles.size()) <= kCrystalTile) {
        return;
    }
    const Tile& crystalTile = *tiles[kCrystalTile];

    bool arrived = false;
    if (BoxesOverlap(crystalTile.box, box)) {
        position = crystalTile.position;
        arrived = true;
    } else {
        StepTowards(position, crystalTile.position, speed);
    }
    FaceTarget(crystalTile.position.x);

    // The crystal sets the attack image when the wraith strikes; the next
    // arrival turns that into a jump to a tile chosen by the remaining health.
    if (useAltTexture && arrived) {
        useAltTexture = false;
        int k = health;
        if (health % 2 != 0) {
            k += 70;
        }
        if (k >= kBoardTiles) {
            k = kBoardTiles - 1;
        }
        if (k >= 0 && k < static_cast<int>(tiles.size())) {
            position = tiles[k]->position;
        }
    }
}
