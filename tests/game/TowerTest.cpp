// TowerTest.cpp -- range, fire timer, arrows in flight, the arrow sound and random placement.
#include <cmath>

#include "DefenceFixture.h"
#include "LevelMode.h"
#include "LevelOffers.h"
#include "Sound.h"

namespace {

class TowerRules : public DefenceTest {
protected:
    void SetUp() override {
        DefenceTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        BuildBoard(6);
    }

    // Monsters placed far from any arrow's reach, so shots never hit: their hit boxes sit
    // elsewhere while their positions (what range and chase read) stay in range.
    static Monster* AddTarget(float x, float y) {
        Monster* m = AddMonster(x, y);
        m->box = {{5000.0f, 5000.0f}, {5001.0f, 5001.0f}};
        return m;
    }

    // Frames until the tower's first shot; -1 when none within `limit`.
    static int FramesToFirstShot(Tower& tower, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            tower.Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
            if (!tower.projectiles.empty()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(TowerRules, RangeIsStrictAtThirtyThousand) {
    Tower* tower = AddTower<ArcherTower_Tier1>(0);
    const ZKVec2 at = tower->position;
    // 173.205078 squares to exactly 30000 in float.
    const float edge = 173.205078f;
    ASSERT_EQ(edge * edge, 30000.0f);
    Monster* m = AddTarget(at.x + edge, at.y);
    tower->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
    EXPECT_EQ(tower->fireTimer, 0.0f) << "exactly at the edge is out of range";

    m->position.x = at.x + std::nextafter(edge, 0.0f);
    tower->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(tower->fireTimer, 0.1f);
}

struct CadenceCase {
    const char* name;
    bool tier2;
    int monstersInRange;
    int framesPerShot;
    bool steady = false;  // the endless mode's steadyFire
};

// Sets the running attempt's steadyFire for one test and puts the plain value back.
struct SteadyFire {
    explicit SteadyFire(bool on) { gPlayMode.steadyFire = on; }
    ~SteadyFire() { gPlayMode.steadyFire = false; }
};

void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << c.name;
}

class TowerCadence : public TowerRules, public testing::WithParamInterface<CadenceCase> {};

TEST_P(TowerCadence, ShootsAfterTheFloatSumReachesTheInterval) {
    const CadenceCase& c = GetParam();
    const SteadyFire steady(c.steady);
    Tower* tower = c.tier2 ? AddTower<ArcherTower_Tier2>(44) : AddTower<ArcherTower_Tier1>(44);
    for (int i = 0; i < c.monstersInRange; ++i) {
        AddTarget(tower->position.x + 10.0f * static_cast<float>(i), tower->position.y + 20.0f);
    }
    AddTarget(tower->position.x + 400.0f, tower->position.y);  // out of range: never counts

    EXPECT_EQ(FramesToFirstShot(*tower, 400), c.framesPerShot);
    ASSERT_EQ(tower->projectiles.size(), 1u);
    const Projectile& arrow = *tower->projectiles.front();
    EXPECT_EQ(arrow.transform.m[0][0], 5.0f);
    EXPECT_EQ(arrow.life, 299.0f) << "shot, updated and moved once in its first frame";

    // The timer restarted at 0 and the count goes on the same way.
    tower->projectiles.clear();
    EXPECT_EQ(FramesToFirstShot(*tower, 400), c.framesPerShot);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TowerCadence,
    testing::Values(CadenceCase{"Tier1OneMonster", false, 1, 180},
                    CadenceCase{"Tier1TwoMonsters", false, 2, 90},
                    CadenceCase{"Tier1ThreeMonsters", false, 3, 60},
                    CadenceCase{"Tier2OneMonster", true, 1, 61},
                    // However many it sees, the timer fills once a frame.
                    CadenceCase{"SteadyTier1ThreeMonsters", false, 3, 180, true},
                    CadenceCase{"SteadyTier2ThreeMonsters", true, 3, 61, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerRules, QuickArrowsTakeAQuarterOffButNeverPassTwiceTheTiersPace) {
    Tower* first = AddTower<ArcherTower_Tier1>(44);
    Tower* great = AddTower<ArcherTower_Tier2>(45);
    const float firstSteps[] = {13.5f, 10.125f, 9.0f, 9.0f};
    const float greatSteps[] = {4.5f, 3.375f, 3.0f, 3.0f};
    for (int pick = 0; pick < 4; ++pick) {
        QuickenArrows();
        EXPECT_EQ(first->fireInterval, firstSteps[pick]) << "pick " << pick + 1;
        EXPECT_EQ(great->fireInterval, greatSteps[pick]) << "pick " << pick + 1;
    }
    // A tower set down later starts at its tier's own pace.
    EXPECT_EQ(AddTower<ArcherTower_Tier1>(46)->fireInterval, 18.0f);
}

TEST_F(TowerRules, TimerRestartsMidFrameAndCountsOnWithTheNextMonster) {
    Tower* tower = AddTower<ArcherTower_Tier1>(44);
    AddTarget(tower->position.x, tower->position.y);
    AddTarget(tower->position.x, tower->position.y);
    tower->fireTimer = 17.95f;  // the first monster fills it, the second starts the next count
    tower->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
    EXPECT_EQ(tower->projectiles.size(), 1u);
    EXPECT_FLOAT_EQ(tower->fireTimer, 0.1f);
}

TEST_F(TowerRules, DraggedTowerHoldsFireButItsArrowsFlyOn) {
    Tower* tower = AddTower<ArcherTower_Tier1>(44);
    AddTarget(tower->position.x + 100.0f, tower->position.y);
    ASSERT_EQ(FramesToFirstShot(*tower, 200), 180);
    const ZKVec2 before = tower->projectiles.front()->position;

    tower->tint.a = 0.5f;
    tower->fireTimer = 17.95f;
    tower->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
    EXPECT_EQ(tower->fireTimer, 17.95f);
    ASSERT_EQ(tower->projectiles.size(), 1u);
    EXPECT_FLOAT_EQ(tower->projectiles.front()->position.x, before.x + 5.0f);
}

TEST_F(TowerRules, ArrowsVanishWhenTheLastMonsterIsGoneOrTheirTargetDies) {
    Tower* a = AddTower<ArcherTower_Tier1>(44);
    Tower* b = AddTower<ArcherTower_Tier1>(46);
    Monster* m = AddTarget(a->position.x + 50.0f, a->position.y);
    for (Tower* t : {a, b}) {
        t->fireTimer = 17.95f;
        t->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
        ASSERT_EQ(t->projectiles.size(), 1u);
    }
    // Both chase the first monster; its death ends every arrow at the next update.
    m->health = 0;
    a->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
    EXPECT_TRUE(a->projectiles.empty());

    gWaveSpawner.monsters.clear();
    b->Update(gWaveSpawner.monsters, nullptr, nullptr, nullptr);
    EXPECT_TRUE(b->projectiles.empty());
}

TEST_F(TowerRules, ShotPlaysTheArrowSoundAtTheVolume) {
    ASSERT_NE(gLevelSoundSystem, nullptr);
    audio::Sound* swoosh =
        SoundCreate(gLevelSoundSystem, ZK_TEST_BINARY_DIR "/tests/game/defence_tones/long.ogg");
    Tower* tower = AddTower<ArcherTower_Tier1>(44);
    AddTarget(tower->position.x, tower->position.y);
    gArrowChannel = audio::Channel();
    tower->fireTimer = 17.95f;
    tower->Update(gWaveSpawner.monsters, swoosh, gLevelSoundSystem, nullptr);
    bool playing = false;
    gArrowChannel.isPlaying(&playing);
    int drivers = 0;
    audio::System* probe = nullptr;
    audio::SystemCreate(&probe);
    probe->getNumDrivers(&drivers);
    probe->release();
    EXPECT_EQ(playing, drivers != 0);
    SoundRelease(&swoosh);
    gArrowChannel.isPlaying(&playing);
    EXPECT_FALSE(playing);
}

TEST_F(TowerRules, PlaceRandomTowersFillsOnlyFreeTiles) {
    struct Case {
        const char* name;
        int freeTiles;
        unsigned int asked;
        size_t placed;
    };
    const Case cases[] = {{"Plenty", 100, 2, 2}, {"OneFree", 1, 2, 1}, {"NoneFree", 0, 2, 0}};
    for (const Case& c : cases) {
        gTowers.clear();
        BuildBoard(6);
        for (int i = c.freeTiles; i < kBoardTiles; ++i) {
            gTiles[(i * 37) % kBoardTiles]->state = TILE_OFF_BOARD;
        }
        gTowers.push_back(std::make_unique<ArcherTower_Tier1>());  // an earlier tower: n0 = 1
        PlaceRandomTowers(c.asked);
        ASSERT_EQ(gTowers.size(), 1 + c.placed) << c.name;
        for (size_t i = 1; i < gTowers.size(); ++i) {
            const Tower& t = *gTowers[i];
            int onTiles = 0;
            for (const auto& tile : gTiles) {
                if (tile->towerIndex == static_cast<int>(i)) {
                    ++onTiles;
                    EXPECT_EQ(tile->state, TILE_TOWER_TIER1) << c.name;
                    EXPECT_EQ(t.position.x, tile->position.x) << c.name;
                    EXPECT_EQ(t.transform.m[0][0], 20.0f) << c.name;
                    EXPECT_EQ(t.transform.m[1][2], tile->position.y) << c.name;
                }
            }
            EXPECT_EQ(onTiles, 1) << c.name << " tower " << i;
            EXPECT_NE(t.mesh, nullptr);
        }
    }
    gTiles.clear();
    PlaceRandomTowers(2);  // no board: nothing
    EXPECT_EQ(gTowers.size(), 1u);
}

TEST_F(TowerRules, PlacementDrawsOnceAndAgainOnlyWhileTheTileIsTaken) {
    const unsigned int seed = 99u;
    // Only every fourth tile is free, so most draws miss.
    for (int i = 0; i < kBoardTiles; ++i) {
        gTiles[i]->state = i % 4 == 0 ? TILE_FREE : TILE_OFF_BOARD;
    }
    ZKRandSeed(seed);
    PlaceRandomTowers(3);
    const int after = ZKRand();

    // The rule replayed on the same draws: one draw up front, a new one whenever the tile is
    // not free; the next tower starts from the tile just taken.
    ZKRandSeed(seed);
    bool taken[kBoardTiles] = {};
    int r = ZKRand() % 100;
    for (int i = 0; i < 3; ++i) {
        while (r % 4 != 0 || taken[r]) {
            r = ZKRand() % 100;
        }
        taken[r] = true;
        EXPECT_EQ(gTiles[r]->towerIndex, i) << "tower " << i;
        EXPECT_EQ(gTiles[r]->state, TILE_TOWER_TIER1) << "tower " << i;
    }
    EXPECT_EQ(ZKRand(), after);

    // With no free tile the one draw up front is still made.
    for (const auto& tile : gTiles) {
        if (tile->state == TILE_FREE) {
            tile->state = TILE_OFF_BOARD;
        }
    }
    ZKRandSeed(seed);
    PlaceRandomTowers(2);
    const int afterNone = ZKRand();
    ZKRandSeed(seed);
    ZKRand();
    EXPECT_EQ(ZKRand(), afterNone);
    EXPECT_EQ(gTowers.size(), 3u);
}

}  // namespace
