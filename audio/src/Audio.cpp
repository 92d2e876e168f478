// Audio.cpp -- the audio layer on SDL2_mixer: one shared device, a channel range per system.
#include "audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <atomic>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "zorvik/ZKFile.h"

namespace audio {

namespace {

constexpr int kMaxSystems = 8;
// Eight ranges of 36 make 288 mixer channels. Range r covers channels r * 36 to r * 36 + 35, so
// range 2 is 72 to 107, and a slot's index is also its mixer channel number.
constexpr int kTotalChannels = kMaxSystems * kMaxChannelsPerSystem;

// One mixer channel. A start is live while finishes differs from starts; the finish callback
// runs on the audio thread, hence the atomics.
struct ChannelSlot {
    // Number of the latest start on this channel; a Channel handle keeps a copy to recognise its
    // own start.
    std::atomic<std::uint32_t> starts{0};
    // Copied from starts when a sound ends rather than counted up, so a repeated end of the same
    // start changes nothing.
    std::atomic<std::uint32_t> finishes{0};
    // Set while the start should repeat: the finish callback replays it with endless loops.
    std::atomic<Mix_Chunk*> loopChunk{nullptr};
    std::uint64_t startOrder = 0;  // main thread only; picks the channel to cut when all are busy
};

// Process-wide device state. Never destroyed: the audio thread may still run the finish
// callback while static destructors run at exit.
struct MixerState {
    // Holds taken through MixerAcquire. A system's deviceHeld_ flag keeps it to one hold, however
    // often it asks.
    int holders = 0;
    bool open = false;
    // True when this layer started SDL's audio subsystem itself; otherwise closing the mixer
    // leaves the subsystem running for its owner.
    bool initedAudioHere = false;
    bool rangeUsed[kMaxSystems] = {};
    std::uint64_t startClock = 0;
    ChannelSlot slots[kTotalChannels];
};

MixerState& Mixer() {
    static MixerState* state = new MixerState();
    return *state;
}

void SDLCALL OnChannelFinished(int channel) {
    if (channel < 0 || channel >= kTotalChannels) {
        return;
    }
    ChannelSlot& slot = Mixer().slots[channel];
    Mix_Chunk* loop = slot.loopChunk.exchange(nullptr);
    // Replaying from inside the mixer fills the rest of this very buffer: no gap at the seam.
    if (loop != nullptr && Mix_PlayChannel(channel, loop, -1) == channel) {
        return;
    }
    slot.finishes.store(slot.starts.load());
}

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
void SilenceAlsa() {}  // no ALSA
#else
void AlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes a dozen lines of its own to standard error when there is no sound card; the one line of
// NoDevice says it instead. Looked up at run time: the library is in the process through SDL, and the
// game does not link it itself.
void SilenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static bool done = false;
    if (done) return;
    done = true;
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) {
        set(AlsaQuiet);
    }
}
#endif

// Every system of the process asks for the device; that there is none is said once.
void NoDevice(const char* why) {
    static bool said = false;
    if (said) return;
    said = true;
    std::printf("audio: no sound device (%s); playing without sound\n", why);
    std::fflush(stdout);
}

bool MixerAcquire() {
    MixerState& m = Mixer();
    if (m.open) {
        ++m.holders;
        return true;
    }
    SilenceAlsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            NoDevice(SDL_GetError());
            return false;
        }
        m.initedAudioHere = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        NoDevice(Mix_GetError());
        Mix_Quit();
        if (m.initedAudioHere) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            m.initedAudioHere = false;
        }
        return false;
    }
    Mix_AllocateChannels(kTotalChannels);
    Mix_ChannelFinished(OnChannelFinished);
    m.open = true;
    m.holders = 1;
    return true;
}

