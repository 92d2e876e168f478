// ZKInputTest.cpp -- input tables, edges, quick-press latch and cursor scaling, driven through the seam
// (no window: only scripted keys and fed events reach the tables).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZKInputInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"

namespace {

class InputTest : public testing::Test {
protected:
    void SetUp() override {
        ZKInputTestClear();
        ZKInputReset();
        gZKWinScaleX = 1.0f;
        gZKWinScaleY = 1.0f;
    }
    void TearDown() override {
        ZKInputTestClear();
        gZKWinScaleX = 1.0f;
        gZKWinScaleY = 1.0f;
    }
};

struct Edges {
    bool curr, prev, triggered, released;
};

Edges Read(unsigned char vk) {
    return {ZKInputCheckCurr(vk), ZKInputCheckPrev(vk), ZKInputCheckTriggered(vk), ZKInputCheckReleased(vk)};
}

std::string Show(const Edges& e) {
    return std::string("curr=") + (e.curr ? "1" : "0") + " prev=" + (e.prev ? "1" : "0") +
           " trig=" + (e.triggered ? "1" : "0") + " rel=" + (e.released ? "1" : "0");
}

SDL_Event KeyDown(SDL_Scancode sc) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    return e;
}

SDL_Event ButtonDown(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    return e;
}

TEST_F(InputTest, KeyHeldThreeFramesTriggersOnceAndReleasesAfter) {
    const unsigned char d = 'D';
    const Edges expected[] = {
        {true, false, true, false},   // pressed
        {true, true, false, false},   // held
        {true, true, false, false},   // held
        {false, true, false, true},   // let go
        {false, false, false, false}, // idle
    };
    for (int frame = 0; frame < 5; ++frame) {
        ZKInputTestSetKey(d, frame < 3);
        ZKInputUpdate();
        const Edges got = Read(d);
        const Edges& want = expected[frame];
        EXPECT_EQ(Show(got), Show(want)) << "frame " << frame;
        // Asking again in the same frame gives the same answer.
        EXPECT_EQ(Show(Read(d)), Show(got));
    }
    // Only the scripted key moved.
    for (int vk = 0; vk < 256; ++vk) {
        if (vk != d) {
            EXPECT_FALSE(ZKInputCheckCurr(static_cast<unsigned char>(vk))) << vk;
        }
    }
}

TEST_F(InputTest, SwallowedPressReadsUpUntilReleasedThenTriggersAfresh) {
    const unsigned char b = ZK_VK_LBUTTON;
    ZKInputTestSetKey(b, true);
    ZKInputUpdate();
    ASSERT_TRUE(ZKInputCheckTriggered(b));
    ZKInputSwallow(b);
    // Up at once, in the frame that swallowed it, with no release edge either.
    EXPECT_EQ(Show(Read(b)), Show({false, false, false, false}));
    // Still held across a reset (a state change): still up.
    ZKInputReset();
    for (int frame = 0; frame < 3; ++frame) {
        ZKInputUpdate();
        EXPECT_EQ(Show(Read(b)), Show({false, false, false, false})) << "held frame " << frame;
    }
    ZKInputTestSetKey(b, false);
    ZKInputUpdate();
    EXPECT_EQ(Show(Read(b)), Show({false, false, false, false})) << "let go";
    // The next press is an ordinary one.
    ZKInputTestSetKey(b, true);
    ZKInputUpdate();
    EXPECT_EQ(Show(Read(b)), Show({true, false, true, false}));
}

TEST_F(InputTest, ResetMakesAHeldKeyTriggerAgainAndMeasuresDeltaFromOrigin) {
    ZKInputTestSetKey(ZK_VK_SPACE, true);
    ZKInputTestSetCursor(120, 45);
    ZKInputUpdate();
    ZKInputUpdate();
    EXPECT_FALSE(ZKInputCheckTriggered(ZK_VK_SPACE));

    ZKInputReset();
    EXPECT_FALSE(ZKInputCheckCurr(ZK_VK_SPACE));
    EXPECT_FALSE(ZKInputCheckReleased(ZK_VK_SPACE));  // nothing reads as released after a reset
    int x = -1, y = -1;
    ZKInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckTriggered(ZK_VK_SPACE));
    int dx = 0, dy = 0;
    ZKInputGetCursorPositionDelta(&dx, &dy);
    EXPECT_EQ(dx, 120);
    EXPECT_EQ(dy, 45);
}

