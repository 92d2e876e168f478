// AudioLayerTest.cpp -- the audio layer heard through SDL's disk driver, and its quiet failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "HostileFiles.h"
#include "audio/Audio.h"
#include "zorvik/ZKFile.h"

namespace {

// The tests run the audio layer on SDL's own drivers. With the disk driver the mixed output lands
// in a temporary file, and a test notes the file size as a mark, sleeps in real time and looks for
// non-zero bytes past the mark. The dummy driver serves tests that need only result codes and
// channel states. In each fixture test UseDriver comes first, since it creates the system that
// Load and playSound work on, and TearDown releases it.
const std::string kTones = DEFENCE_TONES_DIR;
const std::string kShort = kTones + "/short.ogg";    // 0.05 s
const std::string kMedium = kTones + "/medium.ogg";  // 0.3 s
const std::string kLong = kTones + "/long.ogg";      // 3 s

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A system on the given SDL driver; the fixture releases it.
class AudioLayer : public testing::Test {
protected:
    // Sets the environment before the system is created, so that SDL sees the chosen driver. A
    // failed ASSERT here leaves only this helper, not the test; that is why tests check drivers_
    // again, which stays 0 if creation failed.
    void UseDriver(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (std::string(driver) == "disk") {
            // mkstemp writes the final name into this array, so it cannot be a string literal. The
            // file then exists under a unique name, and only the name is needed further.
            char name[] = "/tmp/audio_layer_XXXXXX";
            const int fd = mkstemp(name);
            ASSERT_GE(fd, 0);
            close(fd);
            diskFile_ = name;
            setenv("SDL_DISKAUDIOFILE", name, 1);
        }
        ASSERT_EQ(audio::SystemCreate(&system_), audio::OK);
        system_->getNumDrivers(&drivers_);
        // With no driver the system stays created but uninitialised, the state
        // WithoutDriverEverythingIsQuiet tests.
        if (drivers_ != 0) {
            ASSERT_EQ(system_->init(audio::kMaxChannelsPerSystem, 0, nullptr), audio::OK);
        }
    }

    // The system is released before its output file is removed. diskFile_ is empty unless the disk
    // driver was chosen.
    void TearDown() override {
        if (system_ != nullptr) {
            system_->release();
        }
        if (!diskFile_.empty()) {
            std::remove(diskFile_.c_str());
        }
    }

    audio::Sound* Load(const std::string& path) {
        audio::Sound* sound = nullptr;
        // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(system_->createSound(path.c_str(), audio::MODE_HARDWARE, nullptr, &sound),
                  audio::OK);
        return sound;
    }

    // Reads the whole file anew on each call, so the result is a snapshot of a file that the
    // device keeps extending.
    std::vector<char> Output() const {
        std::ifstream in(diskFile_, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }

    size_t OutputSize() const { return Output().size(); }

    // Whether anything but exact silence was written from byte `from` on. The device runs a few
    // buffers ahead of the game, so callers skip a margin after the moment they care about.
    bool HeardFrom(size_t from) const {
        // A start at or past the end gives false, the same answer as silence. Tests that expect
        // silence therefore also check that the file has grown far enough.
        const std::vector<char> out = Output();
        for (size_t i = from; i < out.size(); ++i) {
            if (out[i] != 0) {
                return true;
            }
        }
        return false;
    }

    // Bytes of about 100 ms of output, enough to cover what is mixed ahead of a change.
    static constexpr size_t kMargin = 44100 * 4 / 10;

    audio::System* system_ = nullptr;
    int drivers_ = 0;
    std::string diskFile_;
};

// Follows one tone through three phases: silence before the start, sound during it, silence after
// its end.
TEST_F(AudioLayer, PlayedSoundIsHeardAndEnds) {
    UseDriver("disk");
    ASSERT_EQ(drivers_, 1);
    audio::Sound* tone = Load(kMedium);
    const size_t before = OutputSize();
    EXPECT_FALSE(HeardFrom(0));

    audio::Channel channel;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, tone, false, &channel), audio::OK);
    bool playing = false;
    EXPECT_EQ(channel.isPlaying(&playing), audio::OK);
    EXPECT_TRUE(playing);
    Sleep(150);
    EXPECT_TRUE(HeardFrom(before));

    // With the 150 ms above this makes 650 ms, well past the 300 ms tone.
    Sleep(500);
    channel.isPlaying(&playing);
    EXPECT_FALSE(playing) << "a 0.3 s tone still plays after 0.65 s";
    const size_t ended = OutputSize();
    Sleep(200);
    EXPECT_FALSE(HeardFrom(ended + kMargin));
    // Proves that the silence check had bytes to look at. kMargin is 44100 * 4 / 10 = 17640 bytes,
    // and 200 ms of output is about twice that.
    EXPECT_GT(OutputSize(), ended + kMargin) << "the device stopped writing";
}

