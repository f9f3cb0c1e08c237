#pragma once

#include "editing/tools/FPEditorTool.hpp"

// A pan that edits nothing moves the view: the plan point where the pan began stays under the
// finger. Measured on the screen, so a pinch zoom during the pan and a change of fingers keep it
// there. Takes every pan, and goes on with a pan whose edit was called off.
class FPCameraTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    bool editing() const override { return false; }

private:
    FPPanStart start_ {};
};
