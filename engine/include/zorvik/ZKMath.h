// ZKMath.h -- scalar helpers and the one pseudo-random generator of the game.
#pragma once

// Angle conversions with the engine's float constants: ZKRadToDeg(ZKDegToRad(180)) is 180.000015.
float ZKDegToRad(float degrees);   // degrees * 0.017453292
float ZKRadToDeg(float radians);   // radians * 57.295784

// Sine, cosine and atan2 of our own, radians: the double nearest the true value (all but
// vanishingly rare cases), so the same bits on every platform and C library, where the C library's
// may differ in the last bit. The rules use these, never the C library's. Sine and cosine of
// angles of 2^28 and more come from the C library.
double ZKSinD(double angle);
double ZKCosD(double angle);
double ZKAtan2D(double y, double x);  // -pi..pi, with the C standard's zeros and infinities

// Trigonometry in double from the float argument, rounded to float; radians. ZKSin and ZKCos
// through the functions above; the others through the C library.
float ZKSin(float angle);
float ZKCos(float angle);
float ZKTan(float angle);
float ZKASin(float x);   // -pi/2..pi/2; non-number outside -1..1
float ZKACos(float x);   // 0..pi; non-number outside -1..1
float ZKATan(float x);   // -pi/2..pi/2

// 1 if x is a power of two (0 is not), else 0.
int ZKIsPowOf2(unsigned int x);
// Smallest power of two strictly above x: 4 gives 8, 0 gives 1, 2^31 and above give 0.
unsigned int ZKNextPowOf2(unsigned int x);
// floor(log2(x)); 0 for 0 and 1.
unsigned int ZKLogBase2(unsigned int x);

// min if x < min, max if x > max, else x (a non-number comes back unchanged).
float ZKClamp(float x, float min, float max);
// Moves x by one range (max - min) at most, back towards [min, max]; ends are inside.
float ZKWrap(float x, float min, float max);
float ZKMin(float a, float b);
float ZKMax(float a, float b);
// 1 if min <= x <= max, else 0.
int ZKInRange(float x, float min, float max);

// The game's one generator: uniform integers 0..32767 inclusive, the same sequence on every
// platform. Seed it once at start-up from the time; every draw of the game and ZKRandFloat share
// it, so their calls interleave in one sequence. Main thread only.
enum { ZK_RAND_MAX = 32767 };
void ZKRandSeed(unsigned int seed);
// The generator's whole state: ZKRandSeed(ZKRandState()) puts it back exactly, for replays and
// rule digests.
unsigned int ZKRandState();
int ZKRand();
// One draw of ZKRand() divided by 32767 in float: 0.0 and 1.0 both reachable.
float ZKRandFloat();
