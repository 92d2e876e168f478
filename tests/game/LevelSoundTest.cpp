// LevelSoundTest.cpp -- a level's sound as heard through SDL's disk driver: the ambience, muting in
// the options panel, the last-wave music, and pausing with two arrows in the air.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Globals.h"
#include "Level.h"
#include "Levels.h"
#include "Monster.h"
#include "Overlays.h"
#include "SettingsFile.h"
#include "Sound.h"
#include "Tile.h"
#include "Tower.h"
#include "TestEngine.h"
#include "DiskAudio.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "ZKInputInternal.h"
#include "zorvik/ZKMath.h"

namespace {

using diskaudio::HeardBetween;
using diskaudio::kMargin;
using diskaudio::OutputSize;
using diskaudio::PeakBetween;

// Runs a level's real load, init, update and draw functions while SDL's disk driver writes the
// mixed sound to a file. A test notes the output size before and after an action, then asks
// whether the bytes in between hold sound. The frames are made by hand and use a fixed step of
// game time, while the output grows with real time, so a test has to wait for something to listen
// to. A window opens kMargin bytes after a change, because sound mixed before the change may still
// be written.
void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class LevelSoundTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "disk");
        if (!TestEngineStart()) GTEST_SKIP() << "no display";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        // Three-second tones stand in for the level's tracks.
        const std::string tone = std::string(ZK_TONES_DIR) + "/long.ogg";
        for (const char* file : {kArrowSoundFile, kFinalWaveMusicFile, kWinMusicFile, kLoseMusicFile,
                                 LevelOf(2).ambience}) {
            std::filesystem::copy_file(tone, folder_->path() / file);
        }
        ZKRandSeed(99u);
        gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        gLevelWon = gLevelLost = false;
        gMuted = false;
        gVolume = 1.0f;
        gDeltaTime = 0.1f;
        gCurrentState = gNextState = STATE_LEVEL;
        ZKInputTestClear();
        OverlaysLoad();
        gCurrentLevel = 2;
        Frame(false);
        GameStateLevelLoad();
        GameStateLevelInit();
    }
    void TearDown() override {
        if (folder_) {
            GameStateLevelFree();
            GameStateLevelUnload();
            OverlaysFree();
            folder_.reset();
        }
        ZKInputTestClear();
        gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = gMuted = false;
        gVolume = 1.0f;
    }

    // One frame with the loop's sound work around it, the cursor at world (x, y).
    static void Frame(bool left, float x = -390.0f, float y = -290.0f) {
        uitest::InputFrame(x, y, left);
        if (!gPaused) {
            SoundChannelsSetPaused(false);
            GameStateLevelUpdate();
        }
        GameStateLevelDraw();
        // The confirm and options panels count as well as gPaused, so the channels are paused
        // while one of them is open.
        if (gPaused || gConfirmOpen || gOptionsOpen) {
            SoundChannelsSetPaused(true);
            PauseOverlayUpdate();
        }
    }
    // A click on world (x, y): a frame with the button down, then one with it up.
    static void Click(float x, float y) {
        Frame(true, x, y);
        Frame(false, x, y);
    }

    std::unique_ptr<uitest::ScratchFolder> folder_;
};

TEST_F(LevelSoundTest, MuteInTheOptionsPanelSilencesTheLevelAndUnmuteBringsItBack) {
    Wait(300);
    // The 300 ms wait gives the device time to write the stretch that is examined here.
    const size_t playing = OutputSize();
    EXPECT_TRUE(HeardBetween(playing - kMargin, playing)) << "no ambience in the level";

    gPaused = true;
    Frame(false);
    Click(300.0f, 180.0f);   // Options
    Click(-75.0f, -25.0f);   // Mute
    ASSERT_TRUE(gMuted);
    Click(75.0f, -25.0f);    // Back
    gPaused = false;         // resume, as escape would
    Frame(false);
    const size_t muted = OutputSize();
    // Fifteen waits of 20 ms give about 300 ms of output, during which the level itself advances
    // 1.5 s.
    for (int i = 0; i < 15; ++i) {
        Frame(false);
        Wait(20);
    }
    const size_t stillMuted = OutputSize();
    EXPECT_FALSE(HeardBetween(muted + kMargin, stillMuted)) << "sound while muted and playing";

    gPaused = true;
    Frame(false);
    Click(300.0f, 180.0f);   // Options
    Click(-75.0f, -25.0f);   // Unmute
    EXPECT_FALSE(gMuted);
    Click(75.0f, -25.0f);
    gPaused = false;
    const size_t unmuted = OutputSize();
    for (int i = 0; i < 15; ++i) {
        Frame(false);
        Wait(20);
    }
    EXPECT_TRUE(HeardBetween(unmuted + kMargin, OutputSize())) << "unmute left the level silent";
}

