// Sound.cpp -- the game's sounds and channels, its two audio systems and the channel helpers.
#include "Sound.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Globals.h"
#include "Settings.h"
#include "zorvik/ZKSystem.h"

namespace {
// Constant-initialised, so it holds before any dynamic initialiser runs.
bool sDeviceless = false;
}  // namespace

void SoundSetDeviceless(bool deviceless) { sDeviceless = deviceless; }

bool SoundDeviceless() { return sDeviceless; }

// Both systems are made during dynamic initialisation, so SoundSetDeviceless affects them only
// when it runs before these lines; a later call reaches only systems created after it.
audio::System* gLevelSoundSystem = SoundSystemCreate();
audio::System* gMenuSoundSystem = SoundSystemCreate();

audio::Sound* gMenuMusic = nullptr;
audio::Sound* gLevelAmbienceSound = nullptr;
audio::Sound* gArrowSound = nullptr;
audio::Sound* gFinalWaveMusic = nullptr;
audio::Sound* gWinMusic = nullptr;
audio::Sound* gLoseMusic = nullptr;

audio::Channel gMenuChannel;
audio::Channel gLevelAmbienceChannel;
audio::Channel gArrowChannel;
audio::Channel gFinalWaveChannel;
audio::Channel gWinChannel;
audio::Channel gLoseChannel;

// SoundReleaseOnce sets these and does not clear them. A guard must be cleared when its sound is
// created anew, or the new sound will not be released through it.
bool gLevelAmbienceReleased = false;
bool gFinalWaveMusicReleased = false;
bool gMenuMusicReleased = false;

const char* const kMenuMusicFile = "Resources/47 - FOREST, FANTASY MYSTICAL FOREST AMBIENCE.ogg";
const char* const kArrowSoundFile = "Resources/24 - Arrow Swoosh.ogg";
const char* const kFinalWaveMusicFile = "Resources/53 - Ice Man.ogg";
const char* const kWinMusicFile = "Resources/18 - Symphony No 1 in C Major, III Presto.ogg";
const char* const kLoseMusicFile = "Resources/06 - Gypsy Songs for Violin and Orchestra.ogg";

void SoundCheckResult(audio::Result result) {
    if (result == audio::OK) {
        return;
    }
    std::printf("FMOD error! (%d) %s\n", static_cast<int>(result), audio::ErrorString(result));
    std::fflush(stdout);
    std::exit(-1);
}

audio::System* SoundSystemCreate() {
    audio::System* system = nullptr;
    SoundCheckResult(audio::SystemCreate(&system));
    // In deviceless mode the count stays 0, so init is skipped just as on a machine without a
    // driver.
    int drivers = 0;
    if (!sDeviceless) system->getNumDrivers(&drivers);
    if (drivers != 0) {
        system->init(audio::kMaxChannelsPerSystem, 0, nullptr);
    }
    return system;
}

audio::Sound* SoundCreate(audio::System* system, const char* path) {
    audio::Sound* sound = nullptr;
    if (system != nullptr) {
        const std::string file = ZKSysDataPath(path);
        system->createSound(path ? file.c_str() : nullptr, audio::MODE_HARDWARE, nullptr, &sound);
    }
    return sound;
}

void SoundPlay(audio::System* system, audio::Sound* sound, audio::Channel* channel) {
    if (system == nullptr) {
        // Emptying the handle keeps it from still referring to a sound started earlier.
        if (channel != nullptr) {
            *channel = audio::Channel();
        }
        return;
    }
    system->playSound(audio::CHANNEL_FREE, sound, false, channel);
}

void SoundPlayIfEnded(audio::System* system, audio::Sound* sound, audio::Channel* channel) {
    // Without a channel there is nothing to ask, so playing stays false and the sound is started
    // on every call.
    bool playing = false;
    if (channel != nullptr) {
        channel->isPlaying(&playing);
    }
    if (!playing) {
        SoundPlay(system, sound, channel);
    }
}

void SoundRelease(audio::Sound** sound) {
    if (sound != nullptr && *sound != nullptr) {
        (*sound)->release();
        *sound = nullptr;
    }
}

void SoundReleaseOnce(audio::Sound** sound, bool* released) {
    if (released != nullptr && *released) {
        return;
    }
    SoundRelease(sound);
    // The guard is set even when there was no sound to release.
    if (released != nullptr) {
        *released = true;
    }
}

namespace {
// Holds addresses, not copies, because SoundPlay rewrites a channel variable at each start and the
// loops below must reach the latest handle.
audio::Channel* const kChannelsInOrder[] = {
    &gArrowChannel, &gLevelAmbienceChannel, &gFinalWaveChannel,
    &gMenuChannel,  &gLoseChannel,          &gWinChannel,
};
}  // namespace

void SoundChannelsSetPaused(bool paused) {
    for (audio::Channel* channel : kChannelsInOrder) {
        channel->setPaused(paused);
    }
}

// Gives all six channels the same volume and ignores the player's music and effects settings;
// SoundChannelsApplyVolumes takes those into account.
void SoundChannelsSetVolume(float volume) {
    for (audio::Channel* channel : kChannelsInOrder) {
        channel->setVolume(volume);
    }
}

float SoundMusicVolume() {
    // A musicVolume of 70 gives 0.7 while gVolume is 1, and 0 while muted.
    return gVolume * (static_cast<float>(gSettings.musicVolume) / 100.0f);
}

float SoundEffectsVolume() {
    return gVolume * (static_cast<float>(gSettings.effectsVolume) / 100.0f);
}

void SoundChannelsApplyVolumes() {
    const float music = SoundMusicVolume();
    for (audio::Channel* channel : kChannelsInOrder) {
        // The arrow channel is recognised by its address, so its place in the list does not
        // matter.
        channel->setVolume(channel == &gArrowChannel ? SoundEffectsVolume() : music);
    }
}

void SoundToggleMute() {
    gMuted = !gMuted;
    // gVolume must change before the volumes are applied, since both volume functions read it. The
    // percentages are left alone, so unmuting brings a setting of 70 back to 0.7.
    gVolume = gMuted ? 0.0f : 1.0f;
    SoundChannelsApplyVolumes();
    gSettings.muted = gMuted;
}
