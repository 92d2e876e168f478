// WaveBannerTest.cpp -- the wave banner counts the waves a player meets, in every way to play.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LevelMode.h"
#include "WaveBanner.h"
#include "WaveSpawner.h"

namespace {

struct BannerCase {
    const char* what;
    int level;
    LevelMode mode;
    int wave;
    int image;
    const char* label;
};

std::ostream& operator<<(std::ostream& os, const BannerCase& c) { return os << c.what << " wave " << c.wave; }

LevelMode Challenge(int level, const char* id) { return ChallengeMode(level, ChallengeIndex(level, id)); }

class WaveBannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(WaveBannerTest, ShowsTheBannerOfTheWavesThePlayerMeets) {
    const BannerCase& c = GetParam();
    const WaveBanner banner = WaveBannerOf(c.level, c.wave, c.mode);
    EXPECT_EQ(banner.image, c.image);
    EXPECT_EQ(banner.label, c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WaveBannerTest,
    ::testing::Values(
        // The plain levels' own drawn banners, level 1's empty third wave showing none.
        BannerCase{"plain level 1", 1, PlainMode(), 1, 4, ""}, BannerCase{"plain level 1", 1, PlainMode(), 2, 5, ""},
        BannerCase{"plain level 1", 1, PlainMode(), 3, 0, ""}, BannerCase{"plain level 2", 2, PlainMode(), 1, 1, ""},
        BannerCase{"plain level 2", 2, PlainMode(), 3, 3, ""}, BannerCase{"plain level 2", 2, PlainMode(), 0, 0, ""},
        // Level 1 with a fourth wave of kings: three waves that bring monsters, the kings the boss wave.
        BannerCase{"three kings", 1, Challenge(1, "three-kings"), 1, 1, ""},
        BannerCase{"three kings", 1, Challenge(1, "three-kings"), 2, 2, ""},
        BannerCase{"three kings", 1, Challenge(1, "three-kings"), 3, 0, ""},
        BannerCase{"three kings", 1, Challenge(1, "three-kings"), 4, 3, ""},
        BannerCase{"level 1 siege", 1, Challenge(1, "stubborn-siege"), 2, 5, ""},
        // Four waves: no drawn banner counts to four.
        BannerCase{"twin bosses", 2, Challenge(2, "twin-bosses"), 1, kBlankWaveRibbon, "Wave 1/4"},
        BannerCase{"twin bosses", 2, Challenge(2, "twin-bosses"), 2, kBlankWaveRibbon, "Wave 2/4"},
        BannerCase{"twin bosses", 2, Challenge(2, "twin-bosses"), 4, 3, ""},
        BannerCase{"cracked crystal", 3, Challenge(3, "cracked-crystal"), 2, 2, ""},
        // Endless counts with no end, and level 1's empty third wave still shows nothing.
        BannerCase{"endless level 2", 2, EndlessMode(2), 1, kBlankWaveRibbon, "Wave 1"},
        BannerCase{"endless level 2", 2, EndlessMode(2), 3, kBlankWaveRibbon, "Boss Wave 3"},
        BannerCase{"endless level 1", 1, EndlessMode(1), 3, 0, ""}));

TEST(WaveBannerEndlessTest, EveryEndlessWaveIsNamedByItsNumberAndItsBosses) {
    int bossWaves = 0;
    for (int level = 1; level <= 6; ++level) {
        const LevelMode mode = EndlessMode(level);
        for (int wave = FixedWaves(mode) + 1; wave <= 40; ++wave) {
            const bool bosses = WaveContentsOf(level, wave, mode).bossCount > 0;
            bossWaves += bosses ? 1 : 0;
            const WaveBanner banner = WaveBannerOf(level, wave, mode);
            EXPECT_EQ(banner.image, kBlankWaveRibbon) << "level " << level << " wave " << wave;
            EXPECT_EQ(banner.label, (bosses ? "Boss Wave " : "Wave ") + std::to_string(wave))
                << "level " << level << " wave " << wave;
        }
    }
    EXPECT_GT(bossWaves, 0);
}

TEST(WaveBannerCountdownTest, AModeCountsDownOnlyIntoAWaveThatBringsMonsters) {
    EXPECT_FALSE(WaveBringsMonsters(1, 3, EndlessMode(1)));
    EXPECT_TRUE(WaveBringsMonsters(1, 4, EndlessMode(1)));
    EXPECT_TRUE(WaveBringsMonsters(2, 3, EndlessMode(2)));
    EXPECT_FALSE(WaveBringsMonsters(2, 4, PlainMode()));
}

}  // namespace
