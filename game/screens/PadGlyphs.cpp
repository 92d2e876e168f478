// PadGlyphs.cpp -- the pad's button glyphs beside short labels, drawn over the screen when the pad leads.
#include "PadGlyphs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Background.h"
#include "Bindings.h"
#include "Globals.h"
#include "Settings.h"
#include "TextLine.h"
#include "zorvik/ZKInput.h"

namespace {

constexpr float kGlyphHalf = 10.0f;
constexpr float kTextHeight = 13.0f;
constexpr float kStripY = -290.0f;
constexpr TextColour kLabel{1.0f, 0.95f, 0.8f};
const char* const kLayoutNames[] = {"Xbox", "PlayStation", "Nintendo"};

struct GlyphState {
    int hints = PAD_HINTS_NONE;
    int layout = ZK_PAD_LAYOUT_XBOX;
    std::map<std::string, std::unique_ptr<Background>> images;
    ObjectDrawer drawer;
    std::string file;
    bool loaded = false;  // between PadGlyphsLoad and PadGlyphsFree
};
GlyphState sGlyphs;

// A glyph is a pad button's name, or "Dpad" / "Stick".
struct Hint {
    std::string glyph;
    const char* label;
};

std::string GlyphOf(int padAction) { return PadButtonName(gSettings.padButtons[padAction]); }

// The glyph sets name the stick presses LS and RS; the bindings call them the same.
void DrawGlyph(const std::string& glyph, float x, float y) {
    if (!sGlyphs.loaded) return;
    const std::string file = PadGlyphFile(sGlyphs.layout, glyph.c_str());
    auto it = sGlyphs.images.find(file);
    // Loaded when first shown: a game never played with a pad never reads them.
    if (it == sGlyphs.images.end()) {
        it = sGlyphs.images.emplace(file, nullptr).first;
        BackgroundCreate(it->second, kGlyphHalf, kGlyphHalf, 0.0f, 0.0f, file.c_str());
    }
    if (!it->second) return;
    BackgroundPlace(*it->second, kGlyphHalf, kGlyphHalf, x, y);
    sGlyphs.drawer.Draw(it->second.get(), 1.0f, 1.0f);
}

// A row of glyph-and-label pairs centred on x = 0.
void DrawRow(const std::vector<Hint>& hints, float y) {
    constexpr float kGap = 14.0f;
    float width = 0.0f;
    for (const Hint& h : hints) width += 2.0f * kGlyphHalf + 4.0f + TextLineWidth(h.label, kTextHeight) + kGap;
    width -= kGap;
    // The text band behind a row of spaces as wide as the row: the one dark strip text lines use.
    TextLineDraw(std::string(static_cast<size_t>(width / 5.0f) + 6, ' ').c_str(), 0.0f, y - 4.0f, kTextHeight + 6.0f,
                 kLabel, true);
    float x = -0.5f * width;
    for (const Hint& h : hints) {
        DrawGlyph(h.glyph, x + kGlyphHalf, y);
        x += 2.0f * kGlyphHalf + 4.0f;
        const float w = TextLineWidth(h.label, kTextHeight);
        TextLineDraw(h.label, x + 0.5f * w, y - 4.5f, kTextHeight, kLabel, false);
        x += w + kGap;
    }
}

std::vector<Hint> ScreenHints() {
    return {{"Dpad", "Move"}, {GlyphOf(PAD_PRESS), "Press"}, {GlyphOf(PAD_BACK), "Back"}};
}

std::vector<Hint> LevelHints() {
    return {{"Stick", "Cursor"},         {GlyphOf(PAD_PRESS), "Pick up / drop"}, {GlyphOf(PAD_BACK), "Cancel"},
            {GlyphOf(PAD_START_NOW), "Start now"}, {GlyphOf(PAD_SLOWER), ""},   {GlyphOf(PAD_FASTER), "Speed"},
            {GlyphOf(PAD_HELP), "Help"},      {GlyphOf(PAD_PAUSE), "Pause"}};
}

bool HelpShown() { return gCurrentState == STATE_HOW_TO_PLAY || (gCurrentState == STATE_LEVEL && gPaused && gHelpOpen); }

}  // namespace

void PadGlyphDraw(const char* glyph, float x, float y) { DrawGlyph(glyph, x, y); }

const char* PadGlyphFile(int layout, const char* glyph) {
    const int l = layout >= 0 && layout <= ZK_PAD_LAYOUT_NINTENDO ? layout : ZK_PAD_LAYOUT_XBOX;
    sGlyphs.file = std::string("pad") + kLayoutNames[l] + glyph + ".png";
    return sGlyphs.file.c_str();
}

void PadGlyphsSet(int hints, int layout) {
    sGlyphs.hints = hints;
    sGlyphs.layout = layout;
}

int PadGlyphsHints() { return sGlyphs.hints; }

void PadGlyphsLoad() {
    sGlyphs.images.clear();
    sGlyphs.loaded = true;
}

void PadGlyphsFree() {
    sGlyphs.images.clear();
    sGlyphs.loaded = false;
}

void PadGlyphsDraw() {
    if (sGlyphs.hints == PAD_HINTS_NONE) return;
    if (HelpShown()) {
        // The legend of every control, in two rows under the page's own words for the mouse.
        const std::vector<Hint> level = LevelHints();
        DrawRow({level.begin(), level.begin() + 4}, -252.0f);
        DrawRow({level.begin() + 4, level.end()}, -276.0f);
        return;
    }
    DrawRow(sGlyphs.hints == PAD_HINTS_LEVEL ? LevelHints() : ScreenHints(), kStripY);
}
