// RecordsTest.cpp -- the records file: its format, hostile and broken files, failed saves, best results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Globals.h"
#include "HostileFiles.h"
#include "Records.h"
#include "Scores.h"
#include "ScoresInternal.h"
#include "RecordsFixture.h"
#include "zorvik/ZKFile.h"

namespace fs = std::filesystem;

namespace {

// Runs the records code against real files in a scratch folder and compares both the bytes on disk
// and the global gRecords with one reference pair, kGood as text and GoodData() as data. The
// fixture gives each of its tests empty records and known level stars, which many tests check
// again at the end because loading and saving records must not alter them. Table tests feed broken
// texts to the parser and odd kinds of file to load and save. A test that reads a file back clears
// gRecords first, so a match can only have come from the file. The path is relative, so it holds
// only while the fixture's folder is the working directory.
constexpr const char* kPath = "Resources/Records.txt";

// Compared byte for byte with what a save writes, so the order counts: challenges, then endless
// waves, then days by date. Levels count from 1 here, and a lone "-" stands for a day without a
// replay name.
const std::string kGood =
    "Quillmoor records 1\n"
    "challenge 2 cracked-crystal 3\n"
    "challenge 2 siege 1\n"
    "challenge 5 twin-bosses 2\n"
    "endless 1 7\n"
    "endless 6 23\n"
    "day 2026-12-31 4 swift-feet 0 -\n"
    "day 2027-01-03 3 siege 2 daily-2027-01-03.qmreplay\n";

// The same records as kGood in memory, where level n sits in slot n - 1: "challenge 5 twin-bosses
// 2" becomes challengeStars[4], and "endless 6 23" becomes endlessWaves[5]. The "-" of the first
// day is an empty string here. Change this and kGood together.
RecordsData GoodData() {
    RecordsData r;
    r.challengeStars[1]["cracked-crystal"] = 3;
    r.challengeStars[1]["siege"] = 1;
    r.challengeStars[4]["twin-bosses"] = 2;
    r.endlessWaves[0] = 7;
    r.endlessWaves[5] = 23;
    r.days.push_back({2026, 12, 31, 4, "swift-feet", 0, ""});
    r.days.push_back({2027, 1, 3, 3, "siege", 2, "daily-2027-01-03.qmreplay"});
    return r;
}

using recordstest::ReadFile;

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Directory iteration comes in no fixed order, so the names are sorted before they are compared
// with a list. Comparing the whole folder also catches a leftover temporary file that a check of
// one path would miss.
std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("Resources")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder with its own Resources/, the progress file's default place, and stars that the
// records must never touch.
class RecordsTest : public recordstest::FreshRecords {
protected:
    // The base class must run first, since it makes the folder and empties the records. The stars
    // become 0, 1, 2, 3, 0, 1, so a load or save that overwrites them with one value shows up.
    void SetUp() override {
        FreshRecords::SetUp();
        for (int i = 0; i < 6; ++i) gLevelStars[i] = i % 4;
    }
    // The real write function is put back here as well as in the test that swaps it, because a
    // failed ASSERT there returns before its own restore. The base class goes last, as it drops
    // the folder.
    void TearDown() override {
        gScoresWrite = ::write;
        for (int& s : gLevelStars) s = 0;
        FreshRecords::TearDown();
    }
    void ExpectStarsUntouched() {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(gLevelStars[i], i % 4);
    }
    // Returns what RecordsLoad printed; an empty string means it had nothing to complain about.
    // The inner scope ends the watchdog right after the load, so it covers nothing else.
    std::string LoadCapturing() {
        testing::internal::CaptureStdout();
        {
            hostile::Watchdog watchdog(5);
            RecordsLoad();
        }
        return testing::internal::GetCapturedStdout();
    }
};

// Goes through the whole circle: memory to file, file compared with kGood, memory cleared, file
// back to memory. The folder listing shows that a save leaves no second file behind.
TEST_F(RecordsTest, WritesTheDocumentedTextAndReadsItBack) {
    EXPECT_EQ(RecordsPath(), kPath);
    gRecords = GoodData();
    RecordsSave();
    EXPECT_EQ(ReadFile(kPath), kGood);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Records.txt"});
    gRecords = RecordsData();
    EXPECT_EQ(LoadCapturing(), "");
    EXPECT_TRUE(gRecords == GoodData());
    EXPECT_EQ(RecordsProblem(), "");
    ExpectStarsUntouched();
    EXPECT_FALSE(fs::exists("Resources/Scores.txt")) << "the progress file is written only by the plain play";
}

// The records sit in the folder of the progress file, whatever that is set to. Three settings are
// tried in turn on the same gRecords: another folder, no file at all, and the default place while
// read-only.
TEST_F(RecordsTest, FollowsTheProgressFileAndWritesNothingWithout) {
    fs::create_directory("elsewhere");
    ScoresSetPath("elsewhere/Scores.txt");
    EXPECT_EQ(RecordsPath(), "elsewhere/Records.txt");
    gRecords = GoodData();
    RecordsSave();
    EXPECT_EQ(ReadFile("elsewhere/Records.txt"), kGood);

    // Without a progress file the path is empty, and both save and load must then do nothing. The
    // load matters most: it must not take the lack of a file for empty records and wipe the
    // memory.
    ScoresSetNoFile();
    EXPECT_EQ(RecordsPath(), "");
    RecordsSave();
    RecordsLoad();
    EXPECT_TRUE(gRecords == GoodData()) << "no file: memory as it was";

    ScoresSetPath("");
    // The path is the default again and valid, so only this flag can be what stops the save.
    gScoresReadOnly = true;  // a replay watched or checked
    RecordsSave();
    EXPECT_FALSE(fs::exists(kPath));
}

// Texts that read, and what they read as; and texts that are broken, with the fault named.
struct ParseCase {
    const char* name;
    std::string text;
    bool ok;
    // Searched for as a substring, so a case can name just the telling part, with or without the
    // line number.
    const char* fault;  // part of the reason when not ok
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
class RecordsParseTable : public testing::TestWithParam<ParseCase> {};

// The output starts out filled rather than empty, so a parser that clears it or writes half a file
// into it before finding the fault is caught. Cases that should read are checked only for being
// accepted, not for the values they give.
TEST_P(RecordsParseTable, ReadsWholeFilesOnly) {
    const ParseCase& c = GetParam();
    RecordsData out = GoodData();
    std::string why;
    EXPECT_EQ(RecordsParse(c.text, &out, &why), c.ok) << why;
    if (c.ok) return;
    EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    EXPECT_TRUE(out == GoodData()) << "a broken text leaves the output alone";
}

const std::string kHead = "Quillmoor records 1\n";
// The cases pin how strict the format is. Spaces are not collapsed, so both a doubled and a
// trailing one give a wrong field count. Numbers have one spelling: "05" is refused. Dates must
// exist: 2028-02-29 reads, 2027-02-29 does not, as 2027 is no leap year. A last line without its
// line end counts as cut short, even when its fields look whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordsParseTable,
    testing::Values(
        ParseCase{"HeaderOnly", kHead, true, ""},
        ParseCase{"WindowsLineEnds", "Quillmoor records 1\r\nendless 2 5\r\n", true, ""},
        ParseCase{"LeapDay", kHead + "day 2028-02-29 1 swift-feet 3 -\n", true, ""},
        ParseCase{"Empty", "", false, "empty"},
        ParseCase{"CutInItsLastLine", kHead + "endless 2 5", false, "cut short"},
        ParseCase{"NotOurs", "Level1:3\n", false, "line 1: not a records file"},
        ParseCase{"NewerVersion", "Quillmoor records 2\nendless 2 5\n", false, "another version (2)"},
        ParseCase{"UnknownRecord", kHead + "bonus 2 5\n", false, "line 2: unknown record"},
        ParseCase{"BlankLine", kHead + "\n", false, "line 2"},
        ParseCase{"LevelZero", kHead + "endless 0 5\n", false, "bad level"},
        ParseCase{"LevelSeven", kHead + "challenge 7 siege 2\n", false, "bad level"},
        ParseCase{"StarsFour", kHead + "challenge 2 siege 4\n", false, "bad stars"},
        ParseCase{"ChallengeNotWon", kHead + "challenge 2 siege 0\n", false, "bad stars"},
        ParseCase{"NegativeWaves", kHead + "endless 2 -5\n", false, "bad wave count"},
        ParseCase{"HugeWaves", kHead + "endless 2 99999999999\n", false, "bad wave count"},
        ParseCase{"LeadingZero", kHead + "endless 2 05\n", false, "bad wave count"},
        ParseCase{"DoubleSpace", kHead + "endless  2 5\n", false, "2 fields"},
        ParseCase{"TrailingSpace", kHead + "endless 2 5 \n", false, "2 fields"},
        ParseCase{"UpperCaseId", kHead + "challenge 2 Siege 2\n", false, "bad challenge name"},
        ParseCase{"ControlCharacter", kHead + "challenge 2 sie\x1b[2Jge 2\n", false, "control character"},
        ParseCase{"NoSuchDate", kHead + "day 2027-02-29 1 siege 1 -\n", false, "bad date"},
        ParseCase{"ShortDate", kHead + "day 2027-1-03 1 siege 1 -\n", false, "bad date"},
        ParseCase{"ReplayInAnotherFolder", kHead + "day 2027-01-03 1 siege 1 ../Scores.txt\n", false,
                  "bad replay name"},
        ParseCase{"HiddenReplay", kHead + "day 2027-01-03 1 siege 1 .qmreplay\n", false, "bad replay name"},
        ParseCase{"DateTwice", kHead + "day 2027-01-03 1 siege 1 -\nday 2027-01-03 2 siege 0 -\n", false,
                  "line 3: the date twice"},
        ParseCase{"DaysOutOfOrder", kHead + "day 2027-01-03 1 siege 1 -\nday 2027-01-02 2 siege 0 -\n", false,
                  "out of order"}),
    [](const auto& info) { return std::string(info.param.name); });

// The better value comes first for the challenge (3, then 1) and last for the endless waves (2,
// then 9), so neither "first wins" nor "last wins" would pass.
TEST(RecordsParse, ARepeatedRecordKeepsTheBest) {
    RecordsData out;
    std::string why;
    ASSERT_TRUE(RecordsParse(kHead + "challenge 3 siege 3\nchallenge 3 siege 1\nendless 4 2\nendless 4 9\n", &out, &why));
    EXPECT_EQ(out.challengeStars[2]["siege"], 3);
    EXPECT_EQ(out.endlessWaves[3], 9);
}

// Files that are not a plain records file: one line naming the file, empty records, the stars as
// they were, and the next save leaves a plain file (a broken one that read is kept beside it).
class RecordsHostileTable : public RecordsTest, public testing::WithParamInterface<hostile::Case> {};

// Puts one kind of odd file at the records path, loads it, then saves over it. Two kinds load
// without a message: a link to a good file, which reads as GoodData(), and a dangling link, which
// counts as no file yet. The others must print one line naming the file and leave the records
// empty.
TEST_P(RecordsHostileTable, OneLineEmptyRecordsThenAPlainFile) {
    const hostile::Kind kind = GetParam().kind;
    hostile::Make(kind, kPath, std::vector<unsigned char>(kGood.begin(), kGood.end()), ZK_FILE_MAX_TEXT_BYTES);
    gRecords = GoodData();
    gRecords.endlessWaves[2] = 99;  // left from an earlier menu: a broken file must not keep it
    const std::string out = LoadCapturing();
    const bool reads = kind == hostile::Kind::SymlinkIn;
    const bool missing = kind == hostile::Kind::Dangling;  // nothing there: a first run
    EXPECT_EQ(hostile::Lines(out), reads || missing ? 0u : 1u) << out;
    if (!reads && !missing) {
        EXPECT_NE(out.find("\"Resources/Records.txt\""), std::string::npos) << out;
        EXPECT_NE(RecordsProblem(), "");
    }
    EXPECT_TRUE(gRecords == (reads ? GoodData() : RecordsData()));
    ExpectStarsUntouched();

    // Level 2 has no waves in GoodData(), so 4 is a new best whether the load gave the good
    // records or empty ones. It lands in endlessWaves[1] of the expected data below.
    RecordsNoteEndless(2, 4);
    testing::internal::CaptureStdout();
    RecordsSave();
    const std::string saveOut = testing::internal::GetCapturedStdout();
    // A directory cannot be replaced by a file, so here the save has to fail, say so and leave the
    // directory in place. The checks after this hold only for a save that worked.
    if (kind == hostile::Kind::Directory) {
        EXPECT_NE(saveOut.find("it is a directory"), std::string::npos) << saveOut;
        EXPECT_TRUE(fs::is_directory(kPath));
        return;
    }
    EXPECT_EQ(saveOut, "");
    EXPECT_EQ(RecordsProblem(), "");
    // symlink_status looks at the path itself. Plain status would follow a link and pass even if
    // the save had left the link there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kPath)));
    RecordsData expected = reads ? GoodData() : RecordsData();
    expected.endlessWaves[1] = 4;
    EXPECT_EQ(ReadFile(kPath), RecordsFormat(expected));
    // The file holds the first third of kGood, 68 of its 204 bytes, which ends inside "challenge 2
    // siege 1" just before the star count. It could be opened and read but not parsed, so it is
    // kept under the .broken name. No other kind leaves such a copy.
    if (kind == hostile::Kind::Truncated) {
        EXPECT_EQ(ReadFile("Resources/Records.txt.broken"), kGood.substr(0, kGood.size() / 3));
    } else {
        EXPECT_FALSE(fs::exists("Resources/Records.txt.broken"));
    }
    // The save replaces the link, not the file it points to, so the target still has the old text
    // without the new endless result.
    if (kind == hostile::Kind::SymlinkIn) {
        EXPECT_EQ(ReadFile("Resources/copy-of-Records.txt"), kGood);
    }
    ExpectStarsUntouched();
}

INSTANTIATE_TEST_SUITE_P(Hostile, RecordsHostileTable, testing::ValuesIn(hostile::AllCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A bad value in an otherwise good file, and a newer game's file: neither is lost to a save.
TEST_F(RecordsTest, ABrokenFileIsKeptAsideAndTheRecordsStartEmpty) {
    const std::string newer = "Quillmoor records 2\nsomething new 1\n";
    WriteFile(kPath, newer);
    const std::string out = LoadCapturing();
    EXPECT_NE(out.find("another version"), std::string::npos) << out;
    EXPECT_NE(RecordsProblem().find("Resources/Records.txt"), std::string::npos);
    EXPECT_TRUE(gRecords == RecordsData());
    RecordsNoteChallenge(1, "swift-feet", 2);
    RecordsSave();
    EXPECT_EQ(ReadFile("Resources/Records.txt.broken"), newer);
    EXPECT_EQ(ReadFile(kPath), kHead + "challenge 1 swift-feet 2\n");
    ExpectStarsUntouched();
}

// Has the signature of ::write so it can be put into gScoresWrite. It fails at the first call,
// before any byte is written, with the errno of a full disk.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// Follows one result through a failed save, a reload and a save that works. The old file must stay
// whole and alone in the folder after the failure, so the new text cannot have been written over
// it in place.
TEST_F(RecordsTest, AFailedSaveKeepsTheFileAndThisRunsRecordsUntilASaveWorks) {
    WriteFile(kPath, kGood);
    RecordsLoad();
    gScoresWrite = DiskFull;
    ASSERT_TRUE(RecordsNoteEndless(1, 30));
    testing::internal::CaptureStdout();
    RecordsSave();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(hostile::Lines(out), 1u) << out;
    EXPECT_NE(out.find("No space left on device"), std::string::npos) << out;
    EXPECT_EQ(RecordsFailedSaves(), 1u);
    EXPECT_NE(RecordsProblem().find("Records not saved to Resources/Records.txt"), std::string::npos);
    EXPECT_EQ(ReadFile(kPath), kGood);
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"Records.txt"});

    // The file still says 7 waves for level 1 while memory says 30. A load that simply replaced
    // memory would lose the 30, so a pending failed save has to hold it off.
    RecordsLoad();  // the menu reads again: it must not take back what this run earned
    EXPECT_EQ(RecordsEndlessBest(1), 30);

    gScoresWrite = ::write;
    RecordsSave();
    EXPECT_EQ(RecordsProblem(), "");
    RecordsData expected = GoodData();
    expected.endlessWaves[0] = 30;
    EXPECT_EQ(ReadFile(kPath), RecordsFormat(expected));
}

// The note functions return true only when they changed the records. An equal result is not
// better, so the second "siege" with 1 star returns false, as does any result of zero stars or
// zero waves.
TEST_F(RecordsTest, OnlyABetterResultIsARecord) {
    EXPECT_TRUE(RecordsNoteChallenge(2, "siege", 1));
    EXPECT_FALSE(RecordsNoteChallenge(2, "siege", 1));
    EXPECT_TRUE(RecordsNoteChallenge(2, "siege", 3));
    EXPECT_FALSE(RecordsNoteChallenge(2, "siege", 2));
    EXPECT_EQ(RecordsChallengeBest(2, "siege"), 3);
    EXPECT_EQ(RecordsChallengeBest(3, "siege"), 0) << "each level its own";
    EXPECT_FALSE(RecordsNoteChallenge(2, "swift-feet", 0)) << "a lost challenge is no record";

    EXPECT_FALSE(RecordsNoteEndless(4, 0));
    EXPECT_TRUE(RecordsNoteEndless(4, 6));
    EXPECT_FALSE(RecordsNoteEndless(4, 5));
    EXPECT_EQ(RecordsEndlessBest(4), 6);

    // The day: the first attempt counts even lost; a later one only when it does better.
    EXPECT_TRUE(RecordsNoteDay({2027, 1, 3, 3, "siege", 0, "a.qmreplay"}));
    // Equal stars do not replace the day's entry, so its replay name would stay "a.qmreplay". The
    // attempt with 2 stars then replaces both, and the 1-star attempt after it changes neither.
    EXPECT_FALSE(RecordsNoteDay({2027, 1, 3, 3, "siege", 0, "b.qmreplay"}));
    EXPECT_TRUE(RecordsNoteDay({2027, 1, 3, 3, "siege", 2, "c.qmreplay"}));
    EXPECT_FALSE(RecordsNoteDay({2027, 1, 3, 3, "siege", 1, "d.qmreplay"}));
    // An earlier date noted after a later one must be sorted in before it. The next line gives 30
    // February, which is refused, so two days remain.
    EXPECT_TRUE(RecordsNoteDay({2027, 1, 1, 5, "siege", 1, ""}));
    EXPECT_FALSE(RecordsNoteDay({2027, 2, 30, 5, "siege", 1, ""}));
    ASSERT_EQ(gRecords.days.size(), 2u);
    EXPECT_EQ(gRecords.days[0].day, 1) << "kept in date order";
    const DayRecord* today = RecordsDayOf(2027, 1, 3);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->stars, 2);
    EXPECT_EQ(today->replay, "c.qmreplay");
    EXPECT_EQ(RecordsDayOf(2027, 1, 2), nullptr);
}

