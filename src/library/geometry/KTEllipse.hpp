#pragma once

#include "library/geometry/KTBoundingRect.hpp"
#include "library/geometry/KTVector2.hpp"

#include <iosfwd>

class KTSpline;

// An ellipse. Unrotated, the semi-major axis lies along +x and the semi-minor along +y;
// rotationAngle (radians, counter-clockwise) turns both about the centre.
class KTEllipse {
public:

    KTEllipse() = default;
    static KTEllipse asCircleWithRadius(double radius);
    static KTEllipse asCircleWithRadius(double radius, const QVVector2& centre);
    KTEllipse(double semiMajorAxis, double semiMinorAxis);
    KTEllipse(const QVVector2& centre, double semiMajorAxis, double semiMinorAxis);
    KTEllipse(const QVVector2& centre, double semiMajorAxis, double semiMinorAxis, double rotationAngle);
    // Centred in the rectangle, with half its width and half its height as the axes.
    explicit KTEllipse(const KTBoundingRect& rect);
    KTEllipse(const KTBoundingRect& rect, double rotationAngle);

    const KTVector2& centre() const { return centre_; }
    double semiMajorAxis() const { return semiMajorAxis_; }
    double semiMinorAxis() const { return semiMinorAxis_; }
    double rotationAngle() const { return rotationAngle_; }
    void setCentre(const QVVector2& centre) { centre_.setVector2(centre); }
    void setSemiMajorAxis(double axis) { semiMajorAxis_ = axis; }
    void setSemiMinorAxis(double axis) { semiMinorAxis_ = axis; }
    void setRotationAngle(double angle) { rotationAngle_ = angle; }

    void move(const QVVector2& offset);
    // Rotates the centre about the origin (or the pivot) and turns the axes with it.
    void rotate(double angle);
    void rotate(double angle, const QVVector2& pivot);
    // centre + (major cos a, minor sin a), turned about the centre by rotationAngle.
    KTVector2 ellipsePointAtAngle(double angle) const;
    // Four curves, one per quarter, each by the one-third rule through the ellipse points at
    // i pi/2, i pi/2 + pi/6, i pi/2 + pi/3 and (i + 1) pi/2.
    KTSpline splineRepresentation() const;

private:
    KTVector2 centre_;
    double semiMajorAxis_ = 0;
    double semiMinorAxis_ = 0;
    double rotationAngle_ = 0;
};

bool areNear(const KTEllipse& a, const KTEllipse& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTEllipse& ellipse);
