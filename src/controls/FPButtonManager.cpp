/*
 * Builds the app's on-screen button trees from a bundled plist and drives them: their states,
 * their layout, a darkening mask and the hint text. Three root buttons (the main menu, the floor
 * edit menu and undo/redo) own every button, and each lookup by ID searches these roots in turn,
 * so buildTrees must run before any lookup, state change or layout. After a tap,
 * evaluateButtonLogic derives the mask, the floor edit and undo/redo roots and the scene's floor
 * info and hint from the selected buttons and groups. Each frame, update moves the mask alpha
 * along a bezier path. Layout goes through distributeChildren, which picks a placement routine
 * from the parent's distribution method.
 */
#include "controls/FPButtonManager.hpp"

#include "controls/FPButtonRoles.hpp"
#include "controls/FPButtonSceneInterface.hpp"
#include "controls/FPItemCatalogue.hpp"
#include "measurement/FPUnits.hpp"
#include "library/base/KTLog.hpp"
#include "library/colour/KTColour.hpp"
#include "library/device/KTDevice.hpp"
#include "library/geometry/KTBezier.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTStorage.hpp"
#include "library/strings/KTStringUtilities.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using Buttons = std::vector<std::shared_ptr<FPButton>>;

// Parking point for buttons kept out of the layout: the three roots and the children of
// distribution method 0 get it as all three display positions.
constexpr CGPoint kOffScreen{-1000, -1000};
// A pan that starts this close beside a pannable button still drags it out.
constexpr double kPanReach = 50;

// Rectangle edges and centres computed straight from origin and size, so they assume a
// non-negative width and height.
double midX(const CGRect& r) { return r.origin.x + r.size.width / 2; }
double midY(const CGRect& r) { return r.origin.y + r.size.height / 2; }
double maxX(const CGRect& r) { return r.origin.x + r.size.width; }
double maxY(const CGRect& r) { return r.origin.y + r.size.height; }

// Inclusive on all four edges: the rect {0, 0, 10, 10} contains (10, 10).
bool rectContains(const CGRect& r, CGPoint p)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x <= maxX(r) && p.y <= maxY(r);
}

// IDs found in no tree are ignored. Unlike setActivatedOfButtonWithID, this does not mark the item
// menu for redistribution.
void setActivatedWithID(FPButtonManager& manager, std::int64_t buttonID, bool activated)
{
    if (FPButton* button = manager.getButtonWithID(buttonID))
        button->setActivated(activated);
}

void showAlternateTextWithID(FPButtonManager& manager, std::int64_t buttonID, bool alternate)
{
    if (FPButton* button = manager.getButtonWithID(buttonID))
        button->showAlternateLabelText(alternate);
}

// Re-lays out the button's activated children, for example after their activation changed.
void distributeWithID(FPButtonManager& manager, std::int64_t buttonID)
{
    if (FPButton* button = manager.getButtonWithID(buttonID))
        button->distributeActivatedChildren();
}

// The text the button shows, its line breaks as blanks.
std::string shownTextOnOneLine(const FPButton& button)
{
    // Follows whichever label the button currently shows, so hints and descriptions match the
    // screen.
    std::string text = button.showsAlternateText() ? button.alternateText() : button.labelText();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Vertical text: a line break between every character.
std::string verticalText(const std::string& text)
{
    std::string out;
    // Splits by UTF-8 characters, not bytes, so a multi-byte glyph stays whole: "ab" becomes
    // "a\nb", and an empty string stays empty.
    for (const std::string& character : KTStringUtilities::charactersOfUTF8String(text)) {
        if (!out.empty())
            out += '\n';
        out += character;
    }
    return out;
}

} // namespace

// ---- Creation ----------------------------------------------------------------------------------

FPButtonManager::FPButtonManager(FPButtonSceneInterface* designScene) : parentDesignScene_(designScene) {}

// Reads the button layout plist from the app bundle and hands it to the overload below.
std::shared_ptr<FPButtonManager> FPButtonManager::withDesignScene(FPButtonSceneInterface* designScene)
{
    // A missing or unreadable file warns (naming it) and leaves the roots without children.
    return withDesignScene(designScene, KTStorage::readPlistWithFilename(kButtonsDataFilename, KTStorageDirectoryAppBundle));
}

// The manager exists before its trees so that buildTrees can pass this to each new button as its
// manager.
std::shared_ptr<FPButtonManager> FPButtonManager::withDesignScene(FPButtonSceneInterface* designScene,
                                                                  const std::optional<KTPlistDictionary>& buttonsData)
{
    auto manager = std::make_shared<FPButtonManager>(designScene);
    manager->buildTrees(buttonsData);
    return manager;
}

void FPButtonManager::buildTrees(const std::optional<KTPlistDictionary>& buttonsData)
{
    // Starts with the mask fully transparent, so maskIsEnabled is false and disableMask does
    // nothing until enableMask runs.
    globalMaskAlpha_ = 0;
    // A missing plist or missing key gives an empty dictionary, so each of the three roots always
    // exists, even if it has no children.
    auto root = [&](const char* key) {
        const KTPlistDictionary* dictionary = buttonsData ? buttonsData->dictionary(key) : nullptr;
        return FPButton::withDictionary(dictionary ? *dictionary : KTPlistDictionary(), nullptr, this);
    };
    masterButton_ = root("MasterButton");
    masterFloorEditButton_ = root("MasterFloorEditButton");
    masterUndoRedo_ = root("MasterUndoRedoButton");
    // The menu roots are cached only after all three trees are built, since getButtonWithID
    // searches every root.
    cachedHomeMasterButton_ = getButtonWithID(FPButtonID::kHomeMenu);
    cachedRoomEditMasterButton_ = getButtonWithID(FPButtonID::kRoomMenu);
    cachedFitoutEditMasterButton_ = getButtonWithID(FPButtonID::kFitoutMenu);
    cachedOpeningEditMasterButton_ = getButtonWithID(FPButtonID::kOpeningMenu);
    cachedFreedrawShapeBoxEditMasterButton_ = getButtonWithID(FPButtonID::kBoxMenu);
    cachedFreedrawShapeCircleEditMasterButton_ = getButtonWithID(FPButtonID::kCircleMenu);
    cachedFreedrawLineEditMasterButton_ = getButtonWithID(FPButtonID::kLineMenu);
    cachedFreedrawTextEditMasterButton_ = getButtonWithID(FPButtonID::kTextMenu);
    cachedSketchEditMasterButton_ = getButtonWithID(FPButtonID::kSketchMenu);
    // The roots stay parked; only their children are placed on screen.
    for (FPButton* button : {masterButton_.get(), masterFloorEditButton_.get(), masterUndoRedo_.get()})
        button->setDisplayPositionSelected(kOffScreen, kOffScreen, kOffScreen);
    // Lays out every root's activated children and sizes the mask before the first state change
    // below.
    refreshButtonManagerPositions();
    // The home menu opens selected, while the floor edit and undo/redo roots start disabled until
    // evaluateButtonLogic turns them on.
    setState(FPButtonStateSelected, FPButtonID::kHomeMenu);
    masterFloorEditButton_->setState(FPButtonStateDisabled);
    masterUndoRedo_->setState(FPButtonStateDisabled);
    // Filled last, once the trees hold the buttons whose IDs the groups record.
    buildGroups();
}

