// ZKVec2.h -- two-component float vectors for the plane.
#pragma once

// A point or direction in the plane; plain value, no invariant.
struct ZKVec2 {
    float x;
    float y;
};

// Every operation writes its result through the first pointer and reads its inputs through the
// others; a result may be one of the inputs. Square roots run in double from the float inputs and
// are rounded to float. Nothing is checked: a zero vector given to Normalize (or as the direction of
// Project/ProjectPerp) gives non-number components.

void ZKVec2Zero(ZKVec2* pResult);                                       // (0, 0)
void ZKVec2Set(ZKVec2* pResult, float x, float y);                      // (x, y)
void ZKVec2Neg(ZKVec2* pResult, const ZKVec2* pVec0);                   // -a
void ZKVec2Add(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1);  // a + b
void ZKVec2Sub(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1);  // a - b
// a * k with k = 1 / |a| computed once in float.
void ZKVec2Normalize(ZKVec2* pResult, const ZKVec2* pVec0);
void ZKVec2Scale(ZKVec2* pResult, const ZKVec2* pVec0, float s);        // a * s
// a * s + b
void ZKVec2ScaleAdd(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1, float s);
// a * s - b
void ZKVec2ScaleSub(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1, float s);
// Component of a along d: n (a . n) with n = d normalised as in ZKVec2Normalize.
void ZKVec2Project(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pDir);
// Component of a across d: a - n (a . n).
void ZKVec2ProjectPerp(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pDir);
// a + (b - a) t, per component.
void ZKVec2Lerp(ZKVec2* pResult, const ZKVec2* pVec0, const ZKVec2* pVec1, float t);
// (cos angle, sin angle), angle in radians.
void ZKVec2FromAngle(ZKVec2* pResult, float angle);

float ZKVec2Length(const ZKVec2* pVec0);                                // |a|
float ZKVec2SquareLength(const ZKVec2* pVec0);                          // a.x^2 + a.y^2
float ZKVec2Distance(const ZKVec2* pVec0, const ZKVec2* pVec1);         // |a - b|
float ZKVec2SquareDistance(const ZKVec2* pVec0, const ZKVec2* pVec1);   // |a - b|^2
float ZKVec2DotProduct(const ZKVec2* pVec0, const ZKVec2* pVec1);       // a.x b.x + a.y b.y
// a.x b.y - a.y b.x: positive when b lies counter-clockwise of a (y up).
float ZKVec2CrossProductMag(const ZKVec2* pVec0, const ZKVec2* pVec1);
