// WraithBoss.h -- monster kind: flying boss of levels 5 and 6; its numbers and images are its row of
// the kinds' table, its flight is its own.
#pragma once

#include "Monster.h"

class WraithBoss : public Monster {
public:
    WraithBoss() : Monster(KIND_WRAITH) {}
    // Flies straight to tile 55, snaps onto it when close, and after an
    // attack jumps to a tile chosen by its health; never searches.
    void Update(const TileList& tiles, int shape) override;
};