// Each group takes its IDs in the role table's order, and that order decides which button
// firstSelectedButtonID and namedFirstOffered report.
void FPButtonManager::buildGroups()
{
    // The groups come from the role table, in its order.
    auto add = [](FPButtonGroup& group, FPButtonGroupFlag flag) {
        for (std::int64_t id : FPButtonRoles::buttonIDsInGroup(flag))
            group.addButtonWithID(id);
    };
    add(buttonGroupCOPY_, FPButtonGroupCOPY);
    add(buttonGroupROTATE_, FPButtonGroupROTATE);
    add(buttonGroupSTRETCH_, FPButtonGroupSTRETCH);
    add(buttonGroupSPLIT_, FPButtonGroupSPLIT);
    add(buttonGroupROOMLABELMOVE_, FPButtonGroupROOMLABELMOVE);
    add(buttonGroupVISIBILITY_, FPButtonGroupVISIBILITY);
    add(buttonGroupDELETE_, FPButtonGroupDELETE);
    add(buttonGroupTHICKNESS_, FPButtonGroupTHICKNESS);
    add(buttonGroupCOLOUR_, FPButtonGroupCOLOUR);
    add(buttonGroupFLIPHORIZONTAL_, FPButtonGroupFLIPHORIZONTAL);
    add(buttonGroupFLIPVERTICAL_, FPButtonGroupFLIPVERTICAL);
    add(buttonGroupSNAP_, FPButtonGroupSNAP);
    add(buttonGroupTEXT_, FPButtonGroupTEXT);
    add(buttonGroupEXPORT_, FPButtonGroupEXPORT);
    add(buttonGroupFLOORSELECTION_, FPButtonGroupFLOORSELECTION);
    add(buttonGroupFLOORINFO_, FPButtonGroupFLOORINFO);
    add(buttonGroupHINTLABEL_, FPButtonGroupHINTLABEL);
    add(buttonGroupEnablesUndoRedo_, FPButtonGroupEnablesUndoRedo);
    add(buttonGroupDisablesUndoRedo_, FPButtonGroupDisablesUndoRedo);
}

// ---- Frame and logic ---------------------------------------------------------------------------

void FPButtonManager::update(double deltaSeconds)
{
    // The node manager's own update runs first; the mask animation only runs once a mask path
    // exists.
    KTNodeManager::update(deltaSeconds);
    if (!globalMaskAlphaPath_)
        return;
    globalMaskAlphaPath_->update(deltaSeconds);
    // Only the bezier output's x carries the alpha; y stays 0 at both ends.
    globalMaskAlpha_ = globalMaskAlphaPath_->pathOutput().x;
    // The verts exist once refreshButtonManagerPositions has run, and are recoloured rather than
    // rebuilt each frame.
    if (globalMaskVerts_)
        globalMaskVerts_->setUniformColour(KTColour(QVColour(0, 0, 0, globalMaskAlpha_)));
    // The path is kept after it finishes, so from the first mask change on, every frame asks for a
    // redraw.
    setNeedsRedraw();
}

// Call after the viewport changes: it places each root's activated children again and rebuilds the
// mask to the new view size.
void FPButtonManager::refreshButtonManagerPositions()
{
    masterButton_->distributeActivatedChildren();
    masterFloorEditButton_->distributeActivatedChildren();
    masterUndoRedo_->distributeActivatedChildren();
    calculateMaskVerts();
}

void FPButtonManager::evaluateButtonLogic()
{
    // The order is mask, then selectors, then the floor edit root, then undo/redo, and last the
    // scene's floor info and hint. The hint reads the same mask flag that was just applied.
    bool mask = shouldEnableMask();
    updateMaskAsEnabled(mask);
    // The colour wheel and width slider are removed only when neither the colour group nor the
    // thickness group has a selected button.
    if (!buttonGroupCOLOUR_.anyButtonIsSelected() && !buttonGroupTHICKNESS_.anyButtonIsSelected() && parentDesignScene_)
        parentDesignScene_->removeColourAndWidthSelectors();
    // The floor edit buttons show only while the floors menu is selected.
    masterFloorEditButton_->setState(buttonIsSelectedWithID(FPButtonID::kFloorsMenu) ? FPButtonStateSelected : FPButtonStateDisabled);
    evaluateUndoRedoButtonLogic();
    if (parentDesignScene_) {
        parentDesignScene_->updateFloorInfoUI();
        parentDesignScene_->updateHintWithMaskEnabled(mask);
    }
}

void FPButtonManager::evaluateUndoRedoButtonLogic()
{
    // Without a scene, there is nothing to undo or redo, so the undo/redo root is disabled.
    bool canUndo = parentDesignScene_ && parentDesignScene_->canUndo();
    bool canRedo = parentDesignScene_ && parentDesignScene_->canRedo();
    // The undo/redo root shows only if there is history, some button of the enabling group is
    // selected, and none of the disabling group is. For example, canUndo true and canRedo false
    // give an enabled undo and a disabled redo.
    if ((canUndo || canRedo) && buttonGroupEnablesUndoRedo_.anyButtonIsSelected() &&
        !buttonGroupDisablesUndoRedo_.anyButtonIsSelected()) {
        masterUndoRedo_->setState(FPButtonStateSelected);
        setState(canUndo ? FPButtonStateEnabled : FPButtonStateDisabled, FPButtonID::kUndo);
        setState(canRedo ? FPButtonStateEnabled : FPButtonStateDisabled, FPButtonID::kRedo);
    } else {
        // The undo and redo buttons keep their last states; hiding their root is enough.
        masterUndoRedo_->setState(FPButtonStateDisabled);
    }
}

