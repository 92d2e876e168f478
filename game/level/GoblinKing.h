// GoblinKing.h -- monster kind: boss of level 2.
#pragma once

#include "Monster.h"

class GoblinKing : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    GoblinKing();
    ~GoblinKing() override;
    void SetMesh() override;
};
