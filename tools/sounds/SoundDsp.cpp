// SoundDsp.cpp -- noise, filters, reverb, loudness and WAV files for the sound generators.
#include "SoundDsp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <limits>

namespace snd {

// Supplies the building blocks for generated sounds: seeded noise, tones and envelopes, filters,
// reverb, loudness measurement, limiting, and reading and writing WAV files. Mono events can be
// mixed into a Stereo buffer with AddWrapped, measured, scaled, limited and written out. The loop
// functions make the end of a buffer meet its start, by whole cycles, wrapped indices or running a
// stateful process round twice with ForCircular. Filters and reverb keep state from sample to
// sample, so separate signals need separate objects and samples must be fed in order.
size_t Frames(double seconds) { return static_cast<size_t>(std::llround(seconds * kRate)); }

uint64_t Rng::Next() {
    // splitmix64: tiny, fast, and good enough for audio noise.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result lies
// from 0 up to but not including 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

namespace {
// Angle per sample for a frequency, with its sine and cosine, shared by the filter designs below.
struct Rbj {
    double w, cw, sw;
    explicit Rbj(double hz) : w(2.0 * kPi * hz / kRate), cw(std::cos(w)), sw(std::sin(w)) {}
};

// Divides everything by a0 so that Process can leave that coefficient out.
Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0; f.a1 = a1 / a0; f.a2 = a2 / a0;
    return f;
}
}  // namespace

// The q must not be zero, since it divides. At 0 Hz the numerator sums to 2(1 - cw) and so does
// the denominator, so steady signals pass at gain 1.
Biquad Biquad::LowPass(double hz, double q) {
    Rbj r(hz);
    double al = r.sw / (2.0 * q);
    return Normalised((1 - r.cw) / 2, 1 - r.cw, (1 - r.cw) / 2, 1 + al, -2 * r.cw, 1 - al);
}

// The numerator sums to zero at 0 Hz, so a constant offset is removed completely.
Biquad Biquad::HighPass(double hz, double q) {
    Rbj r(hz);
    double al = r.sw / (2.0 * q);
    return Normalised((1 + r.cw) / 2, -(1 + r.cw), (1 + r.cw) / 2, 1 + al, -2 * r.cw, 1 - al);
}

// Gain at the centre frequency is 1 whatever the q; a higher q only narrows the band.
Biquad Biquad::BandPass(double hz, double q) {
    Rbj r(hz);
    double al = r.sw / (2.0 * q);
    return Normalised(al, 0, -al, 1 + al, -2 * r.cw, 1 - al);
}

Biquad Biquad::Peak(double hz, double q, double db) {
    Rbj r(hz);
    // A is the square root of the wanted gain, because it appears once above and once below the
    // fraction. For 6 dB, A is about 1.41 and the gain at the centre about 2; for 0 dB both halves
    // are equal and the signal passes unchanged.
    double A = std::pow(10.0, db / 40.0), al = r.sw / (2.0 * q);
    return Normalised(1 + al * A, -2 * r.cw, 1 - al * A, 1 + al / A, -2 * r.cw, 1 - al / A);
}

// Applies the full db well below hz, half of it at hz and nothing well above; the sqrt(2) term
// fixes the slope.
Biquad Biquad::LowShelf(double hz, double db) {
    Rbj r(hz);
    double A = std::pow(10.0, db / 40.0), al = r.sw / 2.0 * std::sqrt(2.0), s = 2 * std::sqrt(A) * al;
    return Normalised(A * ((A + 1) - (A - 1) * r.cw + s), 2 * A * ((A - 1) - (A + 1) * r.cw),
                      A * ((A + 1) - (A - 1) * r.cw - s), (A + 1) + (A - 1) * r.cw + s,
                      -2 * ((A - 1) + (A + 1) * r.cw), (A + 1) + (A - 1) * r.cw - s);
}

// The mirror image of LowShelf: the gain applies above hz and the low end stays as it is.
Biquad Biquad::HighShelf(double hz, double db) {
    Rbj r(hz);
    double A = std::pow(10.0, db / 40.0), al = r.sw / 2.0 * std::sqrt(2.0), s = 2 * std::sqrt(A) * al;
    return Normalised(A * ((A + 1) + (A - 1) * r.cw + s), -2 * A * ((A - 1) + (A + 1) * r.cw),
                      A * ((A + 1) + (A - 1) * r.cw - s), (A + 1) - (A - 1) * r.cw + s,
                      2 * ((A - 1) - (A + 1) * r.cw), (A + 1) - (A - 1) * r.cw - s);
}

// Copies the coefficients only. The delay state z1_ and z2_ stays, so the band can be swept while
// sound runs through; assigning a whole new filter would reset the state and could click.
void Biquad::SetBandPass(double hz, double q) {
    Biquad f = BandPass(hz, q);
    b0 = f.b0; b1 = f.b1; b2 = f.b2; a1 = f.a1; a2 = f.a2;
}

void Biquad::SetLowPass(double hz, double q) {
    Biquad f = LowPass(hz, q);
    b0 = f.b0; b1 = f.b1; b2 = f.b2; a1 = f.a1; a2 = f.a2;
}

float Biquad::Process(float x) {
    // Transposed direct form II.
    double y = b0 * x + z1_;
    // Must come before the z2_ update, as it needs the value z2_ had after the previous sample.
    z1_ = b1 * x - a1 * y + z2_;
    z2_ = b2 * x - a2 * y;
    return static_cast<float>(y);
}

// Sums three low-passes with different corner frequencies and a little of the raw input, which
// together approximate the 3 dB per octave fall of pink noise.
float Pink::Process(float white) {
    b0_ = 0.99765 * b0_ + white * 0.0990460;
    b1_ = 0.96300 * b1_ + white * 0.2965164;
    b2_ = 0.57000 * b2_ + white * 1.0526913;
    return static_cast<float>((b0_ + b1_ + b2_ + white * 0.1848) * 0.25);
}

// Neighbouring samples are independent, so the jump from last to first is like any other and no
// seam needs hiding.
Mono LoopNoise(size_t frames, Rng& rng) {
    Mono m(frames);
    for (float& s : m) s = rng.White();
    return m;
}

Mono LoopPink(size_t frames, Rng& rng) {
    Mono white = LoopNoise(frames, rng), out(frames);
    Pink p;
    // The first pass only brings the filter to the state it has at the end of the loop. The second
    // pass is kept, so its first sample follows on from its last.
    ForCircular(frames, 2, [&](size_t i, bool last) {
        float y = p.Process(white[i]);
        if (last) out[i] = y;
    });
    return out;
}

Mono LoopWander(size_t frames, double perSecond, Rng& rng) {
    // Cosine-interpolated random control points, evenly spaced, wrapping at the end.
    size_t points = std::max<size_t>(2, static_cast<size_t>(frames * perSecond / kRate));
    std::vector<double> v(points);
    for (double& x : v) x = rng.Uniform();
    Mono out(frames);
    for (size_t i = 0; i < frames; ++i) {
        double pos = static_cast<double>(i) * points / frames;
        size_t k = static_cast<size_t>(pos);
        double t = pos - k, w = 0.5 - 0.5 * std::cos(kPi * t);
        // In the last stretch k + 1 wraps to point 0, so the curve ends where it began. The
        // weights sum to 1, which keeps the result between 0 and 1.
        out[i] = static_cast<float>(v[k % points] * (1 - w) + v[(k + 1) % points] * w);
    }
    return out;
}

Mono LoopSine(size_t frames, double approxHz, double phase) {
    // Rounds to whole cycles, at least one, so the wave closes on itself. Asking for 3.3 Hz over 2
    // seconds gives 6.6 cycles, rounded to 7, which sounds at 3.5 Hz.
    double cycles = std::max(1.0, std::round(approxHz * frames / kRate));
    Mono out(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(std::sin(2.0 * kPi * cycles * i / frames + phase));
    return out;
}

Mono Tone(double seconds, const std::function<double(double)>& hz,
          const std::function<double(double)>& level, double h2, double h3) {
    Mono out(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Adds up the phase step by step, so a changing hz bends the pitch without a jump. The
        // harmonics use multiples of the same phase and stay locked to it.
        phase += 2.0 * kPi * hz(t) / kRate;
        double v = std::sin(phase) + h2 * std::sin(2.0 * phase) + h3 * std::sin(3.0 * phase);
        out[i] = static_cast<float>(level(t) * v);
    }
    return out;
}

// Rises along a half cosine to 1 at the end of the attack, then falls to about 37% in each further
// decay seconds. An attack of 0 starts at full level and never reaches the division by attack.
double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / decay);
}

