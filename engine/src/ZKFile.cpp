// ZKFile.cpp -- plain-file reads that never block and never allocate more than the file's capped size.
#include "zorvik/ZKFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

ZKFileStamp StampFrom(const struct stat& st) {
    ZKFileStamp s;
    s.exists = true;
    s.device = uint64_t(st.st_dev);
    s.inode = uint64_t(st.st_ino);
    s.size = int64_t(st.st_size);
    // Seconds and nanoseconds are folded into one count, so times within the same second stay
    // distinct: 2 s and 5 ns give 2000000005.
    s.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000LL + int64_t(st.st_mtim.tv_nsec);
    return s;
}

// Empties the buffer and asks for its memory back, so a failed read leaves no partial data with
// the caller. It returns false so that a caller can return its result directly.
bool Fail(std::vector<unsigned char>& bytes, std::string& reason, const char* why) {
    bytes.clear();
    bytes.shrink_to_fit();
    reason = why;
    return false;
}

}  // namespace

// A null path or a failed stat gives a default-constructed stamp instead of an error. stat follows
// symbolic links, so the stamp describes the target.
ZKFileStamp ZKFileStampOf(const char* path) {
    struct stat st;
    if (path == nullptr || ::stat(path, &st) != 0) return ZKFileStamp();
    return StampFrom(st);
}

bool ZKFileRead(const char* path, size_t maxBytes, std::vector<unsigned char>& bytes, std::string& reason,
                ZKFileStamp* stamp) {
    // Reset first, so a failure before fstat cannot leave the caller with a stamp from an earlier
    // read.
    if (stamp != nullptr) *stamp = ZKFileStamp();
    if (path == nullptr) return Fail(bytes, reason, "no file name");
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(bytes, reason, std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        return Fail(bytes, reason, std::strerror(err));
    }
    // Taken from the open descriptor, so it describes the file being read even if the path is
    // replaced meanwhile. It is also filled when the checks below refuse the file.
    if (stamp != nullptr) *stamp = StampFrom(st);
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Fail(bytes, reason, "is a directory");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(bytes, reason, "not a regular file");
    }
    // The sign is tested before the cast, which would turn a negative size into a huge one. A file
    // of exactly maxBytes passes.
    if (st.st_size < 0 || uint64_t(st.st_size) > maxBytes) {
        ::close(fd);
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
        bytes.clear();
        return false;
    }
    bytes.clear();
    bytes.reserve(size_t(st.st_size));
    // The size may change under us: read until end of file, never past the cap.
    unsigned char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return Fail(bytes, reason, std::strerror(err));
        }
        if (n == 0) break;
        // Written as a subtraction because bytes.size() never exceeds maxBytes here, so nothing
        // can wrap. With a cap of 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 fails.
        if (size_t(n) > maxBytes - bytes.size()) {
            ::close(fd);
            Fail(bytes, reason, "");
            reason = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    reason.clear();
    return true;
}

// Makes text fit for one printed line: a line feed becomes \x0A. Backslashes are doubled so that a
// literal \x0A in the input stays distinguishable, and bytes from 128 up pass unchanged, which
// keeps UTF-8 intact.
std::string ZKFilePrintable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char* c = text.data(); c != text.data() + text.size(); ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (*c == '\\') {
            out += "\\\\";
        } else if (u < 32 || u == 127) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += *c;
        }
    }
    return out;
}
