// GraphicsTextTest.cpp -- fonts and ZKGfxPrint: glyph pixels, bounds, restored state, literal percent signs.
#include <string>

#include "GraphicsTestSupport.h"

namespace {

class TextTest : public GfxFrameTest {
protected:
    void SetUp() override {
        GfxFrameTest::SetUp();
        if (HasFatalFailure()) return;
        font = ZKGfxCreateFont("No Such Face At All", 24, false, false);
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    }
    void TearDown() override {
        ZKGfxDestroyFont(font);
        GfxFrameTest::TearDown();
    }
    // The window's pixels after clearing and printing one text at (x, y) in green.
    std::vector<unsigned char> Render(const char* text, int x = -300, int y = 0) {
        ZKGfxStart();
        ZKGfxPrint(font, text, x, y, 0.0f, 1.0f, 0.0f);
        return ReadFrame();
    }
    ZKGfxFont font = 0;
};

TEST_F(TextTest, GlyphsArePaintedInTextColourAtTheBaseLine) {
    ASSERT_NE(font, 0u);
    const std::vector<unsigned char> pixels = Render("HHHH", -300, 0);
    int lit = 0, minX = 800, maxX = -1, minY = 600, maxY = -1;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const unsigned char* p = &pixels[size_t(y * 800 + x) * 4];
            if ((p[0] | p[1] | p[2]) == 0) continue;
            ++lit;
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 255);
            EXPECT_EQ(p[2], 0);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    EXPECT_GT(lit, 100);
    // Left end of the base line at world (-300, 0) = pixel (100, 300); capitals stand on it.
    EXPECT_GE(minX, 100);
    EXPECT_LE(minX, 104);
    EXPECT_EQ(minY, 300);
    EXPECT_GE(maxY - minY, 12);
    EXPECT_LE(maxY - minY, 24);
}

TEST_F(TextTest, ViewportAndViewAreRestoredAfterPrint) {
    ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    ZKGfxPrint(font, "text", 0, 0, 1.0f, 0.0f, 0.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    EXPECT_EQ(gZKRenderMode, ZK_RENDER_MODE_COLOR);

    // A mesh drawn next lands where it would without the text, in its own colour.
    ZKGfxStart();
    ZKGfxVertexList* quad = MakeQuad(0xFF0000FFu);
    SetScaleAt(200.0f, -100.0f, 1.0f, 1.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    EXPECT_TRUE(RgbNear(ReadPixel(600, 200), 0, 0, 255, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(598, 198), 0, 0, 0, 0));
    ZKGfxMeshFree(quad);
}

TEST_F(TextTest, PercentSignsAndForeignCodesArePrintedLiterally) {
    const std::vector<unsigned char> single = Render("50% off");
    EXPECT_GT(LitPixels(single), 0);
    EXPECT_EQ(Render("50%% off"), single);
    EXPECT_EQ(Render("5\x01" "0% \xff\x80off"), single);
    // printf directives are not interpreted: this must neither crash nor read arguments.
    EXPECT_GT(LitPixels(Render("%s%n%d%x%p")), 0);
    // Longer than 255 characters: drawn cut, nothing overruns.
    const std::string longText(2000, 'W');
    Render(longText.c_str(), -1100);
}

struct BoundsCase {
    const char* name;
    int x, y;
    bool drawn;
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
class PrintBoundsTest : public TextTest, public ::testing::WithParamInterface<BoundsCase> {};

// Drawing leaves the blend colour at 0; a refused position leaves it as it was.
TEST_P(PrintBoundsTest, DrawsOnlyWithinBounds) {
    const BoundsCase& c = GetParam();
    ZKGfxSetBlendColor(0.5f, 0.5f, 0.5f, 0.5f);
    ZKGfxPrint(font, "x", c.x, c.y, 1.0f, 1.0f, 1.0f);
    const GLuint program = gZKShaderPrograms[ZK_RENDER_MODE_COLOR];
    float blend[4] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "uBlendColor"), blend);
    EXPECT_EQ(blend[3], c.drawn ? 0.0f : 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Window800x600, PrintBoundsTest,
                         ::testing::Values(BoundsCase{"RightEdgeIn", 399, 0, true},
                                           BoundsCase{"RightEdgeOut", 400, 0, false},
                                           BoundsCase{"FarLeftIn", -1199, 0, true},
                                           BoundsCase{"FarLeftOut", -1200, 0, false},
                                           BoundsCase{"TopEdgeIn", 0, 299, true},
                                           BoundsCase{"TopEdgeOut", 0, 300, false},
                                           BoundsCase{"FarBottomIn", 0, -899, true},
                                           BoundsCase{"FarBottomOut", 0, -900, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, TextStartingLeftOfTheViewShowsItsVisiblePart) {
    const std::string text(40, 'M');
    EXPECT_GT(LitPixels(Render(text.c_str(), -500, 0)), 0);
}

TEST_F(TextTest, TextWidthIsTheAdvanceOverThePrintedGlyphs) {
    const float one = ZKGfxTextWidth(font, "H");
    ASSERT_GT(one, 4.0f);
    EXPECT_FLOAT_EQ(ZKGfxTextWidth(font, "HHHH"), 4.0f * one);
    // Measured over what is drawn: skipped codes add nothing, "%%" is one sign.
    EXPECT_FLOAT_EQ(ZKGfxTextWidth(font, "H\x01\xff"), one);
    EXPECT_FLOAT_EQ(ZKGfxTextWidth(font, "%%"), ZKGfxTextWidth(font, "%"));
    EXPECT_EQ(ZKGfxTextWidth(font, nullptr), 0.0f);
    EXPECT_EQ(ZKGfxTextWidth(0, "H"), 0.0f);

    // The lit pixels of "HHHH" printed from x = -300 (pixel 100) end within its width.
    const std::vector<unsigned char> pixels = Render("HHHH", -300, 0);
    int maxX = -1;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const unsigned char* p = &pixels[size_t(y * 800 + x) * 4];
            if ((p[0] | p[1] | p[2]) != 0) maxX = std::max(maxX, x);
        }
    }
    EXPECT_GT(float(maxX - 100), 3.0f * one);
    EXPECT_LT(float(maxX - 100), 4.0f * one);
}

TEST_F(TextTest, NullTextDrawsNothing) {
    ZKGfxSetBlendColor(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(LitPixels(Render(nullptr)), 0);
}

}  // namespace
