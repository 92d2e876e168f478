// SoundMaster.cpp -- turns a raw render into a finished track: cut a loop or trim the tail,
// bring it to a loudness, keep its peaks under a ceiling, and report what came out.
//
//   sound_master IN.wav OUT.wav [--loop START LENGTH XFADE] [--circular] [--trim-end DB]
//                [--fade-out SECONDS] [--loudness LUFS] [--peak DBFS] [--name NAME]
//   sound_master --measure IN.wav      (prints length, loudness and peak; writes nothing)
#include "SoundDsp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace snd;

namespace {

struct Options {
    std::string in, out, name;
    bool loop = false, circular = false;
    double loopStart = 0, loopLength = 0, loopXfade = 0;
    bool trimEnd = false;
    double trimEndDb = -60;
    double fadeOut = 0;
    bool loudness = false;
    double lufs = -18;
    double peakDb = -1.5;
};

bool Parse(int argc, char** argv, Options& o) {
    if (argc < 3) return false;
    o.in = argv[1];
    o.out = argv[2];
    o.name = o.out;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        auto num = [&](double& v) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            v = std::strtod(argv[++i], &end);
            return end && *end == '\0';
        };
        bool ok = true;
        if (a == "--loop") { o.loop = o.circular = true; ok = num(o.loopStart) && num(o.loopLength) && num(o.loopXfade); }
        else if (a == "--circular") o.circular = true;
        else if (a == "--trim-end") { o.trimEnd = true; ok = num(o.trimEndDb); }
        else if (a == "--fade-out") ok = num(o.fadeOut);
        else if (a == "--loudness") { o.loudness = true; ok = num(o.lufs); }
        else if (a == "--peak") ok = num(o.peakDb);
        else if (a == "--name" && i + 1 < argc) o.name = argv[++i];
        else ok = false;
        if (!ok) return false;
    }
    return true;
}

// Keeps [start, start + length) and blends its first `xfade` seconds with what followed the
// end in the render, so playback runs from the last sample into the first as it ran in the render.
bool CutLoop(Stereo& a, double start, double length, double xfade) {
    size_t s = Frames(start), n = Frames(length), x = Frames(xfade);
    if (n == 0 || s + n + x > a.Frames()) {
        std::fprintf(stderr, "sound_master: the render is too short for the loop\n");
        return false;
    }
    Stereo out(n);
    for (size_t i = 0; i < n; ++i) {
        float w = 1.0f;
        if (i < x) w = static_cast<float>(0.5 - 0.5 * std::cos(kPi * (i + 0.5) / x));
        out.left[i] = a.left[s + i] * w;
        out.right[i] = a.right[s + i] * w;
        if (i < x) {
            out.left[i] += a.left[s + n + i] * (1.0f - w);
            out.right[i] += a.right[s + n + i] * (1.0f - w);
        }
    }
    a = std::move(out);
    return true;
}

// Drops the release tail and any silence before the first sound: everything quieter than
// `thresholdDb` below the peak.
void Trim(Stereo& a, double thresholdDb) {
    float t = static_cast<float>(PeakAbs(a) * FromDb(thresholdDb));
    size_t n = a.Frames(), first = 0, last = n;
    auto loud = [&](size_t i) { return std::fabs(a.left[i]) > t || std::fabs(a.right[i]) > t; };
    while (first < n && !loud(first)) ++first;
    while (last > first && !loud(last - 1)) --last;
    Stereo out(last - first);
    std::copy(a.left.begin() + first, a.left.begin() + last, out.left.begin());
    std::copy(a.right.begin() + first, a.right.begin() + last, out.right.begin());
    a = std::move(out);
}

void FadeOut(Stereo& a, double seconds) {
    size_t n = a.Frames(), f = std::min(n, Frames(seconds));
    for (size_t k = 0; k < f; ++k) {
        float w = static_cast<float>(0.5 + 0.5 * std::cos(kPi * (k + 1.0) / f));
        a.left[n - f + k] *= w;
        a.right[n - f + k] *= w;
    }
}

}  // namespace

void Report(const std::string& name, const Stereo& a) {
    std::printf("%s: %.1f s, %.1f LUFS, peak %.1f dBFS\n", name.c_str(),
                static_cast<double>(a.Frames()) / kRate, IntegratedLoudness(a), ToDb(PeakAbs(a)));
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0) {
        Stereo a;
        int rate = 0;
        if (!ReadWav(argv[2], a, rate)) return 1;
        Report(argv[2], a);
        return 0;
    }
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: sound_master IN.wav OUT.wav [--loop START LENGTH XFADE] [--circular]"
                             " [--trim-end DB] [--fade-out S] [--loudness LUFS] [--peak DBFS] [--name NAME]\n");
        return 2;
    }
    Stereo a;
    int rate = 0;
    if (!ReadWav(o.in, a, rate)) return 1;
    if (rate != kRate) {
        std::fprintf(stderr, "sound_master: %s is at %d Hz, expected %d\n", o.in.c_str(), rate, kRate);
        return 1;
    }
    if (o.loop && !CutLoop(a, o.loopStart, o.loopLength, o.loopXfade)) return 1;
    if (o.trimEnd) Trim(a, o.trimEndDb);
    if (o.fadeOut > 0) FadeOut(a, o.fadeOut);
    if (a.Frames() == 0) {
        std::fprintf(stderr, "sound_master: %s is silent\n", o.in.c_str());
        return 1;
    }
    float ceiling = static_cast<float>(FromDb(o.peakDb));
    bool levelled = false;
    if (o.loudness && std::isfinite(IntegratedLoudness(a))) {
        // Limiting lowers the loudness a little; further rounds bring it back to the target.
        for (int round = 0; round < 3; ++round) {
            Scale(a, static_cast<float>(FromDb(o.lufs - IntegratedLoudness(a))));
            if (PeakAbs(a) > ceiling) Limit(a, ceiling, o.circular);
        }
        levelled = true;
    }
    // Effects, and anything too short to measure, are set by their peak instead.
    if (!levelled) Scale(a, ceiling / PeakAbs(a));
    if (!WriteWav(o.out, a)) return 1;
    Report(o.name, a);
    return 0;
}
