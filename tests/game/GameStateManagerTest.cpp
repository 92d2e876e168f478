// GameStateManagerTest.cpp -- the state loop's order of calls, driven by recording states.
#include "GameStateManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Both the state functions and the loop operations append here, so one sequence shows how the two
// interleave. It is global because the state functions are free functions with no fixture to
// reach.
std::vector<std::string> sLog;
// Called after every logged state phase; tests use it to request changes.
std::function<void(int id, const std::string& phase)> sHook;
// The value of gDeltaTime as each Update ran, in call order across all states; the next list does
// the same for Draw.
std::vector<float> sDeltaSeenByUpdate;
std::vector<float> sDeltaSeenByDraw;

// The entry and the delta time are stored before the hook runs, so whatever the hook changes can
// only show in later entries.
void Record(int id, const char* phase) {
    sLog.push_back(std::to_string(id) + "." + phase);
    if (std::string(phase) == "Update") sDeltaSeenByUpdate.push_back(gDeltaTime);
    if (std::string(phase) == "Draw") sDeltaSeenByDraw.push_back(gDeltaTime);
    if (sHook) sHook(id, phase);
}

// The state's id is a template argument because the functions take none: each instantiation is a
// separate function that logs its own number, such as "1.Load" for the main menu.
template <int Id> void Load() { Record(Id, "Load"); }
template <int Id> void Init() { Record(Id, "Init"); }
template <int Id> void Update() { Record(Id, "Update"); }
template <int Id> void Draw() { Record(Id, "Draw"); }
template <int Id> void Free() { Record(Id, "Free"); }
template <int Id> void Unload() { Record(Id, "Unload"); }

template <int Id> StateFunctions All() {
    return StateFunctions{Load<Id>, Init<Id>, Update<Id>, Draw<Id>, Free<Id>, Unload<Id>};
}

class StateLoopTest : public testing::Test {
protected:
    // Some tests call this again inside a loop to start a fresh run, so it has to reset every
    // global and every fixture field itself.
    void SetUp() override {
        sLog.clear();
        frames = 0;
        windowOpen = true;
        escape = false;
        // RequestAt wraps whatever hook is present, so one left over from an earlier run would go
        // on firing.
        sHook = nullptr;
        sDeltaSeenByUpdate.clear();
        sDeltaSeenByDraw.clear();
        gCurrentState = gNextState = STATE_MAIN_MENU;
        gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        gDeltaTime = 0.0f;
        GameStateClearRegistry();
        GameStateRegister(STATE_SPLASH_SCREEN, All<STATE_SPLASH_SCREEN>());
        GameStateRegister(STATE_MAIN_MENU, All<STATE_MAIN_MENU>());
        GameStateRegister(STATE_LEVEL, All<STATE_LEVEL>());
        // A state with empty slots, as the credits have: the loop must call them blindly.
        GameStateRegister(STATE_CREDITS, StateFunctions{nullptr, Init<STATE_CREDITS>,
                                                        Update<STATE_CREDITS>, Draw<STATE_CREDITS>,
                                                        nullptr, nullptr});

        ops.stateEntry = [] { sLog.push_back("entry"); };
        ops.frameStart = [] { sLog.push_back("start"); };
        ops.resumeAudio = [] { sLog.push_back("resume"); };
        ops.pauseOverlay = [] { sLog.push_back("overlay"); };
        ops.cursorDraw = [] { sLog.push_back("cursor"); };
        // The count rises only at the frame's end, so a hook in Update or Draw of the first frame
        // reads 0, in the second 1.
        ops.frameEnd = [this] {
            sLog.push_back("end");
            ++frames;
        };
        ops.windowExists = [this] { return windowOpen; };
        ops.escapeTriggered = [this] { return escape; };
        // Frame n lasts n milliseconds, so each reading names its frame.
        ops.frameTime = [this] { return frames * 0.001; };
    }

    // The hook requests `next` when state `id` reaches `phase` for the `nth` time.
    void RequestAt(int id, const std::string& phase, int nth, int next) {
        // The count is shared through a pointer because the lambda's own captures are const, and
        // copies of the hook must go on counting together.
        auto count = std::make_shared<int>(0);
        auto previous = sHook;
        sHook = [=](int i, const std::string& p) {
            // The earlier hook runs first, so several requests can be chained in one test; if two
            // fire in the same phase, the one added last decides gNextState.
            if (previous) previous(i, p);
            if (i == id && p == phase && ++*count == nth) gNextState = next;
        };
    }

