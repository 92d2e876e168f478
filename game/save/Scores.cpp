// Scores.cpp -- reading and writing the progress file "Resources/Scores.txt".
#include "Scores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <istream>
#include <string>

#include "Globals.h"
#include "ScoresInternal.h"

const char* const kScoresPath = "Resources/Scores.txt";

ScoresWriteFn gScoresWrite = ::write;

namespace {

std::string sScoresPath = kScoresPath;

constexpr int kLevelCount = 6;
constexpr std::streamsize kLabelLimit = 64;

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = gScoresWrite(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The folder of `path`, for syncing the rename itself to disk.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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
    std::ifstream in(path);
    if (!in.is_open()) return;
    LoadScoresFromStream(in);
}

void ScoresSetPath(const std::string& path) { sScoresPath = path.empty() ? kScoresPath : path; }

const std::string& ScoresPath() { return sScoresPath; }

void LoadScores() { LoadScoresFromPath(sScoresPath.c_str()); }

bool SaveScoresToPath(const char* path) {
    std::string text;
    for (int level = 0; level < kLevelCount; ++level) {
        char line[48];
        std::snprintf(line, sizeof line, "Level%d:%d\n", level + 1, gLevelStars[level]);
        text += line;
    }

    // The old file is replaced only once the new one is complete on disk.
    const std::string target = path;
    const std::string temp = target + ".tmp";
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    // A progress file the player made read-only stays as it is, as an
    // in-place rewrite would have failed on it.
    if (hadOld && ::access(target.c_str(), W_OK) != 0) return false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (hadOld) ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void SaveScores() { SaveScoresToPath(sScoresPath.c_str()); }

void RaiseLevelStars(int level, int stars) {
    if (level < 1 || level > 6) return;
    if (gLevelStars[level - 1] < stars) gLevelStars[level - 1] = stars;
}
