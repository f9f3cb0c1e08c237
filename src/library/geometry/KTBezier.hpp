#pragma once

#include "library/geometry/KTVector2.hpp"
#include "library/geometry/QVVector2.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <cstdint>
#include <iosfwd>

class KTBezierPath;
class KTGaussianNoise2D;
class KTQuadraticBezier;

// A cubic curve from C0 (t = 0) to C3 (t = 1) with controls C1 and C2. The coefficients are kept up
// to date with every change of a control point, so a point costs three multiply-adds per coordinate:
// ((A t + B) t + C) t + D.
//
// "The one-third rule" below: the cubic from S to E that passes through M1 at t = 1/3 and M2 at
// t = 2/3.
class KTBezier {
public:

    KTBezier() = default;
    static KTBezier withOrigin(const QVVector2& origin, const QVVector2& controlPoint1, const QVVector2& controlPoint2,
                               const QVVector2& destination);
    // A straight line, its controls at one and two thirds.
    static KTBezier withStartPoint(const QVVector2& start, const QVVector2& end);
    // The exact cubic form of the quadratic.
    explicit KTBezier(const KTQuadraticBezier& quadratic);
    // The cubic form of the quadratic through the three points (M at t = 0.5, or at tAtMidpoint).
    static KTBezier withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end);
    static KTBezier withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end,
                                   double tAtMidpoint);
    // The one-third rule.
    static KTBezier withStartPoint(const QVVector2& start, const QVVector2& firstMid, const QVVector2& secondMid,
                                   const QVVector2& end);
    // Through M1 at t = u and M2 at t = v, 0 < u < v < 1.
    static KTBezier withStartPoint(const QVVector2& start, const QVVector2& firstMid, const QVVector2& secondMid,
                                   const QVVector2& end, double u, double v);
    // A straight path whose speed varies: it passes the one-third and two-thirds points of the line
    // at t = u and t = v (a timing curve for animations).
    static KTBezier withStartPoint(const QVVector2& start, const QVVector2& end, double u, double v);
    // An arc of the circle by the one-third rule through the points at a0, a0 + (a1 - a0)/3,
    // a0 + 2 (a1 - a0)/3 and a1.
    static KTBezier asApproxCircleArcWithRadius(double radius, double startAngle, double endAngle,
                                                const QVVector2& circleCentre);
    static KTBezier byCopyOffset(const KTBezier& curve, const QVVector2& offset);
    static KTBezier byCopyMultiplier(const KTBezier& curve, const QVVector2& multiplier);
    static KTBezier byReversing(const KTBezier& curve);
    // A curve dictionary: a straight curve from "StartPoint_x/_y" to "EndPoint_x/_y" when
    // "StartPoint_x" is present, else the four control points "P0_x" ... "P3_y". Missing numbers
    // read as 0. There is no writer.
    explicit KTBezier(const KTPlistDictionary* dictionary);

    void setC0(const QVVector2& point);
    void setC1(const QVVector2& point);
    void setC2(const QVVector2& point);
    void setC3(const QVVector2& point);
    const QVVector2& C0() const { return C0_; }
    const QVVector2& C1() const { return C1_; }
    const QVVector2& C2() const { return C2_; }
    const QVVector2& C3() const { return C3_; }
    const QVVector2& A() const { return A_; }
    const QVVector2& B() const { return B_; }
    const QVVector2& C() const { return C_; }
    const QVVector2& D() const { return D_; }
    void calculateCubicCoefficients();

    QVVector2 outputAtT(double t) const;
    double outputXAtT(double t) const;
    double outputYAtT(double t) const;
    KTVector2 outputKTV2AtT(double t) const;
    // The derivative 3A t^2 + 2B t + C.
    QVVector2 derivativeAtT(double t) const;
    double tangentAngleAtT(double t) const;
    // The points a line radius to either side of the curve: left is P + r (d.y, -d.x)/|d|, right is
    // P - r (d.y, -d.x)/|d|. Where the curve has no direction (a zero derivative) both are P.
    void normalPointsAtT(double t, double lineRadius, QVVector2& leftNormalPointStorage,
                         QVVector2& rightNormalPointStorage) const;
    // Of the points at t = i / s (i = 0 ... s, s at least 1), the first nearest to the point.
    QVVector2 closestPointOnSampledBezierFromPoint(const QVVector2& point, std::int64_t samples) const;
    double distanceSquaredToSampledBezierFromPoint(const QVVector2& point, std::int64_t samples) const;
    double distanceToSampledBezierFromPoint(const QVVector2& point, std::int64_t samples) const;
    // The t of the curve point nearest to the point, by golden-section search; an end when the search
    // finds nothing nearer than it.
    double projectedTValueClosestToPoint(const QVVector2& point, std::int64_t goldenSectionUnimodalSearchSamples,
                                         double tau) const;
    QVVector2 projectedPointClosestToPoint(const QVVector2& point, std::int64_t goldenSectionUnimodalSearchSamples,
                                           double tau) const;
    void addToBezierPath(KTBezierPath& path, bool moveToPoint) const;
    KTBezierPath bezierPath() const;

    // Adds a sample of the noise to every control point (each its own sample), or to one.
    void addNoise(KTGaussianNoise2D& noise);
    void addNoiseToC0(KTGaussianNoise2D& noise);
    void addNoiseToC1(KTGaussianNoise2D& noise);
    void addNoiseToC2(KTGaussianNoise2D& noise);
    void addNoiseToC3(KTGaussianNoise2D& noise);

private:
    QVVector2 C0_;
    QVVector2 C1_;
    QVVector2 C2_;
    QVVector2 C3_;
    QVVector2 A_;
    QVVector2 B_;
    QVVector2 C_;
    QVVector2 D_;
};

// Control points within the tolerance, in order.
bool areNear(const KTBezier& a, const KTBezier& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTBezier& curve);
