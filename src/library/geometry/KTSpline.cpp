/*
 * Implements a chain of four-point curves (C0 to C3) read as one path, with a single t in [0, 1]
 * split evenly across the curves. Factories build the chain from points, circle arcs, polygons,
 * stored dictionaries or noise. connectSpline and smoothSpline make the chain continuous: each
 * curve's end is copied into the next curve's start, and the previous control point is mirrored
 * through that joint. Every query maps t to a curve and a local t through locate, and the
 * projection search minimises squared distance over that same mapping. An empty spline yields
 * default values, and some paths also log a warning.
 */
#include "library/geometry/KTSpline.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTAlgorithm.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTGaussianNoise2D.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/geometry/KTRandom.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTStorage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>

namespace {

void warnNoBeziers() { KTLog::print("WARNING: No beziers in spline."); }

} // namespace

KTSpline::KTSpline(const KTBezier& bezier) : beziers_ {bezier} {}

KTSpline::KTSpline(const KTBezier& bezier1, const KTBezier& bezier2) : beziers_ {bezier1, bezier2} {}

KTSpline::KTSpline(std::vector<KTBezier> beziers) : beziers_(std::move(beziers)) {}

KTSpline::KTSpline(const QVVector2& start, const QVVector2& end) : beziers_ {KTBezier::withStartPoint(start, end)} {}

KTSpline KTSpline::asCircleArcWithRadius(double radius, const QVVector2& circleCentre, double startAngle,
                                         double endAngle)
{
    KTSpline spline;
    // The sweep is cut into four equal parts, each handed to KTBezier's approximate arc; a full
    // circle gives four arcs of pi / 2 each.
    double quarter = (endAngle - startAngle) / 4.0;
    for (int i = 0; i < 4; ++i)
        spline.beziers_.push_back(KTBezier::asApproxCircleArcWithRadius(radius, startAngle + i * quarter,
                                                                        startAngle + (i + 1) * quarter, circleCentre));
    return spline;
}

KTSpline KTSpline::asCircleArcWithRadius(double radius, const QVVector2& circleCentre)
{
    return asCircleArcWithRadius(radius, circleCentre, 0.0, 2.0 * std::numbers::pi);
}

KTSpline KTSpline::byCopyOffset(const KTSpline& spline, const QVVector2& offset)
{
    KTSpline copy;
    for (const KTBezier& b : spline.beziers_)
        copy.beziers_.push_back(KTBezier::byCopyOffset(b, offset));
    return copy;
}

KTSpline KTSpline::byCopyMultiplier(const KTSpline& spline, const QVVector2& multiplier)
{
    KTSpline copy;
    for (const KTBezier& b : spline.beziers_)
        copy.beziers_.push_back(KTBezier::byCopyMultiplier(b, multiplier));
    return copy;
}

KTSpline KTSpline::byReversing(const KTSpline& spline)
{
    KTSpline reversed;
    // Walking backwards and reversing each curve keeps the chain joined, because the old last
    // curve's end becomes the new first curve's start.
    for (auto it = spline.beziers_.rbegin(); it != spline.beziers_.rend(); ++it)
        reversed.beziers_.push_back(KTBezier::byReversing(*it));
    return reversed;
}

KTSpline KTSpline::asLineWithKTVector2Array(std::span<const KTVector2> points)
{
    KTSpline spline;
    if (points.size() < 2)
        return spline;
    // The index wraps, so the last curve runs from the last point back to the first and the line
    // is always closed: three points give three curves.
    for (std::size_t i = 0; i < points.size(); ++i)
        spline.beziers_.push_back(KTBezier::withStartPoint(points[i], points[(i + 1) % points.size()]));
    return spline;
}

// A polygon becomes its closed outline of straight curves, and fewer than two vertices give an
// empty spline.
KTSpline::KTSpline(const KTPolygon& polygon) : KTSpline(asLineWithKTVector2Array(polygon.polygonVertices())) {}

