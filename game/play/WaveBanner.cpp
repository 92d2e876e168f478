// WaveBanner.cpp -- the wave banner of the plain level and of the ways to play.
#include "WaveBanner.h"

#include "Levels.h"
#include "WaveSpawner.h"

namespace {

// The plain level's banners: level 1 teaches with two waves and shows none for its empty third.
int PlainImage(int level, int wave) {
    const bool tutorial = LevelOf(level).tutorial;
    switch (wave) {
    case 1: return tutorial ? 4 : 1;
    case 2: return tutorial ? 5 : 2;
    case 3: return tutorial ? 0 : 3;
    default: return 0;
    }
}

}  // namespace

bool WaveBringsMonsters(int level, int wave, const LevelMode& mode) {
    const WaveContents c = WaveContentsOf(level, wave, mode);
    return c.regularCount + c.bossCount > 0;
}

WaveBanner WaveBannerOf(int level, int wave, const LevelMode& mode) {
    WaveBanner banner;
    if (mode.kind == MODE_PLAIN) {
        banner.image = PlainImage(level, wave);
        return banner;
    }
    if (wave < 1) return banner;
    const WaveContents contents = WaveContentsOf(level, wave, mode);
    if (contents.regularCount + contents.bossCount == 0) return banner;
    const bool bosses = contents.bossCount > 0;
    if (mode.endless) {
        // No total to count towards: the wave's own number, as the records count them.
        banner.image = kBlankWaveRibbon;
        banner.label = (bosses ? "Boss Wave " : "Wave ") + std::to_string(wave);
        return banner;
    }
    if (bosses) {
        banner.image = 3;
        return banner;
    }
    // Counted as the player meets them: a wave that brings nothing is not one.
    int number = 0, total = 0;
    for (int w = 1; w <= FixedWaves(mode); ++w) {
        if (!WaveBringsMonsters(level, w, mode)) continue;
        ++total;
        if (w <= wave) ++number;
    }
    if (total == 3 && number <= 2) {
        banner.image = number;
    } else if (total == 2 && number <= 2) {
        banner.image = 3 + number;
    } else {
        banner.image = kBlankWaveRibbon;
        banner.label = "Wave " + std::to_string(number) + "/" + std::to_string(total);
    }
    return banner;
}
