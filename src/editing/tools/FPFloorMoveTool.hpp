#pragma once

#include "editing/tools/FPEditorTool.hpp"

// The floor-move tool: a pan anywhere moves everything on the floor being edited; the view stays.
// One undo step.
class FPFloorMoveTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    void ended() override;
    void cancelled() override;

private:
    // The floor being edited while it is moving, or none.
    FPFloor* movingFloor() const;
};
