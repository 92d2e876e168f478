// MakeLongReplay.cpp -- records a long no-input level attempt headless, for timing --verify:
//   build/bench/make_long_replay LEVEL SEED FRAMES OUT   (run from the build folder)
// The level plays its waves to the end with nobody moving a tower; the rest of the frames show its
// end panel, as a player who left the game standing would record them.
#include <cstdio>
#include <cstdlib>

#include "GameStateManager.h"
#include "Globals.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Replay.h"
#include "Sound.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_long_replay LEVEL SEED FRAMES OUT\n");
        return 2;
    }
    const int level = std::atoi(argv[1]);
    const unsigned seed = unsigned(std::strtoul(argv[2], nullptr, 10));
    const int frames = std::atoi(argv[3]);
    ZKSysSetHeadless(true);
    ZKSysInit(800, 600, 0, 0);
    OverlaysLoad();
    GameRegisterStates();
    if (!ReplayRecordTo(argv[4])) return 1;
    ZKRandSeed(seed);
    gCurrentLevel = level;
    gCurrentState = gNextState = STATE_LEVEL;
    gDeltaTime = 1.0f / 60.0f;
    GameLoopOps ops = GameFrameOps();
    const auto frameStart = ops.frameStart;
    int frame = 0;
    int endedAt = -1;
    ops.frameStart = [&] {
        if (++frame >= frames) gNextState = STATE_QUIT;
        if (endedAt < 0 && (gLevelWon || gLevelLost)) endedAt = frame;
        frameStart();
    };
    ops.frameTime = [] { return 1.0 / 60.0; };
    GameStateLoop(ops);
    ReplayStopRecording();
    std::printf("%d frames of level %d, %s at frame %d\n", frame, level,
                gLevelWon ? "won" : (gLevelLost ? "lost" : "running"), endedAt);
    OverlaysFree();
    ZKSysExit();
    return 0;
}
