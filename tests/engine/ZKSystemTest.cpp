// ZKSystemTest.cpp -- the real window on a private X server: placement, title, icon, close, fullscreen
// cover, and input from xdotool read back in design pixels.
// gtest before any X11 header: X11 defines macros (None, Bool, Status) that gtest uses as names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HostileFiles.h"
#include "PrivateXServer.h"
#include "TestEngine.h"
#include "ZKInputInternal.h"
#include "ZKSystemInternal.h"
#include "zorvik/ZKFile.h"
#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKSystem.h"

namespace {

struct Rect {
    int x, y, w, h;
};

std::string Show(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// One engine on its own X server per test.
class EngineOnScreen : public testing::Test {
protected:
    void Start(int screenW, int screenH, bool withWm) {
        screenW_ = screenW;
        screenH_ = screenH;
        withWm_ = withWm;
        ASSERT_TRUE(x_.Start(screenW, screenH, withWm)) << x_.Error();
        testing::internal::CaptureStdout();
        const int ok = ZKSysInit(800, 600, 0, 0);
        startOutput_ = testing::internal::GetCapturedStdout();
        ASSERT_EQ(ok, 1) << startOutput_;
        engineUp_ = true;
        dpy_ = XOpenDisplay(x_.DisplayName().c_str());
        ASSERT_NE(dpy_, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(ZKSysGetWindowHandle()), &info));
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        win_ = info.info.x11.window;
        sdlDpy_ = info.info.x11.display;
    }

    void TearDown() override {
        if (dpy_) XCloseDisplay(dpy_);
        if (engineUp_) ZKSysExit();
        x_.Stop();
        ZKInputTestClear();
    }

    // Everything the X server has sent so far reaches the engine's pump.
    void Sync() {
        XSync(sdlDpy_, False);
        ZKSysUpdate();
    }

    // One game frame as the state loop runs it; tables are read after it.
    void Frame() {
        ZKSysFrameStart();
        ZKInputUpdate();
        ZKSysFrameEnd();
    }

    void Xdo(const std::string& args) {
        ASSERT_TRUE(RunXdotool(args)) << "xdotool " << args;
        Sync();
    }

    // Mouse move to screen coordinates, then one frame, so the cursor is read afresh.
    void MoveTo(int x, int y) {
        Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
        Frame();
    }

    // The client area on the screen, as the X server has it.
    Rect ClientRect() {
        XSync(dpy_, False);
        XWindowAttributes a;
        XGetWindowAttributes(dpy_, win_, &a);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(dpy_, win_, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }

    bool Mapped() {
        XSync(dpy_, False);
        XWindowAttributes a;
        XGetWindowAttributes(dpy_, win_, &a);
        return a.map_state == IsViewable;
    }

    // Pumps until the condition holds (window managers answer asynchronously).
    bool WaitFor(const std::function<bool()>& done, double seconds = 5.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Sync();
        }
        return true;
    }

    bool ClientRectIs(const Rect& want) {
        return WaitFor([&] {
            const Rect r = ClientRect();
            return r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h;
        });
    }

    Rect Centred() const { return {screenW_ / 2 - 400, screenH_ / 2 - 300, 800, 600}; }

    // Left and top of the window manager's frame around the client (0 without one).
    void FrameExtents(int* left, int* top) {
        *left = *top = 0;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, win_, XInternAtom(dpy_, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data && count == 4) {
            const long* e = reinterpret_cast<const long*>(data);
            *left = static_cast<int>(e[0]);
            *top = static_cast<int>(e[2]);
        }
        if (data) XFree(data);
    }

    // A client area of the design size, centred on the screen. Under a window manager its outer frame is
    // what is centred, and the manager may push it down clear of its panel.
    bool WindowCentred() {
        return WaitFor([&] {
            const Rect r = ClientRect();
            const Rect c = Centred();
            if (r.w != 800 || r.h != 600) return false;
            if (!withWm_) return r.x == c.x && r.y == c.y;
            int left = 0, top = 0;
            FrameExtents(&left, &top);
            const bool clientCentred = r.x == c.x && r.y == c.y;
            const bool frameCentred = r.x - left == c.x && r.y - top >= c.y && r.y - top <= c.y + 40;
            return clientCentred || frameCentred;
        });
    }

    // Top-left of the client area on the screen.
    int ClientX() { return ClientRect().x; }
    int ClientY() { return ClientRect().y; }

    std::string Title() {
        XSync(dpy_, False);
        char* name = nullptr;
        std::string title;
        if (XFetchName(dpy_, win_, &name) && name) title = name;
        if (name) XFree(name);
        return title;
    }

    // Pixels of the whole screen that are not the given 0xRRGGBB colour.
    long ScreenPixelsOtherThan(unsigned long rgb) {
        XSync(dpy_, False);
        XImage* image = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, static_cast<unsigned>(screenW_),
                                  static_cast<unsigned>(screenH_), AllPlanes, ZPixmap);
        if (!image) return -1;
        long other = 0;
        for (int y = 0; y < screenH_; ++y) {
            for (int x = 0; x < screenW_; ++x) other += (XGetPixel(image, x, y) & 0xFFFFFF) != rgb;
        }
        XDestroyImage(image);
        return other;
    }

