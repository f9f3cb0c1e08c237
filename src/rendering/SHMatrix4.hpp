#pragma once

#include <array>
#include <cmath>

// A 4x4 single-precision matrix in column-major order (element (row r, column c) is m[c * 4 + r]),
// the layout OpenGL uniforms take. Points are column vectors: M * p.
struct SHMatrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static SHMatrix4 identity() { return {}; }

    static SHMatrix4 translation(float x, float y, float z = 0)
    {
        SHMatrix4 t;
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = z;
        return t;
    }

    static SHMatrix4 scaling(float x, float y, float z = 1)
    {
        SHMatrix4 s;
        s.m[0] = x;
        s.m[5] = y;
        s.m[10] = z;
        return s;
    }

    // Rotation about the z axis, counter-clockwise for positive radians (y up).
    static SHMatrix4 rotationZ(float radians)
    {
        SHMatrix4 r;
        float c = std::cos(radians), s = std::sin(radians);
        r.m[0] = c;
        r.m[1] = s;
        r.m[4] = -s;
        r.m[5] = c;
        return r;
    }

    // Orthographic projection of the box (left..right, bottom..top, near..far) onto clip space.
    static SHMatrix4 orthographic(float left, float right, float bottom, float top, float near = -1024, float far = 1024)
    {
        SHMatrix4 o;
        o.m[0] = 2 / (right - left);
        o.m[5] = 2 / (top - bottom);
        o.m[10] = -2 / (far - near);
        o.m[12] = -(right + left) / (right - left);
        o.m[13] = -(top + bottom) / (top - bottom);
        o.m[14] = -(far + near) / (far - near);
        return o;
    }

    friend SHMatrix4 operator*(const SHMatrix4& a, const SHMatrix4& b)
    {
        SHMatrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a.m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = sum;
            }
        return r;
    }

    // The image of the point (x, y, 0, 1), as x and y.
    void transformPoint(double x, double y, double& outX, double& outY) const
    {
        outX = m[0] * x + m[4] * y + m[12];
        outY = m[1] * x + m[5] * y + m[13];
    }
};
