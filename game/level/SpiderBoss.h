// SpiderBoss.h -- monster kind: boss of level 4. Its numbers and images are its row of the kinds' table.
#pragma once

#include "Monster.h"

class SpiderBoss : public Monster {
public:
    SpiderBoss() : Monster(KIND_SPIDER_BOSS) {}
};