// ---- Mask --------------------------------------------------------------------------------------

bool FPButtonManager::shouldEnableMask() const
{
    // The mask darkens the plan while any child of the home menu is selected. A missing home menu
    // means no mask.
    FPButton* home = getButtonWithID(FPButtonID::kHomeMenu);
    return home && home->anyChildrenAreSelected();
}

void FPButtonManager::updateMaskAsEnabled(bool enabled)
{
    if (enabled)
        enableMask();
    else
        disableMask();
}

void FPButtonManager::enableMask()
{
    // Starts from the current alpha, so reversing mid-fade carries on from where it is. There is
    // no guard, so each call restarts the fade-in path.
    KTBezier bezier = KTBezier::withStartPoint(QVVector2{globalMaskAlpha_, 0}, QVVector2{kMaskAlpha, 0}, 0.25, 0.5);
    globalMaskAlphaPath_ = std::make_unique<KTPath>(bezier, kMaskDuration, KTPathPlaybackLinear);
}

void FPButtonManager::disableMask()
{
    // Already at zero: nothing to fade out, and the existing path is left alone.
    if (!maskIsEnabled())
        return;
    KTBezier bezier = KTBezier::withStartPoint(QVVector2{globalMaskAlpha_, 0}, QVVector2{0, 0}, 0.25, 0.5);
    globalMaskAlphaPath_ = std::make_unique<KTPath>(bezier, kMaskDuration, KTPathPlaybackLinear);
}

// A residual alpha up to 0.001 counts as off.
bool FPButtonManager::maskIsEnabled() const { return std::fabs(globalMaskAlpha_) > 0.001; }

void FPButtonManager::calculateMaskVerts()
{
    CGRect view = FPUtilities::viewPort();
    globalMaskVerts_ = std::make_unique<KTVerts>();
    // A full-view rectangle anchored at (0, 0), tinted black at the current alpha. It replaces any
    // earlier verts.
    globalMaskVerts_->generateWithRect(CGRect{{0, 0}, view.size}, KTColour(QVColour(0, 0, 0, globalMaskAlpha_)));
}

// ---- Lookup ------------------------------------------------------------------------------------

FPButton* FPButtonManager::getButtonWithID(std::int64_t buttonID) const
{
    // Roots are searched in the order main, floor edit, undo/redo, and the first match wins, so an
    // ID found in two trees resolves to the earlier root. Null roots, before buildTrees, are
    // skipped.
    for (FPButton* root : {masterButton_.get(), masterFloorEditButton_.get(), masterUndoRedo_.get()})
        if (root)
            if (FPButton* found = root->familyMemberButtonWithButtonID(buttonID))
                return found;
    return nullptr;
}

std::int64_t FPButtonManager::getStateOfButtonWithID(std::int64_t buttonID) const
{
    FPButton* button = getButtonWithID(buttonID);
    // An unknown ID reports disabled, so buttonIsSelectedWithID is false for it.
    return button ? button->state() : FPButtonStateDisabled;
}

bool FPButtonManager::buttonIsSelectedWithID(std::int64_t buttonID) const
{
    return getStateOfButtonWithID(buttonID) == FPButtonStateSelected;
}

void FPButtonManager::setState(std::int64_t state, std::int64_t buttonID)
{
    if (FPButton* button = getButtonWithID(buttonID))
        button->setState(state);
}

std::vector<std::shared_ptr<FPButton>> FPButtonManager::getChildrenButtonsOfButtonID(std::int64_t buttonID) const
{
    FPButton* button = getButtonWithID(buttonID);
    // Empty when the ID matches no button.
    return button ? button->childrenButtons() : Buttons{};
}

// ---- Input -------------------------------------------------------------------------------------

std::vector<std::shared_ptr<FPButton>> FPButtonManager::buttonsInOrderAdded() const
{
    // Keeps the node manager's order and drops nodes that are not buttons. Both touch and pan
    // tests depend on this order.
    Buttons buttons;
    for (const auto& node : ktNodes())
        if (auto button = std::dynamic_pointer_cast<FPButton>(node))
            buttons.push_back(button);
    return buttons;
}

FPButton* FPButtonManager::attemptToUseTouchAtPoint(CGPoint point)
{
    // The first button in order added that accepts the touch takes it, and later buttons are not
    // asked.
    for (const auto& button : buttonsInOrderAdded())
        if (button->attemptTouchAtScreenPoint(point))
            return button.get();
    return nullptr;
}

std::string FPButtonManager::describeShownButtons() const
{
    const CGRect view = FPUtilities::viewPort();
    const double height = view.size.height;
    std::string out;
    for (const auto& button : buttonsInOrderAdded()) {
        // Buttons with ID 0 and disabled buttons are left out.
        if (button->buttonID() == 0 || button->state() == FPButtonStateDisabled)
            continue;
        // A selected button is reported where it sits when selected, any other where it sits
        // unselected.
        const CGPoint at = button->state() == FPButtonStateSelected ? button->displayPositionSelected()
                                                                    : button->displayPositionUnselected();
        // Menus whose title rests off the view (the item menus, an open floors tab) are no offer.
        if (!rectContains(view, at))
            continue;
        const std::string text = shownTextOnOneLine(*button);
        char place[64];
        // Coordinates are rounded to whole units, and y is flipped to count down from the view's
        // top. For a view 768 high, a button at y 700 is reported as 68.
        std::snprintf(place, sizeof place, " %.0f %.0f ", at.x, height - at.y);
        // Each line reads "ID state x y text", with the text's line breaks turned to blanks.
        out += std::to_string(button->buttonID()) + " " + std::to_string(button->state()) + place + text + "\n";
    }
    return out;
}

FPButton* FPButtonManager::attemptToUsePanAtPoint(CGPoint point)
{
    FPButton* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const auto& button : buttonsInOrderAdded()) {
        // Only buttons that allow panning compete.
        if (!button->canAttemptPan())
            continue;
        CGRect box = button->boundingBox();
        // A point inside a box wins outright, for the first such button in order added.
        if (rectContains(box, point))
            return button.get();
        // Otherwise a box grown by kPanReach on every side catches the point, and the closest
        // centre wins. For a box 100 by 40 at the origin, the point (-30, 20) lies in the grown
        // box at squared distance 6400 from the centre (50, 20).
        CGRect grown{{box.origin.x - kPanReach, box.origin.y - kPanReach},
                     {box.size.width + 2 * kPanReach, box.size.height + 2 * kPanReach}};
        if (!rectContains(grown, point))
            continue;
        double dx = midX(box) - point.x, dy = midY(box) - point.y;
        // Squared distance is enough to compare which centre is nearest.
        double distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = button.get();
        }
    }
    return nearest;
}

