// ZKGraphicsFont.cpp -- bitmap fonts in display lists (FreeType, fontconfig) and ZKGfxPrint.
#include "ZKGl.h"
#ifdef _WIN32
#include "win32/ZKWin32.h"
#elif !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "zorvik/ZKFile.h"
#include "zorvik/ZKGraphics.h"
#ifdef __EMSCRIPTEN__
#include "web/ZKWebFont.h"
#endif

namespace {

constexpr int kFirstCode = 32;
constexpr int kGlyphCount = 96;
constexpr size_t kMaxPrinted = 255;
const char* const kFallbackFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Font files are read by the engine's own file calls, which take UTF-8 names on every platform (the
// C library's open of FreeType takes the Windows code page's), then handed to FreeType from memory.
constexpr size_t kMaxFaceFileBytes = 64u << 20;

bool OpenFace(FT_Library library, const std::string& file, std::vector<unsigned char>& bytes, FT_Face* face) {
    std::string reason;
    if (file.empty() || !ZKFileRead(file.c_str(), kMaxFaceFileBytes, bytes, reason)) return false;
    return FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, face) == 0;
}

// Each live font's glyph advances in pixels, for measuring text before it is drawn.
std::map<ZKGfxFont, std::array<float, kGlyphCount>> sAdvances;

// fontconfig always answers with its closest face, so an unknown name still yields a font.
#ifdef __EMSCRIPTEN__
std::string FindFaceFile(const char*, bool bold, bool) { return ZKWebFontFaceFile(bold); }
#else
std::string FindFaceFile(const char* faceName, bool bold, bool italic) {
#ifdef _WIN32
    return ZKWin32FaceFile(faceName, bold, italic);
#else
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(faceName ? faceName : ""));
    if (pattern == nullptr) return path;
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
#endif
}
#endif

// One glyph as a glBitmap in its list: rows bottom-up, one bit per pixel, byte-aligned. Returns
// its advance in pixels (0 when the face has no such glyph).
float CompileGlyph(GLuint list, FT_Face face, int code) {
    float advance = 0.0f;
#ifndef __EMSCRIPTEN__
    glNewList(list, GL_COMPILE);
#endif
    if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        advance = float(slot->advance.x) / 64.0f;
        const FT_Bitmap& bm = slot->bitmap;
        const int width = int(bm.width);
        const int rows = int(bm.rows);
        const int rowBytes = (width + 7) / 8;
        std::vector<GLubyte> bits(size_t(rowBytes) * size_t(rows > 0 ? rows : 1), 0);
        for (int r = 0; r < rows; ++r) {
            const unsigned char* src = bm.buffer + r * bm.pitch;
            GLubyte* dst = bits.data() + size_t(rows - 1 - r) * size_t(rowBytes);
            for (int x = 0; x < width; ++x) {
                const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                    ? (src[x >> 3] >> (7 - (x & 7))) & 1
                                    : src[x] >= 128;
                if (on) dst[x >> 3] |= GLubyte(0x80u >> (x & 7));
            }
        }
#ifdef __EMSCRIPTEN__
        ZKWebFontSetGlyph(list, width, rows, float(-slot->bitmap_left), float(rows - slot->bitmap_top), advance,
                          bits.data());
#else
        glBitmap(width, rows, float(-slot->bitmap_left), float(rows - slot->bitmap_top),
                 advance, 0.0f, bits.data());
#endif
    }
#ifndef __EMSCRIPTEN__
    glEndList();
#endif
    return advance;
}

// The text as drawn: "%%" is one percent sign, nothing else is special, at most 255 characters.
// Codes outside the font's range are left out rather than calling lists of another font.
std::string PrintedText(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0' && out.size() < kMaxPrinted; ++p) {
        if (p[0] == '%' && p[1] == '%') ++p;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= kFirstCode && c < kFirstCode + kGlyphCount) out += char(c);
    }
    return out;
}

}  // namespace