    void CursorIs(int x, int y) {
        int gotX = -1, gotY = -1;
        ZKInputGetCursorPosition(&gotX, &gotY);
        EXPECT_EQ(gotX, x);
        EXPECT_EQ(gotY, y);
    }

    PrivateXServer x_;
    int screenW_ = 0, screenH_ = 0;
    bool withWm_ = false;
    bool engineUp_ = false;
    std::string startOutput_;
    Display* dpy_ = nullptr;  // the test's own connection
    Display* sdlDpy_ = nullptr;
    Window win_ = 0;
};

class WindowTest : public EngineOnScreen {};

TEST_F(WindowTest, OpensCentredTitledWindowAndPrintsBanner) {
    Start(1920, 1080, false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(startOutput_.rfind("Zorvik version: 3.05\n\n", 0), 0u) << startOutput_;
    EXPECT_EQ(Show(ClientRect()), Show({560, 240, 800, 600}));
    EXPECT_EQ(Title(), "Zorvik");
    EXPECT_EQ(ZKSysDoesWindowExist(), 1);

    ZKSysSetWindowTitle("Quillmoor!");
    EXPECT_EQ(Title(), "Quillmoor!");

    // The frame brackets drive the frame-rate controller; a reset starts its count again.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 3u);
    ZKSysReset();
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 0u);
}

TEST_F(WindowTest, CursorHidesUntilEveryHideIsMatchedByAShow) {
    Start(1280, 720, false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    ZKInputShowCursor(false);
    ZKInputShowCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ZKInputShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ZKInputShowCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// Under a window manager the flag follows the focus; the game keeps running without it.
TEST_F(WindowTest, AppActiveFollowsFocus) {
    Start(1280, 720, true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([] { return gZKSysAppActive == 1; }));

    // Another program's window takes the focus.
    Window other = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 10, 10, 200, 100, 0, 0, 0xFFFFFF);
    XMapRaised(dpy_, other);
    XSync(dpy_, False);
    EXPECT_TRUE(WaitFor([&] {
        XWindowAttributes a;
        XGetWindowAttributes(dpy_, other, &a);
        if (a.map_state == IsViewable) XSetInputFocus(dpy_, other, RevertToParent, CurrentTime);
        XSync(dpy_, False);
        return gZKSysAppActive == 0;
    }));
    Frame();
    EXPECT_EQ(ZKSysDoesWindowExist(), 1);
    XDestroyWindow(dpy_, other);
    XSync(dpy_, False);
}

TEST(SystemStart, WithoutOpenGLReturnsZeroAndShutsDownCleanly) {
    PrivateXServer x;
    ASSERT_TRUE(x.Start(1280, 720, false, true)) << x.Error();
    testing::internal::CaptureStdout();
    const int ok = ZKSysInit(800, 600, 0, 60);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out.rfind("Zorvik version: 3.05\n\n", 0), 0u) << out;
    ZKSysUpdate();
    ZKSysExit();
    EXPECT_EQ(ZKSysDoesWindowExist(), 0);
    EXPECT_EQ(ZKSysGetWindowHandle(), nullptr);
    x.Stop();
}

