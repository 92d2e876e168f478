// DesktopTest.cpp -- the command line, where the data and the player's files are found, and the lock.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Desktop.h"
#include "ProgramEntry.h"
#include "Sound.h"
#include "UiTestSupport.h"
#include "ZKFrameRateControllerInternal.h"
#include "zorvik/ZKFrameRateController.h"

namespace fs = std::filesystem;

namespace {

// Checks what happens around the start of the game: reading the command line, choosing the data
// and save folders, taking the lock that keeps a second copy out, deciding whether a run needs a
// sound device, and limiting the measured frame time. Tables drive the command line, hostile lock
// and sound cases, and the folder and lock tests work inside scratch folders. The hostile lock
// cases take the lock in a forked child, which may give up root, and send the results back through
// a pipe. The sound switch and the frame clock are process-wide, so their tests set them before
// use and again at the end.
struct ArgsCase {
    const char* name;
    std::vector<const char*> args;
    bool window, fullscreen, help, version;
    const char* error;  // "" when the line is good
};
void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }
class CommandLineTest : public testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTest, ParsesAsTheTableSays) {
    const ArgsCase& c = GetParam();
    // The parser expects the program name first, as main receives it, and must not treat it as an
    // option.
    std::vector<const char*> argv = {"quillmoor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine cl = CommandLineParse(static_cast<int>(argv.size()), argv.data());
    // The flags are compared even when an error is expected: options read before the bad one stay
    // set.
    EXPECT_EQ(cl.window, c.window);
    EXPECT_EQ(cl.fullscreen, c.fullscreen);
    EXPECT_EQ(cl.help, c.help);
    EXPECT_EQ(cl.version, c.version);
    EXPECT_EQ(cl.error, c.error);
}

// The first unknown option is the one reported: with --window -x --nope the error names -x, and
// window is already true. Asking for both modes sets both flags and reports the clash as an error.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    testing::Values(ArgsCase{"None", {}, false, false, false, false, ""},
                    ArgsCase{"Window", {"--window"}, true, false, false, false, ""},
                    ArgsCase{"Fullscreen", {"--fullscreen"}, false, true, false, false, ""},
                    ArgsCase{"HelpAndVersion", {"--help", "--version"}, false, false, true, true, ""},
                    ArgsCase{"ShortHelp", {"-h"}, false, false, true, false, ""},
                    ArgsCase{"Unknown", {"--window", "-x", "--nope"}, true, false, false, false, "unknown option '-x'"},
                    ArgsCase{"BareWord", {"level1"}, false, false, false, false, "unknown option 'level1'"},
                    ArgsCase{"BothModes", {"--window", "--fullscreen"}, true, true, false, false,
                             "--window and --fullscreen together"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, UsageNamesEveryOptionAndVersionIsOneLine) {
    const std::string usage = CommandLineUsage();
    for (const char* option : {"--window", "--fullscreen", "--help", "--version"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    const std::string version = CommandLineVersion();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(version.rfind("quillmoor ", 0), 0u);
    // The first newline must also be the last character, which rules out a second line as well as
    // a missing line end.
    EXPECT_EQ(version.find('\n'), version.size() - 1);
}

TEST(GameFolders, InstalledDataBesideTheExecutableWinsAndSavesGoToTheUsersDataFolder) {
    uitest::ScratchFolder folder(false);  // the working folder has Resources/ too
    fs::create_directories(folder.path() / "prefix/bin");
    fs::create_directories(folder.path() / "prefix/share/quillmoor");
    // Only the folder of the executable is passed, with its trailing slash; the data is looked for
    // in ../share/quillmoor from there.
    const std::string exe = (folder.path() / "prefix/bin/").string();
    GameFolders f;
    // After the executable's folder come the values of XDG_DATA_HOME and HOME, passed in as plain
    // strings so that the test does not depend on the real environment.
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), "/data/home", "/home/p", &f));
    EXPECT_TRUE(f.installed);
    // The expected path is canonical, with no ".." or links left in it, and ends in a slash so
    // that file names can be appended directly.
    EXPECT_EQ(f.data, fs::canonical(folder.path() / "prefix/share/quillmoor").string() + "/");
    EXPECT_EQ(f.save, "/data/home/quillmoor/");
    // Without XDG_DATA_HOME the save folder falls back to .local/share under the home folder.
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), nullptr, "/home/p", &f));
    EXPECT_EQ(f.save, "/home/p/.local/share/quillmoor/");
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), "relative", "/home/p", &f));
    EXPECT_EQ(f.save, "/home/p/.local/share/quillmoor/") << "a relative XDG_DATA_HOME is ignored";
    // No folder of the player's at all: nothing to save into, and never the working folder's Resources/.
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), nullptr, nullptr, &f));
    EXPECT_TRUE(f.installed);
    EXPECT_EQ(f.save, "");
    // A relative home folder is ignored just like a relative XDG_DATA_HOME, which leaves the save
    // folder empty. The search still succeeds, because the data was found.
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), "relative", "also/relative", &f));
    EXPECT_EQ(f.save, "");
}

