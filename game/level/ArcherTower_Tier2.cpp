// ArcherTower_Tier2.cpp -- the merged tower: its values, image and one-cell quad.
#include "ArcherTower_Tier2.h"

#include "zorvik/ZKGraphics.h"

ArcherTower_Tier2::ArcherTower_Tier2() {
    texture = ZKGfxTextureLoad("./Resources/ArcherT2.png");
    size = 20.0f;
    fireInterval = 6.0f;
    ownFireInterval = fireInterval;
    cellsX = 4.0f;
    cellsY = 2.0f;
}

ArcherTower_Tier2::~ArcherTower_Tier2() {
    DropTexture(texture);
}

void ArcherTower_Tier2::SetMesh() {
    BuildCellMesh(__LINE__, "ArcherTower_Tier2::SetMesh", "ArcherTower_Tier2");
}
