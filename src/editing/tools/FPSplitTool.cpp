/*
 * Handles taps that split the selected stretchable item's outline. A tap within the touch radius
 * of the nearest split marker is handled at that marker. Otherwise a tap close enough to an edge
 * inserts a vertex at its projection onto that edge. Each change runs as one edit through the
 * host.
 */
#include "editing/tools/FPSplitTool.hpp"

#include "controls/FPButtonManager.hpp"
#include "controls/FPButtonRoles.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPStretchablePolygon.hpp"

bool FPSplitTool::tapped(const QVVector2& point)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    auto* item = dynamic_cast<FPStretchablePolygon*>(selected.get());
    if (!item)
        return false;
    const std::vector<FPSplitPoint>& markers = host_.splitPoints();
    // With a stretchable item selected but no markers shown, the tap is taken and nothing changes.
    if (markers.empty())
        return true;
    const FPSplitPoint* nearest = nullptr;
    double nearestDistance = 0;
    for (const FPSplitPoint& marker : markers) {
        const double distance = marker.position().distanceSquaredToPoint(point);
        if (!nearest || distance < nearestDistance) {
            nearest = &marker;
            nearestDistance = distance;
        }
    }
    const double touchRadius = item->splitPointTouchRadiusScaled();
    // Squared distances are compared, so the radius is squared too; for example, a radius of 0.2
    // gives a limit of 0.04.
    if (nearestDistance < touchRadius * touchRadius) {
        if (nearest->removable()) {
            const QVVector2 position = nearest->position().vector2();
            host_.runEdit(FPEditJobs::named(FPButtonRoles::kRemoveSplitUndoAction, nullptr),
                          [&] { return item->userWantsToRemoveSplitVertex(position); });
        }
        return true;
    }
    const QVVector2 projected = item->polygon().projectPointOntoNearestPolygonEdge(point).vector2();
    const double maxError = item->splitTouchMaxErrorDistanceScaled();
    if (KTVector2(projected).distanceSquaredToPoint(point) >= maxError * maxError)
        return false;
    host_.runEdit(FPEditJobs::ofTool(host_.buttonManager()->buttonGroupSPLIT(), selected),
                  [&] { return item->userWantsToInsertSplitVertex(projected); });
    return true;
}
