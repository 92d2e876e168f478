// Desktop.cpp -- command-line options, data and save folders and the single-copy lock.
#include "Desktop.h"

#include "zorvik/ZKFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>


#ifndef QUILLMOOR_VERSION
// A build that defines no version falls back to this one, and --version then prints "quillmoor 0".
#define QUILLMOOR_VERSION "0"
#endif

namespace {

struct Option {
    const char* name;
    const char* help;
    void (*apply)(CommandLine& cl, const char* file);
    const char* file = nullptr;   // what the option's argument is called, for options that take one
    const char* alias = nullptr;  // the short form, for the few options that have one
};

// One row per option, in the order --help lists them. constexpr: main reads it from a constructor that
// runs before any dynamic initialiser (GameChecksNeedNoSound).
constexpr Option kOptions[] = {
    {"--window", "play in a window this time (the saved choice stays)",
     [](CommandLine& cl, const char*) { cl.window = true; }},
    {"--fullscreen", "play fullscreen this time (the saved choice stays)",
     [](CommandLine& cl, const char*) { cl.fullscreen = true; }},
    {"--record", "record this run's level attempts into FILE", [](CommandLine& cl, const char* f) { cl.record = f; },
     "FILE"},
    {"--replay", "watch the replay FILE", [](CommandLine& cl, const char* f) { cl.replay = f; }, "FILE"},
    {"--verify", "check the replay FILE without a display and exit",
     [](CommandLine& cl, const char* f) { cl.verify = f; }, "FILE"},
    {"--help", "show this help and exit", [](CommandLine& cl, const char*) { cl.help = true; }, nullptr, "-h"},
    {"--version", "show the version and exit", [](CommandLine& cl, const char*) { cl.version = true; }},
};

constexpr const char* kLockName = "quillmoor.lock";

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be examined
// reads as no folder.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p (mode 0700, the user's own folders). Returns 0, or the system's error with *failedAt the folder
// that could not be made; ENOTDIR when something that is not a folder stands in its place.
int MakeFolders(const std::string& folder, std::string* failedAt) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path == "/") return 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return 0;
        *failedAt = path;
        return ENOTDIR;
    }
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int err = MakeFolders(path.substr(0, slash), failedAt)) return err;
    }
    if (::mkdir(path.c_str(), 0700) == 0) return 0;
    const int err = errno;
    if (err == EEXIST && IsFolder(path)) return 0;
    *failedAt = path;
    return err;
}

bool CannotWrite(int err) { return err == EACCES || err == EPERM || err == EROFS; }

GameLock LockOutcome(GameLockResult result, const std::string& why) {
    GameLock lock;
    lock.result = result;
    lock.why = why;
    return lock;
}

}  // namespace

CommandLine CommandLineParse(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        const Option* found = nullptr;
        for (const Option& o : kOptions) {
            if (std::strcmp(arg, o.name) == 0 || (o.alias != nullptr && std::strcmp(arg, o.alias) == 0)) found = &o;
        }
        if (found == nullptr) {
            if (cl.error.empty()) cl.error = std::string("unknown option '") + arg + "'";
            continue;
        }
        const char* file = nullptr;
        if (found->file != nullptr) {
            file = i + 1 < argc && argv[i + 1] != nullptr ? argv[i + 1] : "";
            if (*file == '\0') {
                if (cl.error.empty()) cl.error = std::string(found->name) + " needs a file";
                continue;
            }
            ++i;
        }
        found->apply(cl, file);
    }
    if (cl.error.empty() && cl.window && cl.fullscreen) cl.error = "--window and --fullscreen together";
    const int replayModes = !cl.record.empty() + !cl.replay.empty() + !cl.verify.empty();
    if (cl.error.empty() && replayModes > 1) cl.error = "--record, --replay and --verify go one at a time";
    return cl;
}

std::string CommandLineUsage() {
    std::string text = "Usage: quillmoor [OPTION]...\nA tower-defence game: guard the crystal.\n\n";
    for (const Option& o : kOptions) {
        std::string name = o.alias != nullptr ? std::string("  ") + o.alias + ", " : std::string("      ");
        name += o.name;
        if (o.file != nullptr) name = name + " " + o.file;
        while (name.size() < 22) name += ' ';
        text += name + o.help + "\n";
    }
    text += "\nF11 or Alt+Enter switches between fullscreen and a window while playing.\n";
    return text;
}

std::string CommandLineVersion() { return std::string("quillmoor ") + QUILLMOOR_VERSION + "\n"; }

#ifndef _WIN32  // Windows: DesktopWin32.cpp
std::string GameDataMissing(const std::string& exeFolder) {
    return "cannot find the game's data: neither " + ZKFilePrintable(exeFolder) +
           "../share/quillmoor/ nor Resources/ in the working folder";
}

void DesktopSayStartFailure(const std::string& line) { std::fprintf(stderr, "quillmoor: %s\n", line.c_str()); }

bool GameFoldersFind(const char* exeFolder, const char* dataHome, const char* home, GameFolders* out) {
    *out = GameFolders();
    if (exeFolder != nullptr && *exeFolder != '\0') {
        std::string beside = exeFolder;
        if (beside.back() != '/') beside += '/';
        beside += "../share/quillmoor/";
        if (IsFolder(beside)) {
            char resolved[4096];
            if (::realpath(beside.c_str(), resolved) != nullptr) beside = std::string(resolved) + "/";
            out->installed = true;
            out->data = beside;
            if (dataHome != nullptr && dataHome[0] == '/') {
                out->save = std::string(dataHome) + "/quillmoor/";
            } else if (home != nullptr && home[0] == '/') {
                out->save = std::string(home) + "/.local/share/quillmoor/";
            }
            return true;
        }
    }
    if (IsFolder("Resources")) {
        out->data = "Resources/";
        out->save = "Resources/";
        return true;
    }
    return false;
}
#endif

GameLock GameLockTake(const std::string& folder) {
    // Never the working folder by default: it is nobody's save folder.
    if (folder.empty()) return LockOutcome(GameLockResult::Refused, "no folder to keep the lock in");
    std::string failedAt;
    if (const int err = MakeFolders(folder, &failedAt)) {
        if (err == ENOTDIR) return LockOutcome(GameLockResult::Refused, failedAt + " is not a folder");
        return LockOutcome(CannotWrite(err) ? GameLockResult::ReadOnly : GameLockResult::Refused,
                           "cannot make " + failedAt + ": " + std::strerror(err));
    }
    const std::string path = folder + kLockName;
    // Never through a link (a planted one could point at the player's progress), and never waiting on a
    // pipe that stands in its place.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    int err = fd < 0 ? errno : 0;
    if (fd < 0 && CannotWrite(err)) {
        // A lock file left by a run that could write there guards as well when opened for reading.
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno != ENOENT) err = errno;
    }
    const bool writable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
    const int writeErr = writable ? 0 : errno;
    if (fd < 0) {
        if (!writable) return LockOutcome(GameLockResult::ReadOnly, folder + ": " + std::strerror(writeErr));
        return LockOutcome(GameLockResult::Refused, path + ": " + std::strerror(err));
    }
    // Never closed once held: the lock lasts as long as the process, and the system drops it however that
    // ends.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LockOutcome(GameLockResult::Refused, path + " is not a plain file");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return LockOutcome(GameLockResult::Held, "");
        return LockOutcome(GameLockResult::Refused, path + ": " + std::strerror(err));
    }
    if (!writable) return LockOutcome(GameLockResult::ReadOnly, folder + ": " + std::strerror(writeErr));
    return LockOutcome(GameLockResult::Taken, "");
}
