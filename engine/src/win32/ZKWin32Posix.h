// ZKWin32Posix.h -- the POSIX file calls the engine and the game make, on Windows' own calls, with the
// same guarantees: UTF-8 names, opening without following a link (a reparse point), plain files told
// from folders and devices, a rename that replaces its target atomically, flushing to disk, an
// exclusive lock released with the process, and folders listed and changed by name.
//
// Included before every file of ours on Windows (-include). The system's declarations come first, so
// the names below replace ours only: the C library's own functions are left as they are.
#pragma once
#ifdef _WIN32

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <mutex>

#include <dirent.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

// Flags the Windows C library does not know, in bits it does not use.
#define O_NONBLOCK 0x01000000
#define O_NOFOLLOW 0x02000000
#define O_CLOEXEC 0x04000000
#define O_NOCTTY 0x08000000
#define O_DIRECTORY 0x10000000
#ifndef S_IFLNK
#define S_IFLNK 0xA000
#endif
#ifndef S_ISLNK
#define S_ISLNK(m) (((m) & S_IFMT) == S_IFLNK)
#endif
#ifndef AT_FDCWD
#define AT_FDCWD (-100)
#endif
#define AT_SYMLINK_NOFOLLOW 0x100
#define AT_EACCESS 0x200
#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8
#define GRND_NONBLOCK 1

struct zk_timespec {
    time_t tv_sec;
    long tv_nsec;
};
// One file's identity and kind as POSIX gives them: the volume's serial number and the file's index
// stand for the device and the inode.
struct zk_stat {
    unsigned st_mode;
    uint64_t st_dev, st_ino;
    int64_t st_size;
    int st_nlink;
    zk_timespec st_mtim;
};

int zk_open(const char* path, int flags, ...);
int zk_close(int fd);
int zk_stat(const char* path, struct zk_stat* st);
int zk_lstat(const char* path, struct zk_stat* st);
int zk_fstat(int fd, struct zk_stat* st);
int zk_fstatat(int dirfd, const char* name, struct zk_stat* st, int flags);
int zk_mkdir(const char* path, int mode);
int zk_rename(const char* from, const char* to);
int zk_unlink(const char* path);
int zk_unlinkat(int dirfd, const char* name, int flags);
int zk_access(const char* path, int mode);
int zk_faccessat(int dirfd, const char* path, int mode, int flags);
int zk_fsync(int fd);
int zk_fchmod(int fd, unsigned mode);
int zk_flock(int fd, int operation);
int zk_mkstemp(char* pattern);
char* zk_mkdtemp(char* pattern);
char* zk_realpath(const char* path, char* resolved);
ssize_t zk_getrandom(void* buffer, size_t length, unsigned flags);
struct tm* zk_localtime_r(const time_t* t, struct tm* out);

struct zk_dir;
struct zk_dirent {
    char d_name[1024];  // UTF-8
};
zk_dir* zk_opendir(const char* path);
zk_dir* zk_fdopendir(int fd);
zk_dirent* zk_readdir(zk_dir* dir);
int zk_closedir(zk_dir* dir);
int zk_dirfd(zk_dir* dir);

// Windows' text of a Win32 error, and the nearest errno.
int zk_errno_from_win32(unsigned long error);
// The user's roaming application data folder (%APPDATA%), UTF-8 with '/' between names; "" when none.
std::string zk_app_data();
// UTF-8 to UTF-16 and back, for the calls that take wide names.
std::wstring zk_wide(const char* utf8);
std::string zk_utf8(const wchar_t* wide);

#ifndef ZK_WIN32_POSIX_NAMES
#define ZK_WIN32_POSIX_NAMES
#undef fsync
#undef mkstemp
#undef access
#undef unlink
#undef mkdir
#undef rename
#define open zk_open
#define close zk_close
#define stat zk_stat
#define lstat zk_lstat
#define fstat zk_fstat
#define fstatat zk_fstatat
#define mkdir zk_mkdir
#define rename zk_rename
#define unlink zk_unlink
#define unlinkat zk_unlinkat
#define access zk_access
#define faccessat zk_faccessat
#define fsync zk_fsync
#define fchmod zk_fchmod
#define flock zk_flock
#define mkstemp zk_mkstemp
#define mkdtemp zk_mkdtemp
#define realpath zk_realpath
#define getrandom zk_getrandom
#define localtime_r zk_localtime_r
#define DIR zk_dir
#define dirent zk_dirent
#define opendir zk_opendir
#define fdopendir zk_fdopendir
#define readdir zk_readdir
#define closedir zk_closedir
#define dirfd zk_dirfd
#endif  // ZK_WIN32_POSIX_NAMES

#endif  // _WIN32