CGPoint FPButtonManager::mostRecentTouchPoint() const
{
    // Without a scene, the origin is returned.
    return parentDesignScene_ ? parentDesignScene_->mostRecentTouchPointV2() : CGPoint{0, 0};
}

// ---- Targets of the plan's refreshes -----------------------------------------------------------

void FPButtonManager::updateFloorButtons(FPBlock& block)
{
    // Runs first so the block picks a floor to edit. The checks below still allow a null floor.
    block.enforceThereIsAFloorBeingEdited();
    FPFloor* floor = block.floorBeingEdited();
    // While a floor is being moved, the floor switching buttons are all withdrawn.
    bool moving = buttonIsSelectedWithID(FPButtonID::kMoveFloor);
    std::size_t floors = block.buildingFloors().size();

    // The floors tab shows the edited floor's name, one character per line.
    if (FPButton* floorsButton = getButtonWithID(FPButtonID::kFloorsMenu))
        floorsButton->setLabelText(verticalText(block.floorAsText(floor)));
    setActivatedWithID(*this, FPButtonID::kLandFloor, !moving);
    setActivatedWithID(*this, FPButtonID::kSketchFloor, !moving);
    // New floor is offered while there are at most four building floors, matching the five floor
    // buttons. With four floors, New floor and Floor 1 to 4 are on, and Floor 5 is off.
    setActivatedWithID(*this, FPButtonID::kNewFloor, floors <= 4 && !moving);
    setActivatedWithID(*this, FPButtonID::kFloor1, floors != 0 && !moving);
    setActivatedWithID(*this, FPButtonID::kFloor2, floors >= 2 && !moving);
    setActivatedWithID(*this, FPButtonID::kFloor3, floors >= 3 && !moving);
    setActivatedWithID(*this, FPButtonID::kFloor4, floors >= 4 && !moving);
    setActivatedWithID(*this, FPButtonID::kFloor5, floors >= 5 && !moving);
    // Re-laid out after the activation changes above, so withdrawn floors leave no gap.
    distributeWithID(*this, FPButtonID::kFloorsMenu);
    if (buttonIsSelectedWithID(FPButtonID::kFloorsMenu)) {
        std::int64_t slot = block.floorSlotBeingEdited();
        // A slot with no floor button gives ID 0, and then no button is selected.
        if (std::int64_t id = FPButtonRoles::buttonIDOfFloorSlot(slot))
            setState(FPButtonStateSelected, id);
    }

    bool land = block.floorBeingEditedIsTheLandFloor();
    bool sketch = block.floorBeingEditedIsTheSketchFloor();
    bool building = block.floorBeingEditedIsABuildingFloor();
    // The catalogues follow the kind of floor: room, furniture and draw on building floors, land
    // on the land floor, sketch on the sketch floor.
    setActivatedWithID(*this, FPButtonID::kRoomCatalogue, building);
    setActivatedWithID(*this, FPButtonID::kFurnitureCatalogue, building);
    setActivatedWithID(*this, FPButtonID::kDrawCatalogue, building);
    setActivatedWithID(*this, FPButtonID::kLandCatalogue, land);
    setActivatedWithID(*this, FPButtonID::kSketchCatalogue, sketch);
    distributeWithID(*this, FPButtonID::kHomeMenu);

    setActivatedWithID(*this, FPButtonID::kCopyFloor, floor && block.canCopyFloor(floor));
    setActivatedWithID(*this, FPButtonID::kMoveFloor, floor && !floor->isEmpty());
    setActivatedWithID(*this, FPButtonID::kMirrorFloorVertical, !sketch);
    setActivatedWithID(*this, FPButtonID::kMirrorFloorHorizontal, !sketch);
    setActivatedWithID(*this, FPButtonID::kFloorWallColour, building);
    setActivatedWithID(*this, FPButtonID::kFloorBelowOpacity, !land);
    setActivatedWithID(*this, FPButtonID::kDeleteFloor, floor && block.canDeleteFloor(floor));
    // The floor edit menu is laid out again after its buttons' activation changed.
    masterFloorEditButton_->distributeActivatedChildren();
}

void FPButtonManager::updateRelevantButtonsWithItem(FPSelectablePolygon& item)
{
    // The item decides which of its buttons apply and calls back into this manager to set them.
    item.updateRelevantButtonsWithButtonManger(*this);
}

void FPButtonManager::showAlternateTextOfButtonWithID(std::int64_t buttonID, bool alternate)
{
    showAlternateTextWithID(*this, buttonID, alternate);
}

void FPButtonManager::setLabelTextOfButtonWithID(std::int64_t buttonID, const std::string& text)
{
    if (FPButton* button = getButtonWithID(buttonID))
        button->setLabelText(text);
}

void FPButtonManager::setActivatedOfButtonWithID(std::int64_t buttonID, bool activated)
{
    // Only a real change marks the item menu for redistribution, so repeated calls with the same
    // value cost nothing.
    FPButton* button = getButtonWithID(buttonID);
    if (!button || button->activated() == activated)
        return;
    button->setActivated(activated);
    itemMenuNeedsDistributing_ = true;
}

// Items ask after every tap; a menu whose offer did not change keeps its buttons (and their slides) as they are.
void FPButtonManager::distributeChildrenOfButtonWithID(std::int64_t buttonID)
{
    // The flag is shared by all menus, so after a change only the first menu asked is re-laid out,
    // and the flag is cleared.
    if (!itemMenuNeedsDistributing_)
        return;
    itemMenuNeedsDistributing_ = false;
    distributeWithID(*this, buttonID);
}

// ---- Hint --------------------------------------------------------------------------------------

