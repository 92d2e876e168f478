// swoosh.cpp -- an arrow leaving the bow: a short breath of air that rises in pitch as it
// passes and falls away, moving slightly across the field. Heard on every shot, so it stays soft:
// no click at either end, nothing above the upper mids.
#include "SoundDsp.h"

#include <cstdio>

using namespace snd;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_swoosh OUT.wav\n");
        return 2;
    }
    const double seconds = 0.34, peakAt = 0.11;
    const size_t n = Frames(seconds);
    Rng rng(24);
    Stereo out(n);
    Biquad band[2] = {Biquad::BandPass(700, 2.5), Biquad::BandPass(700, 2.5)};
    Biquad air[2] = {Biquad::BandPass(250, 0.9), Biquad::BandPass(250, 0.9)};
    Biquad soft[2] = {Biquad::LowPass(4200), Biquad::LowPass(4200)};
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        // Level: a quick swell to the pass, then a longer tail; exactly zero at both ends.
        double env = t < peakAt ? std::pow(std::sin(0.5 * kPi * t / peakAt), 2.0)
                                : std::pow(std::cos(0.5 * kPi * (t - peakAt) / (seconds - peakAt)), 2.5);
        // Pitch: up towards the pass, then down, like something flying by.
        double hz = t < peakAt ? 700.0 + 1300.0 * (t / peakAt) : 2000.0 - 1100.0 * (t - peakAt) / (seconds - peakAt);
        if ((i & 15) == 0) {
            band[0].SetBandPass(hz, 2.5);
            band[1].SetBandPass(hz * 1.03, 2.5);
        }
        float pan = static_cast<float>(-0.35 + 0.7 * t / seconds);
        for (int c = 0; c < 2; ++c) {
            float w = rng.White();
            float v = soft[c].Process(band[c].Process(w) + 0.3f * air[c].Process(w));
            (c ? out.right : out.left)[i] = v * static_cast<float>(env) * (c ? PanRight(pan) : PanLeft(pan));
        }
    }
    return WriteWav(argv[1], out) ? 0 : 1;
}
