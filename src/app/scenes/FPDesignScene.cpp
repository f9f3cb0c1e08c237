/*
 * Runs the plan editor. It loads the chosen project's plan into an FPBlock, draws it through
 * FPPlanRenderer with a zoomable camera, and turns taps, pans, keys and dropped files into edits.
 * Each change to the plan goes through an FPEditScope opened on undoRedo_, which names the undo
 * step and commits it as changed or unchanged; typing and the edits the model begins hold their
 * scope until they end. Changed plans go to a background autosaver and are written whole on
 * leaving, on resigning active or on quitting, and a plan file that did not load whole is moved
 * aside before its first write. Alerts, action sheets and file choosers hold the scene weakly,
 * because their answers may come after the editor is gone.
 */
#include "app/scenes/FPDesignScene.hpp"

#include "app/AppManager.hpp"
#include "app/projects/FPPictureImport.hpp"
#include "app/projects/FPPlanAutosaver.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/KTActivityIndicator.hpp"
#include "app/services/FPCodeUtils.hpp"
#include "app/services/KTFileChooser.hpp"
#include "controls/FPButton.hpp"
#include "controls/FPButtonManager.hpp"
#include "controls/FPButtonRoles.hpp"
#include "controls/FPColourSelector.hpp"
#include "controls/FPNotice.hpp"
#include "controls/FPPopupManager.hpp"
#include "controls/FPTextField.hpp"
#include "controls/FPWidthSelector.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTNodeManager.hpp"
#include "controls/KTSprite.hpp"
#include "drawing/FPDistanceAnnotation.hpp"
#include "drawing/FPPlanRenderer.hpp"
#include "drawing/FPSymbols.hpp"
#include "editing/FPEditJobs.hpp"
#include "editing/tools/FPSelectionTool.hpp"
#include "editing/tools/FPSplitTool.hpp"
#include "editing/tools/FPToolDispatch.hpp"
#include "editing/tools/FPWallVisibilityTool.hpp"
#include "export/FPExportPage.hpp"
#include "library/base/KTLog.hpp"
#include "library/device/KTDevice.hpp"
#include "library/geometry/KTBezier.hpp"
#include "library/geometry/KTSpline.hpp"
#include "library/image/KTImageHeader.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTStorage.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPExportOptions.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedraw.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShape.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHGLView.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace {

// Starting zooms; phones get the smaller one. Every zoom the editor sets is clamped between the
// minimum and the maximum below.
constexpr double kTabletZoom = 60;
constexpr double kPhoneZoom = 40;
constexpr double kMinimumZoom = 7;
constexpr double kMaximumZoom = 220;
// Below this width the floors shown have nothing to fly to.
constexpr double kMinimumViewableWidth = 0.005;
// One step of the desktop's zoom keys.
constexpr double kZoomKeyFactor = 1.25;
// Between the whole plan and the edges or button columns around it, in tablet points.
constexpr double kFitMargin = 12;
// The message beside the undo and redo buttons.
constexpr double kUndoMessageFontSize = 20;
// The undo message shows for this long, then fades out over the next constant.
constexpr double kUndoMessageShowSeconds = 1.2;
constexpr double kUndoMessageFadeSeconds = 0.3;
// The message's label goes one above this, over its backdrop.
constexpr int kUndoMessageZ = 10010;
// The question when the window closes with changes that cannot be written.
constexpr const char* kQuitQuestionTitle = "Quit Without Saving?";

// What the person can do about a plan that cannot be written.
std::string whyAWriteFails()
{
    // The limit is stated in megabytes, worked out from the byte limit so that the message follows
    // it.
    return "(is the disk full or the folder read-only, or is the plan larger than the " +
           std::to_string(KTPlistXML::kMaxFileBytes / (1024 * 1024)) + " MB a plan file can hold?)";
}


// Casts a plan item to one of its kinds. A null pointer or an item of another kind answers null,
// so these casts also serve as type tests.
template <typename T>
T* as(const std::shared_ptr<FPPolygon>& item)
{
    return dynamic_cast<T*>(item.get());
}

KTVector2 vector(CGPoint point) { return KTVector2(point.x, point.y); }

} // namespace

// ---- Edits ----------------------------------------------------------------------------------------------------------------------------

template <typename Body>
void FPDesignScene::edit(const FPUndoRedoJob& undoJob, Body body)
{
    // The edit runs first and the redraw is asked for afterwards, so that the next frame shows the
    // changed plan.
    runEdit(undoJob, body);
    setNeedsRedraw();
}

// Typing is a step of its own: an edit that starts while the keyboard is up (a drag with a tool)
// ends the typing first.
FPEditScope FPDesignScene::openEdit(const FPUndoRedoJob& job)
{
    if (textEdit_) {
        hideKeyboard();
        textEdit_.reset();
    }
    // The caller holds the returned scope until it commits the step.
    return FPEditScope(undoRedo_, job);
}

// ---- Making the editor ----------------------------------------------------------------------------

FPDesignScene::FPDesignScene(ConstructionKey key) : FPScene(key), undoRedo_(*this)
{
    // The camera starts at the origin with the device's zoom and is limited to the editor's zoom
    // range.
    const CGSize view = SHDirector::sharedDirector().winSize();
    screenCamera_ = std::make_unique<KTOpenGLCamera>(view, KTDevice::isPhone() ? kPhoneZoom : kTabletZoom,
                                                     KTVector2(0, 0), kMinimumZoom, kMaximumZoom);
    setCamera(screenCamera_.get());

    AppManager& manager = AppManager::sharedInstance();
    std::optional<KTPlistDictionary> planDictionary;
    // Without a chosen project nothing is read, and no autosaver is made further on.
    if (manager.menuSelectedProject())
        planDictionary = FPStorage::loadMenuSelectedProjectBlockDictionary();
    // Worked out before the refusal check below, which also empties planDictionary: a refused plan
    // must not count as unreadable.
    const bool planUnreadable = manager.menuSelectedProject() && !planDictionary;
    // A plan too large to hold is not built at all: the editor opens empty and never writes its file.
    if (planDictionary && (planRefused_ = FPBlock::whyPlanCannotBeLoaded(*planDictionary)))
        planDictionary.reset();
    // Built from the loaded dictionary, or empty when there was none or it was refused.
    block_ = planDictionary ? std::make_unique<FPBlock>(std::move(*planDictionary), this) : std::make_unique<FPBlock>(this);
    // An unreadable file will be set aside as ".unreadable", and one that loaded with items
    // dropped as ".original". Either way the file is moved only just before the first write.
    if (planUnreadable)
        keepPlanFileAsideBeforeTheFirstWrite(".unreadable");
    else if (manager.menuSelectedProject() && block_->numberOfItemsDroppedWhileLoading() > 0)
        keepPlanFileAsideBeforeTheFirstWrite(".original");
    renderer_ = std::make_unique<FPPlanRenderer>(*block_);
    // A refused plan gets no autosaver, so the editor never writes its file in the background.
    if (const auto& project = manager.menuSelectedProject(); project && !planRefused_)
        autosaver_ = std::make_unique<FPPlanAutosaver>(
            [filename = project->blockPlistFilename()](const KTPlistDictionary& plan) {
                return KTStorage::writePlistWithFilename(filename, KTStorageDirectoryDocuments, plan);
            },
            std::chrono::duration<double>(kAutosaveInterval));

    buttonManager_ = FPButtonManager::withDesignScene(this);
    addChild(buttonManager_, 500);
    symbols_ = std::make_unique<FPSymbols>([this] { return zoomForScreen(); });

    updateFloorButtons();
    // A picture chosen on the home menu to start from.
    std::shared_ptr<FPSketch> startingSketch;
    // A picture chosen on the menu is placed at the origin, and only when its file is still in the
    // documents folder.
    if (const auto& sketchFilename = AppManager::sharedInstance().menuSelectedSketchFilename();
        sketchFilename && KTStorage::fileExistsWithFilename(*sketchFilename, KTStorageDirectoryDocuments))
        startingSketch = insertNewSketchWithFilename(*sketchFilename, QVVector2 {0, 0});
    hintAndFloorInfo_ = std::make_unique<FPHintAndFloorInfo>(*nodeManagerBottom(), *this);
    nodeManagerExcludedFromExport_ = std::make_shared<KTNodeManager>();
    addChild(nodeManagerExcludedFromExport_, 1001);
    textField_ = std::make_shared<FPTextField>();
    nodeManagerExcludedFromExport_->addKTNode(textField_, FPTextField::kZ);
    reusabledDistanceAnnotation_ = std::make_unique<FPDistanceAnnotation>();
    // Limits where the camera may go, taken from the plan as loaded.
    calculateCameraCentreBoundingRect();
    updateOptionButtonsText();
    updateExportButtonsText();
    // The shared selectors are placed for this window's size.
    FPColourSelector::reuseableColourSelector()->repositionUserSelector();
    FPWidthSelector::reuseableWidthSelector()->repositionUserSelector();
    KTActivityIndicator::shared().hideActivityIndictor();

    // A starting sketch comes first: it is selected and flown to. Otherwise the view flies to the
    // plan only when the plan is larger than kMinimumPlanSizeToFlyTo in both directions.
    const KTBoundingRect& extent = block_->minimumBoundingRectOfAllFloors();
    if (startingSketch)
        selectNewlyCreatedSketch(startingSketch);
    else if (extent.width() > kMinimumPlanSizeToFlyTo && extent.height() > kMinimumPlanSizeToFlyTo)
        flyToCurrentViewableRegionOfBlock();
    evaluateButtonLogic();
}

FPDesignScene::~FPDesignScene()
{
    // What is still to be written goes before the plan does.
    autosaver_.reset();
    // The shared selectors outlive every editor: they must not point into this one's plan.
    FPColourSelector::reuseableColourSelector()->removeDelegate();
    FPWidthSelector::reuseableWidthSelector()->removeDelegate();
}

void FPDesignScene::didFinishConstruction()
{
    // The alerts wait until construction is done. At most one of them shows: the refusal first,
    // then the unreadable file, then the dropped items.
    FPScene::didFinishConstruction();
    if (planRefused_) {
        showAlertInThisScene("Plan Too Large", "This plan cannot be opened: " + *planRefused_ +
                                                   ". Its file is left as it is, and nothing drawn here is saved.");
    } else if (planFileAsideEnding_ == ".unreadable") {
        showAlertInThisScene("Cannot Read Plan", "The plan of this project could not be read, so it opens empty. " +
                                                     descriptionOfPlanFileAside());
    } else if (planFileAsideEnding_) {
        const std::size_t dropped = block_->numberOfItemsDroppedWhileLoading();
        // Worked: 3 dropped items read "left out 3 parts", and 1 reads "left out 1 part".
        std::string message = "Opening this plan left out " + std::to_string(dropped) +
                              (dropped == 1 ? " part" : " parts") + " that Tessaly cannot use:";
        for (const std::string& what : block_->descriptionsOfItemsDroppedWhileLoading())
            message += "\n- " + what;
        // When fewer items are described than were dropped, the rest are only counted: 7 dropped
        // with 5 described adds "- and 2 more".
        if (const std::size_t untold = dropped - block_->numberOfDroppedItemsDescribed(); untold > 0)
            message += "\n- and " + std::to_string(untold) + " more";
        showAlertInThisScene("Plan Opened Incomplete", message + "\n" + descriptionOfPlanFileAside());
    }
}

void FPDesignScene::showAlertInThisScene(const std::string& title, const std::string& message)
{
    // The running scene may still be the one this editor replaces: the alert would go with it.
    if (auto popup = FPPopupManager::alertControllerWithTitle(title, message, FPPopupStyleAlert, this)) {
        // A single OK, which does nothing more than close the alert.
        popup->addAction({"OK", FPPopupActionStyle::Default, nullptr});
        FPPopupManager::presentPopup(popup, *this);
    }
}

void FPDesignScene::registerDesignSceneFactory()
{
    // Each call of the factory makes a new editor through FPScene::create.
    AppManager::sharedInstance().setDesignSceneFactory([] { return FPScene::create<FPDesignScene>(); });
}

