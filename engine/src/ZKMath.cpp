// ZKMath.cpp -- scalar helpers and the game's pseudo-random generator.
#include "zorvik/ZKMath.h"

#include <cmath>
#include <cstdint>

namespace {
// The classic 15-bit linear congruential generator: the same sequence on every platform, unlike
// the C library's rand, whose range differs between systems.
uint32_t sRandState = 1u;

float D(double (*f)(double), float x) { return static_cast<float>(f(static_cast<double>(x))); }
}  // namespace

float ZKDegToRad(float degrees) { return degrees * 0.017453292f; }
float ZKRadToDeg(float radians) { return radians * 57.295784f; }

float ZKSin(float angle) { return D(ZKSinD, angle); }
float ZKCos(float angle) { return D(ZKCosD, angle); }
float ZKTan(float angle) { return D(std::tan, angle); }
float ZKASin(float x) { return D(std::asin, x); }
float ZKACos(float x) { return D(std::acos, x); }
float ZKATan(float x) { return D(std::atan, x); }

int ZKIsPowOf2(unsigned int x) { return (x != 0u && (x & (x - 1u)) == 0u) ? 1 : 0; }

unsigned int ZKNextPowOf2(unsigned int x) {
    // No decrement first: a power of two maps to the next one, and 2^31 and above wrap to 0.
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1u;
}

unsigned int ZKLogBase2(unsigned int x) {
    const unsigned int y = x >> 1;
    unsigned int count = 0;
    while ((y >> count) != 0u) ++count;
    return count;
}

float ZKClamp(float x, float min, float max) {
    if (min > x) return min;
    if (x > max) return max;
    return x;
}

float ZKWrap(float x, float min, float max) {
    const float range = max - min;
    if (min > x) return x + range;
    if (x > max) return x - range;
    return x;
}

float ZKMin(float a, float b) { return (b > a) ? a : b; }
float ZKMax(float a, float b) { return (b > a) ? b : a; }

int ZKInRange(float x, float min, float max) { return (x >= min && max >= x) ? 1 : 0; }

void ZKRandSeed(unsigned int seed) { sRandState = seed; }

unsigned int ZKRandState() { return sRandState; }

int ZKRand() {
    sRandState = sRandState * 214013u + 2531011u;
    return static_cast<int>((sRandState >> 16) & 0x7FFFu);
}

float ZKRandFloat() { return static_cast<float>(ZKRand()) / 32767.0f; }
