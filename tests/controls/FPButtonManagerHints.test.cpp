/*
 * Parameterised tests that check which hint the button manager shows for a given button state,
 * plus two single tests. Each HintRow holds a case name, a setup lambda that selects buttons or
 * changes the scene and block, the expected mask flag, the expected text (none means no hint) and
 * the expected position. The one TEST_P builds a fresh block, a HintScene pointing at it and a
 * manager for that scene, then refreshes the floor buttons. It runs the row's setup and asks for
 * the hint with the mask the manager itself says to enable. Beyond text, position and colour, it
 * checks that each quoted capitalised name in the hint is the shown text of some button. The other
 * tests cover the view-height cut-off of the fitout hint and FPHintConfig equality.
 */
#include "ButtonTestSupport.hpp"

#include "controls/FPHintConfig.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPRoom.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>

// The hint rules over the shipped button trees: for each rule the button state that triggers it
// and the exact text.

namespace {

// Overrides three scene queries with plain fields that a row's setup can flip. A null theBlock
// takes the block away, disabled turns hints off, and transit reports objects being moved.
struct HintScene : RecordingButtonScene {
    FPBlock* theBlock = nullptr;
    bool disabled = false;
    bool transit = false;
    FPBlock* block() const override { return theBlock; }
    bool hintsDisabled() const override { return disabled; }
    bool objectsAreInTransit() const override { return transit; }
};

// References handed to each row's setup. All three are locals of the test body and outlive the
// setup call.
struct HintSetup {
    FPButtonManager& manager;
    HintScene& scene;
    FPBlock& block;
    void select(std::initializer_list<std::int64_t> ids) const
    {
        // One setState(Selected) call per id, in the order listed. Rows list the menu button
        // first, then the buttons chosen under it, for example {20, 1005, 1700}.
        for (std::int64_t id : ids)
            manager.setState(FPButtonStateSelected, id);
    }
    void addRoom() const
    {
        // Pushes a 4 by 4 room named LIVING straight into the rooms of the floor being edited.
        // Rows use it where the rule depends on the floor already holding a room.
        block.floorBeingEdited()->rooms().push_back(
            std::make_shared<FPRoom>(CGRect{{0, 0}, {4, 4}}, block.floorBeingEdited(), "LIVING"));
    }
};

// The mask is checked twice, against lightTextColour and against shouldEnableMask. A text of
// nullopt means no hint is expected at all, and the position defaults to the top.
struct HintRow {
    const char* name;
    std::function<void(const HintSetup&)> setup;
    bool mask;
    std::optional<std::string> text;
    std::int64_t position = FPHintPositionTop;
};

// The stretch rows differ only by kStretchSplit, appended when a split tool exists for the item.
const char* kStretch = "HINT: Drag & drop any marker to stretch, use mid-edge markers to stretch that edge.\nZoom in "
                       "by pinching for finer adjustments.";
const char* kStretchSplit = "\nUse the 'SPLIT WALL' tool before stretching to create complex shapes, like 'L'.\nRemove "
                            "corners by snapping their markers onto other corners.";
// Shared tail of the two split hints. They differ only in "wall" for rooms and "edge" for shapes.
const char* kSplitEnd = " to create a new corner.\nAfter placing a corner, use the 'RESIZE' tool to create more "
                        "complex shapes.\nRemove a corner by tapping on it (green only).";

const std::vector<HintRow>& hintRows()
{
    // Built once as a function-local static and returned by reference for ValuesIn. None of the
    // lambdas capture anything, so the rows hold no state between tests.
    static const std::vector<HintRow> rows = {
        {"DisabledShowsNothing", [](const HintSetup& s) { s.scene.disabled = true; s.select({103}); }, true, std::nullopt},
        {"RoomsCatalogueOverTheMask", [](const HintSetup& s) { s.select({103}); }, true,
         "HINT: Drag & drop to create a new room."},
        {"FitoutCatalogue", [](const HintSetup& s) { s.select({104}); }, true,
         "HINT: Tap a room type along the top,\nthen drag & drop an item to create it."},
        {"DrawCatalogue", [](const HintSetup& s) { s.select({105}); }, true,
         "HINT: Drag & drop to create a new freedraw item."},
        {"LandCatalogue",
         [](const HintSetup& s) {
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
             // The test body refreshed the floor buttons for the default floor. They are refreshed
             // again after the slot changes, before 106 is selected.
             s.manager.updateFloorButtons(s.block);
             s.select({106});
         },
         true, "HINT: Drag & drop to create land."},
        {"SketchCatalogue",
         [](const HintSetup& s) {
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotSketch);
             s.manager.updateFloorButtons(s.block);
             s.select({107});
         },
         true, "HINT: Tap to import a new sketch."},
        {"MoveFloor",
         [](const HintSetup& s) {
             // With a room on the floor and the floor buttons refreshed, 701 is selected under
             // 108.
             s.addRoom();
             s.manager.updateFloorButtons(s.block);
             s.select({108, 701});
         },
         true, "HINT: Drag & drop to move the entire floor.\nTap 'MOVE FLOOR' again when done."},
        {"OptionsAtTheBottom", [](const HintSetup& s) { s.select({100}); }, true,
         "HINT: While editing, double tap to auto zoom.\nTap once with two fingers simultaneously to hide the buttons.",
         FPHintPositionBottom},
        {"AnOptionBeingSwitchedHidesTheOptionsHint", [](const HintSetup& s) { s.select({100, 301}); }, true,
         std::nullopt},
        {"GridOpacitySlider", [](const HintSetup& s) { s.select({100, 305}); }, true,
         "HINT: Adjust by dragging the marker on the slider."},
        {"Copy", [](const HintSetup& s) { s.select({30, 29000}); }, false, "HINT: Drag & drop to create a copy."},
        {"RotateRoom", [](const HintSetup& s) { s.select({20, 1001}); }, false,
         "HINT: Drag & drop around the anchor point to rotate the room.\nDrag the room away from other rooms before "
         "rotating if it overlaps."},
        {"RotateOther", [](const HintSetup& s) { s.select({70, 70001}); }, false,
         "HINT: Drag & drop around the anchor point to rotate."},
        {"StretchWithASplitTool", [](const HintSetup& s) { s.select({20, 1002}); }, false,
         std::string(kStretch) + kStretchSplit},
        {"StretchWithoutASplitTool", [](const HintSetup& s) { s.select({30, 29007}); }, false, std::string(kStretch)},
        {"SplitRoom", [](const HintSetup& s) { s.select({20, 1003}); }, false,
         std::string("HINT: Tap anywhere along a wall") + kSplitEnd},
        {"SplitShape", [](const HintSetup& s) { s.select({50, 50003}); }, false,
         std::string("HINT: Tap anywhere along an edge") + kSplitEnd},
        {"Visibility", [](const HintSetup& s) { s.select({20, 1004}); }, false,
         "HINT: Tap a wall to hide it.\nUse the 'SPLIT WALL' tool before this tool to hide part of a wall."},
        {"MoveLabel", [](const HintSetup& s) { s.select({20, 1005, 1700}); }, false,
         "HINT: Drag & drop to move the room's label."},
        {"Colour", [](const HintSetup& s) { s.select({30, 29002}); }, false,
         "HINT: Adjust by dragging the markers on the HSLA colour wheel:\nHue (outer circle), Saturation (left arc) "
         "and Lightness (right arc).\nThe central marker reflects the chosen color."},
        {"InternalWalls", [](const HintSetup& s) { s.select({100, 302}); }, true,
         "HINT: Adjust the internal wall thickness by dragging the marker on the slider."},
        {"ExternalWalls", [](const HintSetup& s) { s.select({100, 303}); }, true,
         "HINT: Adjust the external wall thickness by dragging the marker on the slider."},
        {"CeilingHeight", [](const HintSetup& s) { s.select({100, 304}); }, true,
         "HINT: Adjust the default room ceiling height by dragging the marker on the slider."},
        {"FloorBelow",
         [](const HintSetup& s) {
             // A new building floor becomes the one being edited and the floor buttons are
             // refreshed, before 705 is selected under 108.
             s.block.createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
             s.manager.updateFloorButtons(s.block);
             s.select({108, 705});
         },
         true, "HINT: Adjust the opacity of the floor directly below by dragging the marker on the slider."},
        {"OtherSlider", [](const HintSetup& s) { s.select({20, 1005, 1704}); }, false,
         "HINT: Adjust by dragging the marker on the slider."},
        {"RoomMenu", [](const HintSetup& s) { s.select({20}); }, false,
         "HINT: Drag & drop to move the room.\nTap 'RESIZE' to adjust the room's size and shape.\nUse 'FURNITURE' "
         "to add doors, windows and furnishings."},
        {"FirstRoomInTransit",
         [](const HintSetup& s) {
             // The same room selection as RoomMenu. The transit flag alone switches to the placing
             // hint.
             s.scene.transit = true;
             s.select({20});
         },
         false, "HINT: Move the room to position it. Release to place."},
        {"RoomInTransitBesideOthers",
         [](const HintSetup& s) {
             // With a room already on the floor, the transit hint gains the lines about snapping
             // and overlap.
             s.addRoom();
             s.scene.transit = true;
             s.select({20});
         },
         false,
         "HINT: Move the room to position it. Release to place.\nPlace rooms against each other; their outer walls "
         "snap together.\nNote: rooms cannot be placed on top of other rooms."},
        {"FitoutMenu", [](const HintSetup& s) { s.select({30}); }, false, "HINT: Drag & drop to move the fitout item."},
        {"FitoutInTransit",
         [](const HintSetup& s) {
             s.scene.transit = true;
             s.select({30});
         },
         false, "HINT: Move the fitout item to position it. Release to place."},
        {"OpeningMenu", [](const HintSetup& s) { s.select({40}); }, false,
         "HINT: Drag & drop along any wall to move the opening."},
        {"OpeningInTransit",
         [](const HintSetup& s) {
             s.scene.transit = true;
             s.select({40});
         },
         false,
         "HINT: Move the opening along a wall to position it. Release to place.\nNote: openings can only be placed on "
         "a room's wall."},
        {"FloorsOfABuildingFloor", [](const HintSetup& s) { s.select({108}); }, true,
         "HINT: Add, copy and edit floors here.\nTap a floor to select it."},
        {"FloorsOfTheLandFloor",
         [](const HintSetup& s) {
             // Unlike LandCatalogue there is no refresh here. The 108 hint text follows the slot
             // of the floor being edited.
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
             s.select({108});
         },
         true, "HINT: Add a block of land here."},
        {"FloorsOfTheSketchFloor",
         [](const HintSetup& s) {
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotSketch);
             s.select({108});
         },
         true, "HINT: Sketches allow you to trace any image."},
        {"WelcomeInTheMiddle", [](const HintSetup&) {}, false,
         "Welcome to Tessaly!\nReady to create your dream home?\nTap 'ROOMS' to get started.", FPHintPositionMiddle},
        {"NoWelcomeOnceThereIsARoom", [](const HintSetup& s) { s.addRoom(); }, false, std::nullopt},
        {"EmptyLand",
         [](const HintSetup& s) {
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
             s.manager.updateFloorButtons(s.block);
         },
         false, "Tap 'LAND' to add land.", FPHintPositionMiddle},
        {"LandWithLand",
         [](const HintSetup& s) {
             // Inserting a 20 by 25 box into the land floor is enough to drop the middle "add
             // land" hint. The insert's result is discarded.
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotLand);
             FPFloor* land = s.block.floorBeingEdited();
             (void)land->attemptToInsertFreedrawIntoFloor(
                 std::make_shared<FPFreedrawShapeBox>(CGRect{{0, 0}, {20, 25}}, true, land));
         },
         false, std::nullopt},
        {"EmptySketchFloor",
         [](const HintSetup& s) {
             s.block.setFloorBeingEditedAsSlot(FPFloorSlotSketch);
             s.manager.updateFloorButtons(s.block);
         },
         false, "Tap 'SKETCH' to import a sketch.\nImported sketches can be traced on all floors.",
         FPHintPositionMiddle},
        {"NoBlockNoFloorHints", [](const HintSetup& s) { s.scene.theBlock = nullptr; }, false, std::nullopt},
    };
    return rows;
}

