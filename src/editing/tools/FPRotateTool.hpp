#pragma once

#include "editing/tools/FPEditorTool.hpp"

// The rotate tool: a pan anywhere turns the selected item about its centre by the angle the finger
// sweeps around it. A valid turn is one undo step, and the tool's button lets go.
class FPRotateTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    void ended() override;
    void cancelled() override;

private:
    QVVector2 start_;
};
