/*
 * Builds and maintains one room wall. The constructor splits the edge at its mid-point into two
 * half segments. The thickness setters choose how the wall's thickness is split across the edge,
 * and the halves turn those splits into face lines. The floor's generation fills in the halves'
 * corner points and then calls generateWallVertsFromSegments, which only marks the outline and its
 * fill as due; wallPolygon and wallVerts rebuild them from the six corner points on their next
 * call. Visibility changes go to the room and, when asked, once to the coincident wall.
 */
#include "plan/FPWall.hpp"

#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

namespace {

QVVector2 midPointOf(const QVVector2& a, const QVVector2& b) { return (a + b) * 0.5; }

} // namespace

FPWall::FPWall(const QVVector2& wallPoint1, const QVVector2& wallPoint2, bool visible, FPRoom* parentRoom)
    : insideHalfThickness_(0),
      outsideHalfThickness_(0),
      segment1_(midPointOf(wallPoint1, wallPoint2), wallPoint1, this, true),
      segment2_(midPointOf(wallPoint1, wallPoint2), wallPoint2, this, false),
      visible_(visible),
      parentRoom_(parentRoom)
{
    // The halves were built while both thicknesses were still 0, so their faces lay on the
    // centre-line. The thicknesses are set here in the external split, and then each half's faces
    // are recomputed. With internal 100 and external 250 this gives inside 50 and outside 200.
    insideHalfThickness_ = internalThickness() / 2;
    outsideHalfThickness_ = externalThickness() - internalThickness() / 2;
    segment1_.calculateEdgeLines();
    segment2_.calculateEdgeLines();
}

double FPWall::internalThickness() const
{
    // With no room, or a room without a block, the block's default thickness is used.
    FPBlock* block = parentRoom_ ? parentRoom_->parentBlock() : nullptr;
    return block ? block->internalWallThickness() : FPBlock::kDefaultInternalWallThickness;
}

double FPWall::externalThickness() const
{
    FPBlock* block = parentRoom_ ? parentRoom_->parentBlock() : nullptr;
    return block ? block->externalWallThickness() : FPBlock::kDefaultExternalWallThickness;
}

void FPWall::setVisible(bool visible, bool setCoincidentWall)
{
    visible_ = visible;
    if (parentRoom_)
        parentRoom_->visibilityHasChanged();
    // The coincident wall is given false so it does not send the change back; a coincident wall
    // that is already released is skipped.
    if (setCoincidentWall)
        if (auto coincident = coincidentWall_.lock())
            coincident->setVisible(visible, false);
}

void FPWall::toggleVisibility() { setVisible(!visible_, true); }

// Only the thickness values change here and in setThicknessesAsExternalWall; each half's faces
// follow them once its calculateEdgeLines runs.
void FPWall::setThicknessesAsInternalWall()
{
    externalWall_ = false;
    // A hidden wall takes no thickness on either side.
    if (!visible_) {
        insideHalfThickness_ = outsideHalfThickness_ = 0;
        return;
    }
    insideHalfThickness_ = outsideHalfThickness_ = internalThickness() / 2;
}

void FPWall::setThicknessesAsExternalWall()
{
    externalWall_ = true;
    if (!visible_) {
        insideHalfThickness_ = outsideHalfThickness_ = 0;
        return;
    }
    // The thick part always lies outside the room, whichever way its polygon runs.
    double roomSide = internalThickness() / 2;
    double outerSide = externalThickness() - roomSide;
    // With internal 100 and external 250, the room side is 50 and the outer side is 200. A
    // clockwise room has its exterior on the left, so the two are swapped. A wall with no room
    // counts as counter-clockwise.
    bool counterClockwise = !parentRoom_ || parentRoom_->polygon().verticesHaveCounterClockwiseDirection();
    insideHalfThickness_ = counterClockwise ? roomSide : outerSide;
    outsideHalfThickness_ = counterClockwise ? outerSide : roomSide;
}

bool FPWall::equal(const FPWall& other) const
{
    const KTVector2& a1 = segment1_.outerPoint();
    const KTVector2& a2 = segment2_.outerPoint();
    const KTVector2& b1 = other.segment1_.outerPoint();
    const KTVector2& b2 = other.segment2_.outerPoint();
    return (a1.equalToPoint(b1) && a2.equalToPoint(b2)) || (a1.equalToPoint(b2) && a2.equalToPoint(b1));
}

std::array<KTVector2, 6> FPWall::wallPolygonVertices() const
{
    // A corner the generation has not set yet falls back to the junction itself.
    auto corner = [](const std::optional<KTVector2>& point, const KTVector2& fallback) {
        return point ? *point : fallback;
    };
    return {
        corner(segment1_.leftOuterPoint(), segment1_.outerPoint()),
        segment1_.outerPoint(),
        corner(segment1_.rightOuterPoint(), segment1_.outerPoint()),
        corner(segment2_.leftOuterPoint(), segment2_.outerPoint()),
        segment2_.outerPoint(),
        corner(segment2_.rightOuterPoint(), segment2_.outerPoint()),
    };
}

void FPWall::generateWallVertsFromSegments()
{
    // Nothing is built here: the flags make wallPolygon and wallVerts rebuild from the halves'
    // current corners on their next call.
    wallPolygonGenerated_ = true;
    wallPolygonStale_ = true;
    wallVertsStale_ = true;
}

const KTPolygon& FPWall::wallPolygon() const
{
    // Before the first generation the stale flag is false, so an empty polygon is returned.
    if (!wallPolygon_)
        wallPolygon_ = std::make_unique<KTPolygon>();
    if (wallPolygonStale_) {
        auto vertices = wallPolygonVertices();
        *wallPolygon_ = KTPolygon(std::vector<KTVector2>(vertices.begin(), vertices.end()));
        wallPolygonStale_ = false;
    }
    return *wallPolygon_;
}

double FPWall::wallPolygonArea() const
{
    if (!wallPolygonGenerated_)
        return 0;
    // The area comes straight from the six points, so no polygon object is made or refreshed.
    auto vertices = wallPolygonVertices();
    return KTPolygon::areaGivenKTVector2ArrayOfPolygonVertices(vertices);
}

KTVerts* FPWall::wallVerts() const
{
    if (!wallPolygonGenerated_)
        return nullptr;
    // The array is refilled in place: walls are regenerated after every edit.
    if (!wallVerts_)
        wallVerts_ = std::make_unique<KTVerts>();
    if (wallVertsStale_) {
        // A wall with no room is filled with a default-constructed colour.
        const KTColourHSLA colour = parentRoom_ ? parentRoom_->secondaryColourHSLA() : KTColourHSLA();
        wallVerts_->generatePolygonWithConvexPolygon(wallPolygonVertices(), colour);
        wallVertsStale_ = false;
    }
    return wallVerts_.get();
}

void FPWall::setWallVertsColour(const KTColour& colour)
{
    // The stale flag is left as it is, so a fill rebuilt after the next generation takes the
    // room's colour again.
    if (wallVerts_)
        wallVerts_->setUniformColour(colour);
}
