// The plan's side of the colour wheel and the width slider: what each item class, the block and a
// floor give the selectors (start values, limits, action texts) and what they do with the values
// they get back, including the undo edit each pan opens and closes.

#include "PlanTestSupport.hpp"
#include "plan/FPColourSelectorDelegate.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPWidthSelectorDelegate.hpp"
#include "support/TestHome.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The selector as a delegate sees it: nothing but its tag.
struct TaggedSelector final : FPUserSelectorInterface {
    explicit TaggedSelector(std::int64_t tag = 0) : value(tag) {}
    std::int64_t tag() const override { return value; }
    std::int64_t value;
};

// An editor that records the edits begun and ended through it.
struct RecordingScene final : FPDesignSceneInterface {
    // Each begun edit records its action text, in order, so a test can compare the whole list of
    // actions.
    void blockEditWillBeginWithAction(const std::string& action) override { begun.push_back(action); }
    // Each ended edit records whether it changed the block; a cancelled or unknown pan records
    // false.
    void blockEditDidEndWithBlockChanged(bool changed) override { ended.push_back(changed); }
    std::vector<std::string> begun;
    std::vector<bool> ended;
};

// Every test gets a new block wired to its own recording scene, so the lists of begun and ended
// edits start empty.
class FPSelectorDelegatesTest : public TestHome {
protected:
    RecordingScene scene;
    // The block is held by a unique pointer so a test can destroy it and watch weak references
    // expire.
    std::unique_ptr<FPBlock> block = std::make_unique<FPBlock>(&scene);
    FPFloor& floor() const { return *block->floorBeingEdited(); }

    // Adds a rectangular room named "ROOM" onto the floor being edited and returns it, so wall and
    // colour changes on the floor reach it.
    std::shared_ptr<FPRoom> addRoom(double x, double y, double w, double h)
    {
        auto room = std::make_shared<FPRoom>(KTPolygon(CGRect {{x, y}, {w, h}}), &floor(), "ROOM");
        floor().rooms().push_back(room);
        return room;
    }
};

// One row per item class: how to make it on a floor, the limits it gives the colour wheel and the
// width slider, and the action text of its width edit.
struct ItemRow {
    const char* name;
    std::function<std::shared_ptr<FPPolygon>(FPFloor*)> make;
    // Rows with both alpha limits at 1 allow no transparency; a lightness maximum of 0.9 keeps
    // those items from being made pure white.
    double minAlpha, maxAlpha, minLightness, maxLightness;
    double minWidth, maxWidth;
    const char* widthAction;
};

const CGRect kRect {{1.25, -2.5}, {2.08, 1.88}};