    // Returning at all is part of the check: a test whose hook never asks for STATE_QUIT, or never
    // closes the window, would loop forever.
    void Run() {
        GameStateLoop(ops);
        EXPECT_EQ(gCurrentState, STATE_QUIT);
    }

    GameLoopOps ops;
    int frames = 0;
    bool windowOpen = true;
    bool escape = false;
};

TEST_F(StateLoopTest, ChangeRequestedInUpdateFinishesFrameThenFreesBeforeNextLoad) {
    // Overrides the main menu that SetUp chose, before the loop reads it.
    gCurrentState = gNextState = STATE_SPLASH_SCREEN;
    RequestAt(STATE_SPLASH_SCREEN, "Update", 2, STATE_MAIN_MENU);
    RequestAt(STATE_MAIN_MENU, "Update", 1, STATE_QUIT);
    Run();
    // No cursor on the splash; the main menu draws it after Draw.
    EXPECT_THAT(sLog, ElementsAreArray<std::string>({
        "entry", "0.Load", "0.Init",
        "start", "resume", "0.Update", "0.Draw", "end",
        "start", "resume", "0.Update", "0.Draw", "end",
        "0.Free", "0.Unload",
        "entry", "1.Load", "1.Init",
        "start", "resume", "1.Update", "1.Draw", "cursor", "end",
        "1.Free", "1.Unload"}));
}

TEST_F(StateLoopTest, RequestingTheRunningStateDoesNotReenterIt) {
    sHook = [this](int id, const std::string& phase) {
        if (phase != "Update") return;
        // Updates with frames at 0, 1 and 2 ask for the running state again; the fourth, with
        // frames at 3, asks to quit and its frame still finishes, which makes 4.
        gNextState = (frames < 3) ? id : STATE_QUIT;
    };
    Run();
    EXPECT_EQ(frames, 4);
    for (const char* phase : {"1.Load", "1.Init", "1.Free", "1.Unload"})
        EXPECT_EQ(std::count(sLog.begin(), sLog.end(), phase), 1) << phase;
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "entry"), 1);
}

TEST_F(StateLoopTest, PausedSkipsUpdateButDrawsShowsOverlayAndRefreshesDeltaTime) {
    sHook = [this](int, const std::string& phase) {
        if (phase == "Init") gPaused = true;
        // The request has to come from Draw, since Update never runs while paused. With frames at
        // 2 this is the third frame, hence three overlays.
        if (phase == "Draw" && frames == 2) gNextState = STATE_QUIT;
    };
    Run();
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "1.Update"), 0);
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "resume"), 0);
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "overlay"), 3);
    // Draw of frame n sees the length of frame n - 1; the first frame sees 0.
    EXPECT_THAT(sDeltaSeenByDraw, ElementsAre(0.0f, 0.001f, 0.002f));
    // Read once more after the third frame ended, when frames is already 3.
    EXPECT_FLOAT_EQ(gDeltaTime, 0.003f);
    // The first three entries are "entry", "1.Load" and "1.Init", so the slice is the whole first
    // frame.
    EXPECT_THAT(std::vector<std::string>(sLog.begin() + 3, sLog.begin() + 8),
                ElementsAre("start", "1.Draw", "overlay", "cursor", "end"));
}

TEST_F(StateLoopTest, OpenConfirmOrOptionsPanelRunsOverlayWithoutPausing) {
    for (bool* flag : {&gConfirmOpen, &gOptionsOpen}) {
        SetUp();
        *flag = true;
        // Must follow SetUp, which drops the hook.
        RequestAt(STATE_MAIN_MENU, "Update", 1, STATE_QUIT);
        Run();
        EXPECT_THAT(std::vector<std::string>(sLog.begin() + 3, sLog.begin() + 9),
                    ElementsAre("start", "resume", "1.Update", "1.Draw", "overlay", "cursor"));
        *flag = false;
    }
}

