// OverlaysTest.cpp -- buttons, image objects and the pause, confirm, options, win and lose panels,
// driven by scripted mouse frames on the real objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Background.h"
#include "Buttons.h"
#include "Cursor.h"
#include "Globals.h"
#include "Overlays.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"

namespace {

using uitest::ImageOf;
using uitest::InputFrame;

// Puts the globals the panels read and write back to level 1 in play. Both fixture ends call it,
// so a flag left set by one test can't reach the next. gNextState starts equal to gCurrentState,
// which lets a test recognise a requested screen change by gNextState no longer being STATE_LEVEL.
void ResetFlags() {
    gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = false;
    gLevelWon = gLevelLost = false;
    gMuted = false;
    gVolume = 1.0f;
    gStarsEarned = 0;
    gCurrentLevel = 1;
    gCurrentState = gNextState = STATE_LEVEL;
}

// Fixture for tests that need the engine and a scratch folder but not the loaded overlays. A test
// that wants the overlays here has to load and free them itself.
class UiTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from this function at once, so folder_ stays null. TearDown still
        // runs after a skip, and resetting the null pointer there does nothing.
        if (!TestEngineStart()) GTEST_SKIP() << "no GL context";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        ResetFlags();
        ZKInputTestClear();
        // One frame with the button up comes first, so that a press in a test's own first frame
        // counts as a fresh one.
        InputFrame(0.0f, 0.0f, false);
    }
    void TearDown() override {
        ZKInputTestClear();
        folder_.reset();
        ResetFlags();
    }
    std::unique_ptr<uitest::ScratchFolder> folder_;
};

// Adds the loaded overlays to UiTest. They are loaded after the base set-up and freed before the
// base tear-down, so they live entirely within the lifetime of the scratch folder.
class OverlayTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A skip in the base SetUp leaves only that function, so control comes back here. Without
        // this check the overlays would be loaded with no engine started.
        if (IsSkipped()) return;
        OverlaysLoad();
    }
    void TearDown() override {
        OverlaysFree();
        UiTest::TearDown();
    }

    // What the state loop does after Draw: the pause overlay only in frames
    // where one of its flags is set.
    static void LoopOverlayFrame() {
        if (gPaused || gConfirmOpen || gOptionsOpen) PauseOverlayUpdate();
    }

    // A press at (x, y) in one frame and the release in the next, each
    // frame running `frame` as the screen would.
    template <typename F>
    static void Click(float x, float y, F frame) {
        // Only the change from up to down is a click, so the press acts once. The second frame
        // lets the button go; without it a second Click at the same point, as in the {kHelp,
        // kHelp} rows, would look like a held button and do nothing.
        InputFrame(x, y, true);
        frame();
        InputFrame(x, y, false);
        frame();
    }
    static void ClickPause(float x, float y) { Click(x, y, LoopOverlayFrame); }
};

// ---------------------------------------------------------------------------
// Buttons

struct HoverCase {
    float x, y;
    bool hovered;
};

// Sizes are half extents: the image reaches 60 to each side of x = 300, the wide box less. The
// cases put the edge between 51 (249 and 351 hit) and 52 (248 and 352 miss). Vertically the full
// 30 counts, so -130 and -70 hit while -131 and -69 miss.
TEST_F(UiTest, WideHoverBoxIsNarrowerThanTheImageAndInclusive) {
    auto button = ButtonsCreate(0, 300.0f, -100.0f, 60.0f, 30.0f);
    button->SetWideBox();
    const HoverCase cases[] = {
        {249, -100, true}, {248, -100, false}, {351, -100, true}, {352, -100, false},
        {300, -130, true}, {300, -131, false}, {300, -70, true}, {300, -69, false},
        {249, -130, true}, {245, -100, false},  // inside the image, outside the box
    };
    // The cursor box follows the input, so each case needs an input frame of its own before the
    // box is asked for.
    for (const HoverCase& c : cases) {
        InputFrame(c.x, c.y, false);
        EXPECT_EQ(button->IsHovered(CursorBox()), c.hovered) << c.x << ", " << c.y;
    }
}

