// Offers.h -- the three offer cards over the board between waves, and the tile hint once one is picked.
#pragma once

// Draws the cards while the rules hold them up: each a title and its line on a dark band, the hovered
// or picked one in gold. Reads the rules' state only; no generator draw.
void OffersDraw();
