/*
 * A plan item that can be dragged and mirrored, and that saves its snap-during-move setting. A
 * move runs beginMove, then any number of progressMoveWithUserTranslation calls, then endMove or
 * cancelMove. Throughout the move the polygon stays where it is, and only moveTranslation_ shifts
 * the drawing, through a matrix push in openglSetUpForDraw that openglPullDownAfterDraw pops.
 * endMove applies the translation to the polygon. cancelMove puts the item back, or deletes it
 * when deleteOnMoveCancel_ is set. Mirroring is refused while a move is in progress.
 */
#include "plan/FPMoveablePolygon.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <cmath>

FPMoveablePolygon::FPMoveablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPSelectablePolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPMoveablePolygon");
}

FPMoveablePolygon::FPMoveablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPSelectablePolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPMoveablePolygon");
}

FPMoveablePolygon::FPMoveablePolygon(const FPMoveablePolygon& other)
    : FPSelectablePolygon(other), snapDuringMove_(other.snapDuringMove_)
{
}

FPMoveablePolygon::FPMoveablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPSelectablePolygon(dictionary, parentFloor),
      snapDuringMove_(KTStorage::loadBoolFromDictionary(&dictionary, "SnapDuringMove", false))
{
    setClassString("FPMoveablePolygon");
}

KTPlistDictionary FPMoveablePolygon::dictionaryCopy() const
{
    KTPlistDictionary d = FPSelectablePolygon::dictionaryCopy();
    d.set("SnapDuringMove", snapDuringMove_);
    return d;
}

// ---- Move ---------------------------------------------------------------------------------------

void FPMoveablePolygon::beginMove()
{
    // A second beginMove during a move is ignored, so the reference vertices gathered at the start
    // stand.
    if (moveInProgress_)
        return;
    moveInProgress_ = true;
    // The translation is reset so that a previous move's offset never shows at the start.
    moveTranslation_ = {0, 0};
    if (FPDesignSceneInterface* scene = designScene())
        scene->putObjectIntoTransit(this);
    // Gathered with the move flag set, so the item offers nothing to itself.
    setSnappingReferenceVertices(getAllReferenceVerticesInBlockForMeToSnapTo());
}

void FPMoveablePolygon::progressMoveWithUserTranslation(const QVVector2& userTranslation)
{
    if (!moveInProgress_)
        return;
    // A translation that is not a number leaves the item where it is shown.
    if (!std::isfinite(userTranslation.x) || !std::isfinite(userTranslation.y))
        return;
    // The translation is settled first, so the validity check sees this step's position.
    calculateMoveTranslationFromUserTranslation(userTranslation);
    calculateMoveValidity();
}

void FPMoveablePolygon::calculateMoveTranslationFromUserTranslation(const QVVector2& userTranslation)
{
    // Guides from the previous step are cleared, so none of them linger.
    clearConstructionGuides();
    if (!snapDuringMove_) {
        moveTranslation_ = userTranslation;
        return;
    }
    // The translation is always the whole drag, so snapping never accumulates.
    const std::vector<KTVector2> snapVertices = verticesToSnapInMovingPolygon();
    moveTranslation_ = adjustUserTranslation(userTranslation, snapVertices, snappingReferenceVertices(),
                                             kMoveVertexSnapDistance);
}

// Every move is valid here. A false validMove_ makes endMove cancel the move instead.
void FPMoveablePolygon::calculateMoveValidity() { validMove_ = true; }

void FPMoveablePolygon::cancelMove()
{
    if (!moveInProgress_)
        return;
    moveInProgress_ = false;
    moveTranslation_ = {0, 0};
    clearConstructionGuides();
    FPDesignSceneInterface* scene = designScene();
    // The reference vertices are released before deleteItem, and the method returns right after
    // it, so no member is touched once the scene has deleted the item.
    if (deleteOnMoveCancel_) {
        releaseSnappingReferenceVertices();
        if (scene)
            scene->deleteItem(this);
        return;
    }
    if (scene)
        scene->putObjectBackFromTransit(this);
    releaseSnappingReferenceVertices();
}

void FPMoveablePolygon::endMove()
{
    if (!moveInProgress_)
        return;
    // An invalid move ends as a cancel, including the deletion when the item is marked for it.
    if (!validMove_) {
        cancelMove();
        return;
    }
    // The polygon takes the translation before the offset is reset and the flag cleared, so the
    // drawn position does not jump back.
    moveFPPolygon(moveTranslation_);
    moveTranslation_ = {0, 0};
    moveInProgress_ = false;
    clearConstructionGuides();
    // A completed move keeps the item, so a later cancel no longer deletes it.
    deleteOnMoveCancel_ = false;
    if (FPDesignSceneInterface* scene = designScene())
        scene->removeObjectFromTransit(this);
    if (FPFloor* floor = parentFloor())
        floor->sourceBoundingRectsHaveChanged();
    releaseSnappingReferenceVertices();
    // The edit is reported last, after all move state has been reset.
    editWasApplied();
}

