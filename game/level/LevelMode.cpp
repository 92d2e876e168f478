// LevelMode.cpp -- the challenges of every level, endless, the run of the day and its choice by date.
#include "LevelMode.h"

#include <climits>
#include <cstring>
#include <ctime>

#include "Globals.h"
#include "Levels.h"
#include "WaveSpawner.h"

LevelMode gLevelMode;
LevelMode gPlayMode;

namespace {

// One twist: its text and the parameters it changes, nothing else.
struct Twist {
    ChallengeInfo info;
    void (*apply)(LevelMode&);
};

// The sieges that also make their monsters sturdier or swifter.
template <int HealthPercent>
void SiegeOfHealth(LevelMode& m) {
    m.strikeFromNextTile = true;
    m.monsterHealthPercent = HealthPercent;
}
template <int SpeedPercent>
void SiegeOfSpeed(LevelMode& m) {
    m.strikeFromNextTile = true;
    m.monsterSpeedPercent = SpeedPercent;
}

const Twist kCracked = {{"cracked-crystal", "Cracked Crystal", "The crystal starts with a third of its health."},
                        [](LevelMode& m) { m.crystalHealth = 33; }};
const Twist kHalfCracked = {{"cracked-crystal", "Cracked Crystal", "The crystal starts with half its health."},
                            [](LevelMode& m) { m.crystalHealth = 50; }};
const Twist kChipped = {{"chipped-crystal", "Chipped Crystal", "The crystal starts with three-fifths of its health."},
                        [](LevelMode& m) { m.crystalHealth = 60; }};
const Twist kLoneArchers = {{"lone-archers", "Lone Archers",
                             "Towers cannot be merged, and monsters have a fifth more health."},
                            [](LevelMode& m) {
                                m.merging = false;
                                m.monsterHealthPercent = 120;
                            }};
const Twist kScarce = {{"scarce-timber", "Scarce Timber", "No tower comes with the waves: only the first one."},
                       [](LevelMode& m) {
                           m.startTowers = 1;
                           m.towersPerWave = 0;
                       }};
// Speed alone barely tells: a fast monster stalls beside the crystal as a slow one does. So the swift
// strike from there.
const Twist kSwiftSiege = {{"swift-feet", "Swift Feet",
                            "Monsters three-quarters again as fast strike the crystal from beside it."},
                           &SiegeOfSpeed<175>};
const Twist kSwiftestSiege = {{"swift-feet", "Swift Feet", "Monsters twice as fast strike the crystal from beside it."},
                              &SiegeOfSpeed<200>};
const Twist kIronHides = {{"iron-hides", "Iron Hides", "Monsters have six times their health."},
                          [](LevelMode& m) { m.monsterHealthPercent = 600; }};
const Twist kSiege = {{"siege", "Siege", "Monsters beside the crystal strike it from there."},
                      [](LevelMode& m) { m.strikeFromNextTile = true; }};
const Twist kStrongSiege = {{"siege", "Siege",
                             "Monsters of two-fifths more health strike the crystal from beside it."},
                            &SiegeOfHealth<140>};
const Twist kStrongerSiege = {{"siege", "Siege",
                               "Monsters of half again their health strike the crystal from beside it."},
                              &SiegeOfHealth<150>};
const Twist kStubbornSiege = {{"stubborn-siege", "Stubborn Siege",
                               "Monsters of three times their health strike the crystal from beside it."},
                              &SiegeOfHealth<300>};
const Twist kStubbornerSiege = {{"stubborn-siege", "Stubborn Siege",
                                 "Monsters of four times their health strike the crystal from beside it."},
                                &SiegeOfHealth<400>};
const Twist kCrackedSiege = {{"cracked-siege", "Cracked Siege",
                              "A crystal at a tenth of its health, struck from the tiles beside it."},
                             [](LevelMode& m) {
                                 m.strikeFromNextTile = true;
                                 m.crystalHealth = 10;
                             }};
const Twist kThreeKings = {{"three-kings", "Three Kings", "A fourth wave brings three goblin kings."},
                           [](LevelMode& m) { m.extraWaveBosses = 3; }};
const Twist kTwinBosses = {{"twin-bosses", "Twin Bosses", "A fourth wave brings two bosses."},
                           [](LevelMode& m) { m.extraWaveBosses = 2; }};
const Twist kBossReturns = {{"boss-returns", "The Boss Returns", "A fourth wave brings the boss again."},
                            [](LevelMode& m) { m.extraWaveBosses = 1; }};

// Each level's challenges, in the order the mode panel lists them; ids are kept in records and
// replays, so a row may be added but never renamed or reordered. Each is harder than its plain level
// for the bench's bot and still won by it (docs/modes.md).
struct LevelChallenges {
    int count;
    const Twist* twists[kMaxChallenges];
};

const LevelChallenges kChallenges[kLevelCount] = {
    {3, {&kThreeKings, &kStubbornerSiege, &kCrackedSiege}},
    {4, {&kHalfCracked, &kSwiftSiege, &kStrongSiege, &kTwinBosses}},
    {3, {&kCracked, &kStubbornSiege, &kScarce}},
    {4, {&kCracked, &kIronHides, &kStubbornSiege, &kScarce}},
    {4, {&kChipped, &kBossReturns, &kSwiftestSiege, &kStrongerSiege}},
    {4, {&kChipped, &kBossReturns, &kSiege, &kLoneArchers}},
};

const ChallengeInfo kNoChallenge = {"", "", ""};

const Twist* TwistOf(int level, int index) {
    if (level < 1 || level > kLevelCount) return nullptr;
    const LevelChallenges& row = kChallenges[level - 1];
    return index >= 0 && index < row.count ? row.twists[index] : nullptr;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month and day taken as given).
long DaysFromCivil(int year, int month, int day) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long>(era) * 146097L + doe - 719468L;
}

