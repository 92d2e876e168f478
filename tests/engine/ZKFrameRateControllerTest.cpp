// ZKFrameRateControllerTest.cpp -- the frame cap, its measured times and counts, and ZKGetTime.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "ZKFrameRateControllerInternal.h"
#include "zorvik/ZKFrameRateController.h"

namespace {

// A fake counter of 1000 counts per second that advances one count per reading, so every poll of
// the busy wait is visible; `sJump` adds a stall before the next reading.
int64_t sNow = 0;
int64_t sReads = 0;
int64_t sJump = 0;
int64_t sFrequency = 1000;
int64_t FakeCounter() {
    ++sReads;
    sNow += 1 + sJump;
    sJump = 0;
    return sNow;
}
int64_t FakeFrequency() { return sFrequency; }

class FrameRateControllerTest : public testing::Test {
protected:
    void SetUp() override {
        sNow = 1000000;
        sReads = 0;
        sJump = 0;
        sFrequency = 1000;
        ZKFrameRateControllerSetClock(FakeCounter, FakeFrequency);
    }
    void TearDown() override { ZKFrameRateControllerSetClock(nullptr, nullptr); }
};

TEST_F(FrameRateControllerTest, CappedFrameSpinsUntilMinimumAndReportsIt) {
    ZKFrameRateControllerInit(60);
    EXPECT_EQ(ZKFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 0u);

    ZKFrameRateControllerStart();
    sJump = 4;  // 5 ms of work
    sReads = 0;
    ZKFrameRateControllerEnd();
    // 5 counts of work, then one per poll up to 17, the first whole count at or above 16.667 ms.
    EXPECT_EQ(sReads, 13);
    EXPECT_DOUBLE_EQ(ZKFrameRateControllerGetFrameTime(), 0.017);
    EXPECT_DOUBLE_EQ(gZKFrameRate, 1.0 / 0.017);
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 1u);
    // The work ends at the first poll: 5 ms, not the capped 17.
    EXPECT_DOUBLE_EQ(ZKFrameRateControllerGetWorkTime(), 0.005);
}

TEST_F(FrameRateControllerTest, LongFrameEndsAfterOnePollUnclamped) {
    ZKFrameRateControllerInit(60);
    ZKFrameRateControllerStart();
    sJump = 1999;  // a two-second stall
    sReads = 0;
    ZKFrameRateControllerEnd();
    EXPECT_EQ(sReads, 1);
    EXPECT_DOUBLE_EQ(ZKFrameRateControllerGetFrameTime(), 2.0);
}

TEST_F(FrameRateControllerTest, RateZeroNeverWaits) {
    ZKFrameRateControllerInit(0);
    EXPECT_EQ(gZKFrameTimeMin, 0.0);
    EXPECT_EQ(ZKFrameRateControllerGetFrameTime(), 0.0);
    ZKFrameRateControllerStart();
    sReads = 0;
    ZKFrameRateControllerEnd();
    EXPECT_EQ(sReads, 1);
    EXPECT_DOUBLE_EQ(ZKFrameRateControllerGetFrameTime(), 0.001);
    ZKFrameRateControllerReset();
    EXPECT_EQ(ZKFrameRateControllerGetFrameTime(), 0.0);
}

TEST_F(FrameRateControllerTest, CountsFramesAndResetRestoresNominalValues) {
    ZKFrameRateControllerInit(60);
    for (int i = 0; i < 3; ++i) {
        ZKFrameRateControllerStart();
        sJump = 30;
        ZKFrameRateControllerEnd();
    }
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 3u);
    EXPECT_NE(ZKFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    ZKFrameRateControllerReset();
    EXPECT_EQ(ZKFrameRateControllerGetFrameCount(), 0u);
    EXPECT_EQ(ZKFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    EXPECT_EQ(gZKFrameRate, 60.0);
    EXPECT_EQ(gZKFrameRateMax, 60.0);
}

TEST_F(FrameRateControllerTest, GetTimeKeepsSubSecondDigitsOfLargeCounts) {
    sFrequency = 10000000;
    sNow = 123456789012345677;  // the next reading is ...678
    double stored = 0.0;
    const double t = ZKGetTime(&stored);
    EXPECT_EQ(t, stored);
    EXPECT_NEAR(t, 12345678901.2345678, 1e-6);
    sJump = 4999999;  // half a second later
    EXPECT_NEAR(ZKGetTime(nullptr), t + 0.5, 1e-6);
}

TEST(FrameRateControllerRealClockTest, CappedFrameLastsAtLeastOneSixtiethOfASecond) {
    ZKFrameRateControllerInit(60);
    const auto before = std::chrono::steady_clock::now();
    ZKFrameRateControllerStart();
    ZKFrameRateControllerEnd();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
    EXPECT_GE(took.count(), 1.0 / 60.0);
    EXPECT_GE(ZKFrameRateControllerGetFrameTime(), 1.0 / 60.0);
    EXPECT_LE(gZKFrameRate, 60.0);

    const double a = ZKGetTime(nullptr);
    const double b = ZKGetTime(nullptr);
    EXPECT_LE(a, b);
}

}  // namespace
