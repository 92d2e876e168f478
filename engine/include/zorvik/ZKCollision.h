// ZKCollision.h -- 2D distances, overlap tests and moving point/circle tests with time of impact.
#pragma once

#include "zorvik/ZKVec2.h"

// A segment filled by the caller: normal is the unit normal of its line (its direction picks the
// positive side), normalDotPt0 = normal . pt0.
struct ZKLineSegment {
    ZKVec2 pt0;
    ZKVec2 pt1;
    ZKVec2 normal;
    float normalDotPt0;
};

// Circles are centre and radius; rectangles are axis-aligned, centre plus full width and height.
// Motions run from Ps to Pe within one frame; a time of impact t is the fraction along it. The
// animated tests return -1 when nothing is hit. Lengths and denominators below 0.00001 count as 0.
// Pure functions; nothing else is checked (a zero-length motion makes the circle tests non-numbers).

// Signed distances: negative means overlap.
float ZKCalcDistPointToCircle(const ZKVec2* pP, const ZKVec2* pCenter, float radius);
// Outside: distance to the rectangle; inside or on it: minus the distance to the nearest edge
// (ties go to the horizontal edges).
float ZKCalcDistPointToRect(const ZKVec2* pP, const ZKVec2* pRect, float sizeX, float sizeY);
// Distance from P to the segment AB; a degenerate segment gives |P - A|.
float ZKCalcDistPointToLineSeg(const ZKVec2* pP, const ZKVec2* pLine0, const ZKVec2* pLine1);
// Not provided by this engine: always -1.
float ZKCalcDistPointToConvexPoly(const ZKVec2* pP, const ZKVec2* pVtx, unsigned int vtxNum);
float ZKCalcDistCircleToCircle(const ZKVec2* pCenter0, float radius0, const ZKVec2* pCenter1, float radius1);
float ZKCalcDistCircleToRect(const ZKVec2* pCenter, float radius, const ZKVec2* pRect, float sizeX, float sizeY);
// 0 when the rectangles do not overlap (touching is no overlap; the normal is then untouched);
// otherwise minus the penetration on the axis of least penetration (ties go to x), with the
// push-out normal, from the second rectangle towards the first, written when pNormal is not null.
float ZKCalcDistRectToRect(const ZKVec2* pRect0, float sizeX0, float sizeY0,
                           const ZKVec2* pRect1, float sizeX1, float sizeY1, ZKVec2* pNormal);

// Static tests, 1 or 0. Point/circle, circle/circle and rect/rect count touching; circle/rect does not.
int ZKTestPointToCircle(const ZKVec2* pP, const ZKVec2* pCenter, float radius);
int ZKTestPointToRect(const ZKVec2* pPos, const ZKVec2* pRect, float sizeX, float sizeY);
int ZKTestCircleToCircle(const ZKVec2* pCenter0, float radius0, const ZKVec2* pCenter1, float radius1);
int ZKTestCircleToRect(const ZKVec2* pCenter, float radius, const ZKVec2* pRect, float sizeX, float sizeY);
int ZKTestRectToRect(const ZKVec2* pRect0, float sizeX0, float sizeY0,
                     const ZKVec2* pRect1, float sizeX1, float sizeY1);

// Signed distance of P from the segment's line (end points ignored).
float ZKStaticPointToStaticLineSegment(const ZKVec2* pP, const ZKLineSegment* pLineSeg);
// Moving point against a segment: t, with the impact point written, or -1 (no crossing, parallel
// motion, or crossing beyond an end).
float ZKAnimatedPointToStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe,
                                         const ZKLineSegment* pLineSeg, ZKVec2* pPi);
// Moving circle against a segment: the impact point is the centre at contact.
float ZKAnimatedCircleToStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe, float radius,
                                          const ZKLineSegment* pLineSeg, ZKVec2* pPi);
// As the animated tests; when t > 0 also writes the remaining motion (Pe - Pi) mirrored on the line.
float ZKReflectAnimatedPointOnStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe,
                                                const ZKLineSegment* pLineSeg, ZKVec2* pPi, ZKVec2* pR);
float ZKReflectAnimatedCircleOnStaticLineSegment(const ZKVec2* pPs, const ZKVec2* pPe, float radius,
                                                 const ZKLineSegment* pLineSeg, ZKVec2* pPi, ZKVec2* pR);
// Moving point against a circle: t or -1. The impact point may be written even when -1 is
// returned (a hit beyond Pe); a motion away from a circle ahead of nothing can give a negative t.
float ZKAnimatedPointToStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, const ZKVec2* pCenter,
                                    float radius, ZKVec2* pPi);
// Moving circle (radius0) against a circle (radius1): the point test with radius0 + radius1.
float ZKAnimatedCircleToStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, float radius0,
                                     const ZKVec2* pCenter, float radius1, ZKVec2* pPi);
// As the circle tests; when t > 0 also writes the travelled part (Ps - Pi) mirrored on the contact
// normal: it points away from the circle and has the length travelled before contact.
float ZKReflectAnimatedPointOnStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, const ZKVec2* pCenter,
                                           float radius, ZKVec2* pPi, ZKVec2* pR);
float ZKReflectAnimatedCircleOnStaticCircle(const ZKVec2* pPs, const ZKVec2* pPe, float radius0,
                                            const ZKVec2* pCenter, float radius1, ZKVec2* pPi, ZKVec2* pR);
