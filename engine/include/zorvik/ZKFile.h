// ZKFile.h -- reading the files the game is given: plain files only, never blocking, size-capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Caps for the kinds of file the game reads; a file above its cap is refused before any of it is read.
constexpr size_t ZK_FILE_MAX_IMAGE_BYTES = size_t(64) << 20;
constexpr size_t ZK_FILE_MAX_SOUND_BYTES = size_t(32) << 20;
constexpr size_t ZK_FILE_MAX_ICON_BYTES = size_t(1) << 20;
constexpr size_t ZK_FILE_MAX_TEXT_BYTES = size_t(64) << 10;  // progress, settings

// Which file, as it was when last looked at: its identity (device, inode), size and modification time.
struct ZKFileStamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, mtimeNs = 0;
    bool exists = false;  // false: nothing by that name (the other fields are 0)
    bool operator==(const ZKFileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               mtimeNs == o.mtimeNs;
    }
    bool operator!=(const ZKFileStamp& o) const { return !(*this == o); }
};

// The stamp of whatever `path` names now, links followed; never opens it. A missing name gives a stamp
// with exists false.
ZKFileStamp ZKFileStampOf(const char* path);

// Reads the whole of `path` into bytes. The file is opened without blocking (a FIFO or a device
// neither hangs nor is read), must be a regular file (links are followed) of at most maxBytes, and is
// read in bounded pieces; a file that grows past maxBytes while being read is refused too.
// Returns true with bytes filled, or false with bytes empty and reason set to a short text ("not a
// regular file", "larger than 1048576 bytes", or the system's error text). stamp, when given, is
// that of the file actually opened (exists false when it could not be opened). Prints nothing.
bool ZKFileRead(const char* path, size_t maxBytes, std::vector<unsigned char>& bytes, std::string& reason,
                ZKFileStamp* stamp = nullptr);

// text with every control character (below 32, and 127) written as \xHH and backslashes doubled, so a
// file name or a field read from a file cannot move the cursor, clear the screen or fake a line when
// printed. Bytes of 128 and above pass as they are (UTF-8 names stay readable).
std::string ZKFilePrintable(const std::string& text);
