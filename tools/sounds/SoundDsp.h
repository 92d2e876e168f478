// SoundDsp.h -- the small synthesiser kit behind our ambiences and effects: noise, filters,
// circular (seamless) processing, a plate-ish reverb, loudness measurement and WAV files.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

// Stereo audio at kRate; both channels always have the same length.
struct Stereo {
    Mono left, right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
};

size_t Frames(double seconds);

// Deterministic generator, so every build renders the same bytes.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next();
    double Uniform();                        // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    float White() { return static_cast<float>(2.0 * Uniform() - 1.0); }
private:
    uint64_t state_;
};

// One biquad section (RBJ cookbook forms), double precision state.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);       // 0 dB peak gain
    static Biquad Peak(double hz, double q, double db);
    static Biquad LowShelf(double hz, double db);
    static Biquad HighShelf(double hz, double db);
    // Changes the coefficients in place, keeping the state, for swept filters.
    void SetBandPass(double hz, double q);
    void SetLowPass(double hz, double q = 0.7071);
    float Process(float x);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
private:
    double z1_ = 0, z2_ = 0;
};

// One-pole low-pass smoother; also gives a high-pass as x - LowPass(x).
class OnePole {
public:
    explicit OnePole(double hz = 1000.0) { SetCutoff(hz); }
    void SetCutoff(double hz) { k_ = 1.0 - std::exp(-2.0 * kPi * hz / kRate); }
    float Process(float x) { y_ += k_ * (x - y_); return static_cast<float>(y_); }
private:
    double k_ = 0, y_ = 0;
};

// Pink noise (-3 dB/octave) from white, Kellet's economy filter.
class Pink {
public:
    float Process(float white);
private:
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// Sources that repeat exactly every `frames` samples, so loops built from them have no seam.
Mono LoopNoise(size_t frames, Rng& rng);
Mono LoopPink(size_t frames, Rng& rng);
// A slow random curve in [0, 1] with about `perSecond` turns, periodic over `frames`.
Mono LoopWander(size_t frames, double perSecond, Rng& rng);
// A sine that completes a whole number of cycles over `frames` (at least one), in [-1, 1].
Mono LoopSine(size_t frames, double approxHz, double phase = 0.0);

// A sine voice whose pitch and level follow curves of the time in seconds since its start;
// h2 and h3 mix in the second and third harmonics.
Mono Tone(double seconds, const std::function<double(double)>& hz,
          const std::function<double(double)>& level, double h2 = 0.0, double h3 = 0.0);
// Smooth attack then exponential decay (time constant `decay`), peak 1 at t = attack.
double AttackDecay(double t, double attack, double decay);
// A raised-cosine window over [0, length]: 0 at both ends, 1 in the middle.
double Hann(double t, double length);

// Runs `step(i, last)` over indices 0..frames-1, `passes` times; the last pass has last = true.
// Filters fed by a periodic source settle in the first passes, so the kept pass is periodic too.
template <class F>
void ForCircular(size_t frames, int passes, F&& step) {
    for (int p = 0; p < passes; ++p)
        for (size_t i = 0; i < frames; ++i) step(i, p == passes - 1);
}

// Adds `ev` into `out` starting at frame `at`, wrapping around the end of the loop.
void AddWrapped(Mono& out, size_t at, const Mono& ev, float gain);
void AddWrapped(Stereo& out, size_t at, const Mono& ev, float gain, float pan);  // pan -1..1
// Equal-power pan gains.
float PanLeft(float pan);
float PanRight(float pan);

// A modest stereo reverb (parallel combs into series all-passes), for space, not for effect.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    void Process(float inL, float inR, float& outL, float& outR);
private:
    struct Comb { std::vector<float> buf; size_t pos = 0; float store = 0; };
    struct AllPass { std::vector<float> buf; size_t pos = 0; };
    std::vector<Comb> combL_, combR_;
    std::vector<AllPass> apL_, apR_;
    float feedback_, damp_;
};

// Integrated loudness in LUFS (K-weighted, 400 ms blocks, absolute and relative gates);
// -inf for silence or audio shorter than one block.
double IntegratedLoudness(const Stereo& a);
float PeakAbs(const Stereo& a);
double ToDb(double amplitude);
double FromDb(double db);

void Scale(Stereo& a, float gain);
// Look-ahead limiter keeping |sample| <= ceiling; `circular` treats the audio as a loop.
void Limit(Stereo& a, float ceiling, bool circular);

// WAV I/O: reads 16-bit PCM or 32-bit float, mono or stereo (mono is duplicated); writes
// 32-bit float stereo. Both return false with a message on stderr when they fail.
bool ReadWav(const std::string& path, Stereo& out, int& rate);
bool WriteWav(const std::string& path, const Stereo& a);

}  // namespace snd