double Hann(double t, double length) {
    // Also catches a length of zero or less, before it could be used as a divisor.
    if (t <= 0 || t >= length) return 0.0;
    return 0.5 - 0.5 * std::cos(2.0 * kPi * t / length);
}

// Adds to what is there, and whatever runs past the end continues at the start, more than once
// round if the event is longer than the loop. The target must not be empty when the event has
// samples, because of the modulo.
void AddWrapped(Mono& out, size_t at, const Mono& ev, float gain) {
    size_t n = out.size();
    for (size_t i = 0; i < ev.size(); ++i) out[(at + i) % n] += gain * ev[i];
}

// Equal-power panning for pan from -1 (left) to 1 (right): the squares of both gains sum to 1. At
// centre each side gets about 0.707.
float PanLeft(float pan) { return static_cast<float>(std::cos((pan + 1.0) * kPi / 4.0)); }
float PanRight(float pan) { return static_cast<float>(std::sin((pan + 1.0) * kPi / 4.0)); }

void AddWrapped(Stereo& out, size_t at, const Mono& ev, float gain, float pan) {
    size_t n = out.Frames();
    float gl = gain * PanLeft(pan), gr = gain * PanRight(pan);
    for (size_t i = 0; i < ev.size(); ++i) {
        out.left[(at + i) % n] += gl * ev[i];
        out.right[(at + i) % n] += gr * ev[i];
    }
}

