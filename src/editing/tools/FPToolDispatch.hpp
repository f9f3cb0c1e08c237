#pragma once

#include "editing/tools/FPEditorTool.hpp"

#include <memory>

// Which tool takes a pan, in this order: a catalogue button under the finger (a new item), the open
// colour wheel or width slider, the floor-move tool, an open menu (which only unselects), then with
// an item selected the label, rotate, stretch and copy tools, then the movable item under the
// finger, and the camera when nothing else applies. A step that applies but does not take the pan
// (no item to make, no marker near, nothing to copy) hands it to the camera.
namespace FPToolDispatch {

// The tool that took the pan, its began already run.
std::unique_ptr<FPEditorTool> toolForPan(FPEditorHost& host, const FPPanStart& start);
// The camera, for a pan that may edit nothing (or whose edit was called off).
std::unique_ptr<FPEditorTool> cameraForPan(FPEditorHost& host, const FPPanStart& start);

} // namespace FPToolDispatch