std::optional<KTSpline> KTSpline::asRandomHorizontalSplineAtStartX(double startX, double endX, double averageY,
                                                                   std::int64_t numberOfCurves,
                                                                   KTGaussianNoise2D& pointNoise)
{
    // A count of zero or below gives no spline.
    if (numberOfCurves < 1)
        return std::nullopt;
    KTSpline spline;
    double n = static_cast<double>(numberOfCurves);
    for (std::int64_t k = 0; k < numberOfCurves; ++k) {
        // k / n runs through 0, 1 / n, and so on up to 1, so curve k covers the k-th of n equal
        // fractions of the span from startX to endX, flat at averageY.
        double x0 = KTUtilities::lerpFromValue(startX, endX, static_cast<double>(k) / n);
        double x1 = KTUtilities::lerpFromValue(startX, endX, static_cast<double>(k + 1) / n);
        spline.beziers_.push_back(KTBezier::withStartPoint({x0, averageY}, {x1, averageY}));
    }
    // The noise moves the points first. Smoothing then rejoins the curves and mirrors their
    // control points. Last, the two outer ends are pinned back to startX and endX at averageY,
    // because neither the noise nor the smoothing keeps them there.
    spline.addNoise(pointNoise);
    spline.smoothSpline();
    spline.beziers_.front().setC0({startX, averageY});
    spline.beziers_.back().setC3({endX, averageY});
    return spline;
}

KTSpline::KTSpline(const KTPlistDictionary* dictionary)
{
    // The offset, read with a default of 0.0, is added to every loaded curve.
    QVVector2 offset {KTStorage::loadCGFloatFromDictionary(dictionary, "SplineOffsetX", 0.0),
                      KTStorage::loadCGFloatFromDictionary(dictionary, "SplineOffsetY", 0.0)};
    const KTPlistArray* curves = dictionary ? dictionary->array("AllCurves") : nullptr;
    // Without a dictionary or an AllCurves array the spline stays empty, and entries that are not
    // dictionaries are skipped.
    if (!curves)
        return;
    for (const KTPlistValue& curve : *curves)
        if (const KTPlistDictionary* curveDictionary = curve.asDictionary())
            beziers_.push_back(KTBezier::byCopyOffset(KTBezier(curveDictionary), offset));
}

void KTSpline::addBezier(const KTBezier& bezier) { beziers_.push_back(bezier); }

void KTSpline::insertBezier(const KTBezier& bezier, std::int64_t index)
{
    // The index is clamped to [0, n], so -1 inserts at the front and any index past the end
    // appends.
    std::int64_t at = std::clamp<std::int64_t>(index, 0, numberOfBeziers());
    beziers_.insert(beziers_.begin() + at, bezier);
}

void KTSpline::appendBeziersInSpline(const KTSpline& spline, bool /*copyCurves*/)
{
    // Curves are values, so the appended ones are always copies; copying the source first keeps
    // appending a spline to itself well defined.
    std::vector<KTBezier> appended = spline.beziers_;
    beziers_.insert(beziers_.end(), appended.begin(), appended.end());
}

void KTSpline::removeAllBeziers() { beziers_.clear(); }

KTBezier* KTSpline::firstCurve() { return beziers_.empty() ? nullptr : &beziers_.front(); }
const KTBezier* KTSpline::firstCurve() const { return beziers_.empty() ? nullptr : &beziers_.front(); }
KTBezier* KTSpline::lastCurve() { return beziers_.empty() ? nullptr : &beziers_.back(); }
const KTBezier* KTSpline::lastCurve() const { return beziers_.empty() ? nullptr : &beziers_.back(); }

void KTSpline::addNoise(KTGaussianNoise2D& noise)
{
    for (KTBezier& b : beziers_)
        b.addNoise(noise);
}

void KTSpline::connectSpline()
{
    // Each start is overwritten with the previous curve's end, so the first curve never changes
    // and later curves move to meet earlier ones.
    for (std::size_t k = 1; k < beziers_.size(); ++k)
        beziers_[k].setC0(beziers_[k - 1].C3());
}

void KTSpline::smoothSpline()
{
    connectSpline();
    // C1 = 2 C3 - C2 of the previous curve mirrors its last control point through the shared
    // joint, which makes the tangent continuous. For example, a previous C2 of (1, 0) and C3 of
    // (2, 0) give C1 (3, 0). connectSpline must run first so that the joint is already shared.
    for (std::size_t k = 1; k < beziers_.size(); ++k)
        beziers_[k].setC1(2.0 * beziers_[k - 1].C3() - beziers_[k - 1].C2());
}

bool KTSpline::locate(double t, std::size_t& curveIndex, double& localT) const
{
    // NaN is refused; any other t is clamped into [0, 1].
    if (beziers_.empty() || std::isnan(t))
        return false;
    double n = static_cast<double>(beziers_.size());
    // Example: with three curves, t = 0.5 scales to 1.5, which is curve 1 at local 0.5. t = 1
    // gives k = 3, one past the last curve, so it maps to curve 2 at local 1.
    double scaled = std::clamp(t, 0.0, 1.0) * n;
    double k = std::floor(scaled);
    if (k >= n) {
        curveIndex = beziers_.size() - 1;
        localT = 1.0;
        return true;
    }
    curveIndex = static_cast<std::size_t>(k);
    localT = scaled - k;
    return true;
}