// The first point is the box's exact corner: -100 - 30 = -130 and 50 + 30 = 80. It still counts as
// hovered, and one unit further left does not.
TEST_F(UiTest, SquareHoverBoxAndCursorPoint) {
    auto button = ButtonsCreate(2, -100.0f, 50.0f, 30.0f, 30.0f);
    button->SetSquareBox();
    InputFrame(-130.0f, 80.0f, false);
    const ZKVec2 p = CursorPoint();
    EXPECT_FLOAT_EQ(p.x, -130.0f);
    EXPECT_FLOAT_EQ(p.y, 80.0f);
    EXPECT_TRUE(button->IsHovered(CursorBox()));
    InputFrame(-131.0f, 80.0f, false);
    EXPECT_FALSE(button->IsHovered(CursorBox()));
    // The window's top-left corner maps to (-400, 300).
    ZKInputTestSetCursor(0, 0);
    ZKInputUpdate();
    EXPECT_FLOAT_EQ(CursorPoint().x, -400.0f);
    EXPECT_FLOAT_EQ(CursorPoint().y, 300.0f);
}

// The second frame repeats the press with no release between, so the button is held and must not
// trigger again.
TEST_F(UiTest, ClickNeedsAFreshPress) {
    InputFrame(0.0f, 0.0f, true);
    EXPECT_TRUE(CursorClickTriggered());
    InputFrame(0.0f, 0.0f, true);
    EXPECT_FALSE(CursorClickTriggered());
}

TEST_F(UiTest, ImageSetsPickTheirFilesAndDropOutOfRangeIndices) {
    auto button = ButtonsCreate(0, 0.0f, 0.0f, 60.0f, 30.0f);
    EXPECT_EQ(button->texture, nullptr);
    ASSERT_NE(button->mesh, nullptr);
    struct Pick {
        // A pointer to member lets one table drive the different setters, which share the
        // signature void(int).
        void (Buttons::*set)(int);
        int index;
        const char* file;
    };
    const Pick picks[] = {
        {&Buttons::SetMenuTexture, 1, "btnResumeU.png"},
        {&Buttons::SetMenuTexture, 18, "button-pauseH.png"},
        {&Buttons::SetMenuTexture, 20, "btnQuitH.png"},
        {&Buttons::SetMenuTexture, 21, ""},
        {&Buttons::SetConfirmTexture, 4, "btnNoH.png"},
        {&Buttons::SetConfirmTexture, 0, ""},
        {&Buttons::SetBackContinueTexture, 3, "btnContinueU.png"},
        {&Buttons::SetBackRestartTexture, 4, "btnRestartH.png"},
        {&Buttons::SetLevelTexture, 13, "btnLock.png"},
        {&Buttons::SetLevelTexture, 14, ""},
        {&Buttons::SetLeafTexture, 1, "LeafColoured.png"},
        {&Buttons::SetLeafTexture, 3, ""},
    };
    // All picks go to the same button in table order, so each one starts from the image of the one
    // before. Index 21 arrives while btnQuitH.png is set: a setter that merely ignored a bad index
    // would leave that name behind and fail.
    for (const Pick& p : picks) {
        (button.get()->*p.set)(p.index);
        EXPECT_EQ(ImageOf(button.get()), p.file) << p.index;
    }
}

// ---------------------------------------------------------------------------
// Background

TEST_F(UiTest, BackgroundSettersAndLevelLoaders) {
    std::unique_ptr<Background> bg;
    // The unique_ptr owns the new object and the returned pointer only refers to it. The transform
    // holds the scale on its diagonal and the position in its third column, as the checks below
    // read them.
    Background* first = BackgroundCreate(bg, 100.0f, 150.0f, 10.0f, 20.0f);
    ASSERT_NE(first->mesh, nullptr);
    EXPECT_FLOAT_EQ(first->transform.m[0][0], 100.0f);
    EXPECT_FLOAT_EQ(first->transform.m[1][1], 150.0f);
    EXPECT_FLOAT_EQ(first->transform.m[0][2], 10.0f);
    EXPECT_FLOAT_EQ(first->transform.m[1][2], 20.0f);

    for (int seconds : {3, 2, 1}) {
        // The setter takes no argument and reads this global, so it has to be set before the call.
        gCountdownSeconds = seconds;
        bg->SetCountdownTexture();
        EXPECT_EQ(ImageOf(bg.get()), std::to_string(seconds) + ".png");
    }
    gCountdownSeconds = 0;
    bg->SetCountdownTexture();
    EXPECT_EQ(ImageOf(bg.get()), "");

    bg->SetWaveTexture(5);
    EXPECT_EQ(ImageOf(bg.get()), "lvl1wave2.png");
    bg->SetTutorialTexture(4);
    EXPECT_EQ(ImageOf(bg.get()), "t1help.png");
    bg->SetStarTexture(4);
    EXPECT_EQ(ImageOf(bg.get()), "lvlStarBG.png");
    // This empties the image slot for the loaders below. If lvlStarBG.png were still there,
    // LoadBG5 would leave it in place.
    bg->SetCloudTexture(0);
    EXPECT_EQ(ImageOf(bg.get()), "");

    // The level loaders never replace an image already there.
    bg->LoadBG5();
    EXPECT_EQ(ImageOf(bg.get()), "BG5.png");
    bg->LoadBG3();
    EXPECT_EQ(ImageOf(bg.get()), "BG5.png");

    // Replacing the owner deletes the old object.
    Background* second = BackgroundCreate(bg, 400.0f, 300.0f, 0.0f, 0.0f, "BG.png");
    // From here on `first` points to a deleted object, so only bg and `second` may be used.
    EXPECT_EQ(bg.get(), second);
    EXPECT_EQ(ImageOf(second), "BG.png");
}

