// ReplayFormat.h -- the replay file: one level attempt after another, each frame coded as its changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zorvik/ZKInput.h"

constexpr uint8_t kReplayFormatVersion = 1;
// Frames between two digests of the rule state; frame 0 is the state right after Init.
constexpr uint32_t kReplayDigestEvery = 60;
// Most steps of the rules one drawn frame may run (game speed).
constexpr uint32_t kReplayMaxSteps = 16;

// The game version a replay is recorded with; another version's replay is not played.
const char* ReplayGameVersion();

// Everything a level attempt reads before its first frame, and the rule digest after its Init.
struct ReplayStart {
    int level = 1;
    uint32_t randState = 0;
    int levelStars[6] = {};
    int starsEarned = 0;
    bool bossDefeated = false, levelWon = false, levelLost = false, paused = false;
    bool tutorialStep1Done = false, tutorialStep2Done = false;
    bool confirmOpen = false, optionsOpen = false, helpOpen = false;
    float deltaTime = 0.0f;
    int countdownSeconds = 0;
    float spawnerFrameCounter = 0.0f;
    int animationCell = 0;
    int originTile = 0, targetTile = 0;  // the build input's last drag, kept from level to level
    int gameSpeed = 1;  // rule steps per drawn frame, kept from level to level
    int cursorX = 0, cursorY = 0;  // design pixels, as Init reads them
    uint64_t initDigest = 0;
};

// One frame as the game read it: input after ZKInputUpdate, the gDeltaTime its Update saw, the
// steps of the rules it ran, and on every kReplayDigestEvery-th frame the digest after it.
struct ReplayFrame {
    ZKInputFrame input = {};
    float deltaTime = 0.0f;
    uint32_t steps = 1;
    bool hasDigest = false;
    uint64_t digest = 0;
};

struct ReplayAttempt {
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    bool ended = false;  // the attempt's Unload was recorded
    uint64_t finalDigest = 0;  // when ended: the digest after the last frame
};

enum class ReplayReadError {
    None,
    NotReplay,        // no replay magic
    OtherVersion,     // format or game version differs
    TruncatedHeader,  // the file ends inside its header
    BrokenRecord,     // a record that fails its check or does not decode
};

struct ReplayFile {
    ReplayReadError error = ReplayReadError::None;
    uint32_t brokenAtFrame = 0;   // BrokenRecord: first frame of the broken record's attempt not read
    int brokenAttempt = 0;        // BrokenRecord: 1-based attempt it lies in
    std::string gameVersion;      // as the file says
    int formatVersion = 0;
    std::vector<ReplayAttempt> attempts;  // complete attempts and the readable part of the rest
};

// Decodes any bytes; never reads outside them. A record cut short by the end of the file ends
// the file there (a killed recording), keeping everything before it.
ReplayFile ReplayDecode(const uint8_t* data, size_t size);

// Writes attempts frame by frame. Every call returns false once a write failed (and says so once).
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates or truncates the file and writes the header.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    bool BeginAttempt(const ReplayStart& start);
    // Frames wait in memory; Flush writes them as one record. AddFrame flushes by itself every
    // kReplayDigestEvery frames, and the caller once a second of wall time at the latest.
    bool AddFrame(const ReplayFrame& frame);
    bool Flush();
    bool EndAttempt(uint64_t finalDigest);
    void Close();
    uint32_t FrameCount() const { return frames_; }

private:
    bool WriteRecord(uint8_t kind, const std::vector<uint8_t>& payload);
    bool Failed(const char* what);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
    uint32_t frames_ = 0;       // frames of the attempt so far
    uint32_t pendingFirst_ = 0; // frame number of the first pending frame
    uint32_t pendingCount_ = 0;
    std::vector<uint8_t> pending_;
    ZKInputFrame lastInput_ = {};
    uint32_t lastDeltaBits_ = 0;
};
