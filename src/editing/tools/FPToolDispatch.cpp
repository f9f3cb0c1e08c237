/*
 * Chooses which editing tool takes each new pan and returns that tool with began already run.
 * Candidates are tried in a fixed order. Most are wrapped so that a refused began falls back to a
 * fresh camera tool, whose own began result is ignored.
 */
#include "editing/tools/FPToolDispatch.hpp"

#include "controls/FPButton.hpp"
#include "controls/FPButtonManager.hpp"
#include "editing/tools/FPCameraTool.hpp"
#include "editing/tools/FPCopyTool.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "editing/tools/FPFloorMoveTool.hpp"
#include "editing/tools/FPLabelMoveTool.hpp"
#include "editing/tools/FPMoveTool.hpp"
#include "editing/tools/FPNewItemTool.hpp"
#include "editing/tools/FPRotateTool.hpp"
#include "editing/tools/FPSelectorTool.hpp"
#include "editing/tools/FPStretchTool.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPMoveablePolygon.hpp"
#include "plan/FPRoom.hpp"

namespace FPToolDispatch {

std::unique_ptr<FPEditorTool> cameraForPan(FPEditorHost& host, const FPPanStart& start)
{
    auto camera = std::make_unique<FPCameraTool>(host);
    camera->began(start);
    return camera;
}

std::unique_ptr<FPEditorTool> toolForPan(FPEditorHost& host, const FPPanStart& start)
{
    FPButtonManager& buttons = *host.buttonManager();
    std::shared_ptr<FPPolygon> selected = host.selectedObject();
    auto takenOrCamera = [&](std::unique_ptr<FPEditorTool> tool) {
        return tool->began(start) ? std::move(tool) : cameraForPan(host, start);
    };

    if (FPButton* button = buttons.attemptToUsePanAtPoint(start.screenPoint))
        return takenOrCamera(std::make_unique<FPNewItemTool>(host, button->buttonID()));
    // The selector is the one step with no camera fallback: if it refuses, the checks below still
    // get the pan.
    if (host.currentUserSelector())
        if (auto selector = std::make_unique<FPSelectorTool>(host); selector->began(start))
            return selector;
    if (buttons.buttonIsSelectedWithID(FPButtonID::kMoveFloor))
        return takenOrCamera(std::make_unique<FPFloorMoveTool>(host));
    // While the mask is enabled, the pan only clears the selection and moves the camera.
    if (buttons.maskIsEnabled()) {
        host.unselectEverything();
        return cameraForPan(host, start);
    }
    // Each button-group step needs both a selected item of the right kind and a selected button in
    // that group; for example, a selected rotate button with a selection that is not rotatable
    // falls through to the stretch and copy checks.
    if (dynamic_cast<FPRoom*>(selected.get()) && buttons.buttonGroupROOMLABELMOVE().anyButtonIsSelected())
        return takenOrCamera(std::make_unique<FPLabelMoveTool>(host));
    if (dynamic_cast<FPRotatablePolygon*>(selected.get()) && buttons.buttonGroupROTATE().anyButtonIsSelected())
        return takenOrCamera(std::make_unique<FPRotateTool>(host));
    if (dynamic_cast<FPStretchablePolygon*>(selected.get()) && buttons.buttonGroupSTRETCH().anyButtonIsSelected())
        return takenOrCamera(std::make_unique<FPStretchTool>(host));
    if (dynamic_cast<FPMoveablePolygon*>(selected.get()) && buttons.buttonGroupCOPY().anyButtonIsSelected())
        return takenOrCamera(std::make_unique<FPCopyTool>(host));
    // The move tool looks for a movable item under the start point itself, so this last step
    // reaches the camera when there is none.
    return takenOrCamera(std::make_unique<FPMoveTool>(host));
}

} // namespace FPToolDispatch