void FPMoveablePolygon::clearConstructionGuides()
{
    if (FPBlock* block = parentBlock()) {
        block->clearAllConstructionLines();
        block->clearAllConstructionCircles();
    }
}

void FPMoveablePolygon::setSnapDuringMove(bool snap)
{
    snapDuringMove_ = snap;
    refreshRelevantButtons();
}

void FPMoveablePolygon::moveFPPolygon(const QVVector2& translation)
{
    polygon().move(translation);
    generateFPPolygonVerts();
}

KTPolygon FPMoveablePolygon::polygonCurrentDisplayPosition() const
{
    // This returns a copy shifted by the pending translation; the stored polygon moves only at
    // endMove.
    KTPolygon shown = polygon();
    if (moveInProgress_)
        shown.move(moveTranslation_);
    return shown;
}

QVVector2 FPMoveablePolygon::coordsOfCentreOpenGL() const
{
    return FPSelectablePolygon::coordsOfCentreOpenGL() + displayOffset();
}

void FPMoveablePolygon::addMyReferenceVerticesForSnappingToArray(std::vector<KTVector2>& array) const
{
    // During its own move the item offers no reference points. This is why beginMove gathers
    // references after setting the flag.
    if (!moveInProgress_)
        FPSelectablePolygon::addMyReferenceVerticesForSnappingToArray(array);
}

// ---- Mirror -------------------------------------------------------------------------------------

bool FPMoveablePolygon::refuseReflectionWhileMoving() const
{
    if (!moveInProgress_)
        return false;
    KTLog::print("WARNING: Cannot reflect - there is already a move in progress.");
    return true;
}

bool FPMoveablePolygon::isMirrorLine(const KTPointLine& line)
{
    const QVVector2& a = line.point1().vector2();
    const QVVector2& b = line.point2().vector2();
    // The line must have two finite, distinct points; a zero-length or NaN line gives no direction
    // to reflect about.
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) && !(a == b);
}

void FPMoveablePolygon::mirrorAboutLine(const KTPointLine& line)
{
    // Items that answer kMirrorMethodMoveCentroid keep their orientation: only the centroid is
    // reflected, and the outline is moved there.
    if (mirrorMethod() == kMirrorMethodMoveCentroid)
        moveByReflectingCentroidAboutLine(line);
    else
        reflectFPPolygonAboutLine(line);
}

void FPMoveablePolygon::reflectFPPolygonAboutLine(const KTPointLine& line)
{
    if (!isMirrorLine(line) || refuseReflectionWhileMoving())
        return;
    polygon().reflectAboutLine(line);
    generateFPPolygonVerts();
}

void FPMoveablePolygon::moveByReflectingCentroidAboutLine(const KTPointLine& line)
{
    if (!isMirrorLine(line) || refuseReflectionWhileMoving())
        return;
    // Example: a centroid at (2, 3) mirrored about the y axis goes to (-2, 3), so the outline
    // moves by (-4, 0).
    KTVector2 centre(polygon().centroid());
    centre.reflectAboutLine(line);
    polygon().moveCentroidToPosition(centre.vector2());
    generateFPPolygonVerts();
}

void FPMoveablePolygon::flipPolygonAboutCentroidWithAngle(double angle)
{
    if (!std::isfinite(angle) || refuseReflectionWhileMoving())
        return;
    const QVVector2 centre = polygon().centroid();
    // The second point lies 1000 units along the angle. Example: angle 0 from a centre at (5, 5)
    // gives (1005, 5), a horizontal line through the centre, so the outline flips top to bottom in
    // place.
    const QVVector2 away {centre.x + 1000 * std::cos(angle), centre.y + 1000 * std::sin(angle)};
    reflectFPPolygonAboutLine(KTPointLine(KTVector2(centre), KTVector2(away)));
}

// ---- Drawing ------------------------------------------------------------------------------------

void FPMoveablePolygon::openglSetUpForDraw()
{
    FPSelectablePolygon::openglSetUpForDraw();
    // The push is made only during a move. moveInProgress_ must not change between setup and
    // pull-down, or the pop below will not match.
    if (!moveInProgress_)
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    stack.translate(static_cast<float>(moveTranslation_.x), static_cast<float>(moveTranslation_.y), 0);
}

void FPMoveablePolygon::openglPullDownAfterDraw()
{
    // The pop undoes this class's push before the base's pull-down, the reverse of the setup
    // order.
    if (moveInProgress_)
        SHMatrixStack::shared().pop();
    FPSelectablePolygon::openglPullDownAfterDraw();
}
