// Goblin.cpp -- monster kind: ordinary, levels 1 and 2.
#include "Goblin.h"

#include "zorvik/ZKGraphics.h"

// Sets the stats and owns both walking and attack images from construction to destruction. SetMesh
// relies on the 5 by 2 cell counts: its quad spans 1/5 by 1/2 of an image.
Goblin::Goblin() {
    cellsX = 5.0f;
    cellsY = 2.0f;
    health = 5;
    maxHealth = 5;
    speed = 0.5f;
    size = 20.0f;
    texture = ZKGfxTextureLoad("./Resources/GoblinWalking.png");
    altTexture = ZKGfxTextureLoad("./Resources/GoblinAttack.png");
}

Goblin::~Goblin() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
    ZKGfxTextureUnload(altTexture);
    altTexture = nullptr;
}

void Goblin::SetMesh() {
    BuildCellMesh(__LINE__, "Goblin::SetMesh", "Goblin");
}
