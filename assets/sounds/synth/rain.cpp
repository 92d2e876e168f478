// rain.cpp -- heavy rain with thunder: a steady downpour, drops close by, one near strike that
// cracks before it rolls and two far rumbles. Loops seamlessly.
#include "SoundDsp.h"

#include <cstdio>

using namespace snd;

namespace {

const double kSeconds = 30.0;

// Thunder: optional crackle (a cluster of short bright bursts), then rolls of low rumble.
Mono Thunder(Rng& rng, double seconds, bool near) {
    Mono out(Frames(seconds));
    Mono rolls = LoopWander(out.size(), 2.5, rng);
    double acc = 0;
    Biquad lp = Biquad::LowPass(near ? 380 : 180, 0.6), lp2 = Biquad::LowPass(near ? 500 : 240, 0.6);
    Biquad hp = Biquad::HighPass(28);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        acc = acc * 0.996 + rng.White() * 0.1;
        double env = near ? AttackDecay(t, 0.12, 2.4) : AttackDecay(t, 1.2, 2.2);
        double fade = std::min(1.0, (seconds - t) / 1.0);
        double r = rolls[i];
        out[i] = static_cast<float>(hp.Process(lp2.Process(lp.Process(static_cast<float>(acc)))) *
                                    env * (0.3 + 0.7 * r * r) * fade * 9.0);
    }
    if (near) {
        // The crack: a few bursts within a third of a second, filtered so it claps, not hisses.
        Biquad bp = Biquad::BandPass(1400, 0.5), soft = Biquad::LowPass(4500);
        double burstAt[] = {0.0, 0.05, 0.11, 0.2, 0.31};
        for (double b : burstAt) {
            double len = rng.Range(0.03, 0.07), level = rng.Range(0.5, 1.0) * (1.0 - b);
            for (size_t i = 0; i < Frames(len + 0.1); ++i) {
                double t = static_cast<double>(i) / kRate;
                out[Frames(b) + i] += static_cast<float>(soft.Process(bp.Process(rng.White())) *
                                                         AttackDecay(t, 0.002, len) * level * 3.0);
            }
        }
    }
    return out;
}

// A drop striking close by: a tiny damped ping.
Mono Drop(Rng& rng, double hz) {
    double decay = rng.Range(0.002, 0.006);
    Mono out(Frames(decay * 6));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += 2.0 * kPi * hz * (1.0 + 0.3 * std::exp(-t / decay)) / kRate;
        out[i] = static_cast<float>(std::sin(phase) * AttackDecay(t, 0.0005, decay));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_rain OUT.wav\n");
        return 2;
    }
    const size_t n = Frames(kSeconds);
    Rng rng(35);
    Stereo out(n);

    // The downpour: bright noise, eased where the ear is most sensitive and at the very top.
    for (int side = 0; side < 2; ++side) {
        Mono white = LoopNoise(n, rng), pink = LoopPink(n, rng), drift = LoopWander(n, 0.3, rng);
        Biquad hp = Biquad::HighPass(350), lp = Biquad::LowPass(7500), soften = Biquad::Peak(3000, 0.8, -3);
        Biquad low = Biquad::LowPass(250);
        Mono& dst = side ? out.right : out.left;
        ForCircular(n, 2, [&](size_t i, bool last) {
            float hiss = soften.Process(lp.Process(hp.Process(white[i] * 0.6f + pink[i])));
            float drum = low.Process(pink[i]);
            if (last) dst[i] += hiss * (0.8f + 0.2f * drift[i]) * 0.45f + drum * 0.35f;
        });
    }
    // Drops close by: many small pings spread across the field.
    for (double t = 0; t < kSeconds; t += rng.Range(0.002, 0.012)) {
        Mono d = Drop(rng, rng.Range(1800, 5500));
        AddWrapped(out, Frames(t), d, static_cast<float>(rng.Range(0.01, 0.05)),
                   static_cast<float>(rng.Range(-0.9, 0.9)));
    }
    // Thunder: one near strike and two distant rolls, never on top of each other.
    struct Strike { double at, seconds; bool near; float pan; float level; };
    const Strike strikes[] = {{3.0, 8.0, true, -0.2f, 0.45f}, {14.0, 7.0, false, 0.5f, 0.32f},
                              {22.0, 7.5, false, -0.5f, 0.36f}};
    for (const Strike& s : strikes) {
        Mono l = Thunder(rng, s.seconds, s.near), r = Thunder(rng, s.seconds, s.near);
        AddWrapped(out.left, Frames(s.at), l, s.level * PanLeft(s.pan));
        AddWrapped(out.right, Frames(s.at), r, s.level * PanRight(s.pan));
    }
    return WriteWav(argv[1], out) ? 0 : 1;
}
