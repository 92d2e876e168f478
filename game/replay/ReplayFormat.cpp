// ReplayFormat.cpp -- coding of replay files: header, checked records, frames as changes.
#include "ReplayFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>

#include "GameSpeed.h"
#include "Tile.h"
#include "zorvik/ZKFile.h"

#ifndef QUILLMOOR_VERSION
// Stands in only when the build sets no version: such a build writes "0" into its file headers and
// plays files marked "0" or one of the versions listed below.
#define QUILLMOOR_VERSION "0"
#endif

const char* ReplayGameVersion() { return QUILLMOOR_VERSION; }

namespace {

// Earlier versions whose rules this one keeps bit for bit (the golden traces unchanged): their replays
// play here as they did there. A version that changes the rules empties this list.
constexpr const char* kVersionsWithTheseRules[] = {"1.0"};

}  // namespace

// Compares whole strings, so "1.0" in the list does not let "1.0.1" through.
bool ReplayVersionPlays(const std::string& version) {
    if (version == ReplayGameVersion()) return true;
    for (const char* same : kVersionsWithTheseRules) {
        if (version == same) return true;
    }
    return false;
}

namespace {

constexpr uint8_t kMagic[4] = {'Q', 'M', 'R', 'P'};
// An attempt is one start record, any number of frames records and one end record. DecodeFile
// refuses another order, but a file may stop before the end record.
constexpr uint8_t kStartRecord = 'L';
constexpr uint8_t kFramesRecord = 'F';
constexpr uint8_t kEndRecord = 'E';
// No record the writer makes comes near this; a larger length is a broken one.
constexpr uint64_t kMaxRecordBytes = uint64_t(1) << 22;

// Frame flags.
constexpr uint8_t kKeysChanged = 1u << 0;
constexpr uint8_t kCursorMoved = 1u << 1;
constexpr uint8_t kDeltaChanged = 1u << 2;
constexpr uint8_t kDigestFollows = 1u << 3;
// The steps are coded before the digest although their bit is the higher one. CodeFrame, StepFrame
// and DecodeFrames must all keep to the order keys, cursor, delta, steps, digest.
constexpr uint8_t kStepsFollow = 1u << 4;
// The five flags above together. DecodeFrames refuses a frame with a bit outside this mask, so a
// new flag has to be added here too.
constexpr uint8_t kKnownFlags = 0x1F;
// Flags of the start record, bit by bit in the order of ReplayStart.
constexpr int kStartFlags = 9;
// Longest coding of one frame: flags, 256 keys with their count, two 64-bit moves, delta, steps, digest.
constexpr size_t kMaxFrameCoding = 1 + 2 + 256 + 10 + 10 + 5 + 5 + 8;

// The usual reflected CRC-32. Passing an earlier result as crc goes on from it, because the
// inversion on entry undoes the one on exit; records are summed this way, first the kind byte and
// then the payload.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Copies the bits unchanged, so a time comes back from the file exactly as it was and a difference
// in the last bit still counts as a change.
uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float BitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// --- writing ---

void PutU8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }

// Lowest byte first whatever the machine's own order: 0x01020304 in 4 bytes goes out as 04 03 02
// 01. Cursor::Fixed reads it back.
void PutFixed(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes AC 02: its
// low seven bits are 2C, marked with 80, and 300 >> 7 leaves 2. Zero still takes one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Folds the sign into the lowest bit so that small values of either sign stay short: 0, -1, 1, -2
// become 0, 1, 2, 3, and -64 to 63 fit in one byte. Without it a negative value would take ten
// bytes.
void PutSigned(std::vector<uint8_t>& out, int64_t v) {
    PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

// PutVarint into a plain buffer, without a bounds check: the caller needs room for up to ten
// bytes. Returns where the next value goes.
uint8_t* PutVarintAt(uint8_t* p, uint64_t v) {
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    return p;
}

uint8_t* PutSignedAt(uint8_t* p, int64_t v) {
    return PutVarintAt(p, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

// Codes frame as its changes from before into out (kMaxFrameCoding bytes); returns the length. The
// flags follow the frame as it is: the writer sets steps and hasDigest as the file wants them.
size_t CodeFrame(uint8_t* out, const ReplayFrame& frame, const ReplayFrame& before) {
    uint8_t keys[256];
    size_t keyCount = 0;
    for (int byte = 0; byte < 32; ++byte) {
        // A set bit is a key that changed either way, up or down. The inner loop stops once no
        // changed bits are left, and the keys come out in rising order, which DecodeFrames insists
        // on: byte 5, bit 2 is key 42.
        unsigned changed = unsigned(frame.input.down[byte] ^ before.input.down[byte]);
        for (int bit = 0; changed != 0; ++bit, changed >>= 1) {
            if (changed & 1) keys[keyCount++] = static_cast<uint8_t>(byte * 8 + bit);
        }
    }
    // In 64 bits: two cursors far apart differ by more than an int holds.
    const int64_t dx = int64_t(frame.input.cursorX) - before.input.cursorX;
    const int64_t dy = int64_t(frame.input.cursorY) - before.input.cursorY;
    // Zero when the frame time is the same bit for bit, and then nothing is written for it.
    // Applying the same XOR to the time before gives the new time without rounding.
    const uint32_t deltaXor = FloatBits(frame.deltaTime) ^ FloatBits(before.deltaTime);
    uint8_t flags = 0;
    if (keyCount != 0) flags |= kKeysChanged;
    if (dx != 0 || dy != 0) flags |= kCursorMoved;
    if (deltaXor != 0) flags |= kDeltaChanged;
    // Steps are not compared with the frame before: 1 is what a frame without the flag means, so a
    // run at a higher speed carries its steps in each frame.
    if (frame.steps != 1) flags |= kStepsFollow;
    if (frame.hasDigest) flags |= kDigestFollows;
    uint8_t* p = out;
    *p++ = flags;
    if (keyCount != 0) {
        p = PutVarintAt(p, keyCount);
        std::memcpy(p, keys, keyCount);
        p += keyCount;
    }
    if (flags & kCursorMoved) {
        p = PutSignedAt(p, dx);
        p = PutSignedAt(p, dy);
    }
    if (deltaXor != 0) p = PutVarintAt(p, deltaXor);
    if (frame.steps != 1) p = PutVarintAt(p, frame.steps);
    if (frame.hasDigest) {
        for (int i = 0; i < 8; ++i) *p++ = static_cast<uint8_t>(frame.digest >> (8 * i));
    }
    return size_t(p - out);
}

// --- reading a coding that was checked when it was kept ---

uint64_t TakeVarint(const uint8_t*& p) {
    // Stops only at a byte with a clear top bit and knows no end, so p must stand on a coding that
    // CodeFrame made or DecodeFrames has checked.
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

int64_t TakeSigned(const uint8_t*& p) {
    const uint64_t u = TakeVarint(p);
    // Undoes the folding of PutSigned: for 3 the half is 1 and the odd bit gives -1 as mask, and 1
    // ^ -1 is -2.
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
}

// Decodes the frame coded at p onto frame, which holds the one before it; returns the end of the coding.
const uint8_t* StepFrame(const uint8_t* p, ReplayFrame& frame) {
    const uint8_t flags = *p++;
    // Steps and digest belong to one frame and start afresh here, while the input and the frame
    // time carry over from the frame before.
    frame.steps = 1;
    frame.hasDigest = false;
    frame.digest = 0;
    if (flags & kKeysChanged) {
        for (uint64_t n = TakeVarint(p); n > 0; --n) {
            const uint8_t vk = *p++;
            // The coding says which keys flip, not how they stand, so each coding must be applied
            // exactly once and in order; a skipped or repeated one would leave keys the wrong way
            // round.
            frame.input.down[vk >> 3] ^= static_cast<unsigned char>(1u << (vk & 7));
        }
    }
    if (flags & kCursorMoved) {
        const int64_t dx = TakeSigned(p);
        const int64_t dy = TakeSigned(p);
        frame.input.cursorX = static_cast<int>(frame.input.cursorX + dx);
        frame.input.cursorY = static_cast<int>(frame.input.cursorY + dy);
    }
    if (flags & kDeltaChanged) {
        frame.deltaTime = BitsFloat(FloatBits(frame.deltaTime) ^ static_cast<uint32_t>(TakeVarint(p)));
    }
    if (flags & kStepsFollow) frame.steps = static_cast<uint32_t>(TakeVarint(p));
    if (flags & kDigestFollows) {
        for (int i = 0; i < 8; ++i) frame.digest |= uint64_t(*p++) << (8 * i);
        frame.hasDigest = true;
    }
    return p;
}

// A frame time the game's Update can be given: the frame-rate controller never reports a negative or
// endless one, and a longer frame than kReplayMaxDeltaTime is no frame the rules are to see.
bool PossibleDeltaTime(float seconds) {
    // The sign bit is tested rather than seconds < 0, so -0.0 is refused as well. isfinite keeps
    // out NaN and both infinities.
    return std::isfinite(seconds) && !std::signbit(seconds) && seconds <= kReplayMaxDeltaTime;
}

// --- reading: every getter fails instead of reading past the end ---

class Cursor {
public:
    // Only points into data, which must outlive it. A copy reads on by itself, which DecodeFile
    // uses to look into a record before moving past it.
    Cursor(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    size_t Left() const { return size_t(end_ - p_); }
    const uint8_t* Here() const { return p_; }
    bool Skip(size_t n) {
        if (Left() < n) return false;
        p_ += n;
        return true;
    }
    bool U8(uint8_t& v) {
        if (Left() < 1) return false;
        v = *p_++;
        return true;
    }
    bool Fixed(uint64_t& v, int bytes) {
        if (Left() < size_t(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(p_[i]) << (8 * i);
        p_ += bytes;
        return true;
    }
    // Takes at most ten bytes; of the tenth only the lowest bit still fits. On failure the bytes
    // read so far stay consumed, so Left() == 0 afterwards tells DecodeFile that the data ended
    // inside the number.
    bool Varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!U8(b)) return false;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;  // longer than any 64-bit value
    }
    bool Signed(int64_t& v) {
        uint64_t u;
        if (!Varint(u)) return false;
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    // A signed value that must fit an int of the given range.
    bool Int(int& v, int64_t lo, int64_t hi) {
        // The range is tested in 64 bits before the cast, so no value is cut down to an int that
        // happens to fit. v keeps its old value on failure.
        int64_t s;
        if (!Signed(s) || s < lo || s > hi) return false;
        v = static_cast<int>(s);
        return true;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Flags bit by bit in the order given. (A const bool array indexed in a loop trips GCC 12's bounds
// sanitizer.)
uint64_t PackFlags(std::initializer_list<bool> flags) {
    // The first flag lands in the lowest bit: {true, false, true} gives 5.
    uint64_t bits = 0;
    int bit = 0;
    for (const bool flag : flags) bits |= uint64_t(flag ? 1 : 0) << bit++;
    return bits;
}

// The order and widths here are the file format itself, and DecodeStart reads them back in the
// same order. Any change has to be made on both sides and makes existing files unreadable unless
// the format number tells the two apart.
std::vector<uint8_t> EncodeStart(const ReplayStart& s) {
    std::vector<uint8_t> out;
    PutU8(out, static_cast<uint32_t>(s.level));
    PutFixed(out, s.randState, 4);
    for (int stars : s.levelStars) PutSigned(out, stars);
    PutSigned(out, s.starsEarned);
    // Nine flags in the order of the targets array in DecodeStart; swapping two on one side alone
    // would swap their meaning without any error.
    PutVarint(out, PackFlags({s.bossDefeated, s.levelWon, s.levelLost, s.paused, s.tutorialStep1Done,
                              s.tutorialStep2Done, s.confirmOpen, s.optionsOpen, s.helpOpen}));
    PutFixed(out, FloatBits(s.deltaTime), 4);
    PutSigned(out, s.countdownSeconds);
    PutFixed(out, FloatBits(s.spawnerFrameCounter), 4);
    PutSigned(out, s.animationCell);
    PutSigned(out, s.originTile);
    PutSigned(out, s.targetTile);
    PutSigned(out, s.gameSpeed);
    PutSigned(out, s.cursorX);
    PutSigned(out, s.cursorY);
    PutFixed(out, s.initDigest, 8);
    // The mode closes the record. DecodeStart looks for it in every format but the plain one,
    // where the record ends with the digest above.
    const LevelMode& m = s.mode;
    PutU8(out, static_cast<uint32_t>(m.kind));
    PutSigned(out, m.challenge);
    PutSigned(out, m.crystalHealth);
    PutVarint(out, PackFlags({m.merging, m.strikeFromNextTile, m.endless, m.offers, m.seeded, m.steadyFire,
                               m.walkAtWalls}));
    PutVarint(out, m.startTowers);
    PutVarint(out, m.towersPerWave);
    PutSigned(out, m.monsterSpeedPercent);
    PutSigned(out, m.monsterHealthPercent);
    PutVarint(out, m.extraWaveBosses);
    PutFixed(out, m.seed, 4);
    return out;
}

// The mode at the end of a format-2 start record, each value within what the rules can be given.
bool DecodeMode(Cursor& in, LevelMode& m) {
    constexpr int kModeFlags = 7;  // files written before the sixth and seventh leave them clear
    uint8_t kind = 0;
    uint64_t bits = 0, start = 0, perWave = 0, bosses = 0, seed = 0;
    // Each value is read and bounded before the next, and the first bad one ends the chain. Kinds
    // past MODE_DAILY are refused, so a kind added after it needs this bound moved. On false, m
    // may be partly filled.
    if (!in.U8(kind) || kind > MODE_DAILY || !in.Int(m.challenge, -1, kMaxChallenges - 1) ||
        !in.Int(m.crystalHealth, 1, 100) || !in.Varint(bits) || (bits >> kModeFlags) != 0 || !in.Varint(start) ||
        start > kBoardTiles || !in.Varint(perWave) || perWave > kBoardTiles ||
        !in.Int(m.monsterSpeedPercent, 1, 1000) || !in.Int(m.monsterHealthPercent, 1, 1000) || !in.Varint(bosses) ||
        bosses > 100 || !in.Fixed(seed, 4)) {
        return false;
    }
    m.kind = static_cast<ModeKind>(kind);
    // Same order as the flags EncodeStart packs for the mode: bit 0 is merging, bit 6 walkAtWalls.
    bool* const targets[kModeFlags] = {&m.merging, &m.strikeFromNextTile, &m.endless, &m.offers, &m.seeded,
                                        &m.steadyFire, &m.walkAtWalls};
    for (int i = 0; i < kModeFlags; ++i) *targets[i] = (bits >> i) & 1;
    m.startTowers = static_cast<unsigned int>(start);
    m.towersPerWave = static_cast<unsigned int>(perWave);
    m.extraWaveBosses = static_cast<unsigned int>(bosses);
    m.seed = static_cast<uint32_t>(seed);
    return true;
}

// Takes the cursor by value, so the caller's position does not move. False may leave s partly
// filled.
bool DecodeStart(Cursor in, int format, ReplayStart& s) {
    constexpr int64_t kBig = 1 << 30;
    uint8_t level = 0;
    uint64_t flags = 0, rand = 0, delta = 0, counter = 0, digest = 0;
    if (!in.U8(level) || level < 1 || level > 6 || !in.Fixed(rand, 4)) return false;
    s.level = level;
    s.randState = static_cast<uint32_t>(rand);
    for (int& stars : s.levelStars) {
        if (!in.Int(stars, -kBig, kBig)) return false;
    }
    // A bit above the nine known flags means a record this reader does not understand, so it is
    // refused rather than dropped.
    if (!in.Int(s.starsEarned, -kBig, kBig) || !in.Varint(flags) || (flags >> kStartFlags) != 0) return false;
    bool* const targets[kStartFlags] = {&s.bossDefeated, &s.levelWon, &s.levelLost, &s.paused, &s.tutorialStep1Done,
                                        &s.tutorialStep2Done, &s.confirmOpen, &s.optionsOpen, &s.helpOpen};
    for (int i = 0; i < kStartFlags; ++i) *targets[i] = (flags >> i) & 1;
    if (!in.Fixed(delta, 4) || !in.Int(s.countdownSeconds, -kBig, kBig) || !in.Fixed(counter, 4) ||
        !in.Int(s.animationCell, -kBig, kBig) || !in.Int(s.originTile, -kBig, kBig) ||
        !in.Int(s.targetTile, -kBig, kBig) || !in.Int(s.gameSpeed, 1, kGameSpeedMax) ||
        !in.Int(s.cursorX, -kBig, kBig) ||
        !in.Int(s.cursorY, -kBig, kBig) || !in.Fixed(digest, 8)) {
        return false;
    }
    s.deltaTime = BitsFloat(static_cast<uint32_t>(delta));
    s.spawnerFrameCounter = BitsFloat(static_cast<uint32_t>(counter));
    s.initDigest = digest;
    // The plain format has no mode in its start record, so s.mode keeps the values the caller's
    // fresh ReplayStart came with.
    if (format != kReplayFormatPlainOnly && !DecodeMode(in, s.mode)) return false;
    // Bytes left over are an error too: the fields must use up the payload exactly.
    return PossibleDeltaTime(s.deltaTime) && std::isfinite(s.spawnerFrameCounter) && in.Left() == 0;
}

// Frames numbered first, first + 1, ... continuing the attempt; input and delta carry over.
bool DecodeFrames(Cursor in, ReplayAttempt& attempt) {
    // Frames count from 1 and must go on without gap or repeat: after 120 frames the next record
    // has to start at 121. Each frame takes at least its flags byte, so a count above the bytes
    // left cannot be true and is refused before the loop.
    uint64_t first = 0, count = 0;
    if (!in.Varint(first) || first != attempt.frames.size() + 1 || !in.Varint(count) || count == 0 ||
        count > in.Left()) {
        return false;
    }
    ReplayFrame before;
    if (attempt.frames.empty()) {
        // The first frame is coded against the start record's cursor and frame time, the same
        // values BeginAttempt gives the writer.
        before.input.cursorX = attempt.start.cursorX;
        before.input.cursorY = attempt.start.cursorY;
        before.deltaTime = attempt.start.deltaTime;
    } else {
        before = attempt.frames.back();
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t number = first + i;
        // Remembers where this frame begins: once checked, its bytes are kept as they stand
        // instead of being coded again.
        const uint8_t* coding = in.Here();
        uint8_t flags = 0;
        if (!in.U8(flags) || (flags & ~kKnownFlags) != 0) return false;
        // A digest on exactly the frames that carry one: a flipped flag is a broken record.
        if (((flags & kDigestFollows) != 0) != (number % kReplayDigestEvery == 0)) return false;
        ReplayFrame frame;
        frame.input = before.input;
        uint32_t deltaBits = FloatBits(before.deltaTime);
        if (flags & kKeysChanged) {
            uint64_t n = 0;
            // Key numbers must rise strictly. A key named twice would flip back and change
            // nothing, and CodeFrame never writes one.
            if (!in.Varint(n) || n == 0 || n > 256) return false;
            int last = -1;
            for (uint64_t k = 0; k < n; ++k) {
                uint8_t vk;
                if (!in.U8(vk) || int(vk) <= last) return false;
                last = vk;
                frame.input.down[vk >> 3] ^= static_cast<unsigned char>(1u << (vk & 7));
            }
        }
        if (flags & kCursorMoved) {
            int dx = 0, dy = 0;
            // Both the move and the place it leads to are held within 2^24, about 16.7 million, so
            // the additions StepFrame repeats later fit an int. A move of 0, 0 is refused because
            // the writer leaves the flag off then.
            constexpr int64_t kMove = 1 << 24;
            if (!in.Int(dx, -kMove, kMove) || !in.Int(dy, -kMove, kMove) || (dx == 0 && dy == 0)) return false;
            const int64_t x = int64_t(frame.input.cursorX) + dx, y = int64_t(frame.input.cursorY) + dy;
            if (x < -kMove || x > kMove || y < -kMove || y > kMove) return false;
            frame.input.cursorX = int(x);
            frame.input.cursorY = int(y);
        }
        if (flags & kDeltaChanged) {
            uint64_t x = 0;
            // Zero would mean no change, for which the writer sets no flag, and more than 32 bits
            // cannot be the XOR of two floats.
            if (!in.Varint(x) || x == 0 || x > 0xFFFFFFFFu) return false;
            deltaBits ^= static_cast<uint32_t>(x);
        }
        if (flags & kStepsFollow) {
            uint64_t steps = 0;
            // One step is coded by leaving the flag off, so the smallest number that may stand
            // here is 2.
            if (!in.Varint(steps) || steps < 2 || steps > kReplayMaxSteps) return false;
            frame.steps = static_cast<uint32_t>(steps);
        }
        if (flags & kDigestFollows) {
            if (!in.Fixed(frame.digest, 8)) return false;
            frame.hasDigest = true;
        }
        frame.deltaTime = BitsFloat(deltaBits);
        // The rules count a wave's time down by it: a time no frame has would break them.
        if (!PossibleDeltaTime(frame.deltaTime)) return false;
        // Added only after every check on the frame, so when a later frame is broken the good ones
        // before it stay in the attempt and their count tells where it broke.
        attempt.frames.AppendCoded(coding, size_t(in.Here() - coding), before, frame);
        before = frame;
    }
    return in.Left() == 0;
}

ReplayFile DecodeFile(const uint8_t* data, size_t size);

ReplayFile DecodeFile(const uint8_t* data, size_t size) {
    ReplayFile file;
    // Null data counts as empty, which ends below as NotReplay.
    Cursor in(data, data == nullptr ? 0 : size);
    // A file too short for the magic is a cut header only if what it has matches the magic.
    const size_t magicHave = in.Left() < sizeof kMagic ? in.Left() : sizeof kMagic;
    // A file holding just "QM" passes here and is then reported as cut in its header; "QX" or an
    // empty file is no replay.
    if (magicHave == 0 || std::memcmp(in.Here(), kMagic, magicHave) != 0) {
        file.error = ReplayReadError::NotReplay;
        return file;
    }
    uint8_t format = 0, versionLength = 0;
    // The header is the magic, a format byte, a length byte and the version text: 9 bytes for
    // version "1.0".
    if (!in.Skip(sizeof kMagic) || !in.U8(format) || !in.U8(versionLength) || in.Left() < versionLength) {
        file.error = ReplayReadError::TruncatedHeader;
        return file;
    }
    // Stored before they are judged, because the message for another version names both.
    file.formatVersion = format;
    file.gameVersion.assign(reinterpret_cast<const char*>(in.Here()), versionLength);
    in.Skip(versionLength);
    if ((format != kReplayFormatVersion && format != kReplayFormatPlainOnly) || !ReplayVersionPlays(file.gameVersion)) {
        file.error = ReplayReadError::OtherVersion;
        return file;
    }

    // Gives back a copy of what was read so far, with the place of the break counted from 1: in
    // the second attempt, after 64 good frames, that is attempt 2, frame 65. With no attempt yet
    // both are 0.
    auto broken = [&file] {
        file.error = ReplayReadError::BrokenRecord;
        file.brokenAttempt = int(file.attempts.size());
        file.brokenAtFrame = file.attempts.empty() ? 0 : uint32_t(file.attempts.back().frames.size() + 1);
        return file;
    };
    while (in.Left() > 0) {
        // Works on a copy; in moves on only once the whole record has been accepted.
        Cursor record = in;
        uint8_t kind = 0;
        uint64_t length = 0, crc = 0;
        if (!record.U8(kind)) break;
        if (kind != kStartRecord && kind != kFramesRecord && kind != kEndRecord) return broken();
        if (!record.Varint(length)) {
            if (record.Left() == 0) break;  // cut inside the length
            return broken();
        }
        if (length > kMaxRecordBytes) return broken();
        // The 4 are the checksum. A record without all its bytes is no error: the loop ends and
        // the attempts so far are returned, the last perhaps with ended still false. The length
        // was bounded just before, so the sum cannot wrap round.
        if (record.Left() < length + 4) break;  // cut: the recording stopped here
        const uint8_t* payload = record.Here();
        record.Skip(size_t(length));
        record.Fixed(crc, 4);
        // Same order as in WriteRecord: kind, then payload. The length is not covered.
        uint32_t check = Crc32(&kind, 1);
        check = Crc32(payload, size_t(length), check);
        if (check != crc) return broken();
        Cursor body(payload, size_t(length));
        // Frames and end records need an attempt that has begun and not ended; a start record
        // needs that there is none.
        const bool open = !file.attempts.empty() && !file.attempts.back().ended;
        if (kind == kStartRecord) {
            if (open) return broken();
            ReplayAttempt attempt;
            if (!DecodeStart(body, format, attempt.start)) {
                // Kept although its start is unreadable, so that broken() counts it and reports
                // frame 1 of this attempt, not a place in the one before.
                file.attempts.push_back(attempt);
                return broken();
            }
            file.attempts.push_back(attempt);
        } else if (kind == kFramesRecord) {
            if (!open || !DecodeFrames(body, file.attempts.back())) return broken();
        } else {
            uint64_t frames = 0, digest = 0;
            // The end record repeats the number of frames, so a frames record missing just before
            // it does not go unnoticed.
            if (!open || !body.Varint(frames) || frames != file.attempts.back().frames.size() ||
                !body.Fixed(digest, 8) || body.Left() != 0) {
                return broken();
            }
            file.attempts.back().ended = true;
            file.attempts.back().finalDigest = digest;
        }
        in = record;
    }
    return file;
}

}  // namespace

uint32_t ReplayCrc32(const uint8_t* data, size_t size, uint32_t crc) { return Crc32(data, size, crc); }

ReplayFile ReplayDecode(const uint8_t* data, size_t size) {
    // The frames take about the file's size again, which a huge file on a small machine may not
    // have; what was decoded so far is given back on the way out.
    try {
        return DecodeFile(data, size);
    } catch (const std::bad_alloc&) {
        ReplayFile file;
        file.error = ReplayReadError::TooLarge;
        return file;
    }
}

std::string ReplayReadErrorLine(const std::string& path, const ReplayFile& file) {
    const std::string shown = ZKFilePrintable(path);
    // Holds only the part with the numbers. snprintf cuts that part if a long version text would
    // not fit, while the path is joined as a string and stays whole.
    char line[256];
    switch (file.error) {
    case ReplayReadError::None: return "";
    case ReplayReadError::NotReplay: return "not a replay: " + shown;
    case ReplayReadError::OtherVersion:
        std::snprintf(line, sizeof line, " (game %s, format %d; this is game %s, format %d)",
                      ZKFilePrintable(file.gameVersion).c_str(), file.formatVersion, ReplayGameVersion(),
                      int(kReplayFormatVersion));
        return "replay of another version: " + shown + line;
    case ReplayReadError::TruncatedHeader: return "replay truncated in its header: " + shown;
    case ReplayReadError::BrokenRecord:
        std::snprintf(line, sizeof line, "replay has a broken record at frame %u of attempt %d: ", file.brokenAtFrame,
                      file.brokenAttempt);
        return line + shown;
    case ReplayReadError::TooLarge: return "replay too large for this machine's memory: " + shown;
    }
    return "";
}

// --- the frames of an attempt ---

namespace {
// Frames between two marks: a frame read out of order is at most this many decodings away.
constexpr size_t kMarkEvery = 256;
constexpr size_t kChunkBytes = size_t(64) << 10;
// The largest size_t, which no frame index reaches: the cursor holds no frame yet.
constexpr size_t kNoFrame = ~size_t(0);
}  // namespace

struct ReplayFrames::Extra {
    // Made by the first Append, so reading a frame needs at least one to be there. Reads through a
    // const ReplayFrames move this cursor too, so two threads must not read the same object at
    // once.
    size_t at = kNoFrame;          // the frame the read cursor holds
    uint32_t chunk = 0, offset = 0;  // where the coding after it starts
    ReplayFrame frame;
    // Frames handed out for changing. They take the place of the stored coding when read, but the
    // coding itself stays as it was.
    std::map<size_t, ReplayFrame> changed;
};

// Extra sits behind a unique_ptr and has to be copied by hand. Its cursor holds indexes and
// offsets, not pointers, so it is right for the copied chunks too.
ReplayFrames::ReplayFrames(const ReplayFrames& o)
    : chunks_(o.chunks_), marks_(o.marks_), count_(o.count_),
      extra_(o.extra_ ? std::make_unique<Extra>(*o.extra_) : nullptr) {}

ReplayFrames& ReplayFrames::operator=(const ReplayFrames& o) {
    if (this != &o) {
        // Copies first and then moves, so running out of memory during the copy leaves this object
        // as it was.
        ReplayFrames copy(o);
        *this = std::move(copy);
    }
    return *this;
}

// Defaulted here, below the definition of Extra, because destroying the unique_ptr needs the
// complete type.
ReplayFrames::ReplayFrames() = default;
ReplayFrames::ReplayFrames(ReplayFrames&& o) noexcept = default;
ReplayFrames& ReplayFrames::operator=(ReplayFrames&& o) noexcept = default;
ReplayFrames::~ReplayFrames() = default;

// Gives a reference to the cursor's own frame, which the next read of another index overwrites;
// callers copy it. Needs i below the number of frames.
const ReplayFrame& ReplayFrames::Decoded(size_t i) const {
    Extra& x = *extra_;
    if (x.at == i) return x.frame;
    size_t from;
    // On from the cursor when that is no further than from the mark before i.
    if (x.at != kNoFrame && x.at < i && i - x.at <= i % kMarkEvery + 1) {
        // With the cursor on 299, frame 301 takes two decodings instead of the 46 from the mark at
        // 256. Going back from 300 to 299 cannot use the cursor and starts again at that mark.
        from = x.at + 1;
    } else {
        const Mark& m = marks_[i / kMarkEvery];
        x.frame = ReplayFrame{};
        x.frame.input = m.input;
        x.frame.deltaTime = m.deltaTime;
        x.chunk = m.chunk;
        x.offset = m.offset;
        from = i - i % kMarkEvery;
    }
    for (size_t k = from; k <= i; ++k) {
        // A coding never spans two chunks, so at the end of one the next coding starts at the
        // front of the following chunk. One step is enough, as Append puts a coding into each
        // chunk it opens.
        if (x.offset == chunks_[x.chunk].size()) {
            ++x.chunk;
            x.offset = 0;
        }
        const uint8_t* p = chunks_[x.chunk].data() + x.offset;
        x.offset += uint32_t(StepFrame(p, x.frame) - p);
    }
    x.at = i;
    return x.frame;
}

ReplayFrame ReplayFrames::operator[](size_t i) const {
    if (!extra_->changed.empty()) {
        const auto it = extra_->changed.find(i);
        if (it != extra_->changed.end()) return it->second;
    }
    return Decoded(i);
}

// Any access through a non-const object stores a whole frame in changed, even if the caller only
// reads. Map entries do not move, so the reference holds while other frames are added or changed.
ReplayFrame& ReplayFrames::operator[](size_t i) {
    auto it = extra_->changed.find(i);
    if (it == extra_->changed.end()) it = extra_->changed.emplace(i, Decoded(i)).first;
    return it->second;
}

void ReplayFrames::Append(const uint8_t* coding, size_t n, const ReplayFrame& before, const ReplayFrame& frame) {
    if (!extra_) extra_ = std::make_unique<Extra>();
    // A coding that would not fit whole opens a new chunk, which Decoded relies on. Chunks already
    // filled are not moved byte by byte when the attempt grows.
    if (chunks_.empty() || chunks_.back().size() + n > kChunkBytes) {
        chunks_.emplace_back();
        // Only an attempt that filled a whole piece gets a whole one at once.
        if (chunks_.size() > 1) chunks_.back().reserve(kChunkBytes);
    }
    std::vector<uint8_t>& chunk = chunks_.back();
    if (chunk.size() + n > chunk.capacity()) {
        // Doubles the room but stops at the chunk size: a full 40000 bytes grow to 65536, not
        // 80000. The insert below then has its room already.
        chunk.reserve(std::min(kChunkBytes, std::max(chunk.size() + n, chunk.capacity() * 2)));
    }
    // Frames 0, 256, 512 and so on get a mark with the state before them, since their codings are
    // changes too. That state comes from before: the first frame may be coded against a start
    // cursor, not against zeros.
    if (count_ % kMarkEvery == 0) {
        Mark m;
        m.chunk = uint32_t(chunks_.size() - 1);
        m.offset = uint32_t(chunk.size());
        m.input = before.input;
        m.deltaTime = before.deltaTime;
        marks_.push_back(m);
    }
    chunk.insert(chunk.end(), coding, coding + n);
    ++count_;
    // The cursor follows the newest frame: the next one is coded against it.
    Extra& x = *extra_;
    // Also makes the next push_back cheap, as Decoded(count_ - 1) then returns at once.
    x.at = count_ - 1;
    x.chunk = uint32_t(chunks_.size() - 1);
    x.offset = uint32_t(chunk.size());
    x.frame = frame;
}

// Keeps the bytes without looking at them. DecodeFrames has run all its checks by then, and frame
// must be what coding gives on top of before.
void ReplayFrames::AppendCoded(const uint8_t* coding, size_t n, const ReplayFrame& before, const ReplayFrame& frame) {
    Append(coding, n, before, frame);
}

void ReplayFrames::push_back(const ReplayFrame& frame) {
    ReplayFrame before;
    // Uses Decoded and not operator[]: each coding builds on the stored frame before it, and an
    // edited copy in changed would make Decoded rebuild something else.
    if (count_ > 0) before = Decoded(count_ - 1);
    ReplayFrame kept = frame;
    if (!kept.hasDigest) kept.digest = 0;  // a digest is coded only where the frame says it has one
    uint8_t coding[kMaxFrameCoding];
    const size_t n = CodeFrame(coding, kept, before);
    Append(coding, n, before, kept);
}

// --- writing ---

ReplayWriter::~ReplayWriter() { Close(); }

// Only the first failure after Open is printed; later calls stay quiet. Returns false so that
// callers can return it directly.
bool ReplayWriter::Failed(const char* what, const char* reason) {
    if (!failed_) std::fprintf(stderr, "replay: cannot %s %s: %s\n", what, ZKFilePrintable(path_).c_str(), reason);
    failed_ = true;
    return false;
}

bool ReplayWriter::Open(const std::string& path) {
    // Comes before path_ and failed_ are set, so the frames still waiting go to the old file and a
    // failure names the old path.
    Close();
    path_ = path;
    failed_ = false;
    // Without blocking: a FIFO nobody reads would hold the game before its window. Not through a
    // link, whose other end the truncation would empty.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        // ELOOP is what O_NOFOLLOW gives for a link, ENXIO what O_NONBLOCK gives for a FIFO
        // without a reader.
        if (error == ELOOP) return Failed("write", "it is a symbolic link");
        if (error == ENXIO) return Failed("write", "not a regular file");
        return Failed("write", std::strerror(error));
    }
    struct stat st;
    const char* refused = nullptr;
    // The file is opened without O_TRUNC and emptied only after it has proved to be a regular one,
    // so nothing else is touched by a refusal.
    if (fstat(fd, &st) != 0) {
        refused = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        refused = "not a regular file";
    } else if (ftruncate(fd, 0) != 0) {
        refused = std::strerror(errno);
    } else if ((file_ = fdopen(fd, "wb")) == nullptr) {
        refused = std::strerror(errno);
    }
    // Until fdopen succeeds the descriptor belongs to no stream and has to be closed here. The
    // reason was taken from errno earlier, since close may change it.
    if (refused != nullptr) {
        ::close(fd);
        return Failed("write", refused);
    }
    std::vector<uint8_t> header(kMagic, kMagic + sizeof kMagic);
    PutU8(header, kReplayFormatVersion);
    const std::string version = ReplayGameVersion();
    PutU8(header, static_cast<uint32_t>(version.size()));
    header.insert(header.end(), version.begin(), version.end());
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size() || std::fflush(file_) != 0) {
        return Failed("write", std::strerror(errno));
    }
    return true;
}

// Writes kind, length, payload and checksum in one go: a payload of 300 bytes makes 1 + 2 + 300 +
// 4 = 307. The flush after each record hands it to the system, so if the game dies only the frames
// still pending are lost.
bool ReplayWriter::WriteRecord(uint8_t kind, const std::vector<uint8_t>& payload) {
    if (file_ == nullptr || failed_) return false;
    std::vector<uint8_t> out;
    out.push_back(kind);
    PutVarint(out, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
    uint32_t crc = Crc32(&kind, 1);
    crc = Crc32(payload.data(), payload.size(), crc);
    PutFixed(out, crc, 4);
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size() || std::fflush(file_) != 0) {
        return Failed("write", std::strerror(errno));
    }
    return true;
}

// The attempt before must have been closed with EndAttempt: frames still pending are dropped here,
// and DecodeFile refuses a start record while an attempt is open.
bool ReplayWriter::BeginAttempt(const ReplayStart& start) {
    frames_ = 0;
    pendingCount_ = 0;
    pending_.clear();
    lastInput_ = ZKInputFrame{};
    lastInput_.cursorX = start.cursorX;
    lastInput_.cursorY = start.cursorY;
    lastDeltaBits_ = FloatBits(start.deltaTime);
    return WriteRecord(kStartRecord, EncodeStart(start));
}

bool ReplayWriter::AddFrame(const ReplayFrame& frame) {
    if (file_ == nullptr || failed_) return false;
    const uint32_t number = ++frames_;
    if (pendingCount_ == 0) pendingFirst_ = number;
    ++pendingCount_;

    ReplayFrame coded = frame;
    // Held to 1 through kReplayMaxSteps, the range DecodeFrames accepts; 0 becomes 1.
    coded.steps = frame.steps < 1 ? 1 : (frame.steps > kReplayMaxSteps ? kReplayMaxSteps : frame.steps);
    // The frame's own hasDigest is ignored. The caller has to fill digest on every
    // kReplayDigestEvery-th frame, counted from 1, as the reader expects it on exactly those.
    coded.hasDigest = number % kReplayDigestEvery == 0;
    ReplayFrame before;
    before.input = lastInput_;
    before.deltaTime = BitsFloat(lastDeltaBits_);
    uint8_t coding[kMaxFrameCoding];
    // CodeFrame fills coding while the arguments are worked out, before insert copies from it.
    pending_.insert(pending_.end(), coding, coding + CodeFrame(coding, coded, before));
    lastInput_ = frame.input;
    lastDeltaBits_ = FloatBits(frame.deltaTime);
    // Frames and batches both start with the attempt, so a full batch ends on the frame that
    // carries a digest.
    return pendingCount_ >= kReplayDigestEvery ? Flush() : true;
}

bool ReplayWriter::Flush() {
    // With nothing waiting no record is written, as the reader refuses a frames record with a
    // count of 0. The answer is then whether the file can still be written.
    if (pendingCount_ == 0) return file_ != nullptr && !failed_;
    std::vector<uint8_t> payload;
    PutVarint(payload, pendingFirst_);
    PutVarint(payload, pendingCount_);
    payload.insert(payload.end(), pending_.begin(), pending_.end());
    // Emptied before the write and not after it, so frames whose write failed are not tried again.
    pending_.clear();
    pendingCount_ = 0;
    return WriteRecord(kFramesRecord, payload);
}

bool ReplayWriter::EndAttempt(uint64_t finalDigest) {
    // The waiting frames must go first: the end record gives the total, which the reader compares
    // with the frames it has by then.
    if (!Flush()) return false;
    std::vector<uint8_t> payload;
    PutVarint(payload, frames_);
    PutFixed(payload, finalDigest, 8);
    return WriteRecord(kEndRecord, payload);
}

// Writes the waiting frames but no end record, so an attempt still running reads back with ended
// false. A second call does nothing, which lets the destructor follow an explicit Close.
void ReplayWriter::Close() {
    if (file_ == nullptr) return;
    Flush();
    const int closed = std::fclose(file_);
    // Cleared even when fclose fails, because the stream is gone either way and must not be used
    // or closed again.
    file_ = nullptr;
    if (closed != 0) Failed("write", std::strerror(errno));
}