// ---- Frame -----------------------------------------------------------------------------------------

void FPDesignScene::update(double deltaSeconds)
{
    FPScene::update(deltaSeconds);
    if (cameraFlyPath_) {
        // Each frame adds the path's integral over the elapsed time as an offset, so the offsets
        // add up to the whole flight.
        screenCamera_->offsetCameraPosition(KTVector2(cameraFlyPath_->updateAndGetPathIntegral(deltaSeconds)));
        if (cameraFlyPath_->pathHasFinished())
            cameraFlyPath_.reset();
        setNeedsRedraw();
    }
    if (cameraZoomPath_) {
        cameraZoomPath_->update(deltaSeconds);
        // The zoom path's x output is the zoom itself; zoomCameraToZoom always sets y to 0.
        screenCamera_->setZoom(cameraZoomPath_->pathOutput().x);
        if (cameraZoomPath_->pathHasFinished())
            cameraZoomPath_.reset();
        setNeedsRedraw();
    }
    // Only the rooms of the floor being edited are updated each frame.
    if (FPFloor* floor = block_->floorBeingEdited())
        for (const auto& room : floor->rooms())
            room->update(deltaSeconds);
    // The typing field follows its item while the camera moves.
    if (textField_->isShown())
        textField_->moveTo(typingFieldCentre());
    // Checked every frame, so a failed background write is reported soon after it happens.
    reportFailedWrites();
}

void FPDesignScene::draw()
{
    // The renderer draws the plan and calls back into the scene for the annotations. The mask and
    // the selector are set only when there is something of theirs to draw.
    FPPlanRenderer::EditorFrame frame;
    frame.objectsInTransit = objectsInTransit();
    frame.drawAnnotationOnSelectedObject = [this] { drawAnnotationOnSelectedObject(); };
    if (buttonManager_->globalMaskVerts() && buttonManager_->globalMaskAlpha() > 0)
        frame.drawButtonMask = [this] { drawButtonMask(); };
    if (FPUserSelector* selector = currentUserSelector())
        frame.drawUserSelector = [selector] { selector->openglDrawUserSelector(); };
    // Room labels are hidden while a copy or rotate button is selected.
    frame.hideRoomLabels = buttonManager_->buttonIsSelectedWithID(FPButtonID::kRoomCopy) ||
                           buttonManager_->buttonIsSelectedWithID(FPButtonID::kRoomRotate);
    renderer_->drawEditorFrame(*screenCamera_, frame);
}

// ---- One-finger tap --------------------------------------------------------------------------------

bool FPDesignScene::singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint)
{
    // The base scene gets the first look, and a tap it uses goes no further.
    if (FPScene::singleTapOneFingerAtScreenPoint(screenPoint, openGLPoint))
        return true;
    setNeedsRedraw();
    // The export page takes every tap while it shows, so nothing under it is touched.
    if (exportNodeIsShowing()) {
        exportNode_->tapAtScreenPoint(screenPoint);
        return true;
    }
    // Whether the keyboard was up is kept: a text button tapped then only closes, instead of
    // opening the keyboard again.
    const bool keyboardWasShowing = AppManager::sharedInstance().keyInput().hideKeyboardIfShowing();
    // An open colour or width selector uses the taps on itself before any button sees them.
    if (FPUserSelector* selector = currentUserSelector(); selector && selector->attemptToUseTapAtPoint(vector(screenPoint)))
        return true;
    buttonlessViewMode_ = false;
    mostRecentTouchPoint_ = screenPoint;
    if (FPButton* button = buttonManager_->attemptToUseTouchAtPoint(screenPoint)) {
        actOnTappedButton(*button, keyboardWasShowing);
        return true;
    }
    // With a menu's mask up, a tap beside the buttons unselects everything instead of reaching the
    // plan.
    if (buttonManager_->maskIsEnabled()) {
        unselectEverything();
        return true;
    }
    const QVVector2 point {openGLPoint.x, openGLPoint.y};
    // The split tool acts only while a split button is selected. When it takes the tap, its
    // markers are worked out again for the changed item.
    if (buttonManager_->buttonGroupSPLIT().anyButtonIsSelected() && FPSplitTool(*this).tapped(point)) {
        updateSplitPoints();
        return true;
    }
    if (buttonManager_->buttonGroupVISIBILITY().anyButtonIsSelected() && FPWallVisibilityTool(*this).tapped(point))
        return true;
    // Selecting counts towards a double tap.
    return FPSelectionTool(*this).tapped(point);
}

void FPDesignScene::actOnTappedButton(FPButton& button, bool keyboardWasShowing)
{
    // What a button does is its role's; a button without one only opens or closes.
    if (const FPButtonRole* role = FPButtonRoles::roleOfButtonID(button.buttonID());
        role && !actOnButtonRole(*role, button, keyboardWasShowing))
        return;
    if (button.pannable()) {
        // A catalogue item is dragged out, not tapped: show how.
        button.setState(FPButtonStateEnabled);
        showPannableButtonHintFromStartPoint(button.position());
    }
    evaluateButtonLogic();
}

// Answers false when the editor is being left and nothing more is to be done.
bool FPDesignScene::actOnButtonRole(const FPButtonRole& role, FPButton& button, bool keyboardWasShowing)
{
    using A = FPButtonAction;
    FPFloor* floor = block_->floorBeingEdited();
    std::shared_ptr<FPPolygon> selected = selectedObject();
    auto* movable = as<FPMoveablePolygon>(selected);
    const bool buttonSelected = button.state() == FPButtonStateSelected;
    switch (role.action) {
    // Answers false so that nothing touches the scene's buttons after leaving.
    case A::ExitToMenu: exitToMenu(); return false;
    case A::ShowAbout:
        button.unselectIfSelected();
        addAboutNode();
        break;
    case A::ImportSketch: showImagePicker(); break;
    case A::CopyFloor:
        edit(FPEditJobs::ofRole(role, floor), [&] {
            // The body answers whether the floor was copied.
            const bool copied = block_->attemptToCopyFloor(floor);
            if (copied) {
                updateFloorButtons();
                button.unselectIfSelected();
            } else {
                KTLog::print("WARNING: Floor could not be copied.\n");
            }
            return copied;
        });
        break;
    case A::MoveFloor: updateFloorButtons(); break;
    case A::MirrorFloorVertical:
    case A::MirrorFloorHorizontal: {
        // A vertical mirror goes through a line at a right angle, a horizontal one through a level
        // line.
        const double angle = role.action == A::MirrorFloorVertical ? std::numbers::pi / 2 : 0.0;
        edit(FPEditJobs::ofRole(role, floor), [&] {
            const bool mirrored = floor && floor->mirrorFloorThroughCentreWithLineAngle(angle);
            button.unselectIfSelected();
            updateFloorButtons();
            return mirrored;
        });
        break;
    }
    case A::ToggleUnits:
        button.unselectIfSelected();
        AppManager::sharedInstance().toggleUnits();
        updateOptionButtonsText();
        break;
    case A::ToggleHints:
        button.unselectIfSelected();
        AppManager::sharedInstance().toggleHintsDisabled();
        updateOptionButtonsText();
        break;
    case A::DeleteFloor:
        // Only a button that ends up selected asks; the tap that unselects it does nothing.
        if (buttonSelected) {
            confirmDeleteFloor(floor);
            updateFloorButtons();
        }
        break;
    case A::DeleteItem:
        // The view stays where the person put it.
        if (buttonSelected && selected) {
            confirmDeleteItem(selected);
        }
        break;
    case A::ToggleSnap:
        if (movable)
            edit(FPEditJobs::ofRole(role, nullptr, !movable->snapDuringMove()), [&] {
                movable->toggleSnap();
                button.unselectIfSelected();
                return true;
            });
        break;
    case A::FlipHorizontal:
    case A::FlipVertical:
        if (movable)
            edit(FPEditJobs::ofRole(role, selected), [&] {
                // Flipped about the centroid across a line at a right angle for horizontal, or a
                // level line for vertical.
                movable->flipPolygonAboutCentroidWithAngle(role.action == A::FlipHorizontal ? std::numbers::pi / 2 : 0.0);
                button.unselectIfSelected();
                return true;
            });
        break;
    case A::StretchTool: updateStretchPoints(); break;
    case A::SplitTool: updateSplitPoints(); break;
    case A::ColourWheel:
        // The floor's wall colour button refreshes the floor buttons before the wheel is pointed
        // at its target.
        if (role.buttonID == FPButtonID::kFloorWallColour)
            updateFloorButtons();
        updateColourSelector();
        break;
    case A::Slider:
        if (role.buttonID == FPButtonID::kFloorBelowOpacity)
            updateFloorButtons();
        updateWidthSelector();
        break;
    case A::RenameRoom:
    case A::EditText:
        // With the keyboard up, this tap was the one that closed it, so the button is only
        // unselected.
        if (keyboardWasShowing)
            button.unselectIfSelected();
        else
            textButtonWasTapped(button);
        break;
    case A::FloorsMenu:
    case A::SelectFloor:
    case A::NewFloor: floorSelectionButtonWasTapped(button); break;
    case A::ToggleExportOption: {
        button.unselectIfSelected();
        // Export options are changed on a copy that is then set back. This happens outside the
        // undo steps, so the plan is marked unsaved here.
        FPExportOptions options = block_->exportOptions();
        options.toggleOptionWithButtonID(button.buttonID());
        block_->setExportOptions(options);
        unsavedChanges_ = true;
        updateExportButtonsText();
        break;
    }
    case A::StartExport:
        button.unselectIfSelected();
        validateExport();
        break;
    case A::Undo:
    case A::Redo:
        button.unselectIfSelected();
        // Undo and redo each act only when the history allows them.
        if (role.action == A::Undo && canUndo())
            undoRedo_.undo();
        else if (role.action == A::Redo && canRedo())
            undoRedo_.redo();
        break;
    case A::CycleRoomSurface:
    case A::ToggleRoomName:
    case A::ToggleRoomSize:
    case A::FlipParallel:
    case A::FlipPerpendicular:
    case A::ToggleFill:
    case A::ToggleArrowheadFront:
    case A::ToggleArrowheadBack: actOnSelectedItemButton(role, button); break;
    // Menus, catalogue items and the tools that act on a drag: the buttons' own states are all.
    case A::None:
    case A::HomeMenu:
    case A::EditMenu:
    case A::CatalogueMenu:
    case A::LabelMenu:
    case A::CreateItem:
    case A::CopyTool:
    case A::RotateTool:
    case A::VisibilityTool:
    case A::MoveLabelTool: break;
    }
    return true;
}

// The toggles of the selected item's menu: one undo step each, named by the role.
void FPDesignScene::actOnSelectedItemButton(const FPButtonRole& role, FPButton& button)
{
    using A = FPButtonAction;
    std::shared_ptr<FPPolygon> selected = selectedObject();
    if (!selected)
        return;
    // turningOn names the step by the state to be reached and is read before change runs. The
    // button goes back to enabled after each change.
    auto itemEdit = [&](bool turningOn, auto change) {
        edit(FPEditJobs::ofRole(role, selected, turningOn), [&] {
            change();
            button.setState(FPButtonStateEnabled);
            return true;
        });
    };
    if (auto* room = as<FPRoom>(selected)) {
        if (role.action == A::CycleRoomSurface)
            itemEdit(true, [&] { room->cycleRoomSurfaceType(); });
        else if (role.action == A::ToggleRoomName)
            itemEdit(!room->showLabelName(), [&] { room->toggleLabelNameVisibility(); });
        else if (role.action == A::ToggleRoomSize)
            itemEdit(!room->showLabelDimensions(), [&] { room->toggleLabelDimensionsVisibility(); });
    } else if (auto* opening = as<FPOpening>(selected)) {
        if (role.action == A::FlipParallel)
            itemEdit(true, [&] { opening->toggleFlippedParallel(); });
        else if (role.action == A::FlipPerpendicular)
            itemEdit(true, [&] { opening->toggleFlippedPerpendicular(); });
    } else if (auto* shape = as<FPFreedrawShape>(selected)) {
        if (role.action == A::ToggleFill)
            itemEdit(!shape->filled(), [&] { shape->toggleFilled(); });
    } else if (auto* line = as<FPFreedrawLine>(selected)) {
        if (role.action == A::ToggleArrowheadFront)
            itemEdit(!line->arrowheadFront(), [&] { line->toggleArrowheadFront(); });
        else if (role.action == A::ToggleArrowheadBack)
            itemEdit(!line->arrowheadBack(), [&] { line->toggleArrowheadBack(); });
    }
}