void MixerRelease() {
    MixerState& m = Mixer();
    // With two holders the first release drops the count to 1 and stops here; the second goes on
    // to close the device.
    if (!m.open || --m.holders > 0) {
        return;
    }
    // Must come before the halt below, which runs the finish callback: a pointer still set there
    // would start the sound again.
    for (ChannelSlot& slot : m.slots) {
        slot.loopChunk.store(nullptr);
    }
    // After the program's own SDL_Quit the device is already gone; only forget it then.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        if (m.initedAudioHere) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    // Covers the case where the device went away without callbacks. Starts are not reset, so a
    // handle from before the close stays stale after a reopen.
    for (ChannelSlot& slot : m.slots) {
        slot.finishes.store(slot.starts.load());
    }
    m.initedAudioHere = false;
    m.open = false;
}

// The slot of a handle whose start still lives, or null.
ChannelSlot* LiveSlot(int index, std::uint32_t start) {
    MixerState& m = Mixer();
    if (!m.open || index < 0 || index >= kTotalChannels) {
        return nullptr;
    }
    ChannelSlot& slot = m.slots[index];
    if (slot.starts.load() != start || slot.finishes.load() == start) {
        return nullptr;
    }
    return &slot;
}

// Stops a channel for good, whatever it plays.
void HaltChannel(int index) {
    // Cleared first because the halt runs the finish callback, which would otherwise replay the
    // chunk.
    Mixer().slots[index].loopChunk.store(nullptr);
    Mix_HaltChannel(index);
}

}  // namespace

const char* ErrorString(int result) {
    switch (result) {
        case OK: return "No errors.";
        case ERR_INVALID_PARAM: return "An invalid parameter was passed to this function.";
        case ERR_MEMORY: return "Not enough memory or resources.";
        case ERR_NOT_INITIALIZED: return "The audio system has not been initialized.";
        case ERR_OUTPUT_INIT: return "Error initializing output device.";
        case ERR_FILE_NOT_FOUND: return "File not found.";
        case ERR_FORMAT: return "Unsupported file or audio format.";
        case ERR_INVALID_HANDLE: return "An invalid object handle was used.";
        case ERR_CHANNEL_ALLOC: return "Error trying to allocate a channel.";
        case ERR_TOO_MANY_SYSTEMS: return "Too many audio systems are initialized at once.";
        default: return "Unknown error.";
    }
}

Result SystemCreate(System** system) {
    if (system == nullptr) {
        return ERR_INVALID_PARAM;
    }
    *system = new (std::nothrow) System();
    return *system != nullptr ? OK : ERR_MEMORY;
}

Result System::getNumDrivers(int* count) {
    if (count == nullptr) {
        return ERR_INVALID_PARAM;
    }
    *count = 0;
    if (!deviceHeld_) {
        deviceHeld_ = MixerAcquire();
    }
    if (!deviceHeld_) {
        return ERR_OUTPUT_INIT;
    }
    *count = 1;
    return OK;
}

Result System::init(int maxChannels, unsigned /*flags*/, void* /*extraDriverData*/) {
    if (maxChannels <= 0) {
        return ERR_INVALID_PARAM;
    }
    if (!deviceHeld_) {
        deviceHeld_ = MixerAcquire();
        if (!deviceHeld_) {
            return ERR_OUTPUT_INIT;
        }
    }
    // A second init keeps the range and channel count of the first, whatever it asks for.
    if (range_ >= 0) {
        return OK;
    }
    MixerState& m = Mixer();
    for (int r = 0; r < kMaxSystems; ++r) {
        if (!m.rangeUsed[r]) {
            m.rangeUsed[r] = true;
            range_ = r;
            // A request for 100 channels gets 36. A request for 10 gets 10, though the whole range
            // of 36 stays reserved.
            channels_ = maxChannels < kMaxChannelsPerSystem ? maxChannels : kMaxChannelsPerSystem;
            return OK;
        }
    }
    return ERR_TOO_MANY_SYSTEMS;
}