TEST(GameFolders, BuildTreeKeepsResourcesAndNothingFoundIsFalse) {
    uitest::ScratchFolder folder(false);
    GameFolders f;
    // No share/quillmoor lies beside this bin/, so the search falls back to Resources/ in the
    // working folder. Saves stay there too, although both user folders are given.
    ASSERT_TRUE(GameFoldersFind((folder.path() / "bin/").c_str(), "/d", "/h", &f));
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.data, "Resources/");
    EXPECT_EQ(f.save, "Resources/");
    // With the fallback gone as well there is no data at all, and that is the one case here that
    // returns false.
    fs::remove_all(folder.path() / "Resources");
    EXPECT_FALSE(GameFoldersFind((folder.path() / "bin/").c_str(), "/d", "/h", &f));
}

TEST(GameLock, SecondHolderIsRefusedWhileTheFirstHoldsIt) {
    uitest::ScratchFolder folder(false);
    const std::string lockFolder = (folder.path() / "new/folder/").string();
    // The returned value is gone at the end of this statement, yet the take below finds the lock
    // held: the lock outlasts the object that reports it. Code that drops the result does not
    // release it.
    EXPECT_EQ(GameLockTake(lockFolder).result, GameLockResult::Taken);
    EXPECT_TRUE(fs::exists(lockFolder + "quillmoor.lock")) << "the folders are made as needed";
    // Another open of the same file is another holder, as a second process would be.
    EXPECT_EQ(GameLockTake(lockFolder).result, GameLockResult::Held);
}