// ---- Double tap, two-finger tap, pinch ---------------------------------------------------------------

bool FPDesignScene::doubleTapOneFinger()
{
    if (FPScene::doubleTapOneFinger())
        return true;
    // Over the export page, a double tap is used up without moving the view.
    if (exportNodeIsShowing())
        return true;
    hideKeyboard();
    // A double tap on the plan fits the floors in view.
    flyToCurrentViewableRegionOfBlock();
    return true;
}

bool FPDesignScene::singleTapTwoFingers()
{
    if (FPScene::singleTapTwoFingers())
        return true;
    if (exportNodeIsShowing())
        return true;
    setNeedsRedraw();
    hideKeyboard();
    // Two fingers switch the view with or without buttons and clear the selection.
    buttonlessViewMode_ = !buttonlessViewMode_;
    if (FPFloor* floor = block_->floorBeingEdited())
        floor->unselectEverythingInFloor();
    setSelectedObject(nullptr);
    return true;
}

void FPDesignScene::pinchBegan()
{
    FPScene::pinchBegan();
    // A pinch calls off whatever a one-finger pan had started.
    cancelAllEdits();
}

void FPDesignScene::cancelAllEdits()
{
    setNeedsRedraw();
    if (!currentTool_)
        return;
    // The tool is told it is cancelled before it is replaced by a camera pan from the same start.
    currentTool_->cancelled();
    // The rest of the pan moves the view.
    currentTool_ = FPToolDispatch::cameraForPan(*this, {mostRecentTouchPoint_, panStartOpenGL_});
}

// ---- Pans ------------------------------------------------------------------------------------------------

void FPDesignScene::panStartedAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint)
{
    FPScene::panStartedAtScreenPoint(screenPoint, openGLPoint);
    setNeedsRedraw();
    // The camera's limits follow the plan as it is now, since edits may have grown it.
    calculateCameraCentreBoundingRect();
    mostRecentTouchPoint_ = screenPoint;
    panStartOpenGL_ = QVVector2 {openGLPoint.x, openGLPoint.y};
    currentPanTranslationScreen_ = KTVector2(0, 0);
    // A pan that never ended gives way (its edit is called off) before the next tool begins.
    currentTool_.reset();
    // The pan's start in both spaces, handed to whichever tool takes the pan.
    const FPPanStart start {screenPoint, panStartOpenGL_};
    // The export page hides the plan: nothing under it may be dragged unseen.
    if (pinchActive() || exportNodeIsShowing())
        currentTool_ = FPToolDispatch::cameraForPan(*this, start);
    else
        currentTool_ = FPToolDispatch::toolForPan(*this, start);
}

void FPDesignScene::setPanTranslationScreen(const KTVector2& panTranslationScreen, const KTVector2& panTranslationOpenGL)
{
    setNeedsRedraw();
    currentPanTranslationScreen_ = panTranslationScreen;
    // Moves made while no tool exists are only recorded.
    if (currentTool_)
        currentTool_->moved(panTranslationScreen, panTranslationOpenGL.vector2());
}

void FPDesignScene::panEnded()
{
    FPScene::panEnded();
    setNeedsRedraw();
    // During a pinch, a pan ends without its tool finishing. pinchBegan has already turned the
    // tool into a camera pan, and it is kept until the next pan starts.
    if (pinchActive())
        return;
    // Moved out first, so the tool ends while the scene has no current tool.
    if (std::unique_ptr<FPEditorTool> tool = std::move(currentTool_))
        tool->ended();
    evaluateButtonLogic();
}

void FPDesignScene::showNoticeAtPlanPoint(const std::string& text, const QVVector2& point)
{
    // Notices go to the node manager that is kept out of exports.
    const auto at = screenPointFromOpenGLPoint(point);
    const CGSize view = screenCamera_->viewportSize();
    FPNotice::show(*nodeManagerExcludedFromExport_, text, at ? CGPoint{at->x, at->y} : CGPoint{view.width / 2, view.height / 2});
}

// ---- Drag hint ---------------------------------------------------------------------------------------------

void FPDesignScene::showPannableButtonHintFromStartPoint(CGPoint startPoint)
{
    // Sizes are in tablet points, scaled for this device.
    const double size = FPUtilities::universalSizeFromiPadSize(48);
    const CGSize view = SHDirector::sharedDirector().winSize();
    const CGPoint centre {view.width / 2, view.height / 2};
    auto hand = std::make_shared<KTSprite>("hand_pointer.png");
    // The hand is placed by its fingertip, then re-anchored to its middle column without moving,
    // so the path below starts from that column.
    hand->setAnchorPoint({0.15, 0.85});
    hand->setPosition(startPoint);
    hand->setAnchorPointWithoutChangingNodePosition({0.5, 0.85});
    const QVVector2 p {hand->position().x, hand->position().y};
    // The target lies across the middle. A start with x past the middle heads to 20% of the width,
    // any other to 80%; a start with y past the middle heads to 30% of the height, any other to
    // 70%.
    const QVVector2 t {view.width * (p.x > centre.x ? 0.2 : 0.8), view.height * (p.y > centre.y ? 0.3 : 0.7)};
    // A right angle off the direction of travel, turned half a turn for each axis on which the
    // start is past the middle. This sets the side the curve bows towards.
    double angle = std::atan2(t.y - p.y, t.x - p.x) + std::numbers::pi / 2;
    if (p.x > centre.x)
        angle -= std::numbers::pi;
    if (p.y > centre.y)
        angle -= std::numbers::pi;
    // The curve bows by 12% of the distance: a run of 500 points bends by 60.
    const double bend = 0.12 * KTVector2(t).distanceToPoint(p);
    const QVVector2 middle = (p + t) * 0.5 + QVVector2 {std::cos(angle), std::sin(angle)} * bend;
    auto path = std::make_unique<KTPath>(KTBezier::withStartPoint(p, middle, t), 1.5, KTPathPlaybackEaseOut,
                                         KTPathFinishedActionRunBlock);
    hand->setPositionPath(std::move(path));
    std::weak_ptr<KTNodeManager> weakTop = nodeManagerTop();
    hand->setFinishedPositionPathBlock([weakTop, size](KTNode& node) {
        // The hint is dropped if the top manager has gone before the path ends.
        auto top = weakTop.lock();
        if (!top)
            return;
        auto label = std::make_shared<KTLabelTTF>("Drag & drop", FPUtilities::TTFFontNameBold(), size, SHColour::white());
        label->setAnchorPoint({0.5, 0});
        const CGRect box = node.boundingBox();
        label->setPosition({box.origin.x + box.size.width / 2, box.origin.y + box.size.height});
        auto backdrop = std::make_shared<KTNode>(SHColourLayer::layerWithColour(SHColour::black()));
        // The padding is rounded to an even number so that it splits evenly: a size of 35 gives
        // 36, which is 18 on each side.
        const double padding = 2 * std::round(size / 2);
        const CGSize labelSize = label->scaledContentSize();
        backdrop->node()->setContentSize({labelSize.width + padding, labelSize.height + padding});
        backdrop->setAnchorPoint({0.5, 0.5});
        backdrop->setPosition({label->position().x, label->position().y + labelSize.height / 2});
        // From alpha 0, the label fades to full and its backdrop to half.
        for (const auto& [piece, alpha] : {std::pair {std::static_pointer_cast<KTNode>(label), 1.0},
                                           std::pair {backdrop, 0.5}}) {
            piece->setAlpha(0);
            piece->premade_fadeToAlpha(alpha, 0.3, KTPathPlaybackEaseOut, KTPathFinishedActionRemove);
        }
        top->addKTNode(backdrop, 10000);
        top->addKTNode(label, 10001);
        // Once the label appears the hand pulses. When the pulse ends, the hand, the label and the
        // backdrop fade out and are destroyed.
        node.premade_pulseSpriteFromCurrentScaleWithScaler(1.15, 1.5, KTPathFinishedActionRunBlock);
        // Held weakly, so the finished blocks do not keep the label and backdrop alive after
        // something else removes them.
        std::weak_ptr<KTNode> weakLabel = label, weakBackdrop = backdrop;
        node.setFinishedScalePathBlock([weakLabel, weakBackdrop](KTNode& hand) {
            hand.premade_fadeToAlpha(0, 0.3, KTPathPlaybackEaseIn, KTPathFinishedActionDestroyNode);
            for (const auto& weak : {weakLabel, weakBackdrop})
                if (auto piece = weak.lock())
                    piece->premade_fadeToAlpha(0, 0.3, KTPathPlaybackEaseIn, KTPathFinishedActionDestroyNode);
        });
    });
    // The hand sits above its label and its backdrop.
    nodeManagerTop()->addKTNode(hand, 10002);
}

// ---- Desktop shortcuts ---------------------------------------------------------------------------------------

bool FPDesignScene::desktopCommand(FPDesktopCommand command)
{
    setNeedsRedraw();
    // Over the export page, Escape is its "Back" and the plan's commands wait.
    if (exportNodeIsShowing()) {
        // Escape leaves the page only once its export has completed; until then it is ignored like
        // the rest.
        if (command == FPDesktopCommand::Cancel && exportNode_->exportHasCompleted())
            removeExportNode();
        return true;
    }
    switch (command) {
    case FPDesktopCommand::Undo:
        if (canUndo())
            undoRedo_.undo();
        evaluateButtonLogic();
        return true;
    case FPDesktopCommand::Redo:
        if (canRedo())
            undoRedo_.redo();
        evaluateButtonLogic();
        return true;
    case FPDesktopCommand::DeleteSelection: askToDeleteSelection(); return true;
    case FPDesktopCommand::Cancel: escapeCommand(); return true;
    case FPDesktopCommand::Save:
        // A failed save shows an alert, but the command still counts as used.
        if (!saveCurrentBlockToFile())
            FPPopupManager::showAlertWithTitle("Cannot Save", "The plan could not be written to its file.");
        return true;
    case FPDesktopCommand::ShowWholePlan: flyToCurrentViewableRegionOfBlock(); return true;
    // Each key step zooms by a quarter: 40 becomes 50 going in and 32 going out, clamped to the
    // zoom range.
    case FPDesktopCommand::ZoomIn: zoomCameraToZoom(screenCamera_->zoom() * kZoomKeyFactor); return true;
    case FPDesktopCommand::ZoomOut: zoomCameraToZoom(screenCamera_->zoom() / kZoomKeyFactor); return true;
    }
    // A command not handled here is left to the caller.
    return false;
}

void FPDesignScene::askToDeleteSelection()
{
    std::shared_ptr<FPPolygon> selected = selectedObject();
    // No deletion is offered while items are in transit.
    if (!selected || objectsAreInTransit())
        return;
    confirmDeleteItem(selected);
}

// Escape: the gesture in progress, else an open selector, else an open menu, else the selection.
void FPDesignScene::escapeCommand()
{
    if (currentTool_ && currentTool_->editing()) {
        cancelAllEdits();
    } else if (currentUserSelector()) {
        buttonManager_->buttonGroupCOLOUR().unselectAnySelectedButtonInGroup();
        buttonManager_->buttonGroupTHICKNESS().unselectAnySelectedButtonInGroup();
        setCurrentUserSelector(nullptr);
    } else if (buttonManager_->maskIsEnabled()) {
        // The home menu closes its open children.
        if (FPButton* home = buttonManager_->getButtonWithID(FPButtonID::kHomeMenu))
            home->unselectChildren();
    } else {
        unselectEverything();
    }
    evaluateButtonLogic();
}