namespace {

// The fitout menu's two rows of room types need the height of a view this tall to leave the hint
// room above them.
constexpr double kMinimumViewHeightForFitoutHint = 376;

// A button as hints name it: its shown text on one line, in quotes ("'SPLIT WALL'"), so that a
// hint never names a button the screen does not show.
std::string named(const FPButtonManager& manager, std::int64_t buttonID)
{
    FPButton* button = manager.getButtonWithID(buttonID);
    // A missing button is named as empty quotes.
    return "'" + (button ? shownTextOnOneLine(*button) : std::string()) + "'";
}

// The group's first button on offer (the tool of the menu that is open), as named().
std::string namedFirstOffered(const FPButtonManager& manager, const FPButtonGroup& group)
{
    // Scans in role table order and skips expired references and disabled buttons. "''" comes back
    // when none is on offer.
    for (const FPWeakButtonReference& reference : group.weakButtonReferences())
        if (auto button = reference.weakButton(); button && button->state() != FPButtonStateDisabled)
            return named(manager, button->buttonID());
    return "''";
}

std::optional<std::string> hintOfHintGroupButton(const FPButtonManager& manager, std::int64_t buttonID)
{
    switch (buttonID) {
    // kOptionsMenu and unknown IDs give no text here. An unknown ID is also logged.
    case FPButtonID::kOptionsMenu: return std::nullopt; // handled by the caller: it also moves the hint
    case FPButtonID::kRoomCatalogue: return "HINT: Drag & drop to create a new room.";
    case FPButtonID::kFurnitureCatalogue:
        // On views shorter than kMinimumViewHeightForFitoutHint, the fitout menu shows no hint at
        // all.
        if (FPUtilities::viewPort().size.height < kMinimumViewHeightForFitoutHint)
            return std::nullopt;
        return "HINT: Tap a room type along the top,\nthen drag & drop an item to create it.";
    case FPButtonID::kDrawCatalogue: return "HINT: Drag & drop to create a new freedraw item.";
    case FPButtonID::kLandCatalogue: return "HINT: Drag & drop to create land.";
    case FPButtonID::kSketchCatalogue: return "HINT: Tap to import a new sketch.";
    case FPButtonID::kMoveFloor:
        return "HINT: Drag & drop to move the entire floor.\nTap " + named(manager, FPButtonID::kMoveFloor) + " again when done.";
    default: KTLog::print("WARNING: Unknown hint button ID"); return std::nullopt;
    }
}

std::optional<std::string> hintOfSelectedTool(const FPButtonManager& manager)
{
    // Groups are tried in a fixed priority: copy, rotate, stretch, split, visibility, label move,
    // colour, thickness. The first with a selected button decides.
    if (manager.buttonGroupCOPY().anyButtonIsSelected())
        return "HINT: Drag & drop to create a copy.";
    if (manager.buttonGroupROTATE().anyButtonIsSelected()) {
        if (manager.buttonGroupROTATE().firstSelectedButtonID() == FPButtonID::kRoomRotate)
            return "HINT: Drag & drop around the anchor point to rotate the room.\nDrag the room away from other "
                   "rooms before rotating if it overlaps.";
        return "HINT: Drag & drop around the anchor point to rotate.";
    }
    if (manager.buttonGroupSTRETCH().anyButtonIsSelected()) {
        std::string text = "HINT: Drag & drop any marker to stretch, use mid-edge markers to stretch that edge.\nZoom "
                           "in by pinching for finer adjustments.";
        // The split tool is suggested only when the split group has a button enabled.
        if (manager.buttonGroupSPLIT().anyButtonIsEnabled())
            text += "\nUse the " + namedFirstOffered(manager, manager.buttonGroupSPLIT()) +
                    " tool before stretching to create complex shapes, like 'L'.\nRemove corners by snapping their "
                    "markers onto other corners.";
        return text;
    }
    if (manager.buttonGroupSPLIT().anyButtonIsSelected()) {
        // The wall-splitting button talks of walls; any other split tool talks of edges.
        const char* what = manager.buttonGroupSPLIT().firstSelectedButtonID() == FPButtonID::kRoomSplitWall ? "a wall" : "an edge";
        return std::string("HINT: Tap anywhere along ") + what + " to create a new corner.\nAfter placing a corner, use the " +
               namedFirstOffered(manager, manager.buttonGroupSTRETCH()) +
               " tool to create more complex shapes.\nRemove a corner by tapping on it (green only).";
    }
    if (manager.buttonGroupVISIBILITY().anyButtonIsSelected())
        return "HINT: Tap a wall to hide it.\nUse the " + named(manager, FPButtonID::kRoomSplitWall) +
               " tool before this tool to hide part of a wall.";
    if (manager.buttonGroupROOMLABELMOVE().anyButtonIsSelected())
        return "HINT: Drag & drop to move the room's label.";
    if (manager.buttonGroupCOLOUR().anyButtonIsSelected())
        return "HINT: Adjust by dragging the markers on the HSLA colour wheel:\nHue (outer circle), Saturation (left "
               "arc) and Lightness (right arc).\nThe central marker reflects the chosen color.";
    if (manager.buttonGroupTHICKNESS().anyButtonIsSelected()) {
        // Each slider button gets its own wording, and any other thickness group button gets the
        // generic text.
        switch (manager.buttonGroupTHICKNESS().firstSelectedButtonID()) {
        case FPButtonID::kInternalThickness: return "HINT: Adjust the internal wall thickness by dragging the marker on the slider.";
        case FPButtonID::kExternalThickness: return "HINT: Adjust the external wall thickness by dragging the marker on the slider.";
        case FPButtonID::kCeilingHeight: return "HINT: Adjust the default room ceiling height by dragging the marker on the slider.";
        case FPButtonID::kFloorBelowOpacity: return "HINT: Adjust the opacity of the floor directly below by dragging the marker on the slider.";
        default: return "HINT: Adjust by dragging the marker on the slider.";
        }
    }
    return std::nullopt;
}

bool menuIsOpenWithoutChild(const FPButtonManager& manager, std::int64_t buttonID)
{
    FPButton* menu = manager.getButtonWithID(buttonID);
    // True only when the menu is open and none of its children is selected.
    return menu && menu->state() == FPButtonStateSelected && !menu->anyChildrenAreSelected();
}

} // namespace