// A scale of 10 by 20 gives the 20 by 40 size, since the scale is half the extent. The position
// equals the cursor point with no offset added.
TEST_F(UiTest, CursorFollowsThePointAtTwentyByForty) {
    OverlaysLoad();
    InputFrame(-300.0f, 250.0f, false);
    CursorDraw();
    EXPECT_FLOAT_EQ(gCursor->transform.m[0][0], 10.0f);
    EXPECT_FLOAT_EQ(gCursor->transform.m[1][1], 20.0f);
    EXPECT_FLOAT_EQ(gCursor->transform.m[0][2], -300.0f);
    EXPECT_FLOAT_EQ(gCursor->transform.m[1][2], 250.0f);
    EXPECT_EQ(ImageOf(gCursor.get()), "cursor.png");
    OverlaysFree();
    CursorDraw();  // harmless once the overlays are gone
}

// ---------------------------------------------------------------------------
// Pause menu

constexpr float kResume[] = {0.0f, 20.0f};
constexpr float kRestart[] = {0.0f, -45.0f};
constexpr float kQuit[] = {0.0f, -110.0f};
constexpr float kOptions[] = {300.0f, 180.0f};
constexpr float kHelp[] = {300.0f, 120.0f};
constexpr float kLeft[] = {-75.0f, -25.0f};   // Yes, Mute, Restart (lose)
constexpr float kRight[] = {75.0f, -25.0f};   // No, Back (options, lose)

// The clicks are made in order on a paused level; the remaining fields are the values expected
// after the last one, not inputs. The pointers refer to the constant arrays above, which outlive
// the tests.
struct PauseCase {
    const char* name;
    std::vector<const float*> clicks;
    bool paused, confirm, options, help, muted;
    int nextState;
};
// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseMenuTable : public OverlayTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMenuTable, ClicksLeaveTheFlagsAsExpected) {
    const PauseCase& c = GetParam();
    gPaused = true;
    for (const float* at : c.clicks) ClickPause(at[0], at[1]);
    EXPECT_EQ(gPaused, c.paused);
    EXPECT_EQ(gConfirmOpen, c.confirm);
    EXPECT_EQ(gOptionsOpen, c.options);
    EXPECT_EQ(gHelpOpen, c.help);
    EXPECT_EQ(gMuted, c.muted);
    // Muting works through the volume as well as the flag: it drops to 0, and a second click on
    // the button brings back 1.
    EXPECT_FLOAT_EQ(gVolume, c.muted ? 0.0f : 1.0f);
    EXPECT_EQ(gNextState, c.nextState);
}

// QuitYes, traced: the click at (0, -110) opens the confirmation with the game still paused, then
// the click at (-75, -25) clears both flags and asks for the main menu. In OptionsMuteBack the
// mute outlasts the panel that set it. The names become test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Flows, PauseMenuTable,
    testing::Values(
        PauseCase{"Resume", {kResume}, false, false, false, false, false, STATE_LEVEL},
        PauseCase{"Restart", {kRestart}, false, false, false, false, false, STATE_NEXT_SCREEN},
        PauseCase{"QuitOpensConfirm", {kQuit}, true, true, false, false, false, STATE_LEVEL},
        PauseCase{"QuitYes", {kQuit, kLeft}, false, false, false, false, false, STATE_MAIN_MENU},
        PauseCase{"QuitNo", {kQuit, kRight}, true, false, false, false, false, STATE_LEVEL},
        // The pause buttons are dead while the confirmation is up.
        PauseCase{"ConfirmBlocksResume", {kQuit, kResume}, true, true, false, false, false,
                  STATE_LEVEL},
        PauseCase{"OptionsMute", {kOptions, kLeft}, true, false, true, false, true, STATE_LEVEL},
        PauseCase{"OptionsMuteTwice", {kOptions, kLeft, kLeft}, true, false, true, false, false,
                  STATE_LEVEL},
        PauseCase{"OptionsMuteBack", {kOptions, kLeft, kRight}, true, false, false, false, true,
                  STATE_LEVEL},
        PauseCase{"OptionsBlockRestart", {kOptions, kRestart}, true, false, true, false, false,
                  STATE_LEVEL},
        PauseCase{"HelpOpens", {kHelp}, true, false, false, true, false, STATE_LEVEL},
        PauseCase{"HelpBlocksResumeRestartQuitOptions",
                  {kHelp, kResume, kRestart, kQuit, kOptions}, true, false, false, true, false,
                  STATE_LEVEL},
        PauseCase{"HelpAgainCloses", {kHelp, kHelp}, true, false, false, false, false,
                  STATE_LEVEL},
        PauseCase{"ResumeAfterHelpClosed", {kHelp, kHelp, kResume}, false, false, false, false,
                  false, STATE_LEVEL}),
    [](const auto& info) { return std::string(info.param.name); });

