// GameSpeed.h -- the game speed of the levels: rule steps per drawn frame.
#pragma once

constexpr int kGameSpeedMax = 3;

// 1, 2 or 3: each drawn frame of a level runs this many rule steps. Chosen by the player; kept across
// pauses and levels for the whole run.
extern int gGameSpeed;

// Sets the speed, held to 1..kGameSpeedMax.
void GameSpeedSet(int speed);
// 1 -> 2 -> 3 -> 1.
void GameSpeedCycle();
