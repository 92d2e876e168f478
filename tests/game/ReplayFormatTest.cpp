// ReplayFormatTest.cpp -- the replay file's header cases, its frame coding and hostile files, without GL.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "zorvik/ZKFile.h"
#include "ReplayFormat.h"

namespace {

// Builds replay files, good and bad, and checks what the decoder, the writer and the game's
// --verify make of them. Bad headers are put together byte by byte, while bad frames go through
// ReplayWriter itself, so everything around the bad value is coded as in a real recording. Table
// cases run twice, once through ReplayDecode in this process and once through the built game,
// whose exit code and printed line are compared. Tests that lower a process limit do it in a
// forked child, which reports back by exit code or pipe, so the limit never touches the other
// tests.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The layout is four magic bytes, the format byte, one byte with the version's length, then the
// version without a terminator. Version "1.0" thus gives 9 bytes. The length has a single byte, so
// the version must stay within 255 characters.
std::vector<uint8_t> Header(uint8_t format, const std::string& version) {
    std::vector<uint8_t> b = Bytes("QMRP");
    b.push_back(format);
    b.push_back(uint8_t(version.size()));
    b.insert(b.end(), version.begin(), version.end());
    return b;
}

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    ReplayReadError error;
};
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ReplayHeaderTest : public testing::TestWithParam<HeaderCase> {};

// Even the cases whose header is good hold no attempt, so the list must be empty for each row of
// the table.
TEST_P(ReplayHeaderTest, SaysWhatIsWrong) {
    const HeaderCase& c = GetParam();
    const ReplayFile f = ReplayDecode(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(int(f.error), int(c.error));
    EXPECT_TRUE(f.attempts.empty());
}

// The game's own check says the same in one line and exits with 2.
TEST_P(ReplayHeaderTest, VerifyPrintsOneLineAndExitsWithTwo) {
    const HeaderCase& c = GetParam();
    const std::string path = testing::TempDir() + "header-" + c.name + ".qmreplay";
    {
        // The stream lives in its own block, so it is flushed and closed before the game opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    }
    // The path stands in single quotes for the shell, so neither a case name nor the temporary
    // folder may contain one.
    const std::string command = "cd '" + std::string(ZK_TEST_BINARY_DIR) + "' && ./quillmoor --verify '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = pclose(pipe);
    const char* expected = "";
    switch (c.error) {
    case ReplayReadError::NotReplay: expected = "not a replay: "; break;
    case ReplayReadError::TruncatedHeader: expected = "replay truncated in its header: "; break;
    case ReplayReadError::OtherVersion: expected = "replay of another version: "; break;
    // Reached by the cases with a good header. The decoder reports no error for them, but a replay
    // without an attempt has nothing to verify, so the game still exits with 2.
    default: expected = "replay holds no level attempt: "; break;
    }
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    // For another version the line goes on with details in brackets. That tail is copied from the
    // output itself, so only the text before it is really checked; the other lines must match in
    // full.
    EXPECT_EQ(out, expected + path + (c.error == ReplayReadError::OtherVersion ? out.substr(out.find(" (")) : "\n"));
}

// Takes the bytes by value, so the shortened vector is a copy. Keeping 5 bytes of a header leaves
// magic and format but no length; keeping 8 leaves two characters of a version that claims seven.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
}

// A short file is judged by whether it could still become a replay: "QM" begins the magic and
// counts as truncated, "QX" does not and is no replay, and neither is an empty file. An unequal
// version string alone is not refused: "1.0" is accepted, "0.9" is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayHeaderTest,
    testing::Values(
        HeaderCase{"Empty", {}, ReplayReadError::NotReplay},
        HeaderCase{"Text", Bytes("Level1:3\nLevel2:0\n"), ReplayReadError::NotReplay},
        HeaderCase{"ShortNotMagic", Bytes("QX"), ReplayReadError::NotReplay},
        HeaderCase{"MagicCut", Bytes("QM"), ReplayReadError::TruncatedHeader},
        HeaderCase{"NoFormat", Bytes("QMRP"), ReplayReadError::TruncatedHeader},
        HeaderCase{"NoVersionLength", Cut(Header(kReplayFormatVersion, ReplayGameVersion()), 5),
                   ReplayReadError::TruncatedHeader},
        HeaderCase{"VersionCut", Cut(Header(kReplayFormatVersion, "1.0.0.0"), 8), ReplayReadError::TruncatedHeader},
        HeaderCase{"OtherFormat", Header(kReplayFormatVersion + 1, ReplayGameVersion()),
                   ReplayReadError::OtherVersion},
        HeaderCase{"OtherGame", Header(kReplayFormatVersion, std::string(ReplayGameVersion()) + "-old"),
                   ReplayReadError::OtherVersion},
        HeaderCase{"HeaderOnly", Header(kReplayFormatVersion, ReplayGameVersion()), ReplayReadError::None},
        // 1.0's rules are this version's: its replays still play.
        HeaderCase{"EarlierVersionWithTheSameRules", Header(kReplayFormatVersion, "1.0"), ReplayReadError::None},
        HeaderCase{"EarlierVersionWithOtherRules", Header(kReplayFormatVersion, "0.9"), ReplayReadError::OtherVersion}),
    [](const auto& info) { return std::string(info.param.name); });

