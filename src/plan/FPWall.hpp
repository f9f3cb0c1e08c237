#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/geometry/KTVector2.hpp"
#include "plan/FPWallHalfSegment.hpp"
#include "rendering/KTVerts.hpp"

#include <array>
#include <memory>

class FPRoom;

// The wall along one edge of a room, from point 1 (vertex i) to point 2 (vertex i + 1).
//
// The left side is the side on the left when walking from point 1 to point 2 (the room's interior
// when its polygon runs counter-clockwise). insideHalfThickness lies on the left of the edge,
// outsideHalfThickness on the right. Thicknesses, the coincident link, the corner points and the
// polygon are derived by the floor's wall generation; only the visibility is saved (by the room).
//
// The room owns its walls through std::shared_ptr and outlives them (plain parent pointer); the
// coincident wall belongs to another room that may rebuild its walls first, so it is weak.
//
// A plan has a wall for every room corner, so a wall keeps its line only in its two halves, and
// the outline and its vertex data are made only when asked for: the generation records that the outline is due, wallPolygon() makes it from the
// corner points of the two halves, and wallVerts() fills its vertex data when it is first drawn.
// Once made, both are refilled in place at every later generation that asks for them.
class FPWall {
public:
    FPWall(const QVVector2& wallPoint1, const QVVector2& wallPoint2, bool visible, FPRoom* parentRoom);
    FPWall(const FPWall&) = delete;
    FPWall& operator=(const FPWall&) = delete;

    double insideHalfThickness() const { return insideHalfThickness_; }
    double outsideHalfThickness() const { return outsideHalfThickness_; }
    // Point 1 and point 2 are the halves' outer points, the mid-point is theirs.
    KTPointLine wallLine() const { return KTPointLine(segment1_.outerPoint(), segment2_.outerPoint()); }
    KTVector2 wallMidPoint() const { return segment1_.midPoint(); }
    FPWallHalfSegment& segment1() { return segment1_; }
    FPWallHalfSegment& segment2() { return segment2_; }
    const FPWallHalfSegment& segment1() const { return segment1_; }
    const FPWallHalfSegment& segment2() const { return segment2_; }
    // Empty until the first generation.
    const KTPolygon& wallPolygon() const;
    // The outline's fill; none until the first generation.
    KTVerts* wallVerts() const;
    bool visible() const { return visible_; }
    bool externalWall() const { return externalWall_; }
    std::shared_ptr<FPWall> coincidentWall() const { return coincidentWall_.lock(); }
    FPRoom* parentRoom() const { return parentRoom_; }

    // Stores the visibility and tells the room; when asked, gives it to the coincident wall too
    // (which does not pass it on).
    void setVisible(bool visible, bool setCoincidentWall);
    void toggleVisibility();
    void setCoincidentWall(const std::shared_ptr<FPWall>& wall) { coincidentWall_ = wall; }

    void setThicknessesAsInternalWall();
    void setThicknessesAsExternalWall();

    // The same two end points, in either order.
    bool equal(const FPWall& other) const;

    // The six-point outline from the mitred corners, and its fill in the room's wall colour.
    void generateWallVertsFromSegments();
    // The area of the outline, without making it.
    double wallPolygonArea() const;
    // Recolours the fill if it has been made; a fill made later takes the room's colour then.
    void setWallVertsColour(const KTColour& colour);

    // How far the wall's true centre lies from the room edge, towards the left.
    double wallCentreOffset() const { return (insideHalfThickness_ - outsideHalfThickness_) / 2; }

private:
    double internalThickness() const;
    double externalThickness() const;
    // The outline's six points, in the order of generateWallVertsFromSegments.
    std::array<KTVector2, 6> wallPolygonVertices() const;

    double insideHalfThickness_ = 0;
    double outsideHalfThickness_ = 0;
    FPWallHalfSegment segment1_;
    FPWallHalfSegment segment2_;
    mutable std::unique_ptr<KTPolygon> wallPolygon_;
    mutable std::unique_ptr<KTVerts> wallVerts_;
    bool visible_ = true;
    bool externalWall_ = false;
    // The generation has run: the outline follows the halves' corners.
    bool wallPolygonGenerated_ = false;
    // The outline, and the fill, are behind the last generation.
    mutable bool wallPolygonStale_ = false;
    mutable bool wallVertsStale_ = false;
    std::weak_ptr<FPWall> coincidentWall_;
    FPRoom* parentRoom_ = nullptr;
};
