// SoundResourcesTest.cpp -- every sound the game loads is built, decodes as 44.1 kHz stereo Vorbis,
// sits at an even loudness without clipping, and (for the looping ones) joins without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "SoundDsp.h"

namespace {

enum class Role { Loop, Music, Effect };

struct SoundCase {
    Role role;
    std::string file;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

std::vector<SoundCase> ReadSoundList() {
    std::vector<SoundCase> cases;
    std::ifstream in(ZK_TEST_SOURCE_DIR "/tests/assets/sounds.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        std::string role = line.substr(0, space);
        cases.push_back({role == "loop" ? Role::Loop : role == "music" ? Role::Music : Role::Effect,
                         line.substr(space + 1)});
    }
    return cases;
}

struct Decoded {
    bool opened = false;
    long rate = 0;
    int channels = 0;
    snd::Stereo audio;
};

Decoded Decode(const std::string& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    d.opened = true;
    const vorbis_info* info = ov_info(&vf, -1);
    d.rate = info->rate;
    d.channels = info->channels;
    int section = 0;
    float** pcm = nullptr;
    long got;
    while ((got = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < got; ++i) {
            d.audio.left.push_back(pcm[0][i]);
            d.audio.right.push_back(pcm[d.channels > 1 ? 1 : 0][i]);
        }
    }
    ov_clear(&vf);
    return d;
}

std::string PathOf(const SoundCase& c) { return std::string(ZK_RESOURCES_DIR) + "/" + c.file; }

double RmsDb(const snd::Stereo& a, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += a.left[i] * a.left[i] + a.right[i] * a.right[i];
    return snd::ToDb(std::sqrt(sum / (2.0 * count)));
}

std::vector<SoundCase> SoundsWith(std::initializer_list<Role> roles) {
    std::vector<SoundCase> out;
    for (const SoundCase& c : ReadSoundList())
        if (std::find(roles.begin(), roles.end(), c.role) != roles.end()) out.push_back(c);
    return out;
}

std::string CaseName(const testing::TestParamInfo<SoundCase>& info) {
    std::string name;
    for (char ch : info.param.file.substr(0, info.param.file.rfind('.')))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
}

// Decodes the case's file before each test.
class DecodedSoundTest : public testing::TestWithParam<SoundCase> {
protected:
    void SetUp() override {
        decoded_ = Decode(PathOf(GetParam()));
        ASSERT_TRUE(decoded_.opened) << PathOf(GetParam()) << " is missing or not Ogg Vorbis";
        ASSERT_GT(decoded_.audio.Frames(), 0u);
    }
    Decoded decoded_;
};

using EverySoundTest = DecodedSoundTest;
using LevelledSoundTest = DecodedSoundTest;
using LoopedSoundTest = DecodedSoundTest;
using MusicTrackTest = DecodedSoundTest;

TEST_P(EverySoundTest, IsStereoAt44100HzWithALengthFitForItsUse) {
    EXPECT_EQ(decoded_.rate, 44100);
    EXPECT_EQ(decoded_.channels, 2);
    double seconds = static_cast<double>(decoded_.audio.Frames()) / 44100.0;
    switch (GetParam().role) {
        case Role::Effect: EXPECT_LT(seconds, 0.6); break;
        case Role::Music: EXPECT_GE(seconds, 30.0); EXPECT_LE(seconds, 90.0); break;
        case Role::Loop: EXPECT_GE(seconds, 10.0); EXPECT_LE(seconds, 90.0); break;
    }
}

TEST_P(EverySoundTest, PeaksStayBelowFullScaleAndAreNotNearSilent) {
    float peak = snd::PeakAbs(decoded_.audio);
    // Effects play over everything else, on every shot: they keep more headroom.
    double ceilingDb = GetParam().role == Role::Effect ? -1.0 : -0.5;
    EXPECT_LT(snd::ToDb(peak), ceilingDb);
    EXPECT_GT(snd::ToDb(peak), -20.0);
}

TEST_P(EverySoundTest, LoadsThroughTheMixerTheGameUses) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);  // decoding needs an open mixer, not a speaker
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_Chunk* chunk = Mix_LoadWAV(PathOf(GetParam()).c_str());
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    if (chunk && rate == 44100) {
        // The mixer's copy holds exactly the decoded frames: padding would open a gap in a loop.
        size_t frameBytes = static_cast<size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
        EXPECT_EQ(chunk->alen / frameBytes, decoded_.audio.Frames());
    }
    if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
}