std::string TempPath(const char* name) { return testing::TempDir() + name; }

// A file that cannot be opened gives an empty vector rather than an error, so a caller sees a
// missing file as zero bytes.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Writes 300 frames in which each field changes at a different point, reads them back and compares
// all of them. The first frames repeat the start's cursor, keys and delta, which lets the size
// check at the end measure the cost of frames that change nothing.
TEST(ReplayFormatTest, FramesComeBackExactlyAndIdleFramesTakeOneByte) {
    ReplayStart start;
    start.level = 5;
    start.randState = 0xDEADBEEFu;
    start.levelStars[2] = 3;
    start.helpOpen = true;
    start.deltaTime = 1.0f / 60.0f;
    start.cursorX = 410;
    start.cursorY = -3;
    start.originTile = 44;
    start.initDigest = 0x0123456789ABCDEFull;
    std::vector<ReplayFrame> frames(300);
    for (size_t i = 0; i < frames.size(); ++i) {
        ReplayFrame& f = frames[i];
        // Equal to the start's cursor up to frame 99, then a jump to -400 at i = 100 and steps of
        // 3 from there, so large, small and negative moves are all coded.
        f.input.cursorX = i < 100 ? 410 : int(i) * 3 - 700;
        f.input.cursorY = -3;
        // One bit per key: code 1 is byte 0, bit 1, and code 0xFF in the next line is byte 31, bit
        // 7, the last bit of the table. The first key is held for ten frames, the other for one.
        if (i >= 120 && i < 130) f.input.down[0x01 >> 3] |= 1u << (0x01 & 7);
        if (i == 200) f.input.down[0xFF >> 3] |= 0x80;
        // From frame 150 on, the delta cycles through three values about a millionth apart. A
        // coding that rounded them would fail the bitwise comparison below.
        f.deltaTime = i < 150 ? 1.0f / 60.0f : 0.0171f + float(i % 3) * 1e-6f;
        f.steps = i >= 250 ? 3 : 1;
        // Counted from 1, so the digest falls on the last frame of each group of
        // kReplayDigestEvery, not on the first of the next.
        f.hasDigest = (i + 1) % kReplayDigestEvery == 0;
        f.digest = f.hasDigest ? 1000u + i : 0;
    }
    const std::string path = TempPath("frames.qmreplay");
    size_t sizeAfter100 = 0;
    {
        ReplayWriter w;
        ASSERT_TRUE(w.Open(path));
        ASSERT_TRUE(w.BeginAttempt(start));
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(w.AddFrame(frames[i]));
            // Taken after the 60th frame while the writer is still open, so it counts only what
            // has already reached the file.
            if (i == 59) sizeAfter100 = ReadBytes(path).size();
        }
        ASSERT_TRUE(w.EndAttempt(77u));
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const ReplayFile f = ReplayDecode(bytes.data(), bytes.size());
    ASSERT_EQ(int(f.error), int(ReplayReadError::None));
    ASSERT_EQ(f.attempts.size(), 1u);
    const ReplayAttempt& a = f.attempts[0];
    EXPECT_EQ(a.start.level, 5);
    EXPECT_EQ(a.start.randState, 0xDEADBEEFu);
    EXPECT_EQ(a.start.levelStars[2], 3);
    EXPECT_TRUE(a.start.helpOpen);
    EXPECT_FALSE(a.start.paused);
    EXPECT_EQ(a.start.originTile, 44);
    EXPECT_EQ(a.start.initDigest, 0x0123456789ABCDEFull);
    EXPECT_TRUE(a.ended);
    EXPECT_EQ(a.finalDigest, 77u);
    ASSERT_EQ(a.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const ReplayFrame& got = a.frames[i];
        EXPECT_EQ(0, std::memcmp(got.input.down, frames[i].input.down, sizeof got.input.down)) << i;
        EXPECT_EQ(got.input.cursorX, frames[i].input.cursorX) << i;
        EXPECT_EQ(got.input.cursorY, frames[i].input.cursorY) << i;
        // Compares the bits, not the values: == would accept -0.0 for 0.0.
        EXPECT_EQ(0, std::memcmp(&got.deltaTime, &frames[i].deltaTime, sizeof(float))) << i;
        EXPECT_EQ(got.steps, frames[i].steps) << i;
        EXPECT_EQ(got.hasDigest, frames[i].hasDigest) << i;
        EXPECT_EQ(got.digest, frames[i].digest) << i;
    }
    // The first 60 frames change nothing but carry one digest: one byte each, plus the record's own.
    const size_t header = 4 + 2 + std::strlen(ReplayGameVersion());
    // The size at that point must be more than the header alone, or the subtraction in the next
    // line would have no records to measure.
    EXPECT_GT(sizeAfter100, header);
    const size_t startAndFirstRecord = sizeAfter100 - header;
    // Allows 60 bytes for the frames, 8 for the digest and 80 for the attempt's start and the
    // record's own bytes, 148 in all. With two bytes a frame, the frames and the digest alone
    // would come to 128.
    EXPECT_LT(startAndFirstRecord, 60u + 8u + 80u) << "idle frames are coded as one byte";
}

