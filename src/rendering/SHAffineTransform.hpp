#pragma once

#include "library/base/CGTypes.hpp"
#include "rendering/SHMatrix4.hpp"

#include <algorithm>
#include <cmath>

// A 2D affine map in double precision: (x, y) -> (a x + c y + tx, b x + d y + ty). Nodes compute
// their placement with it; it becomes a 4x4 matrix only when pushed onto the matrix stack.
struct SHAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static SHAffineTransform identity() { return {}; }

    // this after other: first `other`, then this.
    SHAffineTransform concat(const SHAffineTransform& other) const
    {
        return {a * other.a + c * other.b, b * other.a + d * other.b, a * other.c + c * other.d,
                b * other.c + d * other.d, a * other.tx + c * other.ty + tx, b * other.tx + d * other.ty + ty};
    }

    CGPoint apply(const CGPoint& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The identity when the map is singular (a node scaled to zero has no inverse).
    SHAffineTransform inverted() const
    {
        double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det))
            return identity();
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    // The axis-aligned rectangle that holds the image of the rectangle.
    CGRect applyToRect(const CGRect& r) const
    {
        CGPoint corners[4] = {apply(r.origin), apply(CGPoint{r.origin.x + r.size.width, r.origin.y}),
                              apply(CGPoint{r.origin.x, r.origin.y + r.size.height}),
                              apply(CGPoint{r.origin.x + r.size.width, r.origin.y + r.size.height})};
        double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const CGPoint& p : corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return {{minX, minY}, {maxX - minX, maxY - minY}};
    }

    SHMatrix4 matrix() const
    {
        SHMatrix4 m;
        m.m[0] = static_cast<float>(a);
        m.m[1] = static_cast<float>(b);
        m.m[4] = static_cast<float>(c);
        m.m[5] = static_cast<float>(d);
        m.m[12] = static_cast<float>(tx);
        m.m[13] = static_cast<float>(ty);
        return m;
    }
};