// The first three silence a sound that is already heard; StartedPaused must never let it be heard
// at all.
enum class Silencer { Paused, Muted, Released, StartedPaused };

struct SilenceCase {
    const char* name;
    Silencer how;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioSilence : public AudioLayer, public testing::WithParamInterface<SilenceCase> {};

TEST_P(AudioSilence, OutputIsExactlySilentAfterwards) {
    UseDriver("disk");
    ASSERT_EQ(drivers_, 1);
    // The 3 s tone outlasts all the waits here, 750 ms at most, so silence cannot come from the
    // tone simply ending.
    audio::Sound* tone = Load(kLong);
    audio::Channel channel;
    const bool startPaused = GetParam().how == Silencer::StartedPaused;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, tone, startPaused, &channel), audio::OK);
    if (!startPaused) {
        Sleep(150);
        ASSERT_TRUE(HeardFrom(0));
    }
    switch (GetParam().how) {
        case Silencer::Paused: EXPECT_EQ(channel.setPaused(true), audio::OK); break;
        case Silencer::Muted: EXPECT_EQ(channel.setVolume(0.0f), audio::OK); break;
        case Silencer::Released: EXPECT_EQ(tone->release(), audio::OK); break;
        case Silencer::StartedPaused: break;
    }
    // A sound started paused must leave the file silent from byte 0. In the other cases, what was
    // mixed before the change may still arrive, so the mark lies a margin past the current size.
    const size_t mark = startPaused ? 0 : OutputSize() + kMargin;
    Sleep(400);
    ASSERT_GT(OutputSize(), mark + kMargin);
    EXPECT_FALSE(HeardFrom(mark));

    bool playing = true;
    channel.isPlaying(&playing);
    // Paused and muted channels still count as playing; only releasing the sound ends the
    // playback.
    EXPECT_EQ(playing, GetParam().how != Silencer::Released);

    if (GetParam().how == Silencer::Paused || GetParam().how == Silencer::StartedPaused) {
        EXPECT_EQ(channel.setPaused(false), audio::OK);
        // No margin is needed when sound is expected: leftover silence after the mark cannot make
        // the check pass.
        const size_t resumed = OutputSize();
        Sleep(200);
        EXPECT_TRUE(HeardFrom(resumed)) << "resuming brings the sound back";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, AudioSilence,
                         testing::Values(SilenceCase{"Paused", Silencer::Paused},
                                         SilenceCase{"Muted", Silencer::Muted},
                                         SilenceCase{"Released", Silencer::Released},
                                         SilenceCase{"StartedPaused", Silencer::StartedPaused}),
                         [](const auto& info) { return std::string(info.param.name); });

// A handle belongs to one start, not to the channel. Once the blip has ended, calls through its
// handle must fail and leave the later sound untouched.
TEST_F(AudioLayer, StaleHandleLeavesTheReusedChannelAlone) {
    UseDriver("disk");
    ASSERT_EQ(drivers_, 1);
    audio::Sound* blip = Load(kShort);
    audio::Sound* tone = Load(kLong);
    audio::Channel old;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, blip, false, &old), audio::OK);
    Sleep(300);  // the blip has ended; its channel is free again

    audio::Channel current;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, tone, false, &current), audio::OK);
    EXPECT_EQ(old.setVolume(0.0f), audio::ERR_INVALID_HANDLE);
    EXPECT_EQ(old.setPaused(true), audio::ERR_INVALID_HANDLE);
    EXPECT_EQ(old.setMode(audio::MODE_LOOP_NORMAL), audio::ERR_INVALID_HANDLE);
    // Starts as true so that the check below proves isPlaying writes false even when it returns an
    // error.
    bool playing = true;
    EXPECT_EQ(old.isPlaying(&playing), audio::ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);

    // Skips output mixed before the stale calls, so what is heard afterwards shows that they
    // neither muted nor paused the tone.
    const size_t mark = OutputSize() + kMargin;
    Sleep(300);
    EXPECT_TRUE(HeardFrom(mark)) << "a call on the stale handle reached the new sound";
    current.isPlaying(&playing);
    EXPECT_TRUE(playing);
}

