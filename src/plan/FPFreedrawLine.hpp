#pragma once

#include "library/geometry/KTSpline.hpp"
#include "plan/FPFreedraw.hpp"

// A line or arrow: straight from vertex 0 to vertex 1, or, when curvable, one curve from vertex 0
// through vertex 1 to vertex 2. Its width value is the line width; arrowheads can be added at
// either end (front: at the end of the line; back: at its start).
class FPFreedrawLine final : public FPFreedraw {
public:
    void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) override;
    // The line from position p to p + (length, 0); a curvable line also passes through
    // p + (length / 2 + offset.x, offset.y). The width is taken as given, even beyond the slider's
    // range.
    FPFreedrawLine(const QVVector2& position, double length, const QVVector2& midpointOffset, double lineWidth,
                   bool curvable, bool arrowheadFront, bool arrowheadBack, FPFloor* parentFloor);
    explicit FPFreedrawLine(const FPFreedrawLine& other);
    FPFreedrawLine(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    KTPlistDictionary dictionaryCopy() const override;

    const KTSpline& lineSpline() const { return lineSpline_; }
    bool curvable() const { return curvable_; }
    bool arrowheadFront() const { return arrowheadFront_; }
    bool arrowheadBack() const { return arrowheadBack_; }

    // A line needs two points (a curvable one three), no more than any outline, every coordinate
    // finite.
    std::optional<std::string> unusableGeometryReason() const override;

    void createLineFromPolygon();
    void generateFPPolygonVerts() override;
    void generateSecondaryVerts() override;

    double minimumWidth() const override { return 0.02; }
    double maximumWidth() const override { return 0.7; }
    void setThickness(double thickness) override;

    // Touched within the larger of 0.5 and the line width of the drawn curve.
    bool touchedByPoint(const QVVector2& point) const override;
    // To the curve, sampled at 20 points per curve.
    double distanceSquaredToPoint(const QVVector2& point) const override;
    double touchDistanceSquaredThreshold() const;
    // The middle of the curve.
    QVVector2 coordsOfCentreOpenGL() const override;

    // A free corner marker at each vertex; every shape of a line is a valid stretch, and its
    // lengths are not annotated.
    void updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const override;
    void calculateStretchValidity() override { setValidStretch(true); }
    bool showStretchDistanceAnnotations() const override { return false; }

    void toggleArrowheadFront();
    void toggleArrowheadBack();

private:
    KTSpline lineSpline_;
    bool curvable_ = false;
    bool arrowheadFront_ = false;
    bool arrowheadBack_ = false;
};
