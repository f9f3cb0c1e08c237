/*
 * Tests the button trees read from the shipped ButtonsData.plist and the manager that drives them.
 * A file-level check walks the three root trees and counts every ButtonID. The ShippedButtons
 * fixture builds a manager from the shipped file against a RecordingButtonScene, whose counters
 * and undo/redo flags the tests read and set. Most tests select a button with setState, call
 * evaluateButtonLogic, evaluateUndoRedoButtonLogic, updateFloorButtons or
 * updateRelevantButtonsWithItem, then read back states, activation and labels, so the call order
 * matters. One test removes the button file from the resources to show the manager's behaviour
 * without it.
 */
#include "ButtonTestSupport.hpp"

#include "controls/FPButtonRoles.hpp"
#include "library/device/KTDevice.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/SHLabel.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Adds one for this dictionary's integer ButtonID and recurses into each dictionary in its
// ChildrenButtons, so a whole tree is tallied. Entries without an integer ID, and children that
// are not dictionaries, add nothing.
void countIDs(const KTPlistDictionary& button, std::map<std::int64_t, int>& counts)
{
    std::int64_t id = 0;
    if (const KTPlistValue* value = button.find("ButtonID"); value && value->numberAsInteger(id))
        ++counts[id];
    if (const KTPlistArray* children = button.array("ChildrenButtons"))
        for (const KTPlistValue& child : *children)
            if (const KTPlistDictionary* d = child.asDictionary())
                countIDs(*d, counts);
}

// Reads the file from the app bundle under the manager's own filename constant, so the test checks
// the same name the manager uses. The result is empty when the file cannot be read.
std::optional<KTPlistDictionary> shippedButtonsData()
{
    return KTStorage::readPlistWithFilename(FPButtonManager::kButtonsDataFilename, KTStorageDirectoryAppBundle);
}

class ShippedButtons : public ButtonTest {
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        // Passing no data makes the manager load the shipped trees, and this runs after the base
        // class's set-up.
        manager = FPButtonManager::withDesignScene(&scene);
    }
    // Declared before manager, so it is built first and destroyed last, outliving the manager it
    // is passed to.
    RecordingButtonScene scene;
    std::shared_ptr<FPButtonManager> manager;
};

} // namespace

TEST(ButtonsDataFile, HoldsEveryButtonIDWithARoleExactlyOnce)
{
    auto data = shippedButtonsData();
    ASSERT_TRUE(data);
    std::map<std::int64_t, int> counts;
    // Only these three roots are walked, so a role ID under any other key counts as missing.
    for (const char* root : {"MasterButton", "MasterFloorEditButton", "MasterUndoRedoButton"}) {
        ASSERT_TRUE(data->dictionary(root)) << root;
        countIDs(*data->dictionary(root), counts);
    }
    // Every role's button must appear exactly once across the three trees.
    for (const FPButtonRole& role : FPButtonRoles::allRoles())
        EXPECT_EQ(counts[role.buttonID], 1) << "button " << role.buttonID;
    // Every counted ID, whether it has a role or not, must be unique.
    for (const auto& [id, count] : counts)
        EXPECT_EQ(count, 1) << "button " << id << " is in the file more than once";
}

TEST_F(ButtonTest, AMissingFileWarnsOnceAndLeavesTheRootsWithoutChildren)
{
    // Resources with the artwork but without the button file.
    ScopedEnvironment resources;
    std::string folder = ::testing::TempDir() + "resources-without-buttons";
    std::filesystem::create_directories(folder);
    // The error-code overload does not throw, so a link left by an earlier run does not stop the
    // test.
    std::error_code ignored;
    std::optional<std::string> shipped = KTDevice::resourcesDirectoryPath();
    ASSERT_TRUE(shipped);
    // Only the artwork is linked in, so the button file is the one thing missing from the new
    // folder.
    std::filesystem::create_directory_symlink(*shipped + "/artwork", folder + "/artwork", ignored);
    resources.set("TESSALY_RESOURCES", folder);
    ::testing::internal::CaptureStdout();
    auto m = FPButtonManager::withDesignScene(nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("WARNING: "), std::string::npos);
    EXPECT_NE(out.find("ButtonsData.plist"), std::string::npos);
    // Searching again from index 1 finds nothing only if the single warning starts at index 0, so
    // exactly one warning is printed and it comes first.
    EXPECT_EQ(out.find("WARNING: ", 1), std::string::npos) << out;
    // The roots still exist but have no children, and lookups by ID return null.
    EXPECT_TRUE(m->masterButton()->childrenButtons().empty());
    EXPECT_TRUE(m->masterFloorEditButton()->childrenButtons().empty());
    EXPECT_EQ(m->getButtonWithID(10), nullptr);
    EXPECT_EQ(m->cachedHomeMasterButton(), nullptr);
    // Logic, update and touch handling must still run with no buttons loaded, and a touch hits
    // nothing.
    m->evaluateButtonLogic();
    m->update(1);
    EXPECT_EQ(m->attemptToUseTouchAtPoint({10, 10}), nullptr);
}

