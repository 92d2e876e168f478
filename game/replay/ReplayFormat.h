// ReplayFormat.h -- the replay file: one level attempt after another, each frame coded as its changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Globals.h"
#include "LevelMode.h"
#include "zorvik/ZKInput.h"

// 2: the start record ends with the attempt's mode. Files of format 1 play as plain levels.
constexpr uint8_t kReplayFormatVersion = 2;
constexpr uint8_t kReplayFormatPlainOnly = 1;
// Frames between two digests of the rule state; frame 0 is the state right after Init.
constexpr uint32_t kReplayDigestEvery = 60;
// Most steps of the rules one drawn frame may run (game speed).
constexpr uint32_t kReplayMaxSteps = 16;
// Longest frame time, in seconds, a replay may hold (a frame's and the start's gDeltaTime): the
// longest the game ever hands its rules. Anything longer, negative or not finite is a broken record.
constexpr float kReplayMaxDeltaTime = kMaxFrameSeconds;

// The check of a record: CRC-32 of its kind byte, then its payload (crc is the running value, 0 first).
uint32_t ReplayCrc32(const uint8_t* data, size_t size, uint32_t crc);

// The game version a replay is recorded with.
const char* ReplayGameVersion();
// Whether a replay recorded by version plays here: this version's, and those of the earlier versions
// whose rules this one keeps. Any other is refused.
bool ReplayVersionPlays(const std::string& version);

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
    LevelMode mode;  // the parameters as the attempt read them, not looked up again by name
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

// The frames of one attempt, held as the file codes them (an idle frame in one byte) with the whole
// input noted every few hundred frames; a frame is decoded when it is asked for. Reading the frames
// in order costs one frame's decoding each, any other frame a few hundred at most. Not for use from
// two threads at once, even read-only: reading moves a cursor inside.
class ReplayFrames {
public:
    class const_iterator {
    public:
        const_iterator(const ReplayFrames* frames, size_t index) : frames_(frames), index_(index) {}
        ReplayFrame operator*() const { return (*frames_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return index_ == o.index_ && frames_ == o.frames_; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const ReplayFrames* frames_;
        size_t index_;
    };

    ReplayFrames();
    ReplayFrames(const ReplayFrames& o);
    ReplayFrames& operator=(const ReplayFrames& o);
    ReplayFrames(ReplayFrames&& o) noexcept;
    ReplayFrames& operator=(ReplayFrames&& o) noexcept;
    ~ReplayFrames();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // i below size().
    ReplayFrame operator[](size_t i) const;
    // A copy of frame i kept apart for the caller to change; later reads give the changed frame. For
    // tools and tests that alter a frame or two: every frame reached this way costs a whole ReplayFrame.
    ReplayFrame& operator[](size_t i);
    ReplayFrame back() const { return (*this)[count_ - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count_); }

    void push_back(const ReplayFrame& frame);
    // For the reader: frame as the file codes it (coding, n bytes, already checked), against before,
    // the frame it follows (the attempt's start state for the first).
    void AppendCoded(const uint8_t* coding, size_t n, const ReplayFrame& before, const ReplayFrame& frame);

private:
    // Where frame k * kMarkEvery's coding starts, and the frame before it (its input and delta time).
    struct Mark {
        uint32_t chunk = 0, offset = 0;
        ZKInputFrame input = {};
        float deltaTime = 0.0f;
    };
    struct Extra;
    const ReplayFrame& Decoded(size_t i) const;  // as coded, without the caller's changes
    void Append(const uint8_t* coding, size_t n, const ReplayFrame& before, const ReplayFrame& frame);

    // Frame codings end to end in pieces of at most 64 KiB (a frame never spans two), so a long
    // attempt grows without copying what it holds.
    std::vector<std::vector<uint8_t>> chunks_;
    std::vector<Mark> marks_;
    size_t count_ = 0;
    std::unique_ptr<Extra> extra_;  // the read cursor and the caller's changes; made with the first frame
};

struct ReplayAttempt {
    ReplayStart start;
    ReplayFrames frames;
    bool ended = false;  // the attempt's Unload was recorded
    uint64_t finalDigest = 0;  // when ended: the digest after the last frame
};

enum class ReplayReadError {
    None,
    NotReplay,        // no replay magic
    OtherVersion,     // format or game version differs
    TruncatedHeader,  // the file ends inside its header
    BrokenRecord,     // a record that fails its check or does not decode
    TooLarge,         // more than this machine's memory can hold while it is played
};

struct ReplayFile {
    ReplayReadError error = ReplayReadError::None;
    uint32_t brokenAtFrame = 0;   // BrokenRecord: first frame of the broken record's attempt not read
    int brokenAttempt = 0;        // BrokenRecord: 1-based attempt it lies in
    std::string gameVersion;      // as the file says
    int formatVersion = 0;
    std::deque<ReplayAttempt> attempts;  // complete attempts and the readable part of the rest
};

// Decodes any bytes; never reads outside them and never throws (memory running out is TooLarge). A
// record cut short by the end of the file ends the file there (a killed recording), keeping
// everything before it.
ReplayFile ReplayDecode(const uint8_t* data, size_t size);

// The one line that says why file (decoded from path) cannot be played, without a newline; empty
// when it can. The path and the game version from the file are printed with control characters escaped.
std::string ReplayReadErrorLine(const std::string& path, const ReplayFile& file);

// Writes attempts frame by frame. Every call returns false once a write failed (and says so once).
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Creates or truncates the file and writes the header. Only a regular file or a new one is written
    // (not a link, a FIFO or a device), and opening never blocks. On failure says in one line why.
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
    bool Failed(const char* what, const char* reason);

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