// The minimum and maximum widths differ a lot: a room's slider is its ceiling height from 1 to 4,
// and a text's slider is its font size from 16 to 160.
const ItemRow kItemRows[] = {
    {"plain", [](FPFloor* f) { auto p = std::make_shared<PlainItem>(kRect, true); p->setParentFloor(f); return p; },
     0.15, 1, 0, 1, 1, 2, "LINE WIDTH"},
    {"room", [](FPFloor* f) { return std::make_shared<FPRoom>(KTPolygon(kRect), f, "ROOM"); }, 0.15, 1, 0, 1, 1, 4,
     "CEILING HEIGHT"},
    {"opening",
     [](FPFloor* f) {
         return std::make_shared<FPOpening>(QVVector2 {2.3, 1.1}, 1.5, CGSize {1.5, 0.75}, f, "door-sliding.png",
                                            FPOpeningTypeSqueezed);
     },
     1, 1, 0, 0.9, 1, 2, "LINE WIDTH"},
    {"fitout", [](FPFloor* f) { return std::make_shared<FPFitout>(kRect, f, "bedroom-kingBed.png"); }, 1, 1, 0, 0.9,
     1, 2, "LINE WIDTH"},
    {"line",
     [](FPFloor* f) {
         return std::make_shared<FPFreedrawLine>(QVVector2 {0.1, 0.2}, 3.3, QVVector2 {0.3, 1.1}, 0.3, true, true,
                                                 false, f);
     },
     0.15, 1, 0, 1, 0.02, 0.7, "LINE WIDTH"},
    {"text", [](FPFloor* f) { return std::make_shared<FPFreedrawText>(QVVector2 {1, 1}, "HALL", f); }, 1, 1, 0, 1, 16,
     160, "FONT SIZE"},
    {"box", [](FPFloor* f) { return std::make_shared<FPFreedrawShapeBox>(kRect, false, f); }, 0.15, 1, 0, 1, 0.02,
     0.5, "LINE WIDTH"},
    {"circle", [](FPFloor* f) { return std::make_shared<FPFreedrawShapeCircle>(kRect, true, f); }, 0.15, 1, 0, 1,
     0.02, 0.5, "LINE WIDTH"},
    {"oval", [](FPFloor* f) { return std::make_shared<FPFreedrawShapeCircleOval>(kRect, false, f); }, 0.15, 1, 0, 1,
     0.02, 0.5, "LINE WIDTH"},
    {"land", [](FPFloor* f) { return std::make_shared<FPFreedrawShapeBoxLand>(kRect, true, f); }, 1, 1, 0, 1, 0.02,
     0.5, "LINE WIDTH"},
    {"sketch", [](FPFloor* f) { return std::make_shared<FPSketch>(kRect, f, "missing.png"); }, 0.15, 1, 0, 1, 0.1, 1,
     "LINE WIDTH"},
};

} // namespace

// Each row is checked through the two delegate interfaces, as the selectors call them, and then
// runs one full colour pan and one full width pan.
TEST_F(FPSelectorDelegatesTest, EveryItemClassGivesItsLimitsAndActionTexts)
{
    const TaggedSelector selector(705); // items take no notice of the tag
    for (const ItemRow& row : kItemRows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<FPPolygon> item = row.make(&floor());
        // The item is bound as each interface in turn, so the checks go through the same calls the
        // selectors make.
        FPColourSelectorDelegate& colour = *item;
        FPWidthSelectorDelegate& width = *item;
        EXPECT_DOUBLE_EQ(colour.minimumPaletteAlpha(selector), row.minAlpha);
        EXPECT_DOUBLE_EQ(colour.maximumPaletteAlpha(selector), row.maxAlpha);
        EXPECT_DOUBLE_EQ(colour.minimumPaletteLightness(selector), row.minLightness);
        EXPECT_DOUBLE_EQ(colour.maximumPaletteLightness(selector), row.maxLightness);
        EXPECT_DOUBLE_EQ(width.minimumWidth(selector), row.minWidth);
        EXPECT_DOUBLE_EQ(width.maximumWidth(selector), row.maxWidth);

        // The scene is shared by all rows, so its records are cleared before each row's pans.
        scene.begun.clear();
        scene.ended.clear();
        colour.colourPanWillStart(selector);
        colour.colourAfterPan(selector, KTColourHSLA(0.5, 0.5, 0.5, 1));
        width.widthPanWillStart(selector);
        // The width pan ends at the row's maximum width, a value within the limits that the slider
        // could send.
        width.widthAfterPan(selector, row.maxWidth);
        // Each pan opens exactly one edit with its own action text, and each ends as a change.
        EXPECT_EQ(scene.begun, (std::vector<std::string> {"CHANGE COLOUR", row.widthAction}));
        EXPECT_EQ(scene.ended, (std::vector<bool> {true, true}));
    }
}

