// ZKWebFont.h -- glyphs in the browser: WebGL has no display lists and no glBitmap, so each
// glyph's bitmap becomes a small texture drawn on the same window pixels glBitmap would cover.
#pragma once

#include <string>

// The face file for a font (the build puts DejaVu Sans and its bold beside the game's data).
std::string ZKWebFontFaceFile(bool bold);
// count consecutive glyph names, like glGenLists; 0 when none are left.
unsigned int ZKWebFontNewGlyphs(int count);
void ZKWebFontDeleteGlyphs(unsigned int first, int count);
// One glyph: rows bottom-up, one bit per pixel, byte-aligned, as glBitmap takes them.
void ZKWebFontSetGlyph(unsigned int glyph, int width, int rows, float xorig, float yorig, float advance,
                       const unsigned char* bits);
// Draws the glyphs base + c for each byte c of text from the world point (x, y), in the colour
// (r, g, b) times the current program's tint, as ZKGfxPrint does on the desktop.
void ZKWebFontDraw(unsigned int base, const std::string& text, int x, int y, float r, float g, float b);