// Which video drivers may run the game: one that shows nothing only when asked for by name.
struct DriverCase {
    const char* name;
    const char* chosen;
    const char* requested;
    bool usable;
};
void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }
class VideoDriverTest : public testing::TestWithParam<DriverCase> {};

TEST_P(VideoDriverTest, HeadlessOnlyWhenAskedFor) {
    const DriverCase& c = GetParam();
    std::string why = "stale";
    EXPECT_EQ(ZKSysVideoDriverUsable(c.chosen, c.requested, why), c.usable);
    if (c.usable) {
        EXPECT_EQ(why, "");
    } else {
        EXPECT_NE(why.find("no display"), std::string::npos) << why;
        if (c.chosen != nullptr) {
            EXPECT_NE(why.find(c.chosen), std::string::npos) << why;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, VideoDriverTest,
    testing::Values(DriverCase{"X11", "x11", nullptr, true}, DriverCase{"Wayland", "wayland", nullptr, true},
                    DriverCase{"KmsConsole", "KMSDRM", nullptr, true},
                    DriverCase{"OffscreenFallback", "offscreen", nullptr, false},
                    DriverCase{"DummyFallback", "dummy", nullptr, false},
                    DriverCase{"OffscreenWhenX11Asked", "offscreen", "x11", false},
                    DriverCase{"OffscreenAsked", "offscreen", "offscreen", true},
                    DriverCase{"DummyAskedInCapitals", "dummy", "DUMMY", true},
                    DriverCase{"OffscreenInAskedList", "offscreen", "wayland,x11,offscreen", true},
                    DriverCase{"NoDriver", nullptr, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With no display and no driver named, SDL would fall back to a driver that shows nothing: the engine
// refuses before any window, says what is missing, and prints nothing but the banner.
TEST(SystemStart, WithoutADisplayRefusesBeforeAnyWindow) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        unsetenv(name);
    }
    testing::internal::CaptureStdout();
    const int ok = ZKSysInit(800, 600, 0, 60);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(out, "Zorvik version: 3.05\n\n");
    ASSERT_NE(ZKSysStartFailure(), nullptr);
    EXPECT_NE(std::string(ZKSysStartFailure()).find("no display"), std::string::npos) << ZKSysStartFailure();
    EXPECT_EQ(ZKSysGetWindowHandle(), nullptr);
    EXPECT_EQ(ZKSysDoesWindowExist(), 0);
    ZKSysExit();
    for (const auto& v : saved) setenv(v.first.c_str(), v.second.c_str(), 1);
}

TEST(TestEngine, StartsOnceAndReportsTheSameAnswer) {
    PrivateXServer x;
    ASSERT_TRUE(x.Start(1280, 720, false)) << x.Error();
    const bool first = TestEngineStart();
    EXPECT_TRUE(first);
    EXPECT_EQ(TestEngineStart(), first);
    EXPECT_NE(ZKSysGetWindowHandle(), nullptr);
    ZKSysExit();
    x.Stop();
}

// Closing the way a window manager does ends with the window gone after that frame, and the game can
// still finish its frame and clean up.
struct CloseCase {
    const char* name;
    bool withWm;
    int bySignal;  // this signal instead of the close message (0: the message)
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseTest : public EngineOnScreen, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, WindowGoneAfterThatFrame) {
    const CloseCase& c = GetParam();
    Start(1280, 720, c.withWm);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Mapped(); }));
    Frame();
    ASSERT_EQ(ZKSysDoesWindowExist(), 1);

    if (c.bySignal != 0) {
        kill(getpid(), c.bySignal);
    } else {
        const std::string command = std::string(ZK_TEST_BINARY_DIR) + "/tests/zk_xclose " + std::to_string(win_);
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    XSync(sdlDpy_, False);
    EXPECT_EQ(ZKSysDoesWindowExist(), 1);  // nothing happens before the pump

    ZKSysFrameStart();
    ZKInputUpdate();
    EXPECT_EQ(ZKSysDoesWindowExist(), 1);
    ZKSysFrameEnd();
    EXPECT_EQ(ZKSysDoesWindowExist(), 0);
    EXPECT_TRUE(WaitFor([&] { return !Mapped(); }));

    // A further frame (the state's clean-up draws nothing but may run) is harmless.
    Frame();
    EXPECT_EQ(ZKSysDoesWindowExist(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         testing::Values(CloseCase{"DeleteMessageBare", false, 0},
                                         CloseCase{"DeleteMessageUnderJwm", true, 0},
                                         CloseCase{"Terminate", false, SIGTERM},
                                         // The terminal that started the game closed.
                                         CloseCase{"HangUp", false, SIGHUP},
                                         CloseCase{"Quit", false, SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fullscreen covers the whole screen with and without a window manager; the cursor then reads in
// design pixels through the scale factors, and leaving it brings the centred window back.
struct ScreenCase {
    const char* name;
    int w, h;
    bool withWm;
    float scaleX, scaleY;
    struct Point {
        int clientX, clientY, designX, designY;
    };
    std::vector<Point> points;
    int deltaX, deltaY;  // design delta of a move of 24 right and 18 down
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class FullScreenTest : public EngineOnScreen, public testing::WithParamInterface<ScreenCase> {};

TEST_P(FullScreenTest, CoversScreenAndScalesCursor) {
    const ScreenCase& c = GetParam();
    Start(c.w, c.h, c.withWm);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WindowCentred()) << Show(ClientRect());

    ZKToogleFullScreen(true);
    EXPECT_TRUE(gZKFullScreen);
    EXPECT_EQ(gZKWinScaleX, c.scaleX);
    EXPECT_EQ(gZKWinScaleY, c.scaleY);
    EXPECT_TRUE(ClientRectIs({0, 0, c.w, c.h})) << Show(ClientRect());

    // Nothing else (border, panel, old size) shows: the whole screen is the cleared frame.
    ZKGfxSetBackgroundColor(1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(WaitFor([&] {
        Frame();
        return ScreenPixelsOtherThan(0xFF00FF) == 0;
    })) << ScreenPixelsOtherThan(0xFF00FF) << " pixels not covered";

    for (const ScreenCase::Point& p : c.points) {
        MoveTo(p.clientX, p.clientY);
        CursorIs(p.designX, p.designY);
    }
    MoveTo(100, 100);
    MoveTo(124, 118);
    int dx = 0, dy = 0;
    ZKInputGetCursorPositionDelta(&dx, &dy);
    EXPECT_EQ(dx, c.deltaX);
    EXPECT_EQ(dy, c.deltaY);

    ZKToogleFullScreen(false);
    EXPECT_FALSE(gZKFullScreen);
    EXPECT_EQ(gZKWinScaleX, 1.0f);
    EXPECT_EQ(gZKWinScaleY, 1.0f);
    EXPECT_TRUE(WindowCentred()) << Show(ClientRect());
    MoveTo(ClientX() + 10, ClientY() + 20);
    CursorIs(10, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FullScreenTest,
    testing::Values(
        ScreenCase{"Bare1920x1080", 1920, 1080, false, 2.4f, 1.8f,
                   {{960, 540, 399, 300}, {1919, 1079, 799, 599}, {0, 0, 0, 0}}, 10, 10},
        ScreenCase{"Bare1366x768", 1366, 768, false, 1.7075f, 1.28f, {{1365, 767, 799, 599}}, 14, 14},
        ScreenCase{"Jwm1920x1080", 1920, 1080, true, 2.4f, 1.8f, {{960, 540, 399, 300}, {1919, 1079, 799, 599}},
                   10, 10},
        // 18 / 1.2000000477 falls just short of 15.
        ScreenCase{"Jwm1280x720", 1280, 720, true, 1.6f, 1.2f, {{640, 360, 400, 300}}, 15, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// Every display choice: the outermost pixels drawn for a button's hover box read, through the cursor
// mapping, as points on that box, so a click on the button's visible edge lands on it.
struct DisplayCase {
    const char* name;
    int screenW, screenH;
    bool withWm, fullscreen;
    int windowW, windowH;  // the resizable window's client size
    bool keepAspect;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DisplayModeTest : public EngineOnScreen, public testing::WithParamInterface<DisplayCase> {
protected:
    // Design pixel under client pixel (x, y), as a button's hover test reads it.
    void DesignAt(int x, int y, int* dx, int* dy) {
        ZKInputTestSetCursor(x, y);
        ZKInputUpdate();
        ZKInputGetCursorPosition(dx, dy);
    }
};

TEST_P(DisplayModeTest, EdgesOfWhatIsDrawnMapOntoTheButton) {
    const DisplayCase& c = GetParam();
    Start(c.screenW, c.screenH, c.withWm);
    ASSERT_FALSE(HasFatalFailure());
    ZKSysSetKeepAspect(c.keepAspect);
    Rect want{0, 0, c.screenW, c.screenH};
    if (c.fullscreen) {
        ZKToogleFullScreen(true);
        ASSERT_TRUE(ClientRectIs(want)) << Show(ClientRect());
    } else {
        ZKSysSetWindowed(c.windowW, c.windowH);
        ASSERT_TRUE(WaitFor([&] {
            const Rect r = ClientRect();
            return r.w == c.windowW && r.h == c.windowH;
        })) << Show(ClientRect());
        EXPECT_EQ(ZKSysIsWindowed(), 1);
        want = ClientRect();
    }
    // The wide hover box of the options panel's Back button (75, -25): world x 24..126, y -55..5,
    // design x 424..526, y 295..355.
    ZKGfxSetBackgroundColor(1.0f, 0.0f, 1.0f);
    ZKGfxTriAdd(24, -55, 0xFF00FF00u, 0, 0, 126, -55, 0xFF00FF00u, 0, 0, 126, 5, 0xFF00FF00u, 0, 0);
    ZKGfxTriAdd(24, -55, 0xFF00FF00u, 0, 0, 126, 5, 0xFF00FF00u, 0, 0, 24, 5, 0xFF00FF00u, 0, 0);
    ZKGfxVertexList* box = ZKGfxMeshEnd();
    ZKMtx33 identity;
    ZKMtx33Identity(&identity);
    std::vector<unsigned long> row, column;
    int boxLeft = -1, boxRight = -1, boxTop = -1, boxBottom = -1;
    // GL's drawable follows a new window size a frame or two late; draw until the cleared frame covers
    // the whole client area (corners included).
    ASSERT_TRUE(WaitFor([&] {
        ZKSysFrameStart();
        // A mode change uploads the scale factors, as every game frame's first draw does.
        ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
        ZKGfxSetTransform(&identity);
        ZKGfxMeshDraw(box, ZK_MESH_DRAW_TRIANGLES);
        ZKSysFrameEnd();
        XSync(dpy_, False);
        XImage* image = XGetImage(dpy_, win_, 0, 0, static_cast<unsigned>(want.w), static_cast<unsigned>(want.h),
                                  AllPlanes, ZPixmap);
        if (!image) return false;
        const bool covered = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFF00FF &&
                             (XGetPixel(image, want.w - 1, want.h - 1) & 0xFFFFFF) == 0xFF00FF;
        boxLeft = boxRight = boxTop = boxBottom = -1;
        for (int y = 0; y < want.h; ++y) {
            for (int x = 0; x < want.w; ++x) {
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0x00FF00) continue;
                if (boxLeft < 0 || x < boxLeft) boxLeft = x;
                if (x > boxRight) boxRight = x;
                if (boxTop < 0) boxTop = y;
                boxBottom = y;
            }
        }
        XDestroyImage(image);
        return covered && boxLeft >= 0;
    }));
    ZKGfxMeshFree(box);
    const int midX = (boxLeft + boxRight) / 2, midY = (boxTop + boxBottom) / 2;
    const struct {
        int x, y;
    } edges[] = {{boxLeft, midY}, {boxRight, midY}, {midX, boxTop}, {midX, boxBottom}};
    // The fixed fullscreen keeps its whole-pixel truncation, which may read the first pixel drawn past
    // the left or top edge as one design pixel short of it.
    const int slack = c.fullscreen && !c.keepAspect ? 1 : 0;
    for (const auto& e : edges) {
        int dx = -1, dy = -1;
        DesignAt(e.x, e.y, &dx, &dy);
        EXPECT_TRUE(dx >= 424 - slack && dx <= 526 && dy >= 295 - slack && dy <= 355)
            << "drawn pixel " << e.x << "," << e.y << " reads as design " << dx << "," << dy;
    }
    // The box is where the design puts it: drawn size and place follow the scale and the bars.
    EXPECT_NEAR((boxRight - boxLeft + 1) / gZKWinScaleX, 102.0f, 2.0f);
    EXPECT_NEAR((boxBottom - boxTop + 1) / gZKWinScaleY, 60.0f, 2.0f);
    if (c.keepAspect) {
        EXPECT_EQ(gZKWinScaleX, gZKWinScaleY);
        // A click on a bar reads as outside the world.
        int dx = 0, dy = 0;
        if (gZKWinOffsetX > 0) {
            DesignAt(gZKWinOffsetX - 1, want.h / 2, &dx, &dy);
            EXPECT_LT(dx, 1);
        } else {
            DesignAt(want.w / 2, want.h - 1, &dx, &dy);
            EXPECT_GE(dy, 599);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, DisplayModeTest,
    testing::Values(
        DisplayCase{"FullscreenStretched", 1280, 720, false, true, 0, 0, false},
        DisplayCase{"FullscreenBars", 1280, 720, false, true, 0, 0, true},
        DisplayCase{"SmallWindow", 1280, 720, false, false, 400, 300, false},
        DisplayCase{"TallWindow", 1280, 720, false, false, 500, 700, false},
        DisplayCase{"TallWindowBars", 1280, 720, false, false, 500, 700, true},
        DisplayCase{"WideWindowBarsUnderWm", 1280, 720, true, false, 1000, 500, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Real X input through the pump: polled presses (held across frames) and quick ones (down and up
// between two updates) in virtual-key codes, with and without a window manager.
struct InputCase {
    const char* name;
    bool withWm;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class XInputTest : public EngineOnScreen, public testing::WithParamInterface<InputCase> {
protected:
    void SetUp() override {
        Start(1280, 720, GetParam().withWm);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WindowCentred()) << Show(ClientRect());
        MoveTo(ClientX() + 100, ClientY() + 200);  // over the window, so it gets the pointer and the keys
        if (GetParam().withWm) {
            ASSERT_TRUE(WaitFor([] { return gZKSysAppActive == 1; }));
        }
        Frame();
    }

    // Holds for three frames, then lets go.
    void Hold(const std::string& down, const std::string& up, const std::vector<unsigned char>& vks,
              const std::string& what) {
        Xdo(down);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Sync();
        for (int frame = 0; frame < 3; ++frame) {
            Frame();
            for (unsigned char vk : vks) {
                EXPECT_TRUE(ZKInputCheckCurr(vk)) << what << " frame " << frame << " vk " << int(vk);
                EXPECT_EQ(ZKInputCheckTriggered(vk), frame == 0) << what << " frame " << frame << " vk " << int(vk);
                EXPECT_FALSE(ZKInputCheckReleased(vk)) << what;
            }
        }
        Xdo(up);
        Frame();
        for (unsigned char vk : vks) {
            EXPECT_TRUE(ZKInputCheckReleased(vk)) << what << " vk " << int(vk);
            EXPECT_FALSE(ZKInputCheckCurr(vk)) << what;
        }
        Frame();
        for (unsigned char vk : vks) {
            EXPECT_FALSE(ZKInputCheckReleased(vk)) << what;
        }
    }
};

TEST_P(XInputTest, HeldKeysAndButtonsReadInVirtualKeyCodes) {
    struct Key {
        const char* name;
        std::vector<unsigned char> vks;
    };
    const Key keys[] = {
        {"d", {'D'}},           {"s", {'S'}},           {"a", {'A'}},           {"z", {'Z'}},
        {"0", {'0'}},           {"7", {'7'}},           {"space", {0x20}},      {"Escape", {0x1B}},
        {"Return", {0x0D}},     {"Left", {0x25}},       {"Up", {0x26}},         {"Right", {0x27}},
        {"Down", {0x28}},       {"F1", {0x70}},         {"F12", {0x7B}},        {"Shift_L", {0x10, 0xA0}},
        {"Control_L", {0x11, 0xA2}}, {"Alt_L", {0x12, 0xA4}},
    };
    for (const Key& k : keys) {
        Hold(std::string("keydown ") + k.name, std::string("keyup ") + k.name, k.vks, k.name);
    }
    const struct {
        int button;
        unsigned char vk;
    } buttons[] = {{1, 0x01}, {3, 0x02}, {2, 0x04}};
    for (const auto& b : buttons) {
        Hold("mousedown " + std::to_string(b.button), "mouseup " + std::to_string(b.button), {b.vk},
             "button " + std::to_string(b.button));
    }
}

TEST_P(XInputTest, QuickClickAndTapBetweenUpdatesAreNotLost) {
    const struct {
        const char* command;
        unsigned char vk;
    } quick[] = {{"click 1", 0x01}, {"click 3", 0x02}, {"key space", 0x20}, {"key Escape", 0x1B}, {"key d", 'D'}};
    for (const auto& q : quick) {
        Xdo(q.command);  // press and release both land before the next update
        Frame();
        EXPECT_TRUE(ZKInputCheckTriggered(q.vk)) << q.command;
        Frame();
        EXPECT_TRUE(ZKInputCheckReleased(q.vk)) << q.command;
        Frame();
        EXPECT_FALSE(ZKInputCheckCurr(q.vk)) << q.command;
    }
}

TEST_P(XInputTest, CursorReadsClientPixelsAndDelta) {
    const Rect r = ClientRect();
    CursorIs(100, 200);
    MoveTo(r.x + 124, r.y + 218);
    CursorIs(124, 218);
    int dx = 0, dy = 0;
    ZKInputGetCursorPositionDelta(&dx, &dy);
    EXPECT_EQ(dx, 24);
    EXPECT_EQ(dy, 18);
    // Within one frame every query gives the same answer; no movement gives no delta.
    Frame();
    ZKInputGetCursorPositionDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    MoveTo(r.x + 799, r.y + 599);
    CursorIs(799, 599);
}

INSTANTIATE_TEST_SUITE_P(Desktops, XInputTest,
                         testing::Values(InputCase{"Bare", false}, InputCase{"Jwm", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Icon ---

std::vector<unsigned char> EncodePng(int w, int h, unsigned rgba) {
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int x = 0; x < w; ++x) {
        row[x * 4 + 0] = static_cast<unsigned char>(rgba >> 24);
        row[x * 4 + 1] = static_cast<unsigned char>(rgba >> 16);
        row[x * 4 + 2] = static_cast<unsigned char>(rgba >> 8);
        row[x * 4 + 3] = static_cast<unsigned char>(rgba);
    }
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void PutU16(std::vector<unsigned char>& v, unsigned x) {
    v.push_back(x & 0xFF);
    v.push_back((x >> 8) & 0xFF);
}
void PutU32(std::vector<unsigned char>& v, unsigned long x) {
    for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

// An ICO with one entry per image, side given in the entry (0 = 256).
std::vector<unsigned char> MakeIco(const std::vector<std::pair<int, std::vector<unsigned char>>>& images) {
    std::vector<unsigned char> ico;
    PutU16(ico, 0);
    PutU16(ico, 1);
    PutU16(ico, static_cast<unsigned>(images.size()));
    unsigned long offset = 6 + 16 * images.size();
    for (const auto& img : images) {
        ico.push_back(static_cast<unsigned char>(img.first & 0xFF));
        ico.push_back(static_cast<unsigned char>(img.first & 0xFF));
        ico.push_back(0);
        ico.push_back(0);
        PutU16(ico, 1);
        PutU16(ico, 32);
        PutU32(ico, img.second.size());
        PutU32(ico, offset);
        offset += img.second.size();
    }
    for (const auto& img : images) ico.insert(ico.end(), img.second.begin(), img.second.end());
    return ico;
}

std::string WriteTemp(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = std::string(ZK_TEST_BINARY_DIR) + "/tests/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

class IconTest : public EngineOnScreen {
protected:
    // _NET_WM_ICON as width, height, then ARGB pixels; empty when there is none.
    std::vector<unsigned long> Icon() {
        // The engine's requests travel on its own connection: they reach the server only once it is flushed.
        XSync(sdlDpy_, False);
        XSync(dpy_, False);
        std::vector<unsigned long> result;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy_, win_, XInternAtom(dpy_, "_NET_WM_ICON", False), 0, 1 << 20, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
            result.assign(longs, longs + count);
        }
        if (data) XFree(data);
        return result;
    }
};

TEST_F(IconTest, SetsThePngImageClosestTo32) {
    Start(1280, 720, false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string path =
        WriteTemp("icon_ok.ico", MakeIco({{16, EncodePng(16, 16, 0x0000FFFF)}, {32, EncodePng(32, 32, 0xFF8000FF)},
                                          {0, EncodePng(256, 256, 0x00FF00FF)}}));
    ZKSysSetWindowIcon(path.c_str());
    const std::vector<unsigned long> icon = Icon();
    ASSERT_EQ(icon.size(), 2u + 32u * 32u);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    EXPECT_EQ(icon[2] & 0xFFFFFFFFu, 0xFFFF8000u);  // ARGB
}

TEST_F(IconTest, BadFilesPrintOneLineAndChangeNothing) {
    Start(1280, 720, false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string good = WriteTemp("icon_good.ico", MakeIco({{32, EncodePng(32, 32, 0xFF0000FF)}}));
    ZKSysSetWindowIcon(good.c_str());
    const std::vector<unsigned long> before = Icon();
    ASSERT_FALSE(before.empty());

    std::vector<unsigned char> bmpPayload(64, 0x28);
    std::vector<unsigned char> truncated = MakeIco({{32, EncodePng(32, 32, 0x00FF00FF)}});
    truncated.resize(truncated.size() - 40);
    std::vector<unsigned char> brokenPng = MakeIco({{32, EncodePng(32, 32, 0x00FF00FF)}});
    for (size_t i = 6 + 16 + 40; i < brokenPng.size(); ++i) brokenPng[i] ^= 0x5A;
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", std::string(ZK_TEST_BINARY_DIR) + "/tests/no_such_icon.ico"},
        {"not an ICO", WriteTemp("icon_text.ico", {'h', 'e', 'l', 'l', 'o', '\n', 'x', 'y'})},
        {"BMP payload", WriteTemp("icon_bmp.ico", MakeIco({{32, bmpPayload}}))},
        {"entry past the end", WriteTemp("icon_trunc.ico", truncated)},
        {"corrupt PNG", WriteTemp("icon_corrupt.ico", brokenPng)},
        {"empty", WriteTemp("icon_empty.ico", {})},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        ZKSysSetWindowIcon(c.path.c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        size_t lines = 0;
        for (char ch : out) lines += ch == '\n';
        EXPECT_EQ(lines, 1u) << c.name << ": " << out;
        EXPECT_EQ(Icon(), before) << c.name;
    }
}

// Files that are not a plain icon file: each is refused at once with one line and the icon stays;
// a link to a good icon in the same folder is followed.
TEST_F(IconTest, HostileFilesAreRefusedAtOnce) {
    Start(1280, 720, false);
    ASSERT_FALSE(HasFatalFailure());
    const std::string good = WriteTemp("icon_kept.ico", MakeIco({{32, EncodePng(32, 32, 0xFF0000FF)}}));
    ZKSysSetWindowIcon(good.c_str());
    const std::vector<unsigned long> before = Icon();
    ASSERT_FALSE(before.empty());
    const std::vector<unsigned char> other = MakeIco({{32, EncodePng(32, 32, 0x0000FFFF)}});
    char tmpl[] = "/tmp/hostile-icon-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/crystal.ico";
    for (const hostile::Case& c : hostile::AllCases()) {
        hostile::Make(c.kind, path, other, ZK_FILE_MAX_ICON_BYTES);
        testing::internal::CaptureStdout();
        {
            hostile::Watchdog watchdog(10);
            ZKSysSetWindowIcon(path.c_str());
        }
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.kind == hostile::Kind::SymlinkIn) {
            EXPECT_EQ(out, "") << c.name;
            const std::vector<unsigned long> now = Icon();
            ASSERT_EQ(now.size(), before.size());
            EXPECT_EQ(now[2] & 0xFFFFFFFFu, 0xFF0000FFu) << "the linked icon is shown";
            ZKSysSetWindowIcon(good.c_str());
        } else {
            EXPECT_EQ(hostile::Lines(out), 1u) << c.name << ": " << out;
            EXPECT_NE(out.find(path), std::string::npos) << c.name << ": " << out;
            EXPECT_EQ(Icon(), before) << c.name;
        }
    }
    std::filesystem::remove_all(tmpl);
}

}  // namespace
