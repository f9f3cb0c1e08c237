/*
 * Fixtures for the colour and width selector tests. SelectorTestScene passes each block edit's
 * start and end to an undo history built around a block that takes the scene itself as its design
 * scene. RecordingDelegate serves both selector interfaces and records every call as a letter in
 * order, along with every value it is handed. Its limits and reset values are public fields a test
 * can set before driving a selector.
 */
#pragma once

#include "../editing/UndoTestSupport.hpp"
#include "editing/FPUndoRedo.hpp"
#include "plan/FPColourSelectorDelegate.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPWidthSelectorDelegate.hpp"

#include <optional>
#include <string>
#include <vector>

// A design scene as the colour wheel and the width slider reach it through the plan: the block's
// editor, whose edits go to a real undo history.
class SelectorTestScene final : public FPDesignSceneInterface {
public:
    // Each edit opens an undo job named by the action; the job is passed a null second argument.
    void blockEditWillBeginWithAction(const std::string& action) override
    {
        undo.undoRedo().blockEditWillBeginWithJob(FPUndoRedo::undoJobWithAction(action, nullptr));
    }
    // Closes the job opened by blockEditWillBeginWithAction, passing on whether the block changed.
    void blockEditDidEndWithBlockChanged(bool changed) override
    {
        undo.undoRedo().blockEditDidEndWithBlockChanged(changed);
    }

    // The block is given this scene as its design scene, so its edit notifications come back to
    // the two overrides above.
    UndoTestScene undo {std::make_unique<FPBlock>(this)};
    FPBlock& block() { return undo.plan(); }
    FPFloor& floor() { return undo.floor(); }
    FPUndoManager& history() { return undo.undoRedo().undoManager(); }
};

// A delegate of both kinds that records what it is told, with limits of the test's choosing.
class RecordingDelegate final : public FPColourSelectorDelegate, public FPWidthSelectorDelegate {
public:
    // Reset colour and limits the selectors read through the getters below; a test can change them
    // before a pan.
    KTColourHSLA resetColour = KTColourHSLA(0.25, 0.5, 0.5, 1);
    double minAlpha = 0.15, maxAlpha = 1, minLightness = 0, maxLightness = 1;
    double resetWidth = 0.5, minWidth = 0, maxWidth = 1;

    // One letter per call: s(tart), d(uring), a(fter), c(ancelled).
    std::string calls;
    // Colours from both the during-pan and after-pan calls, in call order.
    std::vector<KTColourHSLA> colours;
    // Widths from the during-pan, after-pan and cancelled calls, in call order. A pan that ends
    // normally therefore adds "sd…a" to calls.
    std::vector<double> widths;

    KTColourHSLA getResetColourHSLA(const FPUserSelectorInterface&) override { return resetColour; }
    double minimumPaletteAlpha(const FPUserSelectorInterface&) override { return minAlpha; }
    double maximumPaletteAlpha(const FPUserSelectorInterface&) override { return maxAlpha; }
    double minimumPaletteLightness(const FPUserSelectorInterface&) override { return minLightness; }
    double maximumPaletteLightness(const FPUserSelectorInterface&) override { return maxLightness; }
    void colourPanWillStart(const FPUserSelectorInterface&) override { calls += 's'; }
    void colourDuringPan(const FPUserSelectorInterface&, const KTColourHSLA& colour) override
    {
        calls += 'd';
        colours.push_back(colour);
    }
    void colourAfterPan(const FPUserSelectorInterface&, const KTColourHSLA& colour) override
    {
        calls += 'a';
        colours.push_back(colour);
    }

    double getResetWidth(const FPUserSelectorInterface&) override { return resetWidth; }
    double minimumWidth(const FPUserSelectorInterface&) override { return minWidth; }
    double maximumWidth(const FPUserSelectorInterface&) override { return maxWidth; }
    void widthPanWillStart(const FPUserSelectorInterface&) override { calls += 's'; }
    void widthDuringPan(const FPUserSelectorInterface&, double width) override
    {
        calls += 'd';
        widths.push_back(width);
    }
    void widthAfterPan(const FPUserSelectorInterface&, double width) override
    {
        calls += 'a';
        widths.push_back(width);
    }
    void widthPanWasCancelled(const FPUserSelectorInterface&, double width) override
    {
        calls += 'c';
        widths.push_back(width);
    }
};
