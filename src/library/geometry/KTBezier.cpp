/*
 * Implements a cubic Bézier held as its four points C0_..C3_, plus the polynomial coefficients
 * A_..D_ derived from them. Evaluation, derivatives, normals and projection read only the
 * coefficients, so every path that changes a point ends with calculateCubicCoefficients; otherwise
 * points would come from the old curve. Factories build the curve from end points, from interior
 * points it must pass through, from a quadratic, or from a circular arc. Closest-point queries
 * either sample t evenly or use KTAlgorithm's golden-section search. Curves can be appended to a
 * KTBezierPath, moved by Gaussian noise, loaded from a plist dictionary, compared and printed.
 */
#include "library/geometry/KTBezier.hpp"

#include "library/geometry/KTAlgorithm.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTGaussianNoise2D.hpp"
#include "library/geometry/KTQuadraticBezier.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTStorage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

// Each coordinate is loaded with 0.0 passed as its default value.
QVVector2 loadPoint(const KTPlistDictionary* dictionary, const char* xKey, const char* yKey)
{
    return {KTStorage::loadCGFloatFromDictionary(dictionary, xKey, 0.0),
            KTStorage::loadCGFloatFromDictionary(dictionary, yKey, 0.0)};
}

} // namespace

KTBezier KTBezier::withOrigin(const QVVector2& origin, const QVVector2& controlPoint1, const QVVector2& controlPoint2,
                              const QVVector2& destination)
{
    KTBezier curve;
    curve.C0_ = origin;
    curve.C1_ = controlPoint1;
    curve.C2_ = controlPoint2;
    curve.C3_ = destination;
    // This must come after the four point assignments, because every evaluation reads the
    // coefficients.
    curve.calculateCubicCoefficients();
    return curve;
}

KTBezier KTBezier::withStartPoint(const QVVector2& start, const QVVector2& end)
{
    QVVector2 d = end - start;
    // With control points at the thirds of the chord, the curve is a straight line traversed at
    // constant speed, so outputAtT(0.5) is the midpoint.
    return withOrigin(start, start + d / 3.0, start + 2.0 * d / 3.0, end);
}

KTBezier::KTBezier(const KTQuadraticBezier& q)
{
    C0_ = q.Q0();
    // Degree elevation: each cubic control point lies two thirds of the way from an end point
    // toward the quadratic's control point, which keeps the same curve.
    C1_ = q.Q0() + 2.0 / 3.0 * (q.Q1() - q.Q0());
    C2_ = q.Q2() + 2.0 / 3.0 * (q.Q1() - q.Q2());
    C3_ = q.Q2();
    calculateCubicCoefficients();
}

KTBezier KTBezier::withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end)
{
    return KTBezier(KTQuadraticBezier::withStartPoint(start, mid, end));
}

KTBezier KTBezier::withStartPoint(const QVVector2& start, const QVVector2& mid, const QVVector2& end,
                                  double tAtMidpoint)
{
    return KTBezier(KTQuadraticBezier::withStartPoint(start, mid, end, tAtMidpoint));
}

KTBezier KTBezier::withStartPoint(const QVVector2& start, const QVVector2& firstMid, const QVVector2& secondMid,
                                  const QVVector2& end)
{
    // Solves for the control points so that the curve passes through firstMid at t = 1/3 and
    // secondMid at t = 2/3. At t = 1/3 the weights are 8/27 and 1/27 on the ends and 12/27 and
    // 6/27 on the controls. So a = (4 C1 + 2 C2)/9 and b = (2 C1 + 4 C2)/9, and solving this pair
    // gives C1 = 3a - 1.5b.
    QVVector2 a = firstMid - (8.0 * start + end) / 27.0;
    QVVector2 b = secondMid - (8.0 * end + start) / 27.0;
    return withOrigin(start, 3.0 * a - 1.5 * b, 3.0 * b - 1.5 * a, end);
}

KTBezier KTBezier::withStartPoint(const QVVector2& start, const QVVector2& firstMid, const QVVector2& secondMid,
                                  const QVVector2& end, double u, double v)
{
    double u1 = 1.0 - u;
    double v1 = 1.0 - v;
    // h and o are the interior points with the end-point terms removed, leaving 3u(1-u)^2 C1 +
    // 3u^2(1-u) C2 and the same form at v. Cramer's rule solves this 2x2 system, with d as its
    // determinant. d is non-zero only when u and v differ and both lie strictly between 0 and 1.
    QVVector2 h = firstMid - u1 * u1 * u1 * start - u * u * u * end;
    QVVector2 o = secondMid - v1 * v1 * v1 * start - v * v * v * end;
    double d = 9.0 * u * v * u1 * v1 * (v - u);
    QVVector2 c1 = (3.0 * v1 * v * v * h - 3.0 * u1 * u * u * o) / d;
    QVVector2 c2 = (3.0 * u1 * u1 * u * o - 3.0 * v1 * v1 * v * h) / d;
    return withOrigin(start, c1, c2, end);
}

