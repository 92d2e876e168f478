// PadGlyphs.h -- what to press on the pad, in its own glyphs: a hint strip and the help pages' legend.
#pragma once

// What the strip says: nothing (the mouse leads), a screen's or panel's moves, a running level's.
enum PadHints { PAD_HINTS_NONE, PAD_HINTS_SCREEN, PAD_HINTS_LEVEL };

// Set once a frame by the pad input; layout is a ZKPadLayout.
void PadGlyphsSet(int hints, int layout);
int PadGlyphsHints();

// With the overlays.
void PadGlyphsLoad();
void PadGlyphsFree();

// After everything else of the frame: the strip at the foot of the screen, and on the how-to-play
// page and the pause menu's help panel the legend of every pad control, by the player's bindings.
void PadGlyphsDraw();

// Draws a glyph (a pad button's name, "Dpad" or "Stick") of the leading pad's layout centred on (x, y).
void PadGlyphDraw(const char* glyph, float x, float y);

// The glyph image of a pad button (ZKPadButton) in a layout, "padXboxA.png"; also "Dpad" and "Stick".
const char* PadGlyphFile(int layout, const char* glyph);
