// ArtTest.cpp -- measurable properties of the art: the opaque health frame, streak contrast, figures
// filling their cells, labels inside their buttons, thin clouds, the lock badge, the boss bar's track and
// the coming-wave card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShotStreaks.h"
#include "ZKGraphicsInternal.h"

namespace {

struct Image {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    const unsigned char* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    unsigned alpha(int x, int y) const { return at(x, y)[3]; }
};

Image Load(const std::string& path) {
    Image img;
    if (!ZKGfxDecodePngFile(path.c_str(), img.rgba, img.w, img.h)) img = Image{};
    return img;
}
Image Resource(const std::string& name) { return Load(std::string(ZK_RESOURCES_DIR) + "/" + name); }

// Opaque bounds of the pixels whose alpha passes `threshold` inside [x0, x1) x [y0, y1).
struct Bounds { int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; bool empty() const { return x1 < 0; } };
Bounds OpaqueBounds(const Image& img, int x0, int y0, int x1, int y1, unsigned threshold) {
    Bounds b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.alpha(x, y) > threshold) {
                b.x0 = std::min(b.x0, x); b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1); b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

double Channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }
double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

struct Rgb { double r, g, b; };
Rgb Over(uint32_t argb, const Rgb& under) {
    const double a = double(argb >> 24) / 255.0;
    return {double((argb >> 16) & 0xFF) / 255.0 * a + under.r * (1 - a), double((argb >> 8) & 0xFF) / 255.0 * a + under.g * (1 - a),
            double(argb & 0xFF) / 255.0 * a + under.b * (1 - a)};
}

const char* const kLevelPictures[] = {"BG.png", "BG3.png", "BG4.png", "BG5.png", "BG6.png"};

// ---- the crystal's health bar -------------------------------------------------------------

// The frame (96 by 260, drawn at (312..408, -130..130)) is solid everywhere but the bar's own span
// (x 28..48, y 30..230 of the frame), so nothing behind it reads as part of the fill.
TEST(HealthFrameTest, IsSolidRoundAnOpeningThatIsExactlyTheBar) {
    const Image img = Resource("Layer 24.png");
    ASSERT_GT(img.w, 0);
    const int k = img.w / 96;
    int holes = 0, covered = 0;
    for (int y = 18 * k; y < 242 * k; ++y)
        for (int x = 16 * k; x < 60 * k; ++x) {
            const bool opening = x >= 28 * k && x < 48 * k && y >= 30 * k && y < 230 * k;
            if (opening) covered += img.alpha(x, y) > 0;
            else holes += img.alpha(x, y) < 255;
        }
    EXPECT_EQ(holes, 0) << "see-through pixels in the frame";
    EXPECT_EQ(covered, 0) << "the frame covers the bar's fill";
}

