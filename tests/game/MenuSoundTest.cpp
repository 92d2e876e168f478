// MenuSoundTest.cpp -- the menu music as heard through SDL's disk driver: after the loading screen,
// silenced by Exit, back after No.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Sound.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "ZKInputInternal.h"

namespace {

// The test's environment picks the disk driver before the audio systems start; it writes to its
// default file in the working directory of that moment, the build tree.
const char* DiskFile() { return ZK_TEST_BINARY_DIR "/sdlaudio.raw"; }

size_t OutputSize() {
    std::error_code error;
    const auto size = std::filesystem::file_size(DiskFile(), error);
    return error ? 0 : static_cast<size_t>(size);
}

// Whether anything but exact silence was written from byte `from` to byte `to`.
bool HeardBetween(size_t from, size_t to) {
    std::ifstream in(DiskFile(), std::ios::binary);
    std::vector<char> out((std::istreambuf_iterator<char>(in)), {});
    for (size_t i = from; i < to && i < out.size(); ++i) {
        if (out[i] != 0) return true;
    }
    return false;
}

// About 150 ms of 44.1 kHz stereo 16-bit output: what the device may have mixed ahead of a change.
constexpr size_t kMargin = 44100 * 4 * 15 / 100;

void Mouse(float x, float y, bool leftDown) {
    ZKInputTestSetCursor(static_cast<int>(x + 400.0f), static_cast<int>(300.0f - y));
    ZKInputTestSetKey(ZK_VK_LBUTTON, leftDown);
}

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
            case 1: loaded = OutputSize(); Mouse(300.0f, -230.0f, false); break;
            case 20: Mouse(300.0f, -230.0f, true); break;   // Exit
            case 21: exitClicked = OutputSize(); Mouse(75.0f, -25.0f, false); break;
            case 40: noClicked = OutputSize(); Mouse(75.0f, -25.0f, true); break;  // No
            case 41: Mouse(0.0f, 0.0f, false); break;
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
