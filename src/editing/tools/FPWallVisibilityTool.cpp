/*
 * Toggles a wall of the selected room when a tap lands near it. The tap is projected onto the
 * room's nearest outline edge and accepted only within the zoom-scaled touch reach. The toggle and
 * a wall regeneration then run as one host edit that always reports success.
 */
#include "editing/tools/FPWallVisibilityTool.hpp"

#include "controls/FPButtonManager.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPRoom.hpp"

bool FPWallVisibilityTool::tapped(const QVVector2& point)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    auto* room = dynamic_cast<FPRoom*>(selected.get());
    if (!room)
        return false;
    const QVVector2 projected = room->polygon().projectPointOntoNearestPolygonEdge(point).vector2();
    const double reach = kTouchReachScreenPoints / host_.oneMeterOpenGLInScreenPoints();
    if (KTVector2(projected).distanceSquaredToPoint(point) >= reach * reach)
        return false;
    host_.runEdit(FPEditJobs::ofTool(host_.buttonManager()->buttonGroupVISIBILITY(), selected), [&] {
        room->toggleVisibilityOfWallThatContainsPoint(projected);
        regenerateWallsOfFloorBeingEdited();
        return true;
    });
    return true;
}
