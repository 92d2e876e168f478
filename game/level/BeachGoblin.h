// BeachGoblin.h -- monster kind: ordinary, level 3. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class BeachGoblin : public Monster {
public:
    BeachGoblin() : Monster(KIND_BEACH_GOBLIN) {}
};
