// ZKMathTest.cpp -- vectors, 3x3 matrices, scalar helpers, the generator and the 4D types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "zorvik/ZKMath.h"
#include "zorvik/ZKMath4.h"
#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKVec2.h"

namespace {

// ---- ZKVec2 ----

TEST(ZKVec2Test, NormalizeGivesUnitLengthAndZeroGivesNonNumbers) {
    ZKVec2 a{3.0f, 4.0f}, n;
    // The length of (3, 4) is 5, so the result is (3/5, 4/5) = (0.6, 0.8).
    ZKVec2Normalize(&n, &a);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // Exact equality with n holds only if both components go into the length before either is
    // written. Storing x = 0.6 first would make y divide by the length of (0.6, 4).
    ZKVec2Normalize(&a, &a);  // in place
    EXPECT_EQ(a.x, n.x);
    EXPECT_EQ(a.y, n.y);

    ZKVec2 zero{0.0f, 0.0f};
    // The zero vector gets no special case: its length is 0 and 0/0 is NaN. A caller that may hold
    // a zero vector has to test for it first. NaN compares unequal even to itself, hence isnan
    // below.
    ZKVec2Normalize(&n, &zero);
    EXPECT_TRUE(std::isnan(n.x));
    EXPECT_TRUE(std::isnan(n.y));
}

TEST(ZKVec2Test, CrossProductSignFollowsTurningDirection) {
    ZKVec2 x{1.0f, 0.0f}, y{0.0f, 1.0f};
    // The value is a.x * b.y - a.y * b.x, here 1*1 - 0*0 = 1. Swapping the operands flips the
    // sign, so argument order matters to callers that use it as a turn test.
    EXPECT_EQ(ZKVec2CrossProductMag(&x, &y), 1.0f);
    EXPECT_EQ(ZKVec2CrossProductMag(&y, &x), -1.0f);
}

TEST(ZKVec2Test, ProjectionsSplitAVectorAlongAndAcrossADirection) {
    // d has length 5 on purpose: the projection must divide by the squared length. dot(a, d) /
    // dot(d, d) = 10/25 = 0.4, and 0.4 * d = (2, 0). What is left of a, (0, 3), is the
    // perpendicular part.
    ZKVec2 a{2.0f, 3.0f}, d{5.0f, 0.0f}, along, across;
    ZKVec2Project(&along, &a, &d);
    ZKVec2ProjectPerp(&across, &a, &d);
    EXPECT_FLOAT_EQ(along.x, 2.0f);
    EXPECT_FLOAT_EQ(along.y, 0.0f);
    EXPECT_FLOAT_EQ(across.x, 0.0f);
    EXPECT_FLOAT_EQ(across.y, 3.0f);
}

TEST(ZKVec2Test, ScaledSumsLerpAndDistances) {
    ZKVec2 a{1.0f, 2.0f}, b{10.0f, 20.0f}, r;
    // The factor belongs to the first operand: 3*1 + 10 = 13. Scaling b instead would give 1 + 30
    // = 31. ScaleSub below follows the same rule, 3*1 - 10 = -7.
    ZKVec2ScaleAdd(&r, &a, &b, 3.0f);
    EXPECT_EQ(r.x, 13.0f);
    EXPECT_EQ(r.y, 26.0f);
    ZKVec2ScaleSub(&r, &a, &b, 3.0f);
    EXPECT_EQ(r.x, -7.0f);
    EXPECT_EQ(r.y, -14.0f);
    ZKVec2Lerp(&r, &a, &b, 0.5f);
    EXPECT_EQ(r.x, 5.5f);
    EXPECT_EQ(r.y, 11.0f);
    // p - a is (3, 4), so the squared distance is 25 and the distance 5.
    ZKVec2 p{4.0f, 6.0f};
    EXPECT_EQ(ZKVec2SquareDistance(&a, &p), 25.0f);
    EXPECT_EQ(ZKVec2Distance(&a, &p), 5.0f);
    EXPECT_EQ(ZKVec2Length(&p), std::sqrt(52.0f));
    ZKVec2FromAngle(&r, 0.0f);
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.y, 0.0f);
}

// ---- ZKMtx33 ----

