// ZKSystem.cpp -- engine start-up and shutdown, the one SDL window, its event pump and the frame brackets.
#include "zorvik/ZKSystem.h"

#include <SDL.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <csignal>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "ZKInputInternal.h"
#include "ZKSystemInternal.h"
#ifdef _WIN32
#include "win32/ZKWin32.h"
#endif
#include "zorvik/ZKFile.h"
#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"

int gZKSysAppActive = 0;
int gZKSysWindowExists = 0;

namespace {

constexpr double kEngineVersion = 3.05;

struct SystemState {
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    int designWidth = 0, designHeight = 0;  // the size given to ZKSysInit
    bool resizable = false;                 // the player's resizable window is up
    bool keepAspect = false;                // bars keep the design shape
    int display = -1;                       // screen for fullscreen; -1: the one the window is on
    bool minimised = false;
    int pictureTop = 0;                     // window pixels above the picture
    std::string startFailure;               // why ZKSysInit found no display, or empty
    void (*displayLost)() = nullptr;        // the game's last word when the X server goes
};
SystemState sSys;
std::string sDataFolder;  // "" or a folder ending in '/'

int DisplayIndex() {
    const int count = SDL_GetNumVideoDisplays();
    if (sSys.display >= 0 && sSys.display < count) return sSys.display;
    const int display = sSys.window ? SDL_GetWindowDisplayIndex(sSys.window) : 0;
    return display < 0 ? 0 : display;
}

// SIGHUP (the terminal went) and SIGQUIT end the game as SIGTERM does: through the pump, so the frame
// ends and the state's clean-up (and the level's save) runs.
volatile sig_atomic_t sStopSignal = 0;
#ifdef _WIN32
// Ctrl+C, the console closing, logoff and shutdown set the same flag (win32/ZKSystemWin32.cpp).
void InstallStopSignals() { ZKWin32InstallStop(&sStopSignal, &sSys.displayLost); }
void RestoreStopSignals() {
    ZKWin32RestoreStop();
    sStopSignal = 0;
}
void WatchXConnection() {}
#else
struct sigaction sOldHup, sOldQuit, sOldPipe;
bool sSignalsInstalled = false;

void OnStopSignal(int) { sStopSignal = 1; }

void InstallStopSignals() {
    if (sSignalsInstalled) return;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    // A disposition someone chose (nohup ignores SIGHUP) stays as it is.
    sigaction(SIGHUP, nullptr, &sOldHup);
    sigaction(SIGQUIT, nullptr, &sOldQuit);
    if (sOldHup.sa_handler == SIG_DFL) sigaction(SIGHUP, &stop, nullptr);
    if (sOldQuit.sa_handler == SIG_DFL) sigaction(SIGQUIT, &stop, nullptr);
    // A pipe that reads standard output may die with the terminal; a message then must not kill the game.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, nullptr, &sOldPipe);
    if (sOldPipe.sa_handler == SIG_DFL) sigaction(SIGPIPE, &ignore, nullptr);
    sSignalsInstalled = true;
}

void RestoreStopSignals() {
    if (!sSignalsInstalled) return;
    sigaction(SIGHUP, &sOldHup, nullptr);
    sigaction(SIGQUIT, &sOldQuit, nullptr);
    sigaction(SIGPIPE, &sOldPipe, nullptr);
    sSignalsInstalled = false;
    sStopSignal = 0;
}

// Xlib calls this when the connection to the X server breaks; the process must not return into it.
int OnXConnectionLost(void*) {
    std::printf("sys: the connection to the X server was lost; the game ends\n");
    std::fflush(stdout);
    if (sSys.displayLost) sSys.displayLost();
    std::fflush(stdout);
    _exit(1);
}

// Under X, the I/O error handler of the Xlib that SDL and the GL driver already loaded.
void WatchXConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set != nullptr) set(OnXConnectionLost);
    dlclose(xlib);
}
#endif

