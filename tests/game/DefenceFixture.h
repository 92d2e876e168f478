// DefenceFixture.h -- a clean level for tower, arrow and crystal tests: GL up, globals reset.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "ArcherTower_Tier1.h"
#include "ArcherTower_Tier2.h"
#include "Crystal.h"
#include "Globals.h"
#include "Healthbar.h"
#include "Monster.h"
#include "Projectile.h"
#include "Tile.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "WaveSpawner.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "ZKInputInternal.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"

class DefenceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) {
            GTEST_SKIP() << "no GL context";
        }
        ZKRandSeed(1234u);
        Clear();
    }

    void TearDown() override { Clear(); }

    static void Clear() {
        uitest::ResetLevelRules();
        gCurrentLevel = 2;
        gVolume = 1.0f;
    }

    // A monster standing at (x, y) with a hit box of +-half, appended to the live list.
    static Monster* AddMonster(float x, float y, int role = 1, int health = 5, float half = 20.0f) {
        auto m = std::make_unique<Monster>();
        m->position = {x, y};
        m->box = {{x - half, y - half}, {x + half, y + half}};
        m->role = role;
        m->health = health;
        Monster* raw = m.get();
        gWaveSpawner.monsters.push_back(std::move(m));
        return raw;
    }

    // A tower of the given kind on tile `index` of the built board, linked as the game links it.
    template <typename Kind>
    static Tower* AddTower(int index) {
        return PlaceTower(*gTiles[index],
                          std::is_same<Kind, ArcherTower_Tier1>::value ? TILE_TOWER_TIER1 : TILE_TOWER_TIER2);
    }
};

// A built board with the crystal on it, and the mouse fed through the input seam one frame at a time.
class DragTest : public DefenceTest {
protected:
    explicit DragTest(int shape = 6) : shape_(shape) {}

    void SetUp() override {
        DefenceTest::SetUp();
        if (IsSkipped()) return;
        BuildBoard(shape_);
        gTiles[kCrystalTile]->state = TILE_CRYSTAL;
        ZKInputTestClear();
        ZKInputReset();
    }

    void TearDown() override {
        ZKInputTestClear();
        DefenceTest::TearDown();
    }

    // One frame with the cursor over tile `index` and the left button down or up.
    static void Frame(int index, bool down) {
        const ZKVec2 p = gTiles[index]->position;
        ZKInputTestSetCursor(static_cast<int>(p.x) + 400, 300 - static_cast<int>(p.y));
        ZKInputTestSetKey(ZK_VK_LBUTTON, down);
        ZKInputUpdate();
        UpdateBuildInput();
    }

private:
    int shape_;
};