TEST_F(ButtonTest, TheShippedTreesLayOutWithoutWarningsOnTabletAndPhone)
{
    for (bool phone : {false, true}) {
        useView(phone ? kPhone : kTablet, phone);
        ::testing::internal::CaptureStdout();
        auto m = FPButtonManager::withDesignScene(nullptr);
        // Recomputing positions runs every distribution method in the shipped trees, so any
        // warning text would make the capture non-empty.
        m->refreshButtonManagerPositions();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << (phone ? "phone" : "tablet");
    }
}

TEST_F(ShippedButtons, StartsOnTheHomeMenuWithTheOtherTreesHidden)
{
    EXPECT_EQ(manager->cachedHomeMasterButton(), manager->getButtonWithID(10));
    EXPECT_EQ(manager->cachedSketchEditMasterButton(), manager->getButtonWithID(90));
    EXPECT_TRUE(manager->buttonIsSelectedWithID(10));
    EXPECT_EQ(manager->masterFloorEditButton()->state(), FPButtonStateDisabled);
    EXPECT_EQ(manager->masterUndoRedo()->state(), FPButtonStateDisabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(103), FPButtonStateEnabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(2001), FPButtonStateDisabled);
    // These group sizes are fixed by the shipped file: 9 buttons for delete, and 9 + 10 + 11 + 2 =
    // 32 that disable undo and redo. Adding a button to either group in the file changes these
    // counts.
    EXPECT_EQ(manager->buttonGroupDELETE().weakButtonReferences().size(), 9u);
    EXPECT_EQ(manager->buttonGroupDisablesUndoRedo().weakButtonReferences().size(), 9u + 10 + 11 + 2);
}

TEST_F(ShippedButtons, MaskFadesInWhileACatalogueIsOpenAndOutAfter)
{
    EXPECT_FALSE(manager->shouldEnableMask());
    // Selecting 103 is enough for shouldEnableMask, but the scene receives the mask only after
    // evaluateButtonLogic.
    manager->setState(FPButtonStateSelected, 103);
    EXPECT_TRUE(manager->shouldEnableMask());
    manager->evaluateButtonLogic();
    EXPECT_TRUE(scene.lastMask);
    // The alpha is partway after 0.125 s and full after 0.25 s, so the fade-in takes more than
    // 0.125 s and at most 0.25 s.
    manager->update(0.125);
    EXPECT_GT(manager->globalMaskAlpha(), 0);
    EXPECT_LT(manager->globalMaskAlpha(), FPButtonManager::kMaskAlpha);
    manager->update(0.125);
    EXPECT_NEAR(manager->globalMaskAlpha(), FPButtonManager::kMaskAlpha, 1e-9);
    EXPECT_TRUE(manager->maskIsEnabled());
    ASSERT_NE(manager->globalMaskVerts(), nullptr);
    // The same alpha also reaches the fourth component of the mask vertices' colour.
    EXPECT_NEAR(manager->globalMaskVerts()->uniformColourGL()[3], FPButtonManager::kMaskAlpha, 1e-6);
    manager->setState(FPButtonStateEnabled, 103);
    manager->evaluateButtonLogic();
    // After 103 is enabled again, 0.3 s brings the alpha back to 0 and turns the mask off.
    manager->update(0.3);
    EXPECT_NEAR(manager->globalMaskAlpha(), 0, 1e-9);
    EXPECT_FALSE(manager->maskIsEnabled());
    // Scene counter values after the whole open-and-close sequence.
    EXPECT_EQ(scene.selectorsRemoved, 2);
    EXPECT_EQ(scene.floorInfoUpdates, 2);
}

