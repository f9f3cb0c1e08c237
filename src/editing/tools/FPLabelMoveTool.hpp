#pragma once

#include "editing/tools/FPEditorTool.hpp"

// The label tool: a pan anywhere moves the selected room's label (its name and size) and nothing
// else; the tool's button lets go at the end. One undo step.
class FPLabelMoveTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    void ended() override;
    void cancelled() override;
};
