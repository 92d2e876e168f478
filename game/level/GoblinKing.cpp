// GoblinKing.cpp -- monster kind: boss of level 2.
#include "GoblinKing.h"

#include "zorvik/ZKGraphics.h"

// Sets the stats and owns one image until destruction. The cell counts must be set before SetMesh,
// which divides by them.
GoblinKing::GoblinKing() {
    cellsX = 5.0f;
    cellsY = 2.0f;
    health = 30;
    maxHealth = 30;
    speed = 1.0f;
    size = 30.0f;
    texture = ZKGfxTextureLoad("./Resources/GoblinBossWalk.png");
}

GoblinKing::~GoblinKing() {
    ZKGfxTextureUnload(texture);
    texture = nullptr;
}

void GoblinKing::SetMesh() {
    BuildCellMesh(__LINE__, "GoblinKing::SetMesh", "GoblinKing");
}