// Joins the shared button fixture with gtest's parameter interface, so each HintRow runs as its
// own named test.
class Hints : public ButtonTest, public ::testing::WithParamInterface<HintRow> {};

} // namespace

TEST_P(Hints, TheButtonStateChoosesTheHint)
{
    const HintRow& row = GetParam();
    // Declared before the scene and the manager, so it is destroyed after both of them while they
    // still point at it.
    FPBlock block(nullptr);
    HintScene scene;
    scene.theBlock = &block;
    auto manager = FPButtonManager::withDesignScene(&scene);
    // The first floor-button refresh runs before any setup. Rows that keep the default slot find
    // the floor buttons already in place.
    manager->updateFloorButtons(block);
    row.setup(HintSetup{*manager, scene, block});
    // The mask flag passed in is the manager's own answer, so the text colour and the mask check
    // below agree with one state.
    std::optional<FPHintConfig> hint = manager->currentHintLabelConfigWithMaskEnabled(manager->shouldEnableMask());
    // Rows with no text expect no hint. The return skips the text, name, position and mask checks.
    if (!row.text) {
        EXPECT_FALSE(hint) << *hint->hintText;
        return;
    }
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->hintText, row.text);
    // Every button a hint names in quotes is one of the buttons, by the text it shows.
    std::set<std::string> shown;
    // Collects what each existing button shows: its alternate text when that is showing, otherwise
    // its label.
    for (std::int64_t id : FPButtonID::kAll)
        if (FPButton* button = manager->getButtonWithID(id)) {
            std::string text = button->showsAlternateText() ? button->alternateText() : button->labelText();
            // Line breaks become spaces, so a label on two lines still matches a quoted name
            // written on one line.
            std::replace(text.begin(), text.end(), '\n', ' ');
            shown.insert(text);
        }
    // A button's text starts with a capital or a digit and holds no line break; an apostrophe
    // ("the room's size") starts no name.
    static const std::regex quoted("'([A-Z0-9][^'\\n]*)'");
    // Group 1 is the name between the quotes. In "Tap 'RESIZE' to adjust the room's size",
    // 'RESIZE' matches, but the apostrophe of "room's" is followed by a lowercase s and starts no
    // match.
    for (auto it = std::sregex_iterator(row.text->begin(), row.text->end(), quoted); it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "L") { // the shape, not a button
            EXPECT_TRUE(shown.count((*it)[1])) << "no button shows " << (*it)[0];
        }
    EXPECT_EQ(hint->hintPosition, row.position);
    // White text over the dark mask of an open catalogue or options menu.
    EXPECT_EQ(hint->lightTextColour, row.mask);
    // The mask check runs after the setup, on the same state the hint was taken from.
    EXPECT_EQ(manager->shouldEnableMask(), row.mask);
}

