// Spiderling.cpp -- monster kind: ordinary, level 4.
#include "Spiderling.h"

#include "zorvik/ZKGraphics.h"

// Gives the monster its values, with health and maxHealth both 5, and separate walk and attack
// images; the destructor unloads both and nulls the pointers before the base destructor runs.
Spiderling::Spiderling() {
    cellsX = 2.0f;
    cellsY = 2.0f;
    health = 5;
    maxHealth = 5;
    speed = 0.5f;
    size = 30.0f;
    texture = ZKGfxTextureLoad("./Resources/SpiderWalk.png");
    altTexture = ZKGfxTextureLoad("./Resources/SpiderAttack.png");
}

Spiderling::~Spiderling() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
    ZKGfxTextureUnload(altTexture);
    altTexture = nullptr;
}

void Spiderling::SetMesh() {
    BuildCellMesh(__LINE__, "Spiderling::SetMesh", "Spiderling");
}