// The box is made with a fill. While the palette targets the primary colour the wheel edits the
// fill; once it targets the secondary colour, the outline.
TEST_F(FPSelectorDelegatesTest, TheWheelEditsTheFillOrTheOutlineByThePaletteTarget)
{
    auto box = std::make_shared<FPFreedrawShapeBox>(kRect, true, &floor());
    const TaggedSelector selector;
    const KTColourHSLA red(0, 1, 0.5, 0.6);
    const KTColourHSLA blue(0.66, 1, 0.4, 1);

    // Colours set during a pan take effect at once, and the wheel's start colour follows the
    // colour targeted.
    box->colourDuringPan(selector, red);
    EXPECT_EQ(box->primaryColourHSLA().hsla(), red.hsla());
    EXPECT_EQ(box->getResetColourHSLA(selector).hsla(), red.hsla());

    // After the switch the fill must keep red; only the outline takes blue.
    box->setPaletteTargetsPrimaryColour(false);
    box->colourDuringPan(selector, blue);
    EXPECT_EQ(box->secondaryColourHSLA().hsla(), blue.hsla());
    EXPECT_EQ(box->primaryColourHSLA().hsla(), red.hsla());
    EXPECT_EQ(box->getResetColourHSLA(selector).hsla(), blue.hsla());
}

// A room's width slider edits its ceiling height. For a line, a value outside the slider's limits
// is cut to the maximum, but the starting value is the line's own width.
TEST_F(FPSelectorDelegatesTest, TheSliderEditsARoomsCeilingHeightAndAnItemsWidthWithinItsLimits)
{
    const TaggedSelector selector;
    auto room = addRoom(0, 0, 4, 3);
    FPWidthSelectorDelegate& roomWidth = *room;
    // 3.1 lies within the room's limits of 1 to 4, so it is stored unchanged.
    roomWidth.widthDuringPan(selector, 3.1);
    EXPECT_DOUBLE_EQ(room->ceilingHeight(), 3.1);
    EXPECT_DOUBLE_EQ(roomWidth.getResetWidth(selector), 3.1);

    // A line drawn wider than its slider allows starts the slider at its own width; a value
    // from the slider is limited.
    auto line = std::make_shared<FPFreedrawLine>(QVVector2 {0, 0}, 3.3, QVVector2 {2, 1}, 0.9, true, true, false,
                                                 &floor());
    FPWidthSelectorDelegate& lineWidth = *line;
    // The line is 0.9 wide, above its maximum of 0.7, yet the slider starts at 0.9 so opening it
    // does not change the line.
    EXPECT_DOUBLE_EQ(lineWidth.getResetWidth(selector), 0.9);
    lineWidth.widthDuringPan(selector, 0.95);
    EXPECT_DOUBLE_EQ(line->thickness(), 0.7);
}

// The pan moves the width to 0.2; cancelling with the starting value must bring the whole saved
// item back and end the edit as unchanged.
TEST_F(FPSelectorDelegatesTest, ACancelledWidthPanPutsTheItemsWidthBackAndLeavesNoUndoStep)
{
    const TaggedSelector selector;
    auto line = std::make_shared<FPFreedrawLine>(QVVector2 {0, 0}, 3.3, QVVector2 {2, 1}, 0.9, true, true, false,
                                                 &floor());
    const KTPlistDictionary before = line->dictionaryCopy();
    FPWidthSelectorDelegate& width = *line;
    width.widthPanWillStart(selector);
    width.widthDuringPan(selector, 0.2);
    // The value given to the cancel is the width the item had before the pan began.
    width.widthPanWasCancelled(selector, 0.9);
    EXPECT_EQ(line->dictionaryCopy(), before);
    // Only the end is checked: the cancelled edit records false, so the editor keeps no undo step
    // for it.
    EXPECT_EQ(scene.ended, std::vector<bool> {false});
}

namespace {

// One row per block width tag and case: the wall thicknesses set before the slider opens, and the
// start value, limits and action text the block must give.
struct BlockWidthRow {
    const char* name;
    std::int64_t tag;
    double internal, external; // the block's wall thicknesses before the slider opens
    double reset, minimum, maximum;
    const char* action;
};

} // namespace

