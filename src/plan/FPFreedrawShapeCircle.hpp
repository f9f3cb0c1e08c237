#pragma once

#include "library/geometry/KTEllipse.hpp"
#include "plan/FPFreedrawShape.hpp"

// A drawn circle: the ellipse inside its polygon, a rectangle whose edge 0 gives the ellipse's
// first axis and direction and edge 1 its second. Stretched by its corners it stays a circle
// (FPFreedrawShapeCircleOval stretches width and height apart).
class FPFreedrawShapeCircle : public FPFreedrawShape {
public:
    void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) override;
    FPFreedrawShapeCircle(const CGRect& rect, bool filled, FPFloor* parentFloor);
    explicit FPFreedrawShapeCircle(const FPFreedrawShapeCircle& other);
    FPFreedrawShapeCircle(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    const KTEllipse& ellipse() const { return ellipse_; }

    void createEllipseFromPolygon();
    void generateFPPolygonVerts() override;
    void generatePrimaryVerts() override;
    void generateSecondaryVerts() override;

    // A circle lines up by the middles of its rectangle's sides, both ways.
    // A locked-aspect corner marker at each vertex: a circle stays a circle.
    void updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const override;
    std::vector<KTVector2> getMySnappingReferenceVertices() const override;
    std::vector<KTVector2> verticesToSnapInMovingPolygon() const override;

protected:
    FPFreedrawShapeCircle(const CGRect& rect, bool filled, FPFloor* parentFloor, AsBaseOfSubclass);
    FPFreedrawShapeCircle(const FPFreedrawShapeCircle& other, AsBaseOfSubclass);
    FPFreedrawShapeCircle(const KTPlistDictionary& dictionary, FPFloor* parentFloor, AsBaseOfSubclass);

private:
    // New and loaded circles alike: no snapping while stretched, duplicate corners kept.
    void initialiseCircleSettings();

    KTEllipse ellipse_;
};
