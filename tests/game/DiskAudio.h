// DiskAudio.h -- what SDL's disk audio driver wrote, for tests that listen to the game.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace diskaudio {

// The test's environment picks the disk driver before the audio systems start; it writes to its
// default file in the working directory of that moment, the build tree.
inline const char* File() { return ZK_TEST_BINARY_DIR "/sdlaudio.raw"; }

inline size_t OutputSize() {
    std::error_code error;
    const auto size = std::filesystem::file_size(File(), error);
    return error ? 0 : static_cast<size_t>(size);
}

// Whether anything but exact silence was written from byte `from` to byte `to`.
inline bool HeardBetween(size_t from, size_t to) {
    if (to <= from) return false;
    std::ifstream in(File(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> out(to - from);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    const auto got = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i < got; ++i) {
        if (out[i] != 0) return true;
    }
    return false;
}

// The loudest 16-bit sample written from byte `from` to byte `to`.
inline int PeakBetween(size_t from, size_t to) {
    std::ifstream in(File(), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~size_t(1)));
    std::vector<char> out(to > from ? to - from : 0);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    int peak = 0;
    for (size_t i = 0; i + 1 < static_cast<size_t>(in.gcount()); i += 2) {
        const int v = static_cast<int16_t>(static_cast<uint8_t>(out[i]) | (static_cast<uint8_t>(out[i + 1]) << 8));
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

// About 150 ms of 44.1 kHz stereo 16-bit output: what the device may have mixed ahead of a change.
constexpr size_t kMargin = 44100 * 4 * 15 / 100;

}  // namespace diskaudio
