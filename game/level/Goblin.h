// Goblin.h -- monster kind: ordinary, levels 1 and 2. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class Goblin : public Monster {
public:
    Goblin() : Monster(KIND_GOBLIN) {}
};
