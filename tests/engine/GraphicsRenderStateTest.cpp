// GraphicsRenderStateTest.cpp -- projection, camera, render and blend modes, colour uniforms, read back from real frames.
#include <SDL.h>
#include <unistd.h>

#include <string>

#include "GraphicsTestSupport.h"
#include "zorvik/ZKSystem.h"

namespace {

using RenderStateTest = GfxFrameTest;

// Draws a 2 by 2 quad of one colour centred on (x, y) in colour mode.
void DrawDot(ZKGfxVertexList* quad, float x, float y) {
    // The mode goes first because the transform is a uniform of the program in use; set under
    // another mode it would not reach the colour program.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    SetScaleAt(x, y, 1.0f, 1.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
}

TEST_F(RenderStateTest, WorldCornersLandOnViewportCorners) {
    EXPECT_EQ(ZKGfxGetWinMaxX(), 400.0f);
    EXPECT_EQ(ZKGfxGetWinMinX(), -400.0f);
    EXPECT_EQ(ZKGfxGetWinMaxY(), 300.0f);
    EXPECT_EQ(ZKGfxGetWinMinY(), -300.0f);
    ZKGfxVertexList* red = MakeQuad(0xFFFF0000u);
    ZKGfxVertexList* blue = MakeQuad(0xFF0000FFu);
    // The dot spans world x 398 to 400, which is pixels 798 and 799, and likewise rows 598 and
    // 599. The blue one covers pixels 0 and 1, so (797, 597) and (2, 2) are the nearest diagonal
    // neighbours that must stay black.
    DrawDot(red, 399.0f, 299.0f);
    DrawDot(blue, -399.0f, -299.0f);
    EXPECT_TRUE(RgbNear(ReadPixel(799, 599), 255, 0, 0, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(0, 0), 0, 0, 255, 0));
    // Just outside each dot stays the background.
    EXPECT_TRUE(RgbNear(ReadPixel(797, 597), 0, 0, 0, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(2, 2), 0, 0, 0, 0));
    ZKGfxMeshFree(red);
    ZKGfxMeshFree(blue);
}

TEST_F(RenderStateTest, ModeChangeUploadsOnlyOnChangeAndAgainAfterFrameEnd) {
    // SetUp leaves a mode selected. Going to mode 0 first makes the next call a real change.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
    // The counters keep running from test to test, so a snapshot is taken and differences are
    // compared.
    const ZKGfxCounters before = gZKGfxCounters;
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    EXPECT_EQ(gZKGfxCounters.programSwitches - before.programSwitches, 1u);
    EXPECT_EQ(gZKGfxCounters.matrixUploads - before.matrixUploads, 1u);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(GLuint(program), gZKShaderPrograms[ZK_RENDER_MODE_TEXTURE]);

    ZKGfxSetRenderMode(7);  // not a mode: nothing happens
    EXPECT_EQ(gZKRenderMode, ZK_RENDER_MODE_TEXTURE);

    // The frame end releases the program. The same mode asked for in the next frame must then
    // upload the matrices again, although gZKRenderMode named it last.
    ZKGfxEnd();
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    ZKGfxStart();
    const ZKGfxCounters afterEnd = gZKGfxCounters;
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    EXPECT_EQ(gZKGfxCounters.matrixUploads - afterEnd.matrixUploads, 1u);
}

TEST_F(RenderStateTest, CameraMovesAtNextModeChangeOnly) {
    ZKGfxVertexList* white = MakeQuad(0xFFFFFFFFu);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    // The world bounds follow the camera at once (-400 + 100 = -300), while the matrix used for
    // drawing stays as uploaded until a mode change sends a new one.
    ZKGfxSetCamPosition(100.0f, 50.0f);
    EXPECT_EQ(ZKGfxGetWinMinX(), -300.0f);
    EXPECT_EQ(ZKGfxGetWinMaxX(), 500.0f);
    EXPECT_EQ(ZKGfxGetWinMinY(), -250.0f);
    EXPECT_EQ(ZKGfxGetWinMaxY(), 350.0f);
    float cx = 0.0f, cy = 0.0f;
    ZKGfxGetCamPosition(&cx, &cy);
    EXPECT_EQ(cx, 100.0f);
    EXPECT_EQ(cy, 50.0f);

    // Same mode: the old view still holds, world (100, 50) is 100, 50 pixels off centre.
    DrawDot(white, 100.0f, 50.0f);
    EXPECT_TRUE(RgbNear(ReadPixel(500, 350), 255, 255, 255, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(400, 300), 0, 0, 0, 0));

    // A new frame makes the mode call inside DrawDot count as a change, which uploads the moved
    // view. World (100, 50) is now the camera position and lands on the centre pixel.
    ZKGfxEnd();
    ZKGfxStart();
    DrawDot(white, 100.0f, 50.0f);
    EXPECT_TRUE(RgbNear(ReadPixel(400, 300), 255, 255, 255, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(500, 350), 0, 0, 0, 0));
    ZKGfxMeshFree(white);
}

// One colour-mode quad of vertex colour (0.4, 0.6, 0.8) drawn over a grey background.
struct ColorCase {
    // Serves both as the suffix of the test name and as the text printed for the parameter.
    const char* name;
    float tint[4];
    // The first three values are a colour and the fourth its weight: 0 keeps the vertex colour, 1
    // replaces it. The tint is multiplied in afterwards.
    float blend[4];
    // Multiplies the vertex alpha together with the tint alpha. It shows in the pixel when a blend
    // mode is on.
    float transparency;
    int blendMode;
    Rgba expected;
};
// GoogleTest finds this overload by argument lookup and uses it in failure messages in place of a
// dump of the struct's bytes.
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorUniformTest : public GfxFrameTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorUniformTest, PixelMatchesShaderFormula) {
    const ColorCase& c = GetParam();
    // SetUp has already started a frame over black. The new colour needs another ZKGfxStart to
    // reach the pixels, and 0.2 * 255 = 51 is the background the blended cases build on.
    ZKGfxSetBackgroundColor(0.2f, 0.2f, 0.2f);
    ZKGfxStart();
    ZKGfxVertexList* quad = MakeQuad(0xFF6699CCu);  // (0.4, 0.6, 0.8), opaque
    // Must come before the tint, blend colour and transparency, since those setters write to the
    // program in use.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetBlendMode(c.blendMode);
    ZKGfxSetTintColor(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
    ZKGfxSetBlendColor(c.blend[0], c.blend[1], c.blend[2], c.blend[3]);
    ZKGfxSetTransparency(c.transparency);
    SetScaleAt(0.0f, 0.0f, 50.0f, 50.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    EXPECT_TRUE(RgbNear(ReadPixel(400, 300), c.expected[0], c.expected[1], c.expected[2]));
    EXPECT_TRUE(RgbNear(ReadPixel(200, 100), 51, 51, 51));  // background untouched
    ZKGfxMeshFree(quad);
}

// Expected values follow from vertex colour (102, 153, 204) over background 51. Half alpha gives
// 0.5 * 102 + 0.5 * 51 = 76.5, so 77; adding at half gives 0.5 * 153 + 51 = 127.5, so 128; adding
// at full strength gives 204 + 51 = 255 in blue, the top of the range. The tolerance of 2 in
// RgbNear absorbs the rounding.
INSTANTIATE_TEST_SUITE_P(
    Formula, ColorUniformTest,
    ::testing::Values(
        ColorCase{"Plain", {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f, ZK_BLEND_MODE_NONE, {102, 153, 204, 0}},
        ColorCase{"TintPerChannel", {0.5f, 1, 0, 1}, {0, 0, 0, 0}, 1.0f, ZK_BLEND_MODE_NONE, {51, 153, 0, 0}},
        ColorCase{"BlendWeightZeroKeepsColour", {1, 1, 1, 1}, {1, 0, 0, 0}, 1.0f, ZK_BLEND_MODE_NONE, {102, 153, 204, 0}},
        ColorCase{"BlendWeightOneReplacesColour", {1, 1, 1, 1}, {1, 0, 0.5f, 1}, 1.0f, ZK_BLEND_MODE_NONE, {255, 0, 128, 0}},
        ColorCase{"BlendColourTimesTint", {0.5f, 1, 1, 1}, {1, 1, 0, 1}, 1.0f, ZK_BLEND_MODE_NONE, {128, 255, 0, 0}},
        // Alpha comes from vertex * transparency * tint alpha, never from the blend colour.
        ColorCase{"BlendColourKeepsOwnAlpha", {1, 1, 1, 1}, {1, 1, 1, 1}, 0.5f, ZK_BLEND_MODE_ALPHA, {153, 153, 153, 0}},
        ColorCase{"TransparencyHalfAlphaBlend", {1, 1, 1, 1}, {0, 0, 0, 0}, 0.5f, ZK_BLEND_MODE_ALPHA, {77, 102, 128, 0}},
        ColorCase{"TintAlphaHalfAlphaBlend", {1, 1, 1, 0.5f}, {0, 0, 0, 0}, 1.0f, ZK_BLEND_MODE_ALPHA, {77, 102, 128, 0}},
        ColorCase{"AdditiveHalf", {1, 1, 1, 1}, {0, 0, 0, 0}, 0.5f, ZK_BLEND_MODE_ADD, {102, 128, 153, 0}},
        ColorCase{"AdditiveSaturates", {1, 1, 1, 1}, {0, 0, 0, 0}, 1.0f, ZK_BLEND_MODE_ADD, {153, 204, 255, 0}},
        // Blending off: transparency does not show.
        ColorCase{"TransparencyWithoutBlending", {1, 1, 1, 1}, {0, 0, 0, 0}, 0.0f, ZK_BLEND_MODE_NONE, {102, 153, 204, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderStateTest, UniformsBelongToTheirProgram) {
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    // This zero tint stays in the texture program after the test. SetUp writes both programs'
    // uniforms afresh, so it does not leak into the next one.
    ZKGfxSetTintColor(0.0f, 0.0f, 0.0f, 0.0f);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetTintColor(0.25f, 0.5f, 0.75f, 1.0f);
    float tint[4] = {};
    // glGetUniformfv takes the program by name, so the texture program can be read while the
    // colour program is in use.
    glGetUniformfv(gZKShaderPrograms[ZK_RENDER_MODE_TEXTURE],
                   glGetUniformLocation(gZKShaderPrograms[ZK_RENDER_MODE_TEXTURE], "uTintColor"), tint);
    EXPECT_EQ(tint[0], 0.0f);  // the texture program's tint is untouched
    glGetUniformfv(gZKShaderPrograms[ZK_RENDER_MODE_COLOR],
                   glGetUniformLocation(gZKShaderPrograms[ZK_RENDER_MODE_COLOR], "uTintColor"), tint);
    EXPECT_EQ(tint[1], 0.5f);

    // In mode 0 the setters reach no program and raise no error.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
    // Zero differs from the 0.5 stored in green before, so a write that reached the colour program
    // after all would show in the last check.
    ZKGfxSetTintColor(0.0f, 0.0f, 0.0f, 0.0f);
    ZKGfxSetBlendColor(1.0f, 1.0f, 1.0f, 1.0f);
    ZKGfxSetTransparency(0.0f);
    ZKGfxSetPosition(5.0f, 5.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glGetUniformfv(gZKShaderPrograms[ZK_RENDER_MODE_COLOR],
                   glGetUniformLocation(gZKShaderPrograms[ZK_RENDER_MODE_COLOR], "uTintColor"), tint);
    EXPECT_EQ(tint[1], 0.5f);
}

TEST_F(RenderStateTest, UnknownBlendModeChangesNothing) {
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ADD);
    // Both the enable flag and the destination factor are checked, since a mode number outside the
    // known ones could disturb either. The second half repeats this from the off state with a
    // negative number.
    ZKGfxSetBlendMode(5);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(dst, GL_ONE);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
    ZKGfxSetBlendMode(-1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(RenderStateTest, Transform3DIsReadRowByRow) {
    ZKGfxVertexList* white = MakeQuad(0xFFFFFFFFu);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    // The translation sits at the end of each row, in elements 3 and 7. Read column by column it
    // would end up in the bottom row and the quad would miss pixel (200, 400).
    const float m[16] = {1, 0, 0, -200,  //
                         0, 1, 0, 100,   //
                         0, 0, 1, 0,     //
                         0, 0, 0, 1};
    ZKGfxSetTransform3D(m);
    ZKGfxMeshDraw(white, ZK_MESH_DRAW_TRIANGLES);
    // Replaces the matrix instead of adding to it: the quad lands at 400 + 150, 300 - 100. Added
    // up, the two moves would have put it at (350, 300).
    ZKGfxSetPosition(150.0f, -100.0f);
    ZKGfxMeshDraw(white, ZK_MESH_DRAW_TRIANGLES);
    EXPECT_TRUE(RgbNear(ReadPixel(200, 400), 255, 255, 255, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(550, 200), 255, 255, 255, 0));
    ZKGfxMeshFree(white);
}

TEST(GraphicsFatal, PendingGLErrorAtFrameEndPrintsAndExitsWithOne) {
    // The threadsafe style starts the test binary anew for the child, so the child opens its own
    // window and GL context instead of inheriting the parent's through a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit codes tell the outcomes apart: 3 means the engine did not start, 0 that the frame
    // end let the error pass, and 1 together with the message is what the test wants. 0x0500 in
    // the message is the GL_INVALID_ENUM raised by glEnable.
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the message goes to standard output; the matcher reads stderr
            if (!TestEngineStart()) std::exit(3);
            ZKGfxStart();
            glEnable(0xFFFF);  // GL_INVALID_ENUM
            ZKGfxEnd();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "CHECK_GL_ERROR:\nLine: [0-9]+\nFunc: ZKGfxEnd\nFile: .*ZKGraphics.cpp\nCode: 0x00000500\nMesg: \n");
}

TEST(GraphicsLifecycle, InitWithoutWindowFailsAndExitIsSafeTwice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each failing step has its own exit code: 2 if a null window is accepted, 3 if the engine
    // does not start, 4 if a shader program name is left after the exit.
    EXPECT_EXIT(
        {
            if (ZKGfxInitOnWindow(nullptr, 800, 600) != 0) std::exit(2);
            ZKGfxExit();  // nothing was opened
            if (!TestEngineStart()) std::exit(3);
            ZKGfxExit();
            ZKGfxExit();
            ZKGfxStart();  // after exit the frame brackets touch no GL
            ZKGfxEnd();
            std::exit(gZKShaderPrograms[1] == 0 && gZKShaderPrograms[2] == 0 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// Fullscreen on the test screen (larger than the window): the viewport grows to the screen and
// the world rectangle stays 800 by 600.
TEST_F(RenderStateTest, FullscreenStretchesWorldOverScreen) {
    // The fixture's frame is closed before the window changes size. Each way out of this test must
    // start one again, because TearDown ends it.
    ZKGfxEnd();
    ZKToogleFullScreen(true);
    // On a screen no larger than the window there is no stretch to measure. The window mode is put
    // back before skipping, since later tests may run in the same process.
    if (gZKWinScaleX <= 1.0f || gZKWinScaleY <= 1.0f) {
        ZKToogleFullScreen(false);
        ZKGfxStart();
        GTEST_SKIP() << "screen not larger than the window";
    }
    // Let the X server resize the window and the GL drawable follow.
    for (int i = 0; i < 5; ++i) {
        ZKSysUpdate();
        ZKGfxStart();
        ZKGfxEnd();
        // Five rounds of 20 ms allow about a tenth of a second for the resize.
        SDL_Delay(20);
    }
    ZKGfxStart();
    ZKGfxVertexList* red = MakeQuad(0xFFFF0000u);
    ZKGfxVertexList* blue = MakeQuad(0xFF0000FFu);
    DrawDot(red, 399.0f, 299.0f);
    DrawDot(blue, -399.0f, -299.0f);
    // The real viewport is read from GL because the screen size is not known beforehand; the far
    // corner pixel is then derived from it.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], int(800.0f * gZKWinScaleX));
    EXPECT_EQ(viewport[3], int(600.0f * gZKWinScaleY));
    EXPECT_TRUE(RgbNear(ReadPixel(viewport[2] - 1, viewport[3] - 1), 255, 0, 0, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(0, 0), 0, 0, 255, 0));
    // The bounds are world units and do not grow with the viewport.
    EXPECT_EQ(ZKGfxGetWinMaxX(), 400.0f);
    EXPECT_EQ(ZKGfxGetWinMinY(), -300.0f);
    ZKGfxMeshFree(red);
    ZKGfxMeshFree(blue);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Same order on the way back: close the frame, leave fullscreen, then open a frame for
    // TearDown to end.
    ZKGfxEnd();
    ZKToogleFullScreen(false);
    EXPECT_EQ(gZKWinScaleX, 1.0f);
    ZKGfxStart();
}

}  // namespace
