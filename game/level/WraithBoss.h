// WraithBoss.h -- monster kind: flying boss of levels 5 and 6.
#pragma once

#include "Monster.h"

class WraithBoss : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    WraithBoss();
    ~WraithBoss() override;
    void SetMesh() override;
    // Flies straight to tile 55, snaps onto it when close, and after an
    // attack jumps to a tile chosen by its health; never searches.
    void Update(const TileList& tiles, int shape) override;
};
