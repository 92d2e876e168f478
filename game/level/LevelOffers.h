// LevelOffers.h -- the three offers between the waves of endless and the run of the day: drawn from the
// generator, chosen with the cursor, applied by the rules.
#pragma once

#include "GameObject.h"

enum OfferKind : int {
    OFFER_NONE = 0,
    OFFER_TOWER,        // a tower on a free tile the player clicks
    OFFER_GREAT_TOWER,  // a second-tier tower on a free tile the player clicks
    OFFER_QUICK_ARROWS, // every tower on the board shoots faster
    OFFER_MEND,         // health back to the crystal
    OFFER_KIND_COUNT,
};

constexpr int kOfferChoices = 3;

struct OfferState {
    bool open = false;       // the cards are up and the countdown waits
    int afterWave = 0;       // the wave whose end drew the last cards
    OfferKind kinds[kOfferChoices] = {};
    int picked = -1;         // the card whose offer waits for a free tile; -1 none
};

extern OfferState gOffers;

// The card's box in world units (0..2), above the board.
BoundingBox OfferCardBox(int card);
// The card's title and its one line.
const char* OfferTitle(OfferKind kind);
const char* OfferLine(OfferKind kind);

// Closed, none drawn yet: Load's.
void OffersReset();

// Quick Arrows on every tower on the board: a quarter off its time between shots, never below half its
// tier's own.
void QuickenArrows();

// One rule step of an attempt with offers, before the wave step: three cards drawn (two generator draws
// each) once a wave is spent and another is to come, then the left button's click on a card, or on a
// free tile for the picked one. Returns true while the cards are up: the countdown then waits.
bool OffersStep();
