// ScoresTest.cpp -- the progress file: format, load rules, and saves that fail half-way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Globals.h"
#include "Scores.h"
#include "ScoresInternal.h"
#include "HostileFiles.h"
#include "UiTestSupport.h"
#include "zorvik/ZKFile.h"

namespace fs = std::filesystem;

namespace {

using Stars = std::array<int, 6>;

// Values go into the global table unchecked, so a test can place ratings such as -1 or 10 there
// and see what a save does with them.
void SetStars(const Stars& s) {
    for (int i = 0; i < 6; ++i) gLevelStars[i] = s[i];
}

// Copies the global table into an array, so that one EXPECT_EQ compares six ratings and prints
// both sides when they differ.
Stars GetStars() {
    Stars s;
    for (int i = 0; i < 6; ++i) s[i] = gLevelStars[i];
    return s;
}

// What the folder holds, by name.
std::vector<std::string> FolderFiles(const fs::path& folder = "Resources") {
    std::vector<std::string> names;
    // directory_iterator throws when the folder is missing, so a test that may have removed
    // Resources checks for it before calling this.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The order of directory entries is unspecified; sorted names can be compared with a list
    // written out in the test.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the bytes as they are, through a symbolic link if the path is one. A file that cannot be
// opened gives an empty string rather than a failure, so a comparison with the expected text also
// catches a missing file.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Cuts an existing file down to the new text and follows a symbolic link. It reports no error, so
// the parent folder has to exist already.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Runs each test in a fresh folder with its own Resources/, so the fixed path
// never touches the build tree's progress file.
class ScoresTest : public testing::Test {
protected:
    // The scratch folder has to exist before the body uses its relative "Resources" paths.
    // ScoresForgetUnsaved drops what a failed save in an earlier test left behind; otherwise
    // LoadScores would keep that test's ratings instead of reading the file.
    void SetUp() override {
        folder_ = std::make_unique<uitest::ScratchFolder>(false);
        dir_ = folder_->path();
        SetStars({0, 0, 0, 0, 0, 0});
        ScoresForgetUnsaved();
    }
    void TearDown() override {
        // The write hook is global. Tests that swap in a failing writer may leave it there, so it
        // is put back here, also after a failed assertion.
        gScoresWrite = ::write;
        ScoresForgetUnsaved();
        folder_.reset();
        SetStars({0, 0, 0, 0, 0, 0});
    }
    std::unique_ptr<uitest::ScratchFolder> folder_;
    fs::path dir_;
};

// Lengths on both sides of the reader's label limit. At most 63 characters may stand before the
// colon: a first label of 63 is read and one of 64 is not. A later label carries the newline
// before it, so 1 + 62 = 63 is its longest.
const std::string kLabel63(63, 'x');
const std::string kLabel62(62, 'x');
const std::string kLabel64(64, 'x');

struct LoadCase {
    const char* name;
    std::string text;
    Stars expected;  // loaded over a table of 9s
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of a dump of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ScoresLoadTable : public ScoresTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(ScoresLoadTable, LoadsWhatIsReadableAndKeepsTheRest) {
    const LoadCase& c = GetParam();
    WriteFile("Resources/Scores.txt", c.text);
    // No row stores a plain 9, so a 9 afterwards marks an entry the load left alone, while a 0 was
    // read from the file.
    SetStars({9, 9, 9, 9, 9, 9});
    LoadScores();
    EXPECT_EQ(GetStars(), c.expected);
}

// Position decides which rating a line sets; the label's text does not matter. Reading ends at the
// first line that does not parse, and what came before it stays: "Level1:2", "Level2:x",
// "Level3:3" gives 2 and then five 9s, although the third line is valid. A number too large for an
// int counts as unreadable and is not clamped.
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
    // Unequal start values, so that neither clearing nor shifting the table would go unnoticed.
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
    // The listing also catches a temporary left under a name other than the fixed ".tmp" one.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Scores.txt"});

    // Cleared first, so the ratings compared below can come from nowhere but the file.
    SetStars({0, 0, 0, 0, 0, 0});
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{3, 2, 0, 0, 0, 0}));
}

