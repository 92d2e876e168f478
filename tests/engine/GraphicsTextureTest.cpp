// GraphicsTextureTest.cpp -- PNG loading, exact uploads, offsets, filtering and refusal of bad files.
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GraphicsTestSupport.h"
#include "HostileFiles.h"
#include "LyingPng.h"
#include "zorvik/ZKFile.h"

namespace {

using TextureTest = GfxFrameTest;

// Reads level 0 back from GL, size included, so the result reflects what was uploaded and not what
// the record says. It leaves no texture bound: a caller that goes on to query or draw must bind
// again.
std::vector<unsigned char> TexelsOf(const ZKGfxTexture* texture, int& w, int& h) {
    glBindTexture(GL_TEXTURE_2D, *texture->pTextureId);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> out(size_t(w) * size_t(h) * 4);
    // Rows are packed without padding, which is what the buffer of w * h * 4 bytes expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened yields an
    // empty vector, not an error.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TextureTest, TwoByOneImageIsUploadedExactly) {
    const std::string path = TempPath("2x1.png");
    // The second pixel is half transparent. Its blue must come back as 255 and not 128, which
    // shows that colour is not multiplied by alpha on the way.
    ASSERT_TRUE(WritePng(path, 2, 1, {255, 0, 0, 255, 0, 0, 255, 128}));
    ZKGfxTexture* texture = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->fileName, path.c_str());
    int w = 0, h = 0;
    const std::vector<unsigned char> texels = TexelsOf(texture, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(texels, (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 128}));
    GLint filter = 0;
    // TexelsOf unbound the texture, so it is bound again for the filter query.
    glBindTexture(GL_TEXTURE_2D, *texture->pTextureId);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    ZKGfxTextureUnload(texture);
    std::remove(path.c_str());
}

