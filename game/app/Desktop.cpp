// Desktop.cpp -- command-line options, data and save folders and the single-copy lock.
#include "Desktop.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>


#ifndef QUILLMOOR_VERSION
#define QUILLMOOR_VERSION "0"
#endif

namespace {

struct Option {
    const char* name;
    const char* help;
    void (*apply)(CommandLine& cl, const char* file);
    const char* file = nullptr;  // what the option's argument is called, for options that take one
};

// One row per option, in the order --help lists them.
const Option kOptions[] = {
    {"--window", "play in a window this time (the saved choice stays)",
     [](CommandLine& cl, const char*) { cl.window = true; }},
    {"--fullscreen", "play fullscreen this time (the saved choice stays)",
     [](CommandLine& cl, const char*) { cl.fullscreen = true; }},
    {"--record", "record this run's level attempts into FILE", [](CommandLine& cl, const char* f) { cl.record = f; },
     "FILE"},
    {"--replay", "watch the replay FILE", [](CommandLine& cl, const char* f) { cl.replay = f; }, "FILE"},
    {"--verify", "check the replay FILE without a display and exit",
     [](CommandLine& cl, const char* f) { cl.verify = f; }, "FILE"},
    {"--help", "show this help and exit", [](CommandLine& cl, const char*) { cl.help = true; }},
    {"--version", "show the version and exit", [](CommandLine& cl, const char*) { cl.version = true; }},
};

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty() || IsFolder(folder)) return true;
    const size_t slash = folder.find_last_of('/', folder.size() >= 2 ? folder.size() - 2 : 0);
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

CommandLine CommandLineParse(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        const Option* found = nullptr;
        for (const Option& o : kOptions) {
            if (std::strcmp(arg, o.name) == 0) found = &o;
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
        std::string name = "  ";
        name += o.name;
        if (o.file != nullptr) name = name + " " + o.file;
        while (name.size() < 18) name += ' ';
        text += name + o.help + "\n";
    }
    text += "\nF11 or Alt+Enter switches between fullscreen and a window while playing.\n";
    return text;
}

std::string CommandLineVersion() { return std::string("quillmoor ") + QUILLMOOR_VERSION + "\n"; }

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

bool GameLockTake(const std::string& folder) {
    if (folder.empty() || !MakeFolders(folder)) return true;
    const std::string path = folder + "quillmoor.lock";
    // Never closed: the lock lasts as long as the process, and the system drops it however that ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    const bool held = errno == EWOULDBLOCK;
    if (!held) ::close(fd);
    return !held;
}