TEST_F(AudioLayer, SoundReleasedWhilePausedLeavesNoPauseForTheNextStart) {
    // Leaving a level from the pause menu releases sounds whose channels are paused.
    UseDriver("disk");
    ASSERT_EQ(drivers_, 1);
    audio::Sound* first = Load(kLong);
    audio::Sound* next = Load(kLong);
    audio::Channel channel;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, first, false, &channel), audio::OK);
    // The pause is never lifted through this handle; the release follows while the channel is
    // still paused, and the next start must be audible all the same.
    channel.setPaused(true);
    first->release();
    audio::Channel reused;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, next, false, &reused), audio::OK);
    const size_t mark = OutputSize();
    Sleep(300);
    EXPECT_TRUE(HeardFrom(mark));
}

TEST_F(AudioLayer, LoopedChannelKeepsPlayingPastTheEnd) {
    UseDriver("disk");
    ASSERT_EQ(drivers_, 1);
    audio::Sound* blip = Load(kMedium);
    audio::Channel channel;
    ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, blip, false, &channel), audio::OK);
    // Looping is set on the channel after the start, while the 0.3 s tone is still running.
    ASSERT_EQ(channel.setMode(audio::MODE_LOOP_NORMAL), audio::OK);
    Sleep(900);  // three lengths of the tone
    bool playing = false;
    channel.isPlaying(&playing);
    EXPECT_TRUE(playing);
    const size_t mark = OutputSize();
    Sleep(200);
    EXPECT_TRUE(HeardFrom(mark));

    // Releasing stops the repeat for good.
    blip->release();
    channel.isPlaying(&playing);
    EXPECT_FALSE(playing);
    // Taken after the release, plus the margin for audio already mixed; a repeat that survived
    // would show up in the 400 ms that follow.
    const size_t after = OutputSize() + kMargin;
    Sleep(400);
    EXPECT_FALSE(HeardFrom(after));
}

TEST_F(AudioLayer, AllChannelsBusyCutsTheOldestStart) {
    UseDriver("dummy");
    ASSERT_EQ(drivers_, 1);
    audio::Sound* tone = Load(kLong);
    // One start more than there are channels, so the last one has to take a channel from an
    // earlier one. The 3 s tone keeps the others from ending before the checks.
    std::vector<audio::Channel> channels(audio::kMaxChannelsPerSystem + 1);
    for (audio::Channel& c : channels) {
        ASSERT_EQ(system_->playSound(audio::CHANNEL_FREE, tone, false, &c), audio::OK);
    }
    bool playing = true;
    channels.front().isPlaying(&playing);
    EXPECT_FALSE(playing);
    // Only the first start may be lost; every later one, including the one that forced the cut,
    // must still play.
    for (size_t i = 1; i < channels.size(); ++i) {
        channels[i].isPlaying(&playing);
        EXPECT_TRUE(playing) << "start " << i;
    }
}

TEST_F(AudioLayer, EmptyHandleCallsDoNothing) {
    UseDriver("dummy");
    audio::Channel none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.setVolume(1.0f), audio::ERR_INVALID_HANDLE);
    EXPECT_EQ(none.setPaused(false), audio::ERR_INVALID_HANDLE);
    EXPECT_EQ(none.setMode(audio::MODE_LOOP_NORMAL), audio::ERR_INVALID_HANDLE);
    bool playing = true;
    EXPECT_EQ(none.isPlaying(&playing), audio::ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
}

TEST_F(AudioLayer, MissingOrBrokenFileGivesASilentSound) {
    UseDriver("dummy");
    ASSERT_EQ(drivers_, 1);
    const std::string broken = "/tmp/audio_layer_broken.ogg";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before createSound reads it.
    std::ofstream(broken) << "not an ogg file";
    struct {
        std::string path;
        audio::Result result;
    } cases[] = {{"/nonexistent/none.ogg", audio::ERR_FILE_NOT_FOUND},
                 {broken, audio::ERR_FORMAT}};
    for (const auto& c : cases) {
        audio::Sound* sound = nullptr;
        EXPECT_EQ(system_->createSound(c.path.c_str(), audio::MODE_HARDWARE, nullptr, &sound),
                  c.result)
            << c.path;
        // Even a failed load hands back a sound object. It refuses to play, but it still has to be
        // released.
        ASSERT_NE(sound, nullptr) << c.path;
        audio::Channel channel;
        EXPECT_NE(system_->playSound(audio::CHANNEL_FREE, sound, false, &channel), audio::OK);
        EXPECT_TRUE(channel.empty());
        EXPECT_EQ(sound->release(), audio::OK);
    }
    std::remove(broken.c_str());
}

