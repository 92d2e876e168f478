// Spiderling.h -- monster kind: ordinary, level 4. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class Spiderling : public Monster {
public:
    Spiderling() : Monster(KIND_SPIDERLING) {}
};
