// SpiderBoss.cpp -- monster kind: boss of level 4.
#include "SpiderBoss.h"

#include "zorvik/ZKGraphics.h"

// Gives the monster its values, with health and maxHealth both 30, and one walk image, which the
// destructor unloads.
SpiderBoss::SpiderBoss() {
    cellsX = 2.0f;
    cellsY = 2.0f;
    health = 30;
    maxHealth = 30;
    speed = 1.0f;
    size = 30.0f;
    texture = ZKGfxTextureLoad("./Resources/BroodWalk.png");
}

SpiderBoss::~SpiderBoss() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
}

void SpiderBoss::SetMesh() {
    BuildCellMesh(__LINE__, "SpiderBoss::SetMesh", "SpiderBoss");
}
