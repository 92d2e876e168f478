// FrameCapBench.cpp -- the 60-frame cap sleeping against spinning: frame times and the processor time it costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ZKFrameRateControllerInternal.h"
#include "zorvik/ZKFrameRateController.h"

namespace {

// A frame of `workMs` busy work, capped at 60; reports how far the frames ran past 1/60 s (median and
// 99th percentile, in microseconds). Processor time per frame is the benchmark's own CPU column.
void BM_FrameCap(benchmark::State& state) {
    const bool sleep = state.range(0) != 0;
    const double workMs = static_cast<double>(state.range(1));
    ZKFrameRateControllerSetSleep(sleep);
    ZKFrameRateControllerInit(60);
    std::vector<double> over;
    for (auto _ : state) {
        ZKFrameRateControllerStart();
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(workMs);
        while (std::chrono::steady_clock::now() < until) {
        }
        ZKFrameRateControllerEnd();
        over.push_back((ZKFrameRateControllerGetFrameTime() - 1.0 / 60.0) * 1e6);
    }
    std::sort(over.begin(), over.end());
    state.counters["over_median_us"] = over[over.size() / 2];
    state.counters["over_p99_us"] = over[std::min(over.size() - 1, over.size() * 99 / 100)];
    ZKFrameRateControllerSetSleep(true);
}
BENCHMARK(BM_FrameCap)
    ->ArgNames({"sleep", "work_ms"})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Args({0, 10})
    ->Args({1, 10})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
