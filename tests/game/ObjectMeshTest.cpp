// ObjectMeshTest.cpp -- what the objects hand to GL: the default quad, the hexagon, each kind's cell
// and images, the drawer's animation.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <png.h>

#include "BeachGoblin.h"
#include "BeachGoblinKing.h"
#include "GameObject.h"
#include "Goblin.h"
#include "GoblinKing.h"
#include "Monster.h"
#include "SpiderBoss.h"
#include "Spiderling.h"
#include "TestEngine.h"
#include "Tile.h"
#include "WraithBoss.h"
#include "Yeti.h"
#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKGraphics.h"

namespace {

class BoardGlTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) {
            GTEST_SKIP() << "no GL context";
        }
    }
    // The board is global, so it is emptied here to keep its tiles and their meshes out of the
    // next test.
    void TearDown() override { gTiles.clear(); }
};

TEST_F(BoardGlTest, OnlyTilesOnTheShapeGetTheHexagon) {
    BuildBoard(3);
    BuildBoard(3);  // a second build replaces, never appends
    ASSERT_EQ(gTiles.size(), 100u);
    for (const auto& t : gTiles) {
        if (t->state == TILE_OFF_BOARD) {
            // A built board has all 100 tiles whatever the shape, so code that walks it meets
            // tiles with a null mesh.
            EXPECT_EQ(t->mesh, nullptr) << t->index;
        } else {
            ASSERT_NE(t->mesh, nullptr) << t->index;
            EXPECT_EQ(t->mesh->vertexCount, 18u);
        }
    }
}