std::optional<FPHintConfig> FPButtonManager::currentHintLabelConfigWithMaskEnabled(bool maskEnabled) const
{
    // Hints turned off in the scene mean no hint at all.
    if (parentDesignScene_ && parentDesignScene_->hintsDisabled())
        return std::nullopt;
    FPHintConfig config;
    // Light text is used while the mask darkens the plan.
    config.lightTextColour = maskEnabled;
    // Hints go to the bottom while the export menu is selected, otherwise to the top. The options
    // menu and home menu hints override this below.
    config.hintPosition = buttonIsSelectedWithID(FPButtonID::kExportMenu) ? FPHintPositionBottom : FPHintPositionTop;
    // A missing text passes through as no hint. Otherwise the config is returned with the text
    // set.
    auto with = [&](std::optional<std::string> text) -> std::optional<FPHintConfig> {
        if (!text)
            return std::nullopt;
        config.hintText = std::move(text);
        return config;
    };

    if (std::shared_ptr<FPButton> hintButton = buttonGroupHINTLABEL_.firstSelectedButton()) {
        // A hint group button other than options decides the result alone, even when its hint is
        // empty, so the tool and menu hints below are not consulted.
        if (hintButton->buttonID() != FPButtonID::kOptionsMenu)
            return with(hintOfHintGroupButton(*this, hintButton->buttonID()));
        if (!hintButton->anyChildrenAreSelected()) {
            config.hintPosition = FPHintPositionBottom;
            return with("HINT: While editing, double tap to auto zoom.\nTap once with two fingers simultaneously to "
                        "hide the buttons.");
        }
        // An open option (a wall or ceiling slider, the colour wheel) explains itself with the
        // tool hints below.
    }
    // After the hint group come tool hints, then the room, fitout and opening menus, then the
    // floors menu, and last the home menu's welcome.
    if (std::optional<std::string> tool = hintOfSelectedTool(*this))
        return with(tool);

    // Whether an item is being carried picks between the drag and the placing wording for each
    // item menu.
    bool inTransit = parentDesignScene_ && parentDesignScene_->objectsAreInTransit();
    FPBlock* block = parentDesignScene_ ? parentDesignScene_->block() : nullptr;
    FPFloor* floor = block ? block->floorBeingEdited() : nullptr;
    if (menuIsOpenWithoutChild(*this, FPButtonID::kRoomMenu)) {
        if (!inTransit)
            return with("HINT: Drag & drop to move the room.\nTap " + named(*this, FPButtonID::kRoomStretch) +
                        " to adjust the room's size and shape.\nUse " + named(*this, FPButtonID::kFurnitureCatalogue) +
                        " to add doors, windows and furnishings.");
        // The snapping note appears only when the edited floor already has rooms.
        if (floor && !floor->rooms().empty())
            return with("HINT: Move the room to position it. Release to place.\nPlace rooms against each other; their "
                        "outer walls snap together.\nNote: rooms cannot be placed on top of other rooms.");
        return with("HINT: Move the room to position it. Release to place.");
    }
    if (menuIsOpenWithoutChild(*this, FPButtonID::kFitoutMenu))
        return with(inTransit ? "HINT: Move the fitout item to position it. Release to place."
                              : "HINT: Drag & drop to move the fitout item.");
    if (menuIsOpenWithoutChild(*this, FPButtonID::kOpeningMenu))
        return with(inTransit ? "HINT: Move the opening along a wall to position it. Release to place.\nNote: openings "
                                "can only be placed on a room's wall."
                              : "HINT: Drag & drop along any wall to move the opening.");
    if (buttonIsSelectedWithID(FPButtonID::kFloorsMenu) && block) {
        if (block->floorBeingEditedIsABuildingFloor())
            return with("HINT: Add, copy and edit floors here.\nTap a floor to select it.");
        if (block->floorBeingEditedIsTheLandFloor())
            return with("HINT: Add a block of land here.");
        if (block->floorBeingEditedIsTheSketchFloor())
            return with("HINT: Sketches allow you to trace any image.");
    }
    // The home hints need an open home menu with no child selected, and an edited floor. They sit
    // mid-screen.
    if (menuIsOpenWithoutChild(*this, FPButtonID::kHomeMenu) && block && floor) {
        config.hintPosition = FPHintPositionMiddle;
        // The welcome shows only on a building floor of an entirely empty block.
        if (block->floorBeingEditedIsABuildingFloor() && block->blockIsCompletelyEmpty())
            return with("Welcome to " + FPUtilities::appName() +
                        "!\nReady to create your dream home?\nTap " + named(*this, FPButtonID::kRoomCatalogue) +
                        " to get started.");
        if (block->floorBeingEditedIsTheLandFloor() && floor->isEmpty())
            return with("Tap " + named(*this, FPButtonID::kLandCatalogue) + " to add land.");
        if (block->floorBeingEditedIsTheSketchFloor() && floor->isEmpty())
            return with("Tap " + named(*this, FPButtonID::kSketchCatalogue) +
                        " to import a sketch.\nImported sketches can be traced on all floors.");
    }
    return std::nullopt;
}

// ---- Catalogue -------------------------------------------------------------------------------

std::shared_ptr<FPMoveablePolygon> FPButtonManager::newItemFromButtonID(std::int64_t buttonID) const
{
    // Without a scene, the item is made with a null floor at the zero point. Otherwise it goes on
    // the edited floor at the pan's starting point, in the user's units.
    FPBlock* block = parentDesignScene_ ? parentDesignScene_->block() : nullptr;
    FPFloor* floor = block ? block->floorBeingEdited() : nullptr;
    QVVector2 point = parentDesignScene_ ? parentDesignScene_->initialPanPointOpenGL() : QVVector2{};
    return FPItemCatalogue::newItemFromButtonID(buttonID, point, floor, FPUserUnits::units());
}

std::vector<std::shared_ptr<FPMoveablePolygon>> FPButtonManager::newSecondaryItemsFromButtonID(
    std::int64_t, const FPMoveablePolygon*) const
{
    return {};
}

// Placed like newItemFromButtonID, but without the user's units.
std::shared_ptr<FPFreedrawShapeBox> FPButtonManager::kitchenBenchWithButtonID(std::int64_t buttonID) const
{
    FPBlock* block = parentDesignScene_ ? parentDesignScene_->block() : nullptr;
    FPFloor* floor = block ? block->floorBeingEdited() : nullptr;
    QVVector2 point = parentDesignScene_ ? parentDesignScene_->initialPanPointOpenGL() : QVVector2{};
    return FPItemCatalogue::kitchenBenchWithButtonID(buttonID, point, floor);
}

// ---- Layout ------------------------------------------------------------------------------------

