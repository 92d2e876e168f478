// MinimisedTest.cpp -- a minimised window draws nothing, yet every frame's rules and generator draws (the
// spark rolls of Draw) go on exactly as in the recorded run of the level.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Globals.h"
#include "Level.h"
#include "Overlays.h"
#include "Projectile.h"
#include "RuleDigest.h"
#include "TestEngine.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "ZKGraphicsInternal.h"
#include "ZKSystemInternal.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

// Replays level 1 with the recorded run's seed and compares a digest of the rule state after each
// frame. A generator draw skipped while minimised would shift later rolls and show up as a
// mismatch.
TEST(MinimisedTest, NothingIsDrawnButTheRulesMatchTheRecordedRunFrameByFrame) {
    if (!TestEngineStart()) GTEST_SKIP() << "no GL context";
    std::vector<std::string> golden;
    {
        std::ifstream in(std::string(ZK_TEST_SOURCE_DIR) + "/tests/game/golden/level1-seed1.trace");
        for (std::string line; std::getline(in, line);) golden.push_back(line);
    }
    ASSERT_GT(golden.size(), 1500u);
    uitest::ScratchFolder folder(true);
    OverlaysLoad();
    uitest::ResetLevelGlobals(1.0f / 60.0f);
    gCurrentLevel = 1;
    // These values outlive a level, so they are set by hand to start from the same point whatever
    // ran before.
    gWaveSpawner.frameCounter = 0.0f;
    gCountdownSeconds = 0;
    gLevelDrawer.animationCell = 0;
    // Seeded before Load, so that draws made while the level is built come from the same sequence.
    ZKRandSeed(1u);
    uitest::InputFrame(-390.0f, -290.0f, false);
    GameStateLevelLoad();
    GameStateLevelInit();
    uint32_t drawsWhileMinimised = 0;
    for (size_t frame = 0; frame + 1 < 1500; ++frame) {
        // Minimised from frame 200 to frame 1200, the stretch where arrows and their sparks fly.
        if (frame == 200) ZKSysTestWindowEvent(SDL_WINDOWEVENT_MINIMIZED, 0, 0);
        if (frame == 1200) ZKSysTestWindowEvent(SDL_WINDOWEVENT_RESTORED, 0, 0);
        const uint32_t before = gZKGfxCounters.meshDraws;
        uitest::InputFrame(-390.0f, -290.0f, false);
        if (!gPaused) GameStateLevelUpdate();
        GameStateLevelDraw();
        if (frame >= 200 && frame < 1200) {
            EXPECT_EQ(ZKSysIsMinimised(), 1);
            drawsWhileMinimised += gZKGfxCounters.meshDraws - before;
        }
        // Sixteen hex digits and the terminating zero.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(LevelRuleDigest()));
        ASSERT_EQ(digest, golden[frame + 1]) << "rule state differs from the recorded run at frame " << frame + 1;
    }
    EXPECT_EQ(drawsWhileMinimised, 0u);
    EXPECT_EQ(ZKSysIsMinimised(), 0);
    // Proves that the counter does count, so the zero above means something.
    EXPECT_GT(gZKGfxCounters.meshDraws, 0u);
    GameStateLevelFree();
    GameStateLevelUnload();
    OverlaysFree();
}

}  // namespace