std::vector<float> BufferFloats(unsigned int buffer, size_t count) {
    // The -1 filling shows up a read that delivered nothing: the zeros expected in most of the
    // comparisons would not match it. The caller must not ask for more floats than the buffer
    // holds.
    std::vector<float> out(count, -1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(float)), out.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

TEST_F(BoardGlTest, DefaultQuadSpansMinusOneToOneWithVZeroAtTheTop) {
    GameObject o;
    o.SetMesh();
    ASSERT_NE(o.mesh, nullptr);
    ASSERT_EQ(o.mesh->vertexCount, 6u);
    // Buffer 0 holds three position floats per vertex and buffer 2 two texture coordinates. The
    // hexagon test below also reads buffer 1, with four colour floats.
    const std::vector<float> pos = BufferFloats(o.mesh->buffers[0], 6 * 3);
    const std::vector<float> uv = BufferFloats(o.mesh->buffers[2], 6 * 2);
    EXPECT_EQ(pos, (std::vector<float>{-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0}));
    // Pairs up with the positions in order: the first vertex, at the bottom left (-1, -1), has v =
    // 1, and the third, at the top left (-1, 1), has v = 0.
    EXPECT_EQ(uv, (std::vector<float>{0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0}));
}

TEST_F(BoardGlTest, HexagonIsSixTrianglesFannedFromTheCentre) {
    Tile tile;
    tile.SetMesh();
    ASSERT_NE(tile.mesh, nullptr);
    ASSERT_EQ(tile.mesh->vertexCount, 18u);
    // The corners lie 0.5 from the centre with a point at the top and bottom: c is 0.5 times the
    // cosine of 30 degrees and s is 0.5 times its sine.
    const float c = 0.4330127f;
    const float s = 0.25f;
    // The winding is mixed: the first triangle runs clockwise and the second counter-clockwise.
    // Drawing these with back-face culling switched on would drop some of them.
    const float expected[18][2] = {{0, 0}, {c, s},    {c, -s},  {0, 0}, {c, s},     {0, 0.5f},
                                   {0, 0}, {-c, s},   {0, 0.5f}, {0, 0}, {-c, s},   {-c, -s},
                                   {0, 0}, {0, -0.5f}, {-c, -s}, {0, 0}, {0, -0.5f}, {c, -s}};
    const std::vector<float> pos = BufferFloats(tile.mesh->buffers[0], 18 * 3);
    const std::vector<float> col = BufferFloats(tile.mesh->buffers[1], 18 * 4);
    const std::vector<float> uv = BufferFloats(tile.mesh->buffers[2], 18 * 2);
    for (int i = 0; i < 18; ++i) {
        EXPECT_NEAR(pos[i * 3], expected[i][0], 1e-6f) << i;
        EXPECT_NEAR(pos[i * 3 + 1], expected[i][1], 1e-6f) << i;
        for (int k = 0; k < 4; ++k) {
            // All four components are the same, alpha included, so the hexagon is a light grey
            // that is slightly transparent when blended.
            EXPECT_FLOAT_EQ(col[i * 4 + k], 238.0f / 255.0f) << i;
        }
        EXPECT_EQ(uv[i * 2], 0.0f) << i;
        EXPECT_EQ(uv[i * 2 + 1], 0.0f) << i;
    }
}

TEST_F(BoardGlTest, DrawerAdvancesOncePerTexturedDrawOnEveryThirtiethFrame) {
    const unsigned char pixel[4] = {255, 0, 0, 255};
    GameObject textured;
    textured.SetMesh();
    textured.texture = ZKGfxTextureLoadFromMemory(pixel, 1, 1);
    ASSERT_NE(textured.texture, nullptr);
    GameObject plain;
    plain.SetMesh();

    ObjectDrawer drawer;
    // 31 is not a multiple of 30, so even a textured draw leaves the cell where it is.
    gZKFrameCounter = 31;
    drawer.Draw(&textured, 10.0f, 1.0f);
    EXPECT_EQ(drawer.animationCell, 0);
    gZKFrameCounter = 30;
    drawer.Draw(&plain, 10.0f, 1.0f);  // untextured draws do not count
    EXPECT_EQ(drawer.animationCell, 0);
    drawer.Draw(&textured, 10.0f, 1.0f);
    drawer.Draw(&textured, 10.0f, 1.0f);
    // Both draws happen on the same frame count and each moves the cell on. The animation
    // therefore runs faster the more textured objects are drawn on such a frame.
    EXPECT_EQ(drawer.animationCell, 2);
    // Zero counts as a multiple of 30 too. The eight draws below add to the two above and make the
    // ten that wrap.
    gZKFrameCounter = 0;
    for (int i = 0; i < 8; ++i) {
        drawer.Draw(&textured, 10.0f, 1.0f);
    }
    EXPECT_EQ(drawer.animationCell, 0);  // ten steps wrap back to the first cell

    // The texture is released by hand and the pointer cleared at once, because the object lives on
    // until the end of the test.
    ZKGfxTextureUnload(textured.texture);
    textured.texture = nullptr;
    gZKFrameCounter = 0;
}

// The eight kinds, built from image files that exist only under the names they must load.
class MonsterKindTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) {
            GTEST_SKIP() << "no GL context";
        }
        saved_ = std::filesystem::current_path();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/monster-kind-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        // dir_ is set only once the folder exists. TearDown relies on that: with an empty dir_ it
        // neither changes the working directory nor deletes anything.
        dir_ = tmpl;
        std::filesystem::create_directory(dir_ / "Resources");
        const unsigned char pixel[4] = {255, 255, 255, 255};
        for (const char* name : {"GoblinWalking", "GoblinAttack", "GoblinBossWalk", "BeachGoblinWalking",
                                 "BeachGoblinBossWalk", "SpiderWalk", "SpiderAttack", "BroodWalk", "YetiWalk",
                                 "YetiAttack", "WraithWalk"}) {
            // libpng's simplified API wants the structure zeroed and its version filled in before
            // use. One white pixel is enough, since the tests look at file names and cell sizes
            // and not at the picture.
            png_image image = {};
            image.version = PNG_IMAGE_VERSION;
            image.width = 1;
            image.height = 1;
            image.format = PNG_FORMAT_RGBA;
            const std::string file = (dir_ / "Resources" / (std::string(name) + ".png")).string();
            ASSERT_NE(png_image_write_to_file(&image, file.c_str(), 0, pixel, 0, nullptr), 0) << file;
        }
        // The kinds load from paths relative to the working directory, so the process moves into
        // the scratch folder before any of them is built.
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            // The working directory is restored before the folder is removed, so the process does
            // not stand in a deleted directory.
            std::filesystem::current_path(saved_);
            std::filesystem::remove_all(dir_);
        }
    }
    std::filesystem::path saved_, dir_;
};

