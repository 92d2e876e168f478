// Offers.cpp -- the offer cards drawn from the rules' state.
#include "Offers.h"

#include "Cursor.h"
#include "LevelOffers.h"
#include "TextLine.h"

namespace {

constexpr TextColour kPlain{0.95f, 0.92f, 0.85f};
constexpr TextColour kLit{1.0f, 0.85f, 0.3f};
constexpr float kHintY = -290.0f;

}  // namespace

void OffersDraw() {
    if (!gOffers.open) return;
    const BoundingBox cursor = CursorBox();
    for (int i = 0; i < kOfferChoices; ++i) {
        const BoundingBox box = OfferCardBox(i);
        const float x = (box.min.x + box.max.x) * 0.5f;
        // A pick outranks the cursor: with picked at 1, only card 1 is lit wherever the cursor
        // lies. Hovering counts only while picked is negative, since 0 is already the first card.
        const bool lit = gOffers.picked == i || (gOffers.picked < 0 && BoxesOverlap(box, cursor));
        const TextColour colour = lit ? kLit : kPlain;
        // The title is placed from the card's top edge and the line below from its bottom edge, so
        // both follow the box OfferCardBox returns.
        TextLineDraw(OfferTitle(gOffers.kinds[i]), x, box.max.y - 20.0f, 16.0f, colour, true);
        TextLineDraw(OfferLine(gOffers.kinds[i]), x, box.min.y + 6.0f, 10.0f, colour, true);
    }
    const char* hint = gOffers.picked >= 0 ? "Click a free tile for the tower" : "Pick one offer before the next wave";
    TextLineDraw(hint, 0.0f, kHintY, 14.0f, kLit, true);
}
