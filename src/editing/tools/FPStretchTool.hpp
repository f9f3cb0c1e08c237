#pragma once

#include "editing/tools/FPEditorTool.hpp"

// The stretch tool: a pan that starts near one of the selected item's stretch markers drags that
// corner or edge (rooms sharing it follow); one far from every marker is not taken. A valid
// stretch is one undo step.
class FPStretchTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    void ended() override;
    void cancelled() override;
};
