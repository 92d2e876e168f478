// LockBadges.cpp -- a small padlock over every locked level button, and the note under a hovered one.
#include "LockBadges.h"

#include "Background.h"
#include "Stars.h"
#include "TextLine.h"

namespace {

// Cream over the text band, as the game's other notes; under the button's rim and its badge.
constexpr float kNoteHeight = 16.0f;
constexpr float kNoteDrop = 52.0f;
constexpr float kNoteMargin = 10.0f;
constexpr TextColour kNoteColour{1.0f, 0.95f, 0.8f};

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

std::string LockBadgesNoteText(int buttonType) {
    // Button n opens with a star on the level before it, which is numbered n as well.
    return "Earn a star in level " + std::to_string(buttonType);
}

void LockBadgesDrawNote(const Buttons& levelButton) {
    const std::string text = LockBadgesNoteText(levelButton.buttonType);
    const float half = 0.5f * TextLineWidth(text.c_str(), kNoteHeight) + kNoteMargin;
    float x = levelButton.position.x;
    if (x - half < -400.0f) x = -400.0f + half;
    if (x + half > 400.0f) x = 400.0f - half;
    TextLineDraw(text.c_str(), x, levelButton.position.y - kNoteDrop, kNoteHeight, kNoteColour, true);
}

void LockBadgesFree() { sBadge.reset(); }
