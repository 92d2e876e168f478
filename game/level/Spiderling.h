// Spiderling.h -- monster kind: ordinary, level 4.
#pragma once

#include "Monster.h"

class Spiderling : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    Spiderling();
    ~Spiderling() override;
    void SetMesh() override;
};