TEST_F(TextureTest, OddWidthAndTopRowFirst) {
    // 3 wide, 2 high: top row red, green, blue; bottom row white.
    const std::string path = TempPath("3x2.png");
    const std::vector<unsigned char> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                               255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(WritePng(path, 3, 2, pixels));
    ZKGfxTexture* texture = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(texture, nullptr);
    int w = 0, h = 0;
    // GL returns its first row first, so equality with the PNG's pixels means that the top image
    // row was uploaded as row 0, without a flip.
    EXPECT_EQ(TexelsOf(texture, w, h), pixels);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // v = 0 is the top edge: the game's quad shows red, green, blue across its upper half.
    ZKGfxVertexList* quad = MakeQuad(0xFFFFFFFFu);
    TextureModeWhite();
    ZKGfxTextureSet(texture, 0.0f, 0.0f);
    // The quad covers pixels 250 to 550 across and 200 to 400 up. Each texel is then 100 pixels
    // square, with its row boundary at 300, and the four probes hit the middle of a texel.
    SetScaleAt(0.0f, 0.0f, 150.0f, 100.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    EXPECT_TRUE(RgbNear(ReadPixel(300, 350), 255, 0, 0, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(400, 350), 0, 255, 0, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(500, 350), 0, 0, 255, 0));
    EXPECT_TRUE(RgbNear(ReadPixel(400, 250), 255, 255, 255, 0));
    ZKGfxMeshFree(quad);
    ZKGfxTextureUnload(texture);
    std::remove(path.c_str());
}

TEST_F(TextureTest, OffsetWrapsShiftedCoordinateBackIntoImage) {
    // 10 texels across, texel i has red 25 * i.
    std::vector<unsigned char> strip;
    // Steps of 25 lie well beyond the tolerance used below, so the red value names the texel that
    // was sampled.
    for (int i = 0; i < 10; ++i) strip.insert(strip.end(), {(unsigned char)(25 * i), 0, 0, 255});
    ZKGfxTexture* texture = ZKGfxTextureLoadFromMemory(strip.data(), 10, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->fileName[0], '\0');
    // Every corner at u = 0.9: 0.9 + 0.25 = 1.15 samples 0.15, texel 1.
    ZKGfxVertexList* quad = MakeQuad(0xFFFFFFFFu, 0.9f, 0.5f, 0.9f, 0.5f);
    TextureModeWhite();
    // A coordinate clamped at the edge instead of wrapped would show the last texel, red 225,
    // where 25 is expected.
    ZKGfxTextureSet(texture, 0.25f, 0.0f);
    SetScaleAt(0.0f, 0.0f, 20.0f, 20.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    EXPECT_TRUE(RgbNear(ReadPixel(400, 300), 25, 0, 0, 0));
    ZKGfxMeshFree(quad);
    ZKGfxTextureUnload(texture);
}

struct OffsetCase {
    const char* name;
    // The offset handed to ZKGfxTextureSet; the expected pair is what the shader uniform must hold
    // afterwards.
    float u, v;
    float expectedU, expectedV;
};
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }
class TextureOffsetTest : public GfxFrameTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(TextureOffsetTest, OffsetsAboveOneAreReduced) {
    const OffsetCase& c = GetParam();
    const unsigned char white[4] = {255, 255, 255, 255};
    ZKGfxTexture* texture = ZKGfxTextureLoadFromMemory(white, 1, 1);
    ASSERT_NE(texture, nullptr);
    // The offset is a uniform of the texture program, so that program has to be in use before
    // ZKGfxTextureSet.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    ZKGfxTextureSet(texture, c.u, c.v);
    const GLuint program = gZKShaderPrograms[ZK_RENDER_MODE_TEXTURE];
    // Starts from a value no case expects, so a query that writes nothing cannot pass by chance.
    float offset[2] = {-9.0f, -9.0f};
    glGetUniformfv(program, glGetUniformLocation(program, "uTextureOffset"), offset);
    EXPECT_FLOAT_EQ(offset[0], c.expectedU);
    EXPECT_FLOAT_EQ(offset[1], c.expectedV);

    // Null unbinds and leaves the offset as it was.
    ZKGfxTextureSet(nullptr, 0.3f, 0.3f);
    glGetUniformfv(program, glGetUniformLocation(program, "uTextureOffset"), offset);
    EXPECT_FLOAT_EQ(offset[0], c.expectedU);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    ZKGfxTextureUnload(texture);
}

// An offset above 1 loses its whole part: 2.5 becomes 0.5 and 3.75 becomes 0.75. Exactly 1.0 is
// not above 1 and stays, and negative offsets are passed on as they are.
INSTANTIATE_TEST_SUITE_P(Reduction, TextureOffsetTest,
                         ::testing::Values(OffsetCase{"TwoAndAHalfAndOne", 2.5f, 1.0f, 0.5f, 1.0f},
                                           OffsetCase{"NegativeKept", -0.25f, 0.0f, -0.25f, 0.0f},
                                           OffsetCase{"JustAboveOne", 1.25f, 3.75f, 0.25f, 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, TextureModeSetsFiltersOfBoundTextureAndRefusesOthers) {
    const unsigned char white[4] = {255, 255, 255, 255};
    ZKGfxTexture* texture = ZKGfxTextureLoadFromMemory(white, 1, 1);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    ZKGfxTextureSet(texture, 0.0f, 0.0f);
    // Filters belong to the texture object bound at this moment, so the texture must be set first.
    ZKGfxSetTextureMode(ZK_TEXTURE_MODE_LINEAR);
    ::testing::internal::CaptureStdout();
    ZKGfxSetTextureMode(2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unsupported texture mode!\n");
    GLint minFilter = 0, magFilter = 0;
    // Both queries read the texture that is still bound; they have to stay ahead of the unbinding
    // below. Finding GL_LINEAR also proves that the refused mode 2 changed nothing.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
    ZKGfxTextureUnload(texture);
}

TEST_F(TextureTest, NameLengthLimitIs255) {
    const std::string dir = TempPath("names");
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    std::string path255 = dir + "/";
    // The letters fill up what the directory, the slash and the 4 characters of ".png" leave of
    // 255.
    path255 += std::string(255 - path255.size() - 4, 'n') + ".png";
    ASSERT_EQ(path255.size(), 255u);
    ASSERT_TRUE(WritePng(path255, 1, 1, {1, 2, 3, 4}));
    ZKGfxTexture* texture = ZKGfxTextureLoad(path255.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->fileName, path255.c_str());
    ZKGfxTextureUnload(texture);

    // One more letter in front of the same name makes 256 characters.
    const std::string path256 = dir + "/n" + path255.substr(dir.size() + 1);
    ASSERT_EQ(path256.size(), 256u);
    // The file exists and is a valid image, so the length of its name is the one reason left for
    // refusing it. Unlike the bad files further down, this refusal prints nothing.
    ASSERT_TRUE(WritePng(path256, 1, 1, {1, 2, 3, 4}));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ZKGfxTextureLoad(path256.c_str()), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    std::remove(path255.c_str());
    std::remove(path256.c_str());
}

struct BadFileCase {
    const char* name;
    // Turns the bytes of a good PNG into the bad file's content. It is a plain function pointer,
    // so the lambdas in the table cannot capture anything.
    std::vector<unsigned char> (*make)(const std::vector<unsigned char>& goodPng);
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
class BadImageFileTest : public GfxFrameTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadImageFileTest, GivesNullAndOneLineNamingTheFile) {
    // The case name is part of both file names, which keeps cases that run at the same time from
    // overwriting each other's files.
    const std::string good = TempPath(std::string("good-") + GetParam().name + ".png");
    std::vector<unsigned char> pixels(16 * 16 * 4, 200);
    ASSERT_TRUE(WritePng(good, 16, 16, pixels));
    const std::string bad = TempPath(std::string("bad-") + GetParam().name + ".png");
    // For "Missing" nothing is written and the path leads nowhere; its maker is there to fill the
    // table and is not called.
    if (std::string(GetParam().name) != "Missing") WriteBytes(bad, GetParam().make(ReadBytes(good)));

    GLint boundBefore = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundBefore);
    ::testing::internal::CaptureStdout();
    ZKGfxTexture* texture = ZKGfxTextureLoad(bad.c_str());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find(bad), std::string::npos) << out;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Callers then draw an untextured quad, which must work.
    ZKGfxVertexList* quad = MakeQuad(0xFFFFFFFFu);
    TextureModeWhite();
    // The texture is null here, which unbinds whatever was bound. A GL error from the draw that
    // follows would be caught in TearDown.
    ZKGfxTextureSet(texture, 0.0f, 0.0f);
    SetScaleAt(0.0f, 0.0f, 10.0f, 10.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    ZKGfxMeshFree(quad);
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImageFileTest,
    ::testing::Values(
        BadFileCase{"Missing", [](const std::vector<unsigned char>&) { return std::vector<unsigned char>(); }},
        BadFileCase{"Empty", [](const std::vector<unsigned char>&) { return std::vector<unsigned char>(); }},
        BadFileCase{"NotPng", [](const std::vector<unsigned char>&) {
                        const std::string text = "this is a text file, not an image\n";
                        return std::vector<unsigned char>(text.begin(), text.end());
                    }},
        BadFileCase{"Truncated", [](const std::vector<unsigned char>& png) {
                        // Half the file keeps the signature and the header, so the loss is met
                        // while the rest is being read.
                        return std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2);
                    }},
        BadFileCase{"CorruptData", [](const std::vector<unsigned char>& png) {
                        std::vector<unsigned char> b = png;
                        // The first 40 bytes cover the 8-byte signature and the 25-byte IHDR
                        // chunk, and the last 12 are the IEND chunk. The damage thus lies between
                        // an intact header and an intact end.
                        for (size_t i = 40; i < b.size() - 12; ++i) b[i] ^= 0x5A;
                        return b;
                    }},
        BadFileCase{"AbsurdSize", [](const std::vector<unsigned char>&) {
                        // 100000 x 100000 pixels of 4 bytes would take 40 GB, and the pixel count
                        // alone no longer fits in 32 bits.
                        return PngClaiming(100000, 100000);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, MemoryUploadRefusesMissingPixelsAndBadSizes) {
    const unsigned char one[4] = {1, 2, 3, 4};
    ::testing::internal::CaptureStdout();
    // Each call breaks one condition: no pixels, zero width, negative height, and a size far
    // beyond the 4 bytes supplied. The last must be refused before any pixel is read, or the read
    // would run past the array.
    EXPECT_EQ(ZKGfxTextureLoadFromMemory(nullptr, 1, 1), nullptr);
    EXPECT_EQ(ZKGfxTextureLoadFromMemory(one, 0, 1), nullptr);
    EXPECT_EQ(ZKGfxTextureLoadFromMemory(one, 1, -3), nullptr);
    EXPECT_EQ(ZKGfxTextureLoadFromMemory(one, 100000, 100000), nullptr);
    ::testing::internal::GetCapturedStdout();
    // A refusal made before GL is asked leaves no error behind; an oversized glTexImage2D call
    // would have left one.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(TextureTest, DecoderGivesRgbaTopRowFirst) {
    const std::string path = TempPath("decode.png");
    ASSERT_TRUE(WritePng(path, 1, 2, {10, 20, 30, 40, 50, 60, 70, 80}));
    const std::vector<unsigned char> bytes = ReadBytes(path);
    std::vector<unsigned char> rgba;
    int w = -1, h = -1;
    // The last argument is the name used in messages. The bytes come from memory, so the decoder
    // has no path of its own to report.
    ASSERT_TRUE(ZKGfxDecodePng(bytes.data(), bytes.size(), rgba, w, h, "decode.png"));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgba, (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80}));
    ::testing::internal::CaptureStdout();
    // 20 bytes end inside the IHDR chunk, after the width. The outputs still hold the good image
    // from the call above, so the checks show that a failure empties the pixels and sets the width
    // back to 0.
    EXPECT_FALSE(ZKGfxDecodePng(bytes.data(), 20, rgba, w, h, "cut.png"));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("cut.png"), std::string::npos);
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(w, 0);

    const std::vector<unsigned char> huge = PngClaiming(100000, 100000);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(ZKGfxDecodePng(huge.data(), huge.size(), rgba, w, h, "huge.png"));
    // The claimed size is part of the message, which shows that the refusal rests on the header's
    // numbers.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("size 100000x100000"), std::string::npos);
    std::remove(path.c_str());
}

// The cache: one GL texture per file, shared by every record loaded from it.

TEST_F(TextureTest, LoadsOfOneFileShareOneTextureUntilTheLastUnload) {
    const std::string path = TempPath("shared.png");
    ASSERT_TRUE(WritePng(path, 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
    const ZKGfxCounters before = gZKGfxCounters;
    ZKGfxTexture* a = ZKGfxTextureLoad(path.c_str());
    ZKGfxTexture* b = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two loads give two records, each with its own place for the texture id, but the ids in them
    // are equal. That lets every holder unload its own record without knowing about the others.
    EXPECT_NE(a, b);
    EXPECT_NE(a->pTextureId, b->pTextureId);
    EXPECT_EQ(*a->pTextureId, *b->pTextureId);
    EXPECT_STREQ(b->fileName, path.c_str());
    EXPECT_EQ(gZKGfxCounters.pngDecodes - before.pngDecodes, 1u);
    // Copied out now, because the record may not be read once it has been unloaded.
    const GLuint name = *a->pTextureId;

    // The other holder still draws after one unload.
    ZKGfxTextureUnload(a);
    ZKGfxVertexList* quad = MakeQuad(0xFFFFFFFFu);
    TextureModeWhite();
    // On an image two texels wide an offset of 0.5 swaps the halves: the left half samples u from
    // 0.5 to 1, the right half from 1 to 1.5. The quad spans pixels 360 to 440, so 380 and 420 are
    // the middles of its halves.
    ZKGfxTextureSet(b, 0.5f, 0.0f);
    SetScaleAt(0.0f, 0.0f, 40.0f, 40.0f);
    ZKGfxMeshDraw(quad, ZK_MESH_DRAW_TRIANGLES);
    EXPECT_TRUE(RgbNear(ReadPixel(380, 300), 0, 0, 255, 0));  // left half shows texel 1
    EXPECT_TRUE(RgbNear(ReadPixel(420, 300), 255, 0, 0, 0));  // right half wraps to texel 0

    // After the last unload the image stays on the GPU, and the next load takes it again.
    ZKGfxTextureUnload(b);
    EXPECT_TRUE(glIsTexture(name));
    ZKGfxTexture* c = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c->pTextureId, name);
    // Still one decode after three loads; the third was served from the kept texture.
    EXPECT_EQ(gZKGfxCounters.pngDecodes - before.pngDecodes, 1u);
    int w = 0, h = 0;
    EXPECT_EQ(TexelsOf(c, w, h), (std::vector<unsigned char>{255, 0, 0, 255, 0, 0, 255, 255}));
    ZKGfxTextureUnload(c);
    ZKGfxMeshFree(quad);
    std::remove(path.c_str());
}

TEST_F(TextureTest, FileChangedOnDiskIsReadAgainAndOldHoldersKeepTheirImage) {
    const std::string path = TempPath("changing.png");
    ASSERT_TRUE(WritePng(path, 1, 1, {255, 0, 0, 255}));
    ZKGfxTexture* red = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(red, nullptr);
    // Rewritten under the same path while the first record is still held. The new size makes it
    // plain which version a record shows.
    ASSERT_TRUE(WritePng(path, 2, 1, {0, 0, 255, 255, 0, 255, 0, 255}));
    ZKGfxTexture* blue = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(blue, nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(TexelsOf(blue, w, h), (std::vector<unsigned char>{0, 0, 255, 255, 0, 255, 0, 255}));
    EXPECT_EQ(TexelsOf(red, w, h), (std::vector<unsigned char>{255, 0, 0, 255}));
    // The old image has no path leading to it any more, since the file now stands for another one.
    // Its last unload must therefore delete it, and the name is noted first to check that.
    const GLuint oldName = *red->pTextureId;
    ZKGfxTextureUnload(red);
    EXPECT_FALSE(glIsTexture(oldName)) << "a replaced image is not kept";
    // This image matches the file at the time of its release, so it may be kept, which sets up the
    // next step.
    ZKGfxTextureUnload(blue);

    // Released, then changed: the kept copy is not handed out.
    ASSERT_TRUE(WritePng(path, 1, 1, {0, 255, 0, 255}));
    ZKGfxTexture* green = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(TexelsOf(green, w, h), (std::vector<unsigned char>{0, 255, 0, 255}));
    ZKGfxTextureUnload(green);
    std::remove(path.c_str());
}

TEST_F(TextureTest, MissingFileIsReportedOnceThoughAskedForEveryFrame) {
    const std::string path = TempPath("comes-and-goes.png");
    // Clears away a file that an interrupted earlier run may have left.
    std::remove(path.c_str());
    ::testing::internal::CaptureStdout();
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(ZKGfxTextureLoad(path.c_str()), nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find(path), std::string::npos) << out;

    // Once it loads it counts as new again, so a later loss is said again.
    ASSERT_TRUE(WritePng(path, 1, 1, {1, 2, 3, 255}));
    // A successful load in between is what resets the report. The unload and the remove then bring
    // back the missing file for the second round.
    ZKGfxTexture* texture = ZKGfxTextureLoad(path.c_str());
    EXPECT_NE(texture, nullptr);
    ZKGfxTextureUnload(texture);
    std::remove(path.c_str());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ZKGfxTextureLoad(path.c_str()), nullptr);
    EXPECT_EQ(ZKGfxTextureLoad(path.c_str()), nullptr);
    // Two failed loads, one line: the second round is again limited to a single report.
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(TextureTest, FilterChangeOnASharedImageStaysWithItsHolder) {
    const std::string path = TempPath("filtered.png");
    ASSERT_TRUE(WritePng(path, 1, 1, {9, 9, 9, 255}));
    // Leaves no texture bound, so it must not be called between setting a texture and changing its
    // filter.
    auto magFilter = [](const ZKGfxTexture* t) {
        GLint f = 0;
        glBindTexture(GL_TEXTURE_2D, *t->pTextureId);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &f);
        glBindTexture(GL_TEXTURE_2D, 0);
        return f;
    };
    ZKGfxTexture* smooth = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(smooth, nullptr);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    ZKGfxTextureSet(smooth, 0.0f, 0.0f);
    // The filter is a property of the GL texture object, not of the record. Shared further, this
    // image would turn smooth for holders that never asked for it.
    ZKGfxSetTextureMode(ZK_TEXTURE_MODE_LINEAR);
    ZKGfxTexture* plain = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(plain, nullptr);
    // The next load therefore gets a GL texture of its own with the default filter, although the
    // path is the same and the first record is still held.
    EXPECT_NE(*plain->pTextureId, *smooth->pTextureId);
    EXPECT_EQ(magFilter(plain), GL_NEAREST);
    EXPECT_EQ(magFilter(smooth), GL_LINEAR);
    ZKGfxTextureUnload(plain);
    ZKGfxTextureUnload(smooth);
    // The kept texture is handed out again the way a fresh load leaves it.
    ZKGfxTexture* again = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(magFilter(again), GL_NEAREST);
    ZKGfxTextureUnload(again);
    std::remove(path.c_str());
}

TEST_F(TextureTest, UnloadingTheBoundImageUnbindsItAsDeletingWould) {
    const std::string path = TempPath("bound.png");
    ASSERT_TRUE(WritePng(path, 1, 1, {200, 200, 200, 255}));
    ZKGfxTexture* texture = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(texture, nullptr);
    TextureModeWhite();
    ZKGfxTextureSet(texture, 0.0f, 0.0f);
    // Deleting a GL texture unbinds it, but a file's image may stay in the cache after its last
    // unload. The unbinding then has to be done explicitly, or later untextured draws would still
    // sample it.
    ZKGfxTextureUnload(texture);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);

    // Another holder of the same image going away leaves the bound one bound.
    ZKGfxTexture* held = ZKGfxTextureLoad(path.c_str());
    ZKGfxTexture* other = ZKGfxTextureLoad(path.c_str());
    ASSERT_NE(held, nullptr);
    ASSERT_NE(other, nullptr);
    ZKGfxTextureSet(held, 0.0f, 0.0f);
    // Both records carry the same GL name, so comparing names alone would unbind an image that is
    // still in use. The unload has to take the remaining holder into account.
    ZKGfxTextureUnload(other);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), *held->pTextureId);
    ZKGfxTextureUnload(held);
    std::remove(path.c_str());
}

