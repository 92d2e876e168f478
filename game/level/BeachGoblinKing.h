// BeachGoblinKing.h -- monster kind: boss of level 3. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class BeachGoblinKing : public Monster {
public:
    BeachGoblinKing() : Monster(KIND_BEACH_GOBLIN_KING) {}
};