TEST_F(ShippedButtons, OpeningACatalogueHidesTheOtherCornersAndShowsItsGrid)
{
    // Selecting 103 disables other corner buttons such as 104 and 1 and enables the grid children
    // 2001 and 20040; enabling 103 again reverses this.
    manager->setState(FPButtonStateSelected, 103);
    EXPECT_EQ(manager->getStateOfButtonWithID(104), FPButtonStateDisabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(1), FPButtonStateDisabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(2001), FPButtonStateEnabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(20040), FPButtonStateEnabled);
    manager->setState(FPButtonStateEnabled, 103);
    EXPECT_EQ(manager->getStateOfButtonWithID(104), FPButtonStateEnabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(2001), FPButtonStateDisabled);
}

TEST_F(ShippedButtons, UndoAndRedoShowOnlyInAnItemMenuWithSomethingToUndo)
{
    // Each row selects a button, sets what the scene reports as undoable and redoable, and expects
    // the states of the undo/redo root and its two children, compared as integers.
    struct Row {
        const char* name;
        std::int64_t selected;
        bool undo, redo;
        std::int64_t root, undoButton, redoButton;
    } rows[] = {
        {"home menu with undo", 10, true, false, 2, 1, 0},
        {"room menu with redo only", 20, false, true, 2, 0, 1},
        {"nothing to undo", 20, false, false, 0, 0, 0},
        {"a catalogue open", 103, true, true, 0, 0, 0},
        {"a colour tool open", 29002, true, true, 0, 0, 0},
    };
    for (const Row& row : rows) {
        manager->setState(FPButtonStateSelected, row.selected);
        scene.undo = row.undo;
        scene.redo = row.redo;
        // With item menu 10 or 20 selected, the root and the matching child follow the scene's
        // flags. With nothing to undo, or with catalogue 103 or colour tool 29002 open, all three
        // stay 0 even when the scene reports both flags.
        manager->evaluateUndoRedoButtonLogic();
        EXPECT_EQ(manager->masterUndoRedo()->state(), row.root) << row.name;
        EXPECT_EQ(manager->getStateOfButtonWithID(1500), row.undoButton) << row.name;
        EXPECT_EQ(manager->getStateOfButtonWithID(1501), row.redoButton) << row.name;
        // Restores the home menu and closes 103, so each row starts from the starting selection.
        manager->setState(FPButtonStateSelected, 10);
        manager->setState(FPButtonStateEnabled, 103);
    }
}

TEST_F(ShippedButtons, TheFloorEditMenuFollowsTheFloorsButton)
{
    manager->setState(FPButtonStateSelected, 108);
    // The floor-edit root follows 108 only once logic is evaluated, and 700 follows the root.
    manager->evaluateButtonLogic();
    EXPECT_EQ(manager->masterFloorEditButton()->state(), FPButtonStateSelected);
    EXPECT_EQ(manager->getStateOfButtonWithID(700), FPButtonStateEnabled);
    manager->setState(FPButtonStateEnabled, 108);
    manager->evaluateButtonLogic();
    EXPECT_EQ(manager->masterFloorEditButton()->state(), FPButtonStateDisabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(700), FPButtonStateDisabled);
}