Result System::createSound(const char* path, unsigned mode, void* /*exinfo*/, Sound** sound) {
    if (sound == nullptr) {
        return ERR_INVALID_PARAM;
    }
    Sound* s = new (std::nothrow) Sound();
    *sound = s;
    if (s == nullptr) {
        return ERR_MEMORY;
    }
    s->system_ = this;
    s->mode_ = mode;
    s->next_ = sounds_;
    if (sounds_ != nullptr) {
        sounds_->prev_ = s;
    }
    sounds_ = s;

    if (path == nullptr) {
        return ERR_INVALID_PARAM;
    }
    if (range_ < 0) {
        return ERR_NOT_INITIALIZED;
    }
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!ZKFileRead(path, ZK_FILE_MAX_SOUND_BYTES, bytes, reason)) {
        std::printf("audio: cannot open %s: %s\n", ZKFilePrintable(path).c_str(), reason.c_str());
        return ERR_FILE_NOT_FOUND;
    }
    // Decoded from the bytes already read: the name is opened once, and only as a plain file.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Chunk* chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) {
        std::printf("audio: cannot decode %s: %s\n", ZKFilePrintable(path).c_str(), Mix_GetError());
        return ERR_FORMAT;
    }
    s->chunk_ = chunk;
    return OK;
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel* channel) {
    if (channel != nullptr) {
        *channel = Channel();
    }
    // CHANNEL_FREE is -1 and passes the lower bound. Before init channels_ is 0, so an explicit
    // index is rejected here, while CHANNEL_FREE gets as far as ERR_NOT_INITIALIZED.
    if (sound == nullptr || channelIndex < CHANNEL_FREE || channelIndex >= channels_) {
        return ERR_INVALID_PARAM;
    }
    if (range_ < 0 || !Mixer().open) {
        return ERR_NOT_INITIALIZED;
    }
    Mix_Chunk* chunk = static_cast<Mix_Chunk*>(sound->chunk_);
    if (chunk == nullptr) {
        return ERR_INVALID_HANDLE;
    }

    MixerState& m = Mixer();
    // In range 2 first is 72, so a channelIndex of 5 means mixer channel 77.
    const int first = range_ * kMaxChannelsPerSystem;
    int index = -1;
    if (channelIndex >= 0) {
        index = first + channelIndex;
    } else {
        int oldest = first;
        for (int i = first; i < first + channels_; ++i) {
            // A paused channel counts as playing, so it is not taken as free, but it can still be
            // cut as the oldest.
            if (Mix_Playing(i) == 0) {
                index = i;
                break;
            }
            // With start orders 41, 39 and 40 on three busy channels, the second one is cut.
            if (m.slots[i].startOrder < m.slots[oldest].startOrder) {
                oldest = i;
            }
        }
        if (index < 0) {
            index = oldest;
        }
    }
    // The old sound must end before starts is raised. The finish callback copies starts into
    // finishes, so a halt after the raise would mark the new start as finished.
    if (Mix_Playing(index) != 0) {
        HaltChannel(index);
    }

    ChannelSlot& slot = m.slots[index];
    const std::uint32_t start = slot.starts.load() + 1;
    // Stored before the channel plays, so even a finish that comes at once is recorded against
    // this start.
    slot.starts.store(start);
    slot.startOrder = ++m.startClock;
    slot.loopChunk.store(nullptr);
    // Silent until the pause is in place, so a paused start never leaks one buffer.
    Mix_Volume(index, paused ? 0 : MIX_MAX_VOLUME);
    // A sound created with MODE_LOOP_NORMAL is looped by the mixer itself; loopChunk serves starts
    // that setMode turns into loops later.
    const int loops = (sound->mode_ & MODE_LOOP_NORMAL) != 0 ? -1 : 0;
    if (Mix_PlayChannel(index, chunk, loops) != index) {
        // No sound began, so no callback will end this start; it is marked finished by hand.
        slot.finishes.store(start);
        return ERR_CHANNEL_ALLOC;
    }
    if (paused) {
        Mix_Pause(index);
        Mix_Volume(index, MIX_MAX_VOLUME);
    }
    if (channel != nullptr) {
        channel->index_ = index;
        channel->start_ = start;
    }
    return OK;
}