// Tags 302 to 305 choose internal walls, external walls, default ceiling height and grid opacity.
// The wall limits depend on each other: the internal maximum is the external thickness capped at
// 0.25, and the external minimum is the internal thickness with a floor of 0.1.
TEST_F(FPSelectorDelegatesTest, TheBlocksWidthTagsGiveTheirValuesLimitsAndActions)
{
    block->setDefaultCeilingHeight(2.6);
    block->setGridOpacity(0.45);
    // Worked cases: internal at 0.09 with external at 0.23 may rise to 0.23, but with external at
    // 0.4 only to the cap of 0.25. External over internal 0.05 goes no lower than 0.1, over
    // internal 0.2 no lower than 0.2. The float literals are compared exactly, so these limits
    // come out in single precision.
    const BlockWidthRow rows[] = {
        {"internal wall", 302, 0.09, 0.23, 0.09, 0.05, 0.23f, "INTERNAL WALL THICKNESS"},
        {"internal wall below its cap", 302, 0.09, 0.4, 0.09, 0.05, 0.25f, "INTERNAL WALL THICKNESS"},
        {"external wall", 303, 0.05, 0.23, 0.23, 0.1f, 0.5, "EXTERNAL WALL THICKNESS"},
        {"external wall above a thick internal", 303, 0.2, 0.3, 0.3, 0.2f, 0.5, "EXTERNAL WALL THICKNESS"},
        {"default ceiling height", 304, 0.09, 0.23, 2.6, 1, 4, "DEFAULT CEILING HEIGHT"},
        {"grid opacity", 305, 0.09, 0.23, 0.45, 0, 1, "GRID OPACITY"},
    };
    for (const BlockWidthRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Both thicknesses are set with false as the second argument, the same form the walls test
        // below uses, since only the limits matter here.
        block->setInternalWallThickness(row.internal, false);
        block->setExternalWallThickness(row.external, false);
        const TaggedSelector selector(row.tag);
        // Everything is run inside the capture, so any warning from a known tag would show in the
        // printed output.
        std::string printed = captureStdout([&] {
            EXPECT_EQ(block->getResetWidth(selector), row.reset);
            EXPECT_EQ(block->minimumWidth(selector), row.minimum);
            EXPECT_EQ(block->maximumWidth(selector), row.maximum);
            scene.begun.clear();
            block->widthPanWillStart(selector);
        });
        // A known tag prints nothing.
        EXPECT_EQ(printed, "");
        EXPECT_EQ(scene.begun, std::vector<std::string> {row.action});
    }
}

// For the ceiling and grid tags, each value set during the pan is stored at once, and the value
// after the pan wins over the last one set during it.
TEST_F(FPSelectorDelegatesTest, SettingsFollowThePanAndTheGridAndCeilingEndAsChanged)
{
    const TaggedSelector ceiling(304), grid(305);
    block->widthPanWillStart(ceiling);
    block->widthDuringPan(ceiling, 3.3);
    EXPECT_DOUBLE_EQ(block->defaultCeilingHeight(), 3.3);
    // 3.4 differs from the 3.3 set during the pan, so the check shows the after-pan value is
    // stored.
    block->widthAfterPan(ceiling, 3.4);
    EXPECT_DOUBLE_EQ(block->defaultCeilingHeight(), 3.4);
    block->widthPanWillStart(grid);
    block->widthDuringPan(grid, 0.8);
    EXPECT_DOUBLE_EQ(block->gridOpacity(), 0.8);
    block->widthAfterPan(grid, 0.7);
    EXPECT_DOUBLE_EQ(block->gridOpacity(), 0.7);
    // Both pans end as changes, so each leaves an undo step.
    EXPECT_EQ(scene.ended, (std::vector<bool> {true, true}));
}

