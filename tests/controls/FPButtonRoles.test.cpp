/*
 * Tests that keep the static button role table in step with the buttons plist in the app bundle
 * and with the manager's button groups. fileButtons walks the plist from three root dictionaries,
 * recursing through ChildrenButtons, and records each ButtonID with whether it is pannable. The
 * tests check coverage both ways between file buttons, role rows and the named ID constants, and
 * that each ID has one row. They also check undo names per action, the floor slot to button
 * mapping, group membership by action, and that each manager group lists the table's IDs in table
 * order.
 */
#include "controls/FPButtonRoles.hpp"

#include "ButtonTestSupport.hpp"
#include "controls/FPItemCatalogue.hpp"
#include "plan/FPBlock.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

// The role table and "ButtonsData.plist" describe the same buttons from two sides (what they do,
// and how they look): these tests keep the two in step.

namespace {

// Keyed by ID in a map. A duplicate ID in the file collapses to one entry, and the last one
// visited sets pannable.
struct FileButton {
    bool pannable = false;
};

void collect(const KTPlistDictionary& button, std::map<std::int64_t, FileButton>& out)
{
    std::int64_t id = 0;
    // An entry with no ButtonID, or one that is not an integer, records nothing, but its children
    // below are still walked.
    if (const KTPlistValue* value = button.find("ButtonID"); value && value->numberAsInteger(id)) {
        const std::string* pannable = button.string("Pannable");
        // Only the exact string "yes" counts. A missing key or any other string gives false.
        out[id].pannable = pannable && *pannable == "yes";
    }
    // Depth-first: a button is recorded before its children, and children that are not
    // dictionaries are skipped.
    if (const KTPlistArray* children = button.array("ChildrenButtons"))
        for (const KTPlistValue& child : *children)
            if (const KTPlistDictionary* d = child.asDictionary())
                collect(*d, out);
}

std::map<std::int64_t, FileButton> fileButtons()
{
    std::map<std::int64_t, FileButton> out;
    auto data = KTStorage::readPlistWithFilename(FPButtonManager::kButtonsDataFilename, KTStorageDirectoryAppBundle);
    // An unreadable file yields an empty map. Each test that uses it asserts the map is not empty,
    // so a missing file fails instead of passing with nothing checked.
    if (!data)
        return out;
    // Roots absent from the file are skipped, so the map holds only buttons under the roots found.
    for (const char* root : {"MasterButton", "MasterFloorEditButton", "MasterUndoRedoButton"})
        if (const KTPlistDictionary* d = data->dictionary(root))
            collect(*d, out);
    return out;
}

std::vector<std::int64_t> idsOf(const FPButtonGroup& group)
{
    std::vector<std::int64_t> ids;
    // References whose button no longer exists are skipped, so the list holds only live buttons,
    // in the group's own order.
    for (const FPWeakButtonReference& reference : group.weakButtonReferences())
        if (auto button = reference.weakButton())
            ids.push_back(button->buttonID());
    return ids;
}

} // namespace

TEST(ButtonRoles, EveryButtonOfTheFileHasARoleAndOnlyCatalogueButtonsArePannable)
{
    std::map<std::int64_t, FileButton> buttons = fileButtons();
    ASSERT_FALSE(buttons.empty());
    for (const auto& [id, button] : buttons) {
        const FPButtonRole* role = FPButtonRoles::roleOfButtonID(id);
        ASSERT_TRUE(role) << "button " << id << " of the file has no role";
        // Pannable exactly when the role creates an item. A pannable button of any other action
        // fails, and so does a catalogue button that is not pannable.
        EXPECT_EQ(button.pannable, role->action == FPButtonAction::CreateItem) << "button " << id;
    }
    // The reverse direction: each button ID the item catalogue uses must be present in the file.
    for (std::int64_t id : FPItemCatalogue::allButtonIDs())
        EXPECT_TRUE(buttons.count(id)) << "catalogue item " << id << " has no button";
}

TEST(ButtonRoles, EachIDHasOneRowAndUnknownIDsNone)
{
    std::set<std::int64_t> seen;
    for (const FPButtonRole& role : FPButtonRoles::allRoles())
        EXPECT_TRUE(seen.insert(role.buttonID).second) << role.buttonID << " has two rows";
    // IDs with no row, including zero and a negative, must look up to nullptr and not to some
    // default role.
    for (std::int64_t id : {0, 2006, 99999, -10})
        EXPECT_EQ(FPButtonRoles::roleOfButtonID(id), nullptr) << id;
    EXPECT_EQ(FPButtonRoles::roleOfButtonID(805)->action, FPButtonAction::StartExport);
    EXPECT_EQ(FPButtonRoles::roleOfButtonID(1006)->undoObject, "ROOM SURFACE");
    // A toggle row gives a different undo name for on and off.
    const FPButtonRole& snap = *FPButtonRoles::roleOfButtonID(29005);
    EXPECT_EQ(snap.undoActionTurning(true), "TURN ON SNAP");
    EXPECT_EQ(snap.undoActionTurning(false), "TURN OFF SNAP");
    // A row with no off name returns the same name whichever way it turns.
    EXPECT_EQ(FPButtonRoles::roleOfButtonID(700)->undoActionTurning(false), "COPY") << "a fixed name either way";
}

