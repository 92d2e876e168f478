// ZKMath4.cpp -- homogeneous four-component vectors, points and 4x4 matrices.
#include "zorvik/ZKMath4.h"

#include <cmath>
#include <cstdio>

namespace {
// One absolute tolerance serves the == operators and Normalize; it does not grow with the size of
// the values.
const float kEpsilon = 0.00001f;

// Strictly below the tolerance: 1.0 and 1.000005 match, 0.0 and 0.00002 do not. From 128 upwards
// neighbouring floats lie further apart than this, so only identical values match there. A NaN
// matches nothing, itself included.
bool Near(float a, float b) { return std::fabs(a - b) < kEpsilon; }
}  // namespace

// ---- Vector4 ----

Vector4::Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
Vector4::Vector4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

Vector4 Vector4::operator-() const { return Vector4(-x, -y, -z, -w); }
Vector4 Vector4::operator+(const Vector4& rhs) const {
    return Vector4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}
Vector4 Vector4::operator-(const Vector4& rhs) const {
    return Vector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}
Vector4 Vector4::operator*(float rhs) const { return Vector4(x * rhs, y * rhs, z * rhs, w * rhs); }
// Multiplies by the reciprocal, so the last bit can differ from dividing each component. A zero
// divisor is not caught and gives infinities or NaNs.
Vector4 Vector4::operator/(float rhs) const { return *this * (1.0f / rhs); }

// The compound operators build the whole result before assigning it, so a vector may be combined
// with itself.
Vector4& Vector4::operator+=(const Vector4& rhs) { return *this = *this + rhs; }
Vector4& Vector4::operator-=(const Vector4& rhs) { return *this = *this - rhs; }
Vector4& Vector4::operator*=(float rhs) { return *this = *this * rhs; }
Vector4& Vector4::operator/=(float rhs) { return *this = *this / rhs; }

// Because of the tolerance this is not transitive: 0 matches 0.000008 and that matches 0.000016,
// yet 0 does not match 0.000016. Do not use it for ordering or hashing.
bool Vector4::operator==(const Vector4& rhs) const {
    return Near(x, rhs.x) && Near(y, rhs.y) && Near(z, rhs.z) && Near(w, rhs.w);
}
bool Vector4::operator!=(const Vector4& rhs) const { return !(*this == rhs); }

// Only x, y and z take part, while LengthSq counts w too; v.Dot(v) equals v.LengthSq() only when w
// is 0.
float Vector4::Dot(const Vector4& rhs) const { return x * rhs.x + y * rhs.y + z * rhs.z; }

// Both w inputs are ignored and the result gets w 0, a direction that translation cannot move. X
// cross Y gives Z: (1,0,0) and (0,1,0) give (0,0,1).
Vector4 Vector4::Cross(const Vector4& rhs) const {
    return Vector4(y * rhs.z - z * rhs.y, z * rhs.x - x * rhs.z, x * rhs.y - y * rhs.x, 0.0f);
}

float Vector4::Length() const { return static_cast<float>(std::sqrt(static_cast<double>(LengthSq()))); }
// w counts like the other components: (3, 4, 0, 1) gives 26, not 25.
float Vector4::LengthSq() const { return x * x + y * y + z * z + w * w; }

void Vector4::Normalize() {
    const float len = Length();
    // A vector of nearly no length stays as it was, which avoids dividing by zero; callers cannot
    // assume unit length afterwards.
    if (len > -kEpsilon && len < kEpsilon) return;
    x /= len;
    y /= len;
    z /= len;
    w /= len;
}

void Vector4::Zero() { *this = Vector4(); }

void Vector4::Print() const { std::printf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w); }

// ---- Point4 ----

Point4::Point4() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
Point4::Point4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

Point4 Point4::operator-() const { return Point4(-x, -y, -z, -w); }
// w is added as well, so a point with w 1 stays a point only if the vector's w is 0.
Point4 Point4::operator+(const Vector4& rhs) const {
    return Point4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}
Point4 Point4::operator-(const Vector4& rhs) const {
    return Point4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}
// Equal w values cancel, so the difference of two ordinary points is a direction with w 0.
Vector4 Point4::operator-(const Point4& rhs) const {
    return Vector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}
Point4& Point4::operator+=(const Vector4& rhs) { return *this = *this + rhs; }
Point4& Point4::operator-=(const Vector4& rhs) { return *this = *this - rhs; }