// Tag 777 is no block tag. Each getter warns and gives zero, the pan opens a generic "THICKNESS"
// edit and ends it unchanged, and the block's saved state stays the same.
TEST_F(FPSelectorDelegatesTest, AnUnknownWidthTagWarnsChangesNothingAndEndsUnchanged)
{
    const TaggedSelector selector(777);
    const KTPlistDictionary before = block->dictionaryCopy();
    std::string printed = captureStdout([&] {
        // Each of the three getters warns once, so the output is three warnings in a row.
        EXPECT_EQ(block->getResetWidth(selector), 0);
        EXPECT_EQ(block->minimumWidth(selector), 0);
        EXPECT_EQ(block->maximumWidth(selector), 0);
    });
    // The warning has no newline, so repeated warnings run together on one line.
    const std::string warning = "WARNING: Unknown width selector tag...";
    EXPECT_EQ(printed, warning + warning + warning);
    printed = captureStdout([&] {
        block->widthPanWillStart(selector);
        block->widthDuringPan(selector, 0.4);
        block->widthAfterPan(selector, 0.4);
    });
    // Only two warnings for the three pan calls: one of the three prints nothing.
    EXPECT_EQ(printed, warning + warning);
    // The pan still opens an edit, so the editor gets an end for every begin, here marked as
    // unchanged.
    EXPECT_EQ(scene.begun, std::vector<std::string> {"THICKNESS"});
    EXPECT_EQ(scene.ended, std::vector<bool> {false});
    EXPECT_EQ(block->dictionaryCopy(), before);
}

// During a wall thickness pan only the stored value moves. The walls and the openings' depths are
// built again only when the pan ends, to match a plan built with that thickness from the start.
TEST_F(FPSelectorDelegatesTest, AWallThicknessPanRegeneratesWallsAndOpeningDepthsOnlyWhenItEnds)
{
    auto room = addRoom(0, 0, 4, 3);
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.82, CGSize {0.82, 1.64}, &floor(), "door-single.png",
                                            FPOpeningTypeScaled);
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(door));
    block->generateAllWallsInAllFloors();
    const std::vector<QVVector2> wallsBefore = wallOutline(*room->walls().at(0));
    const double depthBefore = door->edgeHeight();

    // The same plan with the new thickness set directly, for the walls to expect.
    PlanFixture reference;
    // A second plan with the same room, built with the new external thickness set directly, gives
    // the wall outline to expect.
    auto referenceRoom = reference.addRect(0, 0, 4, 3);
    reference.block->setExternalWallThickness(0.4, true);
    const std::vector<QVVector2> wallsAfter = wallOutline(*referenceRoom->walls().at(0));

    const TaggedSelector selector(303);
    block->widthPanWillStart(selector);
    // While the pan runs the thickness is stored, but the wall outline and the door's depth must
    // not change yet.
    block->widthDuringPan(selector, 0.4);
    EXPECT_DOUBLE_EQ(block->externalWallThickness(), 0.4);
    EXPECT_EQ(wallOutline(*room->walls().at(0)), wallsBefore);
    EXPECT_EQ(door->edgeHeight(), depthBefore);

    // Ending the pan builds the walls again, and the door's depth follows the new external
    // thickness, 0.4.
    block->widthAfterPan(selector, 0.4);
    EXPECT_EQ(wallOutline(*room->walls().at(0)), wallsAfter);
    EXPECT_NEAR(door->edgeHeight(), 0.4, 1e-6);
    EXPECT_EQ(scene.begun, std::vector<std::string> {"EXTERNAL WALL THICKNESS"});
    EXPECT_EQ(scene.ended, std::vector<bool> {true});
}

// A cancelled internal wall pan must put back the thickness, every wall outline, the door's depth,
// and the door's place along its wall.
TEST_F(FPSelectorDelegatesTest, ACancelledWallThicknessPanRestoresTheWallsAndOpenings)
{
    auto room = addRoom(0, 0, 4, 3);
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.82, CGSize {0.82, 1.64}, &floor(), "door-single.png",
                                            FPOpeningTypeScaled);
    ASSERT_TRUE(floor().attemptToInsertOpeningIntoAnyRoom(door));
    block->generateAllWallsInAllFloors();
    const double internalBefore = block->internalWallThickness();
    std::vector<std::vector<QVVector2>> wallsBefore;
    for (const auto& wall : room->walls())
        wallsBefore.push_back(wallOutline(*wall));
    const double depthBefore = door->edgeHeight();
    const QVVector2 doorCentreBefore = door->polygon().centroid();

    const TaggedSelector selector(302);
    block->widthPanWillStart(selector);
    block->widthDuringPan(selector, 0.2);
    // The cancel is given the thickness read before the pan, as the selector passes its starting
    // value.
    block->widthPanWasCancelled(selector, internalBefore);
    EXPECT_EQ(block->internalWallThickness(), internalBefore);
    for (std::size_t i = 0; i < wallsBefore.size(); ++i)
        EXPECT_EQ(wallOutline(*room->walls().at(i)), wallsBefore[i]) << "wall " << i;
    EXPECT_EQ(door->edgeHeight(), depthBefore);
    // The opening is placed again along its wall, to the last bits of a double.
    EXPECT_TRUE(near(door->polygon().centroid(), doorCentreBefore, 1e-12));
    EXPECT_EQ(scene.ended, std::vector<bool> {false});
}