// The other way round: no row, and no named constant, names a button the file lacks.
TEST(ButtonRoles, EveryRowAndEveryNamedIDIsAButtonOfTheFile)
{
    std::map<std::int64_t, FileButton> buttons = fileButtons();
    ASSERT_FALSE(buttons.empty());
    for (const FPButtonRole& role : FPButtonRoles::allRoles())
        EXPECT_TRUE(buttons.count(role.buttonID)) << "the row of " << role.buttonID << " names no button";
    // Building a set from kAll drops repeats, so a size smaller than kAll means one ID has two
    // names.
    std::set<std::int64_t> named(std::begin(FPButtonID::kAll), std::end(FPButtonID::kAll));
    EXPECT_EQ(named.size(), std::size(FPButtonID::kAll)) << "two names for one ID";
    for (const auto& [id, button] : buttons)
        EXPECT_TRUE(named.count(id)) << "button " << id << " has no named constant: run tools/buttons/buttons_data.py";
    for (std::int64_t id : named)
        EXPECT_TRUE(buttons.count(id)) << id;
}

// Every button that makes an edit names it for the undo message; the others name none.
TEST(ButtonRoles, EditsHaveUndoNamesAndToggleNamesComeInPairs)
{
    using A = FPButtonAction;
    // The actions that change the plan. Each row of one of these must have an undo name, and every
    // other row must have none.
    const std::set<A> edits {A::ImportSketch, A::NewFloor, A::CopyFloor, A::MoveFloor, A::MirrorFloorVertical,
                             A::MirrorFloorHorizontal, A::DeleteFloor, A::CreateItem, A::CopyTool, A::RotateTool,
                             A::StretchTool, A::SplitTool, A::VisibilityTool, A::CycleRoomSurface, A::DeleteItem,
                             A::MoveLabelTool, A::ToggleRoomName, A::RenameRoom, A::ToggleRoomSize, A::FlipHorizontal,
                             A::FlipVertical, A::ToggleSnap, A::FlipParallel, A::FlipPerpendicular, A::ToggleFill,
                             A::ToggleArrowheadFront, A::ToggleArrowheadBack, A::EditText};
    // A subset of the edits. Only these rows carry a second, off undo name.
    const std::set<A> toggles {A::ToggleRoomName, A::ToggleRoomSize, A::ToggleSnap, A::ToggleFill,
                               A::ToggleArrowheadFront, A::ToggleArrowheadBack};
    for (const FPButtonRole& role : FPButtonRoles::allRoles()) {
        SCOPED_TRACE(role.buttonID);
        // Both directions at once: a non-empty name without the action fails, and the action
        // without a name fails.
        EXPECT_EQ(!role.undoAction.empty(), edits.count(role.action) == 1);
        EXPECT_EQ(!role.undoActionOff.empty(), toggles.count(role.action) == 1);
    }
}

TEST(ButtonRoles, FloorButtonsAndSlotsMapBothWays)
{
    // The slots from Land through Sketch are walked as consecutive integers. Each maps to a
    // SelectFloor button and back to itself.
    for (std::int64_t slot = FPFloorSlotLand; slot <= FPFloorSlotSketch; ++slot) {
        const std::int64_t id = FPButtonRoles::buttonIDOfFloorSlot(slot);
        EXPECT_EQ(FPButtonRoles::roleOfButtonID(id)->action, FPButtonAction::SelectFloor) << slot;
        EXPECT_EQ(FPButtonRoles::floorSlotOfButtonID(id), slot);
    }
    // Slots outside that range, None and 8, map to ID 0, and a floor button that is not a slot
    // button maps back to None.
    EXPECT_EQ(FPButtonRoles::buttonIDOfFloorSlot(FPFloorSlotNone), 0);
    EXPECT_EQ(FPButtonRoles::buttonIDOfFloorSlot(8), 0);
    EXPECT_EQ(FPButtonRoles::floorSlotOfButtonID(FPButtonID::kNewFloor), FPFloorSlotNone);
}

