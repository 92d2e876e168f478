// ZKTrig.cpp -- sine, cosine and atan2 of our own, so the rules get the same bits from every C
// library. Each is computed in double-double arithmetic (about 106 bits) and rounded once, so the
// result is the double nearest the true value in all but vanishingly rare cases: the same double the
// C library of the desktop gives nearly always, and the same bits on every platform always.
// Needs strict IEEE double arithmetic: no fused multiply-add (-ffp-contract=off), no fast-math.
#include "zorvik/ZKMath.h"

#include <cmath>

namespace {

// An unevaluated sum hi + lo with |lo| at most half an ulp of hi.
struct DD {
    double hi;
    double lo;
};

// The constants, from tools/math/trig_constants.py.
// 1/n! for n = 0..32
const DD kInvFactorial[33] = {
    {1.0, 0.0},
    {1.0, 0.0},
    {0.5, 0.0},
    {0.16666666666666666, 9.25185853854297e-18},
    {0.041666666666666664, 2.3129646346357427e-18},
    {0.008333333333333333, 1.1564823173178714e-19},
    {0.001388888888888889, -5.300543954373577e-20},
    {0.0001984126984126984, 1.7209558293420705e-22},
    {2.48015873015873e-05, 2.1511947866775882e-23},
    {2.7557319223985893e-06, -1.858393274046472e-22},
    {2.755731922398589e-07, 2.3767714622250297e-23},
    {2.505210838544172e-08, -1.448814070935912e-24},
    {2.08767569878681e-09, -1.20734505911326e-25},
    {1.6059043836821613e-10, 1.2585294588752098e-26},
    {1.1470745597729725e-11, 2.0655512752830745e-28},
    {7.647163731819816e-13, 7.03872877733453e-30},
    {4.779477332387385e-14, 4.399205485834081e-31},
    {2.8114572543455206e-15, 1.6508842730861433e-31},
    {1.5619206968586225e-16, 1.1910679660273754e-32},
    {8.22063524662433e-18, 2.2141894119604265e-34},
    {4.110317623312165e-19, 1.4412973378659527e-36},
    {1.9572941063391263e-20, -1.3643503830087908e-36},
    {8.896791392450574e-22, -7.911402614872376e-38},
    {3.868170170630684e-23, -8.843177655482344e-40},
    {1.6117375710961184e-24, -3.6846573564509766e-41},
    {6.446950284384474e-26, -1.9330404233703465e-42},
    {2.4795962632247976e-27, -1.2953730964765229e-43},
    {9.183689863795546e-29, 1.4303150396787322e-45},
    {3.279889237069838e-30, 1.5117542744029879e-46},
    {1.1309962886447716e-31, 1.0498015412959506e-47},
    {3.7699876288159054e-33, 2.5870347832750324e-49},
    {1.216125041553518e-34, 5.586290567888806e-51},
    {3.8003907548547434e-36, 1.7457158024652518e-52},
};
const DD kAtanOfSixteenths[17] = {
    {0.0, 0.0},  // atan(0/16)
    {0.06241880999595735, -1.5490756308295046e-18},  // atan(1/16)
    {0.12435499454676144, -3.1253241424539383e-18},  // atan(2/16)
    {0.18534794999569476, 4.180692268843079e-18},  // atan(3/16)
    {0.24497866312686414, 1.0698755618734451e-17},  // atan(4/16)
    {0.3028848683749714, -1.1010827903001369e-17},  // atan(5/16)
    {0.35877067027057225, -2.4623815582638635e-17},  // atan(6/16)
    {0.4124104415973873, -1.587652227770689e-17},  // atan(7/16)
    {0.4636476090008061, 2.2698777452961687e-17},  // atan(8/16)
    {0.5123894603107377, -2.5462781472855804e-17},  // atan(9/16)
    {0.5585993153435624, -5.4556305485916264e-18},  // atan(10/16)
    {0.6022873461349642, 2.950430737228402e-17},  // atan(11/16)
    {0.6435011087932844, 1.5834785051444286e-17},  // atan(12/16)
    {0.6823165548747481, 6.943223671560008e-18},  // atan(13/16)
    {0.7188299996216245, -2.1478388444456983e-17},  // atan(14/16)
    {0.7531512809621944, -2.4256934659182068e-17},  // atan(15/16)
    {0.7853981633974483, 3.061616997868383e-17},  // atan(16/16)
};
const DD kInvOdd[12] = {
    {1.0, 0.0},  // 1/1
    {0.3333333333333333, 1.850371707708594e-17},  // 1/3
    {0.2, -1.1102230246251566e-17},  // 1/5
    {0.14285714285714285, 7.93016446160826e-18},  // 1/7
    {0.1111111111111111, 6.1679056923619804e-18},  // 1/9
    {0.09090909090909091, -2.523234146875356e-18},  // 1/11
    {0.07692307692307693, -4.270088556250602e-18},  // 1/13
    {0.06666666666666667, 9.251858538542971e-19},  // 1/15
    {0.058823529411764705, 8.163404592832033e-19},  // 1/17
    {0.05263157894736842, 2.921639538487254e-18},  // 1/19
    {0.047619047619047616, 2.64338815386942e-18},  // 1/21
    {0.043478260869565216, 1.206764157201257e-18},  // 1/23
};
const DD kPi = {3.141592653589793, 1.2246467991473532e-16};
const DD kHalfPi = {1.5707963267948966, 6.123233995736766e-17};
const DD kQuarterPi = {0.7853981633974483, 3.061616997868383e-17};
const DD kThreeQuarterPi = {2.356194490192345, 9.184850993605148e-17};
const double kHalfPiHi = 1.5707963267948966, kHalfPiMid = 6.123233995736766e-17, kHalfPiLo = -1.4973849048591698e-33;
const double kTwoOverPi = 0.6366197723675814;

DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DD QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split into two halves of 26 bits, so their products are exact.
void Split(double a, double* hi, double* lo) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    *hi = c - (c - a);
    *lo = a - *hi;
}

