// ZKFrameRateControllerInternal.h -- clock seam of the frame-rate controller, for tests.
#pragma once

#include <cstdint>

// Counter reading and counts per second, as the platform's high-resolution counter gives them.
using ZKClockCounterFn = int64_t (*)();
using ZKClockFrequencyFn = int64_t (*)();

// Replaces the counter the controller and ZKGetTime read. Either argument null puts the platform
// counter back for that query.
void ZKFrameRateControllerSetClock(ZKClockCounterFn counter, ZKClockFrequencyFn frequency);

// true (the default): End sleeps through all but the last moment of a frame (0.5 ms, more while wakes come
// late) and spins the rest; false:
// it spins the whole wait, as a pure busy-wait cap does (for measuring one against the other).
void ZKFrameRateControllerSetSleep(bool allowed);