// ---- Selection ------------------------------------------------------------------------------------------------

void FPDesignScene::setSelectedObject(std::shared_ptr<FPPolygon> item)
{
    // The previous item is read before the change, so that selecting the same item again skips the
    // menu switch below.
    std::shared_ptr<FPPolygon> previous = selectedObject_.lock();
    selectedObject_ = item;
    setNeedsRedraw();
    FPButtonManager& buttons = *buttonManager_;
    // A new selection leaves the view without buttons and refreshes the stretch and split markers
    // if those tools are on.
    if (item) {
        buttonlessViewMode_ = false;
        if (buttons.buttonGroupSTRETCH().anyButtonIsSelected())
            updateStretchPoints();
        if (buttons.buttonGroupSPLIT().anyButtonIsSelected())
            updateSplitPoints();
    } else {
        // With nothing selected, the master button is disabled in the view without buttons;
        // otherwise the home menu is enabled and then selected.
        if (buttonlessViewMode_) {
            if (FPButton* master = buttons.masterButton())
                master->setState(FPButtonStateDisabled);
        } else if (FPButton* home = buttons.cachedHomeMasterButton()) {
            home->setState(FPButtonStateEnabled);
            home->setState(FPButtonStateSelected);
        }
        evaluateButtonLogic();
    }
    // Selecting the same item again leaves the menus and the selectors as they are.
    if (item == previous)
        return;
    // The first kind the item matches picks its menu, and an item of none of these kinds opens
    // none.
    FPButton* menu = nullptr;
    if (as<FPRoom>(item))
        menu = buttons.cachedRoomEditMasterButton();
    else if (as<FPFitout>(item))
        menu = buttons.cachedFitoutEditMasterButton();
    else if (as<FPOpening>(item))
        menu = buttons.cachedOpeningEditMasterButton();
    else if (as<FPFreedrawShapeBox>(item))
        menu = buttons.cachedFreedrawShapeBoxEditMasterButton();
    else if (as<FPFreedrawShapeCircle>(item))
        menu = buttons.cachedFreedrawShapeCircleEditMasterButton();
    else if (as<FPFreedrawLine>(item))
        menu = buttons.cachedFreedrawLineEditMasterButton();
    else if (as<FPFreedrawText>(item))
        menu = buttons.cachedFreedrawTextEditMasterButton();
    else if (as<FPSketch>(item))
        menu = buttons.cachedSketchEditMasterButton();
    if (menu)
        menu->setState(FPButtonStateSelected);
    // Open selectors are pointed at the new item.
    if (buttons.buttonGroupCOLOUR().anyButtonIsSelected())
        updateColourSelector();
    if (buttons.buttonGroupTHICKNESS().anyButtonIsSelected())
        updateWidthSelector();
    evaluateButtonLogic();
}

void FPDesignScene::unselectEverything()
{
    if (FPFloor* floor = block_->floorBeingEdited())
        floor->unselectEverythingInFloor();
    setSelectedObject(nullptr);
    updateWidthSelector();
    updateColourSelector();
}

// The selector is held weakly, so a selector that has gone reads as none.
FPUserSelector* FPDesignScene::currentUserSelector() const { return currentUserSelector_.lock().get(); }

void FPDesignScene::setCurrentUserSelector(const std::shared_ptr<FPUserSelector>& selector)
{
    // Setting the same selector again does nothing and asks for no redraw.
    if (selector.get() == currentUserSelector())
        return;
    currentUserSelector_ = selector;
    setNeedsRedraw();
}

void FPDesignScene::updateColourSelector()
{
    FPButtonManager& buttons = *buttonManager_;
    // With no colour button selected, any open selector is closed, whether colour or width.
    if (!buttons.buttonGroupCOLOUR().anyButtonIsSelected()) {
        setCurrentUserSelector(nullptr);
        return;
    }
    const std::shared_ptr<FPColourSelector>& wheel = FPColourSelector::reuseableColourSelector();
    std::shared_ptr<FPPolygon> selected = selectedObject();
    FPColourSelectorDelegate* target = nullptr;
    std::optional<std::int64_t> tag;
    // Block-wide and floor buttons come before the selected item: first the default fitout colour,
    // then the wall colour of the floor being edited.
    if (buttons.buttonIsSelectedWithID(FPButtonID::kDefaultFitoutColour)) {
        target = block_.get();
        tag = FPButtonID::kDefaultFitoutColour;
    } else if (buttons.buttonIsSelectedWithID(FPButtonID::kFloorWallColour) && block_->floorBeingEdited()) {
        target = block_->floorBeingEdited();
        tag = FPButtonID::kFloorWallColour;
    } else if (as<FPFitout>(selected) || as<FPOpening>(selected) || as<FPFreedrawLine>(selected)) {
        // For fitouts, openings and lines, the palette is set not to target the primary colour.
        selected->setPaletteTargetsPrimaryColour(false);
        target = selected.get();
    } else if (as<FPFreedrawShapeBox>(selected) || as<FPFreedrawShapeCircle>(selected)) {
        // Boxes and circles take the wheel on their primary colour only while their fill colour
        // button is selected.
        const std::int64_t primaryButton = as<FPFreedrawShapeBox>(selected) ? FPButtonID::kBoxFillColour : FPButtonID::kCircleFillColour;
        selected->setPaletteTargetsPrimaryColour(buttons.getStateOfButtonWithID(primaryButton) == FPButtonStateSelected);
        target = selected.get();
    } else if (as<FPFreedrawText>(selected)) {
        selected->setPaletteTargetsPrimaryColour(true);
        target = selected.get();
    } else {
        // With no target, the wheel is neither shown nor changed.
        KTLog::print("WARNING: Colour selector can not determine it's target.\n");
        return;
    }
    setCurrentUserSelector(wheel);
    if (tag)
        wheel->setDelegate(target, *tag);
    else
        wheel->setDelegate(target);
}

void FPDesignScene::updateWidthSelector()
{
    FPButtonManager& buttons = *buttonManager_;
    if (!buttons.buttonGroupTHICKNESS().anyButtonIsSelected()) {
        setCurrentUserSelector(nullptr);
        return;
    }
    const std::shared_ptr<FPWidthSelector>& slider = FPWidthSelector::reuseableWidthSelector();
    // These block-wide settings are checked in this order, and the first one selected wins.
    for (std::int64_t id : {FPButtonID::kInternalThickness, FPButtonID::kExternalThickness, FPButtonID::kCeilingHeight, FPButtonID::kGridOpacity}) {
        if (buttons.buttonIsSelectedWithID(id)) {
            setCurrentUserSelector(slider);
            slider->setDelegate(block_.get(), id);
            return;
        }
    }
    // Otherwise the floor-below opacity comes next, then the selected item's width. With neither,
    // the selector is left as it was.
    if (buttons.buttonIsSelectedWithID(FPButtonID::kFloorBelowOpacity) && block_->floorBeingEdited()) {
        setCurrentUserSelector(slider);
        slider->setDelegate(block_->floorBeingEdited(), FPButtonID::kFloorBelowOpacity);
    } else if (std::shared_ptr<FPPolygon> selected = selectedObject()) {
        setCurrentUserSelector(slider);
        slider->setDelegate(selected.get());
    }
}

void FPDesignScene::updateStretchPoints()
{
    std::shared_ptr<FPPolygon> selected = selectedObject();
    // Items that cannot stretch leave no stretch markers.
    if (auto* item = as<FPStretchablePolygon>(selected))
        item->updateStretchPointsInArray(stretchPoints_);
    else
        stretchPoints_.clear();
}

void FPDesignScene::updateSplitPoints()
{
    splitPoints_.clear();
    std::shared_ptr<FPPolygon> selected = selectedObject();
    auto* item = as<FPStretchablePolygon>(selected);
    // Markers go only on splittable items: one at each vertex, each marked removable or not.
    if (!item || !item->splittable())
        return;
    for (const KTVector2& vertex : item->polygon().polygonVertices())
        splitPoints_.emplace_back(vertex, item->splitVertexIsRemoveable(vertex.vector2()));
}

// ---- Deleting ----------------------------------------------------------------------------------------------------

void FPDesignScene::confirmDeleteItem(const std::shared_ptr<FPPolygon>& item)
{
    if (!item)
        return;
    // A room is asked about by its name.
    std::string question = "Are you sure you want to delete this item?";
    std::string title = "Delete Item";
    if (auto* room = as<FPRoom>(item)) {
        question = "Are you sure you want to delete room '" + room->name() + "'?";
        title = "Delete Room";
    }
    // Held weakly: if the item has gone by the time the answer comes, nothing is deleted.
    std::weak_ptr<FPPolygon> weakItem = item;
    askBeforeDeleting(question, title, [weakItem](FPDesignScene& scene) {
        if (auto target = weakItem.lock())
            scene.deleteItem(target.get());
    });
}

void FPDesignScene::confirmDeleteFloor(FPFloor* floor)
{
    if (!floor)
        return;
    // The floor by its slot: an undo meanwhile replaces every floor.
    const std::int64_t slot = block_->floorSlotBeingEdited();
    askBeforeDeleting("Are you sure you want to delete '" + block_->floorAsText(floor) + "'?", "Delete Floor",
                      [slot](FPDesignScene& scene) { scene.deleteFloor(scene.block_->getFloorAtSlot(slot)); });
}

// The action sheet holds the scene weakly: the answer may come after the editor is gone.
void FPDesignScene::askBeforeDeleting(const std::string& question, const std::string& title,
                                      std::function<void(FPDesignScene&)> destroy)
{
    std::weak_ptr<FPDesignScene> weakScene = std::static_pointer_cast<FPDesignScene>(shared_from_this());
    // Both answers end alike: the delete buttons are unselected and the buttons are evaluated
    // again. Only the confirming answer deletes.
    auto answered = [weakScene](const std::function<void(FPDesignScene&)>& action) {
        auto scene = weakScene.lock();
        if (!scene)
            return;
        if (action)
            action(*scene);
        scene->buttonManager_->buttonGroupDELETE().unselectAnySelectedButtonInGroup();
        scene->evaluateButtonLogic();
    };
    FPPopupManager::presentActionSheetWithTitle(
        question, "", title, [answered, destroy] { answered(destroy); }, [answered] { answered(nullptr); });
}

void FPDesignScene::deleteItem(FPPolygon* item)
{
    if (!item)
        return;
    setNeedsRedraw();
    // Keeps the item alive while it is taken out of its floor, whose containers may hold its last
    // owner.
    std::shared_ptr<FPPolygon> keepAlive = item->weak_from_this().lock();
    if (keepAlive == selectedObject())
        setSelectedObject(nullptr);
    const auto inTransit = objectsInTransit();
    const bool isInTransit = std::find(inTransit.begin(), inTransit.end(), keepAlive) != inTransit.end();
    auto* movable = dynamic_cast<FPMoveablePolygon*>(item);
    if (isInTransit && movable && movable->deleteOnMoveCancel()) {
        // A new item or a copy dropped where it may not go was never part of the plan: it goes
        // without an undo step (the step of its creation is closed as unchanged).
        FPEditorState::deleteItem(item);
        return;
    }
    FPEditScope scope = openEdit(FPEditJobs::named(FPButtonRoles::kDeleteUndoAction, keepAlive));
    FPFloor* floor = block_->floorBeingEdited();
    bool changed = false;
    // After a room is erased, the remaining rooms lose their redundant vertices and the floor's
    // walls are generated again.
    if (auto* room = dynamic_cast<FPRoom*>(item)) {
        if (floor) {
            auto& rooms = floor->rooms();
            const auto before = rooms.size();
            std::erase_if(rooms, [&](const auto& candidate) { return candidate.get() == room; });
            changed = rooms.size() != before;
            FPFloor::removeAllRedundantPolygonVerticesFromGroup(rooms);
            floor->generateAllWallVertsWithSeperateRooms({});
        }
    } else if (auto* fitout = dynamic_cast<FPFitout*>(item)) {
        changed = floor && floor->attemptToRemoveFitoutFromFloor(fitout);
    } else if (auto* opening = dynamic_cast<FPOpening*>(item)) {
        changed = floor && floor->attemptToRemoveOpeningFromAnyRoom(opening);
    } else if (auto* freedraw = dynamic_cast<FPFreedraw*>(item)) {
        changed = floor && floor->attemptToRemoveFreedrawFromFloor(freedraw);
    } else if (auto* sketch = dynamic_cast<FPSketch*>(item)) {
        changed = floor && floor->attemptToRemoveSketchFromFloor(sketch);
    }
    // An item in transit is also taken out of the editor's moving state, after the floor has
    // changed.
    if (isInTransit)
        FPEditorState::deleteItem(item);
    if (floor)
        floor->sourceBoundingRectsHaveChanged();
    // The step counts only if something was removed.
    scope.commit(changed);
}

