// ZKWin32Posix.cpp -- the POSIX file calls of ZKWin32Posix.h on the Win32 API. The names the header
// replaces are the C library's own again here.
#undef open
#undef close
#undef stat
#undef lstat
#undef fstat
#undef fstatat
#undef mkdir
#undef rename
#undef unlink
#undef unlinkat
#undef access
#undef faccessat
#undef fsync
#undef fchmod
#undef flock
#undef mkstemp
#undef mkdtemp
#undef realpath
#undef getrandom
#undef localtime_r
#undef DIR
#undef dirent
#undef opendir
#undef fdopendir
#undef readdir
#undef closedir
#undef dirfd
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winternl.h>
#include <bcrypt.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "ZKWin32Posix.h"

namespace {

// Folders opened with O_DIRECTORY: Windows gives no descriptor for one, so these stand for its name.
constexpr int kFirstFolderFd = 1 << 20;
// Guards the map and the counter below. It is not recursive, so FolderFd must not be called while
// holding it.
std::mutex sFoldersLock;
std::map<int, std::wstring> sFolders;
// Numbers only go up and are not reused, so a closed folder's number cannot come to mean another
// folder. They start at 1048576, far above the C library's own descriptors.
int sNextFolderFd = kFirstFolderFd;

// Copies the name out under the lock, so a close on another thread cannot pull it away from the
// caller. False means that fd is not an open folder.
bool FolderFd(int fd, std::wstring* path) {
    std::lock_guard<std::mutex> hold(sFoldersLock);
    const auto it = sFolders.find(fd);
    if (it == sFolders.end()) return false;
    *path = it->second;
    return true;
}

// Lets callers write return Fail(GetLastError()); the error has to be fetched before another
// system call replaces it.
int Fail(unsigned long error) {
    errno = zk_errno_from_win32(error);
    return -1;
}

// AT_FDCWD leaves the name as it is, relative to the current directory. The folder's part is the
// text given to zk_open, so a relative folder is looked up from the current directory of that
// moment.
std::wstring Joined(int dirfd, const char* name) {
    std::wstring folder;
    if (dirfd == AT_FDCWD || !FolderFd(dirfd, &folder)) return zk_wide(name);
    return folder + L"\\" + zk_wide(name);
}

// The constant is 1970 in ticks since 1601. A time 15,000,000 ticks after it gives 1,500,000,000
// ns, which Fill splits into 1 s and 500,000,000 ns.
int64_t NanosecondsSinceEpoch(const FILETIME& ft) {
    const int64_t ticks = (int64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;  // 100 ns since 1601
    return (ticks - 116444736000000000LL) * 100;
}

// The handle's type is tested before the attributes, because for devices and pipes StatHandle
// passes a zeroed info that says nothing of them.
void Fill(const BY_HANDLE_FILE_INFORMATION& info, DWORD fileType, bool followedLink, struct zk_stat* st) {
    std::memset(st, 0, sizeof *st);
    const DWORD attrs = info.dwFileAttributes;
    if (fileType == FILE_TYPE_CHAR) {
        st->st_mode = _S_IFCHR;
    } else if (fileType == FILE_TYPE_PIPE) {
        st->st_mode = _S_IFIFO;
    } else if (!followedLink && (attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A reparse point counts as a link only when the caller asked not to follow; otherwise the
        // entry is reported as the folder or file it opens as.
        st->st_mode = S_IFLNK | 0777;
    } else if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
        st->st_mode = _S_IFDIR | 0755;
    } else {
        st->st_mode = _S_IFREG | ((attrs & FILE_ATTRIBUTE_READONLY) ? 0444 : 0644);
    }
    // Zero when info came from QuickInformation, which leaves the serial number out, so st_dev
    // cannot be compared between the two ways of filling it.
    st->st_dev = info.dwVolumeSerialNumber;
    st->st_ino = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    st->st_size = (int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    st->st_nlink = int(info.nNumberOfLinks);
    const int64_t ns = NanosecondsSinceEpoch(info.ftLastWriteTime);
    st->st_mtim.tv_sec = time_t(ns / 1000000000LL);
    st->st_mtim.tv_nsec = long(ns % 1000000000LL);
}

// The file's index from FileInternalInformation, without its volume: asking for the volume's serial
// number (GetFileInformationByHandle, FileIdInfo) costs more than all the rest (under Wine a trip to
// its mount manager), and stat runs for every image a frame asks for. The game's files each live on
// one volume, so the index, size and time tell a replaced file from the one seen before.
bool QuickInformation(HANDLE h, BY_HANDLE_FILE_INFORMATION* info) {
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    struct {
        LARGE_INTEGER IndexNumber;
    } internal;
    IO_STATUS_BLOCK io;
    // The first two return a BOOL, the native call a status where 0 is success. If one of them
    // fails, StatHandle takes the slower way.
    if (!GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
        !GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) ||
        NtQueryInformationFile(h, &io, &internal, sizeof internal, FileInternalInformation) != 0) {
        return false;
    }
    std::memset(info, 0, sizeof *info);
    info->dwFileAttributes = basic.FileAttributes;
    info->ftLastWriteTime.dwLowDateTime = DWORD(basic.LastWriteTime.QuadPart);
    info->ftLastWriteTime.dwHighDateTime = DWORD(uint64_t(basic.LastWriteTime.QuadPart) >> 32);
    info->nFileIndexLow = DWORD(internal.IndexNumber.QuadPart);
    info->nFileIndexHigh = DWORD(uint64_t(internal.IndexNumber.QuadPart) >> 32);
    info->nFileSizeLow = DWORD(standard.EndOfFile.QuadPart);
    info->nFileSizeHigh = DWORD(uint64_t(standard.EndOfFile.QuadPart) >> 32);
    info->nNumberOfLinks = standard.NumberOfLinks;
    return true;
}

// Devices and pipes have no file information; asking for the type first would cost every plain file
// a query of its volume.
int StatHandle(HANDLE h, bool followedLink, struct zk_stat* st) {
    BY_HANDLE_FILE_INFORMATION info;
    if (QuickInformation(h, &info)) {
        Fill(info, FILE_TYPE_DISK, followedLink, st);
        return 0;
    }
    const DWORD type = GetFileType(h);
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
        // QuickInformation failed and left info unset, so it is cleared before Fill reads it.
        std::memset(&info, 0, sizeof info);
        Fill(info, type, followedLink, st);
        return 0;
    }
    if (!GetFileInformationByHandle(h, &info)) return Fail(GetLastError());
    Fill(info, type, followedLink, st);
    return 0;
}

// Opens a name only to look at it: a folder as well as a file, shared with every other user of it.
int StatPath(const std::wstring& path, bool follow, struct zk_stat* st) {
    // Without backup semantics CreateFileW refuses to open folders. The second flag opens a link
    // itself instead of its target.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Reading attributes alone does not clash with another program's sharing mode, so a file held
    // open exclusively can still be examined.
    HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    const int r = StatHandle(h, follow, st);
    CloseHandle(h);
    return r;
}

}  // namespace

