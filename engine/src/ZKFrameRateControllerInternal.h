// ZKFrameRateControllerInternal.h -- clock seam of the frame-rate controller, for tests.
#pragma once

#include <cstdint>

// Counter reading and counts per second, as the platform's high-resolution counter gives them.
using ZKClockCounterFn = int64_t (*)();
using ZKClockFrequencyFn = int64_t (*)();

// Replaces the counter the controller and ZKGetTime read. Either argument null puts the platform
// counter back for that query.
void ZKFrameRateControllerSetClock(ZKClockCounterFn counter, ZKClockFrequencyFn frequency);