Result System::update() {
    return OK;
}

Result System::release() {
    // Sound::release unlinks the sound and moves sounds_ on, which ends the loop. It runs while
    // the device is still held, because chunks are freed only while the mixer is open.
    while (sounds_ != nullptr) {
        sounds_->release();
    }
    if (range_ >= 0 && Mixer().open) {
        const int first = range_ * kMaxChannelsPerSystem;
        for (int i = first; i < first + kMaxChannelsPerSystem; ++i) {
            HaltChannel(i);
        }
    }
    if (range_ >= 0) {
        // Given back after its channels are halted, so the next system to take the range finds
        // them quiet.
        Mixer().rangeUsed[range_] = false;
    }
    if (deviceHeld_) {
        MixerRelease();
    }
    delete this;
    return OK;
}

Result Sound::release() {
    if (system_ != nullptr) {
        if (prev_ != nullptr) {
            prev_->next_ = next_;
        } else {
            // No previous sound means this one heads the list, so the system's own pointer has to
            // move on.
            system_->sounds_ = next_;
        }
        if (next_ != nullptr) {
            next_->prev_ = prev_;
        }
    }
    Mix_Chunk* chunk = static_cast<Mix_Chunk*>(chunk_);
    if (chunk != nullptr && Mixer().open) {
        MixerState& m = Mixer();
        // Repeats must not pick the chunk up again while it is being freed.
        for (ChannelSlot& slot : m.slots) {
            // Reset for each slot, because a failed compare_exchange_strong overwrites expected
            // with the value it found.
            Mix_Chunk* expected = chunk;
            slot.loopChunk.compare_exchange_strong(expected, nullptr);
        }
        Mix_FreeChunk(chunk);  // halts exactly the channels playing it
    }
    delete this;
    return OK;
}

Result Channel::setMode(unsigned mode) {
    ChannelSlot* slot = LiveSlot(index_, start_);
    if (slot == nullptr) {
        return ERR_INVALID_HANDLE;
    }
    // The current pass plays on to its end and the finish callback then repeats it.
    // MODE_LOOP_NORMAL wins if both bits are set; with neither, nothing changes.
    if ((mode & MODE_LOOP_NORMAL) != 0) {
        slot->loopChunk.store(Mix_GetChunk(index_));
    } else if ((mode & MODE_LOOP_OFF) != 0) {
        slot->loopChunk.store(nullptr);
    }
    return OK;
}

Result Channel::setVolume(float volume) {
    ChannelSlot* slot = LiveSlot(index_, start_);
    if (slot == nullptr) {
        return ERR_INVALID_HANDLE;
    }
    // Written as a negated test so that NaN, which fails every comparison, also becomes silence.
    if (!(volume > 0.0f)) {
        volume = 0.0f;
    } else if (volume > 1.0f) {
        volume = 1.0f;
    }
    // Scales to the mixer's integer range of 0 to 128: 0.5 gives 64, and 0.3 gives 38.4, rounded
    // to 38.
    Mix_Volume(index_, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    return OK;
}

Result Channel::setPaused(bool paused) {
    ChannelSlot* slot = LiveSlot(index_, start_);
    if (slot == nullptr) {
        return ERR_INVALID_HANDLE;
    }
    if (paused) {
        Mix_Pause(index_);
    } else {
        Mix_Resume(index_);
    }
    return OK;
}

Result Channel::isPlaying(bool* playing) const {
    if (playing == nullptr) {
        return ERR_INVALID_PARAM;
    }
    *playing = false;
    // A live start is then checked with the mixer too, which counts a paused channel as playing.
    if (LiveSlot(index_, start_) == nullptr) {
        return ERR_INVALID_HANDLE;
    }
    *playing = Mix_Playing(index_) != 0;
    return OK;
}

}  // namespace audio
