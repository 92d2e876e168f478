// ScoresTest.cpp -- the progress file: format, load rules, and saves that fail half-way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Globals.h"
#include "Scores.h"
#include "ScoresInternal.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

using Stars = std::array<int, 6>;

void SetStars(const Stars& s) {
    for (int i = 0; i < 6; ++i) gLevelStars[i] = s[i];
}

Stars GetStars() {
    Stars s;
    for (int i = 0; i < 6; ++i) s[i] = gLevelStars[i];
    return s;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Runs each test in a fresh folder with its own Resources/, so the fixed path
// never touches the build tree's progress file.
class ScoresTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<uitest::ScratchFolder>(false);
        dir_ = folder_->path();
        SetStars({0, 0, 0, 0, 0, 0});
    }
    void TearDown() override {
        gScoresWrite = ::write;
        folder_.reset();
        SetStars({0, 0, 0, 0, 0, 0});
    }
    std::unique_ptr<uitest::ScratchFolder> folder_;
    fs::path dir_;
};

const std::string kLabel63(63, 'x');
const std::string kLabel62(62, 'x');
const std::string kLabel64(64, 'x');

struct LoadCase {
    const char* name;
    std::string text;
    Stars expected;  // loaded over a table of 9s
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ScoresLoadTable : public ScoresTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(ScoresLoadTable, LoadsWhatIsReadableAndKeepsTheRest) {
    const LoadCase& c = GetParam();
    WriteFile("Resources/Scores.txt", c.text);
    SetStars({9, 9, 9, 9, 9, 9});
    LoadScores();
    EXPECT_EQ(GetStars(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScoresLoadTable,
    testing::Values(
        LoadCase{"Written", "Level1:3\nLevel2:2\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n",
                 {3, 2, 0, 0, 0, 0}},
        LoadCase{"OtherLabels", "a:1\nb:2\nc:3\nd:0\ne:0\nf:0\n", {1, 2, 3, 0, 0, 0}},
        LoadCase{"ThreeLinesOnly", "Level1:1\nLevel2:2\nLevel3:3\n", {1, 2, 3, 9, 9, 9}},
        LoadCase{"FirstLabelOf63", kLabel63 + ":2\nLevel2:1\n", {2, 1, 9, 9, 9, 9}},
        LoadCase{"FirstLabelOf64", kLabel64 + ":2\nLevel2:1\n", {9, 9, 9, 9, 9, 9}},
        // The previous line end counts towards the 64: 62 fits, 63 does not.
        LoadCase{"SecondLabelOf62", "Level1:1\n" + kLabel62 + ":2\nLevel3:3\n", {1, 2, 3, 9, 9, 9}},
        LoadCase{"SecondLabelOf63", "Level1:1\n" + kLabel63 + ":2\nLevel3:3\n", {1, 9, 9, 9, 9, 9}},
        LoadCase{"GarbageValueStopsReading", "Level1:2\nLevel2:x\nLevel3:3\n", {2, 9, 9, 9, 9, 9}},
        LoadCase{"NoColonAtAll", "garbage without separators", {9, 9, 9, 9, 9, 9}},
        LoadCase{"EmptyFile", "", {9, 9, 9, 9, 9, 9}},
        LoadCase{"ValuesOutsideRangeKept", "L:7\nL:-2\nL:0\nL:0\nL:0\nL:0\n", {7, -2, 0, 0, 0, 0}},
        LoadCase{"WhiteSpaceBeforeValue", "Level1: \n 3\nLevel2:\t1\n", {3, 1, 9, 9, 9, 9}},
        LoadCase{"TooLargeIsUnreadable", "Level1:1\nLevel2:99999999999\nLevel3:3\n",
                 {1, 9, 9, 9, 9, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoresTest, MissingFileChangesNothing) {
    SetStars({1, 2, 3, 1, 2, 3});
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{1, 2, 3, 1, 2, 3}));
}

TEST_F(ScoresTest, SaveWritesSixLabelledLinesAndReadsBack) {
    SetStars({3, 2, 0, 0, 0, 0});
    SaveScores();
    EXPECT_EQ(ReadFile("Resources/Scores.txt"),
              "Level1:3\nLevel2:2\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    EXPECT_FALSE(fs::exists("Resources/Scores.txt.tmp"));

    SetStars({0, 0, 0, 0, 0, 0});
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{3, 2, 0, 0, 0, 0}));
}

TEST_F(ScoresTest, SaveReplacesAnEarlierLongerFileKeepingItsMode) {
    WriteFile("Resources/Scores.txt", std::string(500, '#'));
    fs::permissions("Resources/Scores.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read);
    SetStars({-1, 10, 1, 1, 1, 1});
    SaveScores();
    EXPECT_EQ(ReadFile("Resources/Scores.txt"),
              "Level1:-1\nLevel2:10\nLevel3:1\nLevel4:1\nLevel5:1\nLevel6:1\n");
    EXPECT_EQ(fs::status("Resources/Scores.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A disk that fills up after a few bytes: the save fails part-way.
ssize_t WriteThenDiskFull(int fd, const void* data, size_t size) {
    static bool first = true;
    if (first) {
        first = false;
        return ::write(fd, data, size < 5 ? size : 5);
    }
    first = true;
    errno = ENOSPC;
    return -1;
}

TEST_F(ScoresTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
    const std::string old = "Level1:3\nLevel2:3\nLevel3:1\nLevel4:0\nLevel5:0\nLevel6:0\n";
    WriteFile("Resources/Scores.txt", old);
    gScoresWrite = WriteThenDiskFull;
    SetStars({1, 0, 0, 0, 0, 0});
    EXPECT_FALSE(SaveScoresToPath("Resources/Scores.txt"));
    SaveScores();
    EXPECT_EQ(ReadFile("Resources/Scores.txt"), old);
    EXPECT_FALSE(fs::exists("Resources/Scores.txt.tmp"));
}

TEST_F(ScoresTest, LeftoverTemporaryFromAKilledSaveIsHarmless) {
    WriteFile("Resources/Scores.txt.tmp", "Level1:");  // a save cut off by a kill
    WriteFile("Resources/Scores.txt", "Level1:2\n");
    LoadScores();
    EXPECT_EQ(gLevelStars[0], 2);
    SetStars({2, 1, 0, 0, 0, 0});
    EXPECT_TRUE(SaveScoresToPath("Resources/Scores.txt"));
    EXPECT_EQ(ReadFile("Resources/Scores.txt"),
              "Level1:2\nLevel2:1\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    EXPECT_FALSE(fs::exists("Resources/Scores.txt.tmp"));
}

TEST_F(ScoresTest, SaveWithoutTheFolderWritesNothing) {
    fs::remove_all("Resources");
    SetStars({3, 3, 3, 3, 3, 3});
    SaveScores();
    EXPECT_FALSE(fs::exists("Resources"));
    EXPECT_FALSE(SaveScoresToPath("Resources/Scores.txt"));
}

TEST_F(ScoresTest, StreamFormReadsLikeTheFile) {
    std::istringstream in("Level1:1\nLevel2:3\n");
    LoadScoresFromStream(in);
    EXPECT_EQ(GetStars(), (Stars{1, 3, 0, 0, 0, 0}));
}

}  // namespace
