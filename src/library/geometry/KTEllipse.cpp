/*
 * Builds, moves and samples an ellipse held as a centre, two semi-axes and a rotation, and turns
 * it into a four-curve spline. Every constructor funnels into the four-argument one, with a zero
 * rotation and an origin centre when these are not given. Points come from the axis-aligned
 * parametric form, turned by rotationAngle and moved to the centre. splineRepresentation is built
 * only from those points.
 */
#include "library/geometry/KTEllipse.hpp"

#include "library/geometry/KTBezier.hpp"
#include "library/geometry/KTSpline.hpp"

#include <cmath>
#include <numbers>
#include <ostream>

KTEllipse KTEllipse::asCircleWithRadius(double radius) { return KTEllipse(radius, radius); }

KTEllipse KTEllipse::asCircleWithRadius(double radius, const QVVector2& centre)
{
    return KTEllipse(centre, radius, radius);
}

KTEllipse::KTEllipse(double semiMajorAxis, double semiMinorAxis) : KTEllipse(QVVector2 {}, semiMajorAxis, semiMinorAxis)
{
}

KTEllipse::KTEllipse(const QVVector2& centre, double semiMajorAxis, double semiMinorAxis)
    : KTEllipse(centre, semiMajorAxis, semiMinorAxis, 0.0)
{
}

KTEllipse::KTEllipse(const QVVector2& centre, double semiMajorAxis, double semiMinorAxis, double rotationAngle)
    : centre_(centre), semiMajorAxis_(semiMajorAxis), semiMinorAxis_(semiMinorAxis), rotationAngle_(rotationAngle)
{
}

KTEllipse::KTEllipse(const KTBoundingRect& rect) : KTEllipse(rect, 0.0) {}

// The half-width becomes the major axis and the half-height the minor, with no swap: a rectangle 4
// wide and 6 tall gives axes 2 and 3.
KTEllipse::KTEllipse(const KTBoundingRect& rect, double rotationAngle)
    : KTEllipse(rect.centre(), rect.width() / 2.0, rect.height() / 2.0, rotationAngle)
{
}

void KTEllipse::move(const QVVector2& offset) { centre_.move(offset); }

void KTEllipse::rotate(double angle)
{
    // Both the centre's position and the orientation change, so the ellipse turns as a rigid body
    // about the origin.
    centre_.rotate(angle);
    rotationAngle_ += angle;
}

void KTEllipse::rotate(double angle, const QVVector2& pivot)
{
    QVVector2 p = pivot;
    // The order matters: shift the pivot to the origin, turn about the origin, then shift back.
    move(-p);
    rotate(angle);
    move(p);
}

KTVector2 KTEllipse::ellipsePointAtAngle(double angle) const
{
    // The angle is parametric, not the polar angle of the result. With axes 2 and 1, pi/4 gives
    // about (1.414, 0.707), which lies at about 26.6 degrees.
    KTVector2 point(semiMajorAxis_ * std::cos(angle), semiMinorAxis_ * std::sin(angle));
    point.rotate(rotationAngle_);
    point.move(centre_);
    return point;
}

KTSpline KTEllipse::splineRepresentation() const
{
    KTSpline spline;
    constexpr double quarter = std::numbers::pi / 2.0;
    for (int i = 0; i < 4; ++i) {
        double a = i * quarter;
        // Consecutive quarters share their end points, so the four curves join into a closed loop
        // with increasing angle. Each curve passes through the ellipse at its four sample points.
        spline.addBezier(KTBezier::withStartPoint(
            ellipsePointAtAngle(a), ellipsePointAtAngle(a + std::numbers::pi / 6.0),
            ellipsePointAtAngle(a + std::numbers::pi / 3.0), ellipsePointAtAngle(a + quarter)));
    }
    return spline;
}

bool areNear(const KTEllipse& a, const KTEllipse& b, double tolerance)
{
    // Rotations are compared as raw numbers, so angles a full turn apart are not near. Axes are
    // matched major to major.
    return areNear(a.centre(), b.centre(), tolerance) &&
           std::fabs(a.semiMajorAxis() - b.semiMajorAxis()) <= tolerance &&
           std::fabs(a.semiMinorAxis() - b.semiMinorAxis()) <= tolerance &&
           std::fabs(a.rotationAngle() - b.rotationAngle()) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const KTEllipse& e)
{
    return out << "ellipse{centre " << e.centre() << ", axes " << e.semiMajorAxis() << " x " << e.semiMinorAxis()
               << ", rotation " << e.rotationAngle() << "}";
}
