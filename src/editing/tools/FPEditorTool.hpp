#pragma once

#include "editing/FPEditScope.hpp"
#include "library/base/CGTypes.hpp"
#include "library/geometry/KTVector2.hpp"
#include "library/geometry/QVVector2.hpp"

#include <optional>

class FPEditorHost;
class FPFloor;
class FPUndoRedoJob;

// Where a pan began: the view point (origin at the bottom left) and the plan point under it.
struct FPPanStart {
    CGPoint screenPoint;
    QVVector2 openGLPoint;
};

// One gesture tool of the editor: a pan from the finger going down (began) through its moves to
// the finger lifting (ended) or the gesture being called off (cancelled: a second finger, Escape),
// or a tap. A tool that takes a pan keeps the undo step of its edit open from began to ended, and
// leaves none open when it is called off or does not take the pan. The host keeps the tool that
// took the current pan and forwards every step of it.
class FPEditorTool {
public:
    // View points: how near a stretch marker or a wall a touch must be to take it.
    static constexpr double kTouchReachScreenPoints = 70;

    explicit FPEditorTool(FPEditorHost& host) : host_(host) {}
    FPEditorTool(const FPEditorTool&) = delete;
    FPEditorTool& operator=(const FPEditorTool&) = delete;
    virtual ~FPEditorTool() = default;

    // Answers whether the tool takes the pan; one that does not has changed nothing.
    virtual bool began(const FPPanStart& start) { return false; }
    // The translation since the pan began, in view points and in plan units.
    virtual void moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL) {}
    virtual void ended() {}
    virtual void cancelled() {}
    // An edit is in progress (Escape calls it off rather than closing a menu).
    virtual bool editing() const { return true; }
    // Answers whether the tool used a tap at the plan point.
    virtual bool tapped(const QVVector2& point) { return false; }

protected:
    // The undo step of the tool's edit: opened as the tool takes the pan, closed as it ends (one
    // step when the plan changed), dropped when it is called off or when the tool goes.
    void openEdit(const FPUndoRedoJob& job);
    void commitEdit(bool changed);
    void callOffEdit() { edit_.reset(); }

    FPFloor* floorBeingEdited() const;
    void regenerateWallsOfFloorBeingEdited() const;

    FPEditorHost& host_;

private:
    std::optional<FPEditScope> edit_;
};
