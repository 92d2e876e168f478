// ZKMtx33.h -- 3x3 float matrices for affine transforms of the plane.
#pragma once

#include "zorvik/ZKVec2.h"

// Row by row: m[row][column]. Points are column vectors multiplied on the right (p' = M p with
// p = (x, y, 1)); the translation lies in the third column, m[0][2] and m[1][2].
struct ZKMtx33 {
    float m[3][3];
};

// Result first, inputs after it; unless said otherwise the result may alias an input. Angles are
// radians unless the name ends in Deg; positive angles turn counter-clockwise with y up. Sines and
// cosines run in double from the float angle and are rounded to float. Nothing is checked.

void ZKMtx33Identity(ZKMtx33* pResult);
// Identity with translation (x, y).
void ZKMtx33Trans(ZKMtx33* pResult, float x, float y);
// A copy of M with (x, y) added to the translation; equals Trans(x, y) * M for an affine M.
void ZKMtx33TransApply(ZKMtx33* pResult, const ZKMtx33* pMtx, float x, float y);
// diag(x, y, 1).
void ZKMtx33Scale(ZKMtx33* pResult, float x, float y);
// Row 0 of M times x, row 1 times y, row 2 copied: Scale(x, y) * M.
void ZKMtx33ScaleApply(ZKMtx33* pResult, const ZKMtx33* pMtx, float x, float y);
// Rows (cos a, -sin a, 0), (sin a, cos a, 0), (0, 0, 1).
void ZKMtx33Rot(ZKMtx33* pResult, float angle);
// Rot with a = angle * 3.1415 / 180 in float (3.1415, not pi: RotDeg(90) is not exactly 90 degrees).
void ZKMtx33RotDeg(ZKMtx33* pResult, float angle);
// M transposed; in place when pResult == pMtx.
void ZKMtx33Transpose(ZKMtx33* pResult, const ZKMtx33* pMtx);
// A * B (B applied first); the result may be A or B.
void ZKMtx33Concat(ZKMtx33* pResult, const ZKMtx33* pMtx0, const ZKMtx33* pMtx1);
// Inverse of M written to the result (which may be M); returns the determinant. A singular M
// (det^2 below 0.00001^2) returns 0 and leaves the result unwritten.
float ZKMtx33Inverse(ZKMtx33* pResult, const ZKMtx33* pMtx);
// Inverse then transpose. On a singular M the result's previous contents are transposed.
void ZKMtx33InvTranspose(ZKMtx33* pResult, const ZKMtx33* pMtx);
// m[0][c] = v.x, m[1][c] = v.y, m[2][c] = (c == 2 ? 1 : 0); other entries untouched. c < 3.
void ZKMtx33SetCol(ZKMtx33* pResult, unsigned int col, const ZKVec2* pVec);
// m[r][0] = v.x, m[r][1] = v.y, m[r][2] = (r == 2 ? 1 : 0); other entries untouched. r < 3.
void ZKMtx33SetRow(ZKMtx33* pResult, unsigned int row, const ZKVec2* pVec);
// (M[0][c], M[1][c]).
void ZKMtx33GetCol(ZKVec2* pResult, const ZKMtx33* pMtx, unsigned int col);
// (M[r][0], M[r][1]).
void ZKMtx33GetRow(ZKVec2* pResult, const ZKMtx33* pMtx, unsigned int row);
// The point v transformed, translation included; the result may be v.
void ZKMtx33MultVec(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec);
// Scale and rotation only (translation ignored), for directions; the result may be v.
void ZKMtx33MultVecSR(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec);
// result[i] = MultVec(M, vec[i]) for i < count; the arrays may be the same.
void ZKMtx33MultVecArray(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec, unsigned int count);
// result[i] = MultVecSR(M, vec[i]) for i < count; the arrays may be the same.
void ZKMtx33MultVecArraySR(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec, unsigned int count);

// Determinant by expansion along the first row.
float ZKMtx33Determinant(const ZKMtx33* pMtx);
