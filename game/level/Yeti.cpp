// Yeti.cpp -- monster kind: ordinary, levels 5 and 6.
#include "Yeti.h"

#include "zorvik/ZKGraphics.h"

// Sets the yeti's starting values and holds its two images, loaded in the constructor and unloaded
// in the destructor; movement is left to Monster, as Update is not overridden.
Yeti::Yeti() {
    cellsX = 4.0f;
    cellsY = 2.0f;
    health = 5;
    maxHealth = 5;
    speed = 0.5f;
    size = 30.0f;
    texture = ZKGfxTextureLoad("./Resources/YetiWalk.png");
    altTexture = ZKGfxTextureLoad("./Resources/YetiAttack.png");
}

Yeti::~Yeti() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
    ZKGfxTextureUnload(altTexture);
    altTexture = nullptr;
}

void Yeti::SetMesh() {
    BuildCellMesh(__LINE__, "Yeti::SetMesh", "Yeti");
}