ZKMtx33 Sample(float k) {
    // The matrix is not symmetric and its bottom row is not (0, 0, 1), so a swapped index or a
    // skipped entry shows up. Two samples with different k do not commute, which lets the tests
    // notice operands taken in the wrong order.
    return ZKMtx33{{{1.0f + k, 2.0f, -3.0f}, {0.5f, 4.0f * k, 1.5f}, {-2.0f, 0.25f, 3.0f + k}}};
}

// Exact comparison, for results that must come from the same arithmetic. EXPECT rather than ASSERT
// reports each differing entry, labelled row,column.
void ExpectSame(const ZKMtx33& a, const ZKMtx33& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(a.m[r][c], b.m[r][c]) << r << "," << c;
}

void ExpectNear(const ZKMtx33& a, const ZKMtx33& b, float tol) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tol) << r << "," << c;
}

TEST(ZKMtx33Test, ConcatAppliesRightOperandFirstAndAllowsAliasing) {
    ZKMtx33 t, s, ts;
    ZKMtx33Trans(&t, 10.0f, 20.0f);
    ZKMtx33Scale(&s, 2.0f, 3.0f);
    // ts * p means t * (s * p): (1, 1) is scaled to (2, 3) and then moved to (12, 23). The
    // opposite order would give (22, 63). The MultVec call also uses p as both input and output.
    ZKMtx33Concat(&ts, &t, &s);
    ZKVec2 p{1.0f, 1.0f};
    ZKMtx33MultVec(&p, &ts, &p);
    EXPECT_EQ(p.x, 12.0f);  // scaled, then moved
    EXPECT_EQ(p.y, 23.0f);

    const ZKMtx33 a = Sample(1.0f), b = Sample(2.0f);
    ZKMtx33 expected;
    ZKMtx33Concat(&expected, &a, &b);
    // Each aliased call overwrites one of its operands, so each gets fresh copies: first the
    // result lands on the left operand, then on the right one.
    ZKMtx33 a1 = a, b1 = b;
    ZKMtx33Concat(&a1, &a1, &b1);
    ExpectSame(a1, expected);
    ZKMtx33 a2 = a, b2 = b;
    ZKMtx33Concat(&b2, &a2, &b2);
    ExpectSame(b2, expected);
}

TEST(ZKMtx33Test, TransposeInPlaceMatchesCopy) {
    const ZKMtx33 a = Sample(1.0f);
    ZKMtx33 copy, inPlace = a;
    ZKMtx33Transpose(&copy, &a);
    // In place, m[0][1] must be saved before m[1][0] is stored over it, otherwise both end up with
    // the same value. The loop below checks the copy against the definition, so two equal but
    // wrong results cannot pass.
    ZKMtx33Transpose(&inPlace, &inPlace);
    ExpectSame(inPlace, copy);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(copy.m[r][c], a.m[c][r]);
}

struct InverseCase {
    const char* name;
    ZKMtx33 m;
    float det;  // 0: singular
};
// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of InverseCase. It prints the case name instead of the raw bytes of the struct.
void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }
class ZKMtx33InverseTest : public testing::TestWithParam<InverseCase> {};

TEST_P(ZKMtx33InverseTest, InvertsOrLeavesResultUnwritten) {
    const InverseCase& c = GetParam();
    // A value no case would produce, so any write to the result of a singular matrix is noticed.
    const ZKMtx33 sentinel{{{7.0f, 7.0f, 7.0f}, {7.0f, 7.0f, 7.0f}, {7.0f, 7.0f, 7.0f}}};
    ZKMtx33 inv = sentinel;
    const float det = ZKMtx33Inverse(&inv, &c.m);
    // c.det is the value Inverse is expected to return, not always the true determinant: for a
    // matrix judged singular by the threshold, as in DetOneMillionth, it is 0. ZKMtx33Determinant
    // is therefore compared only in the invertible cases below.
    if (c.det == 0.0f) {
        EXPECT_EQ(det, 0.0f);
        ExpectSame(inv, sentinel);
        return;
    }
    EXPECT_FLOAT_EQ(det, c.det);
    EXPECT_FLOAT_EQ(ZKMtx33Determinant(&c.m), c.det);
    ZKMtx33 product, identity;
    ZKMtx33Concat(&product, &c.m, &inv);
    ZKMtx33Identity(&identity);
    ExpectNear(product, identity, 1e-5f);

    ZKMtx33 inPlace = c.m;
    // The inverse needs all entries of its source, so the aliased call must finish reading before
    // it writes. Both the returned determinant and the matrix have to match the separate-output
    // call exactly.
    EXPECT_EQ(ZKMtx33Inverse(&inPlace, &inPlace), det);
    ExpectSame(inPlace, inv);

    ZKMtx33 invT, expected;
    ZKMtx33InvTranspose(&invT, &c.m);
    ZKMtx33Transpose(&expected, &inv);
    ExpectSame(invT, expected);
}