KTBezier KTBezier::withStartPoint(const QVVector2& start, const QVVector2& end, double u, double v)
{
    QVVector2 d = end - start;
    // The curve stays on the line from start to end, but it reaches the first third of the chord
    // at t = u and the second third at t = v.
    return withStartPoint(start, start + d / 3.0, start + 2.0 * d / 3.0, end, u, v);
}

KTBezier KTBezier::asApproxCircleArcWithRadius(double radius, double startAngle, double endAngle,
                                               const QVVector2& circleCentre)
{
    double span = endAngle - startAngle;
    auto at = [&](double angle) { return KTUtilities::circlePointAtAngle(angle, radius, circleCentre); };
    // The curve passes through the arc's points at a third and at two thirds of the span, so it
    // meets the circle at four points and only approximates it in between.
    return withStartPoint(at(startAngle), at(startAngle + span / 3.0), at(startAngle + 2.0 * span / 3.0), at(endAngle));
}

KTBezier KTBezier::byCopyOffset(const KTBezier& c, const QVVector2& offset)
{
    return withOrigin(c.C0_ + offset, c.C1_ + offset, c.C2_ + offset, c.C3_ + offset);
}

KTBezier KTBezier::byCopyMultiplier(const KTBezier& c, const QVVector2& m)
{
    auto scaled = [&](const QVVector2& p) { return QVVector2 {p.x * m.x, p.y * m.y}; };
    // Scales x and y separately, about the origin.
    return withOrigin(scaled(c.C0_), scaled(c.C1_), scaled(c.C2_), scaled(c.C3_));
}

// The same curve traversed from the other end: outputAtT(t) equals the original's outputAtT(1 -
// t).
KTBezier KTBezier::byReversing(const KTBezier& c) { return withOrigin(c.C3_, c.C2_, c.C1_, c.C0_); }

KTBezier::KTBezier(const KTPlistDictionary* dictionary)
{
    // A dictionary with StartPoint_x is read as a straight segment; any other dictionary is read
    // in the four-point P0..P3 form.
    if (dictionary && dictionary->contains("StartPoint_x")) {
        *this = withStartPoint(loadPoint(dictionary, "StartPoint_x", "StartPoint_y"),
                               loadPoint(dictionary, "EndPoint_x", "EndPoint_y"));
        return;
    }
    *this = withOrigin(loadPoint(dictionary, "P0_x", "P0_y"), loadPoint(dictionary, "P1_x", "P1_y"),
                       loadPoint(dictionary, "P2_x", "P2_y"), loadPoint(dictionary, "P3_x", "P3_y"));
}

void KTBezier::setC0(const QVVector2& point)
{
    C0_ = point;
    // Each setter recomputes the coefficients, so a change to a single point is seen at once by
    // outputAtT.
    calculateCubicCoefficients();
}

void KTBezier::setC1(const QVVector2& point)
{
    C1_ = point;
    calculateCubicCoefficients();
}

void KTBezier::setC2(const QVVector2& point)
{
    C2_ = point;
    calculateCubicCoefficients();
}

void KTBezier::setC3(const QVVector2& point)
{
    C3_ = point;
    calculateCubicCoefficients();
}

void KTBezier::calculateCubicCoefficients()
{
    // Power-basis form A t^3 + B t^2 + C t + D, expanded from the Bernstein weights. Example: the
    // points 0, 1, 2, 3 on a line give A 0, B 0, C 3 and D 0, so the output is 3t.
    A_ = C3_ - 3.0 * C2_ + 3.0 * C1_ - C0_;
    B_ = 3.0 * C0_ - 6.0 * C1_ + 3.0 * C2_;
    C_ = 3.0 * C1_ - 3.0 * C0_;
    D_ = C0_;
}

QVVector2 KTBezier::outputAtT(double t) const { return {outputXAtT(t), outputYAtT(t)}; }
// Horner's form, costing three multiplies and three adds per coordinate.
double KTBezier::outputXAtT(double t) const { return ((A_.x * t + B_.x) * t + C_.x) * t + D_.x; }
double KTBezier::outputYAtT(double t) const { return ((A_.y * t + B_.y) * t + C_.y) * t + D_.y; }
KTVector2 KTBezier::outputKTV2AtT(double t) const { return outputAtT(t); }

// The derivative 3A t^2 + 2B t + C, also in Horner's form. At t 0 it equals 3(C1 - C0), which is
// zero when C1 lies on C0.
QVVector2 KTBezier::derivativeAtT(double t) const { return (3.0 * A_ * t + 2.0 * B_) * t + C_; }

double KTBezier::tangentAngleAtT(double t) const
{
    QVVector2 d = derivativeAtT(t);
    // atan2 answers radians in -pi..pi, and gives 0 for a zero derivative.
    return std::atan2(d.y, d.x);
}