// Decodes each possible prefix of one recording, from no bytes to all of them, as a crash while
// recording might leave it. A cut may show as a header error or as fewer frames, but never as a
// broken record, which is kept for bytes that are there and wrong.
TEST(ReplayFormatTest, AFileCutInARecordKeepsTheRecordsBefore) {
    const std::string path = TempPath("cut.qmreplay");
    {
        ReplayWriter w;
        ASSERT_TRUE(w.Open(path));
        ReplayStart start;
        ASSERT_TRUE(w.BeginAttempt(start));
        ReplayFrame idle;
        for (uint32_t i = 1; i <= 150; ++i) {
            idle.hasDigest = i % kReplayDigestEvery == 0;
            w.AddFrame(idle);
        }
        // The last 30 frames after the digest at 120 do not fill a group, so they are written out
        // explicitly here. The attempt is never ended, and its frames must still read.
        w.Flush();
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    size_t lastCount = 0;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        const ReplayFile f = ReplayDecode(bytes.data(), cut);
        ASSERT_NE(int(f.error), int(ReplayReadError::BrokenRecord)) << "cut at " << cut;
        const size_t n = f.attempts.empty() ? 0 : f.attempts[0].frames.size();
        // Frames appear only in whole records, hence the jumps from 0 to 60, 120 and 150. These
        // numbers follow from kReplayDigestEvery and the 150 frames above, and change with either.
        EXPECT_TRUE(n == 0 || n == 60 || n == 120 || n == 150) << "whole records only, cut at " << cut;
        EXPECT_GE(n, lastCount) << "more of the file never reads as less";
        lastCount = n;
    }
    EXPECT_EQ(lastCount, 150u);
}

// --- hostile files ---

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check for __has_feature is nested because a compiler without it could not parse the call in
// the same #if. The constant is used to skip the tests that measure or limit memory.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct GameRun {
    // Stays -1 when the game could not be started, which no real exit code can be, as those run
    // from 0 to 255.
    int code = -1;
    std::string out;
};

