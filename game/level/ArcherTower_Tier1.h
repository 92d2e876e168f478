// ArcherTower_Tier1.h -- the placed tower: shoots at each 18 of timer.
#pragma once

#include "Tower.h"

class ArcherTower_Tier1 : public Tower {
public:
    // The kind's values and image; builds no mesh. Needs the GL context for the image.
    ArcherTower_Tier1();
    ~ArcherTower_Tier1() override;
    void SetMesh() override;
};
