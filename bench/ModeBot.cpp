// ModeBot.cpp -- a player bot that plays every level and mode headless through the game's own loop:
//   build/bench/mode_bot [SEEDS [JOBS [fixed|endless]]]   the table: win rate and mean stars per level and mode, and the
//                                           endless waves cleared (run from the build folder)
//   build/bench/mode_bot --keep DIR         one winning replay of every challenge into DIR
//   build/bench/mode_bot --idle SEEDS      every challenge with no input: fails if any is won
//   build/bench/mode_bot --try LEVEL SEEDS key=value...   a trial mode for tuning, with and without input
//   build/bench/mode_bot --one LEVEL MODE SEED [OUT]   one attempt (MODE: plain, endless, daily or a
//                                           challenge id), recorded into OUT when given
// The bot holds the mouse as a player would: it drags the tower farthest from where it wants towers
// onto the best free tile near the crystal, merges twin first-tier towers onto the one nearer the
// crystal, and between the waves of endless takes a tower before quick arrows, and mends a weak crystal.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Crystal.h"
#include "GameStateManager.h"
#include "Globals.h"
#include "LevelMode.h"
#include "LevelOffers.h"
#include "Levels.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Replay.h"
#include "Scores.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

// Long enough for any fixed level; endless ends when its crystal falls.
constexpr int kFrameLimit = 60 * 60 * 30;
// The ring the bot wants its towers on: around the crystal, leaving the monsters a way in.
constexpr float kWantedDistance = 95.0f;

struct Result {
    bool won = false;
    bool lost = false;
    int stars = 0;
    int waves = 0;
    int frames = 0;
};

// The bot's hand: a drag or a click, one input frame after another.
struct Hand {
    std::vector<ZKInputFrame> queue;
    ZKInputFrame now{};
    int reading = 0;  // frames spent reading the offer cards
};
// A player reads the cards for a second or two before picking.
constexpr int kReadingFrames = 90;
Hand sHand;
// An attempt with no input at all: what the challenge's rules do on their own.
bool sIdle = false;

ZKInputFrame At(ZKVec2 world, bool down) {
    ZKInputFrame f{};
    f.cursorX = static_cast<int>(std::lround(world.x)) + 400;
    f.cursorY = 300 - static_cast<int>(std::lround(world.y));
    if (down) f.down[ZK_VK_LBUTTON >> 3] |= static_cast<unsigned char>(1u << (ZK_VK_LBUTTON & 7));
    return f;
}

float CrystalDistance(const Tile& t) {
    const ZKVec2 c = gTiles[kCrystalTile]->position;
    return std::hypot(t.position.x - c.x, t.position.y - c.y);
}

float Score(const Tile& t) { return std::fabs(CrystalDistance(t) - kWantedDistance); }

const Tile* BestFreeTile() {
    const Tile* best = nullptr;
    for (const auto& t : gTiles) {
        if (t->state != TILE_FREE) continue;
        if (best == nullptr || Score(*t) < Score(*best)) best = t.get();
    }
    return best;
}

void Drag(const Tile& from, const Tile& to) {
    sHand.queue.push_back(At(from.position, false));
    sHand.queue.push_back(At(from.position, true));
    sHand.queue.push_back(At(to.position, true));
    sHand.queue.push_back(At(to.position, false));
    sHand.queue.push_back(At(to.position, false));
}

void Click(ZKVec2 at) {
    sHand.queue.push_back(At(at, false));
    sHand.queue.push_back(At(at, true));
    sHand.queue.push_back(At(at, false));
}

bool Merge() {
    if (!gPlayMode.merging) return false;
    const Tile* keep = nullptr;
    const Tile* bring = nullptr;
    for (const auto& a : gTiles) {
        if (a->state != TILE_TOWER_TIER1) continue;
        if (keep == nullptr || Score(*a) < Score(*keep)) keep = a.get();
    }
    for (const auto& b : gTiles) {
        if (b->state != TILE_TOWER_TIER1 || b.get() == keep) continue;
        if (bring == nullptr || Score(*b) > Score(*bring)) bring = b.get();
    }
    if (keep == nullptr || bring == nullptr) return false;
    Drag(*bring, *keep);
    return true;
}