void FPDesignScene::deleteFloor(FPFloor* floor)
{
    if (!floor)
        return;
    setNeedsRedraw();
    FPEditScope scope = openEdit(FPEditJobs::ofButton(FPButtonID::kDeleteFloor, floor));
    const bool deleted = block_->attemptToDeleteFloor(floor);
    if (!deleted)
        KTLog::print("WARNING: Could not delete floor.\n");
    updateFloorButtons();
    // The floor now being edited, after the deletion, works out its bounds again.
    if (FPFloor* edited = block_->floorBeingEdited())
        edited->sourceBoundingRectsHaveChanged();
    scope.commit(deleted);
}

// ---- Text editing ---------------------------------------------------------------------------------------------------

void FPDesignScene::textButtonWasTapped(FPButton& button)
{
    // Cleared so that the typing step commits as changed only after a key has changed the text.
    undoRedo_.setPendingUndoTextHasChanged(false);
    std::shared_ptr<FPPolygon> selected = selectedObject();
    KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    // The text starts whole selected, so the first key replaces it, as a desktop rename does.
    if (auto* room = as<FPRoom>(selected); room && button.buttonID() == FPButtonID::kRoomRename) {
        // The typing scope opens before the keyboard and stays open until keyboardWillDismiss
        // commits it.
        textEdit_.emplace(openEdit(FPEditJobs::ofButton(FPButtonID::kRoomRename, selected)));
        makeRoomForTypingOver(*selected);
        // A room's name is one line: Return finishes it as Escape does.
        keyInput.showKeyboardAndLoadText(room->name(), true, true);
        showTypingField();
    } else if (auto* text = as<FPFreedrawText>(selected); text && button.buttonID() == FPButtonID::kTextEdit) {
        textEdit_.emplace(openEdit(FPEditJobs::ofButton(FPButtonID::kTextEdit, selected)));
        makeRoomForTypingOver(*selected);
        // Free text may run over several lines, so it is loaded with Return not ending it.
        keyInput.showKeyboardAndLoadText(text->text(), false, true);
        showTypingField();
    }
}

void FPDesignScene::makeRoomForTypingOver(const FPPolygon& item)
{
    // Cleared first, so that a position saved before earlier typing is never flown back to.
    cameraBeforeTyping_.reset();
    SHGLView* view = SHDirector::sharedDirector().view();
    // Only a keyboard over the screen can cover the item.
    if (!view || !view->hasScreenKeyboard())
        return;
    const CGSize viewSize = screenCamera_->viewportSize();
    // An item whose field is above the middle stays in view. One below it would be covered, so the
    // camera remembers where it was and flies the item up.
    if (typingFieldCentre().y > viewSize.height / 2)
        return;
    cameraBeforeTyping_ = screenCamera_->cameraPosition().vector2();
    flyToFPPolygon(item);
}

CGPoint FPDesignScene::typingFieldCentre() const
{
    std::shared_ptr<FPPolygon> selected = selectedObject_.lock();
    const CGSize view = screenCamera_->viewportSize();
    // With nothing selected, the field goes in the middle of the view.
    if (!selected)
        return {view.width / 2, view.height / 2};
    auto point = screenPointFromOpenGLPoint(selected->coordsOfCentreOpenGL());
    return point ? CGPoint{point->x, point->y} : CGPoint{view.width / 2, view.height / 2};
}

void FPDesignScene::showTypingField()
{
    const KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    if (!keyInput.isShowing())
        return;
    textField_->showText(keyInput.text(), keyInput.wholeTextSelected(), typingFieldCentre());
    setNeedsRedraw();
}

void FPDesignScene::userTextHasChanged(const std::string& text)
{
    FPScene::userTextHasChanged(text);
    setNeedsRedraw();
    std::shared_ptr<FPPolygon> selected = selectedObject();
    const FPButtonGroup& textTools = buttonManager_->buttonGroupTEXT();
    const std::string& typed = AppManager::sharedInstance().keyInput().text();
    // Each key goes into the item at once and marks the pending step as changed.
    if (auto* room = as<FPRoom>(selected); room && textTools.containsSelectedButtonWithID(FPButtonID::kRoomRename)) {
        room->setName(typed);
        undoRedo_.setPendingUndoTextHasChanged(true);
    } else if (auto* freedraw = as<FPFreedrawText>(selected); freedraw && textTools.containsSelectedButtonWithID(FPButtonID::kTextEdit)) {
        freedraw->setText(typed);
        undoRedo_.setPendingUndoTextHasChanged(true);
    }
    showTypingField();
}

void FPDesignScene::keyboardWillDismiss()
{
    FPScene::keyboardWillDismiss();
    setNeedsRedraw();
    std::shared_ptr<FPPolygon> selected = selectedObject();
    // Free text left empty gets its placeholder back, and that counts as a change.
    if (auto* text = as<FPFreedrawText>(selected); text && text->text().empty()) {
        text->setText(FPUtilities::placeholderStringForFreedrawText());
        undoRedo_.setPendingUndoTextHasChanged(true);
    }
    buttonManager_->buttonGroupTEXT().unselectAnySelectedButtonInGroup();
    // The typing step is committed as changed only if the text changed. The scope is taken out
    // first, so that no later edit closes it again.
    if (std::optional<FPEditScope> typing = std::exchange(textEdit_, std::nullopt))
        typing->commit(undoRedo_.pendingUndoTextHasChanged());
    evaluateButtonLogic();
    textField_->hide();
    // The camera flies back only if it was moved for the keyboard.
    if (auto before = std::exchange(cameraBeforeTyping_, std::nullopt))
        flyCameraToPosition(*before);
}

void FPDesignScene::hideKeyboard() { AppManager::sharedInstance().keyInput().hideKeyboardIfShowing(); }

// ---- Settings and option buttons ------------------------------------------------------------------------------------

void FPDesignScene::unitsHaveChanged()
{
    FPScene::unitsHaveChanged();
    setNeedsRedraw();
    // Each item updates its unit text first, then the grid and the buttons follow.
    for (const auto& item : block_->allFPPolygonsInBlock())
        item->unitsHaveChanged();
    block_->grid().generateVerts();
    updateOptionButtonsText();
    refreshSelectedItemButtons();
}

void FPDesignScene::updateOptionButtonsText()
{
    updateUnitsButtonText();
    updateHintsDisabledButtonText();
    updateWallThicknessButtonsText();
    updateCeilingHeightButtonText();
}

void FPDesignScene::updateUnitsButtonText()
{
    // The alternate label stands for units that are not metric.
    if (FPButton* button = buttonManager_->getButtonWithID(FPButtonID::kUnits))
        button->showAlternateLabelText(!AppManager::sharedInstance().unitsAreMetric());
}

void FPDesignScene::updateHintsDisabledButtonText()
{
    if (FPButton* button = buttonManager_->getButtonWithID(FPButtonID::kHints))
        button->showAlternateLabelText(AppManager::sharedInstance().hintsDisabled());
}

void FPDesignScene::updateWallThicknessButtonsText()
{
    const AppManager& manager = AppManager::sharedInstance();
    if (FPButton* button = buttonManager_->getButtonWithID(FPButtonID::kInternalThickness))
        button->setLabelText("INTERNAL\nTHICKNESS:\n" + manager.wallThicknessInUserUnits(block_->internalWallThickness()));
    if (FPButton* button = buttonManager_->getButtonWithID(FPButtonID::kExternalThickness))
        button->setLabelText("EXTERNAL\nTHICKNESS:\n" + manager.wallThicknessInUserUnits(block_->externalWallThickness()));
}

void FPDesignScene::updateCeilingHeightButtonText()
{
    if (FPButton* button = buttonManager_->getButtonWithID(FPButtonID::kCeilingHeight))
        button->setLabelText("CEILING\nHEIGHT:\n" +
                             AppManager::sharedInstance().ceilingHeightInUserUnits(block_->defaultCeilingHeight()));
}

void FPDesignScene::updateExportButtonsText()
{
    const FPExportOptions& options = block_->exportOptions();
    // The alternate label stands for an option that is off.
    for (std::int64_t id : {FPExportOptions::kHighResButtonID, FPExportOptions::kShowGridButtonID,
                            FPExportOptions::kShowSketchesButtonID, FPExportOptions::kShowDimensionsButtonID,
                            FPExportOptions::kShowScaleBarButtonID, FPExportOptions::kCurrentFloorOnlyButtonID,
                            FPExportOptions::kExportAsPDFButtonID})
        if (FPButton* button = buttonManager_->getButtonWithID(id))
            button->showAlternateLabelText(!options.optionValueWithButtonID(id));
}

// ---- Export ------------------------------------------------------------------------------------------------------------

void FPDesignScene::validateExport()
{
    // A refusal also unselects the export button, so that it can be tapped again.
    auto refuse = [this](const std::string& title, const std::string& message) {
        FPPopupManager::showAlertWithTitle(title, message);
        buttonManager_->buttonGroupEXPORT().unselectAnySelectedButtonInGroup();
    };
    FPFloor* floor = block_->floorBeingEdited();
    // For the current floor only, the sketch floor cannot be exported, and any other floor needs
    // something to export.
    if (block_->exportOptions().currentFloorOnly()) {
        if (floor && floor == block_->sketchFloor()) {
            refuse("Cannot Export",
                   "Cannot export the " + block_->floorAsText(floor) + " floor - please select a different floor.");
            return;
        }
        if (!floorsToExportForBaseFloor(floor).empty()) {
            // The plan is saved before the page opens; a failed save does not stop the export.
            saveCurrentBlockToFile();
            addExportNode();
            return;
        }
    } else {
        // Otherwise, any one floor with something to export is enough.
        for (FPFloor* each : block_->allFloorsInBlockIncludingEmptyFloors())
            if (!floorsToExportForBaseFloor(each).empty()) {
                saveCurrentBlockToFile();
                addExportNode();
                return;
            }
    }
    refuse("Empty Project", "Cannot export an empty project.");
}

void FPDesignScene::addExportNode()
{
    // Any page already open goes first, and a drag in progress is called off.
    removeExportNode();
    cancelAllEdits();
    // The page holds the editor weakly, through the part of it that answers the page.
    std::shared_ptr<FPDesignScene> self = std::static_pointer_cast<FPDesignScene>(shared_from_this());
    // This shares ownership of the scene while pointing at its delegate part, so the page's weak
    // hold ends when the scene does.
    std::shared_ptr<FPExportNodeDelegate> delegate(self, static_cast<FPExportNodeDelegate*>(this));
    exportNode_ = std::make_shared<FPExportNode>(delegate, true);
    nodeManagerExcludedFromExport_->addKTNode(exportNode_);
    exportNode_->fadeIn();
    setNeedsRedraw();
}

void FPDesignScene::removeExportNode()
{
    if (!exportNode_)
        return;
    // The page destroys itself once its fade ends; the scene lets go of it at once.
    exportNode_->fadeOutAndDestroySprite(true);
    exportNode_.reset();
    setNeedsRedraw();
}

