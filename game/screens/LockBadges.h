// LockBadges.h -- a small padlock over every locked level button, so locks show before hovering, and
// the note under a hovered one that says what opens it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"

// Where the badge of a level button at (x, y) sits: over its lower right rim.
constexpr float kLockBadgeOffset = 19.0f;
constexpr float kLockBadgeHalfSize = 12.0f;

// Draws "lockBadge.png" over each button of levelButtons whose level is locked (buttonType n
// above 0 with no star on level n), after everything the menu has drawn. Loads the image on
// first use; changes no menu state and leaves the menu's animation cell alone.
void LockBadgesDraw(const std::vector<std::unique_ptr<Buttons>>& levelButtons);

// "Earn a star in level N" (N the level before the button's), centred under the button and kept
// inside the world's edges. Draws only; needs the GL context.
void LockBadgesDrawNote(const Buttons& levelButton);
// Its text for a level button numbered from 0, as drawn.
std::string LockBadgesNoteText(int buttonType);

// Drops the badge image and quad; the next draw loads them again.
void LockBadgesFree();
