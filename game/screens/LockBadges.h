// LockBadges.h -- a small padlock over every locked level button, so locks show before hovering.
#pragma once

#include <memory>
#include <vector>

#include "Buttons.h"

// Where the badge of a level button at (x, y) sits: over its lower right rim.
constexpr float kLockBadgeOffset = 19.0f;
constexpr float kLockBadgeHalfSize = 12.0f;

// Draws "lockBadge.png" over each button of levelButtons whose level is locked (buttonType n
// above 0 with no star on level n), after everything the menu has drawn. Loads the image on
// first use; changes no menu state and leaves the menu's animation cell alone.
void LockBadgesDraw(const std::vector<std::unique_ptr<Buttons>>& levelButtons);

// Drops the badge image and quad; the next draw loads them again.
void LockBadgesFree();
