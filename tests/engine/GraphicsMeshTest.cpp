// GraphicsMeshTest.cpp -- the pending list, mesh buffers, draw modes and the immediate line.
#include <string>

#include "GraphicsTestSupport.h"

namespace {

using MeshTest = GfxFrameTest;

// Six vertices go in as two triangles and come back out of the three buffers of the mesh:
// positions, colours and texture coordinates, each tightly packed in the order added.
TEST_F(MeshTest, MeshEndTakesEveryPendingVertexAndEmptiesTheList) {
    ZKGfxTriAdd(0, 0, 0xFF00FF80u, 0.1f, 0.2f, 1, 0, 0x80FFFFFFu, 0.3f, 0.4f, 0, 1, 0, 0.5f, 0.6f);
    ZKGfxTriAdd(1, 1, 0, 0, 0, 2, 2, 0, 0, 0, 3, 3, 0, 0, 0);
    EXPECT_EQ(ZKGfxPendingVertexCount(), 6u);
    ZKGfxVertexList* mesh = ZKGfxMeshEnd();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount, 6u);
    EXPECT_EQ(ZKGfxPendingVertexCount(), 0u);

    // Three floats a vertex, so 6 vertices give 18: index 3 is the x of vertex 1 and index 15 the
    // x of vertex 5. ZKGfxTriAdd takes no z, so the zero at index 5 is filled in.
    const std::vector<float> pos = BufferFloats(mesh->buffers[0], 18);
    EXPECT_EQ(pos[3], 1.0f);
    EXPECT_EQ(pos[5], 0.0f);  // z
    EXPECT_EQ(pos[15], 3.0f);
    // Colours go in as 0xAARRGGBB and are stored as red, green, blue, alpha from 0 to 1:
    // 0xFF00FF80 becomes 0, 1, 128/255, 1, and the 0x80 alpha of vertex 1 lands at index 7.
    const std::vector<float> col = BufferFloats(mesh->buffers[1], 8);
    EXPECT_FLOAT_EQ(col[0], 0.0f);
    EXPECT_FLOAT_EQ(col[1], 1.0f);
    EXPECT_FLOAT_EQ(col[2], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(col[3], 1.0f);
    EXPECT_FLOAT_EQ(col[4], 1.0f);
    EXPECT_FLOAT_EQ(col[7], 128.0f / 255.0f);
    const std::vector<float> uv = BufferFloats(mesh->buffers[2], 6);
    EXPECT_EQ(uv[0], 0.1f);
    EXPECT_EQ(uv[5], 0.6f);

    // Ending with nothing pending still gives a mesh, not null, which can be drawn and freed like
    // any other.
    ZKGfxVertexList* empty = ZKGfxMeshEnd();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->vertexCount, 0u);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxMeshDraw(empty, ZK_MESH_DRAW_TRIANGLES);
    ZKGfxMeshFree(empty);
    ZKGfxMeshFree(mesh);
}

TEST_F(MeshTest, VertexAddAndResetShareThePendingList) {
    ZKGfxVertexAdd(1, 2, 0xFFFFFFFFu, 0, 0);
    ZKGfxVertexAdd(3, 4, 0xFFFFFFFFu, 0, 0);
    ASSERT_EQ(ZKGfxPendingVertexCount(), 2u);
    EXPECT_EQ(ZKGfxPendingVertices()[1].x, 3.0f);
    ZKGfxReset();
    EXPECT_EQ(ZKGfxPendingVertexCount(), 0u);
    ZKGfxVertexList* mesh = ZKGfxMeshEnd();
    EXPECT_EQ(mesh->vertexCount, 0u);
    ZKGfxMeshFree(mesh);
}

