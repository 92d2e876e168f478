// DesktopTest.cpp -- the command line, where the data and the player's files are found, and the lock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Desktop.h"
#include "UiTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks how the command line is parsed, which folders are chosen for data and saves, and that the
// game lock has one holder at a time. The parser tests work on plain argument arrays. The folder
// and lock tests each make a scratch folder and pass the executable's folder, the data home and
// the home folder as arguments, so the results do not depend on the user's own settings. Folder
// strings end in a slash throughout, since file names are appended to them directly.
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
    // The first entry is the program name, which the parser has to skip; otherwise it would be
    // reported as an unknown option.
    std::vector<const char*> argv = {"quillmoor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine cl = CommandLineParse(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(cl.window, c.window);
    EXPECT_EQ(cl.fullscreen, c.fullscreen);
    EXPECT_EQ(cl.help, c.help);
    EXPECT_EQ(cl.version, c.version);
    EXPECT_EQ(cl.error, c.error);
}

// Parsing stops at the first unknown word: the Unknown row reports -x and not --nope, yet keeps
// the --window that came before it. With both modes given, both flags stay set next to the error,
// so a caller has to look at error first.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    testing::Values(ArgsCase{"None", {}, false, false, false, false, ""},
                    ArgsCase{"Window", {"--window"}, true, false, false, false, ""},
                    ArgsCase{"Fullscreen", {"--fullscreen"}, false, true, false, false, ""},
                    ArgsCase{"HelpAndVersion", {"--help", "--version"}, false, false, true, true, ""},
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
    // rfind with position 0 can only match at the very start, so this tests for the prefix.
    EXPECT_EQ(version.rfind("quillmoor ", 0), 0u);
    // The first newline must also be the last character, which means exactly one line, ended by a
    // newline.
    EXPECT_EQ(version.find('\n'), version.size() - 1);
}

TEST(GameFolders, InstalledDataBesideTheExecutableWinsAndSavesGoToTheUsersDataFolder) {
    uitest::ScratchFolder folder(false);  // the working folder has Resources/ too
    fs::create_directories(folder.path() / "prefix/bin");
    fs::create_directories(folder.path() / "prefix/share/quillmoor");
    const std::string exe = (folder.path() / "prefix/bin/").string();
    GameFolders f;
    // The data folder is found from the executable: prefix/bin/ leads to prefix/share/quillmoor.
    // It must win over the Resources folder in the working folder, or an installed game would
    // depend on where it was started.
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), "/data/home", "/home/p", &f));
    EXPECT_TRUE(f.installed);
    // The expected path is made canonical because the result has its links and dots resolved, and
    // the scratch folder may itself lie behind a symbolic link.
    EXPECT_EQ(f.data, fs::canonical(folder.path() / "prefix/share/quillmoor").string() + "/");
    EXPECT_EQ(f.save, "/data/home/quillmoor/");
    // With no data home given, the save folder falls back to .local/share under the home folder.
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), nullptr, "/home/p", &f));
    EXPECT_EQ(f.save, "/home/p/.local/share/quillmoor/");
    ASSERT_TRUE(GameFoldersFind(exe.c_str(), "relative", "/home/p", &f));
    EXPECT_EQ(f.save, "/home/p/.local/share/quillmoor/") << "a relative XDG_DATA_HOME is ignored";
}

TEST(GameFolders, BuildTreeKeepsResourcesAndNothingFoundIsFalse) {
    uitest::ScratchFolder folder(false);
    GameFolders f;
    // No share folder lies beside this bin folder, so the lookup falls back to Resources in the
    // working folder. Saves go there too, and the data home "/d" is not used.
    ASSERT_TRUE(GameFoldersFind((folder.path() / "bin/").c_str(), "/d", "/h", &f));
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.data, "Resources/");
    EXPECT_EQ(f.save, "Resources/");
    fs::remove_all(folder.path() / "Resources");
    EXPECT_FALSE(GameFoldersFind((folder.path() / "bin/").c_str(), "/d", "/h", &f));
}

TEST(GameLock, SecondHolderIsRefusedWhileTheFirstHoldsIt) {
    uitest::ScratchFolder folder(false);
    const std::string lockFolder = (folder.path() / "new/folder/").string();
    EXPECT_TRUE(GameLockTake(lockFolder));
    EXPECT_TRUE(fs::exists(lockFolder + "quillmoor.lock")) << "the folders are made as needed";
    // Another open of the same file is another holder, as a second process would be.
    EXPECT_FALSE(GameLockTake(lockFolder));
}

}  // namespace

namespace {

TEST(CommandLine, ReplayOptionsTakeAFileAndGoOneAtATime) {
    const char* record[] = {"quillmoor", "--window", "--record", "run.qmreplay"};
    // The count is passed by hand because these arrays have no null entry at the end, so the
    // parser must rely on it. With --verify as the last of two entries, it has to report the
    // missing file instead of reading a third.
    CommandLine cl = CommandLineParse(4, record);
    EXPECT_EQ(cl.error, "");
    EXPECT_TRUE(cl.window);
    EXPECT_EQ(cl.record, "run.qmreplay");
    const char* missing[] = {"quillmoor", "--verify"};
    EXPECT_EQ(CommandLineParse(2, missing).error, "--verify needs a file");
    // An empty name is treated like a missing one.
    const char* empty[] = {"quillmoor", "--replay", ""};
    EXPECT_EQ(CommandLineParse(3, empty).error, "--replay needs a file");
    const char* two[] = {"quillmoor", "--replay", "a", "--verify", "b"};
    EXPECT_EQ(CommandLineParse(5, two).error, "--record, --replay and --verify go one at a time");
    // A file named like an option is still the file.
    const char* odd[] = {"quillmoor", "--verify", "--help"};
    cl = CommandLineParse(3, odd);
    EXPECT_EQ(cl.verify, "--help");
    // The word after --verify is taken as its value before it can be read as an option, so the
    // help flag stays off.
    EXPECT_FALSE(cl.help);
    const std::string usage = CommandLineUsage();
    for (const char* option : {"--record FILE", "--replay FILE", "--verify FILE"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
