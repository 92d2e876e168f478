// SoundTest.cpp -- the fatal check on system creation and the game's sound helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Globals.h"
#include "Sound.h"

namespace {

// Runs the fatal check in a child process that sends stdout to a file, which the parent reads
// back, since an exit assertion matches only stderr. The other tests call the helpers in this
// process on the global sound systems and settings. A file that can't be opened reads as an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SoundCheck, FailedCreationPrintsTheCodeAndTextThenExitsMinusOne) {
    // This style starts the test binary afresh for the child instead of only forking, which
    // matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int code;
        const char* printed;
    };
    const Case cases[] = {
        {audio::ERR_MEMORY, "FMOD error! (2) Not enough memory or resources.\n"},
        {4242, "FMOD error! (4242) Unknown error.\n"},
    };
    for (const Case& c : cases) {
        const std::string out = testing::TempDir() + "sound_check_out.txt";
        // Exit code -1 arrives as 255 because only its low eight bits are kept.
        EXPECT_EXIT(
            {
                std::freopen(out.c_str(), "w", stdout);
                SoundCheckResult(static_cast<audio::Result>(c.code));
            },
            testing::ExitedWithCode(255), "");
        EXPECT_EQ(ReadFile(out), c.printed);
        std::remove(out.c_str());
    }
    SoundCheckResult(audio::OK);  // returns
}

TEST(SoundHelpers, SystemsExistAndFailuresStayQuiet) {
    ASSERT_NE(gLevelSoundSystem, nullptr);
    ASSERT_NE(gMenuSoundSystem, nullptr);
    audio::Sound* missing = SoundCreate(gMenuSoundSystem, "Resources/no such sound.ogg");
    // A missing file still yields an object; the failure shows later, as a channel left empty.
    ASSERT_NE(missing, nullptr);
    audio::Channel channel;
    SoundPlayIfEnded(gMenuSoundSystem, missing, &channel);
    EXPECT_TRUE(channel.empty());

    bool released = false;
    SoundReleaseOnce(&missing, &released);
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(released);
    // Pointer and flag are already cleared and set here, so repeating the release must be
    // harmless.
    SoundReleaseOnce(&missing, &released);
    SoundRelease(&missing);

    // Calls on the six channels while they are empty do nothing.
    SoundChannelsSetPaused(true);
    SoundChannelsSetVolume(0.0f);
}

TEST(SoundHelpers, MuteTogglesTheOneVolume) {
    // Both globals outlive a test, so the start state is set here.
    gMuted = false;
    gVolume = 1.0f;
    SoundToggleMute();
    EXPECT_TRUE(gMuted);
    EXPECT_EQ(gVolume, 0.0f);
    SoundToggleMute();
    EXPECT_FALSE(gMuted);
    EXPECT_EQ(gVolume, 1.0f);
}

}  // namespace
