// LevelMode.h -- the ways to play a level: the plain level, its challenges, endless and the run of
// the day. A mode is a set of named parameters the rules read at Load; the plain level's are
// neutral, so with them every rule step is the plain game's.
#pragma once

#include <cstdint>

enum ModeKind : int {
    MODE_PLAIN = 0,
    MODE_CHALLENGE = 1,
    MODE_ENDLESS = 2,
    MODE_DAILY = 3,  // one level and one challenge of the day, with the day's seed
};

// The parameters. Each defaults to the plain level's value.
struct LevelMode {
    ModeKind kind = MODE_PLAIN;
    int challenge = -1;  // index into the level's challenges (MODE_CHALLENGE, MODE_DAILY); -1 none

    int crystalHealth = 100;          // the crystal's health at Init
    bool merging = true;              // false: a drop on a twin tower is refused
    unsigned int startTowers = 2;     // random towers at Init
    unsigned int towersPerWave = 1;   // random towers at each wave start
    int monsterSpeedPercent = 100;    // of each kind's speed
    int monsterHealthPercent = 100;   // of each kind's health
    bool strikeFromNextTile = false;  // a monster stalled beside the crystal strikes it from there
    unsigned int extraWaveBosses = 0; // a fourth wave of this many of the level's boss (0: none)
    bool endless = false;             // waves past the last until the crystal falls
    bool offers = false;              // one of three offers between waves in place of the random tower
    bool steadyFire = false;          // a tower's fire timer fills once a frame, however many monsters it sees
    bool walkAtWalls = false;         // a monster stalled on its way walks straight at the crystal
    bool seeded = false;              // the generator starts from seed (the run of the day)
    uint32_t seed = 0;
};

// Whether two modes have the same kind, challenge and every parameter.
bool SameMode(const LevelMode& a, const LevelMode& b);

// A challenge as the player meets it.
struct ChallengeInfo {
    const char* id;    // stable lowercase name, kept in records and replays: "cracked-crystal"
    const char* name;  // shown on the mode panel: "Cracked Crystal"
    const char* line;  // the one line of what changes
};

constexpr int kMaxChallenges = 4;

// The level's challenges (level 1..6), at least three each.
int ChallengeCount(int level);
const ChallengeInfo& ChallengeOf(int level, int index);
// Index of a challenge by its id on a level, or -1.
int ChallengeIndex(int level, const char* id);

// The full parameter sets.
LevelMode PlainMode();
LevelMode ChallengeMode(int level, int index);
LevelMode EndlessMode(int level);

// The run of the day: level, challenge and seed from a UTC date alone.
struct DailyRun {
    int year = 0, month = 0, day = 0;
    int level = 1;
    int challenge = 0;
    uint32_t seed = 0;
};
DailyRun DailyRunOf(int year, int month, int day);
// Today's (UTC) run, from the system clock.
DailyRun DailyRunToday();
LevelMode DailyMode(const DailyRun& run);

// The mode of the attempt about to start or running: set before the level state is entered
// (PlainMode() by the level select's Play); Load reads it.
extern LevelMode gLevelMode;
// The mode the running attempt follows: gLevelMode as Load read it. The rules read only this.
extern LevelMode gPlayMode;

// Waves before endless waves begin: three, and the fourth of a challenge that adds one.
int FixedWaves(const LevelMode& mode);
// The last wave of the attempt; endless has none (the int maximum).
int LastWave(const LevelMode& mode);

// The attempt's result so far, for the records: for endless the waves cleared.
int EndlessWavesCleared();
