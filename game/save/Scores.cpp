// Scores.cpp -- reading and writing the progress file "Resources/Scores.txt".
#include "Scores.h"

#include <climits>
#include <cstdio>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include "Globals.h"
#include "SaveFile.h"
#include "zorvik/ZKFile.h"

const char* const kScoresPath = "Resources/Scores.txt";

namespace {

std::string sScoresPath = kScoresPath;

constexpr int kLevelCount = 6;
constexpr std::streamsize kLabelLimit = 64;

// A save that failed left gLevelStars ahead of the file.
bool sUnsaved = false;
unsigned sFailedSaves = 0;
std::string sLastFailure;

}  // namespace

void LoadScoresFromStream(std::istream& in) {
    for (int level = 0; level < kLevelCount; ++level) {
        // The limit counts from where the last value ended, so the previous
        // line end is among the skipped characters.
        in.ignore(kLabelLimit, ':');
        long long value = 0;
        if (!(in >> value)) return;
        // A number too large for the table counts as unreadable rather than
        // being clamped into it.
        if (value < INT_MIN || value > INT_MAX) return;
        gLevelStars[level] = static_cast<int>(value);
    }
}

void LoadScoresFromPath(const char* path) {
    // No file yet is the first run; anything else that cannot be read is worth a word.
    if (!ZKFileStampOf(path).exists) return;
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!ZKFileRead(path, ZK_FILE_MAX_TEXT_BYTES, bytes, reason)) {
        std::printf("scores: cannot read \"%s\": %s\n", ZKFilePrintable(path).c_str(), ZKFilePrintable(reason).c_str());
        return;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    LoadScoresFromStream(in);
}

void ScoresSetPath(const std::string& path) { sScoresPath = path.empty() ? kScoresPath : path; }

void ScoresSetNoFile() { sScoresPath.clear(); }

const std::string& ScoresPath() { return sScoresPath; }

void LoadScores() {
    // The file holds less than this run has earned: reading it would lose the difference.
    if (sUnsaved || sScoresPath.empty()) return;
    LoadScoresFromPath(sScoresPath.c_str());
}

bool SaveScoresToPath(const char* path, std::string* why) {
    std::string text;
    for (int level = 0; level < kLevelCount; ++level) {
        char line[48];
        std::snprintf(line, sizeof line, "Level%d:%d\n", level + 1, gLevelStars[level]);
        text += line;
    }
    return SaveFileReplace(path, text, why);
}

bool gScoresReadOnly = false;

void SaveScores() {
    if (gScoresReadOnly || sScoresPath.empty()) return;
    std::string why;
    if (SaveScoresToPath(sScoresPath.c_str(), &why)) {
        sUnsaved = false;
        return;
    }
    sUnsaved = true;
    ++sFailedSaves;
    sLastFailure = why;
    std::printf("scores: cannot save \"%s\": %s; this run's progress is kept and saved again when a "
                "level is left\n",
                ZKFilePrintable(sScoresPath).c_str(), ZKFilePrintable(why).c_str());
    std::fflush(stdout);
}

unsigned ScoresFailedSaves() { return sFailedSaves; }

const char* ScoresLastSaveFailure() { return sLastFailure.c_str(); }

void ScoresForgetUnsaved() {
    sUnsaved = false;
    sFailedSaves = 0;
    sLastFailure.clear();
}