bool Move() {
    const Tile* best = BestFreeTile();
    if (best == nullptr) return false;
    const Tile* worst = nullptr;
    for (const auto& t : gTiles) {
        if (t->state != TILE_TOWER_TIER1 && t->state != TILE_TOWER_TIER2) continue;
        if (worst == nullptr || Score(*t) > Score(*worst)) worst = t.get();
    }
    if (worst == nullptr || Score(*worst) < Score(*best) + 20.0f) return false;
    Drag(*worst, *best);
    return true;
}

void Offer() {
    if (gOffers.picked >= 0) {
        if (const Tile* best = BestFreeTile()) Click(best->position);
        return;
    }
    const bool weak = gCrystal && gCrystal->health < 50;
    const OfferKind order[] = {weak ? OFFER_MEND : OFFER_GREAT_TOWER, OFFER_GREAT_TOWER, OFFER_TOWER,
                               OFFER_QUICK_ARROWS, OFFER_MEND};
    for (const OfferKind want : order) {
        for (int i = 0; i < kOfferChoices; ++i) {
            if (gOffers.kinds[i] != want) continue;
            const BoundingBox b = OfferCardBox(i);
            Click({(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f});
            return;
        }
    }
}

// The input of the coming frame, from the rules as the last frame left them.
ZKInputFrame NextInput() {
    if (!sIdle && sHand.queue.empty() && gCurrentState == STATE_LEVEL && !gLevelWon && !gLevelLost && !gPaused &&
        !gTiles.empty()) {
        if (gOffers.open) {
            if (++sHand.reading == kReadingFrames) {
                if (std::getenv("QM_BOT_DEBUG")) std::fprintf(stderr, "offers read at wave %d\n", gWaveNumber);
                Offer();
                sHand.reading = 0;
            }
        } else if (!Merge()) {
            Move();
        }
    }
    if (!sHand.queue.empty()) {
        sHand.now = sHand.queue.front();
        sHand.queue.erase(sHand.queue.begin());
    } else {
        std::memset(sHand.now.down, 0, sizeof sHand.now.down);
    }
    return sHand.now;
}

Result Play(int level, const LevelMode& mode, uint32_t seed, const char* record) {
    if (record != nullptr && !ReplayRecordTo(record)) std::exit(1);
    sHand = Hand{};
    ZKRandSeed(seed);
    gLevelMode = mode;
    gCurrentLevel = level;
    gLevelWon = gLevelLost = gPaused = false;
    gStarsEarned = 0;
    gBossDefeated = false;
    gCurrentState = gNextState = STATE_LEVEL;
    gDeltaTime = 1.0f / 60.0f;
    GameLoopOps ops = GameFrameOps();
    const auto frameStart = ops.frameStart;
    Result r;
    int endedAt = -1;
    ops.frameStart = [&] {
        ++r.frames;
        if (endedAt < 0 && (gLevelWon || gLevelLost)) {
            endedAt = r.frames;
            r.won = gLevelWon;
            r.lost = gLevelLost;
            r.stars = gLevelWon ? gStarsEarned : 0;
            r.waves = EndlessWavesCleared();
        }
        // A second on the end panel, as a player would see it, then out.
        if ((endedAt >= 0 && r.frames > endedAt + 60) || r.frames >= kFrameLimit) gNextState = STATE_QUIT;
        if (std::getenv("QM_BOT_DEBUG") && r.frames % 3000 == 0) {
            std::fprintf(stderr, "frame %d wave %d countdown %d timer %f offers %d monsters %zu spawned %u/%u towers %zu crystal %d\n", r.frames, gWaveNumber, gCountdownActive, gCountdownTimer, gOffers.open, gWaveSpawner.monsters.size(), gWaveSpawner.regularSpawned, gWaveSpawner.regularCount, gTowers.size(), gCrystal ? gCrystal->health : -1);
            for (auto& m : gWaveSpawner.monsters) std::fprintf(stderr, "  m %f %f h %d stuck %d\n", m->position.x, m->position.y, m->health, m->stuckFrames);
        }
        if (endedAt < 0 && gCurrentState == STATE_LEVEL) r.waves = EndlessWavesCleared();
        const ZKInputFrame input = NextInput();
        ZKInputSetPlayback(&input);
        frameStart();
    };
    ops.frameTime = [] { return 1.0 / 60.0; };
    GameStateLoop(ops);
    ZKInputSetPlayback(nullptr);
    if (record != nullptr) ReplayStopRecording();
    gLevelMode = PlainMode();
    return r;
}

struct Job {
    int level;
    int challenge;  // -1 plain, -2 endless
};

LevelMode ModeOf(const Job& j) {
    if (j.challenge == -1) return PlainMode();
    if (j.challenge == -2) return EndlessMode(j.level);
    return ChallengeMode(j.level, j.challenge);
}

std::string NameOf(const Job& j) {
    if (j.challenge == -1) return "plain";
    if (j.challenge == -2) return "endless";
    return ChallengeOf(j.level, j.challenge).id;
}

// One row of the table, as a line the parent prints in order.
std::string RunJob(const Job& j, int seeds) {
    int wins = 0, stars = 0, waves = 0, bestWaves = 0, fell = 0;
    std::vector<int> cleared;
    for (int s = 1; s <= seeds; ++s) {
        const Result r = Play(j.level, ModeOf(j), uint32_t(s), nullptr);
        wins += r.won ? 1 : 0;
        fell += r.lost ? 1 : 0;
        stars += r.stars;
        waves += r.waves;
        cleared.push_back(r.waves);
        if (r.waves > bestWaves) bestWaves = r.waves;
    }
    std::sort(cleared.begin(), cleared.end());
    const double median = seeds % 2 != 0 ? cleared[size_t(seeds / 2)]
                                         : 0.5 * (cleared[size_t(seeds / 2 - 1)] + cleared[size_t(seeds / 2)]);
    char line[200];
    if (j.challenge == -2) {
        std::snprintf(line, sizeof line, "| %d | %s | - | - | %.1f (median %.1f, best %d; crystal fell in %d) | %d |",
                      j.level, NameOf(j).c_str(), double(waves) / seeds, median, bestWaves, fell, seeds);
    } else {
        std::snprintf(line, sizeof line, "| %d | %s | %.0f%% | %.2f | - | %d |", j.level, NameOf(j).c_str(),
                      100.0 * wins / seeds, double(stars) / seeds, seeds);
    }
    return line;
}

int Table(int seeds, int jobsAtOnce, const std::string& only) {
    std::vector<Job> jobs;
    for (int level = 1; level <= kLevelCount; ++level) {
        if (only != "endless") {
            jobs.push_back({level, -1});
            for (int c = 0; c < ChallengeCount(level); ++c) jobs.push_back({level, c});
        }
        if (only != "fixed") jobs.push_back({level, -2});
    }
    std::vector<std::string> lines(jobs.size());
    struct Child {
        pid_t pid;
        int fd;
        size_t job;
    };
    std::vector<Child> running;
    size_t next = 0;
    auto reap = [&](Child c) {
        char buf[256];
        std::string out;
        ssize_t n;
        while ((n = read(c.fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        close(c.fd);
        waitpid(c.pid, nullptr, 0);
        lines[c.job] = out;
    };
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && int(running.size()) < jobsAtOnce) {
            int fds[2];
            if (pipe(fds) != 0) return 1;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const std::string line = RunJob(jobs[next], seeds);
                if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
                _exit(0);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next++});
        }
        reap(running.front());
        running.erase(running.begin());
    }
    std::printf("| level | mode | win rate | mean stars | endless waves cleared | seeds |\n");
    std::printf("| --- | --- | --- | --- | --- | --- |\n");
    for (const std::string& l : lines) std::printf("%s\n", l.c_str());
    return 0;
}

