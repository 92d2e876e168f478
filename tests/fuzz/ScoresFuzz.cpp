// ScoresFuzz.cpp -- libFuzzer target: any bytes as a progress file load by the rules, never crash.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Globals.h"
#include "Scores.h"
#include "zorvik/ZKFile.h"

namespace {

// Values no file can produce by accident, so a level the load must not touch is recognisable.
const int kBefore[6] = {-7001, -7002, -7003, -7004, -7005, -7006};

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The load rules written out independently: up to 64 characters are skipped through the next colon,
// then white space, a sign and at least one digit; a value that is missing or does not fit an int
// stops the load, and that level and all later ones keep what they held.
void Expected(const std::string& text, int out[6]) {
    for (int i = 0; i < 6; ++i) out[i] = kBefore[i];
    size_t pos = 0;
    for (int level = 0; level < 6; ++level) {
        size_t skipped = 0;
        while (skipped < 64 && pos < text.size()) {
            ++skipped;
            if (text[pos++] == ':') break;
        }
        while (pos < text.size() && IsSpace(static_cast<unsigned char>(text[pos]))) ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negative = text[pos] == '-';
            ++pos;
        }
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return;
        long long value = 0;
        bool tooBig = false;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (value > (LLONG_MAX - 9) / 10) tooBig = true;  // the digits still count as read
            if (!tooBig) value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        if (negative) value = -value;
        if (tooBig || value < INT_MIN || value > INT_MAX) return;
        out[level] = static_cast<int>(value);
    }
}

void Compare(const char* how, const std::string& text, const int want[6]) {
    for (int i = 0; i < 6; ++i) {
        if (gLevelStars[i] != want[i]) {
            std::fprintf(stderr, "%s: level %d holds %d, the rules give %d; input of %zu bytes\n", how, i + 1,
                         gLevelStars[i], want[i], text.size());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int want[6];
    Expected(text, want);

    for (int i = 0; i < 6; ++i) gLevelStars[i] = kBefore[i];
    std::istringstream in(text);
    LoadScoresFromStream(in);
    Compare("stream", text, want);

    // The file path runs through the same rules; checked on a share of the inputs to keep the pace up.
    // (A file above the reader's cap is refused whole, which the stream does not model.)
    if (size > 0 && size <= ZK_FILE_MAX_TEXT_BYTES && data[0] % 8 == 0) {
        static std::string path = "/tmp/qm-scores-fuzz-" + std::to_string(::getpid()) + ".txt";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
            for (int i = 0; i < 6; ++i) gLevelStars[i] = kBefore[i];
            LoadScoresFromPath(path.c_str());
            Compare("file", text, want);
        }
    }
    return 0;
}