TEST_F(ScoresTest, SaveReplacesAnEarlierLongerFileKeepingItsMode) {
    // The new text is 56 bytes long, so writing over these 500 without cutting the file would
    // leave a tail of '#'.
    WriteFile("Resources/Scores.txt", std::string(500, '#'));
    // Mode 0640 is neither the 0600 usual for a private temporary file nor the common 0644, so
    // finding it after the save means it was carried over from the old file.
    fs::permissions("Resources/Scores.txt", fs::perms::owner_read | fs::perms::owner_write |
                                                fs::perms::group_read);
    // A save does not clamp: -1 and 10 are written as they stand.
    SetStars({-1, 10, 1, 1, 1, 1});
    SaveScores();
    EXPECT_EQ(ReadFile("Resources/Scores.txt"),
              "Level1:-1\nLevel2:10\nLevel3:1\nLevel4:1\nLevel5:1\nLevel6:1\n");
    EXPECT_EQ(fs::status("Resources/Scores.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A disk that fills up after a few bytes: the save fails part-way.
ssize_t WriteThenDiskFull(int fd, const void* data, size_t size) {
    // The flag outlives the call, so calls alternate: one accepts at most 5 bytes, the next fails.
    // In a 54-byte save the first call returns 5 and the call for the rest fails with ENOSPC. A
    // save that gave up after the short count would leave the flag turned for the next one.
    static bool first = true;
    if (first) {
        first = false;
        return ::write(fd, data, size < 5 ? size : 5);
    }
    // Turned back so that a second save starts with a short write again; the test below makes two
    // in a row.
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
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Scores.txt"});
}

TEST_F(ScoresTest, LeftoverTemporaryFromAKilledSaveIsHarmless) {
    WriteFile("Resources/Scores.txt.tmp", "Level1:");  // a save cut off by a kill
    // The temporary holds a label without a value and this file says 2, so loading 2 shows that
    // the temporary was not read. The save further down must then work although the old temporary
    // is still there, and clear it away.
    WriteFile("Resources/Scores.txt", "Level1:2\n");
    LoadScores();
    EXPECT_EQ(gLevelStars[0], 2);
    SetStars({2, 1, 0, 0, 0, 0});
    EXPECT_TRUE(SaveScoresToPath("Resources/Scores.txt"));
    EXPECT_EQ(ReadFile("Resources/Scores.txt"),
              "Level1:2\nLevel2:1\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    EXPECT_FALSE(fs::exists("Resources/Scores.txt.tmp"));
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Scores.txt"});
}

TEST_F(ScoresTest, SaveWithoutTheFolderWritesNothing) {
    fs::remove_all("Resources");
    SetStars({3, 3, 3, 3, 3, 3});
    SaveScores();
    EXPECT_FALSE(fs::exists("Resources"));
    EXPECT_FALSE(SaveScoresToPath("Resources/Scores.txt"));
}

// The installed game with no folder of the player's known: the working folder's progress file is not its.
TEST_F(ScoresTest, NoFileReadsAndWritesNothingUntilAPathIsSet) {
    const std::string theirs = "Level1:3\nLevel2:3\nLevel3:3\nLevel4:0\nLevel5:0\nLevel6:0\n";
    WriteFile("Resources/Scores.txt", theirs);
    // From here a load leaves SetUp's zeros although a readable file lies in the usual place, and
    // a save leaves that file alone without being counted as failed.
    ScoresSetNoFile();
    EXPECT_EQ(ScoresPath(), "");
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{0, 0, 0, 0, 0, 0}));
    SetStars({1, 0, 0, 0, 0, 0});
    SaveScores();
    EXPECT_EQ(ReadFile("Resources/Scores.txt"), theirs);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Scores.txt"});
    EXPECT_EQ(ScoresFailedSaves(), 0u);
    // Setting a path ends the no-file mode, for later tests too: neither SetUp nor TearDown sets
    // one. The load then replaces the 1 set above with the file's ratings.
    ScoresSetPath("");
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{3, 3, 3, 0, 0, 0}));
}

TEST_F(ScoresTest, StreamFormReadsLikeTheFile) {
    // Two lines set two ratings; the other four keep SetUp's zeros.
    std::istringstream in("Level1:1\nLevel2:3\n");
    LoadScoresFromStream(in);
    EXPECT_EQ(GetStars(), (Stars{1, 3, 0, 0, 0, 0}));
}

