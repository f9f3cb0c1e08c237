#pragma once

#include "editing/tools/FPEditorTool.hpp"

// A pan on the open colour wheel or width slider turns its handle. The undo step is the
// selector's target's: it opens and closes it through the plan model's edit calls.
class FPSelectorTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    // Not taken when it starts off the selector.
    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    void ended() override;
    void cancelled() override;
};
