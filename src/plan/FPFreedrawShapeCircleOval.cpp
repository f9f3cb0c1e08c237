/*
 * The oval is built on the circle base through its subclass-only constructors; each public
 * constructor then regenerates the drawn vertices, and the ones from a rectangle or a file also
 * set the class name that is saved. Its stretch markers sit on the edges rather than at the
 * corners.
 */
#include "plan/FPFreedrawShapeCircleOval.hpp"

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const CGRect& rect, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(rect, filled, parentFloor, AsBaseOfSubclass())
{
    setClassString("FPFreedrawShapeCircleOval");
    generateFPPolygonVerts();
}

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const FPFreedrawShapeCircleOval& other)
    : FPFreedrawShapeCircle(other, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeCircleOval::FPFreedrawShapeCircleOval(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShapeCircle(dictionary, parentFloor, AsBaseOfSubclass())
{
    setClassString("FPFreedrawShapeCircleOval");
    generateFPPolygonVerts();
}

void FPFreedrawShapeCircleOval::updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const
{
    // The array is cleared first, so it ends with exactly one marker per polygon edge, placed at
    // the edge's midpoint and turned along its counterclockwise tangent.
    array.clear();
    for (std::int64_t i = 0; i < polygon().numberOfSides(); ++i)
        array.push_back(FPStretchPoint::stretchEdgeWithPosition(
            polygon().midpointOfEdgeAtStartingIndex(i), polygon().angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(i)));
}
