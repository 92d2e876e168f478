// SettingsTest.cpp -- settings.ini: round trip, broken and partly bad files, where it lives, atomic saves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsFile.h"

namespace fs = std::filesystem;

namespace {

// Exercises reading, writing, locating and saving the settings file. Parser messages go through
// Collect into the shared sLines, so a parsing test has to clear it before SettingsParse runs. The
// file tests work on the global gSettings and on XDG_CONFIG_HOME and HOME; their fixture gives
// each test its own scratch folder, starts from default settings and puts the environment back
// afterwards.
std::vector<std::string> sLines;
void Collect(const std::string& line) { sLines.push_back(line); }

// Settings count as equal when they format to the same text, so a field takes part in these
// comparisons only through what SettingsFormat writes for it.
bool Same(const Settings& a, const Settings& b) { return SettingsFormat(a) == SettingsFormat(b); }

struct ParseCase {
    const char* name;
    const char* text;
    size_t lines;                  // messages expected
    void (*expect)(Settings* s);   // the defaults changed as the file should leave them
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ParseCase. A failing case is then reported by its name.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class SettingsParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParseTest, KeepsWhatIsGoodAndSaysOneLinePerProblem) {
    const ParseCase& c = GetParam();
    sLines.clear();
    Settings got;
    got.musicVolume = 30;  // whatever the caller held is replaced
    SettingsParse(c.text, "settings.ini", &got, Collect);
    Settings want;
    // A null expect means plain defaults: the file was empty or was rejected as a whole.
    if (c.expect) c.expect(&want);
    EXPECT_TRUE(Same(got, want)) << SettingsFormat(got);
    EXPECT_EQ(sLines.size(), c.lines);
    for (const std::string& line : sLines) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test on the name handed to SettingsParse.
        EXPECT_EQ(line.rfind("settings.ini: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

// An unknown key or bad value costs only its own line, while a line without an equals sign
// discards even the good music_volume=10 read before it, with one message for the whole file. In
// BadValuesAloneIgnored six of the seven lines are refused, 55 among them although 40 and 70 pass
// elsewhere, and only picture=keep takes effect. Case names become part of the test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsParseTest,
    testing::Values(
        ParseCase{"Empty", "", 0, nullptr},
        ParseCase{"EveryKey",
                  "[quillmoor]\n# comment\nmusic_volume=40\neffects_volume=0\nmuted=true\ndisplay=window\n"
                  "monitor=1\npicture=keep\npause_on_focus_loss=true\nkeep_replays=false\n"
                  "window_width=1024\nwindow_height=700\n",
                  0,
                  [](Settings* s) {
                      s->musicVolume = 40;
                      s->effectsVolume = 0;
                      s->muted = true;
                      // display=window is stored as fullscreen being off, just as picture=keep
                      // turns keepAspect on.
                      s->fullscreen = false;
                      s->monitor = 1;
                      s->keepAspect = true;
                      s->pauseOnFocusLoss = true;
                      s->keepReplays = false;
                      s->windowWidth = 1024;
                      s->windowHeight = 700;
                  }},
        ParseCase{"SpacesAndCarriageReturns", "  music_volume = 70 \r\nmuted=true\r\n", 0,
                  [](Settings* s) {
                      // The blanks around the key and the value, and the carriage return before
                      // the newline, must all be dropped for 70 to be read.
                      s->musicVolume = 70;
                      s->muted = true;
                  }},
        ParseCase{"UnknownKeyAloneIgnored", "colour=blue\nmusic_volume=20\n", 1,
                  [](Settings* s) { s->musicVolume = 20; }},
        ParseCase{"BadValuesAloneIgnored",
                  "music_volume=55\neffects_volume=110\nmuted=yes\ndisplay=big\nwindow_width=-5\n"
                  "monitor=x\npicture=keep\n",
                  6, [](Settings* s) { s->keepAspect = true; }},
        ParseCase{"LaterLineWins", "music_volume=10\nmusic_volume=90\n", 0,
                  [](Settings* s) { s->musicVolume = 90; }},
        ParseCase{"LineWithoutEqualsMeansNotOurs", "music_volume=10\nhello world\nmuted=true\n", 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsParse, NulBytesMakeTheFileBrokenAsAWhole) {
    sLines.clear();
    Settings got;
    // The length is given because a string built from the pointer alone would stop at the NUL. The
    // good line takes 16 characters including its newline, and the two bytes after it make 18.
    // That good line must be lost as well.
    SettingsParse(std::string("music_volume=10\n\0\x01", 18), "s.ini", &got, Collect);
    EXPECT_TRUE(Same(got, Settings()));
    EXPECT_EQ(sLines.size(), 1u);
}

TEST(SettingsParse, FormatReadsBackAsTheSameSettings) {
    Settings s;
    s.musicVolume = 60;
    s.effectsVolume = 10;
    s.muted = true;
    s.fullscreen = false;
    s.keepAspect = true;
    s.pauseOnFocusLoss = true;
    s.keepReplays = false;
    s.windowWidth = 1280;
    s.windowHeight = 720;
    sLines.clear();
    Settings back;
    SettingsParse(SettingsFormat(s), "s.ini", &back, Collect);
    EXPECT_TRUE(Same(s, back));
    // No messages means the parser accepts every line the formatter writes.
    EXPECT_TRUE(sLines.empty());
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const char* c = getenv("XDG_CONFIG_HOME");
        const char* h = getenv("HOME");
        // Remembers whether the variable existed at all, since an unset one must be unset again
        // and not left as an empty string. The values are copied into strings because a later
        // setenv may invalidate what getenv returned.
        hadConfig_ = c != nullptr;
        if (c) savedConfig_ = c;
        if (h) savedHome_ = h;
        gSettings = Settings();
    }
    void TearDown() override {
        if (hadConfig_) setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", savedHome_.c_str(), 1);
        fs::remove_all(dir_);
        gSettings = Settings();
    }
    fs::path dir_;
    bool hadConfig_ = false;
    std::string savedConfig_, savedHome_;
};

TEST_F(SettingsFileTest, LivesUnderXdgConfigHomeOrElseHomeConfig) {
    setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
    EXPECT_EQ(SettingsPath(), (dir_ / "cfg/quillmoor/settings.ini").string());
    // A relative value is treated as if the variable were unset, so the path comes from HOME and
    // equals the one expected after unsetenv below.
    setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
    setenv("HOME", dir_.c_str(), 1);
    EXPECT_EQ(SettingsPath(), (dir_ / ".config/quillmoor/settings.ini").string());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsPath(), (dir_ / ".config/quillmoor/settings.ini").string());
}

TEST_F(SettingsFileTest, SaveMakesTheFoldersAndLoadReadsItBack) {
    // Neither a nor a/b exists yet, so the save has to create three levels, the last being
    // quillmoor.
    setenv("XDG_CONFIG_HOME", (dir_ / "a/b").c_str(), 1);
    gSettings.effectsVolume = 30;
    gSettings.fullscreen = false;
    ASSERT_TRUE(SettingsSave());
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a/b/quillmoor/settings.ini"));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "a/b/quillmoor"), fs::directory_iterator()), 1);
    // Back to defaults first, so that the 30 and the window mode can only come from the file.
    gSettings = Settings();
    SettingsLoad();
    EXPECT_EQ(gSettings.effectsVolume, 30);
    EXPECT_FALSE(gSettings.fullscreen);
}

TEST_F(SettingsFileTest, MissingFileOrAFolderInItsPlaceGivesDefaultsAndNoCrash) {
    const fs::path file = dir_ / "settings.ini";
    SettingsLoadFromPath(file.string());  // missing: defaults, silently
    EXPECT_TRUE(Same(gSettings, Settings()));
    fs::create_directory(file);  // a folder where the file should be
    // A value off the default shows that a failed load resets the settings and does not just leave
    // them alone.
    gSettings.musicVolume = 10;
    SettingsLoadFromPath(file.string());
    EXPECT_TRUE(Same(gSettings, Settings()));
    EXPECT_FALSE(SettingsSaveToPath(file.string()));
    EXPECT_TRUE(fs::is_directory(file));
    // The failed save took its temporary file away again.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// Something the player (or a crash) left where the settings folder should be.
struct SaveFolderCase {
    const char* name;
    const char* config;     // XDG_CONFIG_HOME, relative to the scratch folder
    const char* plainFile;  // made as a plain file, relative to the scratch folder
    const char* says;       // the folder the one line names, relative to the scratch folder, as printed
};
void PrintTo(const SaveFolderCase& c, std::ostream* os) { *os << c.name; }
// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from SettingsFileTest.
class SettingsSaveFolderTest : public SettingsFileTest, public testing::WithParamInterface<SaveFolderCase> {};

TEST_P(SettingsSaveFolderTest, SaysTheRealReasonInOneLine) {
    const SaveFolderCase& c = GetParam();
    // For cfg/quillmoor this makes cfg; for a plain cfg the parent is the scratch folder, which
    // already exists, and the call does nothing.
    fs::create_directories((dir_ / c.plainFile).parent_path());
    std::ofstream(dir_ / c.plainFile) << "not a folder";
    setenv("XDG_CONFIG_HOME", (dir_ / c.config).c_str(), 1);
    errno = EAGAIN;  // what an earlier call left behind must not be taken for the reason
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SettingsSave());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find((dir_ / c.says).string() + " is not a folder"), std::string::npos) << said;
    EXPECT_EQ(said.find(std::strerror(EAGAIN)), std::string::npos) << said;
    // Bytes above 127 are negative where char is signed, so ch > 0 keeps them from being counted
    // as control characters.
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](char ch) { return ch > 0 && ch < 32 && ch != '\n'; }), 0)
        << "a name from outside cannot move the cursor";
    EXPECT_TRUE(fs::is_regular_file(dir_ / c.plainFile)) << "left as it was";
}