// Size of the screen the window is on (the first screen before there is a window).
void ScreenSize(int* w, int* h) {
    const int display = DisplayIndex();
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        std::printf("sys: SDL_GetDesktopDisplayMode failed: %s\n", SDL_GetError());
        *w = sSys.designWidth;
        *h = sSys.designHeight;
        return;
    }
    *w = mode.w;
    *h = mode.h;
}

// The user or the window manager asked to close: the window goes away at once, but the GL context
// keeps its drawable until ZKSysExit, so the rest of the frame and the state's clean-up stay safe.
void OnCloseRequest() {
    if (!gZKSysWindowExists) return;
    gZKSysWindowExists = 0;
    if (sSys.window) SDL_HideWindow(sSys.window);
}

uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int DesignWidth() { return gZKWinWidth > 0 ? gZKWinWidth : sSys.designWidth; }
int DesignHeight() { return gZKWinHeight > 0 ? gZKWinHeight : sSys.designHeight; }

// Scale factors and bars for a client area of w by h. Stretched, the scale factors are the plain
// quotients (fullscreen keeps exactly the whole-pixel truncation of the cursor it always had); with
// bars both axes take the smaller one and the picture is centred.
void PlacePicture(int w, int h) {
    const int designW = DesignWidth(), designH = DesignHeight();
    gZKWinOffsetX = gZKWinOffsetY = 0;
    sSys.pictureTop = 0;
    if (designW <= 0 || designH <= 0 || w <= 0 || h <= 0) return;
    gZKWinScaleX = static_cast<float>(w) / static_cast<float>(designW);
    gZKWinScaleY = static_cast<float>(h) / static_cast<float>(designH);
    if (!sSys.keepAspect) return;
    const float s = gZKWinScaleX < gZKWinScaleY ? gZKWinScaleX : gZKWinScaleY;
    gZKWinScaleX = gZKWinScaleY = s;
    const int pictureW = static_cast<int>(static_cast<float>(designW) * s);
    const int pictureH = static_cast<int>(static_cast<float>(designH) * s);
    gZKWinOffsetX = (w - pictureW) / 2;
    gZKWinOffsetY = (h - pictureH) / 2;
    sSys.pictureTop = h - pictureH - gZKWinOffsetY;
}

// Wayland has no window positions and no top-most windows; its compositor covers the screen only
// for a fullscreen request.
bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

// Wayland and the browser make a window fullscreen only when asked; elsewhere a borderless window
// over the screen is as good.
bool AsksForFullscreen() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return OnWayland();
#endif
}

void WaitForNoFrame() {
    for (int i = 0; i < 40; ++i) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_PumpEvents();  // the frame's size arrives as a property change; other events stay queued
        if (SDL_GetWindowBordersSize(sSys.window, &top, &left, &bottom, &right) != 0) return;
        if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
        SDL_Delay(5);
    }
}

void OnResized(int w, int h) {
    if (sSys.resizable) PlacePicture(w, h);
}

void SetMinimised(bool minimised) {
    sSys.minimised = minimised;
    gZKGfxRenderOff = minimised;
}

// No video subsystem at all: nothing here may need a display.
int HeadlessInit(int width, int height, unsigned int frameRate) {
    if (gZKSysWindowExists) {
        std::printf("sys: ZKSysInit called twice; the engine is already running\n");
        return 0;
    }
    sSys.designWidth = width;
    sSys.designHeight = height;
    gZKSysWindowExists = 1;
    ZKHeadlessGfxInit(width, height);
    ZKFrameRateControllerInit(frameRate);
    return 1;
}

}  // namespace

