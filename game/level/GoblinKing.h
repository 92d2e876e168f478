// GoblinKing.h -- monster kind: boss of level 2. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class GoblinKing : public Monster {
public:
    GoblinKing() : Monster(KIND_GOBLIN_KING) {}
};
