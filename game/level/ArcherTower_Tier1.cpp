// ArcherTower_Tier1.cpp -- the placed tower: its values, image and one-cell quad.
#include "ArcherTower_Tier1.h"

#include "zorvik/ZKGraphics.h"

ArcherTower_Tier1::ArcherTower_Tier1() {
    texture = ZKGfxTextureLoad("./Resources/ArcherT1.png");
    size = 20.0f;
    fireInterval = 18.0f;
    ownFireInterval = fireInterval;
    cellsX = 4.0f;
    cellsY = 2.0f;
}

ArcherTower_Tier1::~ArcherTower_Tier1() {
    DropTexture(texture);
}

void ArcherTower_Tier1::SetMesh() {
    BuildCellMesh(__LINE__, "ArcherTower_Tier1::SetMesh", "ArcherTower_Tier1");
}
