// ZKWebPosix.cpp -- the two Linux calls the engine and the game make that emscripten's C library
// lacks: getrandom (the save's temporary names) from the page's entropy, and prctl (the timer slack,
// which a page has not) refused.
#include <errno.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    // getentropy gives at most 256 bytes a call.
    unsigned char* out = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < length;) {
        const size_t part = length - done < 256 ? length - done : 256;
        if (getentropy(out + done, part) != 0) return done > 0 ? ssize_t(done) : -1;
        done += part;
    }
    return ssize_t(length);
}

extern "C" int prctl(int, ...) {
    errno = EINVAL;
    return -1;
}