// A roomSize from 0 to 1 gives a feedback of 0.7 to 0.98. It must stay below 1, or the tail would
// grow instead of dying away.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damp_(static_cast<float>(damping)) {
    // Mutually prime delays (in samples at 44.1 kHz); the right side is offset for width.
    const size_t combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const size_t passes[] = {556, 441, 341, 225};
    const size_t spread = 23;
    for (size_t d : combs) {
        combL_.push_back({std::vector<float>(d, 0.0f)});
        combR_.push_back({std::vector<float>(d + spread, 0.0f)});
    }
    for (size_t d : passes) {
        apL_.push_back({std::vector<float>(d, 0.0f)});
        apR_.push_back({std::vector<float>(d + spread, 0.0f)});
    }
}

// Both sides are fed the same mono sum and differ only by their delay lengths. The output is the
// reverberation alone, so a caller who wants the dry sound has to mix it in.
void Reverb::Process(float inL, float inR, float& outL, float& outR) {
    float input = (inL + inR) * 0.015f;
    auto run = [&](std::vector<Comb>& combs, std::vector<AllPass>& aps) {
        float acc = 0.0f;
        for (Comb& c : combs) {
            float y = c.buf[c.pos];
            // One-pole low-pass inside the loop: the nearer damp_ is to 1, the faster the high
            // frequencies die out with each repeat.
            c.store = y * (1.0f - damp_) + c.store * damp_;
            c.buf[c.pos] = input + c.store * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            acc += y;
        }
        for (AllPass& a : aps) {
            float b = a.buf[a.pos];
            a.buf[a.pos] = acc + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            // Has to come after the buffer write, which needs the incoming acc.
            acc = b - acc;
        }
        return acc;
    };
    outL = run(combL_, apL_);
    outR = run(combR_, apR_);
}

// Works on amplitudes, hence the factor 20: 0.5 gives about -6 dB. Silence gives minus infinity,
// which FromDb turns back into 0.
double ToDb(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

// Returns gated loudness in LUFS: filter, take the power of overlapping blocks, drop the quiet
// ones, average the rest. Sounds shorter than one block and silent ones return minus infinity, so
// callers must check before deriving a gain from it.
double IntegratedLoudness(const Stereo& a) {
    // K-weighting: a high shelf near 1.7 kHz then a high-pass near 38 Hz, derived for our rate.
    auto shelf = [] {
        double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        double k = std::tan(kPi * f0 / kRate), vh = std::pow(10.0, g / 20.0);
        double vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
        Biquad f;
        f.b0 = (vh + vb * k / q + k * k) / a0;
        f.b1 = 2.0 * (k * k - vh) / a0;
        f.b2 = (vh - vb * k / q + k * k) / a0;
        f.a1 = 2.0 * (k * k - 1.0) / a0;
        f.a2 = (1.0 - k / q + k * k) / a0;
        return f;
    };
    auto highpass = [] {
        double f0 = 38.13547087602444, q = 0.5003270373238773;
        double k = std::tan(kPi * f0 / kRate), a0 = 1.0 + k / q + k * k;
        Biquad f;
        f.b0 = 1.0; f.b1 = -2.0; f.b2 = 1.0;
        f.a1 = 2.0 * (k * k - 1.0) / a0;
        f.a2 = (1.0 - k / q + k * k) / a0;
        return f;
    };
    size_t n = a.Frames(), block = Frames(0.4), hop = Frames(0.1);
    if (n < block) return -std::numeric_limits<double>::infinity();
    std::vector<double> power(n);
    // One pair of filters per channel, since each holds the history of its own signal.
    Biquad s[2] = {shelf(), shelf()}, h[2] = {highpass(), highpass()};
    for (size_t i = 0; i < n; ++i) {
        double l = h[0].Process(s[0].Process(a.left[i]));
        double r = h[1].Process(s[1].Process(a.right[i]));
        power[i] = l * l + r * r;
    }
    std::vector<double> prefix(n + 1, 0.0);
    // Running sums give the power of any block with one subtraction, however much the blocks
    // overlap.
    for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    // Blocks of 0.4 s start every 0.1 s, so a 1-second sound gives 7 of them; a remainder too
    // short for a block is left out.
    for (size_t start = 0; start + block <= n; start += hop)
        blocks.push_back((prefix[start + block] - prefix[start]) / block);
    auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(z); };
    // Averages the power of the blocks above the gate, not their decibel values. The z > 0 test
    // comes first to keep zero out of the logarithm.
    auto gatedMean = [&](double gate) {
        double sum = 0; size_t count = 0;
        for (double z : blocks)
            if (z > 0 && lufs(z) > gate) { sum += z; ++count; }
        return count ? sum / count : 0.0;
    };
    double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -std::numeric_limits<double>::infinity();
    // Second gate, 10 below the first result: if that was -20, only blocks above -30 count. Pauses
    // therefore do not pull the figure down.
    return lufs(gatedMean(lufs(ungated) - 10.0));
}

