// ZKFileTest.cpp -- plain-file reads: hostile files are refused at once with a reason, good ones read whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "HostileFiles.h"
#include "zorvik/ZKFile.h"

namespace fs = std::filesystem;

namespace {

// Each parameterised case gets a fresh directory of its own, so the files one case makes cannot be
// seen by another; TearDown removes whatever is left in it.
class ZKFileTest : public testing::TestWithParam<hostile::Case> {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zkfile-test-XXXXXX";
        // mkdtemp writes the final name over the X's, so the template must be a writable array and
        // not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

const std::vector<unsigned char> kGood = {'h', 'e', 'l', 'l', 'o', ' ', 'f', 'i', 'l', 'e'};
constexpr size_t kCap = 4096;

TEST_P(ZKFileTest, RefusesAnythingButAPlainFileWithinTheCapAtOnce) {
    const hostile::Kind kind = GetParam().kind;
    const fs::path path = dir_ / "data.bin";
    hostile::Make(kind, path, kGood, kCap);
    // Starts non-empty so that the empty() checks below prove the read cleared the buffer, both on
    // refusal and for an empty file.
    std::vector<unsigned char> bytes = {1, 2, 3};
    std::string reason;
    ZKFileStamp stamp;
    bool ok = false;
    {
        // The inner block ends the watchdog's life as soon as the read returns, before the checks
        // run.
        hostile::Watchdog watchdog(5);
        ok = ZKFileRead(path.c_str(), kCap, bytes, reason, &stamp);
    }
    switch (kind) {
        case hostile::Kind::SymlinkIn:
            EXPECT_TRUE(ok) << reason;
            EXPECT_EQ(bytes, kGood);
            EXPECT_EQ(stamp, ZKFileStampOf((dir_ / "copy-of-data.bin").c_str())) << "the stamp is the target's";
            break;
        case hostile::Kind::Empty:
            EXPECT_TRUE(ok) << reason;
            EXPECT_TRUE(bytes.empty());
            break;
        case hostile::Kind::Truncated:
            EXPECT_TRUE(ok) << reason;
            // A short file is still a plain one, so it succeeds: 10 / 3 gives 3 bytes.
            EXPECT_EQ(bytes.size(), kGood.size() / 3);
            break;
        // Kinds without a case above must be refused, so a new acceptable kind needs its own case
        // here.
        default:
            EXPECT_FALSE(ok);
            EXPECT_TRUE(bytes.empty());
            EXPECT_FALSE(reason.empty());
            break;
    }
    if (kind == hostile::Kind::Directory) {
        EXPECT_EQ(reason, "is a directory");
    }
    if (kind == hostile::Kind::Fifo || kind == hostile::Kind::SymlinkOut) {
        EXPECT_EQ(reason, "not a regular file");
    }
    if (kind == hostile::Kind::OverCap) {
        EXPECT_EQ(reason, "larger than 4096 bytes");
    }
    if (kind == hostile::Kind::Dangling) {
        EXPECT_EQ(reason, "No such file or directory");
        // The link itself exists, but the stamp follows it to a target that does not.
        EXPECT_FALSE(stamp.exists);
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, ZKFileTest, testing::ValuesIn(hostile::AllCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZKFileStampTest, FollowsReplacementAndTouchButNotMerelyReading) {
    char tmpl[] = "/tmp/zkfile-stamp-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    const fs::path path = dir / "a.txt";
    EXPECT_FALSE(ZKFileStampOf(path.c_str()).exists);
    hostile::WriteBytes(path, kGood);
    const ZKFileStamp first = ZKFileStampOf(path.c_str());
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, int64_t(kGood.size()));
    std::vector<unsigned char> bytes;
    std::string reason;
    ASSERT_TRUE(ZKFileRead(path.c_str(), kCap, bytes, reason));
    // Reading may move the access time, so the stamp must not depend on it.
    EXPECT_EQ(ZKFileStampOf(path.c_str()), first);

    // Replaced by another file of the same size (a new inode), or touched in place: both differ.
    hostile::WriteBytes(dir / "b.txt", kGood);
    // b.txt was written while a.txt still existed, so the two cannot share an inode.
    fs::rename(dir / "b.txt", path);
    const ZKFileStamp replaced = ZKFileStampOf(path.c_str());
    EXPECT_NE(replaced, first);
    // The first entry leaves the access time alone; the second sets the modification time to 12345
    // seconds after the epoch.
    struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_NE(ZKFileStampOf(path.c_str()), replaced);
    fs::remove_all(dir);
}

TEST(ZKFileReadTest, ReadsAFileLargerThanOneChunkWhole) {
    char tmpl[] = "/tmp/zkfile-big-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path path = fs::path(tmpl) / "big.bin";
    std::vector<unsigned char> data(100000);
    // The i / 251 term breaks the 256-byte period of i * 7: byte 0 is 0 but byte 256 is 1, so a
    // misplaced chunk shows.
    for (size_t i = 0; i < data.size(); ++i) data[i] = (unsigned char)(i * 7 + i / 251);
    hostile::WriteBytes(path, data);
    std::vector<unsigned char> bytes;
    std::string reason;
    EXPECT_TRUE(ZKFileRead(path.c_str(), data.size(), bytes, reason)) << reason;
    EXPECT_EQ(bytes, data);
    // The cap is inclusive: 100000 passes, 99999 refuses and must also drop the bytes left by the
    // previous read.
    EXPECT_FALSE(ZKFileRead(path.c_str(), data.size() - 1, bytes, reason));
    EXPECT_TRUE(bytes.empty());
    fs::remove_all(tmpl);
}

}  // namespace