// Images ending in U are the plain ones and those ending in H the lit ones. Each update picks them
// from the cursor position, so every check follows a frame that ran with the cursor already in
// place.
TEST_F(OverlayTest, PauseButtonImagesFollowHoverAndHelp) {
    gPaused = true;
    InputFrame(kResume[0], kResume[1], false);
    PauseOverlayUpdate();
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_RESUME].get()), "btnResumeH.png");
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_QUIT].get()), "btnQuitU.png");
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_OPTIONS].get()), "btnOptionU.png");
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_HELP].get()), "btnHelpU.png");

    ClickPause(kHelp[0], kHelp[1]);
    // Open: hovered shows the plain image, elsewhere the lit one.
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_HELP].get()), "btnHelpU.png");
    // The cursor now rests on Options with help open, which would light that button if the update
    // still handled it.
    InputFrame(kOptions[0], kOptions[1], false);
    PauseOverlayUpdate();
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_HELP].get()), "btnHelpH.png");
    // Options is neither chosen nor drawn behind the help panel: still its old plain image.
    EXPECT_EQ(ImageOf(gPauseButtons[PAUSE_OPTIONS].get()), "btnOptionU.png");
}

TEST_F(OverlayTest, MuteButtonShowsTheUnmuteImageWhileMuted) {
    gPaused = true;
    ClickPause(kOptions[0], kOptions[1]);
    EXPECT_EQ(ImageOf(gOptionsButtons[OPTIONS_MUTE].get()), "btnMuteU.png");
    ClickPause(kLeft[0], kLeft[1]);
    InputFrame(kLeft[0], kLeft[1], false);
    // Runs with the cursor at rest on the button and the mute already on, so the name read
    // combines both: the unmute picture in its lit form.
    LoopOverlayFrame();
    EXPECT_EQ(ImageOf(gOptionsButtons[OPTIONS_MUTE].get()), "btnUnmuteH.png");
    EXPECT_EQ(ImageOf(gOptionsButtons[OPTIONS_BACK].get()), "btnBackU.png");
}

TEST_F(OverlayTest, UnpausingInPlayClosesEveryPanel) {
    // Escape in play clears gPaused with the panels still open; the next
    // overlay frame closes them.
    gPaused = true;
    ClickPause(kQuit[0], kQuit[1]);
    // Set by hand, because clicks can't open these panels while the confirmation is up.
    gOptionsOpen = gHelpOpen = true;
    gPaused = false;
    LoopOverlayFrame();
    EXPECT_FALSE(gConfirmOpen);
    EXPECT_FALSE(gOptionsOpen);
    EXPECT_FALSE(gHelpOpen);
}

// The flags here, a confirmation open and gPaused false, are the ones that make the overlay close
// its panels in a level. On the main menu the same pair has to be left alone, or the exit question
// would vanish in its first frame.
TEST_F(OverlayTest, MainMenuConfirmationSurvivesAndQuitsOrCloses) {
    gCurrentState = gNextState = STATE_MAIN_MENU;
    gConfirmOpen = true;
    gVolume = 0.0f;  // the menu's exit button silenced the menu music
    auto menuFrame = [] {
        // With 2, Yes asks for STATE_QUIT, whereas Yes in the pause flow leads to STATE_MAIN_MENU.
        // The loop's overlay step follows in the same frame, as it would on the real screen.
        ConfirmOverlayUpdate(2);
        LoopOverlayFrame();
    };
    menuFrame();
    EXPECT_TRUE(gConfirmOpen);

    Click(kRight[0], kRight[1], menuFrame);
    EXPECT_FALSE(gConfirmOpen);
    EXPECT_FALSE(gPaused);
    // Answering No closes the question but does not bring the volume back.
    EXPECT_FLOAT_EQ(gVolume, 0.0f);
    EXPECT_EQ(gNextState, STATE_MAIN_MENU);

    gConfirmOpen = true;
    Click(kLeft[0], kLeft[1], menuFrame);
    EXPECT_EQ(gNextState, STATE_QUIT);
    EXPECT_FALSE(gConfirmOpen);
}