TEST_F(LevelSoundTest, LastWaveMusicStartsInTheFrameTheThirdWaveStarts) {
    gWaveSpawner.spawnInterval = 1.0f;
    bool playedBefore = false;
    int frames = 0;
    while (gWaveNumber < 3 && frames++ < 5000) {
        // Killing everything each frame lets the waves run through without a fight.
        for (auto& monster : gWaveSpawner.monsters) monster->health = 0;
        bool playing = false;
        // Sampled before the frame runs, so the last sample is from just before wave 3 starts.
        // Silence here and music after the loop place the start in that one frame.
        gFinalWaveChannel.isPlaying(&playing);
        playedBefore = playedBefore || playing;
        Frame(false);
    }
    ASSERT_EQ(gWaveNumber, 3);
    EXPECT_FALSE(playedBefore);
    bool playing = false;
    gFinalWaveChannel.isPlaying(&playing);
    EXPECT_TRUE(playing);
    // The ambience made way for it.
    EXPECT_TRUE(gLevelAmbienceReleased);
    EXPECT_EQ(gLevelAmbienceSound, nullptr);
}

TEST_F(LevelSoundTest, PausingWithTwoArrowsInTheAirPausesOnlyTheLater) {
    // Nothing but the arrows: the ambience goes quiet.
    gLevelAmbienceChannel.setVolume(0.0f);
    SoundPlay(gLevelSoundSystem, gArrowSound, &gArrowChannel);
    // The second SoundPlay overwrites gArrowChannel, so this copy is the only handle left to the
    // first arrow.
    audio::Channel earlier = gArrowChannel;
    SoundPlay(gLevelSoundSystem, gArrowSound, &gArrowChannel);
    gPaused = true;
    Frame(false);
    const size_t paused = OutputSize();
    Wait(400);
    const size_t later = OutputSize();
    EXPECT_TRUE(HeardBetween(paused + kMargin, later)) << "the earlier arrow was paused too";

    // With the earlier arrow stopped by hand, silence shows that the frame above had paused the
    // later one. The tones last three seconds, longer than both 400 ms waits, so neither has
    // simply run out.
    earlier.setPaused(true);
    const size_t bothPaused = OutputSize();
    Wait(400);
    EXPECT_FALSE(HeardBetween(bothPaused + kMargin, OutputSize())) << "the later arrow was not paused";
}

TEST_F(LevelSoundTest, ArrowsSoundAtTheEffectsVolumeAndMuteSilencesThem) {
    // Music at 0: the ambience falls silent and only arrows are heard.
    gSettings.musicVolume = 0;
    SoundChannelsApplyVolumes();
    Tile* free = nullptr;
    for (auto& tile : gTiles) {
        if (tile->state == TILE_FREE) free = tile.get();
    }
    ASSERT_NE(free, nullptr);
    Tower* tower = PlaceTower(*free, TILE_TOWER_TIER1);
    ASSERT_NE(tower, nullptr);
    auto target = std::make_unique<Monster>();
    target->position = tower->position;
    target->box = {{5000.0f, 5000.0f}, {5001.0f, 5001.0f}};  // in range, never hit
    gWaveSpawner.monsters.push_back(std::move(target));
    // One shot as the tower fires it in play; the loudest sample while it sounds.
    const auto shot = [&] {
        tower->projectiles.clear();
        tower->fireTimer = 17.95f;
        tower->Update(gWaveSpawner.monsters, gArrowSound, gLevelSoundSystem, nullptr);
        const size_t from = OutputSize();
        Wait(450);
        const int peak = PeakBetween(from + kMargin, OutputSize());
        gArrowChannel.setPaused(true);  // its three seconds must not reach the next shot
        Wait(200);
        return peak;
    };
    gSettings.effectsVolume = 100;
    const int full = shot();
    gSettings.effectsVolume = 50;
    const int half = shot();
    SoundToggleMute();
    const int muted = shot();
    SoundToggleMute();
    const int unmuted = shot();
    gSettings = Settings();
    ASSERT_GT(full, 4000);
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.08) << full << " then " << half;
    EXPECT_EQ(muted, 0) << "an arrow heard while muted";
    EXPECT_NEAR(static_cast<double>(unmuted) / full, 0.5, 0.08) << "unmuting restores the effects volume";
}

}  // namespace
