// TextLine.h -- one line of text centred on a point, sized in world units, over an optional dark band.
#pragma once

// A text colour, 0..1 per channel.
struct TextColour {
    float r, g, b;
};

// Draws text centred on x with its base line at y, its glyphs height world units tall at whatever
// scale the window has now, through the colour program. With band, a translucent dark strip is drawn
// behind it first. Leaves the colour program current and alpha blending on. Needs the GL context.
void TextLineDraw(const char* text, float x, float y, float height, TextColour colour, bool band);

// Width in world units the text takes at that height and the window's present scale.
float TextLineWidth(const char* text, float height);

// Frees the fonts and the band; the next draw makes them again. Needs the GL context.
void TextLineRelease();
