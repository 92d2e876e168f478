// GoldenTraceTest.cpp -- the level rules frame by frame against recorded traces of seeded runs
// with no input: a digest of the whole rule state after every frame's Update and Draw.
//
// Built twice: with a GL window, and (ZK_GOLDEN_HEADLESS) on the headless engine, against the same traces.
// The traces are the rules as they were first recorded and never change. To record them once:
//   ZK_GOLDEN_RECORD=1 scripts/test-env.sh build/tests/golden_trace_test
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameStateManager.h"
#include "Globals.h"
#include "Level.h"
#include "Overlays.h"
#include "Projectile.h"
#include "RuleDigest.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

#ifdef ZK_GOLDEN_HEADLESS
bool StartEngine() {
    static int started = -1;
    if (started < 0) {
        ZKSysSetHeadless(true);
        started = ZKSysInit(800, 600, 0, 0);
    }
    return started == 1;
}
#else
bool StartEngine() { return TestEngineStart(); }
#endif

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Beyond the longest level with no input; a finished level goes on being drawn for a while.
constexpr int kMaxFrames = 24000;
constexpr int kFramesAfterEnd = 300;

struct TraceCase {
    int level;
    unsigned int seed;
};
void PrintTo(const TraceCase& c, std::ostream* os) { *os << "level" << c.level << "_seed" << c.seed; }

std::string TracePath(const TraceCase& c) {
    return std::string(ZK_TEST_SOURCE_DIR) + "/tests/game/golden/level" + std::to_string(c.level) +
           "-seed" + std::to_string(c.seed) + ".trace";
}

// A digest a line, 16 hex digits, the frame's number implied by the line's.
std::vector<std::string> ReadTrace(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The level played by the state loop's steps with the cursor parked off the board, no button down.
std::vector<std::string> PlayWithoutInput(const TraceCase& c) {
    uitest::ResetLevelGlobals(kFrameSeconds);
    gCurrentLevel = c.level;
    // The spawner's frame counter runs on from level to level in a game; each trace starts it afresh.
    gWaveSpawner.frameCounter = 0.0f;
    gCountdownSeconds = 0;
    gLevelDrawer.animationCell = 0;
    ZKRandSeed(c.seed);

    std::vector<std::string> trace;
    uitest::InputFrame(-390.0f, -290.0f, false);
    GameStateLevelLoad();
    GameStateLevelInit();
    trace.push_back(Hex(LevelRuleDigest()));
    int endedAt = -1;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        uitest::InputFrame(-390.0f, -290.0f, false);
        if (!gPaused) GameStateLevelUpdate();
        GameStateLevelDraw();
        trace.push_back(Hex(LevelRuleDigest()));
        if (endedAt < 0 && (gLevelWon || gLevelLost)) endedAt = frame;
        if (endedAt >= 0 && frame - endedAt >= kFramesAfterEnd) break;
    }
    GameStateLevelFree();
    GameStateLevelUnload();
    gLevelWon = gLevelLost = gBossDefeated = false;
    gNextState = gCurrentState;
    return trace;
}

class GoldenTraceTest : public testing::TestWithParam<TraceCase> {
protected:
    void SetUp() override {
        if (!StartEngine()) GTEST_SKIP() << "no engine";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        OverlaysLoad();
    }
    void TearDown() override {
        OverlaysFree();
        ZKInputTestClear();
        folder_.reset();
    }
    std::unique_ptr<uitest::ScratchFolder> folder_;
};

TEST_P(GoldenTraceTest, EveryFrameMatchesTheRecordedRules) {
    const TraceCase& c = GetParam();
    const std::vector<std::string> trace = PlayWithoutInput(c);
    const char* record = std::getenv("ZK_GOLDEN_RECORD");
    if (record != nullptr && std::string(record) == "1") {
        std::ofstream out(TracePath(c));
        for (const auto& line : trace) out << line << '\n';
        GTEST_SKIP() << "recorded " << trace.size() << " frames into " << TracePath(c);
    }
    const std::vector<std::string> golden = ReadTrace(TracePath(c));
    ASSERT_FALSE(golden.empty()) << "no trace at " << TracePath(c);
    const size_t n = std::min(golden.size(), trace.size());
    for (size_t i = 0; i < n; ++i) {
        // Frame 0 is the state right after Init.
        ASSERT_EQ(trace[i], golden[i]) << "rule state differs from the recorded run at frame " << i;
    }
    EXPECT_EQ(trace.size(), golden.size()) << "the level ended at another frame";
}

const auto kTraceCases =
    testing::Values(TraceCase{1, 1u}, TraceCase{1, 2026u}, TraceCase{2, 1u}, TraceCase{2, 2026u}, TraceCase{3, 1u},
                    TraceCase{3, 2026u}, TraceCase{4, 1u}, TraceCase{4, 2026u}, TraceCase{5, 1u},
                    TraceCase{5, 2026u}, TraceCase{6, 1u}, TraceCase{6, 2026u});
std::string TraceName(const testing::TestParamInfo<TraceCase>& info) {
    return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
}
#ifdef ZK_GOLDEN_HEADLESS
INSTANTIATE_TEST_SUITE_P(Headless, GoldenTraceTest, kTraceCases, TraceName);
#else
INSTANTIATE_TEST_SUITE_P(Levels, GoldenTraceTest, kTraceCases, TraceName);
#endif

}  // namespace