void KTBezier::normalPointsAtT(double t, double lineRadius, QVVector2& leftNormalPointStorage,
                               QVVector2& rightNormalPointStorage) const
{
    QVVector2 p = outputAtT(t);
    QVVector2 d = derivativeAtT(t);
    double length = std::sqrt(dot(d, d));
    if (!(length > 0.0) || !std::isfinite(length)) {
        // A curve that stands still here (C1 on C0, or a zero-length curve) has no normal; a
        // zero-width pair keeps the vertex data finite instead of filling it with NaN.
        leftNormalPointStorage = p;
        rightNormalPointStorage = p;
        return;
    }
    // (d.y, -d.x) is the derivative turned a quarter turn and scaled to lineRadius. Example: d (2,
    // 0) with radius 1 gives offset (0, -1), so the left point is p + (0, -1).
    QVVector2 offset = QVVector2 {d.y, -d.x} * (lineRadius / length);
    leftNormalPointStorage = p + offset;
    rightNormalPointStorage = p - offset;
}

QVVector2 KTBezier::closestPointOnSampledBezierFromPoint(const QVVector2& point, std::int64_t samples) const
{
    // There is always at least one interval, so samples of 0 or below still test both ends.
    std::int64_t s = std::max<std::int64_t>(samples, 1);
    QVVector2 closest = C0_;
    double closestDistance = std::numeric_limits<double>::infinity();
    // Tests s + 1 points, t 0 and t 1 included. The test is strict, so the earliest of equally
    // close points wins.
    for (std::int64_t i = 0; i <= s; ++i) {
        QVVector2 candidate = outputAtT(static_cast<double>(i) / static_cast<double>(s));
        double d = KTUtilities::distanceSquaredBetweenPoint1(candidate, point);
        if (d < closestDistance) {
            closestDistance = d;
            closest = candidate;
        }
    }
    return closest;
}

double KTBezier::distanceSquaredToSampledBezierFromPoint(const QVVector2& point, std::int64_t samples) const
{
    return KTUtilities::distanceSquaredBetweenPoint1(closestPointOnSampledBezierFromPoint(point, samples), point);
}

double KTBezier::distanceToSampledBezierFromPoint(const QVVector2& point, std::int64_t samples) const
{
    return std::sqrt(distanceSquaredToSampledBezierFromPoint(point, samples));
}

double KTBezier::projectedTValueClosestToPoint(const QVVector2& point, std::int64_t goldenSectionUnimodalSearchSamples,
                                               double tau) const
{
    // Squared distance has its minimum at the same t as distance, and needs no square root.
    auto distanceSquaredAt = [&](double t) { return KTUtilities::distanceSquaredBetweenPoint1(outputAtT(t), point); };
    double t = KTAlgorithm::goldenSectionSearchWithFunction1D(distanceSquaredAt, 0.0, 1.0,
                                                              goldenSectionUnimodalSearchSamples, tau);
    double found = distanceSquaredAt(t);
    // Written as "not closer" so that NaN answers the start.
    if (!(found < distanceSquaredAt(0.0)))
        return 0.0;
    if (!(found < distanceSquaredAt(1.0)))
        return 1.0;
    return t;
}

QVVector2 KTBezier::projectedPointClosestToPoint(const QVVector2& point,
                                                 std::int64_t goldenSectionUnimodalSearchSamples, double tau) const
{
    return outputAtT(projectedTValueClosestToPoint(point, goldenSectionUnimodalSearchSamples, tau));
}

void KTBezier::addToBezierPath(KTBezierPath& path, bool moveToPoint) const
{
    // With moveToPoint false, the curve starts from wherever the path already is.
    if (moveToPoint)
        path.moveToPoint(C0_);
    // The end point comes first, then the two control points.
    path.addCurveToPoint(C3_, C1_, C2_);
}

KTBezierPath KTBezier::bezierPath() const
{
    KTBezierPath path;
    addToBezierPath(path, true);
    return path;
}

void KTBezier::addNoise(KTGaussianNoise2D& noise)
{
    // Each point gets its own sample call, and the coefficients are recomputed once, after all
    // four have moved.
    C0_ = C0_ + noise.sample();
    C1_ = C1_ + noise.sample();
    C2_ = C2_ + noise.sample();
    C3_ = C3_ + noise.sample();
    calculateCubicCoefficients();
}

// These go through the setters, so each one recomputes the coefficients.
void KTBezier::addNoiseToC0(KTGaussianNoise2D& noise) { setC0(C0_ + noise.sample()); }
void KTBezier::addNoiseToC1(KTGaussianNoise2D& noise) { setC1(C1_ + noise.sample()); }
void KTBezier::addNoiseToC2(KTGaussianNoise2D& noise) { setC2(C2_ + noise.sample()); }
void KTBezier::addNoiseToC3(KTGaussianNoise2D& noise) { setC3(C3_ + noise.sample()); }

bool areNear(const KTBezier& a, const KTBezier& b, double tolerance)
{
    // Compares the curves point by point in order, so the same curve written in reverse is not
    // near.
    return areNear(a.C0(), b.C0(), tolerance) && areNear(a.C1(), b.C1(), tolerance) &&
           areNear(a.C2(), b.C2(), tolerance) && areNear(a.C3(), b.C3(), tolerance);
}

std::ostream& operator<<(std::ostream& out, const KTBezier& c)
{
    // Prints as bezier[C0, C1, C2, C3], using QVVector2's stream operator for each point.
    return out << "bezier[" << c.C0() << ", " << c.C1() << ", " << c.C2() << ", " << c.C3() << "]";
}