TEST_F(ShippedButtons, FloorButtonsFollowTheBlocksFloors)
{
    // A new block with no scene; its floors decide which floor buttons show.
    FPBlock block(nullptr);
    manager->setState(FPButtonStateSelected, 108);
    manager->updateFloorButtons(block);
    // With one building floor, 601 shows and is selected as the floor being edited, 602 does not
    // show, and 606 shows.
    EXPECT_TRUE(manager->getButtonWithID(601)->activated());
    EXPECT_FALSE(manager->getButtonWithID(602)->activated());
    EXPECT_TRUE(manager->getButtonWithID(606)->activated());
    EXPECT_EQ(manager->getStateOfButtonWithID(601), FPButtonStateSelected) << "the floor being edited";
    // 108's label is written one character per line, ending with the floor number.
    EXPECT_EQ(manager->getButtonWithID(108)->labelText(), "F\nL\nO\nO\nR\n \n1");
    EXPECT_TRUE(manager->getButtonWithID(103)->activated());
    EXPECT_FALSE(manager->getButtonWithID(106)->activated());
    EXPECT_FALSE(manager->getButtonWithID(701)->activated()) << "an empty floor cannot be moved";

    // Growing to five floors hides 606 and moves the selection to 605, the floor now being edited.
    while (block.buildingFloors().size() < 5)
        ASSERT_TRUE(block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true));
    manager->updateFloorButtons(block);
    EXPECT_FALSE(manager->getButtonWithID(606)->activated()) << "six building floors cannot exist";
    EXPECT_TRUE(manager->getButtonWithID(605)->activated());
    EXPECT_EQ(manager->getStateOfButtonWithID(605), FPButtonStateSelected);

    // On the land slot, 106 shows instead of 103, and the wall colour buttons 704 and 705 hide.
    block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
    manager->updateFloorButtons(block);
    EXPECT_TRUE(manager->getButtonWithID(106)->activated());
    EXPECT_FALSE(manager->getButtonWithID(103)->activated());
    EXPECT_FALSE(manager->getButtonWithID(704)->activated()) << "wall colour is for building floors";
    EXPECT_FALSE(manager->getButtonWithID(705)->activated());

    block.setFloorBeingEditedAsSlot(FPFloorSlotBuilding1);
    auto box = std::make_shared<FPFreedrawShapeBox>(CGRect{{0, 0}, {2, 2}}, true, block.floorBeingEdited());
    ASSERT_TRUE(block.floorBeingEdited()->attemptToInsertFreedrawIntoFloor(box));
    // The box makes the floor non-empty. The update runs before 701 is selected so it sees that
    // floor, and the assertion confirms the selection took.
    manager->updateFloorButtons(block);
    manager->setState(FPButtonStateSelected, 701);
    ASSERT_TRUE(manager->buttonIsSelectedWithID(701));
    // Updating again while 701 is selected hides the floor buttons.
    manager->updateFloorButtons(block);
    for (int id : {600, 601, 605, 606, 607})
        EXPECT_FALSE(manager->getButtonWithID(id)->activated()) << id << " hides while the floor moves";
}

TEST_F(ShippedButtons, FloorButtonsOfAClosedMenuStayHidden)
{
    FPBlock block(nullptr);
    ASSERT_TRUE(block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true));
    // 108 is never selected here, so 602 shows for the new floor but stays disabled.
    manager->updateFloorButtons(block);
    EXPECT_TRUE(manager->getButtonWithID(602)->activated());
    EXPECT_EQ(manager->getStateOfButtonWithID(602), FPButtonStateDisabled);
    EXPECT_EQ(manager->getStateOfButtonWithID(108), FPButtonStateEnabled) << "the floors menu stays closed";
}

TEST_F(ShippedButtons, ItemMenusFollowTheSelectedItem)
{
    FPBlock block(nullptr);
    FPFloor* floor = block.floorBeingEdited();
    ASSERT_NE(floor, nullptr);

    FPRoom room(CGRect{{0, 0}, {4, 3}}, floor, "LIVING");
    // In room menu 1005 with the name hidden, rename button 1702 hides while size button 1700
    // stays, 1701 switches to its alternate text, and 1006 takes the room's surface title.
    manager->setState(FPButtonStateSelected, 1005);
    room.setShowLabelName(false);
    manager->updateRelevantButtonsWithItem(room);
    EXPECT_TRUE(manager->getButtonWithID(1700)->activated()) << "the size still shows";
    EXPECT_FALSE(manager->getButtonWithID(1702)->activated()) << "a hidden name cannot be renamed";
    EXPECT_TRUE(manager->getButtonWithID(1701)->showsAlternateText());
    EXPECT_EQ(manager->getButtonWithID(1006)->labelText(), room.surfaceButtonTitle());

    // The false argument gives a box without fill, as the 50006 message states; 50005 then shows
    // its alternate text, which reads FILL.
    FPFreedrawShapeBox box(CGRect{{0, 0}, {2, 2}}, false, floor);
    manager->setState(FPButtonStateSelected, 50);
    manager->updateRelevantButtonsWithItem(box);
    EXPECT_FALSE(manager->getButtonWithID(50006)->activated()) << "no fill colour without a fill";
    EXPECT_TRUE(manager->getButtonWithID(50005)->showsAlternateText());
    EXPECT_EQ(manager->getButtonWithID(50005)->label()->string(), "FILL");

    FPFitout fitout(CGRect{{0, 0}, {1, 1}}, floor, std::string("living-armchair.png"));
    // With snapping off, the fitout switches 29005 to its alternate text; menu 50 is still the
    // selected one at this point.
    fitout.setSnapDuringMove(false);
    manager->updateRelevantButtonsWithItem(fitout);
    EXPECT_TRUE(manager->getButtonWithID(29005)->showsAlternateText());
}