void ZKSysHandleEvent(const SDL_Event* event) {
    ZKInputHandleEvent(event);
    switch (event->type) {
        case SDL_QUIT:  // also what SIGINT and SIGTERM turn into: leave through the normal quit path
            OnCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            if (!sSys.window || event->window.windowID != SDL_GetWindowID(sSys.window)) break;
            switch (event->window.event) {
                case SDL_WINDOWEVENT_CLOSE: OnCloseRequest(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: gZKSysAppActive = 1; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: gZKSysAppActive = 0; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: OnResized(event->window.data1, event->window.data2); break;
                case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED: SetMinimised(false); break;
                default: break;
            }
            break;
        default:
            break;
    }
}

int ZKSysInit(int width, int height, int createConsole, unsigned int frameRate) {
    (void)createConsole;  // standard output is the console
    // Headless runs print only what they were asked for.
    if (gZKHeadless) return HeadlessInit(width, height, frameRate);
    std::printf("Zorvik version: %2.2f\n\n", kEngineVersion);
    std::fflush(stdout);

    if (sSys.window) {
        std::printf("sys: ZKSysInit called twice; the engine is already running\n");
        return 0;
    }
    sSys.startFailure.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sSys.startFailure = std::string("no display to show the game on (") + SDL_GetError() + ")";
        return 0;
    }
    sSys.videoStarted = true;
    if (!ZKSysVideoDriverUsable(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER), sSys.startFailure)) {
        return 0;
    }
    sSys.designWidth = width;
    sSys.designHeight = height;

#ifdef __EMSCRIPTEN__  // WebGL 1: OpenGL ES 2.0
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int screenW = 0, screenH = 0;
    ScreenSize(&screenW, &screenH);
    const int left = screenW / 2 - width / 2;
    const int top = screenH / 2 - height / 2;
    sSys.window = SDL_CreateWindow("Zorvik", left, top, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!sSys.window) {
        std::printf("sys: SDL_CreateWindow failed: %s\n", SDL_GetError());
        return 0;
    }
    gZKSysWindowExists = 1;
    InstallStopSignals();
    WatchXConnection();

    if (!ZKGfxInit(width, height)) return 0;
    ZKFrameRateControllerInit(frameRate);
    return 1;
}

void ZKSysReset() {
    ZKFrameRateControllerReset();
    ZKInputReset();
}

void ZKSysUpdate() {
    if (!sSys.videoStarted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) ZKSysHandleEvent(&event);
    if (sStopSignal) {
        sStopSignal = 0;
        OnCloseRequest();
    }
}

void ZKSysFrameStart() {
    ZKFrameRateControllerStart();
    ZKGfxStart();
}

void ZKSysFrameEnd() {
    ZKGfxEnd();
    ZKFrameRateControllerEnd();
    ZKSysUpdate();
}

void ZKSysExit() {
    RestoreStopSignals();
    ZKGfxExit();
    if (sSys.window) SDL_DestroyWindow(sSys.window);
    sSys.window = nullptr;
    gZKSysWindowExists = 0;
    if (sSys.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sSys.videoStarted = false;
}

bool ZKSysVideoDriverUsable(const char* chosen, const char* requested, std::string& why) {
    why.clear();
    if (chosen == nullptr) {
        why = "no display to show the game on (SDL chose no video driver)";
        return false;
    }
    // Drivers that show nothing and take no input: fine when asked for by name, never as a fallback.
    static const char* const kHeadless[] = {"offscreen", "dummy", "evdev"};
    bool headless = false;
    for (const char* name : kHeadless) headless = headless || SDL_strcasecmp(chosen, name) == 0;
    if (!headless) return true;
    if (requested != nullptr) {
        std::string list = requested;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            if (SDL_strcasecmp(list.substr(start, end - start).c_str(), chosen) == 0) return true;
            start = end + 1;
        }
    }
    why = std::string("no display to show the game on (SDL fell back to its \"") + chosen + "\" video driver)";
    return false;
}

const char* ZKSysStartFailure() {
    return sSys.startFailure.empty() ? nullptr : sSys.startFailure.c_str();
}

void ZKSysSetDisplayLostHandler(void (*handler)()) {
    sSys.displayLost = handler;
}

void* ZKSysGetWindowHandle() {
    return sSys.window;
}

void ZKSysSetWindowTitle(const char* title) {
    if (sSys.window) SDL_SetWindowTitle(sSys.window, title ? title : "");
}

int ZKSysDoesWindowExist() {
    return gZKSysWindowExists;
}

