// Yeti.h -- monster kind: ordinary, levels 5 and 6. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class Yeti : public Monster {
public:
    Yeti() : Monster(KIND_YETI) {}
};