// Drops stderr, so the line a test looks for has to come out on stdout. As the path is put in
// single quotes, it may hold control characters but no quote.
GameRun VerifyInGame(const std::string& path) {
    const std::string command =
        "cd '" + std::string(ZK_TEST_BINARY_DIR) + "' && ./quillmoor --verify '" + path + "' 2>/dev/null";
    GameRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
    run.code = WEXITSTATUS(pclose(pipe));
    return run;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An idle attempt as the writer codes it, with frame `at` (1-based) given `delta` and the start's
// delta and spawner counter as given; every other frame runs at 60 Hz.
std::vector<uint8_t> IdleReplay(uint32_t frames, uint32_t at, float delta, float startDelta = 1.0f / 60.0f,
                                float spawnerCounter = 0.0f) {
    // One file per process: the table's rows run side by side.
    const std::string path = TempPath(("built-" + std::to_string(getpid()) + ".qmreplay").c_str());
    {
        // The writer sits in a block of its own, so it is destroyed and its file closed before the
        // bytes are read back.
        ReplayWriter w;
        EXPECT_TRUE(w.Open(path));
        ReplayStart start;
        start.deltaTime = startDelta;
        start.spawnerFrameCounter = spawnerCounter;
        w.BeginAttempt(start);
        // Counts from 1 like the frame numbers the decoder reports. With at = 0 no frame matches
        // and delta is ignored, which is how the cases with a bad start value call this.
        for (uint32_t i = 1; i <= frames; ++i) {
            ReplayFrame f;
            f.deltaTime = i == at ? delta : 1.0f / 60.0f;
            w.AddFrame(f);
        }
        w.EndAttempt(0);
    }
    std::vector<uint8_t> bytes = ReadBytes(path);
    std::remove(path.c_str());
    return bytes;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct HostileCase {
    const char* name;
    // A function rather than the bytes themselves, so the file is built when the test runs and not
    // while the table is set up.
    std::function<std::vector<uint8_t>()> bytes;
    ReplayReadError error;
    // Counted from 1. A bad value in the attempt's start is reported as frame 1, although no frame
    // of its own is wrong.
    uint32_t brokenAtFrame;  // BrokenRecord only
    const char* line;        // what --verify says, before the path
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class ReplayHostileTest : public testing::TestWithParam<HostileCase> {};

// Frames before the bad one may be kept or dropped, but the bad one may not be kept: with frame 70
// broken, at most 69 remain.
TEST_P(ReplayHostileTest, DecodesAsBroken) {
    const HostileCase& c = GetParam();
    const std::vector<uint8_t> bytes = c.bytes();
    const ReplayFile f = ReplayDecode(bytes.data(), bytes.size());
    ASSERT_EQ(int(f.error), int(c.error));
    if (c.error == ReplayReadError::BrokenRecord) {
        EXPECT_EQ(f.brokenAttempt, 1);
        EXPECT_EQ(f.brokenAtFrame, c.brokenAtFrame);
        // Nothing past the bad frame is kept.
        if (!f.attempts.empty()) {
            EXPECT_LT(f.attempts.back().frames.size(), size_t(c.brokenAtFrame));
        }
    }
}

// The whole game says it in one line with exit code 2, the file's name and strings escaped.
TEST_P(ReplayHostileTest, VerifyPrintsOneEscapedLineAndExitsWithTwo) {
    const HostileCase& c = GetParam();
    // The escape sequence in the file's own name would clear a terminal that printed it raw. The
    // test expects the name as ZKFilePrintable shows it.
    const std::string path = TempPath((std::string("hostile-") + c.name + "\x1b[2J.qmreplay").c_str());
    WriteFile(path, c.bytes());
    const GameRun run = VerifyInGame(path);
    EXPECT_EQ(run.code, 2) << run.out;
    const std::string shown = ZKFilePrintable(path);
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the line.
    EXPECT_EQ(run.out.rfind(c.line, 0), 0u) << run.out;
    EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no control character reaches the terminal";
    // The first line break is also the last character, so the output is exactly one line, even
    // where the version string brings its own line break.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
}

// The bad deltas sit at different frames, early and late, to check that the reported number
// follows the value. Minus zero is refused although it compares equal to zero, so a plain "less
// than zero" test in the decoder would not be enough. The nextafter case is the smallest float
// above the limit and fixes the bound exactly.
INSTANTIATE_TEST_SUITE_P(
    Files, ReplayHostileTest,
    testing::Values(
        HostileCase{"NanDelta", [] { return IdleReplay(130, 70, kNaN); }, ReplayReadError::BrokenRecord, 70,
                    "replay has a broken record at frame 70 of attempt 1: "},
        HostileCase{"MinusInfDelta", [] { return IdleReplay(130, 3, -kInf); }, ReplayReadError::BrokenRecord, 3,
                    "replay has a broken record at frame 3 of attempt 1: "},
        HostileCase{"InfDelta", [] { return IdleReplay(130, 61, kInf); }, ReplayReadError::BrokenRecord, 61,
                    "replay has a broken record at frame 61 of attempt 1: "},
        HostileCase{"NegativeDelta", [] { return IdleReplay(130, 1, -1.0f / 60.0f); }, ReplayReadError::BrokenRecord,
                    1, "replay has a broken record at frame 1 of attempt 1: "},
        HostileCase{"MinusZeroDelta", [] { return IdleReplay(130, 2, -0.0f); }, ReplayReadError::BrokenRecord, 2,
                    "replay has a broken record at frame 2 of attempt 1: "},
        HostileCase{"DeltaPastTheLongestFrame",
                    [] { return IdleReplay(130, 120, std::nextafter(kReplayMaxDeltaTime, 2.0f * kReplayMaxDeltaTime)); },
                    ReplayReadError::BrokenRecord, 120, "replay has a broken record at frame 120 of attempt 1: "},
        HostileCase{"HugeDelta", [] { return IdleReplay(130, 5, 3.0e9f); }, ReplayReadError::BrokenRecord, 5,
                    "replay has a broken record at frame 5 of attempt 1: "},
        HostileCase{"StartDeltaNan", [] { return IdleReplay(10, 0, 0.0f, kNaN); }, ReplayReadError::BrokenRecord, 1,
                    "replay has a broken record at frame 1 of attempt 1: "},
        HostileCase{"StartDeltaPastTheLongestFrame", [] { return IdleReplay(10, 0, 0.0f, 2.0f * kReplayMaxDeltaTime); },
                    ReplayReadError::BrokenRecord, 1, "replay has a broken record at frame 1 of attempt 1: "},
        HostileCase{"StartSpawnerCounterInf", [] { return IdleReplay(10, 0, 0.0f, 1.0f / 60.0f, kInf); },
                    ReplayReadError::BrokenRecord, 1, "replay has a broken record at frame 1 of attempt 1: "},
        HostileCase{"VersionWithControls",
                    [] { return Header(kReplayFormatVersion, std::string("1.0\n\x1b[1Areplay ok")); },
                    ReplayReadError::OtherVersion, 0, "replay of another version: "}),
    [](const auto& info) { return std::string(info.param.name); });

// The other side of the limits in the table above: the greatest delta and plain zero are both
// accepted, in the start as well as in a frame. Frame 64 is index 63, and index 64 must be back at
// 60 Hz, so the odd value does not spill over.
TEST(ReplayFormatTest, TheLongestFrameAndAStandstillAreKept) {
    for (float delta : {kReplayMaxDeltaTime, 0.0f}) {
        const std::vector<uint8_t> bytes = IdleReplay(130, 64, delta, delta);
        const ReplayFile f = ReplayDecode(bytes.data(), bytes.size());
        ASSERT_EQ(int(f.error), int(ReplayReadError::None)) << delta;
        ASSERT_EQ(f.attempts.size(), 1u);
        EXPECT_EQ(f.attempts[0].frames.size(), 130u);
        EXPECT_EQ(f.attempts[0].frames[63].deltaTime, delta);
        EXPECT_EQ(f.attempts[0].frames[64].deltaTime, 1.0f / 60.0f);
    }
}

// An attempt's frames read back the same in any order, after a copy, and with a frame changed.
TEST(ReplayFormatTest, HeldFramesReadLikeAVectorInAnyOrder) {
    // A fixed seed, so a failure comes back with the same frames at the next run.
    std::mt19937 rng(12345);
    std::vector<ReplayFrame> want(3000);
    ReplayFrames frames;
    ReplayFrame last;
    for (size_t i = 0; i < want.size(); ++i) {
        // Starts from the frame before, so keys, cursor and delta carry over unless changed below,
        // much as in real input. Steps and digest belong to a single frame and are reset.
        ReplayFrame f = last;
        f.steps = 1;
        f.hasDigest = false;
        f.digest = 0;
        if (rng() % 4 == 0) f.input.down[rng() % 32] ^= uint8_t(1u << (rng() % 8));
        // The difference of two 32-bit values can be too large for an int, and the cast then keeps
        // its low 32 bits. The cursor so jumps across the whole int range.
        if (rng() % 3 == 0) f.input.cursorX = int(int64_t(rng()) - int64_t(rng()));  // far jumps too
        if (rng() % 5 == 0) f.deltaTime = float(rng() % 1000) / 997.0f;
        if (rng() % 7 == 0) f.steps = 1 + rng() % 16;
        if (rng() % 9 == 0) {
            f.hasDigest = true;
            f.digest = (uint64_t(rng()) << 32) | rng();
        }
        want[i] = f;
        frames.push_back(f);
        last = f;
    }
    // Compares each field on its own rather than the whole struct, whose padding bytes may differ
    // between equal frames. The delta is compared by its bits.
    auto same = [](const ReplayFrame& a, const ReplayFrame& b) {
        return std::memcmp(a.input.down, b.input.down, sizeof a.input.down) == 0 &&
               a.input.cursorX == b.input.cursorX && a.input.cursorY == b.input.cursorY &&
               std::memcmp(&a.deltaTime, &b.deltaTime, sizeof(float)) == 0 && a.steps == b.steps &&
               a.hasDigest == b.hasDigest && a.digest == b.digest;
    };
    ASSERT_EQ(frames.size(), want.size());
    std::vector<size_t> order(want.size());
    // Starts as the indices backwards from 2999 to 0. The shuffle then mixes only the first 1500
    // entries, so the upper half is read at random and the lower half strictly backwards. The loop
    // after that reads forwards.
    for (size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
    std::shuffle(order.begin(), order.begin() + 1500, rng);
    // Reading through a const reference picks the const access, apart from the one used for
    // writing further down.
    const ReplayFrames& held = frames;
    for (size_t i : order) ASSERT_TRUE(same(held[i], want[i])) << i;
    size_t i = 0;
    for (const ReplayFrame& f : held) ASSERT_TRUE(same(f, want[i++])) << i;
    EXPECT_EQ(i, want.size());

    // Copied before the edits below, so its frames must still equal the unchanged ones in want.
    ReplayFrames copy = frames;
    // Writes through the non-const access. Frames may be held as differences from their
    // neighbours, so 999 and 1001 are checked too: a change to one must not move the next.
    frames[1000].digest ^= 0x5A5A;
    frames[1000].hasDigest = true;
    EXPECT_TRUE(held[1000].hasDigest);
    EXPECT_EQ(held[1000].digest, want[1000].digest ^ 0x5A5A);
    EXPECT_TRUE(same(held[1001], want[1001])) << "the frames after a changed one keep their own values";
    EXPECT_TRUE(same(held[999], want[999]));
    const ReplayFrames& kept = copy;
    for (size_t k = 0; k < want.size(); k += 7) ASSERT_TRUE(same(kept[k], want[k])) << "the copy is its own, " << k;
}

// An idle attempt is held in about the file's own size, not a whole input table per frame.
TEST(ReplayFormatTest, IdleFramesAreHeldInAboutTheirFileSize) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
    const std::vector<uint8_t> bytes = IdleReplay(600000, 0, 0.0f);
    // Taken once the file's bytes exist, so their own buffer is not part of the difference, only
    // what the decoder adds and keeps.
    const size_t before = mallinfo2().uordblks;
    const ReplayFile f = ReplayDecode(bytes.data(), bytes.size());
    const size_t held = mallinfo2().uordblks - before;
    ASSERT_EQ(int(f.error), int(ReplayReadError::None));
    ASSERT_EQ(f.attempts[0].frames.size(), 600000u);
    // Half again the file's size is the most allowed. A frame with its full key table needs 32
    // bytes for the keys alone, so storing whole frames would go far past it.
    EXPECT_LT(held, bytes.size() * 3 / 2) << "file " << bytes.size() << " bytes";
}

// A replay the machine cannot hold while it is decoded is refused, not an abort.
TEST(ReplayFormatTest, AReplayTooLargeForTheMemoryLeftIsRefused) {
    if (kSanitized) GTEST_SKIP() << "the sanitizer reserves more address space than any limit here allows";
    const std::vector<uint8_t> bytes = IdleReplay(6000000, 0, 0.0f);
    // The address space limit would hit the whole test program, so it is set in a child only. The
    // replay is built before the fork, and the child finds it already in its memory.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for a few MB more than the process holds now: far less than the frames need.
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages, the same
        // thing RLIMIT_AS limits.
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        // The present size in bytes plus 2 << 20, which is 2 MiB.
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(2) << 20);
        const rlimit r{limit, limit};
        // Exit code 3 marks a limit that could not be set, apart from 1 for a wrong answer of the
        // decoder. _exit leaves without running the parent's exit handlers or flushing its copied
        // buffers a second time.
        if (pages == 0 || setrlimit(RLIMIT_AS, &r) != 0) _exit(3);
        const ReplayFile f = ReplayDecode(bytes.data(), bytes.size());
        _exit(f.error == ReplayReadError::TooLarge && f.attempts.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An uncaught bad_alloc would end the child by a signal, not an exit, and is reported here as
    // such.
    ASSERT_TRUE(WIFEXITED(status)) << "the decoder died (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const ReplayFile none;
    ReplayFile tooLarge;
    tooLarge.error = ReplayReadError::TooLarge;
    // The line break in the name must come out escaped, so the message stays on one line. A file
    // without an error gives no line at all.
    EXPECT_EQ(ReplayReadErrorLine("a\nb", tooLarge),
              "replay too large for this machine's memory: a" + ZKFilePrintable("\n") + "b");
    EXPECT_EQ(ReplayReadErrorLine("a", none), "");
}

// --- where a recording cannot be written ---

struct OpenCase {
    const char* name;
    std::function<std::string()> place;  // makes the place and gives its path
    bool opens;
    const char* reason;  // in the line when it does not
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ReplayWriterOpenTest : public testing::TestWithParam<OpenCase> {};

// Clears what an earlier run left under this name. remove takes a link itself and not its target,
// and an empty folder too, so the places below can all be made again.
std::string Fresh(const char* name) {
    const std::string path = TempPath(name);
    std::remove(path.c_str());
    return path;
}

// Tries to open a place and begin one attempt there. Where it opens, the file must decode to that
// attempt and stderr stay empty; where it does not, stderr must hold exactly one line with the
// escaped path and the reason.
TEST_P(ReplayWriterOpenTest, OpensOnlyAPlainFileAndSaysWhyNot) {
    const OpenCase& c = GetParam();
    const std::string path = c.place();
    testing::internal::CaptureStderr();
    bool opened = false;
    {
        // Destroyed at the end of its block, so the file is complete before it is decoded below.
        ReplayWriter w;
        opened = w.Open(path);  // a FIFO nobody reads would block here
        if (opened) {
            EXPECT_TRUE(w.BeginAttempt(ReplayStart{}));
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, c.opens) << err;
    if (c.opens) {
        EXPECT_EQ(err, "");
        EXPECT_EQ(int(ReplayDecode(ReadBytes(path).data(), ReadBytes(path).size()).attempts.size()), 1);
    } else {
        EXPECT_EQ(err, "replay: cannot write " + ZKFilePrintable(path) + ": " + c.reason + "\n");
    }
}

// Reasons that come from the system are taken from strerror, so they match its wording on the
// machine at hand. A FIFO and /dev/full get the writer's own reason, as neither is a regular file.
// The name with control characters ends in a slash, so it can only mean a folder and fails as one.
INSTANTIATE_TEST_SUITE_P(
    Places, ReplayWriterOpenTest,
    testing::Values(
        OpenCase{"NewFile", [] { return Fresh("open-new.qmreplay"); }, true, ""},
        OpenCase{"OldFileTruncated",
                 [] {
                     const std::string p = Fresh("open-old.qmreplay");
                     // Far longer than the new recording. If opening did not truncate, the old
                     // bytes would remain after it and the file would not decode to one clean
                     // attempt.
                     WriteFile(p, std::vector<uint8_t>(100000, 'x'));
                     return p;
                 },
                 true, ""},
        OpenCase{"FifoWithNoReader",
                 [] {
                     const std::string p = Fresh("open-fifo.qmreplay");
                     mkfifo(p.c_str(), 0644);
                     return p;
                 },
                 false, "not a regular file"},
        OpenCase{"Folder",
                 [] {
                     const std::string p = Fresh("open-folder.qmreplay");
                     mkdir(p.c_str(), 0755);
                     return p;
                 },
                 false, std::strerror(EISDIR)},
        OpenCase{"DevFull", [] { return std::string("/dev/full"); }, false, "not a regular file"},
        OpenCase{"Link",
                 [] {
                     const std::string target = Fresh("open-link-target.txt");
                     WriteFile(target, Bytes("the player's own file\n"));
                     const std::string p = Fresh("open-link.qmreplay");
                     EXPECT_EQ(symlink(target.c_str(), p.c_str()), 0);
                     return p;
                 },
                 false, "it is a symbolic link"},
        OpenCase{"NoSuchFolder", [] { return TempPath("no-such-folder/x.qmreplay"); }, false, std::strerror(ENOENT)},
        OpenCase{"ReadOnlyPlace", [] { return std::string("/sys/qm-replay.qmreplay"); }, false,
                 std::strerror(EACCES)},
        OpenCase{"ControlsInTheName", [] { return Fresh("open-\x1b]0;x\a.qmreplay/"); }, false,
                 std::strerror(EISDIR)}),
    [](const auto& info) { return std::string(info.param.name); });

// The table checks the message for a link; this checks that the file behind it keeps its text,
// since a writer that truncated first and refused afterwards would pass there.
TEST(ReplayFormatTest, ALinkIsNotFollowed) {
    const std::string target = TempPath("open-link-target.txt");
    const std::string path = TempPath("open-link.qmreplay");
    // symlink fails when the name is already taken, so a link from an earlier run has to go first.
    std::remove(path.c_str());
    WriteFile(target, Bytes("the player's own file\n"));
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    testing::internal::CaptureStderr();
    ReplayWriter w;
    EXPECT_FALSE(w.Open(path));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(target), Bytes("the player's own file\n"));
}

// A disk that fills up while recording: the line gives the system's reason, once.
TEST(ReplayFormatTest, AWriteThatFailsSaysWhyOnce) {
    const std::string path = Fresh("full.qmreplay");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The child takes on the file size limit and sends its stderr through the pipe; the parent
    // reads the text and judges it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeFds[1], 2);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with EFBIG, which the writer then has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes per file. The limit applies to regular files, so the message can still go
        // through the pipe.
        const rlimit r{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &r);
        ReplayWriter w;
        bool ok = w.Open(path) && w.BeginAttempt(ReplayStart{});
        ReplayFrame f;
        int failedAt = 0;
        for (int i = 1; i <= 20000 && failedAt == 0; ++i) {
            // The cursor moves in each frame, so no frame is an idle one and the file grows to the
            // limit well within 20000 frames.
            f.input.cursorX = i;
            if (!w.AddFrame(f)) failedAt = i;
        }
        // Goes on recording after the failure, as a game would. Each of these calls could print
        // the line again, and the exact comparison at the end would show it.
        for (int i = 0; i < 100; ++i) w.AddFrame(f);
        _exit(ok && failedAt > 0 ? 0 : 1);
    }
    // The parent must give up its own write end, or the read loop would never see the end of the
    // pipe after the child is gone.
    close(pipeFds[1]);
    std::string err;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) err.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    // Waits only after the pipe has been read to its end, so the child can never be stuck on a
    // full pipe while the parent waits for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err, "replay: cannot write " + path + ": " + std::strerror(EFBIG) + "\n");
}

}  // namespace
