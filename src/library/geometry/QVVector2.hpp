#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTTolerance.hpp"

#include <cmath>
#include <iosfwd>

// The plain record of a plan point or offset: two doubles, laid out like CGPoint. Plan coordinates
// are metres with y up. Arithmetic here is exact; "equal" in the geometric sense (within the point
// tolerance) is areNear.
struct QVVector2 {
    double x = 0;
    double y = 0;

    // Exact comparison, for values that are fixed by construction (tests, stored values).
    bool operator==(const QVVector2&) const = default;
};

constexpr QVVector2 operator+(const QVVector2& a, const QVVector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr QVVector2 operator-(const QVVector2& a, const QVVector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr QVVector2 operator-(const QVVector2& a) { return {-a.x, -a.y}; }
constexpr QVVector2 operator*(const QVVector2& a, double s) { return {a.x * s, a.y * s}; }
constexpr QVVector2 operator*(double s, const QVVector2& a) { return {a.x * s, a.y * s}; }
constexpr QVVector2 operator/(const QVVector2& a, double s) { return {a.x / s, a.y / s}; }

constexpr double dot(const QVVector2& a, const QVVector2& b) { return a.x * b.x + a.y * b.y; }
// The z component of the 3D cross product: positive when b turns counter-clockwise from a.
constexpr double cross(const QVVector2& a, const QVVector2& b) { return a.x * b.y - a.y * b.x; }

constexpr QVVector2 qvVector2FromCGPoint(const CGPoint& p) { return {p.x, p.y}; }
constexpr CGPoint cgPointFromQVVector2(const QVVector2& v) { return {v.x, v.y}; }

inline bool areNear(const QVVector2& a, const QVVector2& b, double tolerance = kPointTolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const QVVector2& v);