// A well-spread 32-bit mix, so neighbouring days share nothing.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

bool SameMode(const LevelMode& a, const LevelMode& b) {
    return a.kind == b.kind && a.challenge == b.challenge && a.crystalHealth == b.crystalHealth &&
           a.merging == b.merging && a.startTowers == b.startTowers && a.towersPerWave == b.towersPerWave &&
           a.monsterSpeedPercent == b.monsterSpeedPercent && a.monsterHealthPercent == b.monsterHealthPercent &&
           a.strikeFromNextTile == b.strikeFromNextTile && a.extraWaveBosses == b.extraWaveBosses &&
           a.endless == b.endless && a.offers == b.offers && a.steadyFire == b.steadyFire &&
           a.walkAtWalls == b.walkAtWalls && a.seeded == b.seeded &&
           a.seed == b.seed;
}

int ChallengeCount(int level) { return level >= 1 && level <= kLevelCount ? kChallenges[level - 1].count : 0; }

const ChallengeInfo& ChallengeOf(int level, int index) {
    const Twist* twist = TwistOf(level, index);
    return twist != nullptr ? twist->info : kNoChallenge;
}

int ChallengeIndex(int level, const char* id) {
    if (id == nullptr) return -1;
    for (int i = 0; i < ChallengeCount(level); ++i) {
        if (std::strcmp(ChallengeOf(level, i).id, id) == 0) return i;
    }
    return -1;
}

LevelMode PlainMode() { return LevelMode(); }

LevelMode ChallengeMode(int level, int index) {
    const Twist* twist = TwistOf(level, index);
    if (twist == nullptr) return PlainMode();
    LevelMode mode;
    mode.kind = MODE_CHALLENGE;
    mode.challenge = index;
    twist->apply(mode);
    return mode;
}

LevelMode EndlessMode(int level) {
    LevelMode mode;
    if (level < 1 || level > kLevelCount) return mode;
    mode.kind = MODE_ENDLESS;
    mode.endless = true;
    mode.offers = true;
    // Without it the crystal only ever falls to bosses: the waves stall beside it.
    mode.strikeFromNextTile = true;
    // A tower's timer filling once for every monster in its range makes a crowd its own undoing:
    // past a few waves the arrows outgrow any wave (and fill the screen with sparks).
    mode.steadyFire = true;
    // A full board can leave monsters swaying between two tiles out of every tower's reach, forever.
    mode.walkAtWalls = true;
    return mode;
}

DailyRun DailyRunOf(int year, int month, int day) {
    DailyRun run;
    run.year = year;
    run.month = month;
    run.day = day;
    const uint32_t h = Mix(static_cast<uint32_t>(DaysFromCivil(year, month, day)) ^ 0x51ed2701U);
    run.level = 1 + static_cast<int>(h % kLevelCount);
    run.challenge = static_cast<int>((h / kLevelCount) % static_cast<uint32_t>(ChallengeCount(run.level)));
    run.seed = Mix(h + 0x9e3779b9U);
    return run;
}

DailyRun DailyRunToday() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    return DailyRunOf(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

LevelMode DailyMode(const DailyRun& run) {
    LevelMode mode = ChallengeMode(run.level, run.challenge);
    mode.kind = MODE_DAILY;
    mode.offers = true;
    mode.seeded = true;
    mode.seed = run.seed;
    return mode;
}

int FixedWaves(const LevelMode& mode) { return 3 + (mode.extraWaveBosses > 0 ? 1 : 0); }

int LastWave(const LevelMode& mode) { return mode.endless ? INT_MAX : FixedWaves(mode); }

int EndlessWavesCleared() {
    // A wave is cleared once its countdown to the next runs; a wave in progress is not.
    const int cleared = gCountdownActive ? gWaveNumber : gWaveNumber - 1;
    return cleared > 0 ? cleared : 0;
}
