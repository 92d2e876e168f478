// BeachGoblinKing.cpp -- monster kind: boss of level 3.
#include "BeachGoblinKing.h"

#include "zorvik/ZKGraphics.h"

// Sets the boss's stats and loads its walking image, which the destructor unloads; the mesh waits
// for a separate SetMesh call.
BeachGoblinKing::BeachGoblinKing() {
    cellsX = 5.0f;
    cellsY = 2.0f;
    health = 30;
    // Keep equal to health, so the boss starts unhurt.
    maxHealth = 30;
    speed = 1.0f;
    size = 30.0f;
    texture = ZKGfxTextureLoad("./Resources/BeachGoblinBossWalk.png");
}

BeachGoblinKing::~BeachGoblinKing() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
}

void BeachGoblinKing::SetMesh() {
    BuildCellMesh(__LINE__, "BeachGoblinKing::SetMesh", "BeachGoblinKing");
}
