#pragma once

#include "editing/tools/FPEditorTool.hpp"

class FPMoveablePolygon;

// Drags the items in transit: a pan on a movable item selects it alone (when it was not) and moves
// it. Each item let go where it may go stays there; one that may not goes back (or, when new, goes)
// with the reason shown where it was let go. One undo step when any item was dropped.
class FPMoveTool : public FPEditorTool {
public:
    using FPEditorTool::FPEditorTool;

    bool began(const FPPanStart& start) override;
    void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) override;
    void ended() override;
    void cancelled() override;

private:
    void sayWhyTheDropWasRefused(const FPMoveablePolygon& item);
};