TEST_F(TextureTest, ReleasedImagesAreKeptWithinABudgetAndTheOldestGoFirst) {
    std::vector<std::string> paths;
    std::vector<GLuint> names;
    for (int i = 0; i < 80; ++i) {
        paths.push_back(TempPath("budget-" + std::to_string(i) + ".png"));
        // Each image is 4 x 4 x 4 = 64 bytes, 5120 for all 80. The number of kept images is what
        // runs out here, not their bytes.
        ASSERT_TRUE(WritePng(paths.back(), 4, 4, std::vector<unsigned char>(64, (unsigned char)i)));
        ZKGfxTexture* texture = ZKGfxTextureLoad(paths.back().c_str());
        ASSERT_NE(texture, nullptr);
        names.push_back(*texture->pTextureId);
        // Released before the next one is loaded, so the release order is the loop order and the
        // first image is the oldest.
        ZKGfxTextureUnload(texture);
    }
    unsigned int live = 0, kept = 0;
    size_t keptBytes = 0;
    ZKGfxTextureCacheStats(live, kept, keptBytes);
    // The two bounds leave room for tuning the budget: some of the 80 must have gone, yet more
    // than 8 must remain. Which ones is checked through the first and the last name.
    EXPECT_LT(kept, 80u);
    EXPECT_GT(kept, 8u);
    EXPECT_FALSE(glIsTexture(names.front()));
    EXPECT_TRUE(glIsTexture(names.back()));
    for (const std::string& p : paths) std::remove(p.c_str());
}

