// ZKVec2.cpp -- two-component float vectors.
#include "zorvik/ZKVec2.h"

#include <cmath>

#include "zorvik/ZKMath.h"

namespace {
// Square root in double from the float sum, rounded back to float.
float SqrtF(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
}  // namespace

// The functions below work component by component, and pResult may be the same vector as an input:
// a component is read before it is overwritten, or the needed values are held in locals first.
void ZKVec2Zero(ZKVec2* pResult) {
    pResult->x = 0.0f;
    pResult->y = 0.0f;
}

void ZKVec2Set(ZKVec2* pResult, float x, float y) {
    pResult->x = x;
    pResult->y = y;
}

void ZKVec2Neg(ZKVec2* pResult, const ZKVec2* pVec0) {
    pResult->x = -pVec0->x;
    pResult->y = -pVec0->y;
}

void ZKVec2Add(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1) {
    pResult->x = pVec0->x + pVec1->x;
    pResult->y = pVec0->y + pVec1->y;
}

void ZKVec2Sub(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1) {
    pResult->x = pVec0->x - pVec1->x;
    pResult->y = pVec0->y - pVec1->y;
}

// Precondition: pVec0 is not the zero vector, since k would be 1/0 and the result NaN. Example:
// (3, 4) has the sum 25, so k is 0.2 and the result (0.6, 0.8).
void ZKVec2Normalize(ZKVec2* pResult, const ZKVec2* pVec0) {
    const float k = 1.0f / SqrtF(pVec0->x * pVec0->x + pVec0->y * pVec0->y);
    pResult->x = pVec0->x * k;
    pResult->y = pVec0->y * k;
}

void ZKVec2Scale(ZKVec2* pResult, const ZKVec2* pVec0, float s) {
    pResult->x = pVec0->x * s;
    pResult->y = pVec0->y * s;
}

// s scales pVec0, not pVec1: (1, 2) by 3 plus (10, 20) gives (13, 26).
void ZKVec2ScaleAdd(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1, float s) {
    pResult->x = pVec0->x * s + pVec1->x;
    pResult->y = pVec0->y * s + pVec1->y;
}

void ZKVec2ScaleSub(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1, float s) {
    pResult->x = pVec0->x * s - pVec1->x;
    pResult->y = pVec0->y * s - pVec1->y;
}

// pDir needs no unit length, but must not be zero, as it goes through ZKVec2Normalize. Example:
// (3, 4) onto (2, 0) has n = (1, 0) and d = 3, giving (3, 0).
void ZKVec2Project(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pDir) {
    ZKVec2 n;
    ZKVec2Normalize(&n, pDir);
    const float d = pVec0->x * n.x + pVec0->y * n.y;
    pResult->x = n.x * d;
    pResult->y = n.y * d;
}

// What ZKVec2Project leaves over: the two results add up to pVec0, apart from rounding. For (3, 4)
// and (2, 0) it is (0, 4).
void ZKVec2ProjectPerp(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pDir) {
    ZKVec2 n;
    ZKVec2Normalize(&n, pDir);
    const float d = pVec0->x * n.x + pVec0->y * n.y;
    pResult->x = pVec0->x - n.x * d;
    pResult->y = pVec0->y - n.y * d;
}

// t is not clamped, so values outside 0..1 extrapolate along the line.
void ZKVec2Lerp(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1, float t) {
    const float x = pVec0->x + (pVec1->x - pVec0->x) * t;
    const float y = pVec0->y + (pVec1->y - pVec0->y) * t;
    pResult->x = x;
    pResult->y = y;
}

void ZKVec2FromAngle(ZKVec2* pResult, float angle) {
    pResult->x = ZKCos(angle);
    pResult->y = ZKSin(angle);
}

float ZKVec2Length(const ZKVec2* pVec0) { return SqrtF(ZKVec2SquareLength(pVec0)); }

float ZKVec2SquareLength(const ZKVec2* pVec0) { return pVec0->x * pVec0->x + pVec0->y * pVec0->y; }

float ZKVec2Distance(const ZKVec2* pVec0, const ZKVec2* pVec1) {
    return SqrtF(ZKVec2SquareDistance(pVec0, pVec1));
}

float ZKVec2SquareDistance(const ZKVec2* pVec0, const ZKVec2* pVec1) {
    const float dx = pVec0->x - pVec1->x;
    const float dy = pVec0->y - pVec1->y;
    return dx * dx + dy * dy;
}

float ZKVec2DotProduct(const ZKVec2* pVec0, const ZKVec2* pVec1) {
    return pVec0->x * pVec1->x + pVec0->y * pVec1->y;
}

// The result is signed: (1, 0) with (0, 1) gives 1, the swapped pair gives -1, and parallel
// vectors give 0.
float ZKVec2CrossProductMag(const ZKVec2* pVec0, const ZKVec2* pVec1) {
    return pVec0->x * pVec1->y - pVec0->y * pVec1->x;
}