int Keep(const std::string& dir) {
    for (int level = 1; level <= kLevelCount; ++level) {
        for (int c = 0; c < ChallengeCount(level); ++c) {
            const Job j{level, c};
            for (uint32_t seed = 1; seed <= 200; ++seed) {
                if (!Play(level, ModeOf(j), seed, nullptr).won) continue;
                const std::string path = dir + "/level" + std::to_string(level) + "-" + NameOf(j) + ".qmreplay";
                const Result r = Play(level, ModeOf(j), seed, path.c_str());
                std::printf("%s: seed %u, %s with %d stars\n", path.c_str(), seed, r.won ? "won" : "NOT won", r.stars);
                break;
            }
        }
    }
    return 0;
}

// Every challenge with no input on seeds 1 to SEEDS: the attempts that won anyway (none should).
int Idle(int seeds) {
    sIdle = true;
    int won = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        for (int c = 0; c < ChallengeCount(level); ++c) {
            for (int s = 1; s <= seeds; ++s) {
                if (!Play(level, ChallengeMode(level, c), uint32_t(s), nullptr).won) continue;
                std::printf("level %d %s seed %d: won with no input\n", level, ChallengeOf(level, c).id, s);
                ++won;
            }
        }
    }
    sIdle = false;
    std::printf("%d attempts with no input won a challenge (seeds 1 to %d)\n", won, seeds);
    return won == 0 ? 0 : 1;
}