// Several Windows errors share one errno and unlisted ones become EIO. MakeUnique depends on the
// EEXIST cases to know when to try another name.
int zk_errno_from_win32(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
        case ERROR_PIPE_BUSY: return EBUSY;
        default: return EIO;
    }
}

// Null, empty and unconvertible text all give an empty string. With length -1 the count includes
// the terminator, which the resize drops: "abc" gives n = 4 and a string of 3.
std::wstring zk_wide(const char* utf8) {
    if (utf8 == nullptr || *utf8 == '\0') return std::wstring();
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
    out.resize(size_t(n - 1));
    return out;
}

// The reverse of zk_wide, with the same empty results. Sizes are in bytes: a single é gives n = 3
// and a string of 2 bytes.
std::string zk_utf8(const wchar_t* wide) {
    if (wide == nullptr || *wide == L'\0') return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], n, nullptr, nullptr);
    out.resize(size_t(n - 1));
    return out;
}

// Returns the roaming application data folder with forward slashes and none at the end, so callers
// can append "/name". It is empty when neither the system nor the APPDATA variable gives one.
std::string zk_app_data() {
    std::string folder;
    PWSTR known = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known) == S_OK) folder = zk_utf8(known);
    // Needed after a failure too; known is then null, which CoTaskMemFree accepts.
    CoTaskMemFree(known);
    if (folder.empty()) folder = zk_utf8(_wgetenv(L"APPDATA"));
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

