// MenuSoundTest.cpp -- the menu music as heard through SDL's disk driver: after the loading screen,
// silenced by Exit, back after No.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "SettingsFile.h"
#include "SettingsPanel.h"
#include "Sound.h"
#include "TestEngine.h"
#include "DiskAudio.h"
#include "UiTestSupport.h"
#include "ZKInputInternal.h"

namespace {

using diskaudio::HeardBetween;
using diskaudio::kMargin;
using diskaudio::OutputSize;
using diskaudio::PeakBetween;
using uitest::SetMouse;

TEST(MenuSoundTest, MusicPlaysAfterLoadingStopsForTheExitQuestionAndReturnsAfterNo) {
    ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "disk");
    if (!TestEngineStart()) GTEST_SKIP() << "no display";
    uitest::ScratchFolder folder(true);
    // A three-second tone stands in for the forest ambience; the menu loops it.
    std::filesystem::copy_file(std::string(ZK_TONES_DIR) + "/long.ogg", folder.path() / kMenuMusicFile);
    OverlaysLoad();
    GameRegisterStates();
    gVolume = 1.0f;
    gMuted = false;

    // Byte offsets of the disk output at the moments that matter.
    const size_t start = OutputSize();
    size_t loaded = 0, exitClicked = 0, noClicked = 0, end = 0;
    int frame = 0;
    gCurrentState = gNextState = STATE_MAIN_MENU;
    GameLoopOps ops = GameFrameOps();
    const auto realStart = ops.frameStart;
    bool open = true;
    ops.frameStart = [&] {
        ++frame;
        // Real time has to pass for the device to write.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        switch (frame) {
            case 1: loaded = OutputSize(); SetMouse(300.0f, -230.0f, false); break;
            case 20: SetMouse(300.0f, -230.0f, true); break;   // Exit
            case 21: exitClicked = OutputSize(); SetMouse(75.0f, -25.0f, false); break;
            case 40: noClicked = OutputSize(); SetMouse(75.0f, -25.0f, true); break;  // No
            case 41: SetMouse(0.0f, 0.0f, false); break;
            case 60: end = OutputSize(); open = false; break;
            default: break;
        }
        realStart();
    };
    ops.windowExists = [&] { return open; };
    GameStateLoop(ops);
    OverlaysFree();

    ASSERT_GT(end, noClicked + 2 * kMargin) << "the disk device did not keep writing";
    // The device mixes a little ahead, so each window leaves a margin after the change it follows.
    // A quick machine loads in less than the device's margin: the silence is checked as far as it shows.
    ASSERT_GE(loaded, start);
    EXPECT_FALSE(HeardBetween(0, loaded > kMargin ? loaded - kMargin : 0)) << "music during the loading screen";
    EXPECT_TRUE(HeardBetween(loaded, exitClicked));
    EXPECT_FALSE(HeardBetween(exitClicked + kMargin, noClicked)) << "music while the exit question is open";
    EXPECT_TRUE(HeardBetween(noClicked + kMargin, end)) << "No left the menu silent";
}

TEST(MenuSoundTest, MusicVolumeStepsAreHeardAndMuteSilencesThemUntilUnmuted) {
    ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "disk");
    if (!TestEngineStart()) GTEST_SKIP() << "no display";
    uitest::ScratchFolder folder(true);
    // Copies of the cursor image serve for the four button images. copy_file throws if a target
    // exists, so these names must not be in the scratch folder already.
    for (const char* image : {"btnSettingsU.png", "btnSettingsH.png", "btnMinusU.png", "btnMinusH.png"}) {
        std::filesystem::copy_file(folder.path() / "Resources" / "cursor.png", folder.path() / "Resources" / image);
    }
    std::filesystem::copy_file(std::string(ZK_TONES_DIR) + "/long.ogg", folder.path() / kMenuMusicFile);
    OverlaysLoad();
    GameRegisterStates();
    // Starts from the default settings, so the volumes expected at the end depend only on the
    // clicks.
    gSettings = Settings();
    gVolume = 1.0f;
    gMuted = false;

    // Clicks by frame: Settings, music - five times, Back; later Settings, Mute, Back; then Settings,
    // Mute (sound on again), Back.
    struct Click {
        int frame;
        float x, y;
    };
    // Clicks are at least four frames apart and each takes two, so the button is up between them
    // and the five on minus count as five steps, from 100 down to 50.
    const Click clicks[] = {{40, 170, -230},  {44, -30, 175},  {48, -30, 175}, {52, -30, 175}, {56, -30, 175},
                            {60, -30, 175},   {64, 75, -25},   {100, 170, -230}, {104, -75, -25}, {108, 75, -25},
                            {140, 170, -230}, {144, -75, -25}, {148, 75, -25}};
    // Used in pairs, as the start and end of a window: 0 and 1 full volume, 2 and 3 half, 4 and 5
    // muted, 6 and 7 with sound again.
    size_t mark[8] = {};
    int frame = 0;
    gCurrentState = gNextState = STATE_MAIN_MENU;
    GameLoopOps ops = GameFrameOps();
    const auto realStart = ops.frameStart;
    bool open = true;
    ops.frameStart = [&] {
        ++frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetMouse(0.0f, 0.0f, false);
        for (const Click& c : clicks) {
            // Pressed in the click's own frame and released on the same spot in the next. In other
            // frames the cursor stays at the centre.
            if (frame == c.frame || frame == c.frame + 1) SetMouse(c.x, c.y, frame == c.frame);
        }
        switch (frame) {
            case 1: mark[0] = OutputSize(); break;
            case 39: mark[1] = OutputSize(); break;   // full volume until here
            // Two frames after the click on Back, so the panel's changes are made before the
            // window opens. Marks 4 and 6 follow their clicks in the same way.
            case 66: mark[2] = OutputSize(); break;   // 50 % from here
            case 99: mark[3] = OutputSize(); break;
            case 110: mark[4] = OutputSize(); break;  // muted from here
            case 139: mark[5] = OutputSize(); break;
            case 150: mark[6] = OutputSize(); break;  // sound on again from here
            case 180: mark[7] = OutputSize(); open = false; break;
            default: break;
        }
        realStart();
    };
    ops.windowExists = [&] { return open; };
    GameStateLoop(ops);
    OverlaysFree();

    // Still 50 after muting and unmuting, so mute leaves the chosen volume alone. The effects
    // volume was never clicked and stays at 100.
    EXPECT_EQ(gSettings.musicVolume, 50);
    EXPECT_EQ(gSettings.effectsVolume, 100);
    EXPECT_FALSE(gMuted);
    ASSERT_GT(mark[7], mark[6] + 2 * kMargin) << "the disk device did not keep writing";
    const int full = PeakBetween(mark[0] + kMargin, mark[1]);
    const int half = PeakBetween(mark[2] + kMargin, mark[3]);
    const int back = PeakBetween(mark[6] + kMargin, mark[7]);
    // The peaks below are divided by this one, so it must be well above zero for the ratio to mean
    // anything.
    ASSERT_GT(full, 4000);
    // A full peak of 10000 allows a half peak from 4200 to 5800.
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.08) << full << " then " << half;
    EXPECT_FALSE(HeardBetween(mark[4] + kMargin, mark[5])) << "muted, yet heard";
    EXPECT_NEAR(static_cast<double>(back) / full, 0.5, 0.08) << "unmuting restores the music volume";
    // The settings are global, so the lowered music volume would otherwise carry over into a later
    // test.
    gSettings = Settings();
}

}  // namespace
