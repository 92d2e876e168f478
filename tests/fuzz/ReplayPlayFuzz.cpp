// ReplayPlayFuzz.cpp -- libFuzzer target: what decodes as a replay is played through the headless
// rules in the game's own frame loop, recorded as it goes, and the recording checked by --verify's
// playback: the rules must survive any input the reader lets through and replay it exactly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameStateManager.h"
#include "Globals.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Replay.h"
#include "ReplayFormat.h"
#include "Scores.h"
#include "Sound.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

#ifndef QM_FUZZ_GAME_DIR
#define QM_FUZZ_GAME_DIR "."
#endif

namespace {

// A few seconds of play per input keeps the fuzzer at dozens of inputs a second.
constexpr size_t kMaxFrames = 3000;
constexpr size_t kMaxAttempts = 4;

// The audio systems are made during static initialisation; they must find no device to open.
__attribute__((constructor(101))) void NoSoundDevice() { SoundSetDeviceless(true); }

void StartGame() {
    // The level reads its pictures from Resources/ of a built game folder; the working folder stays,
    // so the corpus paths on the command line keep meaning what they said.
    const char* folder = std::getenv("QM_FUZZ_GAME_DIR");
    static const std::string data =
        std::string(folder != nullptr && *folder != '\0' ? folder : QM_FUZZ_GAME_DIR) + "/Resources/";
    if (access(data.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "replay play fuzz: no game folder at %s (set QM_FUZZ_GAME_DIR)\n", data.c_str());
        std::abort();
    }
    ZKSysSetDataFolder(data.c_str());
    // --verify's "replay ok" lines, once per input, would drown libFuzzer's own.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    ZKSysSetHeadless(true);
    ZKRandSeed(0);
    ZKSysInit(800, 600, 0, 0);
    gVolume = 1.0f;
    OverlaysLoad();
    GameRegisterStates();
    gScoresReadOnly = true;  // a won level must not write the game folder's progress
}

// One attempt from its start state with its frames' input and delta times, as the game's own loop
// runs it while recording; at most `frames` frames.
void PlayRecorded(const ReplayAttempt& attempt, size_t frames) {
    ReplayApplyStart(attempt.start);
    gCurrentLevel = attempt.start.level;
    gCurrentState = gNextState = STATE_LEVEL;
    GameLoopOps ops = GameFrameOps();
    const auto frameStart = ops.frameStart;
    size_t next = 0;
    ReplayFrame frame;
    ops.frameStart = [&] {
        if (gCurrentState != STATE_LEVEL) {
            gNextState = STATE_QUIT;
        } else if (next < frames) {
            frame = attempt.frames[next++];
            ZKInputSetPlayback(&frame.input);
            gDeltaTime = frame.deltaTime;
        }
        if (next >= frames) gNextState = STATE_QUIT;
        frameStart();
    };
    ops.frameTime = [] { return double(gDeltaTime); };
    GameStateLoop(ops);
    ZKInputSetPlayback(nullptr);
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Every whole record gets the check it needs, so a mutation inside one reaches the frame reader and
// the rules instead of stopping at the check.
std::vector<uint8_t> WithChecksMended(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size < 6) return bytes;
    size_t at = 6 + size_t(bytes[5]);  // magic, format, version length, version
    while (at < size) {
        const size_t kindAt = at++;
        uint64_t length = 0;
        int shift = 0;
        while (at < size && shift < 64) {
            const uint8_t b = bytes[at++];
            length |= uint64_t(b & 0x7F) << shift;
            shift += 7;
            if (!(b & 0x80)) break;
        }
        if (length > size || at + length + 4 > size) break;
        uint32_t crc = Crc32(&bytes[kindAt], 1, 0);
        crc = Crc32(bytes.data() + at, size_t(length), crc);
        at += size_t(length);
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(crc >> (8 * i));
        at += 4;
    }
    return bytes;
}

void Fail(const char* what, int code) {
    std::fprintf(stderr, "replay play fuzz: %s (--verify gave %d)\n", what, code);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartGame(), true);
    (void)started;
    const std::vector<uint8_t> bytes = WithChecksMended(data, size);
    const ReplayFile file = ReplayDecode(bytes.data(), bytes.size());
    if (file.error != ReplayReadError::None || file.attempts.empty()) return 0;

    static const std::string path = "/tmp/qm-replay-play-fuzz-" + std::to_string(::getpid()) + ".qmreplay";
    if (!ReplayRecordTo(path)) std::abort();
    size_t left = kMaxFrames;
    for (size_t i = 0; i < file.attempts.size() && i < kMaxAttempts && left > 0; ++i) {
        const ReplayAttempt& attempt = file.attempts[i];
        const size_t frames = attempt.frames.size() < left ? attempt.frames.size() : left;
        PlayRecorded(attempt, frames);
        left -= frames;
    }
    ReplayStopRecording();
    const int code = ReplayVerifyFile(path);
    if (code == 3) Fail("the recording of a played replay does not replay the same", code);
    if (code != 0) Fail("the recording of a played replay does not read back", code);
    return 0;
}
