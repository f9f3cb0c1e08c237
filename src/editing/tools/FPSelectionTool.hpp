#pragma once

#include "editing/tools/FPEditorTool.hpp"

// Selection by taps: a tap on an item selects it alone, a tap on the selected item or on empty
// plan selects nothing. (A pan on an item selects it as it moves it: see FPMoveTool.)
class FPSelectionTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    // Always false: a tap that selects still counts towards a double tap.
    bool tapped(const QVVector2& point) override;
};