DD TwoProd(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, &ah, &al);
    Split(b, &bh, &bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Add(DD a, DD b) {
    const DD s = TwoSum(a.hi, b.hi);
    const DD t = TwoSum(a.lo, b.lo);
    DD r = QuickTwoSum(s.hi, s.lo + t.hi);
    return QuickTwoSum(r.hi, r.lo + t.lo);
}

DD Neg(DD a) { return {-a.hi, -a.lo}; }

DD Mul(DD a, DD b) {
    const DD p = TwoProd(a.hi, b.hi);
    return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD MulD(DD a, double b) {
    const DD p = TwoProd(a.hi, b);
    return QuickTwoSum(p.hi, p.lo + a.lo * b);
}

DD Div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    const DD r = Add(a, Neg(MulD(b, q1)));
    return QuickTwoSum(q1, r.hi / b.hi);
}

// x - k*pi/2 for the integer k nearest x*2/pi, and k's quadrant 0..3. Exact products of k with
// the three parts of pi/2 keep about 106 bits of the remainder while |x| < kReduceLimit.
DD Reduce(double x, int* quadrant) {
    const double k = std::nearbyint(x * kTwoOverPi);
    DD r = Add(DD{x, 0.0}, Neg(TwoProd(k, kHalfPiHi)));
    r = Add(r, Neg(TwoProd(k, kHalfPiMid)));
    r = Add(r, DD{-k * kHalfPiLo, 0.0});
    *quadrant = static_cast<int>(k - 4.0 * std::floor(k * 0.25));
    return r;
}

// sum over m of (-1)^m c(m) z^m, m = 0..last, by Horner's rule. The terms from firstPlain on are
// below 2^-28 of the sum, so plain double keeps them to 2^-80 of it; the others run double-double.
template <typename Coefficient>
DD AlternatingSeries(DD z, int last, int firstPlain, Coefficient c) {
    double tail = 0.0;
    for (int m = last; m >= firstPlain; --m) tail = c(m).hi - z.hi * tail;
    DD sum = {tail, 0.0};
    for (int m = firstPlain - 1; m >= 0; --m) sum = Add(c(m), Neg(Mul(z, sum)));
    return sum;
}

// sin and cos for |r| <= about pi/4: terms to r^31 / 31! and r^32 / 32!, far below 2^-106.
DD SinSeries(DD r) {
    const DD z = Mul(r, r);
    return Mul(r, AlternatingSeries(z, 15, 5, [](int m) { return kInvFactorial[2 * m + 1]; }));
}

DD CosSeries(DD r) {
    const DD z = Mul(r, r);
    return AlternatingSeries(z, 16, 6, [](int m) { return kInvFactorial[2 * m]; });
}

// atan(t) for 0 <= t <= 1: atan(c) + atan((t - c) / (1 + t*c)) with c the nearest sixteenth, and
// the series of the second, whose argument is at most 1/32: terms to u^23 / 23.
DD AtanUnit(DD t) {
    const int i = static_cast<int>(std::nearbyint(t.hi * 16.0));
    const double c = i / 16.0;
    const DD u = Div(Add(t, DD{-c, 0.0}), Add(DD{1.0, 0.0}, MulD(t, c)));
    const DD z = Mul(u, u);
    const DD series = AlternatingSeries(z, 11, 3, [](int k) { return kInvOdd[k]; });
    return Add(kAtanOfSixteenths[i], Mul(series, u));
}

double Round(DD a) { return a.hi + a.lo; }

// Past this the three parts of pi/2 are too short. No angle of the game comes near it (its angles
// are a few turns at most), so beyond it the C library answers.
constexpr double kReduceLimit = 0x1p28;

}  // namespace

