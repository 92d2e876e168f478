// BeachGoblinKing.h -- monster kind: boss of level 3.
#pragma once

#include "Monster.h"

class BeachGoblinKing : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    BeachGoblinKing();
    ~BeachGoblinKing() override;
    void SetMesh() override;
};
