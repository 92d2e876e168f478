// ZKCollisionTest.cpp -- distances, overlap tests and moving point/circle tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "zorvik/ZKCollision.h"

namespace {

// Checks the collision functions against values worked out by hand: signed distances, overlap
// tests that return 1 or 0, and moving points and circles, where a hit returns the fraction of the
// path travelled and a miss returns -1. Many tests walk a table of named cases and print the name
// on failure. EXPECT_FLOAT_EQ allows for rounding, while EXPECT_EQ demands the exact value. Output
// variables are often preset to an odd number to show whether a call wrote to them.
struct DistCase {
    const char* name;
    ZKVec2 p;
    float expected;
};

// The rectangle is centred on r, so 4 by 2 puts its edges at x = ±2 and y = ±1. Inside, the result
// is minus the distance to the nearest edge: (0, 0.75) gives -0.25. Outside a corner both gaps
// count: (3, 2) is 1 away on each axis, giving the square root of 2.
TEST(ZKCollisionTest, PointToRectDistanceOutsideAndInside) {
    const ZKVec2 r{0.0f, 0.0f};
    const DistCase cases[] = {
        {"InsideTieTakesY", {1.0f, 0.0f}, -1.0f},
        {"InsideNearSide", {1.5f, 0.0f}, -0.5f},
        {"InsideNearTop", {0.0f, 0.75f}, -0.25f},
        {"OnEdge", {2.0f, 0.0f}, 0.0f},
        {"OutsideSide", {3.0f, 0.0f}, 1.0f},
        {"OutsideCorner", {3.0f, 2.0f}, std::sqrt(2.0f)},
        {"OutsideBelow", {-1.0f, -4.0f}, 3.0f},
    };
    for (const DistCase& c : cases)
        EXPECT_FLOAT_EQ(ZKCalcDistPointToRect(&c.p, &r, 4.0f, 2.0f), c.expected) << c.name;
}

// Beyond an end, the distance is to that end point and not to the endless line: (13, 4) is 3 and 4
// away from b, giving 5, where the line alone would give 4.
TEST(ZKCollisionTest, PointToSegmentDistanceUsesNearestPartOfSegment) {
    const ZKVec2 a{0.0f, 0.0f}, b{10.0f, 0.0f};
    const DistCase cases[] = {
        {"AboveMiddle", {5.0f, 3.0f}, 3.0f},
        {"BeforeStart", {-4.0f, 3.0f}, 5.0f},
        {"PastEnd", {13.0f, 4.0f}, 5.0f},
        {"OnSegment", {7.0f, 0.0f}, 0.0f},
    };
    for (const DistCase& c : cases)
        EXPECT_FLOAT_EQ(ZKCalcDistPointToLineSeg(&c.p, &a, &b), c.expected) << c.name;
    const ZKVec2 p{3.0f, 4.0f};
    EXPECT_FLOAT_EQ(ZKCalcDistPointToLineSeg(&p, &a, &a), 5.0f);  // degenerate segment
}

TEST(ZKCollisionTest, CircleDistances) {
    const ZKVec2 c0{0.0f, 0.0f}, c1{3.0f, 4.0f}, rect{10.0f, 0.0f};
    // The centres are 5 apart, and the radii are subtracted from that: 5 - 2 = 3, 5 - 2.5 = 2.5
    // and 5 - 6 = -1, negative for an overlap.
    EXPECT_FLOAT_EQ(ZKCalcDistPointToCircle(&c1, &c0, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(ZKCalcDistCircleToCircle(&c0, 1.0f, &c1, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(ZKCalcDistCircleToCircle(&c0, 3.0f, &c1, 3.0f), -1.0f);
    // The rectangle's left edge is at 10 - 2 = 8, less the radius of 1.
    EXPECT_FLOAT_EQ(ZKCalcDistCircleToRect(&c0, 1.0f, &rect, 4.0f, 2.0f), 7.0f);
    // One vertex makes no polygon, and the expected result is -1 although the points are 5 apart.
    EXPECT_EQ(ZKCalcDistPointToConvexPoly(&c0, &c1, 1), -1.0f);
}

// The result is minus the overlap on the axis where it is smaller, and the normal is the direction
// that pushes the first rectangle out of the second. In OverlapRight the first ends at x = 2 and
// the second starts at x = 1, so the depth is 1 and the normal points left.
TEST(ZKCollisionTest, RectToRectPenetrationAndPushOutNormal) {
    struct Case {
        const char* name;
        ZKVec2 r1;
        float w1, h1;
        float expected;
        ZKVec2 normal;
    };
    const ZKVec2 r0{0.0f, 0.0f};
    const Case cases[] = {
        {"OverlapRight", {3.0f, 0.0f}, 4.0f, 4.0f, -1.0f, {-1.0f, 0.0f}},
        {"OverlapLeft", {-3.5f, 0.5f}, 4.0f, 4.0f, -0.5f, {1.0f, 0.0f}},
        {"OverlapAbove", {0.5f, 3.5f}, 4.0f, 4.0f, -0.5f, {0.0f, -1.0f}},
        {"OverlapBelow", {0.5f, -3.5f}, 4.0f, 4.0f, -0.5f, {0.0f, 1.0f}},
        {"TieGoesToX", {3.0f, 3.0f}, 4.0f, 4.0f, -1.0f, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ZKVec2 n{9.0f, 9.0f};
        EXPECT_FLOAT_EQ(ZKCalcDistRectToRect(&r0, 4.0f, 4.0f, &c.r1, c.w1, c.h1, &n), c.expected) << c.name;
        EXPECT_EQ(n.x, c.normal.x) << c.name;
        EXPECT_EQ(n.y, c.normal.y) << c.name;
        // The normal is optional; passing null must not change the distance.
        EXPECT_FLOAT_EQ(ZKCalcDistRectToRect(&r0, 4.0f, 4.0f, &c.r1, c.w1, c.h1, nullptr), c.expected);
    }
    // Edges that just meet give 0 and leave the normal unwritten, so n keeps its 9s.
    const ZKVec2 touching{4.0f, 0.0f};
    ZKVec2 n{9.0f, 9.0f};
    EXPECT_EQ(ZKCalcDistRectToRect(&r0, 4.0f, 4.0f, &touching, 4.0f, 4.0f, &n), 0.0f);
    EXPECT_EQ(n.x, 9.0f);
    EXPECT_EQ(n.y, 9.0f);
}

TEST(ZKCollisionTest, StaticTestsAndTheirBoundaries) {
    const ZKVec2 o{0.0f, 0.0f};
    // A 3-4-5 triangle puts the first point exactly on the radius, which counts as a hit.
    const ZKVec2 onCircle{3.0f, 4.0f}, justOut{3.0f, 4.001f};
    EXPECT_EQ(ZKTestPointToCircle(&onCircle, &o, 5.0f), 1);
    EXPECT_EQ(ZKTestPointToCircle(&justOut, &o, 5.0f), 0);

    const ZKVec2 corner{2.0f, -1.0f}, pastCorner{2.0f, -1.001f};
    EXPECT_EQ(ZKTestPointToRect(&corner, &o, 4.0f, 2.0f), 1);
    EXPECT_EQ(ZKTestPointToRect(&pastCorner, &o, 4.0f, 2.0f), 0);

    const ZKVec2 touchingCircle{2.0f, 0.0f};
    // The centre distance of 2 equals the sum of the radii, and touching counts here.
    EXPECT_EQ(ZKTestCircleToCircle(&o, 1.0f, &touchingCircle, 1.0f), 1);
    EXPECT_EQ(ZKTestCircleToCircle(&o, 1.0f, &touchingCircle, 0.999f), 0);

    // Touching does not count for a circle against a rectangle.
    const ZKVec2 side{3.0f, 0.0f};
    EXPECT_EQ(ZKTestCircleToRect(&side, 1.0f, &o, 4.0f, 2.0f), 0);
    EXPECT_EQ(ZKTestCircleToRect(&side, 1.001f, &o, 4.0f, 2.0f), 1);

    // The heights decide the vertical test, not the widths.
    const ZKVec2 above{0.0f, 3.0f}, touchingAbove{0.0f, 2.0f};
    // Half the heights add up to 2, less than the centre distance of 3, so there is no overlap;
    // the widths would have allowed 10. At a distance of 2 the rectangles touch, and that counts.
    EXPECT_EQ(ZKTestRectToRect(&o, 10.0f, 2.0f, &above, 10.0f, 2.0f), 0);
    EXPECT_EQ(ZKTestRectToRect(&o, 10.0f, 2.0f, &touchingAbove, 10.0f, 2.0f), 1);
}

// The last member is the dot product of the normal and an end point, which places the line along
// its normal. For y = 0 and normal (0, 1) it is 0.
ZKLineSegment Horizontal(float x0, float x1, float y, ZKVec2 normal) {
    ZKLineSegment s{{x0, y}, {x1, y}, normal, normal.x * x0 + normal.y * y};
    return s;
}

TEST(ZKCollisionTest, AnimatedPointCrossesSegmentAndReflects) {
    const ZKLineSegment s = Horizontal(-1.0f, 1.0f, 0.0f, {0.0f, 1.0f});
    const ZKVec2 ps{0.0f, -1.0f}, pe{0.0f, 1.0f};
    ZKVec2 pi{}, r{};
    EXPECT_EQ(ZKAnimatedPointToStaticLineSegment(&ps, &pe, &s, &pi), 0.5f);
    EXPECT_EQ(pi.x, 0.0f);
    EXPECT_EQ(pi.y, 0.0f);
    // r is the rest of the motion after the impact, mirrored: (0, 1) is left at the halfway point
    // and becomes (0, -1).
    EXPECT_EQ(ZKReflectAnimatedPointOnStaticLineSegment(&ps, &pe, &s, &pi, &r), 0.5f);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, -1.0f);
    // The sign tells the side: positive where the normal points, negative behind it.
    EXPECT_FLOAT_EQ(ZKStaticPointToStaticLineSegment(&pe, &s), 1.0f);
    EXPECT_FLOAT_EQ(ZKStaticPointToStaticLineSegment(&ps, &s), -1.0f);
}

TEST(ZKCollisionTest, AnimatedPointMissesReturnMinusOneAndWriteNothing) {
    const ZKLineSegment s = Horizontal(-1.0f, 1.0f, 0.0f, {0.0f, 1.0f});
    struct Case {
        const char* name;
        ZKVec2 ps, pe;
    };
    // The first two paths never reach y = 0, and the last two cross it outside -1 to 1. The
    // parallel path runs along the segment itself and still counts as a miss.
    const Case cases[] = {
        {"BothAbove", {0.0f, 0.5f}, {0.0f, 2.0f}},
        {"BothBelow", {0.0f, -2.0f}, {0.0f, -0.5f}},
        {"Parallel", {-2.0f, 0.0f}, {2.0f, 0.0f}},
        {"PastEnd", {2.0f, -1.0f}, {2.0f, 1.0f}},
        {"BeforeStart", {-1.5f, -1.0f}, {-1.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        ZKVec2 pi{7.0f, 7.0f}, r{7.0f, 7.0f};
        EXPECT_EQ(ZKReflectAnimatedPointOnStaticLineSegment(&c.ps, &c.pe, &s, &pi, &r), -1.0f) << c.name;
        EXPECT_EQ(pi.x, 7.0f) << c.name;
        EXPECT_EQ(r.x, 7.0f) << c.name;
    }
}

TEST(ZKCollisionTest, AnimatedCircleTouchesSegmentFromEitherSide) {
    const ZKLineSegment s = Horizontal(-5.0f, 5.0f, 0.0f, {0.0f, 1.0f});
    struct Case {
        const char* name;
        ZKVec2 ps, pe;
        float t;
        float impactY;
    };
    // The centre stops one radius from the line, on the side it came from. From above it covers 3
    // of 8 units, from 4 down to 1, so t is 0.375; from below 2 of 8, so t is 0.25.
    const Case cases[] = {
        {"FromAbove", {0.0f, 4.0f}, {0.0f, -4.0f}, 0.375f, 1.0f},
        {"FromBelow", {1.0f, -3.0f}, {1.0f, 5.0f}, 0.25f, -1.0f},
    };
    for (const Case& c : cases) {
        ZKVec2 pi{}, r{};
        EXPECT_FLOAT_EQ(ZKAnimatedCircleToStaticLineSegment(&c.ps, &c.pe, 1.0f, &s, &pi), c.t) << c.name;
        EXPECT_FLOAT_EQ(pi.y, c.impactY) << c.name;
        EXPECT_FLOAT_EQ(ZKReflectAnimatedCircleOnStaticLineSegment(&c.ps, &c.pe, 1.0f, &s, &pi, &r), c.t);
        // The remaining motion, mirrored: same length, back to the starting side.
        EXPECT_FLOAT_EQ(r.y, -(c.pe.y - c.impactY)) << c.name;
    }
    // The centre ends 1.5 from the line, more than the radius, so there is no contact.
    const ZKVec2 far0{0.0f, 3.0f}, far1{0.0f, 1.5f};
    ZKVec2 pi{};
    EXPECT_EQ(ZKAnimatedCircleToStaticLineSegment(&far0, &far1, 1.0f, &s, &pi), -1.0f);
}

// The near edge of the circle is at x = 5 - 2 = 3, so the point covers 13 of 20 units and t is
// 0.65. Unlike the segment versions, r here has the length of the part already travelled, 13, and
// not of the 7 that remain.
TEST(ZKCollisionTest, AnimatedPointHitsCircleAndReflectsTravelledPart) {
    const ZKVec2 ps{-10.0f, 0.0f}, pe{10.0f, 0.0f}, c{5.0f, 0.0f};
    ZKVec2 pi{}, r{};
    EXPECT_FLOAT_EQ(ZKAnimatedPointToStaticCircle(&ps, &pe, &c, 2.0f, &pi), 0.65f);
    EXPECT_FLOAT_EQ(pi.x, 3.0f);
    EXPECT_FLOAT_EQ(pi.y, 0.0f);
    EXPECT_FLOAT_EQ(ZKReflectAnimatedPointOnStaticCircle(&ps, &pe, &c, 2.0f, &pi, &r), 0.65f);
    EXPECT_FLOAT_EQ(r.x, -13.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);

    // Two circles behave as a point against the summed radius.
    ZKVec2 pi2{}, r2{};
    EXPECT_EQ(ZKReflectAnimatedCircleOnStaticCircle(&ps, &pe, 0.5f, &c, 1.5f, &pi2, &r2),
              ZKAnimatedPointToStaticCircle(&ps, &pe, &c, 2.0f, &pi));
    EXPECT_EQ(pi2.x, pi.x);
    EXPECT_EQ(r2.x, r.x);
}

TEST(ZKCollisionTest, AnimatedPointCircleRejections) {
    const ZKVec2 c{5.0f, 0.0f};
    // All three rejections share pi and r, so the check that pi is still 7 must come before the
    // last call, which writes it.
    ZKVec2 pi{7.0f, 7.0f}, r{7.0f, 7.0f};
    // Line passes beside the circle.
    const ZKVec2 ps0{-10.0f, 3.0f}, pe0{10.0f, 3.0f};
    EXPECT_EQ(ZKReflectAnimatedPointOnStaticCircle(&ps0, &pe0, &c, 2.0f, &pi, &r), -1.0f);
    EXPECT_EQ(pi.x, 7.0f);
    // Starts inside and moves away from the centre.
    const ZKVec2 ps1{4.5f, 0.0f}, pe1{-10.0f, 0.0f};
    EXPECT_EQ(ZKAnimatedPointToStaticCircle(&ps1, &pe1, &c, 2.0f, &pi), -1.0f);
    // Stops short of the circle: rejected, though the impact point is written.
    const ZKVec2 ps2{-10.0f, 0.0f}, pe2{0.0f, 0.0f};
    // The edge is 13 units away but the path is only 10 long. Since pi is written even so, a
    // caller must look at the return value before using it; r stays untouched.
    EXPECT_EQ(ZKReflectAnimatedPointOnStaticCircle(&ps2, &pe2, &c, 2.0f, &pi, &r), -1.0f);
    EXPECT_FLOAT_EQ(pi.x, 3.0f);
    EXPECT_EQ(r.x, 7.0f);
}

}  // namespace
