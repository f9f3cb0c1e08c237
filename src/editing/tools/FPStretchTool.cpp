/*
 * Drags a corner or edge of the selected stretchable item. Began picks the stretch marker nearest
 * the start point, opens an edit step for the stretch button group and begins the stretch that the
 * marker's type calls for. Moved and ended refresh the host's markers after each change so they
 * follow the outline. Ended commits only a valid stretch, but regenerates walls either way.
 */
#include "editing/tools/FPStretchTool.hpp"

#include "controls/FPButtonManager.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPStretchablePolygon.hpp"

namespace {

// The selected item while a stretch of it is in progress, or none.
FPStretchablePolygon* stretching(const std::shared_ptr<FPPolygon>& selected)
{
    auto* stretchable = dynamic_cast<FPStretchablePolygon*>(selected.get());
    return stretchable && stretchable->stretchInProgress() ? stretchable : nullptr;
}

} // namespace

bool FPStretchTool::began(const FPPanStart& start)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    auto* item = dynamic_cast<FPStretchablePolygon*>(selected.get());
    const std::vector<FPStretchPoint>& markers = host_.stretchPoints();
    if (!item || markers.empty())
        return false;
    const FPStretchPoint* nearest = nullptr;
    double nearestDistance = 0;
    for (const FPStretchPoint& marker : markers) {
        // Plain rather than squared distance is used, measured from the markers' display
        // positions.
        const double distance = marker.displayPosition().distanceToPoint(start.openGLPoint);
        if (!nearest || distance < nearestDistance) {
            nearest = &marker;
            nearestDistance = distance;
        }
    }
    // The reach is a screen-point constant turned into plan units by the current zoom; for
    // example, a reach of 40 points at 100 points per metre gives 0.4.
    if (nearestDistance >= kTouchReachScreenPoints / host_.oneMeterOpenGLInScreenPoints())
        return false;
    // Taken before the step opens: opening it may end typing, which refreshes the markers.
    const KTVector2 at = nearest->polygonPosition();
    const auto type = nearest->stretchType();
    openEdit(FPEditJobs::ofTool(host_.buttonManager()->buttonGroupSTRETCH(), selected));
    // Rooms that share the grabbed corner or edge are stretched along with the room.
    FPStretchablePolygon::StretchCandidates neighbours;
    if (auto* room = dynamic_cast<FPRoom*>(selected.get()))
        neighbours = room->roomsOfFloorAsStretchCandidates();
    // Candidates are passed only when the list is non-empty; for an item that is not a room, or
    // for an empty list, null is passed.
    const FPStretchablePolygon::StretchCandidates* candidates = neighbours.empty() ? nullptr : &neighbours;
    // A locked-aspect corner takes no candidates; any marker type other than the two named here
    // falls to a free vertex stretch.
    if (type == FPStretchPoint::kLockedAspectCorner)
        item->beginStretchLockedAspectOfVertexNearestToPoint(at);
    else if (type == FPStretchPoint::kEdge)
        item->beginStretchOfEdgeThatContainsPoint(at, *item, candidates);
    else
        item->beginStretchOfVertexNearestToPoint(at, *item, candidates);
    return true;
}

void FPStretchTool::moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    if (FPStretchablePolygon* stretchable = stretching(selected)) {
        stretchable->progressStretchWithUserTranslation(translationOpenGL);
        host_.updateStretchPoints();
    }
}

void FPStretchTool::ended()
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    FPStretchablePolygon* stretchable = stretching(selected);
    if (!stretchable)
        return;
    const bool valid = stretchable->validStretch();
    stretchable->endStretch();
    host_.updateStretchPoints();
    regenerateWallsOfFloorBeingEdited();
    commitEdit(valid);
}

void FPStretchTool::cancelled()
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    if (FPStretchablePolygon* stretchable = stretching(selected)) {
        stretchable->cancelStretch();
        host_.updateStretchPoints();
        regenerateWallsOfFloorBeingEdited();
    }
    // The edit step is called off even when no stretch was in progress.
    callOffEdit();
}
