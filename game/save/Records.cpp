// Records.cpp -- reading and writing "Records.txt", the records of the challenges, endless and the runs of the day.
#include "Records.h"

#include <cstdio>
#include <sstream>
#include <tuple>

#include "SaveFile.h"
#include "Scores.h"
#include "zorvik/ZKFile.h"

// Holds the records in memory and carries them to and from a text file of one record per line.
// Reading parses the text into a local copy that replaces the records as a whole, so a bad line
// never leaves them half changed. New results go through the RecordsNote functions, which change
// memory alone; the caller then saves. Loading and saving share sRec, which remembers the path in
// use, whether memory is ahead of the file and whether a broken file is to be set aside.
const char* const kRecordsFileName = "Records.txt";

RecordsData gRecords;

bool RecordsData::operator==(const RecordsData& o) const {
    for (int i = 0; i < 6; ++i) {
        if (challengeStars[i] != o.challengeStars[i] || endlessWaves[i] != o.endlessWaves[i]) return false;
    }
    return days == o.days;
}

namespace {

constexpr const char* kHeader = "Quillmoor records 1";
constexpr int kMaxWaves = 1000000;
constexpr size_t kMaxIdLength = 40;
constexpr size_t kMaxReplayName = 120;

struct RecordsState {
    std::string path;            // RecordsPath() when last followed
    // While this is set RecordsLoad returns early and leaves gRecords as it is. A save that works
    // clears it, and so does a change of path.
    bool unsaved = false;        // a save failed: memory is ahead of the file
    bool keepBroken = false;     // the file read but was broken: set it aside before replacing it
    unsigned failedSaves = 0;
    std::string problem;
};
RecordsState sRec;

// A space is not among these characters, so an id always stays one word when Words splits its
// line.
bool IdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    for (char c : id) {
        if (!IdChar(c)) return false;
    }
    return true;
}

// A file name in the replays folder: no folder part, no hidden name, nothing a shell or a line would trip on.
bool ValidReplayName(const std::string& name) {
    if (name.empty() || name.size() > kMaxReplayName || name[0] == '.') return false;
    for (char c : name) {
        if (!IdChar(c) && !(c >= 'A' && c <= 'Z') && c != '.' && c != '_') return false;
    }
    return true;
}

// Within the years ValidDate takes, 2000 and 2024 are leap years and 2100 is not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool ValidDate(int y, int m, int d) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 2000 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    // The month is known to be 1 to 12 by now, so the table index holds. For 2024-02-29 the limit
    // is 28 + 1 and the day passes; for 2023-02-29 it stays 28 and the day fails.
    return d <= kDays[m - 1] + (m == 2 && LeapYear(y) ? 1 : 0);
}

