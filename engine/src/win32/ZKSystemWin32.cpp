// ZKSystemWin32.cpp -- the engine's stop requests, frame sleep and font lookup on Windows.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <mmsystem.h>
#include <SDL.h>

#include <atomic>
#include <string>

#include "ZKWin32.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

volatile sig_atomic_t* sFlag = nullptr;
void (**sSaveNow)() = nullptr;
std::atomic<bool> sSaved{false};

void SaveOnce() {
    if (sSaved.exchange(true)) return;
    if (sSaveNow != nullptr && *sSaveNow != nullptr) (*sSaveNow)();
}

// Runs on a thread of its own; the process ends once it returns from the console's closing, logoff or
// shutdown. Those wait here while the game's own thread ends the frame, leaves the level (saving) and
// exits, which ends this thread too; the system allows about five seconds.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            if (sFlag != nullptr) *sFlag = 1;
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            if (sFlag != nullptr) *sFlag = 1;
            Sleep(4500);
            return FALSE;
        default: return FALSE;
    }
}

// Logoff and shutdown are sent (not posted) to every top-level window, so SDL's message hook never sees
// them: a hidden window of the engine's own answers them. WM_ENDSESSION is the last message before the
// process goes.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) {
        if (sFlag != nullptr) *sFlag = 1;
        return TRUE;
    }
    if (message == WM_ENDSESSION && wParam != 0) {
        SaveOnce();
        ExitProcess(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND sSessionWindow = nullptr;
constexpr const wchar_t* kSessionClass = L"ZorvikSession";

std::string FolderOfExecutable() {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "";
    SDL_free(base);
    return folder;
}

}  // namespace

void ZKWin32InstallStop(volatile sig_atomic_t* flag, void (**saveNow)()) {
    sFlag = flag;
    sSaveNow = saveNow;
    sSaved = false;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    WNDCLASSW session = {};
    session.lpfnWndProc = OnSessionMessage;
    session.hInstance = GetModuleHandleW(nullptr);
    session.lpszClassName = kSessionClass;
    RegisterClassW(&session);
    // Created on the thread that pumps SDL's events, which dispatches its sent messages too; never shown.
    sSessionWindow = CreateWindowExW(0, kSessionClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     session.hInstance, nullptr);
}

void ZKWin32RestoreStop() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    if (sSessionWindow != nullptr) DestroyWindow(sSessionWindow);
    sSessionWindow = nullptr;
    sFlag = nullptr;
    sSaveNow = nullptr;
}

void ZKWin32Sleep(double seconds) {
    if (seconds <= 0.0) return;
    // One timer for the thread that paces the frames; without high resolution (older Windows) the
    // system timer runs at 1 ms for the rest of the run instead of its default 15.6 ms.
    static HANDLE sTimer = [] {
        HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (t == nullptr) {
            timeBeginPeriod(1);
            t = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
        return t;
    }();
    if (sTimer == nullptr) {
        Sleep(DWORD(seconds * 1000.0));
        return;
    }
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>(seconds * 1e7);  // relative, in 100 ns
    if (!SetWaitableTimer(sTimer, &due, 0, nullptr, nullptr, FALSE)) {
        Sleep(DWORD(seconds * 1000.0));
        return;
    }
    WaitForSingleObject(sTimer, INFINITE);
}

// The game ships DejaVu Sans and its bold; any other name gets them, as fontconfig's closest face.
std::string ZKWin32FaceFile(const char*, bool bold, bool) {
    return FolderOfExecutable() + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}
