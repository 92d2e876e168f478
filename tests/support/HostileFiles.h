// HostileFiles.h -- the files a hostile or unlucky user leaves where the game expects one of its own.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace hostile {

enum class Kind {
    Directory,   // a folder by the file's name
    Fifo,        // a named pipe nobody writes to: opening it for reading would wait for ever
    SymlinkIn,   // a link to a good copy in the same folder
    SymlinkOut,  // a link out of the folder, to a device that never ends
    Dangling,    // a link to nothing
    Empty,       // zero bytes
    Truncated,   // the first third of a good file
    OverCap,     // a (sparse) file one byte over the reader's cap
};

struct Case {
    const char* name;
    Kind kind;
};
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Case>& AllCases() {
    static const std::vector<Case> cases = {
        {"Directory", Kind::Directory}, {"Fifo", Kind::Fifo},   {"SymlinkIn", Kind::SymlinkIn},
        {"SymlinkOut", Kind::SymlinkOut}, {"Dangling", Kind::Dangling}, {"Empty", Kind::Empty},
        {"Truncated", Kind::Truncated}, {"OverCap", Kind::OverCap},
    };
    return cases;
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Puts a file of `kind` at `path`; `good` is what a sound file of that name holds, `cap` the reader's cap.
inline void Make(Kind kind, const std::filesystem::path& path, const std::vector<unsigned char>& good,
                 size_t cap) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (kind) {
        case Kind::Directory: fs::create_directory(path); break;
        case Kind::Fifo: ::mkfifo(path.c_str(), 0644); break;
        case Kind::SymlinkIn: {
            const fs::path copy = path.parent_path() / ("copy-of-" + path.filename().string());
            WriteBytes(copy, good);
            fs::create_symlink(copy.filename(), path);
            break;
        }
        case Kind::SymlinkOut: fs::create_symlink("/dev/zero", path); break;
        case Kind::Dangling: fs::create_symlink(path.parent_path() / "no-such-file", path); break;
        case Kind::Empty: WriteBytes(path, {}); break;
        case Kind::Truncated:
            WriteBytes(path, std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 3));
            break;
        case Kind::OverCap: {
            WriteBytes(path, good);
            if (::truncate(path.c_str(), off_t(cap) + 1) != 0) std::perror("truncate");
            break;
        }
    }
}

// Ends the test process with a message if the scope (a read that might wait on a FIFO for ever)
// has not finished within `seconds`; works on the thread that owns the GL context.
class Watchdog {
public:
    explicit Watchdog(unsigned seconds) {
        std::signal(SIGALRM, [](int) {
            static const char kMessage[] = "hostile file: the read hangs\n";
            (void)!::write(2, kMessage, sizeof kMessage - 1);
            ::_exit(3);
        });
        ::alarm(seconds);
    }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
};

inline size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace hostile
