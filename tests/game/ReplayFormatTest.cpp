// ReplayFormatTest.cpp -- the replay file's header cases and its frame coding, without GL.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "ReplayFormat.h"

namespace {

// Copies the characters one for one and adds no terminator, so Bytes("QM") is exactly two bytes
// long.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Header(uint8_t format, const std::string& version) {
    std::vector<uint8_t> b = Bytes("QMRP");
    b.push_back(format);
    b.push_back(uint8_t(version.size()));
    b.insert(b.end(), version.begin(), version.end());
    return b;
}

// The name becomes part of both the generated test name and the temporary file name, so it must be
// unique in the table and made of characters that GoogleTest accepts in a test name.
struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    ReplayReadError error;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of dumping
// the struct.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ReplayHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(ReplayHeaderTest, SaysWhatIsWrong) {
    const HeaderCase& c = GetParam();
    // For the Empty case the size is 0 and data() may be null, so the decoder has to cope with
    // that pair too.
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
    // The game is started from its build directory, where ./quillmoor resolves. The quotes keep
    // spaces in either path from splitting the command, and the pipe carries standard output
    // alone.
    const std::string command = "cd '" + std::string(ZK_TEST_BINARY_DIR) + "' && ./quillmoor --verify '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    // pclose waits for the child and returns a wait status, not the exit code, which is why
    // WEXITSTATUS unpacks it below.
    const int status = pclose(pipe);
    const char* expected = "";
    switch (c.error) {
    case ReplayReadError::NotReplay: expected = "not a replay: "; break;
    case ReplayReadError::TruncatedHeader: expected = "replay truncated in its header: "; break;
    case ReplayReadError::OtherVersion: expected = "replay of another version: "; break;
    // HeaderOnly lands here: it decodes with no error, yet has no attempt to check, and that still
    // counts as exit code 2.
    default: expected = "replay holds no level attempt: "; break;
    }
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    // For another version the tail from " (" on is taken from the output itself, so the prefix and
    // path are checked but the wording in the brackets is left open. The other cases must end
    // right after the path.
    EXPECT_EQ(out, expected + path + (c.error == ReplayReadError::OtherVersion ? out.substr(out.find(" (")) : "\n"));
}

// Works on its own copy. n should not exceed the size, because resize would then pad with zeros
// instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
}

// The cases sit on the borders between the errors. "QM" is a prefix of the magic and counts as
// cut, while "QX" already differs in its second byte. Keeping 5 bytes leaves magic and format
// without the length. Keeping 8 leaves a length byte of 7 followed by just two version characters.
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
        HeaderCase{"HeaderOnly", Header(kReplayFormatVersion, ReplayGameVersion()), ReplayReadError::None}),
    [](const auto& info) { return std::string(info.param.name); });

std::string TempPath(const char* name) { return testing::TempDir() + name; }

// Reads raw bytes without skipping white space; the empty braces are the end-of-stream iterator. A
// file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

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
        // The cursor rests at the start position for 100 frames, then jumps from 410 to -400 and
        // moves 3 per frame up to 197, which covers a large step, small steps and both signs.
        f.input.cursorX = i < 100 ? 410 : int(i) * 3 - 700;
        f.input.cursorY = -3;
        // Keys are bits: code 0x01 is bit 1 of byte 0, and 0xFF below is the top bit of byte 31.
        // One key is held for ten frames, the other for a single frame.
        if (i >= 120 && i < 130) f.input.down[0x01 >> 3] |= 1u << (0x01 & 7);
        if (i == 200) f.input.down[0xFF >> 3] |= 0x80;
        f.deltaTime = i < 150 ? 1.0f / 60.0f : 0.0171f + float(i % 3) * 1e-6f;
        f.steps = i >= 250 ? 3 : 1;
        // Frames count from 1 here, so a digest falls on the last frame of each group. Frames
        // without one keep digest 0, which the comparison after decoding also expects.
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
            // Index 59 is the 60th frame. The file is measured while the writer still has it open,
            // so the size covers what has been written out by then.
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
        // Compares the bits, not the values: a replay has to feed the simulation the very same
        // float.
        EXPECT_EQ(0, std::memcmp(&got.deltaTime, &frames[i].deltaTime, sizeof(float))) << i;
        EXPECT_EQ(got.steps, frames[i].steps) << i;
        EXPECT_EQ(got.hasDigest, frames[i].hasDigest) << i;
        EXPECT_EQ(got.digest, frames[i].digest) << i;
    }
    // The first 60 frames change nothing but carry one digest: one byte each, plus the record's own.
    const size_t header = 4 + 2 + std::strlen(ReplayGameVersion());
    EXPECT_GT(sizeAfter100, header);
    const size_t startAndFirstRecord = sizeAfter100 - header;
    // The limit is 148 bytes: 60 for the frames, 8 for a 64-bit digest, and 80 as room for the
    // start data and record framing.
    EXPECT_LT(startAndFirstRecord, 60u + 8u + 80u) << "idle frames are coded as one byte";
}

TEST(ReplayFormatTest, AFileCutInARecordKeepsTheRecordsBefore) {
    const std::string path = TempPath("cut.qmreplay");
    {
        ReplayWriter w;
        ASSERT_TRUE(w.Open(path));
        ReplayStart start;
        ASSERT_TRUE(w.BeginAttempt(start));
        ReplayFrame idle;
        // Counting from 1 puts digests on whole multiples of the interval, as in the test above.
        for (uint32_t i = 1; i <= 150; ++i) {
            idle.hasDigest = i % kReplayDigestEvery == 0;
            w.AddFrame(idle);
        }
        // The attempt is never ended. The frames after the last digest are still pending, and
        // Flush writes them as a shorter final record, hence the count of 150 beside 60 and 120.
        w.Flush();
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    size_t lastCount = 0;
    // Tries each prefix, from no bytes to the whole file. Cuts inside the header may report a
    // header error, but a cut must never look like a broken record.
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        const ReplayFile f = ReplayDecode(bytes.data(), cut);
        ASSERT_NE(int(f.error), int(ReplayReadError::BrokenRecord)) << "cut at " << cut;
        // No attempt exists yet while the cut lies in the header or the start data; that counts as
        // zero frames.
        const size_t n = f.attempts.empty() ? 0 : f.attempts[0].frames.size();
        EXPECT_TRUE(n == 0 || n == 60 || n == 120 || n == 150) << "whole records only, cut at " << cut;
        EXPECT_GE(n, lastCount) << "more of the file never reads as less";
        lastCount = n;
    }
    EXPECT_EQ(lastCount, 150u);
}

}  // namespace
