// BenchScene.cpp -- engine start and board scenes for the level benchmarks.
#include "BenchScene.h"

#include <unistd.h>

#include <string>

#include "Crystal.h"
#include "Overlays.h"
#include "Tower.h"
#include "zorvik/ZKSystem.h"

const int kBenchMonsterTiles[30] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 19, 20, 29, 30,
                                    39, 40, 49, 60, 69, 70, 79, 80, 89, 90, 92, 94, 96, 98, 99};

bool BenchEngineStart() {
    // -1 means not tried yet. A failed start is stored as 0, so later calls return false without
    // trying again.
    static int started = -1;
    if (started < 0) {
        // The game finds its images under ./Resources.
        const std::string resources = ZK_RESOURCES_DIR;
        // Cuts the last path component: "/game/Resources" gives "/game". With no slash, rfind
        // returns npos and the whole string is kept.
        const std::string top = resources.substr(0, resources.rfind('/'));
        started = chdir(top.c_str()) == 0 && ZKSysInit(800, 600, 0, 0) != 0 ? 1 : 0;
        if (started == 1) {
            ZKToogleFullScreen(true);
            for (int i = 0; i < 10; ++i) {
                ZKSysFrameStart();
                ZKSysFrameEnd();
                usleep(20000);
            }
        }
    }
    return started == 1;
}

void BenchPlaceTowerRing() {
    const int ring[10] = {33, 35, 37, 43, 47, 63, 65, 67, 74, 76};
    for (int index : ring) {
        PlaceTower(*gTiles[index], TILE_TOWER_TIER1);
    }
}

bool BenchEngineStartWithOverlays() {
    // The comma operator discards OverlaysLoad's result and yields true; a failed engine start
    // skips the load.
    static const bool started = BenchEngineStart() && (OverlaysLoad(), true);
    return started;
}

void BenchKeepAlive() {
    gCrystal->health = kBenchHealth;
    for (auto& m : gWaveSpawner.monsters) {
        // Monsters at zero health or below are skipped, since a refill would bring them back to
        // life.
        if (m->health > 0) m->health = kBenchHealth;
    }
}