float PeakAbs(const Stereo& a) {
    float p = 0.0f;
    for (size_t i = 0; i < a.Frames(); ++i)
        p = std::max({p, std::fabs(a.left[i]), std::fabs(a.right[i])});
    return p;
}

void Scale(Stereo& a, float gain) {
    for (size_t i = 0; i < a.Frames(); ++i) { a.left[i] *= gain; a.right[i] *= gain; }
}

// Turns down only what surrounds peaks above the ceiling, with one gain for both channels so the
// stereo image stays put. The gain is worked out in stages: need per frame, minimum over the
// neighbourhood, slow release, then an average that rounds off the steps. With circular set, each
// stage looks across the loop's seam; otherwise the edge values are repeated.
void Limit(Stereo& a, float ceiling, bool circular) {
    size_t n = a.Frames();
    if (n == 0) return;
    const size_t look = Frames(0.004);
    // Gain each frame needs on its own.
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        float p = std::max(std::fabs(a.left[i]), std::fabs(a.right[i]));
        // A peak of 1.25 under a ceiling of 1 needs a gain of 0.8; quieter frames need none.
        need[i] = p > ceiling ? ceiling / p : 1.0f;
    }
    auto at = [&](const std::vector<float>& v, long i) {
        long m = static_cast<long>(n);
        // The % operator keeps the sign, so the remainder is shifted up and reduced again: index
        // -1 of 100 becomes 99.
        if (circular) return v[static_cast<size_t>(((i % m) + m) % m)];
        return v[static_cast<size_t>(std::clamp(i, 0L, m - 1))];
    };
    // Minimum over +-look frames (sliding window with a monotone deque).
    std::vector<float> held(n);
    {
        // Holds frame indices whose needs rise from front to back, so the front is always the
        // minimum of the window. Each index enters and leaves once, which keeps the pass linear.
        std::deque<long> dq;
        long lo = -static_cast<long>(look), hi = static_cast<long>(look);
        for (long j = lo; j < hi; ++j) {
            while (!dq.empty() && at(need, dq.back()) >= at(need, j)) dq.pop_back();
            dq.push_back(j);
        }
        for (long i = 0; i < static_cast<long>(n); ++i) {
            long j = i + hi;
            while (!dq.empty() && at(need, dq.back()) >= at(need, j)) dq.pop_back();
            dq.push_back(j);
            while (dq.front() < i - static_cast<long>(look)) dq.pop_front();
            held[static_cast<size_t>(i)] = at(need, dq.front());
        }
    }
    // Slow release so low rumbles are not distorted by a gain that follows each cycle.
    const double release = 1.0 - std::exp(-1.0 / (0.15 * kRate));
    std::vector<float> rel(n);
    double g = 1.0;
    // A loop is run twice so that a release still under way at the end carries over into the
    // start.
    ForCircular(n, circular ? 2 : 1, [&](size_t i, bool) {
        // Drops at once to the held gain but climbs back with a time constant of 0.15 s, so it
        // never exceeds what the held minimum allows.
        g = std::min<double>(held[i], g + (1.0 - g) * release);
        rel[i] = static_cast<float>(g);
    });
    // Box average over the look-ahead width: at a peak every averaged value is already low enough.
    std::vector<double> prefix(n + 2 * look + 2, 0.0);
    for (size_t k = 0; k < n + 2 * look + 1; ++k)
        prefix[k + 1] = prefix[k] + at(rel, static_cast<long>(k) - static_cast<long>(look));
    for (size_t i = 0; i < n; ++i) {
        double avg = (prefix[i + 2 * look + 1] - prefix[i]) / (2 * look + 1);
        float gain = static_cast<float>(avg);
        a.left[i] *= gain;
        a.right[i] *= gain;
    }
    // The average can leave a hair above the ceiling next to a sharp peak; clamp what is left.
    for (size_t i = 0; i < n; ++i) {
        a.left[i] = std::clamp(a.left[i], -ceiling, ceiling);
        a.right[i] = std::clamp(a.right[i], -ceiling, ceiling);
    }
}

