// ModeResultsTest.cpp -- what an attempt of each mode leaves in the records, and what the mode panel
// and the level select then show of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Globals.h"
#include "LevelMode.h"
#include "LevelSelectModes.h"
#include "ModePanel.h"
#include "ModeResults.h"
#include "Records.h"
#include "Scores.h"
#include "RecordsFixture.h"
#include "WaveSpawner.h"

namespace fs = std::filesystem;

namespace {

using recordstest::ReadFile;

// An attempt without the level itself: the globals the rules would leave, set by hand.
class ModeResultsTest : public recordstest::FreshRecords {
protected:
    void SetUp() override {
        FreshRecords::SetUp();
        // These globals outlive a test within the process, so each one goes back to its idle value
        // before an attempt is set up. The stars matter as much as the win flags, because the
        // panel and the day's lock read them.
        for (int& s : gLevelStars) s = 0;
        gLevelWon = gLevelLost = false;
        gStarsEarned = 0;
        gWaveNumber = 0;
        gCountdownActive = false;
    }
    void TearDown() override {
        gLevelWon = gLevelLost = false;
        gStarsEarned = 0;
        gWaveNumber = 0;
        gPlayMode = gLevelMode = PlainMode();
        // Taking the name also empties it, so a day's replay left pending by one test cannot turn
        // up in the next.
        ModeResultsTakeDayReplay();
        FreshRecords::TearDown();
    }
    // Sets the level and both mode globals before ModeResultsStart, so that the attempt starts
    // with its level and mode in place. The win and loss flags are not touched here: a test that
    // begins a second attempt clears them itself where they matter.
    void Begin(int level, const LevelMode& mode) {
        gCurrentLevel = level;
        gLevelMode = gPlayMode = mode;
        ModeResultsStart();
    }
};

TEST_F(ModeResultsTest, AChallengeWonIsSavedAtOnceAndOnlyOnce) {
    const std::string id = ChallengeOf(2, 1).id;
    Begin(2, ChallengeMode(2, 1));
    ModeResultsStep();
    EXPECT_FALSE(fs::exists("Resources/Records.txt")) << "nothing before the end";
    gStarsEarned = 2;
    gLevelWon = true;
    ModeResultsStep();
    EXPECT_EQ(RecordsChallengeBest(2, id), 2);
    // Comparing the whole file pins the format: a header line, then one line with the level, the
    // challenge id and the stars.
    EXPECT_EQ(ReadFile("Resources/Records.txt"), "Quillmoor records 1\nchallenge 2 " + id + " 2\n");
    // The win panel's buttons clear the rating again; nothing more is noted.
    gStarsEarned = 0;
    // gLevelWon is still true while the stars are back at 0, so this step looks like a win with a
    // worse rating. The best of 2 has to survive it and the leave that follows.
    ModeResultsStep();
    ModeResultsLeave();
    EXPECT_EQ(RecordsChallengeBest(2, id), 2);
    EXPECT_FALSE(fs::exists("Resources/Scores.txt")) << "the progress file is the plain levels' alone";
}

TEST_F(ModeResultsTest, AChallengeLostOrLeftIsNoRecord) {
    Begin(3, ChallengeMode(3, 0));
    gLevelLost = true;
    ModeResultsStep();
    ModeResultsLeave();
    // The second attempt is left without a single step in between, which covers a player who
    // starts a challenge and goes straight out.
    Begin(3, ChallengeMode(3, 0));
    ModeResultsLeave();
    EXPECT_EQ(RecordsChallengeBest(3, ChallengeOf(3, 0).id), 0);
    EXPECT_FALSE(fs::exists("Resources/Records.txt"));
}

TEST_F(ModeResultsTest, EndlessCountsTheWavesClearedWhenTheCrystalFallsOrTheRunIsLeft) {
    Begin(4, EndlessMode(4));
    gWaveNumber = 6;  // the sixth wave under way: five cleared
    ModeResultsStep();
    gLevelLost = true;
    ModeResultsStep();
    EXPECT_EQ(RecordsEndlessBest(4), 5);

    // Left from the pause menu: the rules' Free forgets the waves before Unload runs.
    gLevelLost = false;
    Begin(4, EndlessMode(4));
    gWaveNumber = 8;
    gCountdownActive = true;  // the eighth cleared, the ninth counting down
    // The count has to be picked up in this step, while the wave number is still 8. With the
    // countdown running that wave is already cleared, so 8 counts, not 7 as it would in mid-wave.
    // ModeResultsLeave then finds the number at 0 and still records 8, which beats the earlier 5.
    ModeResultsStep();
    gWaveNumber = 0;
    ModeResultsLeave();
    EXPECT_EQ(RecordsEndlessBest(4), 8);
    EXPECT_NE(ReadFile("Resources/Records.txt").find("endless 4 8\n"), std::string::npos);
}

TEST_F(ModeResultsTest, TheDaysRunKeepsItsBestAndNamesItsReplay) {
    const DailyRun day = DailyRunOf(2027, 1, 3);
    LevelSelectSetDay(day);
    const std::string name = ModeResultsDayReplayName(2027, 1, 3);
    // Month and day are padded to two digits, so 1 and 3 become 01 and 03.
    EXPECT_EQ(name, "daily-2027-01-03.qmreplay");

    Begin(day.level, DailyMode(day));
    gLevelLost = true;
    ModeResultsStep();
    ModeResultsLeave();
    // Unlike a lost challenge, a lost daily run does leave a record, with zero stars. The lookup
    // gives a pointer, so it is checked for null before its fields are read.
    const DayRecord* record = RecordsDayOf(2027, 1, 3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->stars, 0);
    EXPECT_EQ(record->level, day.level);
    EXPECT_EQ(record->challenge, ChallengeOf(day.level, day.challenge).id);
    EXPECT_EQ(ModeResultsTakeDayReplay(), name);
    EXPECT_EQ(ModeResultsTakeDayReplay(), "") << "taken once";

    // Another loss is no better: its replay is not kept over the first.
    Begin(day.level, DailyMode(day));
    gLevelLost = true;
    ModeResultsStep();
    EXPECT_EQ(ModeResultsTakeDayReplay(), "");

    // The loss flag survives Begin, so it is cleared here to let the third attempt end as a plain
    // win.
    gLevelLost = false;
    Begin(day.level, DailyMode(day));
    gStarsEarned = 3;
    gLevelWon = true;
    ModeResultsStep();
    EXPECT_EQ(RecordsDayOf(2027, 1, 3)->stars, 3);
    // Three stars beat the stored zero, so the same file name is offered again for the better run.
    EXPECT_EQ(ModeResultsTakeDayReplay(), name);
    // Reporting the replay as lost blanks the name in the record, while the day's line stays in
    // the file.
    ModeResultsDayReplayLost();
    EXPECT_EQ(RecordsDayOf(2027, 1, 3)->replay, "");
    EXPECT_NE(ReadFile("Resources/Records.txt").find("day 2027-01-03 " + std::to_string(day.level)), std::string::npos);
}

TEST_F(ModeResultsTest, PlainPlayAndReplaysLeaveTheRecordsAlone) {
    Begin(1, PlainMode());
    gStarsEarned = 3;
    gLevelWon = true;
    ModeResultsStep();
    ModeResultsLeave();
    gScoresReadOnly = true;  // --verify and the viewer
    Begin(1, ChallengeMode(1, 0));
    // The win flag and the three stars of the plain attempt are still set, so this step sees a won
    // challenge that would be noted if the scores were writable.
    ModeResultsStep();
    ModeResultsLeave();
    // The records in memory are compared with empty ones as well, since a missing file alone would
    // not show that nothing was noted.
    EXPECT_TRUE(gRecords == RecordsData());
    EXPECT_FALSE(fs::exists("Resources/Records.txt"));
}

TEST_F(ModeResultsTest, ContinueAfterAChallengeLeadsToThePlainNextLevel) {
    Begin(2, ChallengeMode(2, 0));
    gStarsEarned = 1;
    gLevelWon = true;
    ModeResultsStep();
    gCurrentLevel = 3;  // the win panel's Continue
    // The attempt began on level 2 and level 3 is now current. That difference is what turns the
    // mode back to plain; below, the level is unchanged and the challenge stays.
    ModeResultsLeave();
    EXPECT_TRUE(SameMode(gLevelMode, PlainMode()));

    Begin(2, ChallengeMode(2, 0));
    ModeResultsLeave();  // a restart keeps the challenge
    EXPECT_TRUE(SameMode(gLevelMode, ChallengeMode(2, 0)));
}

TEST_F(ModeResultsTest, PanelRowsAndMarksShowTheBestSoFar) {
    // The stars are indexed from zero, so entry 1 belongs to level 2, while the record functions
    // take the level number itself.
    gLevelStars[1] = 2;
    RecordsNoteChallenge(2, ChallengeOf(2, 2).id, 3);
    RecordsNoteEndless(2, 1);
    const std::vector<ModeRow> rows = ModePanelRows(2);
    // One row per challenge, plus the plain row at the front and the endless row at the back.
    ASSERT_EQ(rows.size(), size_t(ChallengeCount(2) + 2));
    EXPECT_EQ(rows.front().kind, MODE_ROW_PLAY);
    EXPECT_EQ(rows.front().best, "Best: 2 stars");
    for (int i = 0; i < ChallengeCount(2); ++i) {
        const ModeRow& row = rows[size_t(i + 1)];
        EXPECT_EQ(row.kind, MODE_ROW_CHALLENGE);
        EXPECT_EQ(row.name, ChallengeOf(2, i).name);
        EXPECT_EQ(row.line, ChallengeOf(2, i).line);
        EXPECT_EQ(row.best, i == 2 ? "Won with 3 stars" : "Not won yet");
        EXPECT_EQ(row.earned, i == 2);
    }
    EXPECT_EQ(rows.back().kind, MODE_ROW_ENDLESS);
    EXPECT_EQ(rows.back().best, "Best: 1 wave cleared");
    EXPECT_EQ(ModePanelRows(3).front().best, "Not won yet");
    EXPECT_EQ(ModePanelRows(3).back().best, "No wave cleared yet");

    std::vector<bool> marks(size_t(ChallengeCount(2)), false);
    // Only the challenge at index 2 was noted above, so it is the one mark set; the level needs at
    // least three challenges for this.
    marks[2] = true;
    EXPECT_EQ(LevelSelectChallengeMarks(2), marks);
}

TEST_F(ModeResultsTest, TheDaysLinesFollowItsRecordAndItsLock) {
    const DailyRun day = DailyRunOf(2027, 1, 3);
    LevelSelectSetDay(day);
    EXPECT_EQ(LevelSelectDayTitle(),
              "Level " + std::to_string(day.level) + ", " + ChallengeOf(day.level, day.challenge).name);
    // Level 1 has no level before it and hence no lock to describe. For a later level, the zero
    // stars from SetUp keep it closed.
    if (day.level > 1) {
        EXPECT_EQ(LevelSelectDayBest(), "Opens with a star in level " + std::to_string(day.level - 1));
    }
    for (int& s : gLevelStars) s = 1;
    EXPECT_EQ(LevelSelectDayBest(), "Not played yet today");
    // A record with zero stars reads differently from no record: the day was played but not won.
    // The note with 2 stars further down then takes its place.
    RecordsNoteDay({2027, 1, 3, day.level, ChallengeOf(day.level, day.challenge).id, 0, ""});
    EXPECT_EQ(LevelSelectDayBest(), "Best today: not won yet");
    RecordsNoteDay({2027, 1, 3, day.level, ChallengeOf(day.level, day.challenge).id, 2, ""});
    EXPECT_EQ(LevelSelectDayBest(), "Best today: won with 2 stars");
}

}  // namespace
