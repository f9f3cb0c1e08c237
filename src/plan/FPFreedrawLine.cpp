/*
 * Draws a line or arrow from a polygon of two or three vertices. Each regeneration first rebuilds
 * a spline from the vertices. The outline pass then draws that spline at the line width, with
 * optional arrowheads. Hit testing and the centre point also use the spline. The curvable and
 * arrowhead flags are stored under their own dictionary keys and default to false when missing.
 */
#include "plan/FPFreedrawLine.hpp"

#include "library/storage/KTStorage.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPItemButtons.hpp"
#include "plan/FPItemFactory.hpp"
#include "rendering/KTVertGroup.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Example: p = (0,0), length 4 and offset (0,1) give (0,0), (2,1), (4,0) when curvable, and (0,0),
// (4,0) when not.
KTPolygon linePolygon(const QVVector2& p, double length, const QVVector2& midpointOffset, bool curvable)
{
    std::vector<KTVector2> points{KTVector2(p)};
    if (curvable)
        points.emplace_back(p + QVVector2{length / 2 + midpointOffset.x, midpointOffset.y});
    points.emplace_back(p + QVVector2{length, 0});
    return KTPolygon(std::move(points));
}

} // namespace

FPFreedrawLine::FPFreedrawLine(const QVVector2& position, double length, const QVVector2& midpointOffset,
                               double lineWidth, bool curvable, bool arrowheadFront, bool arrowheadBack,
                               FPFloor* parentFloor)
    : FPFreedraw(linePolygon(position, length, midpointOffset, curvable), false, parentFloor),
      curvable_(curvable),
      arrowheadFront_(arrowheadFront),
      arrowheadBack_(arrowheadBack)
{
    setClassString("FPFreedrawLine");
    initialiseThickness(lineWidth);
    // Coincident vertices are kept after a stretch, so the vertex count that createLineFromPolygon
    // indexes into stays the same.
    initialiseRemoveDuplicateVerticesOnStretchEnd(false);
    initialiseCustomSecondaryColourHSLA(*KTColourHSLA::blackColour());
    // Runs last, once the flags and width are set, because the spline and arrowheads depend on
    // them.
    generateFPPolygonVerts();
}

FPFreedrawLine::FPFreedrawLine(const FPFreedrawLine& other)
    : FPFreedraw(other),
      curvable_(other.curvable_),
      arrowheadFront_(other.arrowheadFront_),
      arrowheadBack_(other.arrowheadBack_)
{
    // lineSpline_ is not copied; it is default-built and then rebuilt here from the copied
    // polygon.
    generateFPPolygonVerts();
}