// The message must name the level that is blocked: quillmoor in the first case, the config folder
// above it in the second. In the third the escape byte has to be printed as the four visible
// characters \x1B.
INSTANTIATE_TEST_SUITE_P(Hostile, SettingsSaveFolderTest,
                         testing::Values(SaveFolderCase{"GameFolderIsAFile", "cfg", "cfg/quillmoor", "cfg/quillmoor"},
                                         SaveFolderCase{"ConfigHomeIsAFile", "cfg", "cfg", "cfg"},
                                         SaveFolderCase{"NameWithControlCharacters", "c\x1b[2Jfg", "c\x1b[2Jfg",
                                                        "c\\x1B[2Jfg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The temporaries of saves a kill cut short, and look-alikes that are not the game's.
TEST_F(SettingsFileTest, GoodSaveClearsKilledSavesTemporariesAndNothingElse) {
    const fs::path folder = dir_ / "quillmoor";
    fs::create_directories(folder);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // The shape to be cleared is settings.ini, a dot and exactly six letters or digits.
    for (const char* killed : {"settings.ini.Ab3dE9", "settings.ini.zzzzzz", "settings.ini.012345"}) {
        std::ofstream(folder / killed) << "# Quillmoor settings; the game rewr";
    }
    std::ofstream(dir_ / "outside.ini") << "mine";
    // Each name misses by one condition: three characters, seven characters, punctuation among the
    // six, another file's name. Link01 and Fold01 have the right shape but are a link and a
    // folder, not regular files.
    const std::vector<std::string> kept = {"settings.ini.bak", "settings.ini.toolong", "settings.ini.ab-c_d",
                                           "other.ini.Ab3dE9", "settings.ini.Link01", "settings.ini.Fold01"};
    for (const std::string& name : {kept[0], kept[1], kept[2], kept[3]}) std::ofstream(folder / name) << "mine";
    fs::create_symlink(dir_ / "outside.ini", folder / "settings.ini.Link01");
    fs::create_directory(folder / "settings.ini.Fold01");
    ASSERT_TRUE(SettingsSave());
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so both lists are sorted before they are compared. Equality
    // also shows that the save left no temporary of its own.
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = kept;
    want.push_back("settings.ini");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    std::ifstream outside(dir_ / "outside.ini");
    std::string text;
    outside >> text;
    EXPECT_EQ(text, "mine") << "a link is never followed";
}

}  // namespace
