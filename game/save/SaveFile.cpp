// SaveFile.cpp -- replacing a file of the player's whole and at once, through a temporary of its own.
#include "SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "ScoresInternal.h"

#ifdef _WIN32  // its write takes an unsigned count
ScoresWriteFn gScoresWrite = [](int fd, const void* data, size_t size) { return ssize_t(::write(fd, data, unsigned(size))); };
#else
ScoresWriteFn gScoresWrite = ::write;
#endif

namespace {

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

bool Failed(std::string& failure, const std::string& what, int err) {
    failure = what;
    if (err != 0) failure += std::string(": ") + std::strerror(err);
    return false;
}

// Temporary files are "<file>.tmp-" and six letters or digits.
constexpr const char* kTempInfix = ".tmp-";
constexpr size_t kSuffixLength = 6;

// Not from the game's generator, which belongs to the rules.
std::string UniqueSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kSuffixLength] = {};
    static unsigned counter = 0;
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        const unsigned long long mix = (unsigned long long)::getpid() * 2654435761ULL ^
                                       (unsigned long long)std::time(nullptr) ^ (++counter * 40503ULL);
        for (size_t i = 0; i < kSuffixLength; ++i) random[i] = (unsigned char)(mix >> (i * 8));
    }
    std::string out;
    for (unsigned char r : random) out += kLetters[r % (sizeof kLetters - 1)];
    return out;
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of saves that a kill cut short, and the single fixed-name one earlier versions
// used; unlink removes a link itself, never what it points at.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string legacy = name + ".tmp";
    const std::string prefix = name + kTempInfix;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        const bool ours = found == legacy || (found.size() == prefix.size() + kSuffixLength &&
                                              found.compare(0, prefix.size(), prefix) == 0);
        if (ours) ::unlinkat(::dirfd(dir), found.c_str(), 0);
    }
    ::closedir(dir);
}

// The folder of `path`, for syncing the rename itself to disk.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool SaveFileReplace(const char* path, const std::string& text, std::string* why) {
    std::string ignored;
    std::string& failure = why != nullptr ? *why : ignored;

    // The old file is replaced only once the new one is complete on disk.
    const std::string target = path;
    const std::string folder = FolderOf(target);
    struct stat old {};
    const bool hadOld = ::lstat(target.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) return Failed(failure, "it is a directory", 0);
    // A file the player made read-only stays as it is, as an in-place rewrite would have
    // failed on it. Anything else by that name (a link, a pipe) is replaced by a plain file.
    const bool plainOld = hadOld && S_ISREG(old.st_mode);
    if (plainOld && ::access(target.c_str(), W_OK) != 0) return Failed(failure, "it is read-only", 0);

    // A name of our own that did not exist, created here: never a file or link someone left there.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = target + kTempInfix + UniqueSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Failed(failure, "cannot create a file in " + folder, errno);
    }
    if (fd < 0) return Failed(failure, "no free temporary name in " + folder, EEXIST);
    if (plainOld) ::fchmod(fd, old.st_mode & 07777);
    int err = 0;
    if (!WriteAll(fd, text.data(), text.size())) {
        err = errno != 0 ? errno : EIO;
    } else if (::fsync(fd) != 0) {
        err = errno;
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return Failed(failure, "cannot write in " + folder, err);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return Failed(failure, "cannot replace it", err);
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    RemoveLeftovers(folder, FileNameOf(target));
    return true;
}