TEST_F(TextureTest, ReleasedImageNoOneAsksForAgainGoesAfterAWhile) {
    const std::string path = TempPath("expiring.png");
    ASSERT_TRUE(WritePng(path, 2, 2, std::vector<unsigned char>(16, 77)));
    // Returns the GL name for comparison after the record is gone, or 0 if the load failed.
    auto loadAndRelease = [&] {
        ZKGfxTexture* texture = ZKGfxTextureLoad(path.c_str());
        const GLuint name = texture != nullptr ? *texture->pTextureId : 0;
        ZKGfxTextureUnload(texture);
        return name;
    };
    // Passes n frames in which nobody asks for the image. It ends with a started frame, as
    // TearDown needs.
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) {
            ZKGfxEnd();
            ZKGfxStart();
        }
    };
    const GLuint name = loadAndRelease();
    frames(60);
    // The same name means that the image was still there. It is also a new request, so the 200
    // frames that follow are counted from here.
    EXPECT_EQ(loadAndRelease(), name) << "still kept a second later";
    frames(200);
    EXPECT_FALSE(glIsTexture(name));
    std::remove(path.c_str());
}

TEST_F(TextureTest, TexturesFromMemoryAreNeverShared) {
    const unsigned char px[4] = {5, 6, 7, 255};
    // Equal pixels from the same address still give two GL textures, since there is no file to
    // recognise them by.
    ZKGfxTexture* a = ZKGfxTextureLoadFromMemory(px, 1, 1);
    ZKGfxTexture* b = ZKGfxTextureLoadFromMemory(px, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(*a->pTextureId, *b->pTextureId);
    const GLuint name = *a->pTextureId;
    ZKGfxTextureUnload(a);
    // Without a path no later load could ask for it again, so the texture is deleted at its unload
    // and not kept.
    EXPECT_FALSE(glIsTexture(name));
    ZKGfxTextureUnload(b);
}

TEST_F(TextureTest, SaveToFileOnlyReports) {
    const unsigned char one[4] = {1, 2, 3, 4};
    ZKGfxTexture* texture = ZKGfxTextureLoadFromMemory(one, 1, 1);
    const std::string path = TempPath("never-written.png");
    ::testing::internal::CaptureStdout();
    ZKGfxSaveTextureToFile(texture, path.c_str());
    // Two calls, one of them with a null texture, must print a single line between them; the
    // comparison below is with the whole output.
    ZKGfxSaveTextureToFile(nullptr, path.c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ZKGfxSaveTextureToFile not supported in the OpenGL version of the Zorvik!\n");
    EXPECT_FALSE(std::ifstream(path).good());
    ZKGfxTextureUnload(texture);
    // A null record is accepted, so callers may unload the result of a failed load without
    // checking it.
    ZKGfxTextureUnload(nullptr);
}


// Files that are not plain PNG files where an image is expected: each is refused at once with one
// line naming it, and drawing then goes on untextured.
struct HostileImageCase {
    const char* name;
    hostile::Kind kind;
    bool claimsTooMuch;  // instead of `kind`: a tiny PNG whose header claims 16384 x 4096
};
void PrintTo(const HostileImageCase& c, std::ostream* os) { *os << c.name; }
class HostileImageTest : public GfxFrameTest, public ::testing::WithParamInterface<HostileImageCase> {};

TEST_P(HostileImageTest, RefusedAtOnceWithOneLineOrLoadedWhenALinkLeadsToAPlainImage) {
    const HostileImageCase& c = GetParam();
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal. Each case gets a directory of its own, removed as a whole at the end.
    char tmpl[] = "/tmp/hostile-image-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/btn.png";
    // A valid image comes first: the cases are made from it, and one of them is expected to load.
    ASSERT_TRUE(WritePng(path, 4, 4, std::vector<unsigned char>(64, 90)));
    if (c.claimsTooMuch) {
        // 16384 x 4096 pixels of 4 bytes would be 256 MiB.
        WriteBytes(path, PngClaiming(16384, 4096));
    } else {
        // The good image is read into a vector before Make runs, so its bytes survive whatever
        // Make does to the path.
        hostile::Make(c.kind, path, ReadBytes(path), ZK_FILE_MAX_IMAGE_BYTES);
    }
    ::testing::internal::CaptureStdout();
    ZKGfxTexture* texture = nullptr;
    {
        // The inner block limits the watchdog to the load. It is destroyed at the closing brace,
        // so the checks below run without it.
        hostile::Watchdog watchdog(10);
        texture = ZKGfxTextureLoad(path.c_str());
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The one kind that must load, and without printing anything. The flag is tested first because
    // the extra case carries a kind that means nothing.
    if (!c.claimsTooMuch && c.kind == hostile::Kind::SymlinkIn) {
        ASSERT_NE(texture, nullptr) << out;
        EXPECT_EQ(out, "");
        ZKGfxTextureUnload(texture);
    } else {
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(hostile::Lines(out), 1u) << out;
        EXPECT_NE(out.find(path), std::string::npos) << out;
        if (c.claimsTooMuch) {
            EXPECT_NE(out.find("header claims 16384x4096"), std::string::npos) << out;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::filesystem::remove_all(tmpl);
}

// Takes the shared list of kinds as it is, so a kind added there is tried on images as well, and
// adds the one case that needs a PNG header.
std::vector<HostileImageCase> HostileImageCases() {
    std::vector<HostileImageCase> cases;
    for (const hostile::Case& c : hostile::AllCases()) cases.push_back({c.name, c.kind, false});
    cases.push_back({"ClaimsMoreThanItHolds", hostile::Kind::Empty, true});
    return cases;
}

// GoogleTest allows letters, digits and underscores in these names and wants each to occur once in
// the suite; the names of the shared cases have to keep to that too.
INSTANTIATE_TEST_SUITE_P(Files, HostileImageTest, ::testing::ValuesIn(HostileImageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, FailedFileIsNotReadAgainUntilItChanges) {
    const std::string path = TempPath("broken-button.png");
    WriteBytes(path, PngClaiming(16384, 4096));
    const ZKGfxCounters before = gZKGfxCounters;
    ::testing::internal::CaptureStdout();
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(ZKGfxTextureLoad(path.c_str()), nullptr);
        // Frame ends are part of the loop so that the remembered failure is shown to outlast them;
        // within one frame the test would prove less.
        ZKGfxEnd();
        ZKGfxStart();
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    // A failed attempt counts as a decode too, so 1 means that the file was tried in the first
    // frame and left alone in the other 29.
    EXPECT_EQ(gZKGfxCounters.pngDecodes - before.pngDecodes, 1u);
    EXPECT_EQ(hostile::Lines(out), 1u) << out;

    // Mended in place (same name, new content and time): read again and loaded.
    ASSERT_TRUE(WritePng(path, 2, 2, std::vector<unsigned char>(16, 40)));
    // The access time is left alone and the modification time is set by hand. The rewrite may fall
    // within the same clock tick as the first write, and the test should not depend on the file
    // system's time resolution.
    struct timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    ZKGfxTexture* texture = ZKGfxTextureLoad(path.c_str());
    EXPECT_NE(texture, nullptr);
    // The second decode is the mended file; the 30 failed loads added just the first.
    EXPECT_EQ(gZKGfxCounters.pngDecodes - before.pngDecodes, 2u);
    ZKGfxTextureUnload(texture);
    std::remove(path.c_str());
}

// Screens release and take again the images they show in every frame. However many there are and
// however large, they are decoded once; once no screen asks for them, the budget applies again.
struct SteadyCase {
    const char* name;
    // The number of images, then the width and height of each in pixels.
    int images, w, h;
};
void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.name; }
class SteadyImagesTest : public GfxFrameTest, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyImagesTest, ImagesAskedForEveryFrameAreDecodedOnce) {
    const SteadyCase& c = GetParam();
    std::vector<std::string> paths;
    for (int i = 0; i < c.images; ++i) {
        paths.push_back(TempPath(std::string("steady-") + c.name + std::to_string(i) + ".png"));
        ASSERT_TRUE(WritePng(paths.back(), c.w, c.h, std::vector<unsigned char>(size_t(c.w) * c.h * 4, 30)));
    }
    // Taken after the files are written and before any load, so the difference covers the four
    // frames below.
    const ZKGfxCounters before = gZKGfxCounters;
    std::vector<ZKGfxTexture*> held(paths.size(), nullptr);
    for (int frame = 0; frame < 4; ++frame) {
        // For a moment nobody holds any of the images. In the first case that is 60 released ones,
        // more than the 48 that may stay for good, and yet the loads right after must find them
        // all. In the first frame the entries are null and the unload does nothing.
        for (ZKGfxTexture*& t : held) {  // unload all, then load all, as a screen may
            ZKGfxTextureUnload(t);
            t = nullptr;
        }
        for (size_t i = 0; i < paths.size(); ++i) held[i] = ZKGfxTextureLoad(paths[i].c_str());
        ZKGfxEnd();
        ZKGfxStart();
    }
    // Four frames loaded each image four times, but the count must equal the number of images:
    // nothing was dropped between its unload and its next load.
    EXPECT_EQ(gZKGfxCounters.pngDecodes - before.pngDecodes, unsigned(c.images));
    // Noted while the record is still held, to check below that the first image released has gone.
    const GLuint first = *held[0]->pTextureId;
    // From here on no image is asked for again. One frame end must then bring the cache back
    // within both limits.
    for (ZKGfxTexture* t : held) ZKGfxTextureUnload(t);
    ZKGfxEnd();
    ZKGfxStart();
    unsigned int live = 0, kept = 0;
    size_t keptBytes = 0;
    ZKGfxTextureCacheStats(live, kept, keptBytes);
    EXPECT_LE(kept, 48u);
    // 32 shifted by 20 bits is 32 MiB, or 33554432 bytes.
    EXPECT_LE(keptBytes, size_t(32) << 20);
    EXPECT_FALSE(glIsTexture(first)) << "the oldest released image went at the frame end";
    for (const std::string& p : paths) std::remove(p.c_str());
}

// Each case breaks one limit. 60 images exceed the count of 48 with hardly any bytes. A single
// image of 4097 x 2048 x 4 = 33562624 bytes is 8192 over 32 MiB, exactly one column of pixels too
// many, so even the sole image has to go once it is released.
INSTANTIATE_TEST_SUITE_P(Budgets, SteadyImagesTest,
                         ::testing::Values(SteadyCase{"MoreImagesThanKept", 60, 4, 4},
                                           SteadyCase{"OneImageOverTheBytes", 1, 4097, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