INSTANTIATE_TEST_SUITE_P(Rules, Hints, ::testing::ValuesIn(hintRows()),
                         [](const ::testing::TestParamInfo<HintRow>& info) { return std::string(info.param.name); });

// The scene here has no block. A new manager is built after each view size is set, so it sees that
// height.
TEST_F(ButtonTest, TheFitoutHintNeedsAViewAtLeast376PointsHigh)
{
    HintScene scene;
    // 375 gives no fitout catalogue hint and 376 gives one, with the width held at 1024.
    for (double height : {375.0, 376.0}) {
        SHDirector::sharedDirector().setViewSize({1024, height}, 1);
        auto manager = FPButtonManager::withDesignScene(&scene);
        manager->setState(FPButtonStateSelected, 104);
        EXPECT_EQ(manager->currentHintLabelConfigWithMaskEnabled(true).has_value(), height >= 376) << height;
    }
}

// Two default configs are equal. Text set to "" still equals no text, while "x" does not.
TEST(HintConfig, EqualityComparesTextPositionAndColourWithNoTextAsEmpty)
{
    FPHintConfig a, b;
    EXPECT_TRUE(a.isEqualToHintConfig(b));
    b.hintText = "";
    EXPECT_TRUE(a.isEqualToHintConfig(b));
    b.hintText = "x";
    EXPECT_FALSE(a.isEqualToHintConfig(b));
    a.hintText = "x";
    // Once the texts match, a different position makes them unequal. With the positions matched, a
    // different lightTextColour still does. Only when all three agree are the configs equal again.
    a.hintPosition = FPHintPositionBottom;
    EXPECT_FALSE(a.isEqualToHintConfig(b));
    b.hintPosition = FPHintPositionBottom;
    b.lightTextColour = true;
    EXPECT_FALSE(a.isEqualToHintConfig(b));
    a.lightTextColour = true;
    EXPECT_TRUE(a.isEqualToHintConfig(b));
}