// Tag 306 is the block's default fitout colour. The wheel gives it no transparency, a lightness of
// at most 0.9, and a single edit that stores the colour only after the pan.
TEST_F(FPSelectorDelegatesTest, TheBlockKeepsTheDefaultFitoutColourFromTheWheel)
{
    const TaggedSelector selector(306);
    const KTColourHSLA chosen(0.3, 0.6, 0.4, 1);
    std::string printed = captureStdout([&] {
        // The wheel starts from the block's current default fitout colour.
        EXPECT_EQ(block->getResetColourHSLA(selector).hsla(), block->fitoutDefaultColourHSLA().hsla());
        EXPECT_EQ(block->minimumPaletteAlpha(selector), 1);
        EXPECT_EQ(block->maximumPaletteAlpha(selector), 1);
        EXPECT_EQ(block->minimumPaletteLightness(selector), 0);
        EXPECT_EQ(block->maximumPaletteLightness(selector), 0.9);
        block->colourPanWillStart(selector);
        block->colourDuringPan(selector, chosen); // the block takes no notice while the finger moves
        EXPECT_NE(block->fitoutDefaultColourHSLA().hsla(), chosen.hsla());
        block->colourAfterPan(selector, chosen);
    });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(block->fitoutDefaultColourHSLA().hsla(), chosen.hsla());
    EXPECT_EQ(scene.begun, std::vector<std::string> {"CHANGE DEFAULT FITOUT COLOUR"});
    EXPECT_EQ(scene.ended, std::vector<bool> {true});
}

// A colour tag the block does not know makes every getter warn, with white as the start colour,
// and ends the pan unchanged without touching the stored colour.
TEST_F(FPSelectorDelegatesTest, AnUnknownColourTagWarnsGivesWhiteAndEndsUnchanged)
{
    const TaggedSelector selector(704); // the floor's tag, sent to the block by mistake
    const KTColourHSLA before = block->fitoutDefaultColourHSLA();
    const std::string warning = "WARNING: Unknown colour selector tag...";
    std::string printed = captureStdout([&] {
        // The unknown tag falls back to white and to the full lightness range of 0 to 1, unlike
        // the 0.9 of the fitout colour tag.
        EXPECT_EQ(block->getResetColourHSLA(selector).rgba(), QVColour(1, 1, 1, 1));
        EXPECT_EQ(block->minimumPaletteAlpha(selector), 1);
        EXPECT_EQ(block->maximumPaletteAlpha(selector), 1);
        EXPECT_EQ(block->minimumPaletteLightness(selector), 0);
        EXPECT_EQ(block->maximumPaletteLightness(selector), 1);
    });
    // One warning from each of the five getters.
    EXPECT_EQ(printed, warning + warning + warning + warning + warning);
    printed = captureStdout([&] {
        block->colourPanWillStart(selector);
        block->colourAfterPan(selector, KTColourHSLA(0.3, 0.6, 0.4, 1));
    });
    EXPECT_EQ(printed, warning);
    EXPECT_EQ(block->fitoutDefaultColourHSLA().hsla(), before.hsla());
    EXPECT_EQ(scene.ended, std::vector<bool> {false});
}

