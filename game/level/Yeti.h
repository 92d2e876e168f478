// Yeti.h -- monster kind: ordinary, levels 5 and 6.
#pragma once

#include "Monster.h"

class Yeti : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    Yeti();
    ~Yeti() override;
    void SetMesh() override;
};
