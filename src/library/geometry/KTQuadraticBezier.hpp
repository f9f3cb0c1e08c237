#pragma once

#include "library/geometry/QVVector2.hpp"

#include <iosfwd>

// A quadratic curve through Q0 (t = 0) and Q2 (t = 1) pulled toward Q1, kept with its coefficients
// so that a point costs two multiply-adds per coordinate: (A t + B) t + C.
class KTQuadraticBezier {
public:

    KTQuadraticBezier() = default;
    static KTQuadraticBezier withControlPointQ0(const QVVector2& q0, const QVVector2& q1, const QVVector2& q2);
    // The curve from S to E that passes through M at t = 0.5, or at t = tAtMidpoint (which must lie
    // strictly between 0 and 1; the formula divides by tau (1 - tau)).
    static KTQuadraticBezier withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end);
    static KTQuadraticBezier withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end,
                                            double tAtMidpoint);
    static KTQuadraticBezier byCopyOffset(const KTQuadraticBezier& curve, const QVVector2& offset);
    // Each coordinate of every control point multiplied by the matching factor.
    static KTQuadraticBezier byCopyMultiplier(const KTQuadraticBezier& curve, const QVVector2& multiplier);

    double xAtGivenT(double t) const;
    double yAtGivenT(double t) const;
    QVVector2 outputAtT(double t) const;

    const QVVector2& Q0() const { return Q0_; }
    const QVVector2& Q1() const { return Q1_; }
    const QVVector2& Q2() const { return Q2_; }
    const QVVector2& A() const { return A_; }
    const QVVector2& B() const { return B_; }
    const QVVector2& C() const { return C_; }

private:
    void calculateCoefficients();

    QVVector2 Q0_;
    QVVector2 Q1_;
    QVVector2 Q2_;
    QVVector2 A_;
    QVVector2 B_;
    QVVector2 C_;
};

bool areNear(const KTQuadraticBezier& a, const KTQuadraticBezier& b,
             double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTQuadraticBezier& curve);
