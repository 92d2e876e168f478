// ImagesTest.cpp -- every image the game loads is produced, decodes, has its drawn size and fits how it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZKGraphicsInternal.h"

namespace {

namespace fs = std::filesystem;

// The shared list is the source of truth where it exists; CI may only have the repo's copy.
std::string ListPath() {
    const std::string shared = std::string(ZK_TEST_SOURCE_DIR) + "/../shared/resources.txt";
    if (fs::exists(shared)) return shared;
    return std::string(ZK_TEST_SOURCE_DIR) + "/tests/assets/resources.txt";
}

// A file that cannot be opened yields an empty list rather than an error, because the first
// getline fails. Order and duplicates are kept.
std::vector<std::string> ReadList(const std::string& path) {
    std::vector<std::string> names;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // getline removes only the newline, so a list with CRLF endings would leave a carriage
        // return that breaks both the ".png" test and the path. A line holding nothing else
        // becomes empty here and is dropped below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// The length check must come first: the sizes are unsigned, so a name shorter than the tail would
// wrap the subtraction and make compare throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The level's overlays load these too; they are listed apart until the shared list holds them.
std::string OverlayListPath() { return std::string(ZK_TEST_SOURCE_DIR) + "/tests/assets/overlay-images.txt"; }

// Merges both lists and keeps the first occurrence of a name, since a repeated one would give two
// parameterised tests the same name, which GoogleTest rejects.
std::vector<std::string> ListedPngs() {
    std::vector<std::string> out;
    for (const std::string& list : {ListPath(), OverlayListPath()})
        for (const std::string& n : ReadList(list))
            if (EndsWith(n, ".png") && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

std::string ResourcePath(const std::string& name) { return std::string(ZK_RESOURCES_DIR) + "/" + name; }

// An unreadable file gives an empty vector, so callers must check the size before they index into
// it.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct Size { int w, h; };

// Drawn size in world units of every image kind; files may be an exact multiple of it.
const std::map<std::string, Size>& DrawnSizes() {
    // Built once, on first use, and static so that the returned reference stays valid. Keys are
    // file names without their extension and are case-sensitive.
    static const std::map<std::string, Size> sizes = [] {
        std::map<std::string, Size> m;
        for (const char* n : {"MenuBG", "BG", "BG3", "BG4", "BG5", "BG6", "pauseM", "cfmBG", "optionBG", "WinScreen",
                              "LoseScreen", "howtoplay", "NextScreen", "Marrowlyn_Logo_CMYK-RED", "CrowfenLogo"})
            m[n] = {800, 600};
        m["howtoplayPause"] = {700, 500};
        m["Credit"] = {800, 8000};
        for (const char* b : {"Resume", "Restart", "Exit", "Help", "Credits", "Mute", "Unmute", "Option", "Quit", "Yes",
                              "No", "Back", "Continue"}) {
            m[std::string("btn") + b + "U"] = {120, 60};
            m[std::string("btn") + b + "H"] = {120, 60};
        }
        for (int i = 1; i <= 6; ++i) {
            m["btn" + std::to_string(i) + "U"] = {60, 60};
            m["btn" + std::to_string(i) + "H"] = {60, 60};
        }
        for (const char* n : {"btnLock", "button-pauseU", "button-pauseH", "LeafColoured", "LeafBG", "crystal"})
            m[n] = {60, 60};
        m["lvlStarBG"] = {270, 130};
        for (const char* n : {"1star", "2star", "3star"}) m[n] = {260, 120};
        for (const char* n : {"cloud1", "cloud2", "cloud3"}) m[n] = {200, 100};
        m["loading"] = {2000, 60};
        for (const char* n : {"1", "2", "3", "s"}) m[n] = {200, 300};
        for (const char* n : {"wave1", "wave2", "wave3", "lvl1wave1", "lvl1wave2", "waveBlank"}) m[n] = {200, 60};
        for (const char* n : {"tutorial1", "tutorial2", "tutorial3", "t1help", "t2help"}) m[n] = {280, 80};
        m["cursor"] = {20, 40};
        m["Layer 23"] = {96, 260};
        m["Layer 24"] = {96, 260};
        for (int i = 1; i <= 3; ++i) {
            m["btnSpeed" + std::to_string(i) + "U"] = {60, 60};
            m["btnSpeed" + std::to_string(i) + "H"] = {60, 60};
        }
        // The chained assignment gives both names the same size; further pairs below use the same
        // form.
        m["btnStartNowU"] = m["btnStartNowH"] = {120, 60};
        m["hudRange1"] = m["hudRange2"] = {360, 360};
        for (const char* n : {"hudMarkValid", "hudMarkMerge", "hudMarkRefused"}) m[n] = {48, 48};
        m["hudTier1"] = m["hudTier2"] = {24, 14};
        m["hudTierLabel1"] = m["hudTierLabel2"] = {80, 24};
        m["hudWaveCard"] = {90, 164};
        for (const char* n : {"Goblin", "GoblinKing", "BeachGoblin", "BeachGoblinKing", "Spiderling", "SpiderBoss",
                              "Yeti", "Wraith"})
            m[std::string("hudName") + n] = {160, 24};
        m["hudBossTag"] = {60, 24};
        m["hudDigits"] = {192, 24};
        m["hudBossBar"] = {300, 40};
        m["hudPlate"] = {64, 26};
        m["focusRingWide"] = {136, 76};
        m["controlsBG"] = {800, 600};
        for (const char* b : {"Controls", "Reset", "Blank"}) m[std::string("btn") + b + "U"] = m[std::string("btn") + b + "H"] = {120, 60};
        m["focusRingSquare"] = {76, 76};
        for (const char* layout : {"Xbox", "PlayStation", "Nintendo"})
            for (const char* g : {"A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB", "Dpad", "Stick"})
                m[std::string("pad") + layout + g] = {40, 40};
        return m;
    }();
    return sizes;
}

// Sprite sheets: cells across, cells down, drawn cell side.
struct Sheet { const char* name; int cols, rows, cell; };
// The whole image measures columns times cell by rows times cell, so GoblinWalking is 5 * 40 = 200
// by 2 * 40 = 80 world units. An entry here gets its size through ExpectedSize and its own run of
// SheetTest.
const Sheet kSheets[] = {
    {"GoblinWalking", 5, 2, 40},      {"GoblinAttack", 5, 2, 40},   {"GoblinBossWalk", 5, 2, 60},
    {"BeachGoblinWalking", 5, 2, 40}, {"BeachGoblinBossWalk", 5, 2, 60},
    {"SpiderWalk", 2, 2, 60},         {"SpiderAttack", 2, 2, 60},   {"BroodWalk", 2, 2, 60},
    {"YetiWalk", 4, 2, 60},           {"YetiAttack", 4, 2, 60},     {"WraithWalk", 4, 2, 100},
    {"ArcherT1", 4, 2, 40},           {"ArcherT2", 4, 2, 40},
};
// GoogleTest finds this overload by argument-dependent lookup and prints the sheet's name in
// messages instead of a dump of the struct's bytes.
void PrintTo(const Sheet& s, std::ostream* os) { *os << s.name; }

// Looks among the sheets first, then in the table of drawn sizes. Returns false and leaves the
// output untouched when neither knows the name.
bool ExpectedSize(const std::string& stem, Size& out) {
    for (const Sheet& s : kSheets)
        if (stem == s.name) {
            out = {s.cols * s.cell, s.rows * s.cell};
            return true;
        }
    // Uses find so that an unknown name is reported as such; a default 0 by 0 size would lead to a
    // division by zero in the caller's remainder checks.
    auto it = DrawnSizes().find(stem);
    if (it == DrawnSizes().end()) return false;
    out = it->second;
    return true;
}

// Cuts at the last dot. A name without a dot comes back whole, which lets TestName accept the bare
// names of the cover cases too.
std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// Pixels are four bytes each, row after row without padding. Width and height of 0 mean that
// decoding failed.
struct Image {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // No bounds check: x and y must lie inside the image. In an image 200 wide, pixel (3, 2) has
    // its alpha at (2 * 200 + 3) * 4 + 3 = 1615.
    unsigned alpha(int x, int y) const { return rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
};

Image Decode(const std::string& name) {
    Image img;
    // Resetting the image on failure discards any partial output, so the tests can rely on a width
    // of 0 as the sign of a failed decode.
    if (!ZKGfxDecodePngFile(ResourcePath(name).c_str(), img.rgba, img.w, img.h)) img = Image{};
    return img;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so "Layer 23.png"
// becomes "img_Layer_23". Two files that differ only in punctuation would collide.
std::string TestName(const std::string& name) {
    std::string out;
    for (char c : Stem(name)) out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return "img_" + out;
}

class ListedImageTest : public testing::TestWithParam<std::string> {};

TEST_P(ListedImageTest, IsProducedAsRgbaPngAtAMultipleOfItsDrawnSize) {
    const std::string& name = GetParam();
    const std::vector<unsigned char> bytes = ReadBytes(ResourcePath(name));
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together. Stopping
    // here when the file is shorter keeps the reads at 24 and 25 in range; those two bytes follow
    // the signature, the chunk's length and type, and the width and height.
    ASSERT_GE(bytes.size(), 33u) << name << " is missing or empty";
    // IHDR: bit depth 8, colour type 6 (RGBA), as authored, not merely convertible.
    EXPECT_EQ(bytes[24], 8) << name;
    EXPECT_EQ(bytes[25], 6) << name << " is not stored as RGBA";

    Image img = Decode(name);
    ASSERT_GT(img.w, 0) << name << " does not decode";
    Size drawn{};
    ASSERT_TRUE(ExpectedSize(Stem(name), drawn)) << "no drawn size known for " << name;
    // The two remainders alone would let a stretched file through: for a 120 by 60 button, 240 by
    // 60 leaves no remainder, but its scales are 2 and 1, so the comparison of quotients fails. A
    // 240 by 120 file passes everything.
    EXPECT_EQ(img.w % drawn.w, 0) << name << " is " << img.w << "x" << img.h;
    EXPECT_EQ(img.h % drawn.h, 0) << name << " is " << img.w << "x" << img.h;
    EXPECT_EQ(img.w / drawn.w, img.h / drawn.h) << name << " is not scaled evenly";
    EXPECT_GE(img.w / drawn.w, 1) << name;
    // This bound also limits the scale: Credit, drawn 8000 high, fits only at scale 1, while
    // loading, drawn 2000 wide, may go up to 4.
    EXPECT_LE(img.w, 8192) << name;
    EXPECT_LE(img.h, 8192) << name;
}

INSTANTIATE_TEST_SUITE_P(Resources, ListedImageTest, testing::ValuesIn(ListedPngs()),
                         [](const testing::TestParamInfo<std::string>& info) { return TestName(info.param); });

class SheetTest : public testing::TestWithParam<Sheet> {};

// Nearest sampling at a cell edge may pick the neighbour's first column, so every cell keeps a
// clear rim, and every cell holds a figure (no blank frame in the cycle).
TEST_P(SheetTest, EveryCellHasAClearRimAndAFigure) {
    const Sheet& s = GetParam();
    Image img = Decode(std::string(s.name) + ".png");
    // A sheet that failed to decode is 0 by 0 and passes both remainder checks. The pixel loops
    // then never run, and each cell fails the figure check below because 0 is not greater than 0.
    ASSERT_EQ(img.w % s.cols, 0) << s.name;
    ASSERT_EQ(img.h % s.rows, 0) << s.name;
    const int cw = img.w / s.cols, ch = img.h / s.rows;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            // Top left pixel of the cell. With 40-pixel cells, column 3 of row 1 starts at (120,
            // 40).
            const int x0 = c * cw, y0 = r * ch;
            unsigned rim = 0;
            // This loop covers the cell's top and bottom rows, the next one its left and right
            // columns. Keeping the maximum means a single faint pixel on the rim is enough to
            // fail.
            for (int i = 0; i < cw; ++i) rim = std::max({rim, img.alpha(x0 + i, y0), img.alpha(x0 + i, y0 + ch - 1)});
            for (int j = 0; j < ch; ++j) rim = std::max({rim, img.alpha(x0, y0 + j), img.alpha(x0 + cw - 1, y0 + j)});
            EXPECT_EQ(rim, 0u) << s.name << " cell (" << c << ", " << r << ") touches its edge";
            // Counts only nearly solid pixels, so a faint haze does not pass for a figure. A 40 by
            // 40 cell needs more than 1600 / 20 = 80 of them.
            int opaque = 0;
            for (int j = 0; j < ch; ++j)
                for (int i = 0; i < cw; ++i) opaque += img.alpha(x0 + i, y0 + j) > 200;
            EXPECT_GT(opaque, cw * ch / 20) << s.name << " cell (" << c << ", " << r << ") is nearly empty";
        }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetTest, testing::ValuesIn(kSheets),
                         [](const testing::TestParamInfo<Sheet>& info) { return std::string(info.param.name); });

// How each image meets what lies under it.
enum class Cover { Opaque, SeeThroughEdges, ClearCorners };
struct CoverCase { const char* name; Cover cover; };
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

const CoverCase kCovers[] = {
    // Drawn over black (the splash logos even without blending): nothing may be left transparent.
    {"BG", Cover::Opaque}, {"BG3", Cover::Opaque}, {"BG4", Cover::Opaque}, {"BG5", Cover::Opaque},
    {"BG6", Cover::Opaque}, {"MenuBG", Cover::Opaque}, {"howtoplay", Cover::Opaque}, {"NextScreen", Cover::Opaque},
    {"Credit", Cover::Opaque}, {"Marrowlyn_Logo_CMYK-RED", Cover::Opaque}, {"CrowfenLogo", Cover::Opaque},
    // Overlays: the game stays visible round the panel.
    {"pauseM", Cover::SeeThroughEdges}, {"cfmBG", Cover::SeeThroughEdges}, {"optionBG", Cover::SeeThroughEdges},
    {"WinScreen", Cover::SeeThroughEdges}, {"LoseScreen", Cover::SeeThroughEdges},
    // Objects that are not rectangles.
    {"btnResumeU", Cover::ClearCorners}, {"btnContinueH", Cover::ClearCorners}, {"btn1U", Cover::ClearCorners},
    {"btn6H", Cover::ClearCorners}, {"btnLock", Cover::ClearCorners}, {"button-pauseH", Cover::ClearCorners},
    {"LeafColoured", Cover::ClearCorners}, {"LeafBG", Cover::ClearCorners}, {"crystal", Cover::ClearCorners},
    {"cloud1", Cover::ClearCorners}, {"cloud2", Cover::ClearCorners}, {"cloud3", Cover::ClearCorners},
    {"cursor", Cover::ClearCorners}, {"3star", Cover::ClearCorners}, {"1", Cover::ClearCorners},
    {"s", Cover::ClearCorners}, {"wave3", Cover::ClearCorners}, {"tutorial1", Cover::ClearCorners},
    {"Layer 24", Cover::ClearCorners}, {"Layer 23", Cover::ClearCorners}, {"howtoplayPause", Cover::ClearCorners},
    // Drawn over the board, which must show round them.
    {"btnSpeed3H", Cover::ClearCorners}, {"btnStartNowU", Cover::ClearCorners}, {"hudRange1", Cover::ClearCorners},
    {"hudMarkRefused", Cover::ClearCorners}, {"hudBossBar", Cover::ClearCorners},
};

class CoverTest : public testing::TestWithParam<CoverCase> {};

TEST_P(CoverTest, MatchesWhatIsDrawnBeneath) {
    const CoverCase& c = GetParam();
    Image img = Decode(std::string(c.name) + ".png");
    ASSERT_GT(img.w, 0) << c.name;
    // The far corners use width - 1 and height - 1, which are valid indices only because an empty
    // image was stopped above.
    const int corners[4][2] = {{0, 0}, {img.w - 1, 0}, {0, img.h - 1}, {img.w - 1, img.h - 1}};
    switch (c.cover) {
        case Cover::Opaque: {
            // Starts at the maximum and can only fall, so one pixel at 254 anywhere fails the
            // image.
            unsigned lowest = 255;
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x) lowest = std::min(lowest, img.alpha(x, y));
            EXPECT_EQ(lowest, 255u) << c.name;
            break;
        }
        // Corners may be partly transparent here, so a dimming veil round the panel passes; only
        // the centre pixel must be solid. ClearCorners below is stricter and wants exactly 0.
        case Cover::SeeThroughEdges:
            for (auto& p : corners) EXPECT_LT(img.alpha(p[0], p[1]), 255u) << c.name;
            EXPECT_EQ(img.alpha(img.w / 2, img.h / 2), 255u) << c.name << " has no solid panel in the middle";
            break;
        case Cover::ClearCorners:
            for (auto& p : corners) EXPECT_EQ(img.alpha(p[0], p[1]), 0u) << c.name;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, CoverTest, testing::ValuesIn(kCovers),
                         [](const testing::TestParamInfo<CoverCase>& info) { return TestName(info.param.name); });

// The Help button at (300, 120) must stay visible over the open help panel, drawn 700 by 500 at the centre.
TEST(HelpPanelTest, LeavesThePauseHelpButtonUncovered) {
    Image img = Decode("howtoplayPause.png");
    ASSERT_GT(img.w, 0);
    // Pixels per world unit, so the region below holds at any scale: a file 1400 wide gives 2.
    const double k = img.w / 700.0;
    unsigned covered = 0;
    // With (300, 120) measured from the centre and y pointing up, the button's middle falls at
    // (350 + 300, 250 - 120) = (650, 130) in the panel. Being 120 by 60, it spans x 590 to 710 and
    // y 100 to 160. The panel ends at 700, hence the loop to the image's right edge.
    for (int y = int(100 * k); y < int(160 * k); ++y)
        for (int x = int(590 * k); x < img.w; ++x) covered = std::max(covered, img.alpha(x, y));
    EXPECT_EQ(covered, 0u);
}

// A highlighted button keeps the plain one's size but must look different at a glance.
TEST(ButtonPairTest, HighlightedImagesDifferVisiblyFromPlainOnes) {
    // Holds names without the "U.png" ending, so "btnResumeU.png" is stored as "btnResume" and
    // either partner's name can be rebuilt from it.
    std::set<std::string> plain;
    for (const std::string& n : ListedPngs())
        if (EndsWith(n, "U.png")) plain.insert(n.substr(0, n.size() - 5));
    ASSERT_FALSE(plain.empty());
    for (const std::string& stem : plain) {
        Image u = Decode(stem + "U.png"), h = Decode(stem + "H.png");
        ASSERT_GT(u.w, 0) << stem;
        // Equal sizes let the byte loop below index both images alike. A highlighted file that is
        // missing decodes to width 0 and is caught here.
        ASSERT_EQ(u.w, h.w) << stem;
        ASSERT_EQ(u.h, h.h) << stem;
        // Averages the difference over all bytes, alpha included. A change of 30 in the three
        // colour channels on half the pixels gives 30 * 3 / 4 / 2 = 11.25 and passes; on a quarter
        // of them, 5.6 fails.
        double diff = 0;
        for (size_t i = 0; i < u.rgba.size(); ++i) diff += std::abs(int(u.rgba[i]) - int(h.rgba[i]));
        EXPECT_GT(diff / double(u.rgba.size()), 8.0) << stem << "H looks like " << stem << "U";
    }
}

// Assembles the value by shifts, so the result does not depend on the host's byte order. Each byte
// is widened first because shifting a promoted int by 24 could reach its sign bit. The caller must
// ensure that four bytes exist at the position.
uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(IconTest, IsAnIcoWithA32PixelPngOfTheCrystal) {
    const std::vector<unsigned char> ico = ReadBytes(ResourcePath("crystal.ico"));
    // A 6-byte header plus one 16-byte directory entry; every fixed position read below lies
    // within these 22 bytes.
    ASSERT_GE(ico.size(), 22u);
    EXPECT_EQ(ico[0] | ico[1] << 8, 0);  // reserved
    EXPECT_EQ(ico[2] | ico[3] << 8, 1);  // icon, not cursor
    ASSERT_EQ(ico[4] | ico[5] << 8, 1);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    // The only entry starts at byte 6, with the data size 8 bytes into it and the data offset 12
    // bytes into it.
    const uint32_t size = Le32(ico, 14), offset = Le32(ico, 18);
    // Must hold before decoding, since the decoder is handed a pointer into this buffer and the
    // length the file claims.
    ASSERT_LE(size_t(offset) + size, ico.size());
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ZKGfxDecodePng(ico.data() + offset, size, rgba, w, h, "crystal.ico"));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(rgba[3], 0u) << "the icon's corner should be transparent";
    // Alpha of pixel (16, 16), with the row length of 32 written into the index.
    EXPECT_EQ(rgba[(16 * 32 + 16) * 4 + 3], 255u) << "the icon's centre should be solid crystal";
}

TEST(ResourceSetTest, StaysWithinItsSizeBudget) {
    // The iterator does not descend into subfolders, so only files directly in the resources
    // folder count towards the 60 million bytes.
    uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(ZK_RESOURCES_DIR))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, uintmax_t(60) * 1000 * 1000);
}

TEST(ResourceSetTest, RepoCopyOfTheListMatchesTheSharedOne) {
    const std::string shared = std::string(ZK_TEST_SOURCE_DIR) + "/../shared/resources.txt";
    if (!fs::exists(shared)) GTEST_SKIP() << "no shared list here";
    // Names the repo's copy directly, because ListPath would return the shared list here and
    // compare it with itself.
    const auto a = ReadList(shared), b = ReadList(std::string(ZK_TEST_SOURCE_DIR) + "/tests/assets/resources.txt");
    // Compared as sets: order and repeated lines do not matter, but a name found in only one list
    // fails.
    EXPECT_EQ(std::set<std::string>(a.begin(), a.end()), std::set<std::string>(b.begin(), b.end()));
}

}  // namespace

namespace {

// The range ring is drawn 360 units across round a tower; its rim must end where a tower stops seeing:
// squared distance 30000 from the centre.
TEST(RangeRingTest, RimEndsAtTheTowerRange) {
    for (const char* name : {"hudRange1.png", "hudRange2.png"}) {
        Image img = Decode(name);
        ASSERT_GT(img.w, 0) << name;
        const double unitsPerPixel = 360.0 / img.w;
        const int y = img.h / 2;
        // The scan runs from the centre to the right edge along the middle row and keeps the last
        // pixel more than half opaque, so gaps inside the ring do no harm. It stays -1 if there is
        // none.
        int outer = -1;
        for (int x = img.w / 2; x < img.w; ++x)
            if (img.alpha(x, y) > 128) outer = x;
        ASSERT_GE(outer, 0) << name << " has no rim";
        // Adding 1 measures to the pixel's outer edge. In a file 720 wide, a last pixel of 705
        // gives (706 - 360) * 0.5 = 173.0, within 1 of the expected 173.2.
        const double radius = (outer + 1 - img.w / 2.0) * unitsPerPixel;
        EXPECT_NEAR(radius, std::sqrt(30000.0), 1.0) << name;
    }
}

}  // namespace
