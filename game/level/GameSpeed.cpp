// GameSpeed.cpp -- the chosen game speed.
#include "GameSpeed.h"

// Holds the chosen speed; cycling wraps from the top value to 1, through the clamping setter.
int gGameSpeed = 1;

void GameSpeedSet(int speed) {
    if (speed < 1) speed = 1;
    if (speed > kGameSpeedMax) speed = kGameSpeedMax;
    gGameSpeed = speed;
}

void GameSpeedCycle() {
    GameSpeedSet(gGameSpeed >= kGameSpeedMax ? 1 : gGameSpeed + 1);
}
