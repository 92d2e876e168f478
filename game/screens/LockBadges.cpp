// LockBadges.cpp -- a small padlock over every locked level button.
#include "LockBadges.h"

#include "Background.h"
#include "Stars.h"

namespace {

std::unique_ptr<Background> sBadge;
// Its own drawer: the menu's animation cell must not see these draws.
ObjectDrawer sBadgeDrawer;

// Level buttons are numbered from 0.
bool Locked(const Buttons& button) { return !LevelOpen(button.buttonType + 1); }

}  // namespace

void LockBadgesDraw(const std::vector<std::unique_ptr<Buttons>>& levelButtons) {
    for (const auto& button : levelButtons) {
        if (button == nullptr || button->mesh == nullptr || !Locked(*button)) continue;
        if (sBadge == nullptr) {
            BackgroundCreate(sBadge, kLockBadgeHalfSize, kLockBadgeHalfSize, 0.0f, 0.0f, "lockBadge.png");
        }
        BackgroundPlace(*sBadge, kLockBadgeHalfSize, kLockBadgeHalfSize, button->position.x + kLockBadgeOffset,
                        button->position.y - kLockBadgeOffset);
        sBadgeDrawer.Draw(sBadge.get(), 1.0f, 1.0f);
    }
}

void LockBadgesFree() { sBadge.reset(); }