namespace {
// Builds the value byte by byte, so it works on any host byte order and alignment. The top byte is
// made unsigned first, to keep it from being shifted into the sign bit of an int.
uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(std::string& s, uint32_t v) { for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>(v >> (8 * k))); }
void Put16(std::string& s, uint16_t v) { s.push_back(static_cast<char>(v)); s.push_back(static_cast<char>(v >> 8)); }
}  // namespace

// Accepts 16-bit PCM and 32-bit float, mono or stereo. On failure out is untouched, but rate may
// already have been set from the format chunk. A file that cannot be opened reads as empty and is
// reported as not being a WAV file.
bool ReadWav(const std::string& path, Stereo& out, int& rate) {
    std::ifstream f(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        std::fprintf(stderr, "sound: %s: not a WAV file\n", path.c_str());
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    const unsigned char* samples = nullptr;
    size_t bytes = 0;
    for (size_t pos = 12; pos + 8 <= data.size();) {
        uint32_t len = Le32(p + pos + 4);
        const unsigned char* body = p + pos + 8;
        // A chunk may claim more than the file holds, so a cut-off data chunk yields the samples
        // that are there.
        size_t avail = std::min<size_t>(len, data.size() - pos - 8);
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && avail >= 16) {
            format = Le16(body);
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            // The extensible layout keeps the real format code at the start of its sub-format
            // field, at offset 24.
            if (format == 0xFFFE && avail >= 26) format = Le16(body + 24);  // extensible
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            samples = body;
            bytes = avail;
        }
        pos += 8 + len + (len & 1);
    }
    bool pcm16 = format == 1 && bits == 16, float32 = format == 3 && bits == 32;
    if (!samples || (channels != 1 && channels != 2) || (!pcm16 && !float32)) {
        std::fprintf(stderr, "sound: %s: unsupported WAV layout\n", path.c_str());
        return false;
    }
    // Whole frames only; bytes of an incomplete last frame are dropped.
    size_t width = bits / 8, frames = bytes / (width * channels);
    out = Stereo(frames);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const unsigned char* s = samples + (i * channels + c) * width;
            float v;
            if (pcm16) {
                // Maps -32768 to -1.0 and 16384 to 0.5; the largest value stays just below 1.
                v = static_cast<int16_t>(Le16(s)) / 32768.0f;
            } else {
                uint32_t u = Le32(s);
                // Copies the bit pattern, where a cast would convert the number.
                std::memcpy(&v, &u, 4);
            }
            (c == 0 ? out.left : out.right)[i] = v;
        }
        if (channels == 1) out.right[i] = out.left[i];
    }
    return true;
}

bool WriteWav(const std::string& path, const Stereo& a) {
    std::string s;
    // Two channels of 4-byte floats make 8 bytes a frame.
    uint32_t bytes = static_cast<uint32_t>(a.Frames() * 8);
    // Float samples need the 18-byte format chunk (with an empty extension) to be strictly valid.
    s += "RIFF"; Put32(s, 38 + bytes); s += "WAVE";
    s += "fmt "; Put32(s, 18); Put16(s, 3); Put16(s, 2); Put32(s, kRate); Put32(s, kRate * 8);
    Put16(s, 8); Put16(s, 32); Put16(s, 0);
    s += "data"; Put32(s, bytes);
    s.reserve(s.size() + bytes);
    for (size_t i = 0; i < a.Frames(); ++i) {
        for (float v : {a.left[i], a.right[i]}) {
            uint32_t u;
            std::memcpy(&u, &v, 4);
            Put32(s, u);
        }
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(s.data(), static_cast<std::streamsize>(s.size()));
    // Catches a failed open as well, since writing to a stream that is not open sets its error
    // state.
    if (!f) {
        std::fprintf(stderr, "sound: %s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace snd