TEST_F(MonsterKindTest, EachKindHasItsImagesNumbersAndCellMesh) {
    // The table holds functions that build a kind, not finished monsters. Each constructor then
    // runs inside the loop under its SCOPED_TRACE, and a failure names the kind.
    const struct {
        const char* kind;
        std::function<std::unique_ptr<Monster>()> make;
        const char* image;
        const char* attackImage;  // nullptr: none
        float cellsX, cellsY;
        int health;
        float speed, size;
        bool flying;
    } kinds[] = {
        {"Goblin", [] { return std::make_unique<Goblin>(); }, "./Resources/GoblinWalking.png",
         "./Resources/GoblinAttack.png", 5, 2, 5, 0.5f, 20, false},
        {"GoblinKing", [] { return std::make_unique<GoblinKing>(); }, "./Resources/GoblinBossWalk.png", nullptr,
         5, 2, 30, 1.0f, 30, false},
        {"BeachGoblin", [] { return std::make_unique<BeachGoblin>(); }, "./Resources/BeachGoblinWalking.png",
         nullptr, 5, 2, 5, 0.5f, 20, false},
        {"BeachGoblinKing", [] { return std::make_unique<BeachGoblinKing>(); },
         "./Resources/BeachGoblinBossWalk.png", nullptr, 5, 2, 30, 1.0f, 30, false},
        {"Spiderling", [] { return std::make_unique<Spiderling>(); }, "./Resources/SpiderWalk.png",
         "./Resources/SpiderAttack.png", 2, 2, 5, 0.5f, 30, false},
        {"SpiderBoss", [] { return std::make_unique<SpiderBoss>(); }, "./Resources/BroodWalk.png", nullptr, 2, 2,
         30, 1.0f, 30, false},
        {"Yeti", [] { return std::make_unique<Yeti>(); }, "./Resources/YetiWalk.png", "./Resources/YetiAttack.png",
         4, 2, 5, 0.5f, 30, false},
        {"WraithBoss", [] { return std::make_unique<WraithBoss>(); }, "./Resources/WraithWalk.png", nullptr, 4, 2,
         35, 3.0f, 50, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        std::unique_ptr<Monster> m = k.make();
        EXPECT_EQ(m->cellsX, k.cellsX);
        EXPECT_EQ(m->cellsY, k.cellsY);
        EXPECT_EQ(m->health, k.health);
        EXPECT_EQ(m->maxHealth, k.health);
        // No health has been recorded yet, which is what makes a fresh boss blink on its first
        // Update.
        EXPECT_EQ(m->lastHealth, 0);
        EXPECT_EQ(m->speed, k.speed);
        EXPECT_EQ(m->size, k.size);
        EXPECT_EQ(m->flying, k.flying);
        EXPECT_EQ(m->attackTimer, 1.0f);
        EXPECT_EQ(m->mesh, nullptr);  // the spawner builds it after placing the monster
        ASSERT_NE(m->texture, nullptr);
        EXPECT_STREQ(m->texture->fileName, k.image);
        if (k.attackImage == nullptr) {
            EXPECT_EQ(m->altTexture, nullptr);
        } else {
            ASSERT_NE(m->altTexture, nullptr);
            EXPECT_STREQ(m->altTexture->fileName, k.attackImage);
        }

        // One animation cell of the image on the default quad.
        m->SetMesh();
        ASSERT_NE(m->mesh, nullptr);
        ASSERT_EQ(m->mesh->vertexCount, 6u);
        std::vector<float> uv(12, -1.0f);
        glBindBuffer(GL_ARRAY_BUFFER, m->mesh->buffers[2]);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(uv.size() * sizeof(float)), uv.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        const float u = 1.0f / k.cellsX;
        const float v = 1.0f / k.cellsY;
        // The coordinates cover the top left cell of the sheet. For 5 by 2 cells u is 0.2 and v is
        // 0.5, so the quad's bottom edge takes v = 0.5 and its top edge v = 0.
        EXPECT_EQ(uv, (std::vector<float>{0, v, u, v, 0, 0, u, v, u, 0, 0, 0}));
    }
}

}  // namespace
