// ZKMtx33.cpp -- 3x3 float matrices for affine transforms of the plane.
#include "zorvik/ZKMtx33.h"

#include <cmath>
#include <utility>

#include "zorvik/ZKMath.h"

// Builds, combines, inverts and applies 3x3 matrices stored as m[row][column]. Points are columns
// (x, y, 1), so translation sits in column 2 and ZKMtx33Concat(A, B) gives a matrix that applies B
// first. The functions keep no state: they write through the caller's pointers, which must not be
// null.
void ZKMtx33Identity(ZKMtx33* pResult) {
    ZKMtx33Scale(pResult, 1.0f, 1.0f);
}

void ZKMtx33Trans(ZKMtx33* pResult, float x, float y) {
    ZKMtx33Identity(pResult);
    pResult->m[0][2] = x;
    pResult->m[1][2] = y;
}

// Adding to column 2 moves after pMtx has acted, so its scale and rotation don't affect x and y;
// this holds while the bottom row is 0, 0, 1.
void ZKMtx33TransApply(ZKMtx33* pResult, const ZKMtx33* pMtx, float x, float y) {
    if (pResult != pMtx) *pResult = *pMtx;
    pResult->m[0][2] += x;
    pResult->m[1][2] += y;
}

void ZKMtx33Scale(ZKMtx33* pResult, float x, float y) {
    *pResult = ZKMtx33{{{x, 0.0f, 0.0f}, {0.0f, y, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

// Scales whole rows, so the translation is scaled too: an offset of (5, 1) scaled by (2, 3)
// becomes (10, 3).
void ZKMtx33ScaleApply(ZKMtx33* pResult, const ZKMtx33* pMtx, float x, float y) {
    const ZKMtx33 src = *pMtx;
    for (int c = 0; c < 3; ++c) {
        pResult->m[0][c] = src.m[0][c] * x;
        pResult->m[1][c] = src.m[1][c] * y;
        pResult->m[2][c] = src.m[2][c];
    }
}

// The angle is in radians; a positive one turns the x axis towards the y axis, as (1, 0) maps to
// (c, s).
void ZKMtx33Rot(ZKMtx33* pResult, float angle) {
    const float c = ZKCos(angle);
    const float s = ZKSin(angle);
    *pResult = ZKMtx33{{{c, -s, 0.0f}, {s, c, 0.0f}, {0.0f, 0.0f, 1.0f}}};
}

void ZKMtx33RotDeg(ZKMtx33* pResult, float angle) {
    // 3.1415, not pi: every rotation in degrees the game builds carries this error.
    ZKMtx33Rot(pResult, angle * 3.1415f / 180.0f);
}

void ZKMtx33Transpose(ZKMtx33* pResult, const ZKMtx33* pMtx) {
    // In place, the copying loop would overwrite m[0][1] before m[1][0] reads it, so mirrored
    // pairs are swapped instead.
    if (pResult == pMtx) {
        std::swap(pResult->m[1][0], pResult->m[0][1]);
        std::swap(pResult->m[2][0], pResult->m[0][2]);
        std::swap(pResult->m[2][1], pResult->m[1][2]);
        return;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) pResult->m[r][c] = pMtx->m[c][r];
}

void ZKMtx33Concat(ZKMtx33* pResult, const ZKMtx33* pMtx0, const ZKMtx33* pMtx1) {
    // Formed in a temporary: the result may be either operand.
    ZKMtx33 t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            t.m[i][j] = pMtx0->m[i][0] * pMtx1->m[0][j] + pMtx0->m[i][1] * pMtx1->m[1][j] +
                        pMtx0->m[i][2] * pMtx1->m[2][j];
    *pResult = t;
}

float ZKMtx33Inverse(ZKMtx33* pResult, const ZKMtx33* pMtx) {
    // The copy lets pResult be pMtx: later elements still need the original values.
    const ZKMtx33 a = *pMtx;
    const float(&m)[3][3] = a.m;
    // First-row cofactors, used for the determinant and again as the inverse's first column.
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[2][0] * m[1][1];
    const float det = m[0][1] * c01 + m[0][0] * c00 + m[0][2] * c02;

    const float eps = 0.00001f;
    // Compares |det| with eps without an abs call. On failure pResult stays untouched; a uniform
    // scale of 0.003 has det 0.000009 and is rejected.
    if (det * det < eps * eps) return 0.0f;

    pResult->m[0][0] = c00 / det;
    pResult->m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    pResult->m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    pResult->m[1][0] = c01 / det;
    pResult->m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    pResult->m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    pResult->m[2][0] = c02 / det;
    pResult->m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    pResult->m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return det;
}

void ZKMtx33InvTranspose(ZKMtx33* pResult, const ZKMtx33* pMtx) {
    ZKMtx33Inverse(pResult, pMtx);
    ZKMtx33Transpose(pResult, pResult);
}

void ZKMtx33SetCol(ZKMtx33* pResult, unsigned int col, const ZKVec2* pVec) {
    pResult->m[0][col] = pVec->x;
    pResult->m[1][col] = pVec->y;
    // Keeps the affine bottom row: 1 under the translation column, 0 under the others.
    pResult->m[2][col] = (col == 2) ? 1.0f : 0.0f;
}

void ZKMtx33SetRow(ZKMtx33* pResult, unsigned int row, const ZKVec2* pVec) {
    pResult->m[row][0] = pVec->x;
    pResult->m[row][1] = pVec->y;
    // Setting row 0 or 1 also clears that row's translation.
    pResult->m[row][2] = (row == 2) ? 1.0f : 0.0f;
}

void ZKMtx33GetCol(ZKVec2* pResult, const ZKMtx33* pMtx, unsigned int col) {
    pResult->x = pMtx->m[0][col];
    pResult->y = pMtx->m[1][col];
}

void ZKMtx33GetRow(ZKVec2* pResult, const ZKMtx33* pMtx, unsigned int row) {
    pResult->x = pMtx->m[row][0];
    pResult->y = pMtx->m[row][1];
}

void ZKMtx33MultVec(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec) {
    // Copied because pResult may be pVec, and y needs the old x.
    const ZKVec2 v = *pVec;
    pResult->x = pMtx->m[0][0] * v.x + pMtx->m[0][1] * v.y + pMtx->m[0][2];
    pResult->y = pMtx->m[1][0] * v.x + pMtx->m[1][1] * v.y + pMtx->m[1][2];
}

// Leaves out the translation, as suits directions and offsets.
void ZKMtx33MultVecSR(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec) {
    const ZKVec2 v = *pVec;
    pResult->x = pMtx->m[0][0] * v.x + pMtx->m[0][1] * v.y;
    pResult->y = pMtx->m[1][0] * v.x + pMtx->m[1][1] * v.y;
}

// Runs forwards, so the arrays may be the same, but pResult must not start partway into pVec's
// range.
void ZKMtx33MultVecArray(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) ZKMtx33MultVec(pResult + i, pMtx, pVec + i);
}

void ZKMtx33MultVecArraySR(ZKVec2* pResult, const ZKMtx33* pMtx, const ZKVec2* pVec, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) ZKMtx33MultVecSR(pResult + i, pMtx, pVec + i);
}

// Unlike ZKMtx33Inverse, returns tiny determinants as they are.
float ZKMtx33Determinant(const ZKMtx33* pMtx) {
    const float(&m)[3][3] = pMtx->m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2]) +
           m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]);
}
