// ocean.cpp -- light ocean waves: each swell builds, breaks softly and draws back as foam over a
// calm wash. Loops seamlessly.
#include "SoundDsp.h"

#include <cstdio>

using namespace snd;

namespace {

const double kSeconds = 26.0;

// One side of one wave: noise whose brightness follows the swell, plus foam fizz after it breaks.
Mono Wave(Rng& rng, double rise, double fall, double bright) {
    double total = rise + fall;
    Mono out(Frames(total));
    Biquad body = Biquad::LowPass(300), foamBand = Biquad::BandPass(3500, 0.6);
    Biquad foamLow = Biquad::HighPass(900), foamSoft = Biquad::LowPass(7000);
    Mono fizz = LoopWander(out.size(), 14.0, rng);
    Pink pink;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Swell: slow rise to the break, then a long draw-back.
        double swell = t < rise ? std::pow(t / rise, 2.2) : std::exp(-(t - rise) / (fall * 0.35));
        double fade = std::min(1.0, (total - t) / 0.5);
        if ((i & 31) == 0) body.SetLowPass(250.0 + bright * 2200.0 * swell, 0.6);
        float b = body.Process(pink.Process(rng.White()));
        float f = foamSoft.Process(foamBand.Process(foamLow.Process(rng.White())));
        double foam = t < rise ? 0.0 : std::exp(-(t - rise) / (fall * 0.5)) * (1.0 - std::exp(-(t - rise) / 0.15));
        out[i] = static_cast<float>((b * 1.8 * swell + f * 0.35 * foam * (0.4 + 0.6 * fizz[i])) * fade);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_ocean OUT.wav\n");
        return 2;
    }
    const size_t n = Frames(kSeconds);
    Rng rng(12);
    Stereo out(n);

    // Calm wash of the open water, slightly different on each side.
    for (int side = 0; side < 2; ++side) {
        Mono pink = LoopPink(n, rng), drift = LoopWander(n, 0.15, rng);
        Biquad lp = Biquad::LowPass(500, 0.6), hp = Biquad::HighPass(60);
        Mono& dst = side ? out.right : out.left;
        ForCircular(n, 2, [&](size_t i, bool last) {
            float y = hp.Process(lp.Process(pink[i]));
            if (last) dst[i] += y * (0.5f + 0.5f * drift[i]) * 0.5f;
        });
    }
    // Waves at an unhurried, uneven pace; each one a little left or right of centre.
    for (double t = 0.5; t < kSeconds - 1.0; t += rng.Range(5.0, 7.0)) {
        double rise = rng.Range(1.6, 2.4), fall = rng.Range(3.5, 5.0), bright = rng.Range(0.6, 1.0);
        float pan = static_cast<float>(rng.Range(-0.5, 0.5)), level = static_cast<float>(rng.Range(0.7, 1.0));
        Mono l = Wave(rng, rise, fall, bright), r = Wave(rng, rise, fall, bright);
        AddWrapped(out.left, Frames(t), l, level * PanLeft(pan) * 1.4f);
        AddWrapped(out.right, Frames(t), r, level * PanRight(pan) * 1.4f);
    }
    return WriteWav(argv[1], out) ? 0 : 1;
}
