// ReplayFuzz.cpp -- libFuzzer target: any bytes as a replay file decode without a crash, and what
// decodes cleanly is written back by the writer and decodes to the same attempts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "ReplayFormat.h"

namespace {

// The fuzz target decodes the input, writes every decoded attempt through ReplayWriter into a
// temporary file, decodes that file again and compares the two results field by field. SameStart
// and SameFrame do the comparing, and the first difference ends the process through Fail. Time
// steps are compared as raw bytes, so a NaN taken from the input still equals itself, which ==
// would deny.
bool SameFrame(const ReplayFrame& a, const ReplayFrame& b) {
    return std::memcmp(a.input.down, b.input.down, sizeof a.input.down) == 0 && a.input.cursorX == b.input.cursorX &&
           a.input.cursorY == b.input.cursorY && std::memcmp(&a.deltaTime, &b.deltaTime, sizeof a.deltaTime) == 0 &&
           a.steps == b.steps && a.hasDigest == b.hasDigest && a.digest == b.digest;
}

// Covers the state an attempt starts from. deltaTime and spawnerFrameCounter are compared by their
// bytes for the same reason as in SameFrame; a field added to ReplayStart has to be added here
// too, or its loss goes unnoticed.
bool SameStart(const ReplayStart& a, const ReplayStart& b) {
    return a.level == b.level && a.randState == b.randState &&
           std::memcmp(a.levelStars, b.levelStars, sizeof a.levelStars) == 0 && a.starsEarned == b.starsEarned &&
           a.bossDefeated == b.bossDefeated && a.levelWon == b.levelWon && a.levelLost == b.levelLost &&
           a.paused == b.paused && a.tutorialStep1Done == b.tutorialStep1Done &&
           a.tutorialStep2Done == b.tutorialStep2Done && a.confirmOpen == b.confirmOpen &&
           a.optionsOpen == b.optionsOpen && a.helpOpen == b.helpOpen &&
           std::memcmp(&a.deltaTime, &b.deltaTime, sizeof a.deltaTime) == 0 &&
           a.countdownSeconds == b.countdownSeconds &&
           std::memcmp(&a.spawnerFrameCounter, &b.spawnerFrameCounter, sizeof a.spawnerFrameCounter) == 0 &&
           a.animationCell == b.animationCell && a.originTile == b.originTile && a.targetTile == b.targetTile &&
           a.cursorX == b.cursorX && a.cursorY == b.cursorY && a.initDigest == b.initDigest;
}

// The abort is what libFuzzer reports as a crash, keeping the input. It does not return, so
// callers need no exit of their own.
void Fail(const char* what, size_t size) {
    std::fprintf(stderr, "replay fuzz: %s; input of %zu bytes\n", what, size);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReplayFile file = ReplayDecode(data, size);
    // Only input that decodes without error and holds an attempt has a round trip to check.
    if (file.error != ReplayReadError::None || file.attempts.empty()) return 0;

    // Built once per process and reused for every input; the process id keeps parallel fuzzing
    // jobs out of each other's file.
    static const std::string path = "/tmp/qm-replay-fuzz-" + std::to_string(::getpid()) + ".qmreplay";
    {
        // The inner block destroys the writer before the file is read back.
        ReplayWriter writer;
        if (!writer.Open(path)) return 0;
        for (const ReplayAttempt& a : file.attempts) {
            writer.BeginAttempt(a.start);
            for (const ReplayFrame& f : a.frames) writer.AddFrame(f);
            if (a.ended) {
                writer.EndAttempt(a.finalDigest);
            } else {
                // Without EndAttempt the attempt must come back with ended still false, which the
                // comparison below checks.
                writer.Flush();
            }
        }
    }
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    const ReplayFile again = ReplayDecode(bytes.data(), bytes.size());
    if (again.error != ReplayReadError::None) Fail("the writer's file does not decode", size);
    // An unended attempt can only be the last one the writer wrote.
    if (again.attempts.size() != file.attempts.size()) Fail("attempts lost in the round trip", size);
    // The counts are equal by now, so index i is valid in both lists; the frame counts are
    // likewise compared before the inner loop.
    for (size_t i = 0; i < file.attempts.size(); ++i) {
        const ReplayAttempt& a = file.attempts[i];
        const ReplayAttempt& b = again.attempts[i];
        if (!SameStart(a.start, b.start) || a.ended != b.ended || a.finalDigest != b.finalDigest ||
            a.frames.size() != b.frames.size()) {
            Fail("an attempt changed in the round trip", size);
        }
        for (size_t k = 0; k < a.frames.size(); ++k) {
            if (!SameFrame(a.frames[k], b.frames[k])) Fail("a frame changed in the round trip", size);
        }
    }
    return 0;
}
