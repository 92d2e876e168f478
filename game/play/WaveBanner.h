// WaveBanner.h -- which banner names the running wave: one of the drawn banners, or for the ways to
// play whose waves those do not count (four fixed waves, endless), the blank ribbon with a label.
#pragma once

#include <string>

#include "LevelMode.h"

struct WaveBanner {
    int image = 0;      // SetWaveTexture's index; 0 shows nothing
    std::string label;  // drawn over the blank ribbon (image 6)
};

constexpr int kBlankWaveRibbon = 6;

// The banner while `wave` (waves started so far) runs on `level` in `mode`.
WaveBanner WaveBannerOf(int level, int wave, const LevelMode& mode);

// Whether a countdown runs into a wave that brings something.
bool WaveBringsMonsters(int level, int wave, const LevelMode& mode);