// A press and release between two updates must still be seen: down at the next update, up at the one
// after, whatever brought it (key event, mouse event, scripted tap).
struct QuickPressCase {
    const char* name;
    std::vector<SDL_Event> events;
    unsigned char vk;
    unsigned char alsoVk;  // side-independent code that goes down with it, or 0
    bool scriptedTap;
};
void PrintTo(const QuickPressCase& c, std::ostream* os) { *os << c.name; }

class QuickPressTest : public InputTest, public testing::WithParamInterface<QuickPressCase> {};

TEST_P(QuickPressTest, ReadsDownOnceThenUp) {
    const QuickPressCase& c = GetParam();
    ZKInputUpdate();
    for (const SDL_Event& e : c.events) ZKInputHandleEvent(&e);
    if (c.scriptedTap) ZKInputTestTapKey(c.vk);
    // Nothing changes before the update.
    EXPECT_FALSE(ZKInputCheckCurr(c.vk));

    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckTriggered(c.vk));
    if (c.alsoVk) {
        EXPECT_TRUE(ZKInputCheckTriggered(c.alsoVk));
    }

    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckReleased(c.vk));
    if (c.alsoVk) {
        EXPECT_TRUE(ZKInputCheckReleased(c.alsoVk));
    }

    ZKInputUpdate();
    EXPECT_FALSE(ZKInputCheckCurr(c.vk));
    EXPECT_FALSE(ZKInputCheckReleased(c.vk));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, QuickPressTest,
    testing::Values(QuickPressCase{"LeftClick", {ButtonDown(SDL_BUTTON_LEFT)}, ZK_VK_LBUTTON, 0, false},
                    QuickPressCase{"RightClick", {ButtonDown(SDL_BUTTON_RIGHT)}, ZK_VK_RBUTTON, 0, false},
                    QuickPressCase{"MiddleClick", {ButtonDown(SDL_BUTTON_MIDDLE)}, ZK_VK_MBUTTON, 0, false},
                    QuickPressCase{"EscapeTap", {KeyDown(SDL_SCANCODE_ESCAPE)}, ZK_VK_ESCAPE, 0, false},
                    QuickPressCase{"DoubleTapInOneFrame",
                                   {KeyDown(SDL_SCANCODE_S), KeyDown(SDL_SCANCODE_S)}, 'S', 0, false},
                    QuickPressCase{"LeftShiftTap", {KeyDown(SDL_SCANCODE_LSHIFT)}, 0xA0, ZK_VK_SHIFT, false},
                    QuickPressCase{"RightCtrlTap", {KeyDown(SDL_SCANCODE_RCTRL)}, 0xA3, ZK_VK_CONTROL, false},
                    QuickPressCase{"ScriptedTap", {}, ZK_VK_LBUTTON, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ScancodesMapToWindowsVirtualKeys) {
    struct Row {
        SDL_Scancode sc;
        unsigned char vk;
    };
    const Row rows[] = {
        {SDL_SCANCODE_A, 'A'},          {SDL_SCANCODE_D, 'D'},        {SDL_SCANCODE_S, 'S'},
        {SDL_SCANCODE_Z, 'Z'},          {SDL_SCANCODE_1, '1'},        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'},          {SDL_SCANCODE_SPACE, 0x20},   {SDL_SCANCODE_ESCAPE, 0x1B},
        {SDL_SCANCODE_RETURN, 0x0D},    {SDL_SCANCODE_KP_ENTER, 0x0D}, {SDL_SCANCODE_LEFT, 0x25},
        {SDL_SCANCODE_UP, 0x26},        {SDL_SCANCODE_RIGHT, 0x27},   {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_F1, 0x70},        {SDL_SCANCODE_F12, 0x7B},     {SDL_SCANCODE_LSHIFT, 0xA0},
        {SDL_SCANCODE_RSHIFT, 0xA1},    {SDL_SCANCODE_LCTRL, 0xA2},   {SDL_SCANCODE_LALT, 0xA4},
        {SDL_SCANCODE_RALT, 0xA5},      {SDL_SCANCODE_KP_0, 0x60},    {SDL_SCANCODE_KP_9, 0x69},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(int(ZKInputVirtualKeyOfScancode(r.sc)), int(r.vk)) << SDL_GetScancodeName(r.sc);
    EXPECT_EQ(ZKInputVirtualKeyOfScancode(-1), 0);
    EXPECT_EQ(ZKInputVirtualKeyOfScancode(SDL_NUM_SCANCODES), 0);
}

TEST_F(InputTest, CodesZeroAnd255AreValidAndUp) {
    ZKInputUpdate();
    EXPECT_EQ(Show(Read(0)), Show(Edges{false, false, false, false}));
    EXPECT_EQ(Show(Read(255)), Show(Edges{false, false, false, false}));
    ZKInputTestSetKey(255, true);
    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckTriggered(255));
}

// Client pixels divided by the fullscreen scale, truncated towards zero.
struct CursorCase {
    const char* name;
    float scaleX, scaleY;
    int fromX, fromY, toX, toY;     // client pixels of two successive updates
    int designX, designY;           // expected position at the second update
    int deltaX, deltaY;             // expected delta at the second update
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorScaleTest : public InputTest, public testing::WithParamInterface<CursorCase> {};

TEST_P(CursorScaleTest, ReportsDesignPixels) {
    const CursorCase& c = GetParam();
    gZKWinScaleX = c.scaleX;
    gZKWinScaleY = c.scaleY;
    ZKInputTestSetCursor(c.fromX, c.fromY);
    ZKInputUpdate();
    ZKInputTestSetCursor(c.toX, c.toY);
    ZKInputUpdate();
    int x = 0, y = 0, dx = 0, dy = 0;
    ZKInputGetCursorPosition(&x, &y);
    ZKInputGetCursorPositionDelta(&dx, &dy);
    EXPECT_EQ(x, c.designX);
    EXPECT_EQ(y, c.designY);
    EXPECT_EQ(dx, c.deltaX);
    EXPECT_EQ(dy, c.deltaY);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CursorScaleTest,
    testing::Values(
        CursorCase{"Windowed", 1.0f, 1.0f, 10, 10, 400, 300, 400, 300, 390, 290},
        // 960 / 2.4000001 falls just short of 400.
        CursorCase{"Full1920Centre", 1920.0f / 800.0f, 1080.0f / 600.0f, 0, 0, 960, 540, 399, 300, 399, 300},
        CursorCase{"Full1920Corner", 1920.0f / 800.0f, 1080.0f / 600.0f, 1895, 1061, 1919, 1079, 799, 599, 10, 10},
        CursorCase{"Full1366Move", 1366.0f / 800.0f, 768.0f / 600.0f, 100, 100, 124, 118, 72, 92, 14, 14},
        // Negative deltas truncate towards zero, not down.
        CursorCase{"Full1920MoveBack", 1920.0f / 800.0f, 1080.0f / 600.0f, 100, 100, 95, 99, 39, 55, -2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Auto-repeat while a key is held is no new press: letting go must read as released at the next update,
// even when a repeat arrived since the last one.
TEST_F(InputTest, HeldKeyReleasedAfterARepeatReadsUpAtTheNextUpdate) {
    ZKInputTestSetKey(ZK_VK_SPACE, true);
    ZKInputUpdate();
    ASSERT_TRUE(ZKInputCheckTriggered(ZK_VK_SPACE));

    SDL_Event repeat = KeyDown(SDL_SCANCODE_SPACE);
    repeat.key.repeat = 1;
    ZKInputHandleEvent(&repeat);
    ZKInputTestSetKey(ZK_VK_SPACE, false);
    ZKInputUpdate();
    EXPECT_TRUE(ZKInputCheckReleased(ZK_VK_SPACE));
    EXPECT_FALSE(ZKInputCheckCurr(ZK_VK_SPACE));
}

TEST_F(InputTest, ClearDropsScriptedKeysAndPendingTaps) {
    ZKInputTestSetKey('D', true);
    ZKInputTestTapKey(ZK_VK_LBUTTON);
    ZKInputTestClear();
    ZKInputUpdate();
    EXPECT_FALSE(ZKInputCheckCurr('D'));
    EXPECT_FALSE(ZKInputCheckCurr(ZK_VK_LBUTTON));
}

}  // namespace
