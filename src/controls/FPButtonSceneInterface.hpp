#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/QVVector2.hpp"

class FPBlock;

// What the button manager asks of the design scene that hosts it. The scene owns the manager and
// outlives it. Every operation has a neutral default, so the buttons work in a bare scene (tests,
// and until the design scene lands).
class FPButtonSceneInterface {
public:
    virtual ~FPButtonSceneInterface() = default;

    // The last point touched, in view points; buttons that slide from the touch point use it.
    virtual CGPoint mostRecentTouchPointV2() const { return {0, 0}; }
    // The scene's undo manager.
    virtual bool canUndo() const { return false; }
    virtual bool canRedo() const { return false; }
    // No colour or thickness tool is selected any more: the open colour wheel or width slider goes.
    virtual void removeColourAndWidthSelectors() {}
    // The floor information and the hint follow the buttons after every handled tap.
    virtual void updateFloorInfoUI() {}
    virtual void updateHintWithMaskEnabled(bool maskEnabled) {}

    // The block being edited, or none.
    virtual FPBlock* block() const { return nullptr; }
    // Where the current pan began, in plan units: new catalogue items are placed there.
    virtual QVVector2 initialPanPointOpenGL() const { return {}; }
    // The user's setting (button 301).
    virtual bool hintsDisabled() const { return false; }
    // Items are being dragged (a new one out of a catalogue, or existing ones).
    virtual bool objectsAreInTransit() const { return false; }
};