// The floor answers tag 704 with its wall colour and tag 705 with the opacity of the floor below.
// A new wall colour reaches the floor's rooms, and a cancelled opacity pan goes back to the value
// given to the cancel.
TEST_F(FPSelectorDelegatesTest, TheFloorGivesItsWallColourAndTheOpacityOfTheFloorBelow)
{
    auto room = addRoom(0, 0, 4, 3);
    const TaggedSelector wallColour(704), opacity(705);
    FPColourSelectorDelegate& colour = floor();
    FPWidthSelectorDelegate& width = floor();
    // The floor's wall colour also has no transparency and at most 0.9 lightness.
    EXPECT_EQ(colour.getResetColourHSLA(wallColour).hsla(), floor().floorWallColourHSLA().hsla());
    EXPECT_EQ(colour.minimumPaletteAlpha(wallColour), 1);
    EXPECT_EQ(colour.maximumPaletteAlpha(wallColour), 1);
    EXPECT_EQ(colour.minimumPaletteLightness(wallColour), 0);
    EXPECT_EQ(colour.maximumPaletteLightness(wallColour), 0.9);

    const KTColourHSLA brick(0.05, 0.6, 0.35, 1);
    colour.colourPanWillStart(wallColour);
    colour.colourDuringPan(wallColour, brick);
    colour.colourAfterPan(wallColour, brick);
    EXPECT_EQ(floor().floorWallColourHSLA().hsla(), brick.hsla());
    // The room was added to this floor, so its wall colour follows the floor's wall colour.
    EXPECT_EQ(room->secondaryColourHSLA().hsla(), brick.hsla());

    // The opacity slider starts at the floor's default and runs from 0 to 1.
    EXPECT_EQ(width.getResetWidth(opacity), FPFloor::kDefaultFloorBelowOpacity);
    EXPECT_EQ(width.minimumWidth(opacity), 0);
    EXPECT_EQ(width.maximumWidth(opacity), 1);
    width.widthPanWillStart(opacity);
    width.widthDuringPan(opacity, 0.6);
    EXPECT_DOUBLE_EQ(floor().floorBelowOpacity(), 0.6);
    width.widthAfterPan(opacity, 0.6);
    width.widthPanWillStart(opacity);
    width.widthDuringPan(opacity, 0.1);
    // The cancel is given 0.6, the value after the first pan, and the opacity returns to it from
    // 0.1.
    width.widthPanWasCancelled(opacity, 0.6);
    EXPECT_DOUBLE_EQ(floor().floorBelowOpacity(), 0.6);

    EXPECT_EQ(scene.begun,
              (std::vector<std::string> {"CHANGE WALL COLOUR", "LOWER FLOOR OPACITY", "LOWER FLOOR OPACITY"}));
    // Three edits: the colour and the first opacity pan end as changes, the cancelled pan as
    // unchanged.
    EXPECT_EQ(scene.ended, (std::vector<bool> {true, true, false}));
}

// A weak selector reference must not keep its object alive. A copy of a room must hand out its own
// reference, not share its source's.
TEST_F(FPSelectorDelegatesTest, AWeakSelectorReferenceEmptiesWhenTheObjectIsGoneAndCopiesHaveTheirOwn)
{
    auto room = addRoom(0, 0, 4, 3);
    std::weak_ptr<FPUserSelectorDelegate> reference = room->weakSelectorDelegate();
    EXPECT_EQ(reference.lock().get(), static_cast<FPUserSelectorDelegate*>(room.get()));

    // The copy is a separate shared object, so its reference lives on when the source is gone.
    auto copy = std::make_shared<FPRoom>(*room);
    std::weak_ptr<FPUserSelectorDelegate> copyReference = copy->weakSelectorDelegate();
    // The floor also holds the room, so it is cleared before the test's pointer is reset, leaving
    // no owner.
    floor().rooms().clear();
    room.reset();
    EXPECT_TRUE(reference.expired());
    EXPECT_FALSE(copyReference.expired());

    // The block's reference expires once the fixture's unique pointer destroys the block.
    std::weak_ptr<FPUserSelectorDelegate> blockReference = block->weakSelectorDelegate();
    block.reset();
    EXPECT_TRUE(blockReference.expired());
}
