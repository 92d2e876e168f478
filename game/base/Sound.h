// Sound.h -- the game's sounds, channels and audio systems, and the helpers the screens call.
#pragma once

#include "audio/Audio.h"

// The two systems built at start-up: the play state's and the main menu's. Never released.
extern audio::System* gLevelSoundSystem;
extern audio::System* gMenuSoundSystem;

// Sounds (null until created) and the channel of their latest start (empty until played).
extern audio::Sound* gMenuMusic;
extern audio::Sound* gLevelAmbienceSound;
extern audio::Sound* gArrowSound;
extern audio::Sound* gFinalWaveMusic;
extern audio::Sound* gWinMusic;
extern audio::Sound* gLoseMusic;

extern audio::Channel gMenuChannel;
extern audio::Channel gLevelAmbienceChannel;
extern audio::Channel gArrowChannel;
extern audio::Channel gFinalWaveChannel;
extern audio::Channel gWinChannel;
extern audio::Channel gLoseChannel;

// Release guards: each of these sounds is released at most once per level (or menu visit).
extern bool gLevelAmbienceReleased;
extern bool gFinalWaveMusicReleased;
extern bool gMenuMusicReleased;

// File names, relative to the working directory.
extern const char* const kMenuMusicFile;
extern const char* const kArrowSoundFile;
extern const char* const kFinalWaveMusicFile;
extern const char* const kWinMusicFile;
extern const char* const kLoseMusicFile;

// Ends the process when a system could not be created: prints "FMOD error! (<code>) <text>"
// and a newline to standard output, flushes, and exits with -1. Does nothing for OK.
void SoundCheckResult(audio::Result result);

// Creates a system (checked as above), counts drivers and inits it with 36 channels only when
// there is a driver. Without one the system is silent but every call on it is harmless.
audio::System* SoundSystemCreate();

// From now on, systems are made as if there were no driver (no device is opened). Safe to call
// before static initialisation, which makes the game's two systems.
void SoundSetDeviceless(bool deviceless);
bool SoundDeviceless();

// Creates a sound from a file (mode 0x20). Never null when system is not null; a missing or
// broken file gives a silent sound.
audio::Sound* SoundCreate(audio::System* system, const char* path);

// Plays sound on any free channel, not paused, into *channel. Volume is left at full: callers
// set gVolume afterwards.
void SoundPlay(audio::System* system, audio::Sound* sound, audio::Channel* channel);

// Plays sound again only when *channel has ended or never played (restart-when-ended rule).
void SoundPlayIfEnded(audio::System* system, audio::Sound* sound, audio::Channel* channel);

// Releases *sound if not null and sets it to null, so a second call is harmless.
void SoundRelease(audio::Sound** sound);

// Releases *sound once per guard: only when *released is clear, which it then sets.
void SoundReleaseOnce(audio::Sound** sound, bool* released);

// The six channels in their fixed order: arrow, level ambience, final wave, menu, lose, win.
void SoundChannelsSetPaused(bool paused);
void SoundChannelsSetVolume(float volume);

// The volume each channel is given: gVolume (0 while muted) times the player's music or effects volume.
// At full volume these are gVolume itself.
float SoundMusicVolume();
float SoundEffectsVolume();
// The arrow channel at the effects volume, the other five at the music volume.
void SoundChannelsApplyVolumes();

// The mute buttons: invert gMuted, gVolume = 0.0 when muted else 1.0, applied to the six channels;
// gSettings.muted follows it (the caller saves the settings).
void SoundToggleMute();