TEST_F(RecordsTest, TheFileKeepsTheNewestDaysAndStaysUnderItsCap) {
    // Each step gives a later date that exists in every year: 28 days to a month and 12 * 28 = 336
    // to a year. The 40 days too many push out n = 0 to 39, so the oldest left is n = 40,
    // 2027-02-13, which the check of 1 + 40 % 28 = 13 expects.
    for (int n = 0; n < int(kRecordsMaxDays) + 40; ++n) {
        const int year = 2027 + n / 336, month = 1 + (n / 28) % 12, day = 1 + n % 28;
        RecordsNoteDay({year, month, day, 1 + n % 6, "twin-bosses", 3, "daily-1234-56-78-level6.qmreplay"});
    }
    for (int level = 1; level <= 6; ++level) {
        for (const char* id : {"cracked-crystal", "lone-archers", "scarce-timber", "swift-feet", "thick-hides"}) {
            RecordsNoteChallenge(level, id, 3);
        }
        RecordsNoteEndless(level, 999999);
    }
    ASSERT_EQ(gRecords.days.size(), kRecordsMaxDays);
    EXPECT_EQ(gRecords.days.front().day, 1 + 40 % 28) << "the oldest went first";
    RecordsSave();
    // The days, challenges and waves above fill the records with long names and large counts. If
    // the saved text reached the reader's size cap, the game would refuse its own file at the next
    // start, so raising kRecordsMaxDays needs this to hold.
    EXPECT_LT(fs::file_size(kPath), ZK_FILE_MAX_TEXT_BYTES) << "a full file still reads";
    const RecordsData written = gRecords;
    gRecords = RecordsData();
    EXPECT_EQ(LoadCapturing(), "");
    EXPECT_TRUE(gRecords == written);
}

}  // namespace