void ZKToogleFullScreen(bool fullscreen) {
    gZKFullScreen = fullscreen;
    if (gZKHeadless) return;  // no screen: the design size, scale 1
    int screenW = 0, screenH = 0;
    ScreenSize(&screenW, &screenH);
    const int designW = DesignWidth();
    const int designH = DesignHeight();
    const bool fromPlayersWindow = sSys.resizable;
    sSys.resizable = false;
    if (fullscreen && designW > 0 && designH > 0) {
        PlacePicture(screenW, screenH);
    } else {
        gZKWinScaleX = 1.0f;
        gZKWinScaleY = 1.0f;
        gZKWinOffsetX = gZKWinOffsetY = 0;
        sSys.pictureTop = 0;
    }
    if (!sSys.window) return;
    SDL_SetWindowResizable(sSys.window, SDL_FALSE);

    // A borderless top-most window over the whole screen: a desktop-fullscreen request would only be
    // honoured by a window manager, and on a bare X server the window would stay at its old size.
    if (fullscreen) {
#ifdef __EMSCRIPTEN__
        // The browser's own fullscreen, which it grants at the next key or click of the player's.
        SDL_SetWindowFullscreen(sSys.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
#endif
        SDL_SetWindowBordered(sSys.window, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(sSys.window, SDL_TRUE);
        // Coming from the player's window, a window manager drops the frame a moment later; placing the
        // window before that would offset it by the frame it had.
        if (fromPlayersWindow) WaitForNoFrame();
        SDL_Rect bounds = {0, 0, screenW, screenH};
        if (SDL_GetDisplayBounds(DisplayIndex(), &bounds) != 0) bounds = {0, 0, screenW, screenH};
        SDL_SetWindowSize(sSys.window, screenW, screenH);
        SDL_SetWindowPosition(sSys.window, bounds.x, bounds.y);
        if (AsksForFullscreen()) SDL_SetWindowFullscreen(sSys.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Top-most is kept: leaving fullscreen restores only the frame, the size and the place.
        if (AsksForFullscreen()) SDL_SetWindowFullscreen(sSys.window, 0);
        SDL_SetWindowBordered(sSys.window, SDL_TRUE);
        SDL_SetWindowSize(sSys.window, designW, designH);
        SDL_SetWindowPosition(sSys.window, screenW / 2 - designW / 2, screenH / 2 - designH / 2);
        SDL_ShowWindow(sSys.window);
    }
}

void ZKSysSetWindowed(int width, int height) {
    if (width < 1 || height < 1) {
        width = DesignWidth();
        height = DesignHeight();
    }
    gZKFullScreen = false;
    sSys.resizable = true;
    PlacePicture(width, height);
    if (!sSys.window) return;
    int screenW = 0, screenH = 0;
    ScreenSize(&screenW, &screenH);
    if (width > screenW && screenW > 0) width = screenW;
    if (height > screenH && screenH > 0) height = screenH;
    PlacePicture(width, height);
    if (AsksForFullscreen()) SDL_SetWindowFullscreen(sSys.window, 0);
    SDL_SetWindowAlwaysOnTop(sSys.window, SDL_FALSE);
    SDL_SetWindowBordered(sSys.window, SDL_TRUE);
    SDL_SetWindowResizable(sSys.window, SDL_TRUE);
    SDL_SetWindowSize(sSys.window, width, height);
    SDL_SetWindowPosition(sSys.window, SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
    SDL_ShowWindow(sSys.window);
}

void ZKSysSetKeepAspect(bool keep) {
    sSys.keepAspect = keep;
    if (sSys.resizable) {
        int w = 0, h = 0;
        ZKSysGetWindowSize(&w, &h);
        PlacePicture(w, h);
    } else if (gZKFullScreen) {
        int screenW = 0, screenH = 0;
        ScreenSize(&screenW, &screenH);
        PlacePicture(screenW, screenH);
    }
}

void ZKSysSetDisplay(int index) {
    sSys.display = index;
}

int ZKSysGetDisplayCount() {
    if (!sSys.videoStarted) return 0;
    const int n = SDL_GetNumVideoDisplays();
    return n < 0 ? 0 : n;
}

int ZKSysIsWindowed() {
    return sSys.resizable ? 1 : 0;
}

void ZKSysGetWindowSize(int* w, int* h) {
    int ww = 0, hh = 0;
    if (sSys.window) SDL_GetWindowSize(sSys.window, &ww, &hh);
    if (w) *w = ww;
    if (h) *h = hh;
}

int ZKSysIsMinimised() {
    return sSys.minimised ? 1 : 0;
}

void ZKSysPictureOrigin(int* left, int* top) {
    if (left) *left = gZKWinOffsetX;
    if (top) *top = sSys.pictureTop;
}

bool ZKSysCursorAtPixelCentres() {
    return sSys.resizable || (sSys.keepAspect && gZKFullScreen);
}

void ZKSysTestWindowEvent(int windowEvent, int data1, int data2) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(windowEvent);
    e.window.windowID = sSys.window ? SDL_GetWindowID(sSys.window) : 0;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ZKSysHandleEvent(&e);
}

void ZKSysSetDataFolder(const char* folder) {
    sDataFolder = folder ? folder : "";
    if (!sDataFolder.empty() && sDataFolder.back() != '/') sDataFolder += '/';
}

std::string ZKSysBasePath() {
    char* base = SDL_GetBasePath();
    const std::string folder = base != nullptr ? base : "";
    SDL_free(base);
    return folder;
}

std::string ZKSysDataPath(const char* path) {
    if (path == nullptr) return "";
    if (sDataFolder.empty()) return path;
    for (const char* prefix : {"./Resources/", "Resources/"}) {
        const size_t n = std::strlen(prefix);
        if (std::strncmp(path, prefix, n) == 0) return sDataFolder + (path + n);
    }
    return path;
}

void ZKSysSetWindowIcon(const char* icoPath) {
    const std::string inDataFolder = ZKSysDataPath(icoPath);
    if (icoPath != nullptr) icoPath = inDataFolder.c_str();
    const char* name = icoPath ? icoPath : "(null)";
    std::vector<unsigned char> file;
    std::string reason;
    if (!ZKFileRead(icoPath, ZK_FILE_MAX_ICON_BYTES, file, reason)) {
        std::printf("sys: icon \"%s\" cannot be read: %s\n", ZKFilePrintable(name).c_str(), reason.c_str());
        return;
    }
    // ICONDIR (reserved 0, type 1, count), then 16-byte entries; take the PNG image closest to 32 px.
    if (file.size() < 6 || ReadU16(&file[0]) != 0 || ReadU16(&file[2]) != 1) {
        std::printf("sys: icon \"%s\" is not an ICO file\n", ZKFilePrintable(name).c_str());
        return;
    }
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const unsigned count = ReadU16(&file[4]);
    const unsigned char* best = nullptr;
    uint32_t bestSize = 0;
    int bestDistance = 1 << 30;
    for (unsigned i = 0; i < count; ++i) {
        const size_t entry = 6 + size_t(i) * 16;
        if (entry + 16 > file.size()) break;
        const uint32_t size = ReadU32(&file[entry + 8]);
        const uint32_t offset = ReadU32(&file[entry + 12]);
        if (offset > file.size() || size > file.size() - offset || size < sizeof(kPngSignature)) continue;
        bool png = true;
        for (size_t k = 0; k < sizeof(kPngSignature); ++k) png = png && file[offset + k] == kPngSignature[k];
        if (!png) continue;
        const int side = file[entry] == 0 ? 256 : file[entry];
        const int distance = side > 32 ? side - 32 : 32 - side;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &file[offset];
            bestSize = size;
        }
    }
    if (!best) {
        std::printf("sys: icon \"%s\" holds no PNG image\n", ZKFilePrintable(name).c_str());
        return;
    }
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!ZKGfxDecodePng(best, bestSize, rgba, w, h, name)) return;  // the decoder printed why
    if (!sSys.window) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::printf("sys: icon \"%s\": SDL_CreateRGBSurfaceWithFormatFrom failed: %s\n", ZKFilePrintable(name).c_str(),
                    SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(sSys.window, surface);
    SDL_FreeSurface(surface);
}
