#pragma once

#include "library/geometry/KTBezier.hpp"
#include "library/geometry/QVVector2.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

class KTBezierPath;
class KTGaussianNoise2D;
class KTPolygon;

// A chain of cubic curves sampled by one global parameter t in [0, 1], split evenly over the curves:
// with n curves, t falls on curve k = floor(n t) at local parameter n t - k, and t = 1 is the end of
// the last curve. A t outside [0, 1] is taken as the nearer end.
//
// Curves are held by value: a spline made from curves has its own copies of them.
class KTSpline {
public:

    KTSpline() = default;
    explicit KTSpline(const KTBezier& bezier);
    KTSpline(const KTBezier& bezier1, const KTBezier& bezier2);
    explicit KTSpline(std::vector<KTBezier> beziers);
    // One straight curve.
    KTSpline(const QVVector2& start, const QVVector2& end);
    // Four arc curves, each a quarter of the angular span (the whole circle when no angles are given).
    static KTSpline asCircleArcWithRadius(double radius, const QVVector2& circleCentre, double startAngle,
                                          double endAngle);
    static KTSpline asCircleArcWithRadius(double radius, const QVVector2& circleCentre);
    static KTSpline byCopyOffset(const KTSpline& spline, const QVVector2& offset);
    static KTSpline byCopyMultiplier(const KTSpline& spline, const QVVector2& multiplier);
    // The curves in reverse order, each reversed.
    static KTSpline byReversing(const KTSpline& spline);
    // A closed chain of straight curves: each point to the next, the last back to the first. No
    // curves for fewer than 2 points.
    static KTSpline asLineWithKTVector2Array(std::span<const KTVector2> points);
    // The same chain over the polygon's vertices.
    explicit KTSpline(const KTPolygon& polygon);
    // n straight curves along y = averageY from startX to endX, roughened by the noise, smoothed, and
    // pinned back to the exact ends. None for n < 1.
    static std::optional<KTSpline> asRandomHorizontalSplineAtStartX(double startX, double endX, double averageY,
                                                                    std::int64_t numberOfCurves,
                                                                    KTGaussianNoise2D& pointNoise);
    // {"SplineOffsetX": real, "SplineOffsetY": real, "AllCurves": [curve dictionaries]}; the offset
    // is added to every control point.
    explicit KTSpline(const KTPlistDictionary* dictionary);

    const std::vector<KTBezier>& beziers() const { return beziers_; }
    void addBezier(const KTBezier& bezier);
    // An index beyond the end appends (and a negative one inserts first).
    void insertBezier(const KTBezier& bezier, std::int64_t index);
    void appendBeziersInSpline(const KTSpline& spline, bool copyCurves);
    void removeAllBeziers();
    std::int64_t numberOfBeziers() const { return static_cast<std::int64_t>(beziers_.size()); }
    KTBezier* firstCurve();
    const KTBezier* firstCurve() const;
    KTBezier* lastCurve();
    const KTBezier* lastCurve() const;
    void addNoise(KTGaussianNoise2D& noise);
    // Each curve starts where the previous one ends.
    void connectSpline();
    // Connects, then mirrors each previous curve's C2 through the join to make the joins smooth.
    void smoothSpline();

    // (0, 0) and 0 without curves.
    QVVector2 interpolatedValueContinuousAtT(double t) const;
    double interpolatedTangentAngleContinuousAtT(double t) const;
    // These three warn and do nothing (or answer (0, 0)) without curves.
    void interpolatedNormalPointsContinuousAtT(double t, double lineRadius, QVVector2& leftNormalPointStorage,
                                               QVVector2& rightNormalPointStorage) const;
    // The point at t = stepNumber / maxStepNumber.
    QVVector2 interpolatedValueDiscreteWithStepNumber(std::int64_t stepNumber, std::int64_t maxStepNumber) const;
    void interpolatedNormalPointsDiscreteWithStepNumber(std::int64_t stepNumber, std::int64_t maxStepNumber,
                                                        double lineRadius, QVVector2& leftNormalPointStorage,
                                                        QVVector2& rightNormalPointStorage) const;
    QVVector2 interpolatedValueRandomUniform() const;
    QVVector2 interpolatedValueRandomUniformBetweenMin(double minimumT, double maximumT) const;
    // The nearest of each curve's sampled nearest point, the first on ties; (0, 0) without curves.
    QVVector2 closestPointOnSampledSplineFromPoint(const QVVector2& point, std::int64_t samplesPerCurve) const;
    double distanceSquaredToSampledSplineFromPoint(const QVVector2& point, std::int64_t samplesPerCurve) const;
    double distanceToSampledSplineFromPoint(const QVVector2& point, std::int64_t samplesPerCurve) const;
    double projectedTValueClosestToPoint(const QVVector2& point,
                                         std::int64_t goldenSectionUnimodalSearchSamplesPerCurve, double tau) const;
    QVVector2 projectedPointClosestToPoint(const QVVector2& point,
                                           std::int64_t goldenSectionUnimodalSearchSamplesPerCurve, double tau) const;
    KTBezierPath bezierPath() const;
    // The flag applies to the first curve only; the others continue the path.
    void addToBezierPath(KTBezierPath& path, bool moveToPoint) const;

    // ---- Arrowheads ---------------------------------------------------------------------------
    // Two straight curves meeting at the spline point H at t: from the tail point to H, and from H to
    // the other tail point. The tail points lie tangentLength back along the tangent (forward) or
    // ahead of it (backward) and normalLength to either side.
    KTSpline createArrowtipSplineWithArrowHeadT(double t, double arrowTailTangentLength, double arrowTailNormalLength,
                                                bool pointingForward) const;
    // The tail points are the spline's normal points at tailT, a line radius to either side.
    KTSpline createArrowtipSplineWithArrowHeadT(double t, double arrowTailT, double arrowTailLineRadius) const;

private:
    // The curve and local parameter of a global t; none without curves or for a NaN t.
    bool locate(double t, std::size_t& curveIndex, double& localT) const;

    std::vector<KTBezier> beziers_;
};

// The same number of curves, each near its partner (KTBezier's areNear).
bool areNear(const KTSpline& a, const KTSpline& b, double tolerance = kPointTolerance);
std::ostream& operator<<(std::ostream& out, const KTSpline& spline);