// Under the opening, every level picture keeps a dark well: the empty part reads as empty and the
// green fill, added onto it, stays pure green.
TEST(HealthFrameTest, EveryLevelPictureKeepsADarkWellUnderTheBar) {
    for (const char* name : kLevelPictures) {
        const Image img = Resource(name);
        ASSERT_GT(img.w, 0) << name;
        const int k = img.w / 800;
        double brightest = 0;
        for (int y = 200 * k; y < 400 * k; ++y)
            for (int x = 740 * k; x < 760 * k; ++x) {
                const unsigned char* p = img.at(x, y);
                brightest = std::max(brightest, Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
                ASSERT_EQ(p[3], 255u) << name;
            }
        EXPECT_LT(brightest, 0.02) << name << ": the well under the health bar is not dark";
    }
}

// ---- arrows in flight ----------------------------------------------------------------------

// Wherever an arrow flies over the board (raw ground between tiles, or ground under a pale tile),
// its streak's light core or its dark edge stands out clearly.
TEST(ShotStreakTest, StandsOutOnEveryLevelGroundAndTile) {
    constexpr uint32_t kTile = 0xEEEEEEEEu;  // the board's tile colour, tiles drawn over the picture
    const Rgb core = Over(kShotStreakCore, {0, 0, 0});
    for (const char* name : kLevelPictures) {
        const Image img = Resource(name);
        ASSERT_GT(img.w, 0) << name;
        const int k = img.w / 800;
        long weak = 0, total = 0;
        // The board's area: x -310..320, y -280..250 in the world.
        for (int y = 50 * k; y < 580 * k; y += 2)
            for (int x = 90 * k; x < 720 * k; x += 2) {
                const unsigned char* p = img.at(x, y);
                const Rgb raw{p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
                for (const Rgb& ground : {raw, Over(kTile, raw)}) {
                    const double lg = Luminance(ground.r, ground.g, ground.b);
                    const Rgb edge = Over(kShotStreakEdge, ground);
                    const double best = std::max(Contrast(Luminance(core.r, core.g, core.b), lg),
                                                 Contrast(Luminance(edge.r, edge.g, edge.b), lg));
                    weak += best < 3.0;
                    ++total;
                }
            }
        EXPECT_LT(double(weak) / double(total), 0.005) << name << ": " << weak << " of " << total << " places hide the streak";
    }
}

// ---- figures -------------------------------------------------------------------------------

struct Sheet { const char* name; int cols, rows; };
void PrintTo(const Sheet& s, std::ostream* os) { *os << s.name; }
const Sheet kSheets[] = {
    {"GoblinWalking", 5, 2}, {"GoblinAttack", 5, 2}, {"GoblinBossWalk", 5, 2}, {"BeachGoblinWalking", 5, 2},
    {"BeachGoblinBossWalk", 5, 2}, {"SpiderWalk", 2, 2}, {"SpiderAttack", 2, 2}, {"BroodWalk", 2, 2},
    {"YetiWalk", 4, 2}, {"YetiAttack", 4, 2}, {"WraithWalk", 4, 2}, {"ArcherT1", 4, 2}, {"ArcherT2", 4, 2},
};
class FigureFillTest : public testing::TestWithParam<Sheet> {};

// A figure spans at least four fifths of its cell one way; the clear rim is ImagesTest's.
TEST_P(FigureFillTest, EveryPoseFillsItsCell) {
    const Sheet& s = GetParam();
    const Image img = Resource(std::string(s.name) + ".png");
    ASSERT_GT(img.w, 0) << s.name;
    const int cw = img.w / s.cols, ch = img.h / s.rows;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            const Bounds b = OpaqueBounds(img, c * cw, r * ch, (c + 1) * cw, (r + 1) * ch, 128);
            ASSERT_FALSE(b.empty()) << s.name;
            const double span = std::max(double(b.x1 - b.x0) / cw, double(b.y1 - b.y0) / ch);
            EXPECT_GE(span, 0.8) << s.name << " cell (" << c << ", " << r << ") spans " << span;
        }
}
INSTANTIATE_TEST_SUITE_P(Sheets, FigureFillTest, testing::ValuesIn(kSheets),
                         [](const testing::TestParamInfo<Sheet>& info) { return std::string(info.param.name); });

// ---- labels --------------------------------------------------------------------------------

struct Label { const char* key; bool icon; };
void PrintTo(const Label& l, std::ostream* os) { *os << l.key; }
const Label kLabels[] = {
    {"Resume", false}, {"Restart", false}, {"Exit", false}, {"Help", false}, {"Credits", false},
    {"Mute", true}, {"Unmute", true}, {"Option", false}, {"Quit", false}, {"Yes", false}, {"No", false},
    {"Back", false}, {"Continue", false}, {"Settings", false}, {"Fullscreen", false}, {"Window", false},
    {"Stretch", false}, {"Keep43", false}, {"On", false}, {"Off", false}, {"Screen1", false}, {"Screen2", false},
    {"Screen3", false}, {"Screen4", false},
};
class LabelFitTest : public testing::TestWithParam<Label> {};

// The plank's gold inlay runs x 10..110, y 11..49 of a 120 by 60 button; a label keeps 5 units
// inside it, and clear of the speaker icon (which ends at x 37) on the sound buttons.
TEST_P(LabelFitTest, SitsInsideItsButtonWithAMargin) {
    const Label& l = GetParam();
    const Image img = Load(std::string(ZK_LABEL_DIR) + "/btn" + l.key + "U.png");
    ASSERT_GT(img.w, 0) << l.key;
    const int k = img.w / 120;
    const Bounds b = OpaqueBounds(img, 0, 0, img.w, img.h, 0);
    ASSERT_FALSE(b.empty()) << l.key;
    EXPECT_GE(b.x0, (l.icon ? 39 : 15) * k) << l.key;
    EXPECT_LE(b.x1, 105 * k) << l.key;
    EXPECT_GE(b.y0, 16 * k) << l.key;
    EXPECT_LE(b.y1, 44 * k) << l.key;
    // Not shrunk to a speck either: capitals stand at least 10 units tall.
    EXPECT_GE(b.y1 - b.y0, 10 * k) << l.key;
}
INSTANTIATE_TEST_SUITE_P(Buttons, LabelFitTest, testing::ValuesIn(kLabels),
                         [](const testing::TestParamInfo<Label>& info) { return std::string(info.param.key); });

// ---- menu ----------------------------------------------------------------------------------

// Clouds drift over the title: thin enough everywhere to read it through them.
TEST(MenuArtTest, CloudsAreThinEnoughToReadThrough) {
    for (const char* name : {"cloud1.png", "cloud2.png", "cloud3.png"}) {
        const Image img = Resource(name);
        ASSERT_GT(img.w, 0) << name;
        unsigned densest = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) densest = std::max(densest, img.alpha(x, y));
        EXPECT_GT(densest, 40u) << name << " is invisible";
        EXPECT_LE(densest, 140u) << name << " hides what lies under it";
    }
}

