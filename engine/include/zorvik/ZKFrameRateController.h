// ZKFrameRateController.h -- frame cap by busy wait on the high-resolution counter, and frame time.
#pragma once

#include <cstdint>

// Module state, readable by the engine; only the functions below write it.
extern double gZKFrameRateMax;        // target frames per second (0 = no cap)
extern double gZKFrameRate;           // rate of the last completed frame
extern double gZKFrameTimeMin;        // 1 / target, or 0
extern double gZKFrameTime;           // seconds of the last completed frame
extern uint32_t gZKFrameCounter;      // frames completed since Init or Reset (wraps)
extern int64_t gZKFrameTimeStart;     // counter at Start
extern int64_t gZKFrameTimeEnd;       // counter at the last poll of End
extern int64_t gZKCounterFrequency;   // counts per second, re-read at every Start
extern double gZKSecondsPerCount;     // 1 / frequency; 0 until the first Start

// Once at engine start: fixes the target rate (0 = no cap), counter to 0, frame time to 1 / rate.
void ZKFrameRateControllerInit(unsigned int frameRate);
// Counter to 0, frame time and rate back to their nominal values; the target is kept.
void ZKFrameRateControllerReset();
// First thing of every frame: re-reads the frequency and takes the start count.
void ZKFrameRateControllerStart();
// Last thing of every frame (after the swap): spins until the frame has lasted 1 / target, then
// records its length (unclamped) and counts it. Must follow a Start.
void ZKFrameRateControllerEnd();
// Seconds of the last completed frame; 1 / target right after Init or Reset.
double ZKFrameRateControllerGetFrameTime();
// Frames completed since Init or Reset.
unsigned int ZKFrameRateControllerGetFrameCount();
// Seconds of the last completed frame spent before its wait for the cap (from Start to the
// moment End began waiting): the frame's own work.
double ZKFrameRateControllerGetWorkTime();

// Current counter reading in seconds, full sub-second precision; also stored through pTime when
// it is not null.
double ZKGetTime(double* pTime);