TEST_F(StateLoopTest, FirstUpdateAfterChangeSeesPreviousStatesLastFrameTime) {
    // The menu's three Updates see 0, 1 and 2 ms. The level's first then sees 3 ms, measured at
    // the end of the menu's last frame: loading a state does not reset the delta.
    RequestAt(STATE_MAIN_MENU, "Update", 3, STATE_LEVEL);
    RequestAt(STATE_LEVEL, "Update", 2, STATE_QUIT);
    Run();
    EXPECT_THAT(sDeltaSeenByUpdate, ElementsAre(0.0f, 0.001f, 0.002f, 0.003f, 0.004f));
}

TEST_F(StateLoopTest, WindowClosedDuringRequestedChangeQuitsAfterFreeAndUnload) {
    // The new state and the closed window arrive in the same Update; the frame is still completed,
    // then the closed window wins over the requested state.
    sHook = [this](int, const std::string& phase) {
        if (phase == "Update") {
            gNextState = STATE_CREDITS;
            windowOpen = false;
        }
    };
    Run();
    EXPECT_EQ(frames, 1);
    ASSERT_GE(sLog.size(), 2u);
    EXPECT_THAT(std::vector<std::string>(sLog.end() - 2, sLog.end()), ElementsAre("1.Free", "1.Unload"));
    // The credits have no Load, so Init would be the first thing they log if they were entered.
    EXPECT_EQ(std::count(sLog.begin(), sLog.end(), "5.Init"), 0);
}

TEST_F(StateLoopTest, InitThatRequestsChangeRunsNoFrame) {
    RequestAt(STATE_MAIN_MENU, "Init", 1, STATE_CREDITS);
    RequestAt(STATE_CREDITS, "Update", 1, STATE_QUIT);
    Run();
    // No "start" stands between Init and Free, yet the state is still released in full. The single
    // frame counted below belongs to the credits.
    EXPECT_THAT(std::vector<std::string>(sLog.begin(), sLog.begin() + 7),
                ElementsAre("entry", "1.Load", "1.Init", "1.Free", "1.Unload", "entry", "5.Init"));
    EXPECT_EQ(frames, 1);
}

TEST_F(StateLoopTest, EscapeTogglesPauseOnlyInPlay) {
    struct Case { int state; bool pausedAfter; };
    for (const Case& c : {Case{STATE_LEVEL, true}, Case{STATE_MAIN_MENU, false}}) {
        SetUp();
        gCurrentState = gNextState = c.state;
        gHelpOpen = true;
        // Escape reads as triggered on every query, so the run is kept to one frame; a second
        // would toggle the pause back.
        escape = true;
        // Asked for in Draw, which runs whether or not Escape has paused the state.
        RequestAt(c.state, "Draw", 1, STATE_QUIT);
        Run();
        EXPECT_EQ(gPaused, c.pausedAfter) << c.state;
        // Pausing the level also closes the help panel; in the main menu Escape leaves both flags
        // as they were.
        EXPECT_EQ(gHelpOpen, !c.pausedAfter) << c.state;
    }
}

TEST_F(StateLoopTest, EmptyOperationsAreSkippedAndDeltaComesFromFrameController) {
    RequestAt(STATE_MAIN_MENU, "Update", 1, STATE_QUIT);
    // A value that no frame would give, so the final 0 proves the loop overwrote it.
    gDeltaTime = 5.0f;
    // Calls the loop directly because Run would pass the fixture's recording operations. With no
    // window check the loop still runs its frame, and the log holds state phases only.
    GameStateLoop(GameLoopOps{});
    EXPECT_EQ(gCurrentState, STATE_QUIT);
    EXPECT_THAT(sLog, ElementsAre("1.Load", "1.Init", "1.Update", "1.Draw", "1.Free", "1.Unload"));
    // The controller was never started: its frame time is still 0.
    EXPECT_EQ(gDeltaTime, 0.0f);
}

TEST(GameStateSelectDeathTest, IdWithoutStatePrintsFatalMessageAndExitsWithOne) {
    for (int id : {3, 4, static_cast<int>(STATE_QUIT), -1, 9}) {
        // The exit happens in a child process, so the loop here goes on to the next id. The last
        // id stays in gCurrentState, which the fixture's SetUp sets anew.
        gCurrentState = id;
        // Standard output goes to stderr inside the child so the message can be matched.
        EXPECT_EXIT((dup2(2, 1), GameStateSelect()), testing::ExitedWithCode(1),
                    "ZK_FATAL_ERROR: invalid state!!$")
            << id;
    }
}

}  // namespace