// A whole decimal number without sign or leading zeros, within [low, high].
bool ReadNumber(const std::string& word, int low, int high, int* out) {
    // Nine digits at most keep the sum below at 999999999 or less, which fits an int, so it cannot
    // overflow before the range is checked.
    if (word.empty() || word.size() > 9 || (word.size() > 1 && word[0] == '0')) return false;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

bool ReadDate(const std::string& word, DayRecord* day) {
    // The fixed length makes every index below valid. "2024-02-29" is cut at 0, 5 and 8 into 2024,
    // 2 and 29, and day is written only once the three form a real date.
    if (word.size() != 10 || word[4] != '-' || word[7] != '-') return false;
    // Months and days carry their leading zero here, so each part is read digit by digit.
    int parts[3] = {};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (size_t k = 0; k < lengths[i]; ++k) {
            const char c = word[starts[i] + k];
            if (c < '0' || c > '9') return false;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    if (!ValidDate(parts[0], parts[1], parts[2])) return false;
    day->year = parts[0];
    day->month = parts[1];
    day->day = parts[2];
    return true;
}

// Splits at each single space and keeps empty words, so a doubled or trailing space adds a word
// and the field counts in ParseLine no longer match. An empty line gives one empty word, which is
// why ParseLine may read w[0] unchecked.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    // The bound includes line.size() so that a space at the very end still yields its empty word.
    // After the last word, at is one past the size and the loop stops.
    while (at <= line.size()) {
        const size_t space = line.find(' ', at);
        const size_t end = space == std::string::npos ? line.size() : space;
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

bool Fault(std::string* why, int lineNo, const std::string& what) {
    if (why != nullptr) *why = (lineNo > 0 ? "line " + std::to_string(lineNo) + ": " : std::string()) + what;
    return false;
}

// Adds one line to r, which also holds what the earlier lines gave and so serves the duplicate and
// order checks. A failure may come after other lines have filled r; RecordsParse then drops it.
bool ParseLine(const std::vector<std::string>& w, RecordsData& r, std::string* fault) {
    int level = 0;
    if (w[0] == "challenge") {
        int stars = 0;
        if (w.size() != 4) return Fault(fault, 0, "a challenge line has 3 fields");
        if (!ReadNumber(w[1], 1, 6, &level)) return Fault(fault, 0, "bad level");
        if (!ValidId(w[2])) return Fault(fault, 0, "bad challenge name");
        if (!ReadNumber(w[3], 1, 3, &stars)) return Fault(fault, 0, "bad stars");
        // A new id starts at 0 here, below any stars accepted above. When a level and id come
        // twice, the higher stars stay: 2 then 1 gives 2.
        int& best = r.challengeStars[level - 1][w[2]];
        if (stars > best) best = stars;
        return true;
    }
    if (w[0] == "endless") {
        int waves = 0;
        if (w.size() != 3) return Fault(fault, 0, "an endless line has 2 fields");
        if (!ReadNumber(w[1], 1, 6, &level)) return Fault(fault, 0, "bad level");
        if (!ReadNumber(w[2], 0, kMaxWaves, &waves)) return Fault(fault, 0, "bad wave count");
        if (waves > r.endlessWaves[level - 1]) r.endlessWaves[level - 1] = waves;
        return true;
    }
    if (w[0] == "day") {
        DayRecord day;
        if (w.size() != 6) return Fault(fault, 0, "a day line has 5 fields");
        if (!ReadDate(w[1], &day)) return Fault(fault, 0, "bad date");
        if (!ReadNumber(w[2], 1, 6, &day.level)) return Fault(fault, 0, "bad level");
        if (!ValidId(w[3])) return Fault(fault, 0, "bad challenge name");
        day.challenge = w[3];
        if (!ReadNumber(w[4], 0, 3, &day.stars)) return Fault(fault, 0, "bad stars");
        if (w[5] != "-" && !ValidReplayName(w[5])) return Fault(fault, 0, "bad replay name");
        day.replay = w[5] == "-" ? "" : w[5];
        auto sameDate = [&day](const DayRecord& d) {
            return d.year == day.year && d.month == day.month && d.day == day.day;
        };
        // Looking through all days before the order check gives a repeated date its own message,
        // even when it repeats an early one. The order check below then meets unequal dates only.
        for (const DayRecord& d : r.days) {
            if (sameDate(d)) return Fault(fault, 0, "the date twice");
        }
        if (!r.days.empty()) {
            const DayRecord& last = r.days.back();
            if (std::tie(last.year, last.month, last.day) > std::tie(day.year, day.month, day.day)) {
                return Fault(fault, 0, "days out of order");
            }
        }
        if (r.days.size() >= kRecordsMaxDays) return Fault(fault, 0, "too many days");
        r.days.push_back(day);
        return true;
    }
    return Fault(fault, 0, "unknown record \"" + w[0] + "\"");
}

// A false result has two kinds, told apart by readable: it is true when the file gave bytes that
// did not parse, and false when it could not be read or was empty. RecordsLoad sets a file aside
// for the first kind alone.
bool ReadFileInto(const std::string& path, RecordsData* out, std::string* why, bool* readable) {
    std::vector<unsigned char> bytes;
    std::string reason;
    *readable = false;
    if (!ZKFileRead(path.c_str(), ZK_FILE_MAX_TEXT_BYTES, bytes, reason)) {
        *why = "cannot be read: " + reason;
        return false;
    }
    *readable = !bytes.empty();
    if (!RecordsParse(std::string(bytes.begin(), bytes.end()), out, why)) {
        *why = "is broken (" + *why + ")";
        return false;
    }
    return true;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

std::string RecordsFormat(const RecordsData& r) {
    std::string text = std::string(kHeader) + "\n";
    // With ids of at most 40 characters and replay names of at most 120, the longest line is a day
    // line of 181 characters, so nothing is cut. Raising either limit means checking this size
    // again.
    char line[256];
    for (int level = 0; level < 6; ++level) {
        for (const auto& [id, stars] : r.challengeStars[level]) {
            std::snprintf(line, sizeof line, "challenge %d %s %d\n", level + 1, id.c_str(), stars);
            text += line;
        }
    }
    for (int level = 0; level < 6; ++level) {
        // Zero waves need no line, since a level without one reads back as 0.
        if (r.endlessWaves[level] <= 0) continue;
        std::snprintf(line, sizeof line, "endless %d %d\n", level + 1, r.endlessWaves[level]);
        text += line;
    }
    // Skips the oldest days beyond the limit, because RecordsParse refuses a whole file with more.
    // With 405 days, writing starts at index 5.
    const size_t first = r.days.size() > kRecordsMaxDays ? r.days.size() - kRecordsMaxDays : 0;
    for (size_t i = first; i < r.days.size(); ++i) {
        const DayRecord& d = r.days[i];
        std::snprintf(line, sizeof line, "day %04d-%02d-%02d %d %s %d %s\n", d.year, d.month, d.day, d.level,
                      d.challenge.c_str(), d.stars, d.replay.empty() ? "-" : d.replay.c_str());
        text += line;
    }
    return text;
}

bool RecordsParse(const std::string& text, RecordsData* out, std::string* why) {
    RecordsData r;
    if (text.empty()) return Fault(why, 0, "empty");
    // A cut inside a line could leave a valid but smaller number: "endless 2 15" without its last
    // digit reads as 1 wave. Asking for the final newline catches this.
    if (text.back() != '\n') return Fault(why, 0, "cut short: its last line has no end");
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lines ending in CR LF are accepted. The CR has to go before the header is compared and
        // before the control character check, which would refuse it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) {
            if (line == kHeader) continue;
            // 18 is the length of the prefix just matched, so "Quillmoor records 2" is reported as
            // "another version (2)".
            if (line.rfind("Quillmoor records ", 0) == 0) return Fault(why, 1, "another version (" + line.substr(18) + ")");
            return Fault(why, 1, "not a records file");
        }
        for (char c : line) {
            // The cast matters where char is signed: a byte above 127 would be negative there and
            // be taken for a control character.
            if (static_cast<unsigned char>(c) < 32 || c == 127) return Fault(why, lineNo, "a control character");
        }
        std::string fault;
        if (!ParseLine(Words(line), r, &fault)) return Fault(why, lineNo, fault);
    }
    *out = std::move(r);
    return true;
}

std::string RecordsPathBeside(const std::string& progressPath) {
    if (progressPath.empty()) return "";
    const size_t slash = progressPath.rfind('/');
    // The slash is kept with the folder: "saves/progress.txt" gives "saves/Records.txt", and a
    // path without a slash gives the bare file name.
    return (slash == std::string::npos ? std::string() : progressPath.substr(0, slash + 1)) + kRecordsFileName;
}

std::string RecordsPath() { return RecordsPathBeside(ScoresPath()); }

namespace {

// The progress file moved (an installed game finds its folder after start): what was said of the old
// place no longer holds.
bool FollowPath() {
    const std::string path = RecordsPath();
    if (path != sRec.path) {
        RecordsForgetProblems();
        sRec.path = path;
    }
    return !path.empty();
}

}  // namespace

void RecordsLoad() {
    // FollowPath has to run before unsaved is tested, since a changed path clears that flag and
    // the new place is then read.
    if (!FollowPath() || sRec.unsaved) return;
    if (!ZKFileStampOf(sRec.path.c_str()).exists) {
        gRecords = RecordsData();
        sRec.problem.clear();
        return;
    }
    RecordsData read;
    std::string why;
    bool readable = false;
    if (ReadFileInto(sRec.path, &read, &why, &readable)) {
        gRecords = std::move(read);
        sRec.problem.clear();
        sRec.keepBroken = false;
        return;
    }
    gRecords = RecordsData();
    sRec.keepBroken = readable;
    sRec.problem = "Records: " + ZKFilePrintable(sRec.path) + " " + ZKFilePrintable(why) + "; starting empty";
    Say("records: \"" + ZKFilePrintable(sRec.path) + "\" " + ZKFilePrintable(why) + "; the records start empty" +
        (readable ? ", and the file is kept as " + std::string(kRecordsFileName) + ".broken when they are saved" : ""));
}

void RecordsSave() {
    if (gScoresReadOnly || !FollowPath()) return;
    std::string why;
    if (sRec.keepBroken) {
        // The player's own file, never overwritten unseen: it may be a newer game's.
        const std::string aside = sRec.path + ".broken";
        if (::rename(sRec.path.c_str(), aside.c_str()) == 0) sRec.keepBroken = false;
    }
    if (SaveFileReplace(sRec.path.c_str(), RecordsFormat(gRecords), &why)) {
        sRec.unsaved = false;
        sRec.problem.clear();
        return;
    }
    // From here RecordsLoad keeps this run's records instead of reading the older file over them.
    // The failure count, unlike the problem text, is not reset by a later save that works.
    sRec.unsaved = true;
    ++sRec.failedSaves;
    sRec.problem = "Records not saved to " + ZKFilePrintable(sRec.path) + ": " + ZKFilePrintable(why);
    Say("records: cannot save \"" + ZKFilePrintable(sRec.path) + "\": " + ZKFilePrintable(why) +
        "; this run's records are kept and saved again after the next attempt");
}

unsigned RecordsFailedSaves() { return sRec.failedSaves; }

const std::string& RecordsProblem() { return sRec.problem; }

void RecordsForgetProblems() {
    sRec.unsaved = false;
    sRec.keepBroken = false;
    sRec.failedSaves = 0;
    sRec.problem.clear();
}

bool RecordsNoteChallenge(int level, const std::string& id, int stars) {
    if (level < 1 || level > 6 || !ValidId(id) || stars < 1 || stars > 3) return false;
    // The lookup may create the entry at 0, but stars is at least 1 here, so a new entry is always
    // raised at once. A 0 left behind would be written out and make the file unreadable to
    // RecordsParse.
    int& best = gRecords.challengeStars[level - 1][id];
    if (stars <= best) return false;
    best = stars;
    return true;
}

bool RecordsNoteEndless(int level, int waves) {
    // The upper limit is the parser's own: a larger count would be saved, then refused with the
    // whole file at the next load.
    if (level < 1 || level > 6 || waves <= 0 || waves > kMaxWaves) return false;
    int& best = gRecords.endlessWaves[level - 1];
    if (waves <= best) return false;
    best = waves;
    return true;
}

bool RecordsNoteDay(const DayRecord& attempt) {
    if (!ValidDate(attempt.year, attempt.month, attempt.day) || attempt.level < 1 || attempt.level > 6 ||
        !ValidId(attempt.challenge) || attempt.stars < 0 || attempt.stars > 3 ||
        (!attempt.replay.empty() && !ValidReplayName(attempt.replay))) {
        return false;
    }
    auto& days = gRecords.days;
    const auto key = std::make_tuple(attempt.year, attempt.month, attempt.day);
    // Finds the first day not earlier than the attempt. Replacing or inserting there keeps the
    // days in order with one per date, as RecordsParse demands.
    auto at = days.begin();
    while (at != days.end() && std::make_tuple(at->year, at->month, at->day) < key) ++at;
    if (at != days.end() && std::make_tuple(at->year, at->month, at->day) == key) {
        // A better attempt, or the first with a replay kept, takes the place of the best.
        const bool better = attempt.stars > at->stars || (at->replay.empty() && !attempt.replay.empty() &&
                                                          attempt.stars == at->stars);
        // The whole record is replaced, replay name included: 3 stars without a replay displace 2
        // stars with one. At equal stars the stored attempt stays unless it has no replay and the
        // new one does.
        if (!better) return false;
        *at = attempt;
        return true;
    }
    days.insert(at, attempt);
    if (days.size() > kRecordsMaxDays) days.erase(days.begin(), days.end() - kRecordsMaxDays);
    return true;
}

int RecordsChallengeBest(int level, const std::string& id) {
    if (level < 1 || level > 6) return 0;
    const auto& table = gRecords.challengeStars[level - 1];
    // Uses find and not [], so asking about a challenge that was never won adds no entry of 0
    // stars.
    const auto found = table.find(id);
    return found == table.end() ? 0 : found->second;
}

int RecordsEndlessBest(int level) { return level < 1 || level > 6 ? 0 : gRecords.endlessWaves[level - 1]; }

// The pointer leads into gRecords.days, so it must not be kept across a RecordsNoteDay or
// RecordsLoad, either of which can move or replace the days.
const DayRecord* RecordsDayOf(int year, int month, int day) {
    for (const DayRecord& d : gRecords.days) {
        if (d.year == year && d.month == month && d.day == day) return &d;
    }
    return nullptr;
}
