// Goblin.h -- monster kind: ordinary, levels 1 and 2.
#pragma once

#include "Monster.h"

class Goblin : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    Goblin();
    ~Goblin() override;
    void SetMesh() override;
};
