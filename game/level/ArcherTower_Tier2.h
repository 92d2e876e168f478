// ArcherTower_Tier2.h -- the merged tower: shoots at each 6 of timer, three times as often.
#pragma once

#include "Tower.h"

class ArcherTower_Tier2 : public Tower {
public:
    // The kind's values and image; builds no mesh. Needs the GL context for the image.
    ArcherTower_Tier2();
    ~ArcherTower_Tier2() override;
    void SetMesh() override;
};
