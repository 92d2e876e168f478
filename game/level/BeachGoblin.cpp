// BeachGoblin.cpp -- monster kind: ordinary, level 3.
#include "BeachGoblin.h"

#include "zorvik/ZKGraphics.h"

// Sets the kind's stats and loads its walking image, which the destructor unloads; the mesh waits
// for a separate SetMesh call.
BeachGoblin::BeachGoblin() {
    cellsX = 5.0f;
    cellsY = 2.0f;
    health = 5;
    // Matches health, so it starts unhurt.
    maxHealth = 5;
    speed = 0.5f;
    size = 20.0f;
    texture = ZKGfxTextureLoad("./Resources/BeachGoblinWalking.png");
}

BeachGoblin::~BeachGoblin() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
}

void BeachGoblin::SetMesh() {
    BuildCellMesh(__LINE__, "BeachGoblin::SetMesh", "BeachGoblin");
}