FPFreedrawLine::FPFreedrawLine(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedraw(dictionary, parentFloor),
      curvable_(KTStorage::loadBoolFromDictionary(&dictionary, "Curvable", false)),
      arrowheadFront_(KTStorage::loadBoolFromDictionary(&dictionary, "ArrowheadFront", false)),
      arrowheadBack_(KTStorage::loadBoolFromDictionary(&dictionary, "ArrowheadBack", false))
{
    setClassString("FPFreedrawLine");
    // Lines may be wider than the slider allows (they are made so), but never without width.
    if (!(thickness() >= minimumWidth()))
        initialiseThickness(minimumWidth());
    generateFPPolygonVerts();
}

KTPlistDictionary FPFreedrawLine::dictionaryCopy() const
{
    KTPlistDictionary d = FPFreedraw::dictionaryCopy();
    d.set("ArrowheadFront", arrowheadFront_);
    d.set("ArrowheadBack", arrowheadBack_);
    d.set("Curvable", curvable_);
    return d;
}

std::optional<std::string> FPFreedrawLine::unusableGeometryReason() const
{
    // A curvable line needs at least 3 vertices and a straight one at least 2.
    return FPItemFactory::unusableOutlineReason(polygon().polygonVertices(), curvable_ ? 3 : 2);
}

void FPFreedrawLine::createLineFromPolygon()
{
    // The spline is reset first, so a polygon with fewer than two vertices leaves it empty and
    // generateSecondaryVerts draws nothing.
    lineSpline_ = KTSpline();
    const KTPolygon& p = polygon();
    // A curvable line that has only two vertices falls through to the straight case.
    if (curvable_ && p.numberOfSides() >= 3)
        lineSpline_ = KTSpline(KTBezier::withStartPoint(p.vertexPositionAtUnregulatedIndex(0),
                                                        p.vertexPositionAtUnregulatedIndex(1),
                                                        p.vertexPositionAtUnregulatedIndex(2)));
    else if (p.numberOfSides() >= 2)
        lineSpline_ = KTSpline(p.vertexPositionAtUnregulatedIndex(0), p.vertexPositionAtUnregulatedIndex(1));
}

void FPFreedrawLine::generateFPPolygonVerts()
{
    // The spline is rebuilt before the base generation so the drawing made there uses the current
    // polygon. The arrowhead toggles rely on this call to redraw.
    createLineFromPolygon();
    FPFreedraw::generateFPPolygonVerts();
}

void FPFreedrawLine::generateSecondaryVerts()
{
    FPFreedraw::generateSecondaryVerts();
    if (lineSpline_.numberOfBeziers() == 0)
        return;
    const double width = thickness();
    // Example: width 0.1 gives a stroke radius of 0.05 and arrowhead sizes of 0.3 and 0.15.
    const double radius = width / 2;
    auto group = std::make_unique<KTVertGroup>();
    group->addLineVertsWithBeziersFromSpline(lineSpline_, radius, 40, true, false, 30, secondaryColourHSLA());
    auto addArrowhead = [&](double headT, bool pointingForward) {
        KTSpline tip = lineSpline_.createArrowtipSplineWithArrowHeadT(headT, 3 * width, 1.5 * width, pointingForward);
        group->addLineVertsWithBeziersFromSpline(tip, radius, 10, true, true, 30, secondaryColourHSLA());
    };
    // The front arrowhead sits at t = 1, the end of the spline, pointing forward. The back one
    // sits at t = 0, pointing backward.
    if (arrowheadFront_)
        addArrowhead(1.0, true);
    if (arrowheadBack_)
        addArrowhead(0.0, false);
    // Replaces whatever group the base generation stored.
    secondaryVertGroupStorage() = std::move(group);
}

void FPFreedrawLine::setThickness(double thickness)
{
    FPFreedraw::setThickness(thickness);
    // Rebuilds the stroke and arrowheads at once so the new width shows.
    generateSecondaryVerts();
}

bool FPFreedrawLine::touchedByPoint(const QVVector2& point) const
{
    return distanceSquaredToPoint(point) <= touchDistanceSquaredThreshold();
}

double FPFreedrawLine::distanceSquaredToPoint(const QVVector2& point) const
{
    return lineSpline_.distanceSquaredToSampledSplineFromPoint(point, 20);
}

double FPFreedrawLine::touchDistanceSquaredThreshold() const
{
    // Worked in float. Width 0.2 gives a threshold of 0.25 (0.5 squared), and width 0.7 gives
    // 0.49.
    const float distance = std::max(0.5f, static_cast<float>(thickness()));
    return static_cast<double>(distance * distance);
}

QVVector2 FPFreedrawLine::coordsOfCentreOpenGL() const
{
    // t = 0.5 on the spline, shifted by the display offset.
    return lineSpline_.interpolatedValueContinuousAtT(0.5) + displayOffset();
}

void FPFreedrawLine::toggleArrowheadFront()
{
    arrowheadFront_ = !arrowheadFront_;
    generateFPPolygonVerts();
    refreshRelevantButtons();
}

void FPFreedrawLine::toggleArrowheadBack()
{
    arrowheadBack_ = !arrowheadBack_;
    generateFPPolygonVerts();
    refreshRelevantButtons();
}

void FPFreedrawLine::updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const
{
    // One corner marker per polygon vertex, built fresh each call.
    array.clear();
    for (const KTVector2& vertex : polygon().polygonVertices())
        array.push_back(FPStretchPoint::stretchCornerWithPosition(vertex, false));
}

void FPFreedrawLine::updateRelevantButtonsWithButtonManger(FPItemButtons& buttons)
{
    FPFreedraw::updateRelevantButtonsWithButtonManger(buttons);
    // The alternate snap text shows while snapping during move is off.
    buttons.showAlternateTextOfButtonWithID(FPButtonID::kLineSnap, !snapDuringMove());
    // "REMOVE" once the arrowhead is there.
    buttons.showAlternateTextOfButtonWithID(FPButtonID::kLineArrowheadFront, arrowheadFront_);
    buttons.showAlternateTextOfButtonWithID(FPButtonID::kLineArrowheadBack, arrowheadBack_);
}