// The badge is drawn 24 by 24 over a level button: round, with clear corners and a solid middle.
TEST(MenuArtTest, LockBadgeIsARoundSolidBadgeAtItsDrawnSize) {
    const Image img = Resource("lockBadge.png");
    ASSERT_GT(img.w, 0);
    EXPECT_EQ(img.w, img.h);
    EXPECT_EQ(img.w % 24, 0);
    EXPECT_EQ(img.alpha(0, 0), 0u);
    EXPECT_EQ(img.alpha(img.w - 1, 0), 0u);
    EXPECT_EQ(img.alpha(img.w / 2, img.h / 2), 255u);
}

// ---- over the board ------------------------------------------------------------------------

// The boss bar's window (x 12..288, y 22..34 of 300 by 40) is an opaque dark track, so the lost part
// reads as empty over any ground; the frame round it is lighter than the track.
TEST(HudArtTest, BossBarWindowIsAnOpaqueDarkTrack) {
    const Image img = Resource("hudBossBar.png");
    ASSERT_GT(img.w, 0);
    const int k = img.w / 300;
    unsigned thinnest = 255;
    double brightest = 0;
    for (int y = 23 * k; y < 33 * k; ++y)
        for (int x = 13 * k; x < 287 * k; ++x) {
            thinnest = std::min(thinnest, img.alpha(x, y));
            const unsigned char* p = img.at(x, y);
            brightest = std::max(brightest, Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
        }
    EXPECT_EQ(thinnest, 255u) << "the ground shows through the track";
    EXPECT_LT(brightest, 0.02);
    const unsigned char* frame = img.at(150 * k, 10 * k);
    EXPECT_GT(Luminance(frame[0] / 255.0, frame[1] / 255.0, frame[2] / 255.0), brightest);
}

// The card is drawn 90 by 164 in the strip beside the widest board: evenly scaled, round-cornered over
// the ground (its shadow falls down and right), solid where the rows are written.
TEST(HudArtTest, WaveCardFitsTheStripBesideTheBoard) {
    const Image img = Resource("hudWaveCard.png");
    ASSERT_GT(img.w, 0);
    const int k = img.w / 90;
    EXPECT_EQ(img.w, 90 * k);
    EXPECT_EQ(img.h, 164 * k);
    EXPECT_EQ(img.alpha(0, 0), 0u);
    EXPECT_EQ(img.alpha(img.w - 1, 0), 0u);
    EXPECT_EQ(img.alpha(img.w / 2, img.h / 2), 255u);
}

}  // namespace
