// SpiderBoss.h -- monster kind: boss of level 4.
#pragma once

#include "Monster.h"

class SpiderBoss : public Monster {
public:
    // Loads the kind's images; builds no mesh.
    SpiderBoss();
    ~SpiderBoss() override;
    void SetMesh() override;
};