std::vector<FPFloor*> FPDesignScene::floorsToExportForBaseFloor(FPFloor* floor) const
{
    return FPExportPage::floorsToExportForBaseFloor(*block_, floor, block_->exportOptions().showSketches());
}

std::unique_ptr<SHRenderTarget> FPDesignScene::exportBaseFloorToRenderTexture(FPFloor* floor)
{
    const std::vector<FPFloor*> floors = floorsToExportForBaseFloor(floor);
    if (floors.empty())
        return nullptr;
    SHDirector& director = SHDirector::sharedDirector();
    const CGSize pixels = director.winSizeInPixels();
    const FPExportOptions& options = block_->exportOptions();
    // The image's long side comes from the larger side of the window in pixels and from the high
    // resolution option.
    const auto layout = FPExportPage::layoutForFloors(
        *block_, floors, FPExportPage::longSideOfImage(std::max(pixels.width, pixels.height), options.highRes()),
        director.contentScaleFactor());
    if (!layout)
        return nullptr;
    // The editor may run without a chosen project: the page is then titled "PLAN".
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    const std::string title = FPExportPage::titleNameWithProjectName(project ? project->projectName() : "", "");
    // The export camera exists only while the page is being drawn.
    exportCamera_ = std::make_unique<KTOpenGLCamera>(layout->camera());
    auto page = FPExportPage::exportToRenderTexture(*block_, *floor, floors, *layout, options, title,
                                                    FPUserUnits::units());
    exportCamera_.reset();
    // Making a page takes a while: the next frame does not count it as elapsed time.
    director.setNextDeltaTimeZero(true);
    return page;
}

// ---- Sketch import ------------------------------------------------------------------------------------------------------

namespace {

// A sketch's longest side in metres; a side that would come out shorter than the smallest makes
// the sketch square.
constexpr double kSketchLongestSide = 12;
constexpr double kSmallestSketchSide = 0.01;
constexpr double kImportStepDelay = 0.01;

// The size in metres of a sketch of the picture file in the documents folder, read from the file's
// header (nothing is decoded); none when the file cannot be read as a picture.
std::optional<CGSize> sketchSizeOfPictureFile(const std::string& filename)
{
    const auto path = KTStorage::pathOfFilename(filename, KTStorageDirectoryDocuments);
    const auto header = path ? KTImageHeader::readFromFile(*path) : std::nullopt;
    if (!header || header->pixelsWide <= 0 || header->pixelsHigh <= 0)
        return std::nullopt;
    // Worked: 4000 by 3000 pixels gives a longest side of 4000, so the sketch is 12 by 9 metres.
    const double w = double(header->pixelsWide), h = double(header->pixelsHigh);
    const double longest = std::max(w, h);
    CGSize size{w * kSketchLongestSide / longest, h * kSketchLongestSide / longest};
    // A strip of 100000 by 1 pixels would be 12 by 0.00012 metres, below the smallest side, so it
    // becomes 12 by 12.
    if (size.width < kSmallestSketchSide || size.height < kSmallestSketchSide)
        size = {kSketchLongestSide, kSketchLongestSide};
    return size;
}

} // namespace

void FPDesignScene::showImagePicker()
{
    std::weak_ptr<FPDesignScene> weakScene = std::static_pointer_cast<FPDesignScene>(shared_from_this());
    KTFileChooser::Request request;
    request.purpose = KTFileChooser::Purpose::openImage;
    request.title = "Choose a Picture to Trace";
    KTFileChooser::shared().chooseFile(request, [weakScene](const KTFileChooser::Answer& answer) {
        auto scene = weakScene.lock();
        if (!scene)
            return;
        if (answer.outcome == KTFileChooser::Outcome::chosen) {
            scene->imageWasPicked(answer.path);
            return;
        }
        // When no chooser is available, the alert says so and points to dropping a picture
        // instead. A cancel only resets the button.
        if (answer.outcome == KTFileChooser::Outcome::unavailable)
            FPPopupManager::showAlertWithTitle("Cannot Choose a Picture",
                                               answer.reason + " Drop a picture onto the window to trace it.");
        scene->imageWasNotPicked();
    });
}

void FPDesignScene::imageWasPicked(const std::string& path, std::optional<QVVector2> dropPoint)
{
    std::weak_ptr<FPDesignScene> weakScene = std::static_pointer_cast<FPDesignScene>(shared_from_this());
    // Three steps run a short delay apart on the main thread: the first shows the indicator and
    // blocks touches, the second imports, and the third undoes both.
    FPCodeUtils::runOnMainThreadAfterDelay(kImportStepDelay, [weakScene, path, dropPoint] {
        auto scene = weakScene.lock();
        if (!scene)
            return;
        KTActivityIndicator::shared().showAcitivityIndicatorWithMessage("Importing");
        scene->disableTouch();
        FPCodeUtils::runOnMainThreadAfterDelay(kImportStepDelay, [weakScene, path, dropPoint] {
            if (auto scene = weakScene.lock()) {
                std::string problem;
                const FPPictureImport::Result picture = FPPictureImport::loadPictureAtPath(path);
                const auto& project = AppManager::sharedInstance().menuSelectedProject();
                std::optional<std::string> filename;
                // No image, no project or a failed copy each leave their own problem to report.
                if (!picture.image)
                    problem = picture.problem;
                else if (!project || !(filename = project->generateUniqueProjectImageNameAndCopySupportingImage(*picture.image)))
                    problem = "The picture could not be copied into the project.";
                std::shared_ptr<FPSketch> sketch;
                if (filename) {
                    // The copy belongs to the project from now on, so it goes with the project.
                    FPStorage::writeProjectToFile(*project);
                    const KTBoundingRect extent = scene->block_->minimumBoundingRectOfAllFloors();
                    QVVector2 position {0, 0};
                    // Without a drop point or a readable size, a picture goes just past the plan's
                    // right side (1.05 of its width) at half its height, or at the origin when the
                    // plan is empty.
                    if (const auto size = sketchSizeOfPictureFile(*filename); size && dropPoint)
                        // Dropped pictures are centred where they were let go.
                        position = QVVector2 {dropPoint->x - size->width / 2, dropPoint->y - size->height / 2};
                    else if (!extent.isEmpty())
                        position = extent.denormaliseNormalisedX(1.05, 0.5, false).vector2();
                    sketch = scene->insertNewSketchWithFilename(*filename, position);
                    if (!sketch)
                        problem = "The copied picture could not be read back.";
                }
                if (sketch)
                    scene->selectNewlyCreatedSketch(sketch);
                else
                    FPPopupManager::showAlertWithTitle(FPPictureImport::kAlertTitle, problem);
            }
            // Scheduled whether or not the scene still exists, so the indicator is always hidden.
            FPCodeUtils::runOnMainThreadAfterDelay(kImportStepDelay, [weakScene] {
                // Whatever happened before, the editor takes touches again.
                KTActivityIndicator::shared().hideActivityIndictor();
                if (auto scene = weakScene.lock()) {
                    scene->enableTouch();
                    if (FPButton* button = scene->buttonManager_->getButtonWithID(FPButtonID::kImportSketch))
                        button->unselectIfSelected();
                    scene->buttonManager_->refreshButtonManagerPositions();
                    scene->evaluateButtonLogic();
                    scene->setNeedsRedraw();
                }
            });
        });
    });
}

void FPDesignScene::imageWasNotPicked()
{
    if (FPButton* button = buttonManager_->getButtonWithID(FPButtonID::kImportSketch))
        button->unselectIfSelected();
    evaluateButtonLogic();
}

std::shared_ptr<FPSketch> FPDesignScene::insertNewSketchWithFilename(const std::string& filename, const QVVector2& position)
{
    // Sketches always go on the sketch floor, whatever floor is being edited.
    FPFloor* sketchFloor = block_->sketchFloor();
    if (!sketchFloor) {
        KTLog::print("WARNING: Sketch floor is nil - cannot insert sketch floor.\n");
        return nullptr;
    }
    // An unreadable picture inserts nothing and opens no step.
    const auto size = sketchSizeOfPictureFile(filename);
    if (!size)
        return nullptr;
    auto sketch = std::make_shared<FPSketch>(CGRect{{position.x, position.y}, *size}, sketchFloor, filename);
    // The insert is one undo step, committed as changed only if the floor took the sketch.
    FPEditScope scope = openEdit(FPEditJobs::ofButton(FPButtonID::kImportSketch, sketch.get()));
    const bool inserted = sketchFloor->attemptToInsertSketchIntoFloor(sketch);
    sketchFloor->sourceBoundingRectsHaveChanged();
    scope.commit(inserted);
    setNeedsRedraw();
    return inserted ? sketch : nullptr;
}

void FPDesignScene::selectNewlyCreatedSketch(const std::shared_ptr<FPSketch>& sketch)
{
    if (!sketch)
        return;
    // The sketch floor, where the sketch lives, is switched to before the sketch is selected.
    block_->setFloorBeingEditedAsSlot(FPFloorSlotSketch);
    updateFloorButtons();
    if (FPFloor* floor = block_->floorBeingEdited())
        floor->unselectEverythingInFloor();
    sketch->selectObject();
    setSelectedObject(sketch);
    flyToFPPolygon(*sketch);
}

bool FPDesignScene::fileWasDropped(const std::string& path, CGPoint screenPoint)
{
    // A drop is used up even when it is ignored, which happens while touches are off or over the
    // export page.
    if (touchDisabled() || exportNodeIsShowing())
        return true;
    // The drop point is turned into plan coordinates, where the picture will be centred.
    const KTVector2 point = screenCamera_->openGLPointFromCartesianViewportPoint(KTVector2(screenPoint));
    imageWasPicked(path, QVVector2 {point.x(), point.y()});
    return true;
}

// ---- Floors ------------------------------------------------------------------------------------------------------------

void FPDesignScene::floorSelectionButtonWasTapped(FPButton& button)
{
    const std::int64_t id = button.buttonID();
    // Floor buttons map to slots. The new floor button has none and makes a floor in one step.
    if (const std::int64_t slot = FPButtonRoles::floorSlotOfButtonID(id); slot != FPFloorSlotNone)
        block_->setFloorBeingEditedAsSlot(slot);
    else if (id == FPButtonID::kNewFloor)
        // One undo step, like every other change of the plan.
        edit(FPEditJobs::ofButton(id, block_->floorBeingEdited()),
             [&] { return block_->createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true); });
    updateFloorButtons();
    // An open floor edit menu closes when the floor changes.
    if (FPButton* floorEdit = buttonManager_->masterFloorEditButton(); floorEdit && floorEdit->anyChildrenAreSelected())
        floorEdit->unselectChildren();
    setNeedsRedraw();
}

void FPDesignScene::updateFloorButtons()
{
    buttonManager_->updateFloorButtons(*block_);
    setNeedsRedraw();
}

// ---- Saving and leaving --------------------------------------------------------------------------------------------------

void FPDesignScene::exitToMenu()
{
    cancelAllEdits();
    hideKeyboard();
    // Without a project there is nothing to save, and the editor leaves at once.
    if (AppManager::sharedInstance().menuSelectedProject() && !saveCurrentBlockToFile()) {
        FPPopupManager::showAlertWithTitle("Cannot Save",
                                           "The plan could not be written to its file " + whyAWriteFails() +
                                               ", so the project stays open.");
        // The exit button is reset so that leaving can be tried again.
        if (FPButton* exit = buttonManager_->getButtonWithID(FPButtonID::kExitToProjects))
            exit->unselectIfSelected();
        return;
    }
    AppManager::sharedInstance().userSavedAndClosedProject();
    AppManager::sharedInstance().goToHomeMenu();
}

bool FPDesignScene::saveCurrentBlockToFile()
{
    // A refused plan is never written. Saving it counts as done, so that the editor can still
    // close.
    if (planRefused_)
        return true;
    // The background writer finishes first, so that it never writes an older plan over this one.
    if (autosaver_)
        autosaver_->flush();
    // Nothing changed: the file stays exactly as it was opened.
    if (!unsavedChanges_)
        return true;
    // The original file must be moved aside first; if that fails, nothing is written.
    if (!movePlanFileAsideIfDue() || !FPStorage::saveMenuSelectedProjectBlockWithDictionary(block_->dictionaryCopy()))
        return false;
    unsavedChanges_ = false;
    return true;
}