// Filling by whole triangles reaches the limit exactly only while the limit is a multiple of
// three, which the first assertion checks.
TEST_F(MeshTest, FullPendingListRefusesVerticesAndSaysSoOnce) {
    for (unsigned int i = 0; i < ZK_GFX_MAX_PENDING_VERTICES / 3; ++i) {
        ZKGfxTriAdd(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    }
    ASSERT_EQ(ZKGfxPendingVertexCount(), ZK_GFX_MAX_PENDING_VERTICES);
    ::testing::internal::CaptureStdout();
    // Three refused calls must print a single line between them.
    ZKGfxTriAdd(9, 9, 0, 0, 0, 9, 9, 0, 0, 0, 9, 9, 0, 0, 0);
    ZKGfxVertexAdd(9, 9, 0, 0, 0);
    ZKGfxTriAdd(9, 9, 0, 0, 0, 9, 9, 0, 0, 0, 9, 9, 0, 0, 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(ZKGfxPendingVertexCount(), ZK_GFX_MAX_PENDING_VERTICES);
    // The last vertex accepted was (0, 1), so an x of 9 here would mean a refused vertex had
    // overwritten it.
    EXPECT_EQ(ZKGfxPendingVertices()[ZK_GFX_MAX_PENDING_VERTICES - 1].x, 0.0f);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("full"), std::string::npos) << out;

    // Taking the mesh empties the list and also lets the message be printed again, which the
    // second capture below relies on.
    ZKGfxVertexList* mesh = ZKGfxMeshEnd();
    EXPECT_EQ(mesh->vertexCount, ZK_GFX_MAX_PENDING_VERTICES);
    ZKGfxMeshFree(mesh);

    // A triangle that would straddle the end is refused whole.
    for (unsigned int i = 0; i < ZK_GFX_MAX_PENDING_VERTICES - 2; ++i) ZKGfxVertexAdd(0, 0, 0, 0, 0);
    ::testing::internal::CaptureStdout();
    // Two places are left and a triangle needs three, so none of its vertices go in; the single
    // vertex after it still fits.
    ZKGfxTriAdd(9, 9, 0, 0, 0, 9, 9, 0, 0, 0, 9, 9, 0, 0, 0);
    EXPECT_EQ(ZKGfxPendingVertexCount(), ZK_GFX_MAX_PENDING_VERTICES - 2);
    ZKGfxVertexAdd(1, 1, 0, 0, 0);
    EXPECT_EQ(ZKGfxPendingVertexCount(), ZK_GFX_MAX_PENDING_VERTICES - 1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("full"), std::string::npos);
    ZKGfxReset();
}

TEST_F(MeshTest, InvalidDrawModePrintsAndDrawsNothing) {
    ZKGfxVertexList* white = MakeQuad(0xFFFFFFFFu);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    SetScaleAt(0.0f, 0.0f, 100.0f, 100.0f);
    ::testing::internal::CaptureStdout();
    ZKGfxMeshDraw(white, 4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Mesh Draw Mode 4 is invalid!\n");
    // The quad would cover the centre of the 800 x 600 frame, so black there shows that nothing
    // was drawn.
    EXPECT_TRUE(RgbNear(ReadPixel(400, 300), 0, 0, 0, 0));
    ZKGfxMeshFree(white);
}

TEST_F(MeshTest, VertexColoursShowInColourModeOnly) {
    ZKGfxVertexList* redQuad = MakeQuad(0xFFFF0000u);
    const unsigned char green[4] = {0, 255, 0, 255};
    ZKGfxTexture* texture = ZKGfxTextureLoadFromMemory(green, 1, 1);
    ASSERT_NE(texture, nullptr);

    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    SetScaleAt(-200.0f, 0.0f, 50.0f, 50.0f);
    ZKGfxMeshDraw(redQuad, ZK_MESH_DRAW_TRIANGLES);

    TextureModeWhite();
    ZKGfxTextureSet(texture, 0.0f, 0.0f);
    SetScaleAt(200.0f, 0.0f, 50.0f, 50.0f);
    ZKGfxMeshDraw(redQuad, ZK_MESH_DRAW_TRIANGLES);

    // The origin is mid-frame, so x = -200 reads at column 200 and x = 200 at column 600.
    EXPECT_TRUE(RgbNear(ReadPixel(200, 300), 255, 0, 0, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(600, 300), 0, 255, 0, 0));
    ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
    ZKGfxTextureUnload(texture);
    ZKGfxMeshFree(redQuad);
}

TEST_F(MeshTest, LineDrawsInColourModeAndNotInTextureMode) {
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetPosition(0.0f, 0.0f);
    // Half coordinates run through pixel centres: y = 10.5 is 310.5 in the frame, which is row
    // 310, and -10.5 below gives row 289.
    ZKGfxLine(-100.5f, 10.5f, 0, 1, 1, 0, 1, 100.5f, 10.5f, 0, 1, 1, 0, 1);
    EXPECT_TRUE(RgbNear(ReadPixel(400, 310), 255, 255, 0, 0));

    TextureModeWhite();
    ZKGfxSetPosition(0.0f, 0.0f);
    ZKGfxLine(-100.5f, -10.5f, 0, 1, 1, 0, 1, 100.5f, -10.5f, 0, 1, 1, 0, 1);
    EXPECT_TRUE(RgbNear(ReadPixel(400, 289), 0, 0, 0, 0));
}

TEST_F(MeshTest, TriListInitializeGivesFreshNamesAndKeepsCount) {
    ZKGfxVertexList list = {nullptr, 7};
    ZKGfxTriListInitialize(&list);
    ASSERT_NE(list.buffers, nullptr);
    // The OR is zero only if all three names are zero.
    EXPECT_EQ(list.buffers[0] | list.buffers[1] | list.buffers[2], 0u);
    EXPECT_EQ(list.vertexCount, 7u);
    // No buffer objects were made, so only the array of names has to be released.
    delete[] list.buffers;
}

}  // namespace

namespace {

// A kept picture comes back pixel for pixel in a later frame that drew none of it: a viewer that stops
// its frames shows its last one under what it draws on top.
TEST_F(MeshTest, AKeptFrameIsShownAgainPixelForPixel) {
    EXPECT_FALSE(ZKGfxDrawKeptFrame()) << "nothing kept yet";
    ZKGfxVertexList* quad = MakeQuad(0xFF2080E0u);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    SetScaleAt(-120.0f, 40.0f, 150.0f, 90.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    const std::vector<unsigned char> drawn = ReadFrame();
    // Without this, two blank frames would compare equal and prove nothing.
    ASSERT_GT(LitPixels(drawn), 0);
    ZKGfxKeepFrame();
    ZKGfxEnd();
    // A different clear colour makes any pixel the kept picture fails to cover show up in the
    // comparison.
    ZKGfxSetBackgroundColor(0.5f, 0.1f, 0.3f);
    ZKGfxStart();
    ASSERT_TRUE(ZKGfxDrawKeptFrame());
    EXPECT_TRUE(ReadFrame() == drawn) << "the kept picture differs from the one drawn";
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    ZKGfxMeshFree(quad);
}

}  // namespace
