// wind.cpp -- a cold wind through bare trees: gusts that rise and fall, a thin whistle riding on
// the strongest, and branches rustling behind. Loops seamlessly.
#include "SoundDsp.h"

#include <cstdio>

using namespace snd;

namespace {
const double kSeconds = 26.0;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_wind OUT.wav\n");
        return 2;
    }
    const size_t n = Frames(kSeconds);
    Rng rng(33);
    Stereo out(n);
    // The gusts are shared by both sides, with a small lag, so the wind moves across the field.
    Mono gust = LoopWander(n, 0.4, rng), flutter = LoopWander(n, 6.0, rng);
    const size_t lag = Frames(0.35);

    for (int side = 0; side < 2; ++side) {
        Mono pink = LoopPink(n, rng), white = LoopNoise(n, rng), white2 = LoopNoise(n, rng);
        Mono pitch = LoopWander(n, 0.12, rng), whistlePitch = LoopWander(n, 0.18, rng);
        Biquad body = Biquad::BandPass(500, 1.2), bodyLow = Biquad::LowPass(1400);
        Biquad whistle = Biquad::BandPass(1100, 30.0), whistle2 = Biquad::BandPass(1100, 30.0);
        Biquad leaves = Biquad::BandPass(4200, 0.6), leavesHp = Biquad::HighPass(1500);
        Mono& dst = side ? out.right : out.left;
        ForCircular(n, 2, [&](size_t i, bool last) {
            size_t j = side ? (i + n - lag) % n : i;
            double g = 0.1 + 0.9 * gust[j] * gust[j];
            if ((i & 31) == 0) {
                body.SetBandPass(280.0 + 650.0 * g * (0.6 + 0.4 * pitch[i]), 1.1);
                double wf = 800.0 + 700.0 * g + 250.0 * whistlePitch[i];
                whistle.SetBandPass(wf, 30.0);
                whistle2.SetBandPass(wf, 30.0);
            }
            float b = bodyLow.Process(body.Process(pink[i])) * static_cast<float>(g * 2.2);
            // Two narrow filters in series make a clear tone out of noise.
            float w = whistle2.Process(whistle.Process(white[i])) * static_cast<float>(g * g * g * 3.5);
            double rustle = std::max(0.0, gust[(j + n - Frames(0.6)) % n] - 0.25) * (0.4 + 0.6 * flutter[i]);
            float l = leaves.Process(leavesHp.Process(white2[i])) * static_cast<float>(rustle * 0.5);
            if (last) dst[i] += b + w + l;
        });
    }
    return WriteWav(argv[1], out) ? 0 : 1;
}
