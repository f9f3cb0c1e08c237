#pragma once

#include "app/scenes/FPScene.hpp"
#include "controls/FPButtonSceneInterface.hpp"
#include "controls/FPHintAndFloorInfo.hpp"
#include "editing/FPEditorState.hpp"
#include "editing/FPEditScope.hpp"
#include "editing/FPSplitPoint.hpp"
#include "editing/FPUndoRedo.hpp"
#include "editing/FPUndoRedoScene.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "export/FPExportNode.hpp"
#include "plan/FPStretchPoint.hpp"
#include "rendering/KTPath.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPBlock;
class FPButton;
struct FPButtonRole;
class FPButtonManager;
class FPDistanceAnnotation;
class FPEditorTool;
class FPFloor;
class FPPlanAutosaver;
class FPPlanRenderer;
class FPPolygon;
class FPSketch;
class FPSymbols;
class FPTextField;
class FPUserSelector;
class KTNodeManager;
class KTOpenGLCamera;
class SHRenderTarget;

// The plan editor. It owns the plan (the block) and everything that edits it: the screen camera,
// the undo history, the buttons, the symbols drawn on the selected item, the colour wheel and
// width slider targets, and the hint. Every gesture arrives here from the gesture recognisers as a
// tap, a double tap, a two-finger tap, a pan or a pinch. Taps on buttons are acted on here; a tap
// on the plan goes to the split, wall or selection tool. A pan goes to the tool that takes it at
// its start (FPToolDispatch, in the editing layer), which the editor keeps and forwards every step
// of the pan to until it ends or is called off; the editor hosts the tools (FPEditorHost).
//
// Ownership: the block is replaced whole by undo and redo, so nothing here keeps a plain pointer to
// a block, a floor or an item across an edit: the selection is a weak reference, and everything
// else asks the block afresh. The plan model reaches the editor through the interfaces it
// implements; the editor outlives the block it owns.
//
// Points: screen points are view points with the origin at the bottom left; plan points are metres.
class FPDesignScene : public FPScene,
                      public FPEditorState,
                      public FPUndoRedoScene,
                      public FPButtonSceneInterface,
                      public FPHintAndFloorInfo::Host,
                      public FPExportNodeDelegate,
                      public FPEditorHost {
public:
    // Plan metres: a plan narrower or lower than this is not zoomed to when the editor opens.
    static constexpr double kMinimumPlanSizeToFlyTo = 2;
    static constexpr double kCameraPathDuration = 0.3;
    // The plan is written after an edit at most this often (the undo history already holds it).
    static constexpr double kAutosaveInterval = 1.0;

    explicit FPDesignScene(ConstructionKey key);
    ~FPDesignScene() override;

    // Registers the editor with the application manager, so that opening a project opens it.
    static void registerDesignSceneFactory();

    // ---- Frame -------------------------------------------------------------------------------
    void update(double deltaSeconds) override;
    // The plan under the buttons: floor, items in transit, symbols, guides, mask and selector.
    void draw() override;

    // ---- Gestures (from the gesture recognisers) ---------------------------------------------
    bool singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override;
    bool doubleTapOneFinger() override;
    bool singleTapTwoFingers() override;
    void panStartedAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override;
    void setPanTranslationScreen(const KTVector2& panTranslationScreen, const KTVector2& panTranslationOpenGL) override;
    void panEnded() override;
    void pinchBegan() override;
    // Every edit in progress is called off: the items go back where they were.
    void cancelAllEdits();
    void showPannableButtonHintFromStartPoint(CGPoint startPoint);

    // ---- Desktop input -------------------------------------------------------------------------
    KTOpenGLCamera* screenCamera() override { return screenCamera_.get(); }
    bool desktopCommand(FPDesktopCommand command) override;

    // ---- Selection -----------------------------------------------------------------------------
    std::shared_ptr<FPPolygon> selectedObject() override { return selectedObject_.lock(); }
    void setSelectedObject(std::shared_ptr<FPPolygon> item) override;
    void unselectEverything() override;
    FPUserSelector* currentUserSelector() const override;
    void setCurrentUserSelector(const std::shared_ptr<FPUserSelector>& selector);
    void updateColourSelector();
    void updateWidthSelector();
    void updateStretchPoints() override;
    void updateSplitPoints() override;

    // ---- Deleting -------------------------------------------------------------------------------
    // Asks first (an action sheet); the item, a floor (the floor argument), or nothing.
    void confirmDeleteItem(const std::shared_ptr<FPPolygon>& item);
    void confirmDeleteFloor(FPFloor* floor);
    void deleteItem(FPPolygon* item) override;
    void deleteFloor(FPFloor* floor);

    // ---- Text editing -----------------------------------------------------------------------------
    void textButtonWasTapped(FPButton& button);
    void userTextHasChanged(const std::string& text) override;
    void keyboardWillDismiss() override;

    // ---- Settings and option buttons ---------------------------------------------------------------
    void unitsHaveChanged() override;
    void updateOptionButtonsText() override;
    void updateUnitsButtonText();
    void updateHintsDisabledButtonText();
    void updateWallThicknessButtonsText();
    void updateWallThicknessButtonTexts() override { updateWallThicknessButtonsText(); }
    void updateCeilingHeightButtonText() override;
    void updateExportButtonsText();

    // ---- Export ------------------------------------------------------------------------------------
    // Button 805: refuses the sketch floor alone and an empty project with an alert; otherwise
    // saves the plan and opens the export page.
    void validateExport();
    // The floors on the base floor's page: none for no floor and for the sketch floor.
    std::vector<FPFloor*> floorsToExportForBaseFloor(FPFloor* floor) const;
    // The base floor's page at the export's size for this screen, or none when it has nothing to
    // export. The page holds the plan, its title block and its footer, nothing of the editor.
    std::unique_ptr<SHRenderTarget> exportBaseFloorToRenderTexture(FPFloor* floor) override;
    FPBlock& exportBlock() override { return *block_; }
    // Replaces any export page with a new one, fading in above everything.
    void addExportNode();
    void removeExportNode();
    void exportNodeTappedBack() override { removeExportNode(); }
    FPExportNode* exportNode() const { return exportNode_.get(); }
    bool exportNodeIsShowing() const { return exportNode_ && exportNode_->showing(); }

    // ---- Sketch import -----------------------------------------------------------------------------
    // Button 470: the desktop's file dialog for a picture to trace; a desktop without one says to
    // drop the picture onto the window instead.
    void showImagePicker();
    // Imports the picture file as a sketch: right of the plan at half its height, or centred on a
    // plan point (where it was dropped). Three steps a hundredth of a second apart: the "Importing"
    // box shows and touch stops; the picture is checked, made ready, copied into the project and
    // placed; touch comes back and the box goes, whatever happened in between.
    void imageWasPicked(const std::string& path, std::optional<QVVector2> dropPoint = std::nullopt);
    void imageWasNotPicked();
    // A new sketch of the picture file in the documents folder, its longest side 12 m, with its
    // rectangle's origin at the position, as one "CREATE" step; none (no step) when there is no
    // sketch floor or the file's size cannot be read.
    std::shared_ptr<FPSketch> insertNewSketchWithFilename(const std::string& filename, const QVVector2& position);
    void selectNewlyCreatedSketch(const std::shared_ptr<FPSketch>& sketch);
    bool fileWasDropped(const std::string& path, CGPoint screenPoint) override;

    // ---- Floors ------------------------------------------------------------------------------------
    void floorSelectionButtonWasTapped(FPButton& button);
    void updateFloorButtons() override;

    // ---- Saving and leaving -----------------------------------------------------------------------
    // Saves the plan and goes to the home menu; a plan that cannot be written keeps the editor open
    // (with an alert), so nothing is lost.
    void exitToMenu();
    // Answers whether the plan was written.
    bool saveCurrentBlockToFile();
    void applicationWillResignActive() override;
    // Closing with changes that cannot be written asks first: try again, save a copy elsewhere,
    // quit without saving, or stay.
    bool applicationShouldTerminate(std::function<void()> quit) override;
    bool objectsAreInTransit() const override { return FPEditorState::objectsAreInTransit(); }
    double oneMeterOpenGLInScreenPoints() const override;

    // ---- Camera ------------------------------------------------------------------------------------
    double zoomForScreen() const;
    void flyCameraToPosition(const QVVector2& target);
    void zoomCameraToZoom(double zoom);
    void flyToCurrentViewableRegionOfBlock();
    void flyToFPPolygon(const FPPolygon& item);
    void calculateCameraCentreBoundingRect() override;
    void windowResizeDetected() override;

    // ---- What the plan model asks of the editor ------------------------------------------------------
    FPButtonManager* buttonManager() override { return buttonManager_.get(); }
    FPItemButtons* itemButtons() override;
    double zoomForScreenScaler() const override { return zoomForScreenScaler_; }
    std::optional<QVVector2> screenPointFromOpenGLPoint(const QVVector2& point) const override;
    void blockEditWillBeginWithAction(const std::string& action) override;
    void blockEditDidEndWithBlockChanged(bool changed) override;

    // ---- What the tools ask of the editor ------------------------------------------------------------
    FPEditScope openEdit(const FPUndoRedoJob& job) override;
    FPEditorState& editorState() override { return *this; }
    void setUserRotation(double rotation) override { userRotation_ = rotation; }
    void showNoticeAtPlanPoint(const std::string& text, const QVVector2& point) override;
    void hideKeyboard() override;

    // ---- What undo asks of the editor ----------------------------------------------------------------
    FPBlock* block() override { return block_.get(); }
    void setBlock(std::unique_ptr<FPBlock> block) override;
    void evaluateButtonLogic() override;
    // The selected item shows its state on its menu (snap, fill, label, surface...).
    void refreshSelectedItemButtons();
    std::string shownButtonsDescription() const override;
    void showUndoRedoInfoMessage(const std::string& text, std::int64_t sourceButtonID) override;
    void planWasChanged(const std::shared_ptr<const KTPlistDictionary>& dictionary) override;

    // ---- What the buttons ask of the editor ---------------------------------------------------------
    CGPoint mostRecentTouchPointV2() const override { return mostRecentTouchPoint_; }
    bool canUndo() const override;
    bool canRedo() const override;
    void removeColourAndWidthSelectors() override;
    void updateFloorInfoUI() override;
    void updateHintWithMaskEnabled(bool maskEnabled) override;
    FPBlock* block() const override { return block_.get(); }
    QVVector2 initialPanPointOpenGL() const override;
    bool hintsDisabled() const override;

    // ---- What the hint asks of the editor -----------------------------------------------------------
    const FPButtonManager* hintButtonManager() const override { return buttonManager_.get(); }
    const FPBlock* hintBlock() const override { return block_.get(); }
    bool colourOrWidthSelectorIsShown() const override { return currentUserSelector() != nullptr; }
    bool lastPointerWasMouse() const override;

    // ---- Accessors ------------------------------------------------------------------------------------
    bool buttonlessViewMode() const { return buttonlessViewMode_; }
    FPUndoRedo& undoRedo() { return undoRedo_; }
    double userRotation() const { return userRotation_; }
    const std::vector<FPSplitPoint>& splitPoints() const override { return splitPoints_; }
    const std::vector<FPStretchPoint>& stretchPoints() const override { return stretchPoints_; }
    CGPoint mostRecentTouchPoint() const { return mostRecentTouchPoint_; }
    const std::shared_ptr<KTNodeManager>& nodeManagerExcludedFromExport() const
    {
        return nodeManagerExcludedFromExport_;
    }

    // A plan that cannot be read opens empty, after saying so.
    void didFinishConstruction() override;

private:
    // ---- Dispatch helpers ----------------------------------------------------------------------------
    void actOnTappedButton(FPButton& button, bool keyboardWasShowing);
    bool actOnButtonRole(const FPButtonRole& role, FPButton& button, bool keyboardWasShowing);
    void actOnSelectedItemButton(const FPButtonRole& role, FPButton& button);
    // The part of the view (view points) where the whole plan is shown: between the columns of
    // buttons at its sides, a margin inside.
    CGRect viewClearOfButtonColumns() const;
    // Runs one whole undoable edit: the body answers whether the plan changed.
    template <typename Body>
    void edit(const FPUndoRedoJob& job, Body body);
    void askBeforeDeleting(const std::string& question, const std::string& title,
                           std::function<void(FPDesignScene&)> destroy);
    // Typing: an on-screen keyboard covers the lower half of the view, so an item there is flown
    // above it (and back after); with keys the view stays as the person left it.
    void makeRoomForTypingOver(const FPPolygon& item);
    void showTypingField();
    CGPoint typingFieldCentre() const;
    void escapeCommand();
    void askToDeleteSelection();

    // ---- Drawing --------------------------------------------------------------------------------------
    void drawAnnotationOnSelectedObject();
    void drawButtonMask();

    // ---- Saving ---------------------------------------------------------------------------------------
    void reportFailedWrites();
    // A plan file that did not load whole is kept: before the first write over it, it is moved to
    // the unused name chosen when it was opened. Answers whether the plan may be written now.
    void keepPlanFileAsideBeforeTheFirstWrite(const std::string& ending);
    bool movePlanFileAsideIfDue();
    std::string descriptionOfPlanFileAside() const;
    // An alert in this scene, also while it is still fading in.
    void showAlertInThisScene(const std::string& title, const std::string& message);
    void askBeforeQuittingWithUnsavedChanges(std::function<void()> quit);
    void saveACopyBeforeQuitting(std::function<void()> quit);

    bool buttonlessViewMode_ = false;
    std::unique_ptr<KTOpenGLCamera> screenCamera_;
    // The camera of an export page; none until an export runs.
    std::unique_ptr<KTOpenGLCamera> exportCamera_;
    std::optional<KTPath> cameraFlyPath_;
    std::optional<KTPath> cameraZoomPath_;
    double zoomForScreenScaler_ = kZoomForScreenScaler;
    FPUndoRedo undoRedo_;
    std::unique_ptr<FPBlock> block_;
    std::shared_ptr<FPButtonManager> buttonManager_;
    std::unique_ptr<FPSymbols> symbols_;
    std::weak_ptr<FPPolygon> selectedObject_;
    double userRotation_ = 0;
    std::vector<FPSplitPoint> splitPoints_;
    std::vector<FPStretchPoint> stretchPoints_;
    std::weak_ptr<FPUserSelector> currentUserSelector_;
    std::unique_ptr<FPDistanceAnnotation> reusabledDistanceAnnotation_;
    std::unique_ptr<FPHintAndFloorInfo> hintAndFloorInfo_;
    std::shared_ptr<KTNodeManager> nodeManagerExcludedFromExport_;
    std::shared_ptr<FPExportNode> exportNode_;
    // Shows the text being typed, with its caret, over the item it belongs to.
    std::shared_ptr<FPTextField> textField_;
    // Where the view was before it was moved out of an on-screen keyboard's way.
    std::optional<QVVector2> cameraBeforeTyping_;
    CGPoint mostRecentTouchPoint_;

    std::unique_ptr<FPPlanRenderer> renderer_;
    // The plan point where the current pan began (new catalogue items are placed there), and the
    // pan's translation on the screen so far.
    QVVector2 panStartOpenGL_;
    KTVector2 currentPanTranslationScreen_;
    // The tool that took the current pan; none between pans.
    std::unique_ptr<FPEditorTool> currentTool_;
    // The undo step of the text being typed (from the text button to the keyboard going), and that
    // of an edit the plan model brackets itself (a colour wheel or width slider change).
    std::optional<FPEditScope> textEdit_;
    std::optional<FPEditScope> modelEdit_;
    // The project's plan file could not be read, or items of it were left out: it is moved aside
    // (to planFileAsidePath_, with this ending) before anything is written over it.
    std::optional<std::string> planFileAsideEnding_;
    std::string planFileAsidePath_;
    bool planFileAsideFailureReported_ = false;
    // Changed since the plan was last written whole. Only a changed plan is written: opening and
    // leaving a project writes nothing, so a file keeps whatever this version could not load.
    bool unsavedChanges_ = false;
    bool quitWithoutSaving_ = false;
    // Why the project's plan is too large to load, when it is: it opens empty and its file is
    // never written.
    std::optional<std::string> planRefused_;
    // Writes the plan after each changed edit, from the snapshot undo took; none without a project.
    std::unique_ptr<FPPlanAutosaver> autosaver_;
};
