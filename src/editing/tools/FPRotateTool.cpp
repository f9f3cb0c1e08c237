/*
 * Turns the selected rotatable item through one pan. Began records the start point and opens an
 * edit step for the rotate button group. Moved turns the item by the angle between the start and
 * current finger positions, seen from the item's centre. Ended commits only a valid rotation.
 * Walls are regenerated after a room ends its turn and after any cancelled turn.
 */
#include "editing/tools/FPRotateTool.hpp"

#include "controls/FPButtonGroup.hpp"
#include "controls/FPButtonManager.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRotatablePolygon.hpp"

#include <cmath>

namespace {

// The selected item while its rotation is in progress, or none.
FPRotatablePolygon* rotating(const std::shared_ptr<FPPolygon>& selected)
{
    auto* rotatable = dynamic_cast<FPRotatablePolygon*>(selected.get());
    return rotatable && rotatable->rotationInProgress() ? rotatable : nullptr;
}

} // namespace

bool FPRotateTool::began(const FPPanStart& start)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    auto* rotatable = dynamic_cast<FPRotatablePolygon*>(selected.get());
    if (!rotatable)
        return false;
    // The start point is kept because moved receives only the translation since the pan began.
    start_ = start.openGLPoint;
    openEdit(FPEditJobs::ofTool(host_.buttonManager()->buttonGroupROTATE(), selected));
    rotatable->beginRotation();
    return true;
}

void FPRotateTool::moved(const KTVector2& translationScreen, const QVVector2& translation)
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    FPRotatablePolygon* rotatable = rotating(selected);
    if (!rotatable)
        return;
    // Each arc tangent in single precision, as the rotation's steps are measured.
    const QVVector2 centre = rotatable->coordsOfCentreOpenGL();
    const float now = std::atan2(static_cast<float>(start_.y + translation.y - centre.y),
                                 static_cast<float>(start_.x + translation.x - centre.x));
    const float before = std::atan2(static_cast<float>(start_.y - centre.y), static_cast<float>(start_.x - centre.x));
    // The rotation is measured from the start, not step by step: for example, centre (0,0), start
    // (1,0) and translation (-1,1) give atan2(1,0) − atan2(0,1) = π/2.
    const double rotation = static_cast<double>(now) - static_cast<double>(before);
    host_.setUserRotation(rotation);
    rotatable->progressRotationWithUserRotation(rotation);
}

void FPRotateTool::ended()
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    FPRotatablePolygon* rotatable = rotating(selected);
    if (!rotatable)
        return;
    const bool valid = rotatable->validRotation();
    // Only a valid turn releases the rotate button.
    if (valid)
        host_.buttonManager()->buttonGroupROTATE().unselectAnySelectedButtonInGroup();
    rotatable->endRotation();
    if (dynamic_cast<FPRoom*>(selected.get()))
        regenerateWallsOfFloorBeingEdited();
    commitEdit(valid);
}

void FPRotateTool::cancelled()
{
    std::shared_ptr<FPPolygon> selected = host_.selectedObject();
    if (FPRotatablePolygon* rotatable = rotating(selected)) {
        rotatable->cancelRotation();
        regenerateWallsOfFloorBeingEdited();
    }
    callOffEdit();
}
