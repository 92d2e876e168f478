// ZKCollision.cpp -- 2D distances, overlap tests and moving point/circle tests.
#include "zorvik/ZKCollision.h"

#include <cmath>

namespace {
// Measures gaps between points, circles, segments and axis-aligned rectangles, tests them for
// overlap, and finds when a moving point or circle meets a segment or circle. Rectangles are given
// by centre and full sizes. Circle cases reduce to point cases by shifting or adding radii. The
// moving tests return the contact as a fraction t of the path from pPs to pPe, or -1 for none, and
// the reflecting versions run them first, then mirror the motion. No state is kept between calls;
// kEpsilon is the size below which a length or an approach counts as zero.
const float kEpsilon = 0.00001f;

float SqrtF(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float Len(float x, float y) { return SqrtF(x * x + y * y); }
float Dot(const ZKVec2& a, const ZKVec2& b) { return a.x * b.x + a.y * b.y; }
ZKVec2 Sub(const ZKVec2& a, const ZKVec2& b) { return ZKVec2{a.x - b.x, a.y - b.y}; }
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Pi lies beyond one of the segment's ends along its direction.
bool BeyondEnds(const ZKLineSegment& s, const ZKVec2& pi) {
    // Both comparisons are strict, so the end points themselves still belong to the segment. Only
    // the position along the segment counts, so pi may lie off the line, as a circle's centre
    // does.
    return Dot(Sub(s.pt1, s.pt0), Sub(pi, s.pt0)) < 0.0f || Dot(Sub(s.pt0, s.pt1), Sub(pi, s.pt1)) < 0.0f;
}

// The remaining motion behind the line, mirrored on it.
void ReflectOnLine(const ZKVec2& pe, const ZKVec2& pi, const ZKVec2& n, ZKVec2* pR) {
    const ZKVec2 u = Sub(pe, pi);
    // n must have unit length; its sign does not matter. With u = (3, -2) and n = (0, 1), k is -4
    // and the result is (3, 2).
    const float k = 2.0f * Dot(u, n);
    pR->x = u.x - k * n.x;
    pR->y = u.y - k * n.y;
}

// The travelled part of the motion, mirrored on the contact normal.
void ReflectOnCircle(const ZKVec2& ps, const ZKVec2& pi, const ZKVec2& c, ZKVec2* pR) {
    const ZKVec2 d = Sub(pi, c);
    const float len = Len(d.x, d.y);
    const ZKVec2 nrm{d.x / len, d.y / len};
    // u points back to the start, hence the reversed signs below compared with ReflectOnLine. With
    // u = (-3, 4) and nrm = (0, 1), k is 8 and the result is (3, 4), as long as the travelled
    // part.
    const ZKVec2 u = Sub(ps, pi);
    const float k = 2.0f * Dot(u, nrm);
    pR->x = nrm.x * k - u.x;
    pR->y = nrm.y * k - u.y;
}
}  // namespace

float ZKCalcDistPointToCircle(const ZKVec2* pP, const ZKVec2* pCenter, float radius) {
    return Len(pP->x - pCenter->x, pP->y - pCenter->y) - radius;
}

// Signed distance: negative inside, where it is the depth to the nearest edge. For a 4 by 2
// rectangle at the origin, (1, 0.5) gives -0.5; (5, 5) clamps to the corner (2, 1) and gives 5.
float ZKCalcDistPointToRect(const ZKVec2* pP, const ZKVec2* pRect, float sizeX, float sizeY) {
    const ZKVec2 d = Sub(*pP, *pRect);
    const float hx = sizeX / 2.0f;
    const float hy = sizeY / 2.0f;
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    if (ax <= hx && ay <= hy) {
        const float ex = hx - ax;
        const float ey = hy - ay;
        return (ey <= ex) ? -ey : -ex;
    }
    const float qx = Clamp(d.x, -hx, hx);
    const float qy = Clamp(d.y, -hy, hy);
    return Len(d.x - qx, d.y - qy);
}

float ZKCalcDistPointToLineSeg(const ZKVec2* pP, const ZKVec2* pLine0, const ZKVec2* pLine1) {
    const ZKVec2 v = Sub(*pLine1, *pLine0);
    const ZKVec2 p = Sub(*pP, *pLine0);
    const float len = Len(v.x, v.y);
    if (len < kEpsilon) return Len(p.x, p.y);
    // Length of p's projection on the segment, measured from pLine0; outside 0..len the nearer end
    // decides the distance.
    const float s = Dot(p, v) / len;
    if (s <= 0.0f) return Len(p.x, p.y);
    if (s >= len) return Len(pP->x - pLine1->x, pP->y - pLine1->y);
    // Pythagoras: for the segment (0, 0)-(10, 0) and the point (3, 4), s is 3 and q is 25 - 9 =
    // 16, so the distance is 4. Rounding can push q slightly below 0 for a point on the line,
    // which the square root must not see.
    const float q = Dot(p, p) - s * s;
    return (q <= 0.0f) ? 0.0f : SqrtF(q);
}

float ZKCalcDistPointToConvexPoly(const ZKVec2*, const ZKVec2*, unsigned int) { return -1.0f; }

float ZKCalcDistCircleToCircle(const ZKVec2* pCenter0, float radius0, const ZKVec2* pCenter1, float radius1) {
    return Len(pCenter0->x - pCenter1->x, pCenter0->y - pCenter1->y) - radius0 - radius1;
}

float ZKCalcDistCircleToRect(const ZKVec2* pCenter, float radius, const ZKVec2* pRect, float sizeX, float sizeY) {
    return ZKCalcDistPointToRect(pCenter, pRect, sizeX, sizeY) - radius;
}

// Negative penetration depth along the axis of least overlap; 0 when the rectangles are apart or
// just touch, and pNormal is then left unwritten. The normal points from pRect1 towards pRect0.
// Two 4 by 4 rectangles at (0, 0) and (3, 1) give -1 on x against -3 on y, so the result is -1
// with normal (-1, 0).
float ZKCalcDistRectToRect(const ZKVec2* pRect0, float sizeX0, float sizeY0,
                           const ZKVec2* pRect1, float sizeX1, float sizeY1, ZKVec2* pNormal) {
    const ZKVec2 d = Sub(*pRect1, *pRect0);
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    if (ax >= (sizeX0 + sizeX1) / 2.0f || ay >= (sizeY0 + sizeY1) / 2.0f) return 0.0f;

    ZKVec2 n{d.x >= 0.0f ? -1.0f : 1.0f, 0.0f};
    float p = ax - sizeX0 / 2.0f - sizeX1 / 2.0f;
    const float py = ay - sizeY0 / 2.0f - sizeY1 / 2.0f;
    // Strict: on equal penetration the x axis wins.
    if (py > p) {
        p = py;
        n = ZKVec2{0.0f, d.y >= 0.0f ? -1.0f : 1.0f};
    }
    if (pNormal) *pNormal = n;
    return p;
}

int ZKTestPointToCircle(const ZKVec2* pP, const ZKVec2* pCenter, float radius) {
    return (radius >= Len(pP->x - pCenter->x, pP->y - pCenter->y)) ? 1 : 0;
}

int ZKTestPointToRect(const ZKVec2* pPos, const ZKVec2* pRect, float sizeX, float sizeY) {
    const float dx = pPos->x - pRect->x;
    const float dy = pPos->y - pRect->y;
    const float hx = sizeX / 2.0f;
    const float hy = sizeY / 2.0f;
    return (-hx <= dx && dx <= hx && -hy <= dy && dy <= hy) ? 1 : 0;
}

int ZKTestCircleToCircle(const ZKVec2* pCenter0, float radius0, const ZKVec2* pCenter1, float radius1) {
    return (radius0 + radius1 >= Len(pCenter0->x - pCenter1->x, pCenter0->y - pCenter1->y)) ? 1 : 0;
}

int ZKTestCircleToRect(const ZKVec2* pCenter, float radius, const ZKVec2* pRect, float sizeX, float sizeY) {
    // Strict: a circle touching the rectangle does not collide.
    return (radius > ZKCalcDistPointToRect(pCenter, pRect, sizeX, sizeY)) ? 1 : 0;
}

// Touching edges count as overlap here, whereas ZKCalcDistRectToRect returns 0 for them.
int ZKTestRectToRect(const ZKVec2* pRect0, float sizeX0, float sizeY0,
                     const ZKVec2* pRect1, float sizeX1, float sizeY1) {
    return (std::fabs(pRect1->x - pRect0->x) <= (sizeX0 + sizeX1) / 2.0f &&
            std::fabs(pRect1->y - pRect0->y) <= (sizeY0 + sizeY1) / 2.0f) ? 1 : 0;
}

float ZKStaticPointToStaticLineSegment(const ZKVec2* pP, const ZKLineSegment* pLineSeg) {
    // A true signed distance only for a unit normal; positive on the side the normal points to.
    return Dot(pLineSeg->normal, *pP) - pLineSeg->normalDotPt0;
}

float ZKAnimatedPointToStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe,
                                         const ZKLineSegment* pLineSeg, ZKVec2* pPi) {
    const ZKLineSegment& s = *pLineSeg;
    const float dStart = Dot(s.normal, *pPs);
    const float dEnd = Dot(s.normal, *pPe);
    const float off = s.normalDotPt0;
    // Both ends strictly on one side means no crossing; a path that ends exactly on the line goes
    // on to the contact computation.
    if ((off > dStart && off > dEnd) || (dStart > off && dEnd > off)) return -1.0f;

    const ZKVec2 v = Sub(*pPe, *pPs);
    const float den = Dot(s.normal, v);
    if (std::fabs(den) < kEpsilon) return -1.0f;

    // Going from height 4 to height -4 over the line gives -4 / -8 = 0.5. pPi is written only once
    // the point is known to lie within the segment.
    const float t = (Dot(s.normal, s.pt0) - dStart) / den;
    const ZKVec2 pi{pPs->x + v.x * t, pPs->y + v.y * t};
    if (BeyondEnds(s, pi)) return -1.0f;
    *pPi = pi;
    return t;
}

float ZKAnimatedCircleToStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe, float radius,
                                          const ZKLineSegment* pLineSeg, ZKVec2* pPi) {
    const ZKLineSegment& s = *pLineSeg;
    const float ds = Dot(s.normal, *pPs) - s.normalDotPt0;
    const float de = Dot(s.normal, *pPe) - s.normalDotPt0;
    if ((-radius > ds && -radius > de) || (ds > radius && de > radius)) return -1.0f;

    const ZKVec2 v = Sub(*pPe, *pPs);
    const float den = Dot(s.normal, v);
    if (std::fabs(den) < kEpsilon) return -1.0f;

    // Contact is on the side the circle starts from.
    const float o = (ds >= 0.0f) ? radius : -radius;
    // Solves for the centre being one radius away from the line, so pPi receives the centre at
    // contact, not the touching point. With radius 1, going from height 5 to -3 gives (-5 + 1) /
    // -8 = 0.5, at height 1.
    const float t = (Dot(s.normal, s.pt0) - Dot(s.normal, *pPs) + o) / den;
    const ZKVec2 pi{pPs->x + v.x * t, pPs->y + v.y * t};
    if (BeyondEnds(s, pi)) return -1.0f;
    *pPi = pi;
    return t;
}

float ZKReflectAnimatedPointOnStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe,
                                                const ZKLineSegment* pLineSeg, ZKVec2* pPi, ZKVec2* pR) {
    const float t = ZKAnimatedPointToStaticLineSegment(pPs, pPe, pLineSeg, pPi);
    // pR is written only for t above 0; a start exactly on the line (t = 0) leaves it as it was.
    if (t > 0.0f) ReflectOnLine(*pPe, *pPi, pLineSeg->normal, pR);
    return t;
}

float ZKReflectAnimatedCircleOnStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe, float radius,
                                                 const ZKLineSegment* pLineSeg, ZKVec2* pPi, ZKVec2* pR) {
    const float t = ZKAnimatedCircleToStaticLineSegment(pPs, pPe, radius, pLineSeg, pPi);
    if (t > 0.0f) ReflectOnLine(*pPe, *pPi, pLineSeg->normal, pR);
    return t;
}

// Casts the path as a ray against the circle and takes the entry point. pPs and pPe must differ,
// because the direction is divided by their distance. A negative t other than -1 can come back
// when the entry lies behind the start.
float ZKAnimatedPointToStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, const ZKVec2* pCenter,
                                    float radius, ZKVec2* pPi) {
    const ZKVec2 v = Sub(*pPe, *pPs);
    const float len = Len(v.x, v.y);
    const float inv = 1.0f / len;
    const ZKVec2 dir{v.x * inv, v.y * inv};
    const ZKVec2 w = Sub(*pCenter, *pPs);

    const float m = Dot(dir, w);
    const ZKVec2 sc = Sub(*pPs, *pCenter);
    const float dist2 = Dot(sc, sc);
    const float r2 = radius * radius;
    // The start is inside and the motion leads away from the centre.
    if (m < 0.0f && r2 > dist2) return -1.0f;

    // Squared distance from the centre to the path's line. From (0, 0) to (10, 0) with centre (6,
    // 3) and radius 5, m is 6, n2 is 45 - 36 = 9, and t is (6 - 4) / 10 = 0.2.
    const float n2 = dist2 - m * m;
    if (n2 > r2) return -1.0f;

    const float t = (m - SqrtF(r2 - n2)) / len;
    const ZKVec2 pi{pPs->x + v.x * t, pPs->y + v.y * t};
    *pPi = pi;
    // Rejects an entry past pPe; pPi has already been written by then, so its content means
    // nothing after this -1.
    if (Dot(Sub(*pPs, *pPe), Sub(pi, *pPe)) < 0.0f) return -1.0f;
    return t;
}

float ZKAnimatedCircleToStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, float radius0,
                                     const ZKVec2* pCenter, float radius1, ZKVec2* pPi) {
    // Two circles touch when their centres are radius0 + radius1 apart, so the moving one shrinks
    // to a point and pPi is its centre.
    return ZKAnimatedPointToStaticCircle(pPs, pPe, pCenter, radius0 + radius1, pPi);
}

float ZKReflectAnimatedPointOnStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, const ZKVec2* pCenter,
                                           float radius, ZKVec2* pPi, ZKVec2* pR) {
    const float t = ZKAnimatedPointToStaticCircle(pPs, pPe, pCenter, radius, pPi);
    if (t > 0.0f) ReflectOnCircle(*pPs, *pPi, *pCenter, pR);
    return t;
}

float ZKReflectAnimatedCircleOnStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, float radius0,
                                            const ZKVec2* pCenter, float radius1, ZKVec2* pPi, ZKVec2* pR) {
    return ZKReflectAnimatedPointOnStaticCircle(pPs, pPe, pCenter, radius0 + radius1, pPi, pR);
}
