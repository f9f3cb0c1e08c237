#pragma once

#include "editing/tools/FPEditorTool.hpp"

// The wall tool, by taps: a tap near a wall of the selected room hides it, or shows it again. One
// undo step each.
class FPWallVisibilityTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    // Answers false for a tap far from every wall (or with no room selected).
    bool tapped(const QVVector2& point) override;
};
