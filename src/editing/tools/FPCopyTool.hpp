#pragma once

#include "editing/tools/FPMoveTool.hpp"

// The copy tool: a pan anywhere drags a copy of the selected item, which starts exactly on it and
// becomes the selection; the tool's button lets go. A copy dropped where it may not go is deleted.
class FPCopyTool : public FPMoveTool {
public:
    using FPMoveTool::FPMoveTool;

    bool began(const FPPanStart& start) override;
};
