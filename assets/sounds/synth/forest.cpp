// forest.cpp -- the main menu's forest: a soft breeze in the leaves, birds near and far,
// and a faint shimmer of chimes over a low drone. Loops seamlessly.
#include "SoundDsp.h"

#include <cstdio>

using namespace snd;

namespace {

const double kSeconds = 24.0;

// A quick run of falling chirps, rising slightly through the run.
Mono Trill(Rng& rng) {
    int count = 5 + static_cast<int>(rng.Uniform() * 5);
    double f0 = rng.Range(3000, 3900), step = rng.Range(0.06, 0.085), len = 0.045;
    Mono out(Frames(count * step + 0.1));
    for (int k = 0; k < count; ++k) {
        double f = f0 * (1.0 + 0.02 * k);
        Mono c = Tone(len, [=](double t) { return f * (1.0 - 0.22 * t / len); },
                      [=](double t) { return Hann(t, len) * (0.6 + 0.4 * k / count); }, 0.08);
        AddWrapped(out, Frames(k * step), c, 1.0f);
    }
    return out;
}

// Two or three clear whistled notes with a little vibrato, gliding from one to the next.
Mono Whistle(Rng& rng) {
    int notes = 2 + static_cast<int>(rng.Uniform() * 2);
    double f[3] = {rng.Range(2000, 2600), 0, 0}, dur = rng.Range(0.22, 0.34);
    f[1] = f[0] * rng.Range(0.78, 0.9);
    f[2] = f[1] * rng.Range(1.05, 1.2);
    double total = notes * dur;
    return Tone(total,
                [=](double t) {
                    int k = std::min(notes - 1, static_cast<int>(t / dur));
                    double u = t / dur - k, glide = k + 1 < notes && u > 0.8 ? (u - 0.8) / 0.2 : 0.0;
                    double base = f[k] + (k + 1 < notes ? (f[k + 1] - f[k]) * glide : 0.0);
                    return base * (1.0 + 0.015 * std::sin(2.0 * kPi * 6.0 * t));
                },
                [=](double t) { return Hann(t, total) * 0.6 + 0.4 * Hann(std::fmod(t, dur), dur); },
                0.12);
}

// A bubbling warble: a fast wobble in pitch.
Mono Warble(Rng& rng) {
    double f0 = rng.Range(2200, 2900), len = rng.Range(0.45, 0.7), rate = rng.Range(18, 26);
    return Tone(len, [=](double t) { return f0 + 350.0 * std::sin(2.0 * kPi * rate * t); },
                [=](double t) { return Hann(t, len); }, 0.05);
}

// A far-off dove: two soft low coos.
Mono Coo(Rng& rng) {
    double f0 = rng.Range(480, 560);
    return Tone(1.0,
                [=](double t) { return f0 * (t < 0.45 ? 1.0 - 0.04 * t : 0.94 + 0.03 * (t - 0.45)); },
                [=](double t) { return Hann(t, 0.4) + 0.8 * Hann(t - 0.5, 0.45); }, 0.25, 0.05);
}

// A small glass chime: inharmonic partials that die away at different speeds.
Mono Chime(double hz) {
    const double ratio[] = {1.0, 2.0, 2.76, 5.4}, weight[] = {1.0, 0.25, 0.35, 0.1};
    const double decay[] = {1.6, 1.0, 0.7, 0.35};
    Mono out(Frames(5.0));
    for (int p = 0; p < 4; ++p) {
        Mono part = Tone(5.0, [=](double) { return hz * ratio[p]; },
                         [=](double t) { return weight[p] * AttackDecay(t, 0.004, decay[p]); });
        AddWrapped(out, 0, part, 1.0f);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_forest OUT.wav\n");
        return 2;
    }
    const size_t n = Frames(kSeconds);
    Rng rng(47);
    Stereo dry(n), wet(n);

    // Breeze: one pink noise per side, darkened and breathing slowly.
    for (int side = 0; side < 2; ++side) {
        Mono pink = LoopPink(n, rng), swell = LoopWander(n, 0.2, rng);
        Biquad lp = Biquad::LowPass(800), hp = Biquad::HighPass(110);
        Mono& dst = side ? dry.right : dry.left;
        ForCircular(n, 2, [&](size_t i, bool last) {
            float y = hp.Process(lp.Process(pink[i]));
            if (last) dst[i] += y * (0.3f + 0.7f * swell[i]) * 0.9f;
        });
    }
    // Leaves: a brighter rustle that comes and goes in gusts, wider than the breeze.
    for (int side = 0; side < 2; ++side) {
        Mono white = LoopNoise(n, rng), gust = LoopWander(n, 0.45, rng);
        Biquad bp = Biquad::BandPass(3000, 0.7), lp = Biquad::LowPass(6500);
        Mono& dst = side ? dry.right : dry.left;
        ForCircular(n, 2, [&](size_t i, bool last) {
            float y = lp.Process(bp.Process(white[i]));
            float g = gust[i] * gust[i] * gust[i];
            if (last) dst[i] += y * g * 0.1f;
        });
    }
    // A low drone on D and A, swelling and fading over the loop, under everything.
    {
        Mono d = LoopSine(n, 146.83), a = LoopSine(n, 220.0), e = LoopSine(n, 329.63);
        Mono swell = LoopSine(n, 1.0 / 12.0), drift = LoopSine(n, 1.0 / 8.0, 1.0);
        for (size_t i = 0; i < n; ++i) {
            float s = 0.5f + 0.5f * swell[i];
            float v = (0.5f * d[i] + 0.35f * a[i] + 0.2f * e[i] * (0.5f + 0.5f * drift[i])) * s * 0.035f;
            dry.left[i] += v;
            dry.right[i] += v;
            wet.left[i] += v * 0.5f;
            wet.right[i] += v * 0.5f;
        }
    }
    // Birds at irregular moments, each placed somewhere in the stereo field; the far ones quieter
    // and wetter. Events near the end wrap into the start, so the loop has no seam.
    struct Bird { double at; int kind; };
    std::vector<Bird> birds;
    for (double t = rng.Range(0.2, 1.0); t < kSeconds; t += rng.Range(1.1, 2.6))
        birds.push_back({t, static_cast<int>(rng.Uniform() * 4)});
    for (const Bird& b : birds) {
        Mono call = b.kind == 0 ? Trill(rng) : b.kind == 1 ? Whistle(rng) : b.kind == 2 ? Warble(rng) : Coo(rng);
        float pan = static_cast<float>(rng.Range(-0.85, 0.85));
        float near = static_cast<float>(rng.Range(0.35, 1.0));
        float level = b.kind == 3 ? 0.4f : 0.28f;
        AddWrapped(dry, Frames(b.at), call, level * near, pan);
        AddWrapped(wet, Frames(b.at), call, level * (1.2f - near), pan);
    }
    // Chimes on a pentatonic scale, rare and soft.
    const double scale[] = {587.33, 659.25, 739.99, 880.0, 987.77};
    for (double t = 2.0; t < kSeconds; t += rng.Range(3.5, 5.5)) {
        Mono c = Chime(scale[static_cast<int>(rng.Uniform() * 5)]);
        float pan = static_cast<float>(rng.Range(-0.6, 0.6));
        AddWrapped(dry, Frames(t), c, 0.05f, pan);
        AddWrapped(wet, Frames(t), c, 0.12f, pan);
    }
    // Space: the reverb runs over the loop twice, so its tail at the end flows into the start.
    Reverb reverb(0.85, 0.45);
    Stereo out(n);
    ForCircular(n, 3, [&](size_t i, bool last) {
        float l, r;
        reverb.Process(wet.left[i], wet.right[i], l, r);
        if (last) {
            out.left[i] = dry.left[i] + l;
            out.right[i] = dry.right[i] + r;
        }
    });
    return WriteWav(argv[1], out) ? 0 : 1;
}
