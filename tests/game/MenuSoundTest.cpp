// MenuSoundTest.cpp -- the menu music as heard through SDL's disk driver: after the loading screen,
// silenced by Exit, back after No.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Sound.h"
#include "TestEngine.h"
#include "DiskAudio.h"
#include "UiTestSupport.h"
#include "ZKInputInternal.h"

namespace {

using diskaudio::HeardBetween;
using diskaudio::kMargin;
using diskaudio::OutputSize;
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
    ASSERT_GT(loaded, start + 2 * kMargin) << "the loading screen was too short to listen to";
    EXPECT_FALSE(HeardBetween(0, loaded - kMargin)) << "music during the loading screen";
    EXPECT_TRUE(HeardBetween(loaded, exitClicked));
    EXPECT_FALSE(HeardBetween(exitClicked + kMargin, noClicked)) << "music while the exit question is open";
    EXPECT_TRUE(HeardBetween(noClicked + kMargin, end)) << "No left the menu silent";
}

}  // namespace