// Returns a folder number from sFolders for O_DIRECTORY, and a C library descriptor otherwise. The
// mode after flags is not read: new files get normal attributes.
int zk_open(const char* path, int flags, ...) {
    if (flags & O_DIRECTORY) {
        // Only a folder, never through a link to one: remembered by name for the *at calls.
        struct zk_stat st;
        const std::wstring wide = zk_wide(path);
        // Links are followed unless O_NOFOLLOW is given, so the ELOOP below arises only with that
        // flag.
        if (StatPath(wide, !(flags & O_NOFOLLOW), &st) != 0) return -1;
        if (S_ISLNK(st.st_mode)) {
            errno = ELOOP;
            return -1;
        }
        if ((st.st_mode & _S_IFMT) != _S_IFDIR) {
            errno = ENOTDIR;
            return -1;
        }
        std::lock_guard<std::mutex> hold(sFoldersLock);
        const int fd = sNextFolderFd++;
        // Only the name is kept and no handle stays open, so the folder can be renamed or removed
        // meanwhile, and later calls then look up the old name.
        sFolders[fd] = wide;
        return fd;
    }
    DWORD access = 0;
    // _O_RDONLY is 0 and has no bit to test, so reading is the default case.
    switch (flags & (_O_RDONLY | _O_WRONLY | _O_RDWR)) {
        case _O_WRONLY: access = GENERIC_WRITE; break;
        case _O_RDWR: access = GENERIC_READ | GENERIC_WRITE; break;
        default: access = GENERIC_READ; break;
    }
    DWORD disposition = OPEN_EXISTING;
    // _O_EXCL counts only together with _O_CREAT. CREATE_NEW fails if the name exists, and that
    // failure is what makes zk_mkstemp's names unique.
    if ((flags & _O_CREAT) && (flags & _O_EXCL)) {
        disposition = CREATE_NEW;
    } else if (flags & _O_CREAT) {
        disposition = (flags & _O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
    } else if (flags & _O_TRUNC) {
        disposition = TRUNCATE_EXISTING;
    }
    // Shared for deletion too, so the file can be renamed over or removed while open, as on POSIX.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // A folder opens for reading (and fstat then says so), as POSIX allows.
    DWORD attrs = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
    if (flags & O_NOFOLLOW) attrs |= FILE_FLAG_OPEN_REPARSE_POINT;
    // The last field says whether child processes inherit the handle, hence FALSE for O_CLOEXEC.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (flags & O_CLOEXEC) ? FALSE : TRUE};
    HANDLE h = CreateFileW(zk_wide(path).c_str(), access, share, &sa, disposition, attrs, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    // The opened handle is asked, not the name, so the answer concerns the very object that was
    // opened.
    if (flags & O_NOFOLLOW) {
        FILE_BASIC_INFO info;
        if (GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info) &&
            (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            CloseHandle(h);
            errno = ELOOP;
            return -1;
        }
    }
    // On success the descriptor owns the handle and _close closes both; on failure the handle is
    // still ours to close. Binary mode keeps line ends and sizes as they are on disk.
    const int fd = _open_osfhandle(intptr_t(h), _O_BINARY | (flags & (_O_RDONLY | _O_WRONLY | _O_RDWR)));
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

int zk_close(int fd) {
    {
        std::lock_guard<std::mutex> hold(sFoldersLock);
        // A folder number has no handle behind it, so forgetting its name is the whole close. The
        // braces release the lock before the C library's _close.
        if (sFolders.erase(fd) != 0) return 0;
    }
    return _close(fd);
}

int zk_stat(const char* path, struct zk_stat* st) { return StatPath(zk_wide(path), true, st); }
int zk_lstat(const char* path, struct zk_stat* st) { return StatPath(zk_wide(path), false, st); }

int zk_fstat(int fd, struct zk_stat* st) {
    std::wstring folder;
    // A folder is looked up afresh by its name, so this reports what bears that name now.
    if (FolderFd(fd, &folder)) return StatPath(folder, true, st);
    const intptr_t h = _get_osfhandle(fd);
    if (h == -1) {
        errno = EBADF;
        return -1;
    }
    return StatHandle(HANDLE(h), true, st);
}

int zk_fstatat(int dirfd, const char* name, struct zk_stat* st, int flags) {
    return StatPath(Joined(dirfd, name), !(flags & AT_SYMLINK_NOFOLLOW), st);
}

// The mode is not used; the new folder takes its access rights from its parent.
int zk_mkdir(const char* path, int) {
    if (CreateDirectoryW(zk_wide(path).c_str(), nullptr)) return 0;
    return Fail(GetLastError());
}

// The platform's atomic replace: the new name takes the old one's place in one step, flushed through.
int zk_rename(const char* from, const char* to) {
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of becoming a
    // copy and a delete, which would not be one step.
    if (MoveFileExW(zk_wide(from).c_str(), zk_wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return 0;
    }
    return Fail(GetLastError());
}

// DeleteFileW refuses folders and read-only files, which comes back as EACCES.
int zk_unlink(const char* path) {
    if (DeleteFileW(zk_wide(path).c_str())) return 0;
    return Fail(GetLastError());
}

int zk_unlinkat(int dirfd, const char* name, int) {
    if (DeleteFileW(Joined(dirfd, name).c_str())) return 0;
    return Fail(GetLastError());
}

// Looks at existence and the read-only attribute only: an existing name passes for reading and
// executing, and access lists are not consulted.
int zk_access(const char* path, int mode) {
    const DWORD attrs = GetFileAttributesW(zk_wide(path).c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError());
    if ((mode & W_OK) && (attrs & FILE_ATTRIBUTE_READONLY) && !(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

// A folder's read-only attribute means nothing on Windows: whether one can be written is found by
// making a file in it.
int zk_faccessat(int dirfd, const char* path, int mode, int) {
    const std::wstring wide = Joined(dirfd, path);
    const DWORD attrs = GetFileAttributesW(wide.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) return Fail(GetLastError());
    if (!(mode & W_OK) || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return zk_access(path, mode);
    wchar_t probe[MAX_PATH + 1];
    // Given 0 as its number, GetTempFileNameW creates the file itself, so success shows that the
    // folder can be written, and the probe must be deleted afterwards.
    if (GetTempFileNameW(wide.c_str(), L"zk", 0, probe) == 0) return Fail(GetLastError());
    DeleteFileW(probe);
    return 0;
}

// FlushFileBuffers wants a handle opened for writing; a read-only descriptor fails with EACCES.
int zk_fsync(int fd) {
    if (FlushFileBuffers(HANDLE(_get_osfhandle(fd)))) return 0;
    return Fail(GetLastError());
}

int zk_fchmod(int fd, unsigned mode) {
    // Only "read-only" exists: kept as the owner's write bit says.
    FILE_BASIC_INFO info;
    const HANDLE h = HANDLE(_get_osfhandle(fd));
    // Read first because the structure also carries the times and the other attributes, which are
    // written back with the change. Mode 0644 clears the read-only bit, 0444 sets it.
    if (!GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info)) return Fail(GetLastError());
    if (mode & 0200) {
        info.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    } else {
        info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    }
    // Zero would mean "leave the attributes alone", so a file whose only attribute was read-only
    // would stay read-only.
    if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info)) return Fail(GetLastError());
    return 0;
}

// The lock lasts until it is released or the handle is closed, which the system does when the process ends.
int zk_flock(int fd, int operation) {
    const HANDLE h = HANDLE(_get_osfhandle(fd));
    // Offset 0 with the largest length covers the whole file. Unlocking has to name the same range
    // as locking, so both use these values.
    OVERLAPPED at = {};
    if (operation & LOCK_UN) {
        if (UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &at)) return 0;
        return Fail(GetLastError());
    }
    // Without LOCK_EX the lock is shared. Unlike flock's, an exclusive lock here also stops other
    // processes from reading or writing the file.
    DWORD flags = (operation & LOCK_EX) ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (operation & LOCK_NB) flags |= LOCKFILE_FAIL_IMMEDIATELY;
    if (LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &at)) return 0;
    const DWORD error = GetLastError();
    // Handled before Fail, whose table would turn a held lock into EACCES instead of the
    // EWOULDBLOCK that flock's callers test for.
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        errno = EWOULDBLOCK;
        return -1;
    }
    return Fail(error);
}

namespace {

// The X's of the pattern replaced by random letters until make() creates a name that was not there.
template <typename Make>
bool MakeUnique(char* pattern, Make make) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const size_t length = std::strlen(pattern);
    // The length is tested first, so the comparison cannot start before the pattern's beginning.
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return false;
    }
    for (int attempt = 0; attempt < 64; ++attempt) {
        unsigned char random[6];
        if (zk_getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return false;
        // sizeof counts the terminator, so the divisor is 62. A byte of 200 gives 200 % 62 = 14,
        // the letter O.
        for (size_t i = 0; i < 6; ++i) pattern[length - 6 + i] = kLetters[random[i] % (sizeof kLetters - 1)];
        if (make()) return true;
        // make() has to leave its reason in errno: only a taken name is worth another try, while a
        // missing folder, for instance, ends the search at once.
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace

// The pattern is changed in place and holds the file's name on success. fd stays -1 if no attempt
// got as far as opening a file.
int zk_mkstemp(char* pattern) {
    int fd = -1;
    MakeUnique(pattern, [&] {
        fd = zk_open(pattern, _O_RDWR | _O_CREAT | _O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    return fd;
}

char* zk_mkdtemp(char* pattern) {
    return MakeUnique(pattern, [&] { return zk_mkdir(pattern, 0700) == 0; }) ? pattern : nullptr;
}

// Works on the text alone: it makes the path absolute and removes "." and "..", but resolves no
// links and does not check that the name exists. resolved must have room for 4096 bytes,
// terminator included.
char* zk_realpath(const char* path, char* resolved) {
    wchar_t full[32768];
    const DWORD n = GetFullPathNameW(zk_wide(path).c_str(), DWORD(sizeof full / sizeof full[0]), full, nullptr);
    // Zero is a failure, and a count at or above the buffer's size means that the path did not
    // fit.
    if (n == 0 || n >= sizeof full / sizeof full[0]) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    const std::string out = zk_utf8(full);
    if (out.size() >= 4096) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    std::memcpy(resolved, out.c_str(), out.size() + 1);
    return resolved;
}

// Fills the whole buffer or fails; there are no short counts. MakeUnique draws its letters from
// here.
ssize_t zk_getrandom(void* buffer, size_t length, unsigned) {
    if (BCryptGenRandom(nullptr, static_cast<PUCHAR>(buffer), ULONG(length), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
        errno = EIO;
        return -1;
    }
    return ssize_t(length);
}

// Microsoft's localtime_s takes the result first and returns 0 on success.
struct tm* zk_localtime_r(const time_t* t, struct tm* out) { return localtime_s(out, t) == 0 ? out : nullptr; }

// Made by zk_fdopendir and freed by zk_closedir. It owns the search handle and the folder number,
// and its single entry is reused by each zk_readdir.
struct zk_dir {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data;
    bool pending = false;  // data holds an entry not yet handed out
    int fd = -1;           // the descriptor it was made from, closed with it
    zk_dirent entry;
};

zk_dir* zk_opendir(const char* path) {
    const int fd = zk_open(path, O_DIRECTORY);
    if (fd < 0) return nullptr;
    zk_dir* dir = zk_fdopendir(fd);
    // zk_fdopendir takes over fd only when it succeeds, so after a failure it is closed here.
    if (dir == nullptr) zk_close(fd);
    return dir;
}

zk_dir* zk_fdopendir(int fd) {
    std::wstring folder;
    if (!FolderFd(fd, &folder)) {
        errno = EBADF;
        return nullptr;
    }
    zk_dir* dir = new zk_dir;
    dir->fd = fd;
    // The search already delivers its first entry here, which pending holds back for the first
    // zk_readdir. If it fails, the folder reads as empty.
    dir->find = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &dir->data, FindExSearchNameMatch,
                                 nullptr, 0);
    dir->pending = dir->find != INVALID_HANDLE_VALUE;
    return dir;
}

// Returns null at the end and also on an error. The result belongs to dir and lasts until the next
// call; "." and ".." are handed out when the system lists them.
zk_dirent* zk_readdir(zk_dir* dir) {
    if (!dir->pending) {
        if (dir->find == INVALID_HANDLE_VALUE || !FindNextFileW(dir->find, &dir->data)) return nullptr;
    }
    dir->pending = false;
    const std::string name = zk_utf8(dir->data.cFileName);
    std::snprintf(dir->entry.d_name, sizeof dir->entry.d_name, "%s", name.c_str());
    return &dir->entry;
}

int zk_closedir(zk_dir* dir) {
    if (dir->find != INVALID_HANDLE_VALUE) FindClose(dir->find);
    // Closes the number given to zk_fdopendir as well, so the caller must not close it again.
    zk_close(dir->fd);
    delete dir;
    return 0;
}

// The number still belongs to dir and is valid until zk_closedir.
int zk_dirfd(zk_dir* dir) { return dir->fd; }