TEST(ButtonRoles, ToolGroupsHoldOnlyTheirTools)
{
    struct Row {
        const char* name;
        FPButtonGroupFlag group;
        std::set<FPButtonAction> actions;
    };
    const Row rows[] = {
        {"COPY", FPButtonGroupCOPY, {FPButtonAction::CopyTool}},
        {"ROTATE", FPButtonGroupROTATE, {FPButtonAction::RotateTool}},
        {"STRETCH", FPButtonGroupSTRETCH, {FPButtonAction::StretchTool}},
        {"SPLIT", FPButtonGroupSPLIT, {FPButtonAction::SplitTool}},
        {"DELETE", FPButtonGroupDELETE, {FPButtonAction::DeleteItem, FPButtonAction::DeleteFloor}},
        {"THICKNESS", FPButtonGroupTHICKNESS, {FPButtonAction::Slider}},
        {"COLOUR", FPButtonGroupCOLOUR, {FPButtonAction::ColourWheel}},
        {"SNAP", FPButtonGroupSNAP, {FPButtonAction::ToggleSnap}},
        {"TEXT", FPButtonGroupTEXT, {FPButtonAction::RenameRoom, FPButtonAction::EditText}},
        {"EXPORT", FPButtonGroupEXPORT, {FPButtonAction::ToggleExportOption, FPButtonAction::StartExport}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each group must be non-empty, and each of its IDs must have one of the row's actions.
        std::span<const std::int64_t> ids = FPButtonRoles::buttonIDsInGroup(row.group);
        EXPECT_FALSE(ids.empty());
        for (std::int64_t id : ids)
            EXPECT_TRUE(row.actions.count(FPButtonRoles::roleOfButtonID(id)->action)) << id;
        // And every button with that action is in the group.
        for (const FPButtonRole& role : FPButtonRoles::allRoles())
            if (row.actions.count(role.action)) {
                EXPECT_TRUE(role.isInGroup(row.group)) << role.buttonID;
            }
    }
    // Open sliders, colour wheels and the keyboard take the undo buttons' place.
    for (const FPButtonRole& role : FPButtonRoles::allRoles())
        if (role.groups & (FPButtonGroupCOLOUR | FPButtonGroupTHICKNESS | FPButtonGroupTEXT)) {
            EXPECT_TRUE(role.isInGroup(FPButtonGroupDisablesUndoRedo)) << role.buttonID;
        }
}

TEST_F(ButtonTest, TheManagersGroupsAreTheTablesGroupsInTableOrder)
{
    // Built with no scene. The group references below stay bound to this manager for the whole
    // test.
    auto manager = FPButtonManager::withDesignScene(nullptr);
    struct Row {
        const char* name;
        const FPButtonGroup& group;
        FPButtonGroupFlag flag;
    };
    const Row rows[] = {
        {"COPY", manager->buttonGroupCOPY(), FPButtonGroupCOPY},
        {"ROTATE", manager->buttonGroupROTATE(), FPButtonGroupROTATE},
        {"STRETCH", manager->buttonGroupSTRETCH(), FPButtonGroupSTRETCH},
        {"SPLIT", manager->buttonGroupSPLIT(), FPButtonGroupSPLIT},
        {"ROOMLABELMOVE", manager->buttonGroupROOMLABELMOVE(), FPButtonGroupROOMLABELMOVE},
        {"VISIBILITY", manager->buttonGroupVISIBILITY(), FPButtonGroupVISIBILITY},
        {"DELETE", manager->buttonGroupDELETE(), FPButtonGroupDELETE},
        {"THICKNESS", manager->buttonGroupTHICKNESS(), FPButtonGroupTHICKNESS},
        {"COLOUR", manager->buttonGroupCOLOUR(), FPButtonGroupCOLOUR},
        {"FLIPHORIZONTAL", manager->buttonGroupFLIPHORIZONTAL(), FPButtonGroupFLIPHORIZONTAL},
        {"FLIPVERTICAL", manager->buttonGroupFLIPVERTICAL(), FPButtonGroupFLIPVERTICAL},
        {"SNAP", manager->buttonGroupSNAP(), FPButtonGroupSNAP},
        {"TEXT", manager->buttonGroupTEXT(), FPButtonGroupTEXT},
        {"EXPORT", manager->buttonGroupEXPORT(), FPButtonGroupEXPORT},
        {"FLOORSELECTION", manager->buttonGroupFLOORSELECTION(), FPButtonGroupFLOORSELECTION},
        {"FLOORINFO", manager->buttonGroupFLOORINFO(), FPButtonGroupFLOORINFO},
        {"HINTLABEL", manager->buttonGroupHINTLABEL(), FPButtonGroupHINTLABEL},
        {"EnablesUndoRedo", manager->buttonGroupEnablesUndoRedo(), FPButtonGroupEnablesUndoRedo},
        {"DisablesUndoRedo", manager->buttonGroupDisablesUndoRedo(), FPButtonGroupDisablesUndoRedo},
    };
    for (const Row& row : rows) {
        std::span<const std::int64_t> table = FPButtonRoles::buttonIDsInGroup(row.flag);
        // Compared as vectors, so both the members and their order must match the table.
        EXPECT_EQ(idsOf(row.group), std::vector<std::int64_t>(table.begin(), table.end())) << row.name;
    }
    // The hint reads the first selected button of its group in this order.
    EXPECT_EQ(idsOf(manager->buttonGroupHINTLABEL()), (std::vector<std::int64_t>{100, 103, 104, 105, 106, 107, 701}));
    EXPECT_EQ(idsOf(manager->buttonGroupFLOORINFO()), (std::vector<std::int64_t>{601, 602, 603, 604, 605}));
}
