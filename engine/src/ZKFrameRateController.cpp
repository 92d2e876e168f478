// ZKFrameRateController.cpp -- frame cap on the high-resolution counter: sleep, then spin the last moment.
#include "zorvik/ZKFrameRateController.h"

#include <SDL.h>
#include <algorithm>
#ifdef _WIN32
#include "win32/ZKWin32.h"
#else
#include <sys/prctl.h>
#include <time.h>
#endif

#include "ZKFrameRateControllerInternal.h"
#ifdef __EMSCRIPTEN__
#include "web/ZKWebFrame.h"
#endif

double gZKFrameRateMax = 0.0;
double gZKFrameRate = 0.0;
double gZKFrameTimeMin = 0.0;
double gZKFrameTime = 0.0;
uint32_t gZKFrameCounter = 0;
int64_t gZKFrameTimeStart = 0;
int64_t gZKFrameTimeEnd = 0;
int64_t gZKCounterFrequency = 0;
double gZKSecondsPerCount = 0.0;

namespace {
// SDL's counter needs no SDL_Init and no window.
int64_t PlatformCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
int64_t PlatformFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

ZKClockCounterFn sCounter = PlatformCounter;
double sWorkTime = 0.0;
ZKClockFrequencyFn sFrequency = PlatformFrequency;

double MinFrameTime(double rate) { return (rate != 0.0) ? 1.0 / rate : 0.0; }

// How long before the end of the frame the sleeping stops and the spinning takes over. A sleep can wake
// late by the scheduler's latency, and the frame must still end on the first poll past the minimum; so
// the margin follows the latest wakes seen (a busy machine wakes later) and eases back to its floor.
constexpr double kSpinMarginMin = 0.0005;
constexpr double kSpinMarginMax = 0.004;  // past this the machine is too busy for any cap to keep time
double sSpinMargin = kSpinMarginMin;
bool sSleepAllowed = true;

// Sleeps through most of what is left of the frame. Only on the platform counter: a test's scripted
// clock does not move while the process sleeps.
void SleepMostOf(double remaining) {
    if (!sSleepAllowed || sCounter != PlatformCounter || remaining <= sSpinMargin) return;
    const double seconds = remaining - sSpinMargin;
    const int64_t before = sCounter();
#ifdef _WIN32
    ZKWin32Sleep(seconds);
#else
    static const bool sSlackSet = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;  // no 50 us timer slack
    (void)sSlackSet;
    timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
#endif
    const double late = static_cast<double>(sCounter() - before) * gZKSecondsPerCount - seconds;
    sSpinMargin = std::max(kSpinMarginMin, std::max(sSpinMargin * 0.995, 2.0 * late + 0.0003));
    sSpinMargin = std::min(sSpinMargin, kSpinMarginMax);
}
}  // namespace

void ZKFrameRateControllerSetSleep(bool allowed) { sSleepAllowed = allowed; }

void ZKFrameRateControllerSetClock(ZKClockCounterFn counter, ZKClockFrequencyFn frequency) {
    sCounter = counter ? counter : PlatformCounter;
    sFrequency = frequency ? frequency : PlatformFrequency;
}

void ZKFrameRateControllerInit(unsigned int frameRate) {
    gZKFrameCounter = 0;
    gZKFrameRateMax = static_cast<double>(frameRate);
    gZKFrameRate = gZKFrameRateMax;
    gZKFrameTimeMin = MinFrameTime(gZKFrameRateMax);
    gZKFrameTime = gZKFrameTimeMin;
    gZKFrameTimeStart = sCounter();
}

void ZKFrameRateControllerReset() {
    gZKFrameCounter = 0;
    gZKFrameRate = gZKFrameRateMax;
    gZKFrameTimeMin = MinFrameTime(gZKFrameRateMax);
    gZKFrameTime = gZKFrameTimeMin;
}

void ZKFrameRateControllerStart() {
    gZKCounterFrequency = sFrequency();
    gZKSecondsPerCount = 1.0 / static_cast<double>(gZKCounterFrequency);
    gZKFrameTimeStart = sCounter();
}

void ZKFrameRateControllerEnd() {
    bool firstPoll = true;
#ifdef __EMSCRIPTEN__
    // The page shows a frame and delivers input only between frame callbacks, so every frame waits
    // for one after its work; the rest of the minimum is spun as below (callbacks come at the
    // display's rate).
    if (sCounter == PlatformCounter) {
        sWorkTime = static_cast<double>(sCounter() - gZKFrameTimeStart) * gZKSecondsPerCount;
        firstPoll = false;
        ZKWebAwaitFrame();
    }
#endif
    // Sleep while the frame has far to go, spin near its end: a sleep overshoots by the scheduler's
    // granularity, so the last stretch is polled and the frame ends exactly where spinning ends it.
    do {
        gZKFrameTimeEnd = sCounter();
        gZKFrameTime = static_cast<double>(gZKFrameTimeEnd - gZKFrameTimeStart) * gZKSecondsPerCount;
        if (firstPoll) {
            sWorkTime = gZKFrameTime;
            firstPoll = false;
        }
        if (gZKFrameTimeMin > gZKFrameTime) SleepMostOf(gZKFrameTimeMin - gZKFrameTime);
    } while (gZKFrameTimeMin > gZKFrameTime);
    gZKFrameRate = 1.0 / gZKFrameTime;
    ++gZKFrameCounter;
}

double ZKFrameRateControllerGetFrameTime() { return gZKFrameTime; }

unsigned int ZKFrameRateControllerGetFrameCount() { return gZKFrameCounter; }
double ZKFrameRateControllerGetWorkTime() { return sWorkTime; }

double ZKGetTime(double* pTime) {
    const int64_t f = sFrequency();
    const int64_t c = sCounter();
    // Whole seconds split off first, so large counter values keep their sub-second digits.
    const int64_t q = c / f;
    const int64_t r = c - q * f;
    const double t = static_cast<double>(r) / static_cast<double>(f) + static_cast<double>(q);
    if (pTime) *pTime = t;
    return t;
}
