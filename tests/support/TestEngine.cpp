// TestEngine.cpp -- starts the real engine once per test process.
#include "TestEngine.h"

#include <cstdio>
#include <cstdlib>

#include "zorvik/ZKSystem.h"

// Keeps the result of the one start attempt in a static: -1 is not tried, 0 failed, 1 running, so
// a failed start is not repeated.
bool TestEngineStart() {
    static int started = -1;
#ifdef ZK_TEST_ENGINE_HEADLESS
    if (started < 0) {
        ZKSysSetHeadless(true);
        started = ZKSysInit(800, 600, 0, 0) ? 1 : 0;
    }
#endif
    // Passed over after a headless attempt, even a failed one.
    if (started < 0) {
        if (!std::getenv("DISPLAY")) {
            std::printf("TestEngineStart: no DISPLAY; run the test under scripts/test-env.sh\n");
            started = 0;
        } else {
            started = ZKSysInit(800, 600, 0, 0) ? 1 : 0;
        }
    }
    return started == 1;
}