// What stands where the lock or its folder should be. `save` is the save folder, <scratch>/parent/save,
// and <scratch>/Scores.txt the player's progress file.
struct LockCase {
    const char* name;
    // Builds the obstacle. The parent folder exists when this runs but the save folder does not,
    // so each case makes it, puts something else in its place or leaves it out.
    void (*make)(const fs::path& save);
    bool readOnly;          // the save folder (or its parent) made read-only, and the lock taken as a user
    GameLockResult result;  // the first take
    const char* why;        // a part of the reason, "" when none is given
    GameLockResult second;  // a second take while the first is held
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
class GameLockHostileTest : public testing::TestWithParam<LockCase> {};

// Written before the takes and compared byte for byte afterwards, so even an emptied or lengthened
// file shows up.
const char kStars[] = "Level1:3\nLevel2:3\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n";

// Both takes, in a child that is not root when the case needs permissions to count (root writes through
// them): "<first> <second> <why of the first>".
std::string TakeTwice(const std::string& save, bool asUser) {
    // The child writes to one end and the parent reads from the other, since a forked child cannot
    // change the parent's variables.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group is changed first, because after setuid the process no longer has the right to
        // change it. If either call fails the child leaves without writing, and the parent gets an
        // empty string.
        if (asUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const GameLock first = GameLockTake(save);
        // Taken while the first is still in scope and in the same process, so a case can tell an
        // obstacle that stops both takes from a lock that is really held.
        const GameLock second = GameLockTake(save);
        // The reason goes last because it may contain spaces; the two numbers before it do not.
        // The child then ends with _exit, so it does not return into the test runner or run the
        // parent's exit handlers a second time.
        const std::string out = std::to_string(int(first.result)) + " " + std::to_string(int(second.result)) + " " +
                                first.why;
        (void)!::write(pipeFds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[512];
    // Reads until end of file, which comes only once every write end is closed; that is why the
    // parent closes its own first. A single read might return just part of the text.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    // Waiting comes after the reading, so a child blocked on a full pipe could still finish, and
    // the wait leaves no zombie behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    return out;
}

TEST_P(GameLockHostileTest, NeverFollowsALinkAndSaysWhyItCannotBeTaken) {
    const LockCase& c = GetParam();
    uitest::ScratchFolder folder(false);
    // The user the read-only cases run as must reach the folder.
    fs::permissions(folder.path(), fs::perms(0755));
    const fs::path progress = folder.path() / "Scores.txt";
    // The temporary stream is closed at the end of this statement, so the contents are on file
    // before the lock code runs.
    std::ofstream(progress) << kStars;
    const fs::path save = folder.path() / "parent/save";
    // Only the parent is made here; whether the save folder exists is up to the case.
    fs::create_directory(save.parent_path());
    c.make(save);
    const std::string out = TakeTwice(save.string() + "/", c.readOnly);
    std::istringstream in(out);
    // Both stay at -1 when the child wrote nothing.
    int first = -1, second = -1;
    in >> first >> second;
    std::string why;
    // Takes the rest of the line with its leading space, which is why the check below searches for
    // a part of the text instead of comparing the whole. An empty expected reason matches whatever
    // is there.
    std::getline(in, why);
    EXPECT_EQ(first, int(c.result)) << out;
    EXPECT_EQ(second, int(c.second)) << out;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    std::ifstream back(progress);
    std::stringstream text;
    text << back.rdbuf();
    EXPECT_EQ(text.str(), kStars) << "the player's file a link points at is untouched";
    // Write permission is given back so that the scratch folder can be cleared away. The error
    // code overload is used because some cases leave no save folder, and a throw here would hide
    // the real result.
    std::error_code ec;
    fs::permissions(save, fs::perms(0755), ec);
    fs::permissions(folder.path() / "parent", fs::perms(0755), ec);
}

// Refused stands for something wrong in the lock's place, and ReadOnly for a folder that cannot be
// written. Where nothing can be locked, the second take gives the same answer as the first, since
// the obstacle is still there.
INSTANTIATE_TEST_SUITE_P(
    Hostile, GameLockHostileTest,
    testing::Values(
        LockCase{"LinkToTheProgressFile",
                 [](const fs::path& save) {
                     fs::create_directory(save);
                     // A link's target is resolved from the folder that holds the link: two steps
                     // up from parent/save is the scratch folder, where Scores.txt lies.
                     fs::create_symlink("../../Scores.txt", save / "quillmoor.lock");
                 },
                 false, GameLockResult::Refused, "symbolic links", GameLockResult::Refused},
        LockCase{"DanglingLink",
                 [](const fs::path& save) {
                     fs::create_directory(save);
                     // The target, parent/nothing-here, does not exist. An open that creates files
                     // and follows links would make it there, outside the save folder.
                     fs::create_symlink("../nothing-here", save / "quillmoor.lock");
                 },
                 false, GameLockResult::Refused, "symbolic links", GameLockResult::Refused},
        LockCase{"Folder", [](const fs::path& save) { fs::create_directories(save / "quillmoor.lock"); }, false,
                 GameLockResult::Refused, "Is a directory", GameLockResult::Refused},
        LockCase{"Pipe",
                 [](const fs::path& save) {
                     // A pipe opened for only reading or only writing waits for its other end, so
                     // a lock taken carelessly could hang here instead of failing.
                     fs::create_directory(save);
                     ::mkfifo((save / "quillmoor.lock").c_str(), 0644);
                 },
                 false, GameLockResult::Refused, "not a plain file", GameLockResult::Refused},
        LockCase{"SaveFolderIsAFile", [](const fs::path& save) { std::ofstream(save) << "x"; }, false,
                 GameLockResult::Refused, "save is not a folder", GameLockResult::Refused},
        LockCase{"ReadOnlyFolder",
                 [](const fs::path& save) {
                     fs::create_directory(save);
                     // Mode 0555 still allows listing and entering the folder, but no new file can
                     // be made in it.
                     fs::permissions(save, fs::perms(0555));
                 },
                 true, GameLockResult::ReadOnly, "Permission denied", GameLockResult::ReadOnly},
        // A lock file left from when the folder could be written still keeps a second copy out.
        LockCase{"ReadOnlyFolderWithALockFile",
                 [](const fs::path& save) {
                     fs::create_directory(save);
                     // The lock file has to be created before the folder loses its write
                     // permission. The first take then reports ReadOnly and the second Held, so a
                     // read-only take must still lock the existing file.
                     std::ofstream(save / "quillmoor.lock");
                     fs::permissions(save / "quillmoor.lock", fs::perms(0644));
                     fs::permissions(save, fs::perms(0555));
                 },
                 true, GameLockResult::ReadOnly, "Permission denied", GameLockResult::Held},
        LockCase{"SaveFolderToBeMadeInAReadOnlyOne",
                 [](const fs::path& save) { fs::permissions(save.parent_path(), fs::perms(0555)); },
                 true, GameLockResult::ReadOnly, "Permission denied", GameLockResult::ReadOnly}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line and whether it should switch the sound to deviceless.
struct SoundlessCase {
    const char* name;
    std::vector<const char*> args;
    bool deviceless;
};
void PrintTo(const SoundlessCase& c, std::ostream* os) { *os << c.name; }
class NeedNoSoundTest : public testing::TestWithParam<SoundlessCase> {};

// main asks before the two audio systems are made at static initialisation.
TEST_P(NeedNoSoundTest, RunsThatEndBeforePlayingOpenNoSoundDevice) {
    const SoundlessCase& c = GetParam();
    // The casts only fit the argument type of main, char**; the literals behind them must not be
    // written to.
    std::vector<char*> argv = {const_cast<char*>("quillmoor")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    // Starts from a known value, because the call below is judged by whether it changes this
    // process-wide switch.
    SoundSetDeviceless(false);
    GameChecksNeedNoSound(int(argv.size()), argv.data());
    EXPECT_EQ(SoundDeviceless(), c.deviceless);
    // Put back so that later tests in this process do not inherit a silent run.
    SoundSetDeviceless(false);
}

// Help, version, a bad option and --verify all end without play, even next to --window. --replay
// does need sound, because the run is shown to the player.
INSTANTIATE_TEST_SUITE_P(Lines, NeedNoSoundTest,
                         testing::Values(SoundlessCase{"Help", {"--help"}, true}, SoundlessCase{"ShortHelp", {"-h"}, true},
                                         SoundlessCase{"Version", {"--window", "--version"}, true},
                                         SoundlessCase{"BadOption", {"--bogus"}, true},
                                         SoundlessCase{"Verify", {"--verify", "a.qmreplay"}, true},
                                         SoundlessCase{"Play", {}, false},
                                         SoundlessCase{"PlayInAWindow", {"--window"}, false},
                                         SoundlessCase{"Watch", {"--replay", "a.qmreplay"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(CommandLine, ReplayOptionsTakeAFileAndGoOneAtATime) {
    const char* record[] = {"quillmoor", "--window", "--record", "run.qmreplay"};
    // The count includes the program name: four entries for one plain option and one option with
    // its file.
    CommandLine cl = CommandLineParse(4, record);
    EXPECT_EQ(cl.error, "");
    EXPECT_TRUE(cl.window);
    EXPECT_EQ(cl.record, "run.qmreplay");
    // The option is the last word, so the parser must notice that no argument follows instead of
    // reading past the count.
    const char* missing[] = {"quillmoor", "--verify"};
    EXPECT_EQ(CommandLineParse(2, missing).error, "--verify needs a file");
    // An empty file name is treated the same as a missing one.
    const char* empty[] = {"quillmoor", "--replay", ""};
    EXPECT_EQ(CommandLineParse(3, empty).error, "--replay needs a file");
    const char* two[] = {"quillmoor", "--replay", "a", "--verify", "b"};
    EXPECT_EQ(CommandLineParse(5, two).error, "--record, --replay and --verify go one at a time");
    // A file named like an option is still the file.
    const char* odd[] = {"quillmoor", "--verify", "--help"};
    // The word after --verify is taken as it stands and is not looked at again as an option, so
    // help stays false.
    cl = CommandLineParse(3, odd);
    EXPECT_EQ(cl.verify, "--help");
    EXPECT_FALSE(cl.help);
    const std::string usage = CommandLineUsage();
    for (const char* option : {"--record FILE", "--replay FILE", "--verify FILE"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace

namespace {

// The time the fake clock reports. It has static storage because the clock functions are lambdas
// without captures, which cannot reach a local variable.
int64_t sFakeCounter = 0;

// The frame time the game hands its rules: as measured, but never past the longest a replay may hold,
// so a recording made across a suspended machine still verifies.
TEST(GameFrameTimeTest, AFrameOfHoursCountsAsTheLongestAReplayHolds) {
    // The second function gives 1000 ticks per second, so one tick of the counter is a
    // millisecond.
    ZKFrameRateControllerSetClock([] { return sFakeCounter; }, [] { return int64_t(1000); });
    ZKFrameRateControllerInit(0);
    const GameLoopOps ops = GameFrameOps();
    // 16 ticks are 0.016 s and pass unchanged. Two hours are 7,200,000 ticks or 7200 s, which must
    // come out as kMaxFrameSeconds. The first pair spells out its type so that the list can be
    // deduced.
    for (const auto& [millis, expected] : {std::pair<int64_t, double>{16, 0.016}, {2 * 3600 * 1000, kMaxFrameSeconds}}) {
        ZKFrameRateControllerStart();
        // The counter moves between start and end, so the step is the whole length of the frame.
        // It is not reset between rounds, as only the difference counts: the second frame runs
        // from 16 to 7,200,016.
        sFakeCounter += millis;
        ZKFrameRateControllerEnd();
        EXPECT_DOUBLE_EQ(ops.frameTime(), expected) << millis << " ms";
    }
    ZKFrameRateControllerSetClock(nullptr, nullptr);
}

}  // namespace
