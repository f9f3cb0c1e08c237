/*
 * Draws a circle or oval held as a four-sided polygon, normally a rectangle's corners. Each
 * regeneration first derives an ellipse from the polygon, centred on its centroid and aligned with
 * edge 0. The fill and outline are then drawn from that ellipse, not from the polygon. Snapping
 * uses the edge midpoints, where an inscribed ellipse meets a rectangle's sides, except during a
 * stretch. The constructors follow the box's tagged pattern so verts are generated once, in the
 * most derived constructor.
 */
#include "plan/FPFreedrawShapeCircle.hpp"

#include "plan/FPButtonIDs.hpp"
#include "rendering/KTVertGroup.hpp"

FPFreedrawShapeCircle::FPFreedrawShapeCircle(const CGRect& rect, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(rect, filled, parentFloor, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeCircle::FPFreedrawShapeCircle(const FPFreedrawShapeCircle& other)
    : FPFreedrawShapeCircle(other, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeCircle::FPFreedrawShapeCircle(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(dictionary, parentFloor, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeCircle::FPFreedrawShapeCircle(const CGRect& rect, bool filled, FPFloor* parentFloor, AsBaseOfSubclass)
    : FPFreedrawShape(KTPolygon(rect), true, filled, parentFloor)
{
    setClassString("FPFreedrawShapeCircle");
    // Snapping is off while stretching, and coincident vertices are kept after a stretch end.
    initialiseCircleSettings();
}

FPFreedrawShapeCircle::FPFreedrawShapeCircle(const FPFreedrawShapeCircle& other, AsBaseOfSubclass)
    : FPFreedrawShape(other)
{
}

FPFreedrawShapeCircle::FPFreedrawShapeCircle(const KTPlistDictionary& dictionary, FPFloor* parentFloor,
                                             AsBaseOfSubclass)
    : FPFreedrawShape(dictionary, parentFloor)
{
    setClassString("FPFreedrawShapeCircle");
    initialiseCircleSettings();
}

void FPFreedrawShapeCircle::initialiseCircleSettings()
{
    initialiseSnapDuringStretch(false);
    initialiseRemoveDuplicateVerticesOnStretchEnd(false);
}

void FPFreedrawShapeCircle::createEllipseFromPolygon()
{
    const KTPolygon& p = polygon();
    // With fewer than two sides the previous ellipse is kept.
    if (p.numberOfSides() < 2)
        return;
    // Example: a 4 by 2 rectangle whose first edge is the long one gives semi-axes 2 and 1,
    // rotated to that edge's angle.
    ellipse_ = KTEllipse(p.centroid(), p.lengthOfEdgeAtStartingIndex(0) / 2, p.lengthOfEdgeAtStartingIndex(1) / 2,
                         p.angleOfLineToNextVertexFromVertexWithIndex(0));
}

void FPFreedrawShapeCircle::generateFPPolygonVerts()
{
    // The ellipse is rebuilt before the base generation so the fill and outline drawn there use
    // the current polygon.
    createEllipseFromPolygon();
    FPFreedrawShape::generateFPPolygonVerts();
}

void FPFreedrawShapeCircle::generatePrimaryVerts()
{
    // The ellipse replaces the polygon's fill.
    primaryVertsStorage().reset();
    // Once reset, no fill remains when the polygon is not to be drawn.
    if (!shouldDrawPolygon())
        return;
    auto verts = std::make_unique<KTVerts>();
    // The ellipse fill is built from 40 segments.
    verts->generateWithEllipse(ellipse_, 40, primaryColourHSLA());
    primaryVertsStorage() = std::move(verts);
}

void FPFreedrawShapeCircle::generateSecondaryVerts()
{
    FPFreedrawShape::generateSecondaryVerts();
    auto group = std::make_unique<KTVertGroup>();
    // The ellipse's spline is stroked at half the outline width.
    group->addLineVertsWithBeziersFromSpline(ellipse_.splineRepresentation(), thickness() / 2, 15, true, false, 2,
                                             secondaryColourHSLA());
    secondaryVertGroupStorage() = std::move(group);
}

namespace {

// The middle of each side, side i running from vertex i to vertex i + 1.
std::vector<KTVector2> edgeMidpoints(const KTPolygon& polygon)
{
    std::vector<KTVector2> midpoints;
    for (std::int64_t i = 0; i < polygon.numberOfSides(); ++i)
        midpoints.push_back(polygon.midpointOfEdgeAtStartingIndex(i));
    return midpoints;
}

} // namespace

std::vector<KTVector2> FPFreedrawShapeCircle::getMySnappingReferenceVertices() const
{
    // While stretching, the base class's references are used instead of the midpoints.
    if (stretchInProgress())
        return FPFreedrawShape::getMySnappingReferenceVertices();
    return edgeMidpoints(polygon());
}

// A moving circle always snaps by its edge midpoints.
std::vector<KTVector2> FPFreedrawShapeCircle::verticesToSnapInMovingPolygon() const { return edgeMidpoints(polygon()); }

void FPFreedrawShapeCircle::updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const
{
    array.clear();
    for (const KTVector2& vertex : polygon().polygonVertices())
        array.push_back(FPStretchPoint::stretchCornerWithPosition(vertex, true));
}

void FPFreedrawShapeCircle::updateRelevantButtonsWithButtonManger(FPItemButtons& buttons)
{
    FPFreedrawShape::updateRelevantButtonsWithButtonManger(buttons);
    // The circle's own menu button IDs.
    showStateInMenu(buttons,
                    {FPButtonID::kCircleMenu, FPButtonID::kCircleSnap, FPButtonID::kCircleFill, FPButtonID::kCircleFillColour});
}