ZKGfxFont ZKGfxCreateFont(const char* faceName, int height, bool bold, bool italic) {
    if (gZKHeadless) return 0;  // an empty font: text draws nothing
#ifdef __EMSCRIPTEN__
    const GLuint first = ZKWebFontNewGlyphs(kGlyphCount);
#else
    const GLuint first = glGenLists(kGlyphCount);
#endif
    if (first == 0) {
        std::printf("gfx: no display lists for font \"%s\"\n", faceName ? faceName : "");
        return 0;
    }
#ifndef __EMSCRIPTEN__
    for (int i = 0; i < kGlyphCount; ++i) {
        glNewList(first + GLuint(i), GL_COMPILE);
        glEndList();
    }
#endif

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::printf("gfx: FreeType did not start; font \"%s\" stays empty\n", faceName ? faceName : "");
        return first;
    }
    FT_Face face = nullptr;
    std::vector<unsigned char> faceBytes;  // FreeType reads from them until the face is done
    if (!OpenFace(library, FindFaceFile(faceName, bold, italic), faceBytes, &face)) {
        face = nullptr;
        if (!OpenFace(library, kFallbackFaceFile, faceBytes, &face)) face = nullptr;
    }
    if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, FT_UInt(height > 0 ? height : 1)) != 0) {
        std::printf("gfx: no face for font \"%s\"; it stays empty\n", faceName ? faceName : "");
    } else {
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        std::array<float, kGlyphCount>& advances = sAdvances[first];
        for (int i = 0; i < kGlyphCount; ++i) {
            advances[size_t(i)] = CompileGlyph(first + GLuint(i), face, kFirstCode + i);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return first;
}

void ZKGfxDestroyFont(ZKGfxFont font) {
    if (font == 0) return;
#ifdef __EMSCRIPTEN__
    if (!gZKHeadless) ZKWebFontDeleteGlyphs(font, kGlyphCount);
#else
    if (!gZKHeadless) glDeleteLists(font, kGlyphCount);
#endif
    sAdvances.erase(font);
}

float ZKGfxTextWidth(ZKGfxFont font, const char* text) {
    if (text == nullptr) return 0.0f;
    const auto found = sAdvances.find(font);
    if (found == sAdvances.end()) return 0.0f;
    float width = 0.0f;
    for (const char c : PrintedText(text)) {
        width += found->second[size_t(static_cast<unsigned char>(c) - kFirstCode)];
    }
    return width;
}

void ZKGfxPrint(ZKGfxFont font, const char* text, int x, int y, float r, float g, float b) {
    if (text == nullptr || gZKGfxRenderOff || gZKHeadless) return;
    ZKGfxFlush();
    ZKGfxNoteDraw();
    const int W = gZKWinWidth;
    const int H = gZKWinHeight;
    // The lower bounds reach a whole window beyond the view, so text starting left of or below
    // it still shows its visible part.
    if (x < int(gZKCamPosX - float(W / 2) + 1.0f) - W || x > int(gZKCamPosX + float(W / 2) - 1.0f) ||
        y < int(gZKCamPosY - float(H / 2) + 1.0f) - H || y > int(gZKCamPosY + float(H / 2) - 1.0f)) {
        return;
    }

#ifdef __EMSCRIPTEN__
    if (font != 0) ZKWebFontDraw(font - GLuint(kFirstCode), PrintedText(text), x, y, r, g, b);
#else
    // A raster position outside the viewport is rejected, so widen it threefold and scale the
    // view down to match; world positions then land on the pixels of normal drawing.
    glViewport(gZKWinOffsetX + int(float(-W) * gZKWinScaleX), gZKWinOffsetY + int(float(-H) * gZKWinScaleY),
               int(float(3 * W) * gZKWinScaleX), int(float(3 * H) * gZKWinScaleY));
    ZKGfxSetPosition(0.0f, 0.0f);
    ZKGfxUploadView(0.33333334f);
    ZKGfxSetBlendColor(r, g, b, 1.0f);
    // The program reads its position from attribute 0's current value, not from the raster
    // position's own vertex, so give it both.
    glVertexAttrib4f(0, float(x), float(y), 0.0f, 1.0f);
    glRasterPos2f(float(x), float(y));

    const std::string printed = PrintedText(text);
    if (font != 0 && !printed.empty()) {
        glPushAttrib(GL_LIST_BIT);
        glListBase(font - GLuint(kFirstCode));
        glCallLists(GLsizei(printed.size()), GL_UNSIGNED_BYTE, printed.data());
        glPopAttrib();
    }

    ZKGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    glViewport(gZKWinOffsetX, gZKWinOffsetY, int(float(W) * gZKWinScaleX), int(float(H) * gZKWinScaleY));
    ZKGfxUploadView(1.0f);
#endif
}
