// ZKMath4.h -- homogeneous four-component vectors, points and 4x4 matrices.
#pragma once

// Component comparisons are strict: |a - b| < 0.00001 counts as equal. Division by a scalar
// multiplies by its reciprocal; nothing is checked.

// A direction: w normally 0.
struct Vector4 {
    float x, y, z, w;

    Vector4();                                   // (0, 0, 0, 0)
    Vector4(float xx, float yy, float zz, float ww);
    Vector4(const Vector4& rhs) = default;
    Vector4& operator=(const Vector4& rhs) = default;

    Vector4 operator-() const;
    Vector4 operator+(const Vector4& rhs) const;
    Vector4 operator-(const Vector4& rhs) const;
    Vector4 operator*(float rhs) const;
    Vector4 operator/(float rhs) const;
    Vector4& operator+=(const Vector4& rhs);
    Vector4& operator-=(const Vector4& rhs);
    Vector4& operator*=(float rhs);
    Vector4& operator/=(float rhs);
    bool operator==(const Vector4& rhs) const;
    bool operator!=(const Vector4& rhs) const;

    float Dot(const Vector4& rhs) const;         // x, y, z only
    Vector4 Cross(const Vector4& rhs) const;     // 3D cross product, w = 0
    float Length() const;                        // all four components
    float LengthSq() const;
    // Divides all four by Length(); a length within 0.00001 of 0 leaves the vector as it is.
    void Normalize();
    void Zero();                                 // (0, 0, 0, 0)
    void Print() const;                          // "%5.3f, %5.3f, %5.3f, %5.3f\n" to stdout
};

// A position: w normally 1.
struct Point4 {
    float x, y, z, w;

    Point4();                                    // (0, 0, 0, 1)
    Point4(float xx, float yy, float zz, float ww);
    Point4(const Point4& rhs) = default;
    Point4& operator=(const Point4& rhs) = default;

    Point4 operator-() const;
    Point4 operator+(const Vector4& rhs) const;
    Point4 operator-(const Vector4& rhs) const;
    Vector4 operator-(const Point4& rhs) const;  // all four, so two points give w = 0
    Point4& operator+=(const Vector4& rhs);
    Point4& operator-=(const Vector4& rhs);
    bool operator==(const Point4& rhs) const;
    bool operator!=(const Point4& rhs) const;

    void Zero();                                 // (0, 0, 0, 1)
    void Print() const;                          // "%5.3f, %5.3f, %5.3f, %5.3f\n" to stdout
};

// Row by row: m[row][column]; column vectors multiplied on the right, translation in column 3.
// Transpose before handing it to OpenGL.
struct Matrix4 {
    float m[4][4];

    Matrix4();                                   // all 0
    // In storage order: the first four are row 0.
    Matrix4(float mm00, float mm01, float mm02, float mm03,
            float mm10, float mm11, float mm12, float mm13,
            float mm20, float mm21, float mm22, float mm23,
            float mm30, float mm31, float mm32, float mm33);
    Matrix4(const Matrix4& rhs) = default;
    Matrix4& operator=(const Matrix4& rhs) = default;

    Vector4 operator*(const Vector4& rhs) const;  // all four components, w included
    Point4 operator*(const Point4& rhs) const;
    Matrix4 operator+(const Matrix4& rhs) const;
    Matrix4 operator-(const Matrix4& rhs) const;
    Matrix4 operator*(const Matrix4& rhs) const;  // this on the left
    Matrix4 operator*(float rhs) const;
    Matrix4 operator/(float rhs) const;
    Matrix4& operator+=(const Matrix4& rhs);
    Matrix4& operator-=(const Matrix4& rhs);
    Matrix4& operator*=(const Matrix4& rhs);      // this = this * rhs; rhs may be this
    Matrix4& operator*=(float rhs);
    Matrix4& operator/=(float rhs);
    bool operator==(const Matrix4& rhs) const;
    bool operator!=(const Matrix4& rhs) const;

    void Zero();
    void Identity();
    // A dashed line, the four rows ("%5.3f %5.3f %5.3f %5.3f\n"), a dashed line, to stdout.
    void Print() const;
};