int One(int level, const std::string& name, uint32_t seed, const char* out) {
    LevelMode mode = PlainMode();
    if (name == "endless") {
        mode = EndlessMode(level);
    } else if (name == "daily") {
        const DailyRun run = DailyRunToday();
        level = run.level;
        mode = DailyMode(run);
    } else if (name != "plain") {
        const int c = ChallengeIndex(level, name.c_str());
        if (c < 0) {
            std::fprintf(stderr, "no challenge %s on level %d\n", name.c_str(), level);
            return 2;
        }
        mode = ChallengeMode(level, c);
    }
    const Result r = Play(level, mode, seed, out);
    std::printf("level %d %s seed %u: %s, %d stars, %d waves cleared, %d frames\n", level, name.c_str(), seed,
                r.won ? "won" : "not won", r.stars, r.waves, r.frames);
    return 0;
}

// A trial mode for tuning: key=value pairs over the plain one (crystal, merge, start, perwave, speed, health,
// siege, bosses, steady, walk), each played also with no input on the same seeds.
int Try(int level, int seeds, int argc, char** argv) {
    LevelMode mode = ChallengeMode(level, 0);
    mode = PlainMode();
    mode.kind = MODE_CHALLENGE;
    for (int i = 0; i < argc; ++i) {
        const std::string kv = argv[i];
        const size_t eq = kv.find('=');
        const std::string k = kv.substr(0, eq);
        const int v = std::atoi(kv.c_str() + eq + 1);
        if (k == "crystal") mode.crystalHealth = v;
        if (k == "merge") mode.merging = v != 0;
        if (k == "start") mode.startTowers = unsigned(v);
        if (k == "perwave") mode.towersPerWave = unsigned(v);
        if (k == "speed") mode.monsterSpeedPercent = v;
        if (k == "health") mode.monsterHealthPercent = v;
        if (k == "siege") mode.strikeFromNextTile = v != 0;
        if (k == "bosses") mode.extraWaveBosses = unsigned(v);
        if (k == "steady") mode.steadyFire = v != 0;
        if (k == "walk") mode.walkAtWalls = v != 0;
    }
    int wins = 0, stars = 0, idleWins = 0;
    for (int s = 1; s <= seeds; ++s) {
        const Result r = Play(level, mode, uint32_t(s), nullptr);
        wins += r.won;
        stars += r.stars;
        sIdle = true;
        idleWins += Play(level, mode, uint32_t(s), nullptr).won;
        sIdle = false;
    }
    std::printf("level %d:", level);
    for (int i = 0; i < argc; ++i) std::printf(" %s", argv[i]);
    std::printf(": %.0f%% won, %.2f stars; with no input %d of %d won\n", 100.0 * wins / seeds, double(stars) / seeds,
                idleWins, seeds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ZKSysSetHeadless(true);
    ZKSysInit(800, 600, 0, 0);
    OverlaysLoad();
    GameRegisterStates();
    gScoresReadOnly = true;
    int code = 0;
    if (argc >= 3 && std::strcmp(argv[1], "--keep") == 0) {
        code = Keep(argv[2]);
    } else if (argc >= 3 && std::strcmp(argv[1], "--idle") == 0) {
        code = Idle(std::atoi(argv[2]));
    } else if (argc >= 4 && std::strcmp(argv[1], "--try") == 0) {
        code = Try(std::atoi(argv[2]), std::atoi(argv[3]), argc - 4, argv + 4);
    } else if (argc >= 5 && std::strcmp(argv[1], "--one") == 0) {
        code = One(std::atoi(argv[2]), argv[3], uint32_t(std::strtoul(argv[4], nullptr, 10)), argc > 5 ? argv[5] : nullptr);
    } else {
        const int seeds = argc > 1 ? std::atoi(argv[1]) : 100;
        const int jobs = argc > 2 ? std::atoi(argv[2]) : 6;
        code = Table(seeds > 0 ? seeds : 100, jobs > 0 ? jobs : 1, argc > 3 ? argv[3] : "");
    }
    OverlaysFree();
    ZKSysExit();
    return code;
}
