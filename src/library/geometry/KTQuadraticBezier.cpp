/*
 * Builds quadratic curves and evaluates them. A curve comes from three control points, or from a
 * start, an end and a point the curve must pass through. Every factory ends in withControlPointQ0,
 * which stores the points and computes the coefficients A, B and C once. The offset and multiplier
 * copies therefore get coefficients computed fresh from their moved points, not transformed from
 * the old ones.
 */
#include "library/geometry/KTQuadraticBezier.hpp"

#include <ostream>

KTQuadraticBezier KTQuadraticBezier::withControlPointQ0(const QVVector2& q0, const QVVector2& q1, const QVVector2& q2)
{
    KTQuadraticBezier curve;
    curve.Q0_ = q0;
    curve.Q1_ = q1;
    curve.Q2_ = q2;
    curve.calculateCoefficients();
    return curve;
}

KTQuadraticBezier KTQuadraticBezier::withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end)
{
    return withStartPoint(start, mid, end, 0.5);
}

KTQuadraticBezier KTQuadraticBezier::withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end,
                                                    double tAtMidpoint)
{
    double tau = tAtMidpoint;
    // This solves (1 - tau)^2 S + 2 tau (1 - tau) Q1 + tau^2 E = M for Q1. Example: S (0, 0), E
    // (2, 0), M (1, 1) and tau 0.5 give ((0.5, 0) - (1, 1)) / -0.5 = (1, 2), and the curve then
    // peaks at (1, 1).
    QVVector2 q1 = ((1.0 - tau) * (1.0 - tau) * start + tau * tau * end - mid) / (-2.0 * tau * (1.0 - tau));
    return withControlPointQ0(start, q1, end);
}

KTQuadraticBezier KTQuadraticBezier::byCopyOffset(const KTQuadraticBezier& curve, const QVVector2& offset)
{
    return withControlPointQ0(curve.Q0_ + offset, curve.Q1_ + offset, curve.Q2_ + offset);
}

KTQuadraticBezier KTQuadraticBezier::byCopyMultiplier(const KTQuadraticBezier& curve, const QVVector2& multiplier)
{
    auto scaled = [&](const QVVector2& p) { return QVVector2 {p.x * multiplier.x, p.y * multiplier.y}; };
    return withControlPointQ0(scaled(curve.Q0_), scaled(curve.Q1_), scaled(curve.Q2_));
}

double KTQuadraticBezier::xAtGivenT(double t) const { return (A_.x * t + B_.x) * t + C_.x; }
double KTQuadraticBezier::yAtGivenT(double t) const { return (A_.y * t + B_.y) * t + C_.y; }
QVVector2 KTQuadraticBezier::outputAtT(double t) const { return {xAtGivenT(t), yAtGivenT(t)}; }

void KTQuadraticBezier::calculateCoefficients()
{
    // Expanding (1 - t)^2 Q0 + 2 t (1 - t) Q1 + t^2 Q2 gives A t^2 + B t + C with these values,
    // and xAtGivenT and yAtGivenT evaluate that in Horner form.
    A_ = Q0_ - 2.0 * Q1_ + Q2_;
    B_ = 2.0 * Q1_ - 2.0 * Q0_;
    C_ = Q0_;
}

bool areNear(const KTQuadraticBezier& a, const KTQuadraticBezier& b, double tolerance)
{
    // Only the control points are compared, because the coefficients follow from them.
    return areNear(a.Q0(), b.Q0(), tolerance) && areNear(a.Q1(), b.Q1(), tolerance) &&
           areNear(a.Q2(), b.Q2(), tolerance);
}

std::ostream& operator<<(std::ostream& out, const KTQuadraticBezier& curve)
{
    return out << "quadratic[" << curve.Q0() << ", " << curve.Q1() << ", " << curve.Q2() << "]";
}