QVVector2 KTSpline::interpolatedValueContinuousAtT(double t) const
{
    std::size_t k = 0;
    double local = 0;
    // An empty spline or a NaN t yields the default vector.
    if (!locate(t, k, local))
        return {};
    return beziers_[k].outputAtT(local);
}

double KTSpline::interpolatedTangentAngleContinuousAtT(double t) const
{
    std::size_t k = 0;
    double local = 0;
    if (!locate(t, k, local))
        return 0.0;
    return beziers_[k].tangentAngleAtT(local);
}

void KTSpline::interpolatedNormalPointsContinuousAtT(double t, double lineRadius, QVVector2& leftNormalPointStorage,
                                                     QVVector2& rightNormalPointStorage) const
{
    // An empty spline warns; a NaN t returns silently. In both cases the storage is left as the
    // caller set it.
    if (beziers_.empty()) {
        warnNoBeziers();
        return;
    }
    std::size_t k = 0;
    double local = 0;
    if (!locate(t, k, local))
        return;
    beziers_[k].normalPointsAtT(local, lineRadius, leftNormalPointStorage, rightNormalPointStorage);
}

QVVector2 KTSpline::interpolatedValueDiscreteWithStepNumber(std::int64_t stepNumber, std::int64_t maxStepNumber) const
{
    if (beziers_.empty()) {
        warnNoBeziers();
        return {};
    }
    // Example: step 2 of 8 gives t = 0.25, and a step beyond the maximum is clamped to the end by
    // locate.
    return interpolatedValueContinuousAtT(static_cast<double>(stepNumber) / static_cast<double>(maxStepNumber));
}

void KTSpline::interpolatedNormalPointsDiscreteWithStepNumber(std::int64_t stepNumber, std::int64_t maxStepNumber,
                                                              double lineRadius, QVVector2& leftNormalPointStorage,
                                                              QVVector2& rightNormalPointStorage) const
{
    if (beziers_.empty()) {
        warnNoBeziers();
        return;
    }
    interpolatedNormalPointsContinuousAtT(static_cast<double>(stepNumber) / static_cast<double>(maxStepNumber),
                                          lineRadius, leftNormalPointStorage, rightNormalPointStorage);
}

QVVector2 KTSpline::interpolatedValueRandomUniform() const
{
    return interpolatedValueContinuousAtT(KTRandom::randomUnitValue());
}

QVVector2 KTSpline::interpolatedValueRandomUniformBetweenMin(double minimumT, double maximumT) const
{
    // The unit value is mapped onto [minimumT, maximumT] with clipping, and locate then clamps it
    // again into [0, 1].
    return interpolatedValueContinuousAtT(
        KTUtilities::denormaliseNormalisedValue(KTRandom::randomUnitValue(), minimumT, maximumT, true));
}

QVVector2 KTSpline::closestPointOnSampledSplineFromPoint(const QVVector2& point, std::int64_t samplesPerCurve) const
{
    QVVector2 closest;
    double closestDistance = std::numeric_limits<double>::infinity();
    // Each curve is sampled by KTBezier, and the nearest candidate wins. On a tie the earlier
    // curve is kept, because the comparison is strict. An empty spline returns the default vector.
    for (const KTBezier& b : beziers_) {
        QVVector2 candidate = b.closestPointOnSampledBezierFromPoint(point, samplesPerCurve);
        double d = KTUtilities::distanceSquaredBetweenPoint1(candidate, point);
        if (d < closestDistance) {
            closestDistance = d;
            closest = candidate;
        }
    }
    return closest;
}

double KTSpline::distanceSquaredToSampledSplineFromPoint(const QVVector2& point, std::int64_t samplesPerCurve) const
{
    return KTUtilities::distanceSquaredBetweenPoint1(closestPointOnSampledSplineFromPoint(point, samplesPerCurve),
                                                     point);
}

double KTSpline::distanceToSampledSplineFromPoint(const QVVector2& point, std::int64_t samplesPerCurve) const
{
    // The square root is taken in float, so the result has only single precision.
    return static_cast<double>(
        std::sqrt(static_cast<float>(distanceSquaredToSampledSplineFromPoint(point, samplesPerCurve))));
}