TEST_P(LevelledSoundTest, SharesOneLoudnessWithTheOthers) {
    EXPECT_NEAR(snd::IntegratedLoudness(decoded_.audio), -18.0, 1.0);
}

TEST_P(LoopedSoundTest, JoinsWithoutClickOrGap) {
    const snd::Stereo& a = decoded_.audio;
    size_t n = a.Frames();
    // What a step between neighbouring samples normally looks like in this track.
    std::vector<float> steps;
    steps.reserve(2 * n);
    for (size_t i = 1; i < n; ++i) {
        steps.push_back(std::fabs(a.left[i] - a.left[i - 1]));
        steps.push_back(std::fabs(a.right[i] - a.right[i - 1]));
    }
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    float usual = steps[steps.size() * 999 / 1000];
    float seam = std::max(std::fabs(a.left[0] - a.left[n - 1]), std::fabs(a.right[0] - a.right[n - 1]));
    EXPECT_LE(seam, std::max(0.01f, 1.5f * usual)) << "usual step " << usual;
    // A gap shows as near-silence on one side of the seam, far below the track's own level.
    size_t g = 44100 / 10;
    double overall = RmsDb(a, 0, n);
    EXPECT_GT(RmsDb(a, 0, g), overall - 24.0);
    EXPECT_GT(RmsDb(a, n - g, g), overall - 24.0);
}

TEST_P(MusicTrackTest, StartsAtOnceAndEndsWithoutATrailingSilence) {
    const snd::Stereo& a = decoded_.audio;
    float quiet = snd::PeakAbs(a) * static_cast<float>(snd::FromDb(-60.0));
    auto silent = [&](size_t i) { return std::fabs(a.left[i]) < quiet && std::fabs(a.right[i]) < quiet; };
    size_t last = a.Frames(), first = 0;
    while (last > 0 && silent(last - 1)) --last;
    while (first < a.Frames() && silent(first)) ++first;
    // The final fade dips below the threshold for a moment; a synthesiser's release tail lasts seconds.
    EXPECT_LT(static_cast<double>(a.Frames() - last) / 44100.0, 0.5);
    EXPECT_LT(static_cast<double>(first) / 44100.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Resources, EverySoundTest, testing::ValuesIn(ReadSoundList()), CaseName);
INSTANTIATE_TEST_SUITE_P(Resources, LevelledSoundTest,
                         testing::ValuesIn(SoundsWith({Role::Loop, Role::Music})), CaseName);
INSTANTIATE_TEST_SUITE_P(Resources, LoopedSoundTest, testing::ValuesIn(SoundsWith({Role::Loop})), CaseName);
INSTANTIATE_TEST_SUITE_P(Resources, MusicTrackTest, testing::ValuesIn(SoundsWith({Role::Music})), CaseName);

// Our list with roles must name exactly the sounds of the full resource list, each once.
TEST(SoundListTest, MatchesTheOggFilesOfTheResourceList) {
    std::vector<std::string> ours, listed;
    for (const SoundCase& c : ReadSoundList()) ours.push_back(c.file);
    std::ifstream in(ZK_TEST_SOURCE_DIR "/tests/assets/resources.txt");
    ASSERT_TRUE(in) << "tests/assets/resources.txt is missing";
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 4 && line.compare(line.size() - 4, 4, ".ogg") == 0) listed.push_back(line);
    std::sort(ours.begin(), ours.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(std::adjacent_find(ours.begin(), ours.end()), ours.end());
    EXPECT_EQ(ours, listed);
}

// The meter the loudness test relies on, against the reference points of the K-weighted scale:
// a 997 Hz sine at full scale in both channels reads 0 LUFS, and every 10 dB less reads 10 less.
TEST(LoudnessMeterTest, ReadsReferenceSinesAtTheirLevel) {
    for (double db : {0.0, -10.0, -23.0}) {
        snd::Stereo a(snd::Frames(5.0));
        for (size_t i = 0; i < a.Frames(); ++i) {
            a.left[i] = a.right[i] =
                static_cast<float>(snd::FromDb(db) * std::sin(2.0 * snd::kPi * 997.0 * i / snd::kRate));
        }
        EXPECT_NEAR(snd::IntegratedLoudness(a), db, 0.1) << db << " dBFS";
    }
    EXPECT_TRUE(std::isinf(snd::IntegratedLoudness(snd::Stereo(snd::Frames(2.0)))));
}

}  // namespace
