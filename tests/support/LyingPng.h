// LyingPng.h -- a well-formed PNG whose header claims any size over one tiny data chunk.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace lyingpng {

inline void PutU32(std::vector<unsigned char>& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((unsigned char)(v >> s));
}

inline void PutChunk(std::vector<unsigned char>& b, const char* type, const std::vector<unsigned char>& data) {
    PutU32(b, uint32_t(data.size()));
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    PutU32(b, uint32_t(crc32(0L, b.data() + start, uInt(b.size() - start))));
}

}  // namespace lyingpng

// The header alone decides, so only a size check (or one against the data it holds) refuses it.
inline std::vector<unsigned char> PngClaiming(uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    lyingpng::PutU32(ihdr, w);
    lyingpng::PutU32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    lyingpng::PutChunk(b, "IHDR", ihdr);
    lyingpng::PutChunk(b, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    lyingpng::PutChunk(b, "IEND", {});
    return b;
}