double KTSpline::projectedTValueClosestToPoint(const QVVector2& point,
                                               std::int64_t goldenSectionUnimodalSearchSamplesPerCurve,
                                               double tau) const
{
    auto distanceSquaredAt = [&](double t) {
        return KTUtilities::distanceSquaredBetweenPoint1(interpolatedValueContinuousAtT(t), point);
    };
    // The number of search samples grows with the number of curves, and the search range covers
    // the whole spline.
    double t = KTAlgorithm::goldenSectionSearchWithFunction1D(
        distanceSquaredAt, 0.0, 1.0, goldenSectionUnimodalSearchSamplesPerCurve * numberOfBeziers(), tau);
    double found = distanceSquaredAt(t);
    // Golden-section search assumes a single minimum, so the found t is checked against both ends.
    // If an end is at least as close, or the distances are NaN, that end's t is returned instead,
    // with 0 checked first.
    if (!(found < distanceSquaredAt(0.0)))
        return 0.0;
    if (!(found < distanceSquaredAt(1.0)))
        return 1.0;
    return t;
}

QVVector2 KTSpline::projectedPointClosestToPoint(const QVVector2& point,
                                                 std::int64_t goldenSectionUnimodalSearchSamplesPerCurve,
                                                 double tau) const
{
    return interpolatedValueContinuousAtT(
        projectedTValueClosestToPoint(point, goldenSectionUnimodalSearchSamplesPerCurve, tau));
}

KTBezierPath KTSpline::bezierPath() const
{
    KTBezierPath path;
    // Passing true makes the path begin with a move to the first curve's start.
    addToBezierPath(path, true);
    return path;
}

void KTSpline::addToBezierPath(KTBezierPath& path, bool moveToPoint) const
{
    // Only the first curve may open a new subpath; each later curve continues from the previous
    // curve's end.
    for (std::size_t k = 0; k < beziers_.size(); ++k)
        beziers_[k].addToBezierPath(path, k == 0 && moveToPoint);
}

KTSpline KTSpline::createArrowtipSplineWithArrowHeadT(double t, double arrowTailTangentLength,
                                                      double arrowTailNormalLength, bool pointingForward) const
{
    QVVector2 head = interpolatedValueContinuousAtT(t);
    double tangent = interpolatedTangentAngleContinuousAtT(t);
    // spread is the half-angle of the head and length is the slant from tip to each tail end. For
    // example, a tangent length of 3 and a normal length of 4 give a length of 5 and a spread of
    // atan2(4, 3).
    double spread = std::atan2(arrowTailNormalLength, arrowTailTangentLength);
    double length =
        std::sqrt(arrowTailTangentLength * arrowTailTangentLength + arrowTailNormalLength * arrowTailNormalLength);
    // A forward arrow's tails lie back along the curve (tangent + pi) and a backward arrow's lie
    // ahead. The sign of the offset flips between the two, so tail1 stays on the same side of the
    // curve in both cases.
    double base = pointingForward ? tangent + std::numbers::pi : tangent;
    double offset = pointingForward ? spread : -spread;
    QVVector2 tail1 = KTUtilities::circlePointAtAngle(base - offset, length, head);
    QVVector2 tail2 = KTUtilities::circlePointAtAngle(base + offset, length, head);
    // The arrow is two straight curves, tail to tip and tip to tail, so it draws as one stroke
    // through the head.
    return KTSpline(KTBezier::withStartPoint(tail1, head), KTBezier::withStartPoint(head, tail2));
}

KTSpline KTSpline::createArrowtipSplineWithArrowHeadT(double t, double arrowTailT, double arrowTailLineRadius) const
{
    QVVector2 head = interpolatedValueContinuousAtT(t);
    // left and right start at the head, so if the normal lookup finds no curve, the arrow
    // collapses onto the head point.
    QVVector2 left = head;
    QVVector2 right = head;
    // The tail ends are the normal points that KTBezier gives at arrowTailT, which may lie on a
    // different curve from the head.
    interpolatedNormalPointsContinuousAtT(arrowTailT, arrowTailLineRadius, left, right);
    return KTSpline(KTBezier::withStartPoint(left, head), KTBezier::withStartPoint(head, right));
}

bool areNear(const KTSpline& a, const KTSpline& b, double tolerance)
{
    // The curve counts must match; the curves are then compared in order.
    if (a.beziers().size() != b.beziers().size())
        return false;
    for (std::size_t k = 0; k < a.beziers().size(); ++k)
        if (!areNear(a.beziers()[k], b.beziers()[k], tolerance))
            return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const KTSpline& spline)
{
    out << "spline[";
    for (std::size_t k = 0; k < spline.beziers().size(); ++k)
        out << (k ? ", " : "") << spline.beziers()[k];
    return out << "]";
}