void FPButtonManager::distributeChildren(const Buttons& children, FPButton& parent)
{
    // n feeds the left edge layout: two columns from six children on, staggered up to nine. Seven
    // children give a staggered pair of columns, and ten give plain rows of two.
    std::size_t n = children.size();
    switch (parent.childrenDistributionMethod()) {
    case 0: distribution_offScreen(children); return;
    // Two cases are written with button ID constants and match when the method number equals that
    // constant's value.
    case FPButtonID::kMainMenu: distribution_homeButtons(children); return;
    case 2: distribution_placeButtonsOnLeftEdge(children, n >= 6, n <= 9); return;
    case 3: distribution_alignAlongHorizontalEdge(children, parent.reverseChildren(), true); return;
    case 4: distribution_alignVertical(children, parent); return;
    case 5: distribution_alignHorizontal(children, true, parent); return;
    case 6: distribution_alignAlongHorizontalEdge(children, parent.reverseChildren(), false); return;
    // Stacks beside the parent, in two columns when there are more than two children.
    case 8: distribution_placeButtonsRelative(children, n > 2, true, parent); return;
    case 9: distribution_alignHorizontal(children, false, parent); return;
    case 11: distribution_centredOneColumnGrid(children, false); return;
    case 12: distribution_centredOneColumnGrid(children, true); return;
    case FPButtonID::kRoomMenu: distribution_grid(children, true, true, true, parent); return;
    case 23: distribution_grid(children, true, false, false, parent); return;
    case 32: distribution_grid(children, false, true, false, parent); return;
    // An unknown method is logged with the parent's label, and the children keep their old
    // positions.
    default: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(parent.childrenDistributionMethod()));
        KTLog::print(std::string("WARNING: Unknown button distribution method (") + buffer + ") for button '" +
                     parent.labelText() + "'.\n");
        return;
    }
    }
}

void FPButtonManager::distribution_offScreen(const Buttons& buttons)
{
    for (const auto& button : buttons)
        button->setDisplayPositionSelected(kOffScreen, kOffScreen, kOffScreen);
}

void FPButtonManager::distribution_homeButtons(const Buttons& buttons)
{
    // Fixed slots, in order: top left, top centre, top right, bottom centre, bottom left and
    // bottom right. The larger y is the top. Insets are 1.6 times larger on devices other than
    // phones.
    CGRect safe = FPUtilities::viewPortSafeArea();
    bool phone = KTDevice::isPhone();
    double insetX = phone ? 44 : 70.4, insetY = phone ? 22 : 35.2;
    double left = safe.origin.x + insetX, right = maxX(safe) - insetX, centre = midX(safe);
    double top = maxY(safe) - insetY, bottom = safe.origin.y + insetY;
    const CGPoint corners[] = {{left, top}, {centre, top}, {right, top}, {centre, bottom}, {left, bottom}, {right, bottom}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Buttons past the sixth are logged and left unplaced.
        if (i >= std::size(corners)) {
            KTLog::print("WARNING: Too many home buttons - there is a problem with the file ButtonsData.plist.");
            continue;
        }
        buttons[i]->setDisplayPositionSelected(corners[i], corners[i], corners[i]);
    }
}

void FPButtonManager::distribution_centredOneColumnGrid(const Buttons& buttons, bool reversedY)
{
    if (buttons.empty())
        return;
    // Spacing uses the first button's height for all, and each row is centred across the view
    // width.
    double h = buttons.front()->scaledHeight();
    double x = FPUtilities::viewPort().size.width / 2;
    std::int64_t n = std::int64_t(buttons.size());
    for (std::int64_t i = 0; i < n; ++i) {
        double y = KTUtilities::positionOfObjectWithIndex(i, n, h, 0.5, 0.5, false, reversedY);
        // Sets a single display position rather than the selected, unselected and slide-origin
        // set.
        buttons[std::size_t(i)]->setDisplayPosition({x, y});
    }
}

void FPButtonManager::distribution_grid(const Buttons& buttons, bool autoGridPositions, bool cameFromLeftEdge,
                                        bool cameFromTopEdge, const FPButton& parentButton)
{
    if (buttons.empty())
        return;
    auto cellOf = [&](std::size_t i) {
        const FPButton& b = *buttons[i];
        // Auto placement puts each child in its own column on row 0. Otherwise, each button's own
        // grid cell is used.
        return autoGridPositions ? std::pair<std::int64_t, std::int64_t>{std::int64_t(i), 0}
                                 : std::pair<std::int64_t, std::int64_t>{b.gridX(), b.gridY()};
    };
    // A grid inside a grid shares its parent's extent, so the two line up.
    std::int64_t extentX = 0, extentY = 0;
    std::shared_ptr<FPButton> grandparent = parentButton.parentButton();
    // A parent and grandparent both on method 32 make the parent's own cell count toward the
    // extent, clamped to zero or more.
    if (parentButton.childrenDistributionMethod() == 32 && grandparent && grandparent->childrenDistributionMethod() == 32) {
        extentX = std::max<std::int64_t>(0, parentButton.gridX());
        extentY = std::max<std::int64_t>(0, parentButton.gridY());
    }
    // The extent is the largest column and row used. Three auto children give extentX 2, so three
    // columns in one row.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto [cx, cy] = cellOf(i);
        extentX = std::max(extentX, cx);
        extentY = std::max(extentY, cy);
    }
    // Cell size comes from the first child.
    double w = buttons.front()->scaledWidth(), h = buttons.front()->scaledHeight();
    CGPoint origin = parentButton.displayPositionSelected();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        FPButton& button = *buttons[i];
        auto [cx, cy] = cellOf(i);
        double x = KTUtilities::positionOfObjectWithIndex(cx, extentX + 1, w, 0.5, 0.5, true, false);
        // Double popups shift right by half a cell, rounded.
        if (button.type() == FPButtonTypeDoublePopup)
            x += std::round(w / 2);
        double y = KTUtilities::positionOfObjectWithIndex(cy, extentY + 1, h, 0.5, 0.5, false, true);
        // Slide time grows with distance from the corner the grid opens from. From the left and
        // top, cell (3, 4) slides for the base time plus five stagger steps. From the right,
        // columns count back from extentX.
        double dx = double(cameFromLeftEdge ? cx : extentX - cx);
        double dy = double(cameFromTopEdge ? cy : extentY - cy);
        button.setSlideDuration(FPButton::kSlideDuration + FPButton::kStaggerStep * std::hypot(dx, dy));
        // Every child slides out from the parent's selected position.
        button.setDisplayPositionSelected({x, y}, {x, y}, origin);
    }
}

void FPButtonManager::distribution_placeButtonsOnLeftEdge(const Buttons& buttons, bool twoColumn, bool stagger)
{
    CGRect safe = FPUtilities::viewPortSafeArea();
    // The stack hangs off the safe area's left edge at its vertical middle, and each button slides
    // from its own place, so it does not travel.
    distribution_stackButtons(buttons, {safe.origin.x, midY(safe)}, false, twoColumn, stagger, false, {});
}

