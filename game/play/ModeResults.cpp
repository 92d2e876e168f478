// ModeResults.cpp -- an attempt's result in the records, once, whichever way the attempt ends.
#include "ModeResults.h"

#include <cstdio>

#include "Globals.h"
#include "LevelMode.h"
#include "LevelSelectModes.h"
#include "Records.h"
#include "Scores.h"

namespace {

struct AttemptState {
    bool active = false;   // a mode's attempt has started and not yet been noted
    int level = 1;
    LevelMode mode;
    DailyRun day;          // the run of the day the attempt plays (MODE_DAILY)
    bool changed = false;  // a record was set: save
    std::string dayReplay; // taken by the shell once the replay file is closed
    int wavesCleared = 0;  // endless, as of the last step: the rules forget it at Free
};
AttemptState sAttempt;

void NoteDay(int stars) {
    const DailyRun& d = sAttempt.day;
    DayRecord attempt;
    attempt.year = d.year;
    attempt.month = d.month;
    attempt.day = d.day;
    attempt.level = sAttempt.level;
    attempt.challenge = ChallengeOf(sAttempt.level, sAttempt.mode.challenge).id;
    attempt.stars = stars;
    attempt.replay = ModeResultsDayReplayName(d.year, d.month, d.day);
    if (RecordsNoteDay(attempt)) {
        sAttempt.changed = true;
        sAttempt.dayReplay = attempt.replay;
    }
}

// The result of an attempt that ended (won or lost) or was left.
void Note(bool won, int stars) {
    const LevelMode& mode = sAttempt.mode;
    switch (mode.kind) {
        case MODE_CHALLENGE:
            if (won) sAttempt.changed |= RecordsNoteChallenge(sAttempt.level, ChallengeOf(sAttempt.level, mode.challenge).id, stars);
            break;
        case MODE_ENDLESS: sAttempt.changed |= RecordsNoteEndless(sAttempt.level, sAttempt.wavesCleared); break;
        case MODE_DAILY: NoteDay(won ? stars : 0); break;
        case MODE_PLAIN: break;
    }
    sAttempt.active = false;
    // At once: a game killed on the win panel keeps its record.
    if (sAttempt.changed) RecordsSave();
    sAttempt.changed = false;
}

}  // namespace

std::string ModeResultsDayReplayName(int year, int month, int day) {
    char name[48];
    std::snprintf(name, sizeof name, "daily-%04d-%02d-%02d.qmreplay", year, month, day);
    return name;
}

void ModeResultsStart() {
    sAttempt = AttemptState();
    sAttempt.level = gCurrentLevel;
    // Watching or checking a replay is not an attempt of the player's.
    if (gPlayMode.kind == MODE_PLAIN || gScoresReadOnly) return;
    sAttempt.active = true;
    sAttempt.mode = gPlayMode;
    if (gPlayMode.kind == MODE_DAILY) {
        // The day the level select offered, which a restart plays again past midnight too.
        const DailyRun offered = LevelSelectDay();
        sAttempt.day = SameMode(DailyMode(offered), gPlayMode) ? offered : DailyRunToday();
        if (!SameMode(DailyMode(sAttempt.day), gPlayMode)) sAttempt.active = false;
    }
}

void ModeResultsStep() {
    if (!sAttempt.active) return;
    if (sAttempt.mode.kind == MODE_ENDLESS) sAttempt.wavesCleared = EndlessWavesCleared();
    if (gLevelWon) {
        Note(true, gStarsEarned);
    } else if (gLevelLost) {
        Note(false, 0);
    }
}

void ModeResultsLeave() {
    if (sAttempt.active) Note(false, 0);
    // The win panel's Continue leads to the next level: a challenge of this one means nothing there.
    if (gCurrentLevel != sAttempt.level && gPlayMode.kind != MODE_PLAIN) gLevelMode = PlainMode();
}

std::string ModeResultsTakeDayReplay() {
    std::string name;
    name.swap(sAttempt.dayReplay);
    return name;
}

void ModeResultsDayReplayLost() {
    const DailyRun& d = sAttempt.day;
    for (DayRecord& record : gRecords.days) {
        if (record.year == d.year && record.month == d.month && record.day == d.day) record.replay.clear();
    }
    RecordsSave();
}