// Files that are not a plain progress file: refused at once (one line) or read as far as they go;
// the values are kept otherwise, and the next save leaves a plain file behind.
class ScoresHostileTable : public ScoresTest, public testing::WithParamInterface<hostile::Case> {};

TEST_P(ScoresHostileTable, ReadWithoutHangingThenSavedAsAPlainFile) {
    const hostile::Kind kind = GetParam().kind;
    const std::string good = "Level1:3\nLevel2:2\nLevel3:1\nLevel4:0\nLevel5:0\nLevel6:0\n";
    hostile::Make(kind, "Resources/Scores.txt", std::vector<unsigned char>(good.begin(), good.end()),
                  ZK_FILE_MAX_TEXT_BYTES);
    SetStars({9, 9, 9, 9, 9, 9});
    testing::internal::CaptureStdout();
    {
        // Lives in its own block, so it guards the load alone and not the checks and the save that
        // follow.
        hostile::Watchdog watchdog(5);
        LoadScores();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // The usual outcome is a refusal: ratings kept and one line printed. A link to a good file is
    // read in full, and a cut file up to the cut, giving 3 and 2 before the 9s. An empty file and
    // a link to nothing change nothing and print nothing.
    Stars expected = {9, 9, 9, 9, 9, 9};
    size_t lines = 1;
    if (kind == hostile::Kind::SymlinkIn) expected = {3, 2, 1, 0, 0, 0};
    if (kind == hostile::Kind::Truncated) expected = {3, 2, 9, 9, 9, 9};  // "Level1:3\nLevel2:2\nLev"
    if (kind == hostile::Kind::SymlinkIn || kind == hostile::Kind::Truncated || kind == hostile::Kind::Empty ||
        kind == hostile::Kind::Dangling) {
        lines = 0;  // a file that reads, or none at all (a first run)
    }
    EXPECT_EQ(GetStars(), expected);
    EXPECT_EQ(hostile::Lines(out), lines) << out;
    if (lines == 1) {
        EXPECT_NE(out.find("Resources/Scores.txt"), std::string::npos) << out;
    }

    SetStars({1, 2, 3, 0, 0, 0});
    testing::internal::CaptureStdout();
    SaveScores();
    const std::string saveOut = testing::internal::GetCapturedStdout();
    // A directory in the file's place cannot be replaced, so this is the one kind where the save
    // fails and says why.
    if (kind == hostile::Kind::Directory) {
        EXPECT_NE(saveOut.find("it is a directory"), std::string::npos) << saveOut;
        EXPECT_TRUE(fs::is_directory("Resources/Scores.txt"));
    } else {
        EXPECT_EQ(saveOut, "");
        // symlink_status looks at the name itself; fs::status would follow a link and accept one
        // that points to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Resources/Scores.txt")));
        EXPECT_EQ(ReadFile("Resources/Scores.txt"), "Level1:1\nLevel2:2\nLevel3:3\nLevel4:0\nLevel5:0\nLevel6:0\n");
    }
    if (kind == hostile::Kind::SymlinkIn) {
        EXPECT_EQ(ReadFile("Resources/copy-of-Scores.txt"), good) << "nothing is written through the link";
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, ScoresHostileTable, testing::ValuesIn(hostile::AllCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a save can go wrong and what a player keeps: one line naming the file and the reason, the
// old file as it was, no temporary left, and this run's values kept although the menu reads again.
struct SaveFailureCase {
    const char* name;
    // Runs once the old file is written and breaks one thing for the save to meet. A plain
    // function pointer is enough, as the table's lambdas capture nothing.
    void (*arrange)();
    const char* reason;
};
void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }
class ScoresSaveFailureTable : public ScoresTest, public testing::WithParamInterface<SaveFailureCase> {};

// Fails from the first byte and keeps no state, so it goes on failing however often it is called,
// until the hook is put back.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// Differs from the 3 and 2 that the test earns, so the ratings after a load tell whether they came
// from this file or from memory.
const std::string kOldFile = "Level1:1\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n";

TEST_P(ScoresSaveFailureTable, SaysWhatFailedAndKeepsThisRunsValuesUntilASaveWorks) {
    const SaveFailureCase& c = GetParam();
    WriteFile("Resources/Scores.txt", kOldFile);
    c.arrange();
    // Listed after arrange, which may itself change the folder, so that a difference can come from
    // the save alone. With no folder left the list is empty, since iterating over it would throw.
    const std::vector<std::string> before = fs::exists("Resources") ? FolderFiles() : std::vector<std::string>{};
    const unsigned failedBefore = ScoresFailedSaves();
    SetStars({3, 2, 0, 0, 0, 0});
    testing::internal::CaptureStdout();
    SaveScores();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(hostile::Lines(out), 1u) << out;
    EXPECT_NE(out.find("\"Resources/Scores.txt\""), std::string::npos) << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    EXPECT_EQ(ScoresFailedSaves(), failedBefore + 1);
    if (fs::exists("Resources")) {
        EXPECT_EQ(FolderFiles(), before);
    }

    // The next menu entry reads the file again: it must not take back what this run earned.
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{3, 2, 0, 0, 0, 0}));

    // The disk has room again: the next save writes this run's values, and reading resumes.
    gScoresWrite = ::write;
    // A new empty folder undoes the other two arrangements together: the directory in the file's
    // place and the missing folder.
    fs::remove_all("Resources");
    fs::create_directory("Resources");
    SaveScores();
    EXPECT_EQ(ReadFile("Resources/Scores.txt"), "Level1:3\nLevel2:2\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
    // The old ratings go back on disk after the save has worked. Loading 1 over the 3 in memory
    // shows that the successful save ended the hold on this run's values.
    WriteFile("Resources/Scores.txt", kOldFile);
    LoadScores();
    EXPECT_EQ(GetStars(), (Stars{1, 0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ScoresSaveFailureTable,
    testing::Values(SaveFailureCase{"DiskFull", [] { gScoresWrite = DiskFull; }, "No space left on device"},
                    SaveFailureCase{"FileIsADirectory",
                                    [] {
                                        fs::remove("Resources/Scores.txt");
                                        fs::create_directory("Resources/Scores.txt");
                                    },
                                    "it is a directory"},
                    SaveFailureCase{"NoFolder", [] { fs::remove_all("Resources"); },
                                    "cannot create a file in Resources: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixed temporary name of old, planted as a link to a file elsewhere: the save neither writes
// into that file nor leaves Scores.txt a link; a Scores.txt that is itself such a link is replaced.
TEST_F(ScoresTest, PlantedLinksAreNeverWrittenThrough) {
    // Placed beside Resources rather than in it, so the folder listings below do not include it.
    const fs::path outside = dir_ / "outside.txt";
    WriteFile(outside, "someone else's file\n");
    fs::create_symlink(outside, "Resources/Scores.txt.tmp");
    SetStars({2, 0, 0, 0, 0, 0});
    EXPECT_TRUE(SaveScoresToPath("Resources/Scores.txt"));
    EXPECT_EQ(ReadFile(outside), "someone else's file\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Resources/Scores.txt")));
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Scores.txt"}) << "the planted link is gone too";

    // create_symlink fails if the name is taken, and the first save left a regular file there.
    fs::remove("Resources/Scores.txt");
    fs::create_symlink(outside, "Resources/Scores.txt");
    SetStars({3, 0, 0, 0, 0, 0});
    EXPECT_TRUE(SaveScoresToPath("Resources/Scores.txt"));
    EXPECT_EQ(ReadFile(outside), "someone else's file\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("Resources/Scores.txt")));
    EXPECT_EQ(ReadFile("Resources/Scores.txt"), "Level1:3\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n");
}

TEST_F(ScoresTest, TemporariesOfKilledSavesAreClearedAndOthersLeftAlone) {
    // Cleared are names made of the saved file's own name, ".tmp-" and six characters. "toolong"
    // has seven and stays, and the temporary of Notes.txt stays because it belongs to another
    // file.
    WriteFile("Resources/Scores.txt.tmp-Ab3dE9", "Level1:");
    WriteFile("Resources/Scores.txt.tmp-toolong", "mine");
    WriteFile("Resources/Notes.txt.tmp-Ab3dE9", "mine too");
    EXPECT_TRUE(SaveScoresToPath("Resources/Scores.txt"));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"Notes.txt.tmp-Ab3dE9", "Scores.txt", "Scores.txt.tmp-toolong"}));
}

}  // namespace
