// volcano.cpp -- a large volcano: a deep, restless rumble, eruptions that burst and roll away,
// and lava spitting in between. Loops seamlessly.
#include "SoundDsp.h"

#include <cstdio>

using namespace snd;

namespace {

const double kSeconds = 28.0;

// Brown-ish noise: white through a leaky integrator, then a low-pass.
Mono Rumble(size_t frames, Rng& rng, double cutoff, bool circular) {
    Mono white = circular ? LoopNoise(frames, rng) : Mono(frames), out(frames);
    if (!circular)
        for (float& s : white) s = rng.White();
    Biquad lp1 = Biquad::LowPass(cutoff, 0.7), lp2 = Biquad::LowPass(cutoff * 1.5, 0.6);
    Biquad hp = Biquad::HighPass(22);
    double acc = 0;
    ForCircular(frames, circular ? 2 : 1, [&](size_t i, bool last) {
        acc = acc * 0.995 + white[i] * 0.1;
        float y = hp.Process(lp2.Process(lp1.Process(static_cast<float>(acc))));
        if (last) out[i] = y;
    });
    return out;
}

// An eruption: a dark burst whose brightness falls away, a sub-bass thump and a long roll.
Mono Eruption(Rng& rng, double size) {
    const double seconds = 7.0;
    Mono out(Frames(seconds)), roll = Rumble(out.size(), rng, 160, false);
    Biquad burst = Biquad::LowPass(2000, 0.6);
    Pink pink;
    double thumpPhase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        if ((i & 31) == 0) burst.SetLowPass(250.0 + 3000.0 * std::exp(-t / 1.0), 0.6);
        double b = burst.Process(pink.Process(rng.White())) * AttackDecay(t, 0.015, 0.8) * 2.2;
        thumpPhase += 2.0 * kPi * (32.0 + 22.0 * std::exp(-t / 0.15)) / kRate;
        double th = std::sin(thumpPhase) * AttackDecay(t, 0.008, 0.5) * 0.5;
        double r = roll[i] * AttackDecay(t, 0.3, 2.2) * 5.0;
        double fade = std::min(1.0, (seconds - t) / 1.0);
        out[i] = static_cast<float>((b + th + r) * size * fade);
    }
    return out;
}

// A spit of lava: a tiny soft pop.
Mono Pop(Rng& rng) {
    double hz = rng.Range(700, 1800), len = rng.Range(0.006, 0.018);
    Mono out(Frames(len + 0.03));
    Biquad bp = Biquad::BandPass(hz, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = bp.Process(rng.White()) * static_cast<float>(AttackDecay(t, 0.001, len));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_volcano OUT.wav\n");
        return 2;
    }
    const size_t n = Frames(kSeconds);
    Rng rng(91);
    Stereo out(n);

    // The ground: a deep rumble per side that swells and settles, a roar above it, gas above that.
    for (int side = 0; side < 2; ++side) {
        Mono low = Rumble(n, rng, 85, true), swell = LoopWander(n, 0.3, rng);
        Mono pink = LoopPink(n, rng), roarSwell = LoopWander(n, 0.2, rng);
        Biquad bp = Biquad::BandPass(260, 0.6), lp = Biquad::LowPass(900), vent = Biquad::BandPass(800, 0.7), ventLp = Biquad::LowPass(1800);
        Mono& dst = side ? out.right : out.left;
        ForCircular(n, 2, [&](size_t i, bool last) {
            float roar = lp.Process(bp.Process(pink[i]));
            // Gas venting: a breathy layer above the roar, strongest when the roar is.
            float gas = ventLp.Process(vent.Process(pink[i])) * roarSwell[i] * roarSwell[i];
            if (last) dst[i] += low[i] * (0.45f + 0.55f * swell[i]) * 3.0f + roar * (0.3f + 0.7f * roarSwell[i]) + gas * 1.2f;
        });
    }
    // Eruptions: one big, two smaller, at uneven times.
    const double at[] = {2.0, 11.5, 19.0}, size[] = {1.0, 0.55, 0.75};
    for (int k = 0; k < 3; ++k) {
        Mono l = Eruption(rng, size[k]), r = Eruption(rng, size[k]);
        AddWrapped(out.left, Frames(at[k]), l, 1.5f);
        AddWrapped(out.right, Frames(at[k]), r, 1.5f);
    }
    // Lava spitting: sparse pops, busier just after each eruption.
    for (double t = 0; t < kSeconds; t += rng.Range(0.05, 0.5)) {
        double since = 1e9;
        for (double e : at) if (t >= e) since = std::min(since, t - e);
        if (rng.Uniform() > 0.25 + 0.6 * std::exp(-since / 3.0)) continue;
        float pan = static_cast<float>(rng.Range(-0.8, 0.8));
        AddWrapped(out, Frames(t), Pop(rng), static_cast<float>(rng.Range(0.03, 0.09)), pan);
    }
    return WriteWav(argv[1], out) ? 0 : 1;
}