void FPButtonManager::distribution_placeButtonsRelative(const Buttons& buttons, bool twoColumn, bool stagger,
                                                        const FPButton& referenceButton)
{
    CGPoint selected = referenceButton.displayPositionSelected();
    // The reference is the parent's right edge at its centre height.
    CGPoint reference{selected.x + referenceButton.scaledWidth() / 2, selected.y};
    // With exactly two children, the reference drops half a height, so the pair sits at +h/2 and
    // -h/2 around the parent's centre.
    if (buttons.size() == 2)
        reference.y -= referenceButton.scaledHeight() / 2;
    distribution_stackButtons(buttons, reference, true, twoColumn, stagger, true, reference);
}

// The middle child (index n / 2) is centred on the reference height, earlier ones above it. The
// stack's left edge is a small gap right of the reference point (the same for both callers; the
// relative flag says only where the point came from).
void FPButtonManager::distribution_stackButtons(const Buttons& buttons, CGPoint referencePosition, bool relative,
                                                bool twoColumn, bool stagger, bool useSlideOriginPosition,
                                                CGPoint slideOriginPosition)
{
    if (buttons.empty())
        return;
    std::int64_t n = std::int64_t(buttons.size());
    std::int64_t middle = n / 2;
    // The gap is 4 on phones and 8 elsewhere.
    double edge = referencePosition.x + (KTDevice::isPhone() ? 4 : 8);
    // Row height comes from the first child, while each button's own width sets its x.
    double h = buttons.front()->scaledHeight();
    for (std::int64_t i = 0; i < n; ++i) {
        FPButton& button = *buttons[std::size_t(i)];
        double w = button.scaledWidth();
        // A child whose index parity differs from the middle child's goes to the second column, so
        // the middle child is always in the first column.
        bool secondColumn = twoColumn && (i % 2) != (middle % 2);
        double x = edge + (secondColumn ? 1.5 * w : 0.5 * w);
        std::int64_t steps = i - middle;
        double y;
        if (!twoColumn)
            y = referencePosition.y - double(steps) * h;
        else if (stagger)
            y = referencePosition.y - double(steps) * h / 2;
        else {
            // Rows of two in list order (children 0 and 1, 2 and 3, ...), the middle child's row
            // on the reference height.
            y = referencePosition.y - double(i / 2 - middle / 2) * h;
        }
        CGPoint place{x, y};
        // Relative stacks slide out from the reference point; the others appear in place.
        button.setDisplayPositionSelected(place, place, useSlideOriginPosition ? slideOriginPosition : place);
    }
}

void FPButtonManager::distribution_alignAlongHorizontalEdge(const Buttons& buttons, bool reversed, bool bottomEdge)
{
    if (buttons.empty())
        return;
    // Reversing works on a copy, and the caller's order is kept.
    Buttons ordered(buttons);
    if (reversed)
        ordered.assign(buttons.rbegin(), buttons.rend());
    CGRect view = FPUtilities::viewPort();
    double inset = KTDevice::isPhone() ? 64 : 128;
    // The row is inset 64 on phones and 128 elsewhere from the view's bottom or top.
    double y = bottomEdge ? view.origin.y + inset : maxY(view) - inset;
    double w = ordered.front()->scaledWidth();
    // Centred on the view width with first-child spacing. Three buttons 60 wide in a view 1024
    // wide sit at x 452, 512 and 572.
    double x0 = view.size.width / 2 - w * double(ordered.size() - 1) / 2;
    // The first child's parent is the slide origin for all of them. Without a parent, each button
    // appears in place.
    std::shared_ptr<FPButton> parent = ordered.front()->parentButton();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        CGPoint place{x0 + double(i) * w, y};
        CGPoint origin = parent ? parent->displayPositionSelected() : place;
        ordered[i]->setDisplayPositionSelected(place, place, origin);
    }
}

void FPButtonManager::distribution_alignVertical(const Buttons& buttons, const FPButton& referenceButton)
{
    CGPoint origin = referenceButton.displayPositionSelected();
    // Steps are eight units shorter than the parent's height, so neighbours overlap slightly. The
    // first child sits one step from the parent, toward larger y.
    double step = referenceButton.scaledHeight() - 8;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CGPoint place{origin.x, origin.y + double(i + 1) * step};
        buttons[i]->setDisplayPositionSelected(place, place, origin);
    }
}

void FPButtonManager::distribution_alignHorizontal(const Buttons& buttons, bool leftToRight,
                                                   const FPButton& referenceButton)
{
    CGPoint origin = referenceButton.displayPositionSelected();
    // Negative steps lay the row out leftward. The first child sits one parent width away.
    double step = referenceButton.scaledWidth() * (leftToRight ? 1 : -1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CGPoint place{origin.x + double(i + 1) * step, origin.y};
        buttons[i]->setDisplayPositionSelected(place, place, origin);
    }
}

void FPButtonManager::distribution_specialDistributionMethodButton(FPButton& button)
{
    CGRect safe = FPUtilities::viewPortSafeArea();
    CGRect view = FPUtilities::viewPort();
    double w = button.scaledWidth(), h = button.scaledHeight();
    switch (button.buttonID()) {
    // Selected, the floors tab hides half a width past the view's left edge. Unselected, and as
    // slide origin, it sits against the safe area's left edge.
    case FPButtonID::kFloorsMenu: {
        CGPoint unselected{safe.origin.x + w / 2, midY(safe)};
        button.setDisplayPositionSelected({view.origin.x - w / 2, midY(safe)}, unselected, unselected);
        return;
    }
    case FPButtonID::kUndo: {
        CGPoint place{maxX(safe) - w / 2, midY(safe)};
        button.setDisplayPositionSelected(place, place, place);
        return;
    }
    case FPButtonID::kRedo: {
        // Redo sits one button height below undo at the safe area's right edge.
        CGPoint place{maxX(safe) - w / 2, midY(safe) - h};
        button.setDisplayPositionSelected(place, place, place);
        return;
    }
    case FPButtonID::kInfoTab: {
        CGPoint unselected{maxX(safe) - w / 2, midY(safe)};
        // The mirror image of the floors tab, hidden past the view's right edge when selected.
        button.setDisplayPositionSelected({maxX(view) + w / 2, midY(safe)}, unselected, unselected);
        return;
    }
    default:
        // Any other button is logged and keeps its positions.
        KTLog::print("WARNING: Unknown special button - button was not distributed.");
        return;
    }
}