// Files that are not a plain sound file: refused at once with one line naming the file, the sound
// then silent; only a link to a good copy plays.
class AudioHostileFile : public AudioLayer, public testing::WithParamInterface<hostile::Case> {};

TEST_P(AudioHostileFile, RefusedAtOnceWithOneLineAndASilentSound) {
    const hostile::Kind kind = GetParam().kind;
    UseDriver("dummy");
    ASSERT_EQ(drivers_, 1);
    // Each case gets its own fresh directory, so whatever hostile::Make puts there can be removed
    // as a whole at the end.
    char tmpl[] = "/tmp/audio-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/sound.ogg";
    std::ifstream in(kMedium, std::ios::binary);
    const std::vector<unsigned char> good((std::istreambuf_iterator<char>(in)), {});
    hostile::Make(kind, path, good, ZK_FILE_MAX_SOUND_BYTES);
    audio::Sound* sound = nullptr;
    audio::Result result;
    // The refusal is expected on standard output, so the capture starts before the load and ends
    // right after it.
    testing::internal::CaptureStdout();
    {
        // The block limits the watchdog's life to the load itself, the one call that must not hang
        // on an odd file.
        hostile::Watchdog watchdog(10);
        result = system_->createSound(path.c_str(), audio::MODE_HARDWARE, nullptr, &sound);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(sound, nullptr);
    // SymlinkIn is the one kind expected to load, and then without any printed line; each other
    // kind must give exactly one line containing the path.
    const bool plays = kind == hostile::Kind::SymlinkIn;
    EXPECT_EQ(result == audio::OK, plays) << out;
    EXPECT_EQ(hostile::Lines(out), plays ? 0u : 1u) << out;
    if (!plays) {
        EXPECT_NE(out.find(path), std::string::npos) << out;
        audio::Channel channel;
        EXPECT_NE(system_->playSound(audio::CHANNEL_FREE, sound, false, &channel), audio::OK);
        EXPECT_TRUE(channel.empty());
    }
    EXPECT_EQ(sound->release(), audio::OK);
    std::filesystem::remove_all(tmpl);
}

INSTANTIATE_TEST_SUITE_P(Hostile, AudioHostileFile, testing::ValuesIn(hostile::AllCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL does not know this driver name, so the driver count is 0 and UseDriver skips init. Loading
// and playing then report ERR_NOT_INITIALIZED, while update and release still return OK.
TEST_F(AudioLayer, WithoutDriverEverythingIsQuiet) {
    UseDriver("no_such_driver");
    EXPECT_EQ(drivers_, 0);
    // init is skipped, as the game does; every later call fails without harm.
    audio::Sound* sound = nullptr;
    EXPECT_EQ(system_->createSound(kMedium.c_str(), audio::MODE_HARDWARE, nullptr, &sound),
              audio::ERR_NOT_INITIALIZED);
    // Callers get a usable object here too, so game code can go on to play and release it without
    // a null check.
    ASSERT_NE(sound, nullptr);
    audio::Channel channel;
    EXPECT_EQ(system_->playSound(audio::CHANNEL_FREE, sound, false, &channel),
              audio::ERR_NOT_INITIALIZED);
    EXPECT_TRUE(channel.empty());
    EXPECT_EQ(channel.setVolume(1.0f), audio::ERR_INVALID_HANDLE);
    EXPECT_EQ(system_->update(), audio::OK);
    EXPECT_EQ(sound->release(), audio::OK);
}

TEST(AudioErrors, TextsForCodes) {
    EXPECT_STREQ(audio::ErrorString(audio::OK), "No errors.");
    EXPECT_STREQ(audio::ErrorString(audio::ERR_FILE_NOT_FOUND), "File not found.");
    // Codes below and above the known range both fall back to the same text.
    EXPECT_STREQ(audio::ErrorString(-1), "Unknown error.");
    EXPECT_STREQ(audio::ErrorString(9999), "Unknown error.");
    EXPECT_EQ(audio::SystemCreate(nullptr), audio::ERR_INVALID_PARAM);
}

}  // namespace
