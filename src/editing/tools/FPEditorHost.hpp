#pragma once

#include "editing/FPEditScope.hpp"
#include "editing/FPSplitPoint.hpp"
#include "library/geometry/QVVector2.hpp"
#include "plan/FPStretchPoint.hpp"

#include <memory>
#include <string>
#include <vector>

class FPBlock;
class FPButtonManager;
class FPEditorState;
class FPPolygon;
class FPUndoRedoJob;
class FPUserSelector;
class KTOpenGLCamera;

// What the editor's tools ask of the editor that hosts them: the plan, the selection, the buttons
// (which tool is chosen), the undo history, the items in transit, the camera and the markers it
// draws. The design scene implements it; a tool holds it as a back reference for one gesture, and
// asks afresh on each step, since undo may replace the plan meanwhile.
class FPEditorHost {
public:
    virtual ~FPEditorHost() = default;

    // ---- The plan and the selection ----------------------------------------------------------
    virtual FPBlock* block() = 0;
    virtual std::shared_ptr<FPPolygon> selectedObject() = 0;
    virtual void setSelectedObject(std::shared_ptr<FPPolygon> item) = 0;
    // Nothing selected, and the colour wheel and width slider follow.
    virtual void unselectEverything() = 0;

    // ---- Controls ----------------------------------------------------------------------------
    virtual FPButtonManager* buttonManager() = 0;
    // The open colour wheel or width slider, or none.
    virtual FPUserSelector* currentUserSelector() const = 0;
    virtual void hideKeyboard() = 0;

    // ---- Editing -----------------------------------------------------------------------------
    // Opens one undo step (any typing in progress is finished first, as a step of its own).
    virtual FPEditScope openEdit(const FPUndoRedoJob& job) = 0;
    // Runs one whole edit: the body answers whether the plan changed; the bounds of the floor being
    // edited follow.
    template <typename Body>
    void runEdit(const FPUndoRedoJob& job, Body body)
    {
        FPEditScope scope = openEdit(job);
        const bool changed = body();
        floorBoundsHaveChanged();
        scope.commit(changed);
    }
    virtual FPEditorState& editorState() = 0;
    // The markers of the stretch and split tools, which the host draws on the selected item.
    virtual const std::vector<FPStretchPoint>& stretchPoints() const = 0;
    virtual void updateStretchPoints() = 0;
    virtual const std::vector<FPSplitPoint>& splitPoints() const = 0;
    virtual void updateSplitPoints() = 0;
    // The turn of a rotation in progress (radians), drawn beside the finger.
    virtual void setUserRotation(double rotation) = 0;
    // A short message on the plan at the plan point (why a drop was refused).
    virtual void showNoticeAtPlanPoint(const std::string& text, const QVVector2& point) = 0;

    // ---- View ----------------------------------------------------------------------------------
    virtual KTOpenGLCamera* screenCamera() = 0;
    virtual double oneMeterOpenGLInScreenPoints() const = 0;

private:
    void floorBoundsHaveChanged();
};
