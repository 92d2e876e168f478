// LevelOffers.cpp -- drawing the offers, reading the player's pick and applying it.
#include "LevelOffers.h"

#include "Crystal.h"
#include "Cursor.h"
#include "LevelMode.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKMath.h"

// Runs the choice of a bonus between waves, with all its state in gOffers. OffersStep deals three
// cards when a wave's countdown starts, then reads one click per step. Quick Arrows and Mend take
// effect on that click, while a tower card is remembered until a free tile is clicked. Its return
// value tells the rule step whether to hold the wave countdown.
OfferState gOffers;

namespace {

constexpr float kCardY = 258.0f;
// Between the wave banner and the speed button, above the board.
constexpr float kCardHalfW = 62.0f, kCardHalfH = 26.0f;
// Centres are 130 apart and cards 124 wide, leaving a gap of 6 between neighbours.
constexpr float kCardX[kOfferChoices] = {-98.0f, 32.0f, 162.0f};
constexpr int kMendHealth = 30;
// A quarter off every tower's time between shots, never past twice its tier's pace: picked again and
// again it would fill the air with more arrows (and sparks) than any wave needs or a frame can draw.
constexpr float kQuickArrows = 0.75f;
constexpr float kQuickestArrows = 0.5f;

struct OfferText {
    const char* title;
    const char* line;
};
// Indexed by OfferKind, so rows follow the enum's order; row 0 is the blank fallback. The "+30"
// and "2x" repeat kMendHealth and kQuickestArrows and must change with them.
constexpr OfferText kTexts[OFFER_KIND_COUNT] = {
    {"", ""},
    {"New Tower", "on a free tile"},
    {"Great Tower", "tier two, on a free tile"},
    {"Quick Arrows", "all towers faster, up to 2x"},
    {"Mend", "+30 crystal health"},
};

bool NeedsTile(OfferKind kind) { return kind == OFFER_TOWER || kind == OFFER_GREAT_TOWER; }

void Draw() {
    // Three different kinds: a partial shuffle of the four.
    OfferKind pool[OFFER_KIND_COUNT - 1] = {OFFER_TOWER, OFFER_GREAT_TOWER, OFFER_QUICK_ARROWS, OFFER_MEND};
    int left = OFFER_KIND_COUNT - 1;
    for (int i = 0; i < kOfferChoices; ++i) {
        // Picks among the kinds not yet dealt: at i = 0 with left = 4, a draw of 6 gives j = 2,
        // Quick Arrows. The unsigned casts keep the remainder from going negative.
        const int j = i + static_cast<int>(static_cast<unsigned int>(ZKRand()) % static_cast<unsigned int>(left));
        const OfferKind k = pool[i];
        pool[i] = pool[j];
        pool[j] = k;
        gOffers.kinds[i] = pool[i];
        --left;
    }
    gOffers.open = true;
    gOffers.picked = -1;
    // Stops the same countdown from dealing again once a card has been used.
    gOffers.afterWave = gWaveNumber;
}

void Close() {
    gOffers.open = false;
    gOffers.picked = -1;
}

Tile* FreeTileUnderCursor() {
    const BoundingBox cursor = CursorBox();
    Tile* found = nullptr;
    for (const auto& t : gTiles) {
        if (t->state == TILE_FREE && BoxesOverlap(t->box, cursor)) found = t.get();
    }
    return found;
}

void Apply(OfferKind kind) {
    if (kind == OFFER_QUICK_ARROWS) {
        QuickenArrows();
    } else if (kind == OFFER_MEND) {
        // A crystal that started at 33 can still be mended up to 100.
        CrystalHeal(kMendHealth, gPlayMode.crystalHealth > 100 ? gPlayMode.crystalHealth : 100);
    }
}

}  // namespace

void QuickenArrows() {
    for (const auto& tower : gTowers) {
        const float quicker = tower->fireInterval * kQuickArrows;
        // Measured from the tower's own interval, so picks do not compound past it: 1.0 goes to
        // 0.75, 0.5625, then stays at 0.5.
        const float quickest = tower->ownFireInterval * kQuickestArrows;
        tower->fireInterval = quicker > quickest ? quicker : quickest;
    }
}

BoundingBox OfferCardBox(int card) {
    const float x = kCardX[card >= 0 && card < kOfferChoices ? card : 0];
    return BoundingBox{{x - kCardHalfW, kCardY - kCardHalfH}, {x + kCardHalfW, kCardY + kCardHalfH}};
}

const char* OfferTitle(OfferKind kind) { return kTexts[kind > 0 && kind < OFFER_KIND_COUNT ? kind : 0].title; }

const char* OfferLine(OfferKind kind) { return kTexts[kind > 0 && kind < OFFER_KIND_COUNT ? kind : 0].line; }

void OffersReset() { gOffers = OfferState(); }

bool OffersStep() {
    // No cards before the first wave or after the last one; endless has no last wave, so there
    // they keep coming.
    if (!gOffers.open && gCountdownActive && gWaveNumber >= 1 && gWaveNumber > gOffers.afterWave &&
        gWaveNumber < LastWave(gPlayMode)) {
        Draw();
    }
    if (!gOffers.open) return false;
    if (!CursorClickTriggered()) return true;
    const BoundingBox cursor = CursorBox();
    for (int i = 0; i < kOfferChoices; ++i) {
        if (!BoxesOverlap(OfferCardBox(i), cursor)) continue;
        if (NeedsTile(gOffers.kinds[i])) {
            // Clicking another card replaces this pick, and a click that hits neither a card nor a
            // free tile leaves it waiting.
            gOffers.picked = i;
        } else {
            Apply(gOffers.kinds[i]);
            Close();
        }
        // True after a tower card, which still needs its tile; false after an instant offer, so
        // the countdown resumes in this same step.
        return gOffers.open;
    }
    if (gOffers.picked >= 0) {
        if (Tile* tile = FreeTileUnderCursor()) {
            PlaceTower(*tile, gOffers.kinds[gOffers.picked] == OFFER_GREAT_TOWER ? TILE_TOWER_TIER2 : TILE_TOWER_TIER1);
            Close();
        }
    }
    return gOffers.open;
}
