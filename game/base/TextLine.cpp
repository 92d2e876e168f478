// TextLine.cpp -- one line of text centred on a point, sized in world units, over an optional dark band.
#include "TextLine.h"

#include <cmath>
#include <map>

#include "GameObject.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

namespace {

const char* const kFace = "DejaVu Sans";

struct TextLineState {
    // Glyphs are screen pixels, so each pixel height the window's scale asks for has its own font.
    std::map<int, ZKGfxFont> fonts;
    ZKGfxVertexList* band = nullptr;
};
TextLineState sText;

int PixelHeight(float height) {
    const int pixels = static_cast<int>(std::lround(height * gZKWinScaleY));
    return pixels > 0 ? pixels : 1;
}

ZKGfxFont FontFor(float height) {
    const int pixels = PixelHeight(height);
    auto found = sText.fonts.find(pixels);
    if (found != sText.fonts.end()) return found->second;
    const ZKGfxFont font = ZKGfxCreateFont(kFace, pixels, true, false);
    sText.fonts[pixels] = font;
    return font;
}

void DrawBand(float x, float y, float halfWidth, float height) {
    if (sText.band == nullptr) {
        sText.band = MakeQuadMesh(0.0f, 0.0f);
    }
    // From a little below the base line (descenders) to a little above the capitals.
    const float halfHeight = height * 0.85f;
    ZKMtx33 transform;
    ZKMtx33Scale(&transform, halfWidth, halfHeight);
    transform.m[0][2] = x;
    transform.m[1][2] = y + height * 0.35f;
    ZKGfxSetTransform(&transform);
    ZKGfxSetTintColor(0.0f, 0.0f, 0.0f, 0.6f);
    ZKGfxMeshDraw(sText.band, ZK_MESH_DRAW_TRIANGLES);
}

}  // namespace

float TextLineWidth(const char* text, float height) {
    const float scale = gZKWinScaleX > 0.0f ? gZKWinScaleX : 1.0f;
    return ZKGfxTextWidth(FontFor(height), text) / scale;
}

void TextLineDraw(const char* text, float x, float y, float height, TextColour colour, bool band) {
    if (text == nullptr) return;
    const ZKGfxFont font = FontFor(height);
    const float width = TextLineWidth(text, height);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
    ZKGfxSetTransparency(1.0f);
    if (band) DrawBand(x, y, width * 0.5f + height * 0.8f, height);
    ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Glyphs take their alpha from whatever colour a mesh left current: blended, they could vanish.
    ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
    ZKGfxPrint(font, text, static_cast<int>(std::lround(x - width * 0.5f)), static_cast<int>(std::lround(y)),
               colour.r, colour.g, colour.b);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
}

void TextLineRelease() {
    for (auto& entry : sText.fonts) ZKGfxDestroyFont(entry.second);
    sText.fonts.clear();
    ZKGfxMeshFree(sText.band);
    sText.band = nullptr;
}
