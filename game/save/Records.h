// Records.h -- the records of the ways to play a level: each challenge's best, each level's best endless
// run and the runs of the day, in "Records.txt" beside the progress file (docs/records.md).
#pragma once

#include <map>
#include <string>
#include <vector>

// The file's name; it always sits in the progress file's folder.
extern const char* const kRecordsFileName;

// One run of the day, by its UTC date.
struct DayRecord {
    int year = 0, month = 0, day = 0;
    int level = 1;
    std::string challenge;  // the challenge's id
    int stars = 0;          // best: 1 to 3 for a win, 0 played but not won
    std::string replay;     // file name of its best attempt's kept replay, "" for none
    bool operator==(const DayRecord& o) const {
        return year == o.year && month == o.month && day == o.day && level == o.level &&
               challenge == o.challenge && stars == o.stars && replay == o.replay;
    }
};

struct RecordsData {
    std::map<std::string, int> challengeStars[6];  // per level, by challenge id: best stars of a win (1 to 3)
    int endlessWaves[6] = {};                      // per level: most endless waves cleared, 0 none yet
    std::vector<DayRecord> days;                   // oldest first, one per date
    bool operator==(const RecordsData& o) const;
};

// The records in memory: what the file held at the last load, with this run's results on top.
extern RecordsData gRecords;

// How many runs of the day the file keeps: the newest, about a year of them.
constexpr size_t kRecordsMaxDays = 400;

// The file beside the progress file at progressPath ("" gives "": no file at all).
std::string RecordsPathBeside(const std::string& progressPath);
// Where RecordsLoad and RecordsSave read and write: beside ScoresPath(), and nowhere when the progress
// file has no path.
std::string RecordsPath();

// Reads RecordsPath() into gRecords. A missing file gives empty records and says nothing (a first
// run). Anything else that is not a whole records file (not a plain file, over 64 KiB, cut short, a
// bad line or value, another version) gives empty records and one line on stdout naming the file and
// the fault, which RecordsProblem() also holds; a broken file that reads is kept, renamed to
// "<file>.broken", when the records are next saved. Never touches gLevelStars. After a failed save
// nothing is read: this run's records stay.
void RecordsLoad();

// Writes gRecords to RecordsPath() atomically (SaveFileReplace). A failure prints one line, counts in
// RecordsFailedSaves and shows in RecordsProblem() until a save works. Writes nothing while
// gScoresReadOnly is set.
void RecordsSave();

unsigned RecordsFailedSaves();
// What is wrong with the records now, for the screen: the last load's fault or the last failed save,
// "" when none.
const std::string& RecordsProblem();
// Forgets failures and faults (tests).
void RecordsForgetProblems();

// Results of an attempt, into gRecords; true when it is a new best (then saved by the caller).
bool RecordsNoteChallenge(int level, const std::string& id, int stars);
bool RecordsNoteEndless(int level, int waves);
// A run of the day: the first of its date, or one better than its best, takes the attempt's stars
// and replay name.
bool RecordsNoteDay(const DayRecord& attempt);

int RecordsChallengeBest(int level, const std::string& id);  // 0: not won
int RecordsEndlessBest(int level);
const DayRecord* RecordsDayOf(int year, int month, int day);  // null: not played

// The format alone (tests, fuzzing). Parse fills out only on success; why says the first fault.
std::string RecordsFormat(const RecordsData& records);
bool RecordsParse(const std::string& text, RecordsData* out, std::string* why);
