#pragma once

#include "editing/tools/FPEditorTool.hpp"

// The split tool, by taps: a tap on a removable corner marker of the selected item takes that
// corner away, a tap on any other marker does nothing, and a tap near an edge adds a corner there.
// Each change is one undo step.
class FPSplitTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    // Answers false for a tap far from the item's edges (or with nothing stretchable selected).
    bool tapped(const QVVector2& point) override;
};