void FPDesignScene::keepPlanFileAsideBeforeTheFirstWrite(const std::string& ending)
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    const auto path = project ? KTStorage::pathOfFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments)
                              : std::nullopt;
    // There is nothing to keep when the file is not there.
    if (!path || !KTStorage::fileExistsAtPath(*path))
        return;
    planFileAsideEnding_ = ending;
    // When no unused path is found, the path stays empty and the description names only the
    // ending.
    planFileAsidePath_ = KTStorage::unusedPathBesidePath(*path, ending).value_or("");
}

std::string FPDesignScene::descriptionOfPlanFileAside() const
{
    if (!planFileAsideEnding_)
        return "";
    // For example, with no path found the text reads "<plan file>.original".
    return "The file stays as it is until you change the plan; then it is kept as \"" +
           (planFileAsidePath_.empty() ? "<plan file>" + *planFileAsideEnding_ : planFileAsidePath_) + "\".";
}

// A plan file that did not load whole is never written over: before the first write it is moved
// aside, so whatever is in it can still be rescued.
bool FPDesignScene::movePlanFileAsideIfDue()
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    // Due only once: the ending is cleared after a move, or when there was no file to move.
    if (!planFileAsideEnding_ || !project)
        return true;
    const auto path = KTStorage::pathOfFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments);
    if (!path)
        return false;
    if (KTStorage::fileExistsAtPath(*path)) {
        const auto aside = KTStorage::moveItemAsideAtPath(*path, planFileAsidePath_, *planFileAsideEnding_);
        if (!aside) {
            // Only the first failure shows an alert, and each later write tries the move again.
            if (!std::exchange(planFileAsideFailureReported_, true))
                showAlertInThisScene("Cannot Save",
                                     "The plan file could not be moved aside, so your changes are not saved. "
                                     "Tessaly tries again with your next change.");
            return false;
        }
        // The file may land somewhere other than the path announced, and then its real place is
        // told.
        if (*aside != planFileAsidePath_)
            showAlertInThisScene("Plan File Kept", "The plan file as it was opened is kept as \"" + *aside + "\".");
    }
    planFileAsideEnding_.reset();
    return true;
}

void FPDesignScene::applicationWillResignActive()
{
    FPScene::applicationWillResignActive();
    cancelAllEdits();
    // Edits in progress are called off before the plan is saved.
    saveCurrentBlockToFile();
}

bool FPDesignScene::applicationShouldTerminate(std::function<void()> quit)
{
    // The closing path has just tried to save (on resigning active); once more in case the window
    // was not active then.
    if (quitWithoutSaving_ || saveCurrentBlockToFile())
        return true;
    // Answering false holds the quit until the person answers the question.
    askBeforeQuittingWithUnsavedChanges(std::move(quit));
    return false;
}

void FPDesignScene::askBeforeQuittingWithUnsavedChanges(std::function<void()> quit)
{
    // One question at a time: closing again while it shows asks nothing more.
    if (FPPopup* shown = FPPopupManager::presentedPopup(); shown && shown->title() == kQuitQuestionTitle)
        return;
    auto popup = FPPopupManager::alertControllerWithTitle(
        kQuitQuestionTitle,
        "The plan could not be written to its file " + whyAWriteFails() + ". Quitting now loses your latest changes.",
        FPPopupStyleActionSheet, this);
    if (!popup)
        return;
    std::weak_ptr<FPDesignScene> weakScene = std::static_pointer_cast<FPDesignScene>(shared_from_this());
    // Trying again is closing again: the closing path saves, and asks again if that fails.
    popup->addAction({"Try Again", FPPopupActionStyle::Default, quit});
    popup->addAction({"Save a Copy...", FPPopupActionStyle::Default, [weakScene, quit] {
                          if (auto scene = weakScene.lock())
                              scene->saveACopyBeforeQuitting(quit);
                      }});
    popup->addAction({"Quit Without Saving", FPPopupActionStyle::Destructive, [weakScene, quit] {
                          // The flag lets the next close through without saving.
                          if (auto scene = weakScene.lock())
                              scene->quitWithoutSaving_ = true;
                          quit();
                      }});
    popup->addAction({"Cancel", FPPopupActionStyle::Cancel, nullptr});
    const CGSize view = SHDirector::sharedDirector().winSize();
    // The sheet is shown from the middle of the view.
    popup->setPopoverAnchor({view.width / 2, view.height / 2});
    FPPopupManager::presentPopup(popup, *this);
}

// The plan is written where the person chooses; once it is there, the application closes.
void FPDesignScene::saveACopyBeforeQuitting(std::function<void()> quit)
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    KTFileChooser::Request request;
    request.purpose = KTFileChooser::Purpose::saveCopy;
    request.title = "Save a Copy of the Plan";
    // The suggestion is the project's name with ".plist", or "Plan.plist" without a project. The
    // home folder is offered when HOME is set.
    request.suggestedName = (project ? project->projectName() : std::string("Plan")) + ".plist";
    if (const char* home = std::getenv("HOME"))
        request.suggestedFolder = home;
    std::weak_ptr<FPDesignScene> weakScene = std::static_pointer_cast<FPDesignScene>(shared_from_this());
    KTFileChooser::shared().chooseFile(request, [weakScene, quit](const KTFileChooser::Answer& answer) {
        auto scene = weakScene.lock();
        if (!scene)
            return;
        if (answer.outcome == KTFileChooser::Outcome::chosen &&
            KTStorage::writePlistToFilePath(answer.path, scene->block_->dictionaryCopy())) {
            scene->quitWithoutSaving_ = true;
            quit();
            return;
        }
        if (answer.outcome == KTFileChooser::Outcome::unavailable)
            scene->showAlertInThisScene("Cannot Save a Copy", answer.reason);
        else if (answer.outcome == KTFileChooser::Outcome::chosen)
            scene->showAlertInThisScene("Cannot Save a Copy", "\"" + answer.path + "\" could not be written.");
        // Any other outcome brings the question back, so that the quit is still answered.
        scene->askBeforeQuittingWithUnsavedChanges(quit);
    });
}

// Screen points per metre at the current zoom.
double FPDesignScene::oneMeterOpenGLInScreenPoints() const { return screenCamera_->viewportLengthFromOpenGLLength(1); }

// ---- Camera ----------------------------------------------------------------------------------------------------------------

double FPDesignScene::zoomForScreen() const { return screenCamera_->zoom() * zoomForScreenScaler_; }

void FPDesignScene::flyCameraToPosition(const QVVector2& target)
{
    // The velocity rises linearly to its peak and falls back to 0, so its integral covers the
    // whole distance. Worked: a distance of 10 over a path of 0.5 seconds peaks at 10 × 2 / 0.5 =
    // 40 per second.
    const QVVector2 velocity = (target - screenCamera_->cameraPosition().vector2()) * (2 / kCameraPathDuration);
    KTSpline spline(KTBezier::withStartPoint(QVVector2 {0, 0}, velocity), KTBezier::withStartPoint(velocity, QVVector2 {0, 0}));
    cameraFlyPath_.emplace(spline, kCameraPathDuration, KTPathPlaybackLinear);
    setNeedsRedraw();
}

void FPDesignScene::zoomCameraToZoom(double zoom)
{
    // The path runs through four segments. Going from 10 to 20, the stops are 10, 13, 16, 19 and
    // 20.
    const double to = std::clamp(zoom, kMinimumZoom, kMaximumZoom);
    const double from = screenCamera_->zoom();
    std::vector<KTBezier> steps;
    const double stops[] = {from, from + 0.3 * (to - from), from + 0.6 * (to - from), from + 0.9 * (to - from), to};
    for (int i = 0; i < 4; ++i)
        steps.push_back(KTBezier::withStartPoint(QVVector2 {stops[i], 0}, QVVector2 {stops[i + 1], 0}));
    cameraZoomPath_.emplace(KTSpline(std::move(steps)), kCameraPathDuration, KTPathPlaybackEaseIn);
    setNeedsRedraw();
}

void FPDesignScene::flyToCurrentViewableRegionOfBlock()
{
    const auto floors = block_->floorBeingEditingAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors();
    const KTBoundingRect extent = FPBlock::minimumBoundingRectOfFloors(floors);
    // There is nothing to fit without floors, or with a plan narrower than the minimum.
    if (floors.empty() || extent.width() < kMinimumViewableWidth)
        return;
    const KTBoundingRect region = FPBlock::autoZoomBoundingRectOfFloors(floors);
    const CGSize view = screenCamera_->viewportSize();
    const CGRect clear = viewClearOfButtonColumns();
    const double metre = oneMeterOpenGLInScreenPoints();
    // The smaller ratio makes both sides fit. Worked: a clear part 800 points wide at 40 points
    // per metre over a region 40 metres wide gives 0.5, so the zoom halves.
    const double scale = std::min(clear.size.width / (region.width() * metre), clear.size.height / (region.height() * metre));
    const double zoom = std::clamp(screenCamera_->zoom() * scale, kMinimumZoom, kMaximumZoom);
    // The plan's centre goes to the middle of the clear part: the camera looks that far beside it.
    const double metreThen = metre * zoom / screenCamera_->zoom();
    // Worked: a clear part centred 100 points right of the view's middle, at 50 points per metre,
    // puts the camera 2 metres left of the plan's centre.
    const QVVector2 aside {(clear.origin.x + clear.size.width / 2 - view.width / 2) / metreThen,
                          (clear.origin.y + clear.size.height / 2 - view.height / 2) / metreThen};
    flyCameraToPosition(region.centre().vector2() - aside);
    zoomCameraToZoom(zoom);
}

CGRect FPDesignScene::viewClearOfButtonColumns() const
{
    const CGSize view = screenCamera_->viewportSize();
    double left = 0, right = view.width, bottom = 0, top = view.height;
    // Buttons showing wholly within an outer third of the view stand along that side: the columns
    // at the left and right, the rows at the top and bottom.
    for (const auto& node : buttonManager_->ktNodes()) {
        const auto* button = dynamic_cast<const FPButton*>(node.get());
        // Faint or hidden buttons do not hem in the plan.
        if (!button || button->alpha() <= 0.01 || !button->node()->isVisible())
            continue;
        const CGRect box = button->boundingBox();
        const double boxRight = box.origin.x + box.size.width, boxTop = box.origin.y + box.size.height;
        const bool onScreen = box.origin.x >= 0 && boxRight <= view.width && box.origin.y >= 0 && boxTop <= view.height;
        if (!onScreen)
            continue;
        // Worked: on a view 1200 points wide, a button ending at x 150 lies in the left third (up
        // to 400) and moves the left edge to 150.
        if (boxRight <= view.width / 3)
            left = std::max(left, boxRight);
        else if (box.origin.x >= view.width * 2 / 3)
            right = std::min(right, box.origin.x);
        else if (boxTop <= view.height / 3)
            bottom = std::max(bottom, boxTop);
        else if (box.origin.y >= view.height * 2 / 3)
            top = std::min(top, box.origin.y);
    }
    const double margin = FPUtilities::universalSizeFromiPadSize(kFitMargin);
    // The margin comes off each side, and no side shrinks below 1 point.
    return {{left + margin, bottom + margin},
            {std::max(1.0, right - left - 2 * margin), std::max(1.0, top - bottom - 2 * margin)}};
}

void FPDesignScene::flyToFPPolygon(const FPPolygon& item)
{
    const double visibleHeight = screenCamera_->openGLRectFromFullViewportRect().height();
    // The camera stops a quarter of the visible height below the item, so the item shows above the
    // middle.
    flyCameraToPosition(item.coordsOfCentreOpenGL() - QVVector2 {0, visibleHeight / 4});
}