// AffineRotScaleTrans has determinant 0*0 - (-2)*3 = 6. Dense, expanded along its last row, gives
// 1 * (1*2 - 1*3) = -1, which covers a negative determinant. In RankTwo the second row is twice
// the first. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZKMtx33InverseTest,
    testing::Values(
        // det^2 = 1e-12 lies below 0.00001^2.
        InverseCase{"DetOneMillionth", {{{0.000001f, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0.0f},
        InverseCase{"DetOneThousandth", {{{0.001f, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 0.001f},
        InverseCase{"RankTwo", {{{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}}, 0.0f},
        InverseCase{"AffineRotScaleTrans", {{{0, -2, 5}, {3, 0, -4}, {0, 0, 1}}}, 6.0f},
        InverseCase{"Dense", {{{2, 1, 1}, {1, 3, 2}, {1, 0, 0}}}, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZKMtx33Test, RotDegUsesItsOwnPiApproximation) {
    ZKMtx33 r;
    ZKMtx33RotDeg(&r, 90.0f);
    // A cosine of 0.0000464 means the quarter turn falls short of pi/2 by that much, and the half
    // turn below is about 3.1415 radians. The sine differs from 1 by only about 1e-9, which float
    // rounds away, so the 1 and -1 are exact. Switching to ZKDegToRad would change these entries.
    EXPECT_NEAR(r.m[0][0], 0.0000464f, 1e-7f);
    EXPECT_NE(r.m[0][0], 0.0f);
    EXPECT_EQ(r.m[1][0], 1.0f);
    EXPECT_EQ(r.m[0][1], -1.0f);
    ZKMtx33RotDeg(&r, 180.0f);
    EXPECT_NEAR(r.m[1][0], 0.0000929f, 1e-7f);
    EXPECT_EQ(r.m[2][2], 1.0f);
}

TEST(ZKMtx33Test, RotQuarterTurnMovesXAxisOntoYAxis) {
    ZKMtx33 r;
    // The angle is in radians, and a positive one turns x towards y. The float quotient is not
    // exactly pi/2, so p.x comes out as a tiny nonzero number and needs a tolerance.
    ZKMtx33Rot(&r, 3.14159265f / 2.0f);
    ZKVec2 p{1.0f, 0.0f};
    ZKMtx33MultVec(&p, &r, &p);
    EXPECT_NEAR(p.x, 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
}

TEST(ZKMtx33Test, SetRowAndColWriteHomogeneousEntry) {
    ZKMtx33 m = Sample(1.0f);
    const ZKMtx33 before = m;
    ZKVec2 v{3.0f, 4.0f};
    // The two-component vector fills the first two entries, and the third is set to 0, or to 1
    // when the index is 2. Sample(1) holds 4 at [2][2] and -3 at [0][2], so the 1 and 0 checked
    // below must have been written.
    ZKMtx33SetRow(&m, 2, &v);
    EXPECT_EQ(m.m[2][0], 3.0f);
    EXPECT_EQ(m.m[2][1], 4.0f);
    EXPECT_EQ(m.m[2][2], 1.0f);
    ZKMtx33SetRow(&m, 0, &v);
    EXPECT_EQ(m.m[0][2], 0.0f);
    EXPECT_EQ(m.m[1][0], before.m[1][0]);  // untouched row

    m = before;
    ZKMtx33SetCol(&m, 1, &v);
    EXPECT_EQ(m.m[0][1], 3.0f);
    EXPECT_EQ(m.m[1][1], 4.0f);
    EXPECT_EQ(m.m[2][1], 0.0f);
    ZKMtx33SetCol(&m, 2, &v);
    EXPECT_EQ(m.m[2][2], 1.0f);
    EXPECT_EQ(m.m[0][0], before.m[0][0]);

    ZKVec2 got;
    ZKMtx33GetCol(&got, &m, 2);
    EXPECT_EQ(got.x, 3.0f);
    EXPECT_EQ(got.y, 4.0f);
    ZKMtx33GetRow(&got, &before, 1);
    EXPECT_EQ(got.x, 0.5f);
    EXPECT_EQ(got.y, 4.0f);
}

TEST(ZKMtx33Test, MultVecAddsTranslationAndSRIgnoresIt) {
    ZKMtx33 m;
    ZKMtx33Trans(&m, 5.0f, -7.0f);
    // The scale is applied on the left, after the translation, so it scales the offset too: x = 2
    // * (1 + 5) = 12 and y = 3 * (1 - 7) = -18. The SR form below drops the offset: (2*1, 3*1) =
    // (2, 3).
    ZKMtx33ScaleApply(&m, &m, 2.0f, 3.0f);
    const ZKVec2 in[2] = {{1.0f, 1.0f}, {-1.0f, 2.0f}};
    ZKVec2 out[2];
    ZKMtx33MultVecArray(out, &m, in, 2);
    EXPECT_EQ(out[0].x, 12.0f);
    EXPECT_EQ(out[0].y, -18.0f);
    EXPECT_EQ(out[1].x, 8.0f);
    EXPECT_EQ(out[1].y, -15.0f);
    ZKMtx33MultVecArraySR(out, &m, in, 2);
    EXPECT_EQ(out[0].x, 2.0f);
    EXPECT_EQ(out[0].y, 3.0f);
    EXPECT_EQ(out[1].x, -2.0f);
    EXPECT_EQ(out[1].y, 6.0f);

    ZKVec2 untouched[1] = {{9.0f, 9.0f}};
    // A count of 0 must leave the output array as it was.
    ZKMtx33MultVecArray(untouched, &m, in, 0);
    EXPECT_EQ(untouched[0].x, 9.0f);
}

TEST(ZKMtx33Test, ApplyFormsEqualProductWithTheBuiltMatrix) {
    ZKMtx33 base;
    ZKMtx33Rot(&base, 0.7f);
    ZKMtx33TransApply(&base, &base, 3.0f, 4.0f);

    ZKMtx33 t, s, viaConcat, viaApply;
    ZKMtx33Trans(&t, -1.5f, 2.5f);
    // The Apply forms multiply from the left, T * base and S * base. The comparison is exact, so
    // the short form can stand in for building a matrix and calling Concat without shifting
    // results.
    ZKMtx33Concat(&viaConcat, &t, &base);
    ZKMtx33TransApply(&viaApply, &base, -1.5f, 2.5f);
    ExpectSame(viaApply, viaConcat);

    ZKMtx33Scale(&s, 2.0f, -0.5f);
    ZKMtx33Concat(&viaConcat, &s, &base);
    ZKMtx33ScaleApply(&viaApply, &base, 2.0f, -0.5f);
    ExpectSame(viaApply, viaConcat);
}

// ---- scalar helpers ----

TEST(ZKMathTest, AngleConversionsUseTheEngineConstants) {
    EXPECT_EQ(ZKDegToRad(180.0f), 3.14159274f);  // the float nearest pi
    // 180.000015 is the next float above 180, so degrees to radians and back is not an identity.
    // Code that compares angles after a round trip needs a tolerance.
    EXPECT_EQ(ZKRadToDeg(ZKDegToRad(180.0f)), 180.000015f);
    EXPECT_NE(ZKRadToDeg(ZKDegToRad(180.0f)), 180.0f);
    EXPECT_EQ(ZKSin(0.0f), 0.0f);
    EXPECT_EQ(ZKCos(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ZKATan(1.0f), 0.785398163f);
    EXPECT_FLOAT_EQ(ZKACos(-1.0f), 3.14159265f);
    // Arguments outside -1..1 are not clamped. A caller whose dot product may overshoot 1 through
    // rounding has to clamp it first.
    EXPECT_TRUE(std::isnan(ZKASin(1.5f)));
    EXPECT_TRUE(std::isnan(ZKACos(-1.5f)));
}

// Expected results for one x. next is the power of two strictly above x, so 8 gives 16, and log2
// is rounded down, so 96 gives 6.
struct IntCase {
    unsigned int x;
    int isPow;
    unsigned int next;
    unsigned int log2;
};
// Hard cases: the true value lies so near the midpoint of two doubles that a C library may round
// the wrong way (the desktop's does for these); checked to 60 digits.
TEST(ZKTrigTest, GivesTheNearestDoubleWhereALibraryMayNot) {
    const struct {
        double x, sin, cos;
    } angles[] = {
        {0x1.96458p+3, 0x1.08b493130e24fp-3, NAN},
        {-0x1.c1741ap+4, -0x1.75ae0d8016f89p-3, NAN},
        {0x1.22a5ecp+4, -0x1.438d02f4c58edp-1, NAN},
        {0x1.452e78p+3, NAN, -0x1.7b1486be339b5p-1},
        {0x1.08a1ep+1, NAN, -0x1.e7e9b24dd1937p-2},
        {0x1.d10f4p+4, NAN, -0x1.67ae58266e171p-1},
    };
    for (const auto& a : angles) {
        // NAN in the table marks the function that is not checked for that angle. The literals are
        // hexadecimal so that they name exact doubles, and EXPECT_EQ allows no difference.
        if (!std::isnan(a.sin)) {
            EXPECT_EQ(ZKSinD(a.x), a.sin) << std::hexfloat << a.x;
        }
        if (!std::isnan(a.cos)) {
            EXPECT_EQ(ZKCosD(a.x), a.cos) << std::hexfloat << a.x;
        }
    }
    EXPECT_EQ(ZKAtan2D(0x1.d1756p+6, 0x1.6e8184p+10), 0x1.446fde1cefe8fp-4);
    EXPECT_EQ(ZKAtan2D(0x1.1650ep+10, -0x1.328d38p+8), 0x1.d6e978bb2920dp+0);
    EXPECT_EQ(ZKAtan2D(0x1.c42698p+8, 0x1.0f919cp+10), 0x1.93e4b8d257837p-2);
}

TEST(ZKTrigTest, Atan2KeepsTheZerosAndInfinitiesOfTheCStandard) {
    const double inf = INFINITY, pi = 0x1.921fb54442d18p+1, half = 0x1.921fb54442d18p+0;
    const struct {
        double y, x, want;
    } cases[] = {
        {0.0, 0.0, 0.0},           {-0.0, 0.0, -0.0},        {0.0, -0.0, pi},
        {-0.0, -0.0, -pi},         {0.0, -3.0, pi},          {-0.0, 3.0, -0.0},
        {2.0, 0.0, half},          {-2.0, -0.0, -half},      {inf, inf, 0x1.921fb54442d18p-1},
        {-inf, -inf, -0x1.2d97c7f3321d2p+1}, {inf, 5.0, half}, {5.0, -inf, pi},
        {-5.0, inf, -0.0},         {1.0, 1.0, 0x1.921fb54442d18p-1}, {-1.0, -1.0, -0x1.2d97c7f3321d2p+1},
        {1e-300, 1e300, 1e-300 / 1e300}, {0x1p-1070, 1.0, 0x1p-1070},
    };
    for (const auto& c : cases) {
        const double got = ZKAtan2D(c.y, c.x);
        EXPECT_EQ(got, c.want) << c.y << ", " << c.x;
        // -0.0 == 0.0 is true, so the comparison above cannot tell the zeros apart; the sign bit
        // can. It decides between results such as 0.0 and -0.0 for y of either sign.
        EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(ZKAtan2D(NAN, 1.0)));
    EXPECT_TRUE(std::isnan(ZKAtan2D(1.0, NAN)));
    EXPECT_TRUE(std::signbit(ZKSinD(-0.0)));
    EXPECT_EQ(ZKCosD(0.0), 1.0);
    EXPECT_TRUE(std::isnan(ZKSinD(INFINITY)));
    EXPECT_TRUE(std::isnan(ZKCosD(-INFINITY)));
}

// The rules round every result to float, where a last-bit difference from the C library vanishes:
// over the angles and positions the game uses, the floats must be the C library's.
TEST(ZKTrigTest, RoundedToFloatTheyAgreeWithTheCLibrary) {
    // A private generator with a fixed seed repeats the same inputs in each run and leaves the
    // engine's generator alone. Dropping the low 8 bits leaves 24, which a float holds exactly;
    // divided by 2^24 they stay below 1.
    uint32_t state = 12345u;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;  // 0..1
    };
    for (int i = 0; i < 200000; ++i) {
        const double angle = static_cast<double>(next() * 80.0f - 40.0f);
        // ASSERT stops at the first mismatch instead of printing up to 200000 of them.
        ASSERT_EQ(static_cast<float>(ZKSinD(angle)), static_cast<float>(std::sin(angle))) << angle;
        ASSERT_EQ(static_cast<float>(ZKCosD(angle)), static_cast<float>(std::cos(angle))) << angle;
        const double y = static_cast<double>(next() * 3000.0f - 1500.0f);
        const double x = static_cast<double>(next() * 3000.0f - 1500.0f);
        const double ours = ZKAtan2D(y, x), theirs = std::atan2(y, x);
        // The bound equals one to two units in the last place of the library's result, so a
        // last-bit difference passes. The next line then requires that such a difference vanishes
        // once the cosine is rounded to float.
        ASSERT_LE(std::fabs(ours - theirs), std::fabs(theirs) * 0x1p-52) << y << ", " << x;
        ASSERT_EQ(static_cast<float>(ZKCosD(ours) * 0.5), static_cast<float>(std::cos(theirs) * 0.5));
    }
}

TEST(ZKMathTest, PowerOfTwoHelpersOverTable) {
    const IntCase cases[] = {
        {0u, 0, 1u, 0u},      {1u, 1, 2u, 0u},       {2u, 1, 4u, 1u},
        {3u, 0, 4u, 1u},      {5u, 0, 8u, 2u},       {8u, 1, 16u, 3u},
        {64u, 1, 128u, 6u},   {96u, 0, 128u, 6u},    {1023u, 0, 1024u, 9u},
        {1024u, 1, 2048u, 10u}, {0x80000000u, 1, 0u, 31u}, {0xFFFFFFFFu, 0, 0u, 31u},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(ZKIsPowOf2(c.x), c.isPow) << c.x;
        // From 0x80000000 upwards the next power would be 2^32, which does not fit in 32 bits, so
        // the result is 0. Callers must not take that as a size.
        EXPECT_EQ(ZKNextPowOf2(c.x), c.next) << c.x;
        EXPECT_EQ(ZKLogBase2(c.x), c.log2) << c.x;
    }
}

struct RangeCase {
    float x, min, max;
    float clamp, wrap;
    int inRange;
};
TEST(ZKMathTest, ClampWrapAndInRangeOverTable) {
    const RangeCase cases[] = {
        {5.0f, 0.0f, 3.0f, 3.0f, 2.0f, 0},
        {-1.0f, 0.0f, 3.0f, 0.0f, 2.0f, 0},
        {2.0f, 0.0f, 3.0f, 2.0f, 2.0f, 1},
        {3.0f, 0.0f, 3.0f, 3.0f, 3.0f, 1},   // both ends belong to the range
        {0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 1},
        {370.0f, 0.0f, 360.0f, 360.0f, 10.0f, 0},
        {-30.0f, 0.0f, 360.0f, 0.0f, 330.0f, 0},
        {-400.0f, 0.0f, 360.0f, 0.0f, -40.0f, 0},  // one range at most
        {360.0f, 0.0f, 360.0f, 360.0f, 360.0f, 1},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(ZKClamp(c.x, c.min, c.max), c.clamp) << c.x;
        // Wrap adds or subtracts max - min once: 370 - 360 = 10 and -30 + 360 = 330, but -400 +
        // 360 = -40 is still outside. Values further than one range away need reducing first.
        // Since max itself stays put, 360 does not become 0.
        EXPECT_EQ(ZKWrap(c.x, c.min, c.max), c.wrap) << c.x;
        EXPECT_EQ(ZKInRange(c.x, c.min, c.max), c.inRange) << c.x;
    }
    const float nan = std::nanf("");
    // NaN fails both the test against min and the one against max, so Clamp and Wrap hand it back,
    // while InRange reports it as outside.
    EXPECT_TRUE(std::isnan(ZKClamp(nan, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(ZKWrap(nan, 0.0f, 1.0f)));
    EXPECT_EQ(ZKInRange(nan, 0.0f, 1.0f), 0);
}

TEST(ZKMathTest, MinAndMax) {
    EXPECT_EQ(ZKMin(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(ZKMax(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(ZKMin(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(ZKMin(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(ZKMax(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(ZKMax(2.0f, 1.0f), 2.0f);
}

// ---- generator ----

// The seed whose first draw leaves the generator in `state`, by inverting the step.
unsigned int SeedLeadingTo(uint32_t state) {
    // The square of an odd number is 1 modulo 8, so the multiplier is its own inverse in the
    // lowest 3 bits. Each round doubles the correct bits: 6, 12, 24, 48, which already covers 32.
    // This relies on unsigned wraparound and on the multiplier being odd.
    uint32_t inv = 214013u;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) inv *= 2u - 214013u * inv;
    // Undoes state = seed * 214013 + 2531011: take off the increment, then multiply by the
    // inverse.
    return (state - 2531011u) * inv;
}

TEST(ZKRandTest, KnownSequenceAndFullRange) {
    // The first step gives 1 * 214013 + 2531011 = 2745024, and the draw is the part above the low
    // 16 bits: 2745024 / 65536 = 41.
    ZKRandSeed(1u);
    EXPECT_EQ(ZKRand(), 41);
    EXPECT_EQ(ZKRand(), 18467);
    EXPECT_EQ(ZKRand(), 6334);
    EXPECT_EQ(ZKRand(), 26500);

    ZKRandSeed(12345u);
    // lo starts at the top and hi at the bottom, so only actual draws can bring them to the
    // opposite ends. With 32768 possible values, 200000 draws give about six chances for each.
    int lo = ZK_RAND_MAX, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        const int v = ZKRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, ZK_RAND_MAX);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, ZK_RAND_MAX);
}

TEST(ZKRandTest, RandFloatReachesBothEndsExactly) {
    ZKRandSeed(SeedLeadingTo(0u));
    EXPECT_EQ(ZKRandFloat(), 0.0f);
    // State 0x7FFF0000 shifted down by 16 is 32767, the largest draw, and 32767 / 32767 is exactly
    // 1. The range includes 1, so code that scales the result to an array index must handle that
    // end.
    ZKRandSeed(SeedLeadingTo(0x7FFF0000u));
    EXPECT_EQ(ZKRandFloat(), 1.0f);
}

TEST(ZKRandTest, RandFloatConsumesExactlyOneDraw) {
    ZKRandSeed(777u);
    const int first = ZKRand();
    const int second = ZKRand();
    // Reseeding replays the sequence. If RandFloat took two draws or none, the ZKRand call after
    // it would not return second.
    ZKRandSeed(777u);
    EXPECT_EQ(ZKRandFloat(), static_cast<float>(first) / 32767.0f);
    EXPECT_EQ(ZKRand(), second);
}

// ---- 4D types ----

TEST(ZKMath4Test, PointAndVectorArithmetic) {
    EXPECT_EQ(Point4(), Point4(0, 0, 0, 1));
    // Points carry w = 1 and vectors w = 0, so the difference of two points gets 1 - 1 = 0 and is
    // a vector.
    const Vector4 d = Point4() - Point4();
    EXPECT_EQ(d.w, 0.0f);
    EXPECT_EQ(d, Vector4());
    const Point4 p = Point4(1, 2, 3, 1) + Vector4(1, 1, 1, 0);
    EXPECT_EQ(p, Point4(2, 3, 4, 1));
    // Dot leaves w out: 1 + 2 + 3 = 6, without the 4 * 100. Length on the next line does count it,
    // sqrt(9 + 16) = 5, so v.Dot(v) is not the squared length when w is nonzero.
    EXPECT_EQ(Vector4(1, 2, 3, 4).Dot(Vector4(1, 1, 1, 100)), 6.0f);
    EXPECT_EQ(Vector4(0, 0, 3, 4).Length(), 5.0f);
    EXPECT_EQ(Vector4(1, 0, 0, 7).Cross(Vector4(0, 1, 0, 7)), Vector4(0, 0, 1, 0));
    EXPECT_EQ(Vector4(2, 4, 6, 8) / 2.0f, Vector4(1, 2, 3, 4));
    EXPECT_EQ(-Vector4(1, -2, 3, -4), Vector4(-1, 2, -3, 4));

    Vector4 tiny(0.000001f, 0, 0, 0);
    // A vector this short is left unchanged instead of being divided by its length, unlike
    // ZKVec2Normalize, which yields NaN for zero.
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 0.000001f);
    Vector4 v(0, 3, 0, 4);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.w, 0.8f);
}

TEST(ZKMath4Test, ComparisonToleranceIsStrict) {
    Matrix4 a, b;
    a.Identity();
    b.Identity();
    // A difference of 0.000009 still counts as equal and 0.00002 does not. EXPECT_EQ on these 4D
    // types goes through the same operator, so it is not a bit-exact check.
    b.m[2][1] += 0.000009f;
    EXPECT_TRUE(a == b);
    b.m[2][1] = 0.00002f;
    EXPECT_TRUE(a != b);
    EXPECT_NE(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0.00002f));
}

TEST(ZKMath4Test, MatrixTransformsPointsWithTranslationAndVectorsWithout) {
    // The constructor takes rows, with the translation in the fourth column. It is multiplied by
    // w, so a point with w = 1 moves by (5, 6, 7) and a vector with w = 0 does not.
    const Matrix4 t(1, 0, 0, 5,
                    0, 1, 0, 6,
                    0, 0, 1, 7,
                    0, 0, 0, 1);
    EXPECT_EQ(t * Point4(1, 1, 1, 1), Point4(6, 7, 8, 1));
    EXPECT_EQ(t * Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0));

    // Non-commuting pair: the product keeps the left operand on the left, also in place.
    const Matrix4 s(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1);
    // The scale acts first: (1, 1, 1) becomes (2, 3, 4) and then (7, 9, 11). s * t would give (12,
    // 21, 32).
    const Matrix4 ts = t * s;
    EXPECT_EQ(ts * Point4(1, 1, 1, 1), Point4(7, 9, 11, 1));
    Matrix4 inPlace = t;
    inPlace *= s;
    EXPECT_EQ(inPlace, ts);
    inPlace = t;
    // Both operands are the object being written, so the product must be complete before it is
    // stored. The translation doubles to (10, 12, 14).
    inPlace *= inPlace;
    EXPECT_EQ(inPlace * Point4(0, 0, 0, 1), Point4(10, 12, 14, 1));
    // A default Matrix4 is all zeros, not the identity, which is why other tests call Identity()
    // before using one.
    EXPECT_EQ((ts - ts) * 3.0f, Matrix4());
    EXPECT_EQ((s + s) / 2.0f, s);
}

TEST(ZKMath4Test, PrintWritesFixedFormat) {
    Matrix4 m;
    m.Identity();
    // Stdout is redirected until GetCapturedStdout, which ends the capture, so both Print calls
    // must lie between the two. The expected text fixes three decimals, spaces within matrix rows
    // and commas within a vector.
    testing::internal::CaptureStdout();
    m.Print();
    Vector4(1, -2, 0.5f, 0).Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "--------------------------\n"
              "1.000 0.000 0.000 0.000\n"
              "0.000 1.000 0.000 0.000\n"
              "0.000 0.000 1.000 0.000\n"
              "0.000 0.000 0.000 1.000\n"
              "--------------------------\n"
              "1.000, -2.000, 0.500, 0.000\n");
}

}  // namespace
