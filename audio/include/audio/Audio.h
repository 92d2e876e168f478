// Audio.h -- the game's audio layer: systems, decoded sounds and channel handles.
#pragma once

#include <cstdint>

namespace audio {

// Result of every operation. Only the creation of a system is ever checked by the game;
// everything else fails quietly and the game runs on silently.
enum Result : int {
    OK = 0,
    ERR_INVALID_PARAM = 1,   // a null out-pointer or an out-of-range argument
    ERR_MEMORY = 2,          // allocation failed
    ERR_NOT_INITIALIZED = 3, // the system was never given a driver (init skipped or failed)
    ERR_OUTPUT_INIT = 4,     // the audio device could not be opened
    ERR_FILE_NOT_FOUND = 5,  // the sound file does not exist or cannot be read
    ERR_FORMAT = 6,          // the sound file could not be decoded
    ERR_INVALID_HANDLE = 7,  // an empty or stale handle, or a released sound
    ERR_CHANNEL_ALLOC = 8,   // no channel could be found or freed
    ERR_TOO_MANY_SYSTEMS = 9,
};

// Short English text for a result: "No errors." for OK, "Unknown error." outside the table.
const char* ErrorString(int result);

// Sound modes (createSound) and channel modes (Channel::setMode).
constexpr unsigned MODE_DEFAULT = 0x00;
constexpr unsigned MODE_LOOP_OFF = 0x01;
constexpr unsigned MODE_LOOP_NORMAL = 0x02;
constexpr unsigned MODE_HARDWARE = 0x20;  // accepted for compatibility; every sound is mixed alike

// Channel index for playSound meaning "any free channel".
constexpr int CHANNEL_FREE = -1;

// Channels a system gets from init.
constexpr int kMaxChannelsPerSystem = 36;

class Sound;

// A handle to one start of a sound on one channel. Empty by default. It goes stale when that
// start ends (the sound finished, was stopped or released); every call on an empty or stale
// handle does nothing and returns ERR_INVALID_HANDLE, even when the channel has since been
// reused for another sound.
class Channel {
public:
    Channel() = default;

    // MODE_LOOP_NORMAL repeats the sound gaplessly from its end on; MODE_LOOP_OFF cancels
    // a repeat that has not begun yet.
    Result setMode(unsigned mode);
    // 0.0 (silent) to 1.0 (full); values outside are clamped.
    Result setVolume(float volume);
    Result setPaused(bool paused);
    // *playing is set to false first; true only while this start still sounds (or is paused).
    Result isPlaying(bool* playing) const;

    bool empty() const { return index_ < 0; }

private:
    friend class System;
    int index_ = -1;         // mixer channel
    std::uint32_t start_ = 0;  // the channel's start count when this handle was made
};

// One audio system. Create with SystemCreate, then getNumDrivers, then init when the count is
// not 0. All systems of the process share the one output device; each owns its own range of
// channels and the sounds it created.
class System {
public:
    // Number of usable output drivers: 1 when the audio device opens, else 0. *count is set to
    // 0 first. Opens the device for this system (kept until release).
    Result getNumDrivers(int* count);
    // Reserves maxChannels channels (at most kMaxChannelsPerSystem). Without a driver it
    // fails and the system stays silent.
    Result init(int maxChannels, unsigned flags, void* extraDriverData);
    // Decodes a whole Ogg Vorbis (or WAV) file. *sound is always written: on any failure it
    // is a silent sound that can still be played and released harmlessly.
    Result createSound(const char* path, unsigned mode, void* exinfo, Sound** sound);
    // Starts sound on a free channel of this system (the oldest start is cut when all are in
    // use). *channel is written: empty when nothing started.
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    // Housekeeping once per frame; nothing is required of it.
    Result update();
    // Stops and frees this system's sounds and channels, closes the device when no other
    // system holds it, and deletes the system. The pointer, and every Sound* it created, is
    // invalid afterwards; channel handles just go stale.
    Result release();

private:
    friend Result SystemCreate(System** system);
    friend class Sound;
    System() = default;
    ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    bool deviceHeld_ = false;
    int range_ = -1;     // channel range reserved by init, -1 until then
    int channels_ = 0;   // channels of that range this system uses
    Sound* sounds_ = nullptr;  // intrusive list of live sounds
};

// A decoded sound, owned by the system that created it until release.
class Sound {
public:
    // Stops every channel playing this sound and frees it. The pointer is invalid afterwards.
    Result release();

private:
    friend class System;
    Sound() = default;
    ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    System* system_ = nullptr;
    void* chunk_ = nullptr;  // decoded samples; null for a silent sound
    unsigned mode_ = 0;
    Sound* next_ = nullptr;
    Sound* prev_ = nullptr;
};

// Creates a system. Fails only on a null out-pointer or when memory runs out.
Result SystemCreate(System** system);

}  // namespace audio