bool Point4::operator==(const Point4& rhs) const {
    return Near(x, rhs.x) && Near(y, rhs.y) && Near(z, rhs.z) && Near(w, rhs.w);
}
bool Point4::operator!=(const Point4& rhs) const { return !(*this == rhs); }

// Resets to the origin through the default constructor, so w becomes 1 here, not 0 as in
// Vector4::Zero.
void Point4::Zero() { *this = Point4(); }

void Point4::Print() const { std::printf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w); }

// ---- Matrix4 ----

Matrix4::Matrix4() { Zero(); }

// Arguments come row by row; the first index of m is the row and the second the column.
Matrix4::Matrix4(float mm00, float mm01, float mm02, float mm03,
                 float mm10, float mm11, float mm12, float mm13,
                 float mm20, float mm21, float mm22, float mm23,
                 float mm30, float mm31, float mm32, float mm33)
    : m{{mm00, mm01, mm02, mm03}, {mm10, mm11, mm12, mm13},
        {mm20, mm21, mm22, mm23}, {mm30, mm31, mm32, mm33}} {}

// Treats rhs as a column vector, so a translation sits in the last column and is scaled by rhs.w:
// a vector with w 0 ignores it.
Vector4 Matrix4::operator*(const Vector4& rhs) const {
    Vector4 r;
    // Lets the loop reach the named components by row index.
    float* out[4] = {&r.x, &r.y, &r.z, &r.w};
    for (int i = 0; i < 4; ++i)
        *out[i] = m[i][0] * rhs.x + m[i][1] * rhs.y + m[i][2] * rhs.z + m[i][3] * rhs.w;
    return r;
}

// Reuses the vector product and keeps the resulting w; there is no perspective divide, so a caller
// that projects must divide by w itself.
Point4 Matrix4::operator*(const Point4& rhs) const {
    const Vector4 v = *this * Vector4(rhs.x, rhs.y, rhs.z, rhs.w);
    return Point4(v.x, v.y, v.z, v.w);
}

Matrix4 Matrix4::operator+(const Matrix4& rhs) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] + rhs.m[i][j];
    return r;
}

Matrix4 Matrix4::operator-(const Matrix4& rhs) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] - rhs.m[i][j];
    return r;
}

// Rows of this matrix times columns of rhs. With column vectors (A * B) * v equals A * (B * v), so
// the right-hand matrix acts first and swapping operands changes the result.
Matrix4 Matrix4::operator*(const Matrix4& rhs) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * rhs.m[0][j] + m[i][1] * rhs.m[1][j] + m[i][2] * rhs.m[2][j] +
                        m[i][3] * rhs.m[3][j];
    return r;
}

Matrix4 Matrix4::operator*(float rhs) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[i][j] * rhs;
    return r;
}

// Goes through the reciprocal like the vector division, with the same outcome for zero.
Matrix4 Matrix4::operator/(float rhs) const { return *this * (1.0f / rhs); }

Matrix4& Matrix4::operator+=(const Matrix4& rhs) { return *this = *this + rhs; }
Matrix4& Matrix4::operator-=(const Matrix4& rhs) { return *this = *this - rhs; }
// The product is complete before it is copied back, so m *= m works.
Matrix4& Matrix4::operator*=(const Matrix4& rhs) { return *this = *this * rhs; }
Matrix4& Matrix4::operator*=(float rhs) { return *this = *this * rhs; }
Matrix4& Matrix4::operator/=(float rhs) { return *this = *this / rhs; }

bool Matrix4::operator==(const Matrix4& rhs) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!Near(m[i][j], rhs.m[i][j])) return false;
    return true;
}
bool Matrix4::operator!=(const Matrix4& rhs) const { return !(*this == rhs); }

void Matrix4::Zero() {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = 0.0f;
}

void Matrix4::Identity() {
    // Needed because the loop below writes only the diagonal.
    Zero();
    for (int i = 0; i < 4; ++i) m[i][i] = 1.0f;
}

void Matrix4::Print() const {
    std::printf("--------------------------\n");
    for (int i = 0; i < 4; ++i) std::printf("%5.3f %5.3f %5.3f %5.3f\n", m[i][0], m[i][1], m[i][2], m[i][3]);
    std::printf("--------------------------\n");
}