// ---------------------------------------------------------------------------
// Win and lose panels

constexpr float kContinue[] = {-75.0f, -155.0f};
constexpr float kWinBack[] = {75.0f, -155.0f};

// Each case starts on `level` with that level won or lost, clicks once at `at`, and gives the
// requested state and the level number expected afterwards.
struct EndCase {
    const char* name;
    bool won;
    int level;
    const float* at;
    int nextState, levelAfter;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndPanelTable : public OverlayTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndPanelTable, ButtonsLeaveTheLevel) {
    const EndCase& c = GetParam();
    gCurrentLevel = c.level;
    gLevelWon = c.won;
    gLevelLost = !c.won;
    gStarsEarned = c.won ? 2 : 0;
    auto frame = [&] {
        if (c.won) {
            // The press zeroes gStarsEarned, so the release frame no longer reaches the panel:
            // with 2 stars the first frame runs the update and the second skips it.
            if (gStarsEarned >= 1 && gStarsEarned <= 3) WinOverlayUpdate(gStarsEarned);
        } else {
            LoseOverlayUpdate();
        }
    };
    Click(c.at[0], c.at[1], frame);
    EXPECT_EQ(gNextState, c.nextState);
    // Only Continue moves the level number, 2 to 3 and also 6 to 7 with no cap; Restart and both
    // ways back to the menu keep it.
    EXPECT_EQ(gCurrentLevel, c.levelAfter);
    EXPECT_EQ(gStarsEarned, 0);
    EXPECT_FALSE(gLevelLost);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EndPanelTable,
    testing::Values(EndCase{"WinContinue", true, 2, kContinue, STATE_NEXT_SCREEN, 3},
                    EndCase{"WinContinueAfterLevel6", true, 6, kContinue, STATE_NEXT_SCREEN, 7},
                    EndCase{"WinBack", true, 4, kWinBack, STATE_MAIN_MENU, 4},
                    EndCase{"LoseRestart", false, 3, kLeft, STATE_NEXT_SCREEN, 3},
                    EndCase{"LoseBack", false, 3, kRight, STATE_MAIN_MENU, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The rating passed in picks the star picture directly, 3 giving 3star.png. The cursor stays on
// Continue throughout, so that button ends lit and Back plain.
TEST_F(OverlayTest, WinPanelShowsTheRatingAndHighlightsHoveredButtons) {
    gLevelWon = true;
    for (int rating : {1, 3}) {
        InputFrame(kContinue[0], kContinue[1], false);
        WinOverlayUpdate(rating);
        EXPECT_EQ(ImageOf(gWinStars.get()), std::to_string(rating) + "star.png");
    }
    EXPECT_EQ(ImageOf(gWinButtons[WIN_CONTINUE].get()), "btnContinueH.png");
    EXPECT_EQ(ImageOf(gWinButtons[WIN_BACK].get()), "btnBackU.png");
    // A click that misses both buttons changes nothing.
    Click(0.0f, 100.0f, [] { WinOverlayUpdate(3); });
    EXPECT_EQ(gNextState, STATE_LEVEL);
}

// The clicks land where the buttons would be, but no flag is set, so the updates must return
// without acting. The null texture at the end shows that the win panel did not even choose its
// images.
TEST_F(OverlayTest, PanelsStayQuietWithoutTheirFlag) {
    Click(kContinue[0], kContinue[1], [] { WinOverlayUpdate(3); });
    Click(kLeft[0], kLeft[1], [] {
        LoseOverlayUpdate();
        ConfirmOverlayUpdate(1);
        OptionsOverlayUpdate();
    });
    EXPECT_EQ(gNextState, STATE_LEVEL);
    EXPECT_EQ(gCurrentLevel, 1);
    EXPECT_FALSE(gMuted);
    EXPECT_EQ(gWinButtons[WIN_CONTINUE]->texture, nullptr);
}

}  // namespace