double ZKSinD(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x == 0.0 ? x : x - x;  // keeps -0; inf and NaN: NaN
    if (std::fabs(x) >= kReduceLimit) return std::sin(x);
    int quadrant = 0;
    const DD r = Reduce(x, &quadrant);
    switch (quadrant) {
        case 0: return Round(SinSeries(r));
        case 1: return Round(CosSeries(r));
        case 2: return -Round(SinSeries(r));
        default: return -Round(CosSeries(r));
    }
}

double ZKCosD(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) >= kReduceLimit) return std::cos(x);
    int quadrant = 0;
    const DD r = Reduce(x, &quadrant);
    switch (quadrant) {
        case 0: return Round(CosSeries(r));
        case 1: return -Round(SinSeries(r));
        case 2: return -Round(CosSeries(r));
        default: return Round(SinSeries(r));
    }
}

double ZKAtan2D(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool negY = std::signbit(y);
    const bool negX = std::signbit(x);
    double ax = std::fabs(x), ay = std::fabs(y);
    double result;
    if (ay == 0.0) {
        result = negX ? kPi.hi : 0.0;
    } else if (ax == 0.0) {
        result = kHalfPi.hi;
    } else if (std::isinf(ax) || std::isinf(ay)) {
        if (std::isinf(ax) && std::isinf(ay)) {
            result = negX ? kThreeQuarterPi.hi : kQuarterPi.hi;
        } else if (std::isinf(ay)) {
            result = kHalfPi.hi;
        } else {
            result = negX ? kPi.hi : 0.0;
        }
    } else {
        // Scaled by a power of two into the range where the splits cannot overflow; the ratio stays.
        const double big = ax > ay ? ax : ay;
        if (big > 0x1p900) {
            ax *= 0x1p-600;
            ay *= 0x1p-600;
        } else if (big < 0x1p-900) {
            ax *= 0x1p600;
            ay *= 0x1p600;
        }
        DD a;
        if (ay > ax) {
            a = Add(kHalfPi, Neg(AtanUnit(Div(DD{ax, 0.0}, DD{ay, 0.0}))));
        } else {
            a = AtanUnit(Div(DD{ay, 0.0}, DD{ax, 0.0}));
        }
        if (negX) a = Add(kPi, Neg(a));
        result = Round(a);
    }
    return negY ? -result : result;
}