void FPDesignScene::calculateCameraCentreBoundingRect()
{
    const KTBoundingRect visible = screenCamera_->openGLRectFromFullViewportRect();
    const KTBoundingRect& plan = block_->minimumBoundingRectOfAllFloors();
    if (plan.isEmpty()) {
        // An empty plan lifts the camera's limits.
        screenCamera_->setCameraPositionBoundingRect(nullptr, false);
        return;
    }
    // The plan grows by half a view on each side. Worked: a plan from x 0 to 20 with a view 10
    // wide lets the camera centre go from -5 to 25.
    screenCamera_->setCameraPositionBoundingRect(
        std::make_shared<KTBoundingRect>(QVVector2 {plan.xMin() - visible.width() / 2, plan.yMin() - visible.height() / 2},
                                         QVVector2 {plan.xMax() + visible.width() / 2, plan.yMax() + visible.height() / 2}),
        false);
}

void FPDesignScene::windowResizeDetected()
{
    FPScene::windowResizeDetected();
    // The viewport follows the window before anything is placed against it.
    screenCamera_->setViewportSize(SHDirector::sharedDirector().winSize());
    buttonManager_->refreshButtonManagerPositions();
    FPColourSelector::reuseableColourSelector()->repositionUserSelector();
    FPWidthSelector::reuseableWidthSelector()->repositionUserSelector();
    hintAndFloorInfo_->positionHintLabel();
    hintAndFloorInfo_->updateFloorInfoUI();
    if (exportNode_)
        exportNode_->repositionElements();
    calculateCameraCentreBoundingRect();
    setNeedsRedraw();
}

// ---- What the plan model asks of the editor -----------------------------------------------------------------------------------

std::optional<QVVector2> FPDesignScene::screenPointFromOpenGLPoint(const QVVector2& point) const
{
    return screenCamera_->cartesianViewportPointFromOpenGLPoint(KTVector2(point)).vector2();
}

// A begin whose end never came (its target went meanwhile) is called off by the next one.
void FPDesignScene::blockEditWillBeginWithAction(const std::string& action)
{
    modelEdit_.reset();
    modelEdit_.emplace(openEdit(FPEditJobs::named(action, nullptr)));
}

void FPDesignScene::blockEditDidEndWithBlockChanged(bool changed)
{
    if (std::optional<FPEditScope> edit = std::exchange(modelEdit_, std::nullopt))
        edit->commit(changed);
    setNeedsRedraw();
}

// ---- What undo asks of the editor ------------------------------------------------------------------------------------------------

void FPDesignScene::setBlock(std::unique_ptr<FPBlock> block)
{
    // A null block is ignored.
    if (!block)
        return;
    // Nothing may point into the plan that goes.
    FPColourSelector::reuseableColourSelector()->removeDelegate();
    FPWidthSelector::reuseableWidthSelector()->removeDelegate();
    selectedObject_.reset();
    stretchPoints_.clear();
    splitPoints_.clear();
    // The renderer holds the old plan, so it goes before the plan is replaced and is made anew for
    // the new plan.
    renderer_.reset();
    block_ = std::move(block);
    renderer_ = std::make_unique<FPPlanRenderer>(*block_);
    calculateCameraCentreBoundingRect();
    // The selectors open again on the new plan if their buttons are still selected.
    updateColourSelector();
    updateWidthSelector();
    setNeedsRedraw();
}

bool FPDesignScene::lastPointerWasMouse() const { return AppManager::sharedInstance().lastPointerWasMouse(); }

FPItemButtons* FPDesignScene::itemButtons() { return buttonManager_.get(); }

std::string FPDesignScene::shownButtonsDescription() const { return buttonManager_->describeShownButtons(); }

void FPDesignScene::refreshSelectedItemButtons()
{
    if (auto* item = as<FPSelectablePolygon>(selectedObject()))
        buttonManager_->updateRelevantButtonsWithItem(*item);
}

// After every tap, selection, edit, undo and redo: the selected item's menu shows its state first,
// so that the hint and the undo buttons see the menu as it now is.
void FPDesignScene::evaluateButtonLogic()
{
    refreshSelectedItemButtons();
    buttonManager_->evaluateButtonLogic();
    setNeedsRedraw();
}

void FPDesignScene::showUndoRedoInfoMessage(const std::string& text, std::int64_t sourceButtonID)
{
    auto label = std::make_shared<KTLabelTTF>(text, FPUtilities::TTFFontNameBold(),
                                              FPUtilities::universalSizeFromiPadSize(kUndoMessageFontSize),
                                              SHColour::black());
    const CGSize view = SHDirector::sharedDirector().winSize();
    FPButton* button = buttonManager_->getButtonWithID(sourceButtonID);
    // A missing or disabled button leaves the message in the middle of the screen.
    if (button && button->state() != FPButtonStateDisabled) {
        // Beside the button, on the side towards the middle of the screen.
        const CGPoint at = button->position();
        const bool leftHalf = at.x < view.width / 2;
        label->setAnchorPoint({leftHalf ? 0.0 : 1.0, 0.5});
        // Worked: a button 60 points wide puts the message 36 points from its centre.
        const double gap = button->scaledWidth() * 0.6;
        label->setPosition({at.x + (leftHalf ? gap : -gap), at.y});
    } else {
        label->setPosition({view.width / 2, view.height / 2});
    }
    // On a soft patch of the ground's colour, so that it reads over the plan.
    const CGSize size = label->scaledContentSize();
    const double padding = std::round(FPUtilities::universalSizeFromiPadSize(8));
    const KTPlatformColour ground = block_->groundColourRGBA().color();
    // The backdrop is the ground colour at full alpha and is then faded to 0.85 through the node.
    auto backdrop = std::make_shared<KTNode>(SHColourLayer::layerWithColour(
        SHColour {ground.red, ground.green, ground.blue, 1}, CGSize {size.width + 2 * padding, size.height + 2 * padding}));
    backdrop->setAnchorPoint({0.5, 0.5});
    backdrop->setPosition(label->positionOfNormalisedNodeX(0.5, 0.5));
    backdrop->setAlpha(0.85);
    // Both wait, then fade out and destroy themselves.
    for (const auto& node : {backdrop, std::static_pointer_cast<KTNode>(label)}) {
        node->delayByDuration(kUndoMessageShowSeconds);
        node->premade_fadeToAlpha(0, kUndoMessageFadeSeconds, KTPathPlaybackEaseIn, KTPathFinishedActionDestroyNode);
    }
    nodeManagerTop()->addKTNode(backdrop, kUndoMessageZ);
    nodeManagerTop()->addKTNode(label, kUndoMessageZ + 1);
}

// Nothing is lost to a crash: the plan as the history now holds it is written in the background.
void FPDesignScene::planWasChanged(const std::shared_ptr<const KTPlistDictionary>& dictionary)
{
    setNeedsRedraw();
    unsavedChanges_ = true;
    // The background writer gets the plan only once the original file, if due, has been moved
    // aside.
    if (autosaver_ && movePlanFileAsideIfDue())
        autosaver_->planChanged(dictionary);
}

// One alert for each run of failed background writes; the writer keeps trying meanwhile.
void FPDesignScene::reportFailedWrites()
{
    if (autosaver_ && autosaver_->takeWriteFailure())
        FPPopupManager::showAlertWithTitle("Cannot Save",
                                           "The plan could not be written to its file " + whyAWriteFails() +
                                               ". Tessaly keeps trying.");
}

// ---- What the buttons ask of the editor ---------------------------------------------------------------------------------------------

bool FPDesignScene::canUndo() const { return const_cast<FPUndoRedo&>(undoRedo_).undoManager().canUndo(); }

bool FPDesignScene::canRedo() const { return const_cast<FPUndoRedo&>(undoRedo_).undoManager().canRedo(); }

void FPDesignScene::removeColourAndWidthSelectors() { setCurrentUserSelector(nullptr); }

void FPDesignScene::updateFloorInfoUI()
{
    // Checked because the hint panel is made partway through construction.
    if (hintAndFloorInfo_)
        hintAndFloorInfo_->updateFloorInfoUI();
}

void FPDesignScene::updateHintWithMaskEnabled(bool maskEnabled)
{
    if (hintAndFloorInfo_)
        hintAndFloorInfo_->updateHintConfigLazily(buttonManager_->currentHintLabelConfigWithMaskEnabled(maskEnabled), true);
}

QVVector2 FPDesignScene::initialPanPointOpenGL() const { return panStartOpenGL_; }

bool FPDesignScene::hintsDisabled() const { return AppManager::sharedInstance().hintsDisabled(); }

// ---- Drawing ----------------------------------------------------------------------------------------------------------------------------

void FPDesignScene::drawAnnotationOnSelectedObject()
{
    std::shared_ptr<FPPolygon> selected = selectedObject();
    if (!selected)
        return;
    FPButtonManager& buttons = *buttonManager_;
    const KTOpenGLCamera& camera = *screenCamera_;
    // The symbols are scaled to the selected item.
    const double scaler = selected->symbolsSizeScalingFactor();
    const QVVector2 centre = camera.cartesianViewportPointFromOpenGLPoint(KTVector2(selected->coordsOfCentreOpenGL())).vector2();
    if (buttons.buttonGroupCOPY().anyButtonIsSelected())
        symbols_->openGLDrawCopyAtScreenPoint(centre, scaler);
    auto* rotatable = as<FPRotatablePolygon>(selected);
    if (rotatable && buttons.buttonGroupROTATE().anyButtonIsSelected()) {
        if (rotatable->rotationInProgress()) {
            // The finger's screen point is where the pan began plus its translation so far.
            const QVVector2 finger {mostRecentTouchPoint_.x + currentPanTranslationScreen_.x(),
                                   mostRecentTouchPoint_.y + currentPanTranslationScreen_.y()};
            symbols_->openGLDrawRotateDuringRotationAtScreenPoint(centre, scaler, finger, userRotation_);
        } else {
            symbols_->openGLDrawRotateAtScreenPoint(centre, scaler);
        }
    }
    auto* stretchable = as<FPStretchablePolygon>(selected);
    // These markers are hidden while the item is being moved.
    if (stretchable && !stretchable->moveInProgress()) {
        if (buttons.buttonGroupSTRETCH().anyButtonIsSelected())
            FPPlanRenderer::drawStretchAnnotations(*stretchable, stretchPoints_, *symbols_, *reusabledDistanceAnnotation_,
                                                   camera);
        if (buttons.buttonGroupSPLIT().anyButtonIsSelected())
            for (const FPSplitPoint& marker : splitPoints_)
                symbols_->openGLDrawSplitAtScreenPoint(camera.cartesianViewportPointFromOpenGLPoint(marker.position()).vector2(),
                                                       scaler, !marker.removable());
    }
    auto* room = as<FPRoom>(selected);
    if (room && !room->moveInProgress() && buttons.buttonGroupVISIBILITY().anyButtonIsSelected()) {
        const auto& vertices = room->polygon().polygonVertices();
        // Each edge gets a marker at both ends, turned along the edge, and its start vertex gets a
        // vertex marker. The last edge wraps round to the first vertex.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const KTVector2& a = vertices[i];
            const KTVector2& b = vertices[(i + 1) % vertices.size()];
            const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
            const bool visible = room->wallIsVisibileAtIndex(static_cast<std::int64_t>(i));
            const QVVector2 at = camera.cartesianViewportPointFromOpenGLPoint(a).vector2();
            const QVVector2 next = camera.cartesianViewportPointFromOpenGLPoint(b).vector2();
            symbols_->openGLDrawVisibilityEdgeMarkerAtScreenPoint(at, scaler, angle, visible, true);
            symbols_->openGLDrawVisibilityEdgeMarkerAtScreenPoint(next, scaler, angle, visible, false);
            symbols_->openGLDrawVisibilityVertexMarkerAtScreenPoint(at, scaler);
        }
    }
}

void FPDesignScene::drawButtonMask()
{
    if (KTVerts* mask = buttonManager_->globalMaskVerts())
        mask->drawVerts();
}

