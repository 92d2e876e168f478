// ShotStreaks.h -- a short streak behind every arrow in flight, so a shot reads at a glance.
#pragma once

#include <cstdint>

#include "zorvik/ZKVec2.h"

// Streak colours (0xAARRGGBB): a light core inside a dark edge, so one of them stands out on
// any ground. The edge fades to nothing at the tail.
constexpr uint32_t kShotStreakCore = 0xFFFFF2B0u;
constexpr uint32_t kShotStreakEdge = 0xE61E120Au;
constexpr float kShotStreakLength = 18.0f;

// Tail of the streak of an arrow at position chasing target: kShotStreakLength back along its
// motion. An arrow on its target point moves along +x, so its tail lies to its left.
ZKVec2 ShotStreakTail(const ZKVec2& position, const ZKVec2& target);

// Draws one streak per arrow of every tower, over what is drawn so far. Reads only the arrows'
// position and targetPosition; takes nothing from the generator and changes no game state.
// Leaves render mode colour and alpha blending set.
void DrawShotStreaks();
