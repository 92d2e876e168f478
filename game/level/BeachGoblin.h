// BeachGoblin.h -- monster kind: ordinary, level 3.
#pragma once

#include "Monster.h"

class BeachGoblin : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    BeachGoblin();
    ~BeachGoblin() override;
    void SetMesh() override;
};
