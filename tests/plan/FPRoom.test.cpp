/*
 * Checks rooms and garages: the defaults a new room takes from its block and floor, the surface
 * type taken from the name, limits on ceiling height, loading older or damaged dictionaries, and
 * saving a whole block and loading it back unchanged. It goes on to wall visibility as vertices
 * are removed, the label's text and sizes in both unit systems, where a garage places its piers,
 * and copies made on the same floor. Some tests use a full plan fixture, so a room has a block and
 * floor to take values from; others build a room with no floor.
 */
#include "measurement/FPUnits.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPUtilities.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <functional>

// The block's default ceiling height and the floor's wall colour are set before the room is added,
// so the room must read them when it is made.
TEST(FPRoomNew, TakesTheBlockDefaultsAndTheFloorsWallColour)
{
    PlanFixture plan;
    plan.block->setDefaultCeilingHeight(2.5);
    // Green in RGBA, so the room's wall colour can be recognised by its green channel below.
    plan.floor().setFloorWallColourHSLA(KTColourHSLA(KTColourRGBA(0, 0.5, 0, 1)));
    auto room = plan.addRect(0, 0, 4, 3, "LIVING");
    EXPECT_EQ(room->classString(), "FPRoom");
    EXPECT_EQ(room->ceilingHeight(), 2.5);
    EXPECT_EQ(room->snapAngle(), FPRoom::kRoomSnapAngle);
    EXPECT_TRUE(room->snapDuringMove());
    EXPECT_TRUE(room->snapDuringStretch());
    EXPECT_EQ(room->currentPrimaryColourEnum(), FPColourRoomFill);
    EXPECT_EQ(room->currentSecondaryColourEnum(), FPColourCustom);
    // The room's wall colour is a custom colour copied from the floor's wall colour, not an enum.
    EXPECT_NEAR(room->secondaryColourHSLA().rgba().g(), 0.5, 1e-9);
    EXPECT_EQ(room->walls().size(), 4u);
    EXPECT_EQ(room->wallVisibilityBoolArray(), std::vector<bool>(4, true));
    // A new room starts at 36000, not at zero, and update adds the elapsed time: 36000 + 0.5 =
    // 36000.5. Selecting the room sets it back to zero.
    EXPECT_EQ(room->timeSinceSelected(), 36000);
    room->update(0.5);
    EXPECT_EQ(room->timeSinceSelected(), 36000.5);
    room->selectObject();
    EXPECT_EQ(room->timeSinceSelected(), 0);
}

// Names that mean a wet room give surface type 1 and all others give 0. Matching ignores case and
// trailing text ("ensuite 2"), and an empty name gives 0.
TEST(FPRoomNew, SurfaceFollowsTheName)
{
    // Each name is checked through the utility and through a new room, so the room must use the
    // same rule when it is made.
    const std::pair<const char*, std::int64_t> rows[] = {
        {"MAIN BATHROOM", 1}, {"Bathroom", 1}, {"ensuite 2", 1}, {"WC", 1}, {"Laundry", 1}, {"LIVING", 0}, {"", 0},
    };
    for (auto [name, surface] : rows) {
        EXPECT_EQ(FPUtilities::roomSurfaceTypeFromRoomName(name), surface) << name;
        EXPECT_EQ(FPRoom(CGRect {{0, 0}, {2, 2}}, nullptr, name).roomSurfaceType(), surface) << name;
    }
}

// For a room the width slider's value is the ceiling height. The rows show the limits: 5 is cut to
// 4, 0.5 raised to 1, 2.8 kept.
TEST(FPRoomWidth, CeilingHeightStaysBetweenOneAndFourMetresAndIsSavedInSinglePrecision)
{
    FPRoom room(CGRect {{0, 0}, {4, 3}}, nullptr, "HALL");
    // The reset width the slider starts from is the stored ceiling height, so it follows the same
    // limits.
    const std::pair<double, double> rows[] = {{5, 4}, {0.5, 1}, {2.8, 2.8}};
    for (auto [given, stored] : rows) {
        room.setThickness(given);
        EXPECT_EQ(room.ceilingHeight(), stored);
        EXPECT_EQ(room.getResetWidth(), stored);
    }
    KTPlistDictionary saved = room.dictionaryCopy();
    // 2.799999952316284 is 2.8 rounded to single precision: both keys are saved as floats, and the
    // loaded room keeps the float value.
    EXPECT_EQ(*saved.find("Thickness")->asReal(), 2.799999952316284);
    EXPECT_EQ(*saved.find("CeilingHeight")->asReal(), 2.799999952316284);
    FPRoom loaded(saved, nullptr);
    EXPECT_EQ(loaded.thickness(), 2.799999952316284);
    EXPECT_EQ(loaded.ceilingHeight(), 2.799999952316284);

    // Values out of range in a dictionary are held to the same limits on load: a ceiling height of
    // -3 becomes 1 and a thickness of 1e12 becomes 4.
    saved.set("CeilingHeight", -3.0);
    saved.set("Thickness", 1e12);
    FPRoom absurd(saved, nullptr);
    EXPECT_EQ(absurd.ceilingHeight(), 1);
    EXPECT_EQ(absurd.thickness(), 4);
}

// An array with one flag per wall is used as given. An array of any other length is ignored and
// every wall is shown.
TEST(FPRoomLoad, AVisibilityArrayOfTheWrongLengthMakesEveryWallVisible)
{
    KTPlistDictionary d = FPRoom(CGRect {{0, 0}, {4, 3}}, nullptr, "HALL").dictionaryCopy();
    // Two flags for a four-walled room: the wrong length, so both false values are ignored.
    d.set("WallVisibilityBoolArray", KTPlistArray {KTPlistValue(false), KTPlistValue(false)});
    EXPECT_EQ(FPRoom(d, nullptr).wallVisibilityBoolArray(), std::vector<bool>(4, true));
    // Four values, one per wall. The string "x" is not read as false and shows its wall, while the
    // integer 0 hides its wall.
    d.set("WallVisibilityBoolArray", KTPlistArray {KTPlistValue(false), KTPlistValue("x"), KTPlistValue(true),
                                                   KTPlistValue(std::int64_t {0})});
    EXPECT_EQ(FPRoom(d, nullptr).wallVisibilityBoolArray(), (std::vector<bool> {false, true, true, false}));
}

// Without the newer per-line keys, the old single "ShowLabel" key sets both flags. A newer key,
// when present, wins over it.
TEST(FPRoomLoad, OldShowLabelKeyIsTheDefaultOfBothFlags)
{
    KTPlistDictionary d = FPRoom(CGRect {{0, 0}, {4, 3}}, nullptr, "HALL").dictionaryCopy();
    d.remove("ShowLabelName");
    d.remove("ShowLabelDimensions");
    // False is used because both newer flags default to true, so only a value read from the old
    // key could turn them off.
    d.set("ShowLabel", false);
    FPRoom hidden(d, nullptr);
    EXPECT_FALSE(hidden.showLabelName());
    EXPECT_FALSE(hidden.showLabelDimensions());
    // Only the name flag is added back, and it overrides the old key.
    d.set("ShowLabelName", true);
    EXPECT_TRUE(FPRoom(d, nullptr).showLabelName());
}

// Saves a whole block with a tiled L-shaped room and a garage, each changed away from its
// defaults, and expects loading and saving again to give the same dictionary.
TEST(FPRoomLoad, EveryRoomSettingSurvivesSavingAndLoading)
{
    PlanFixture plan;
    // Six vertices make an L-shaped room, and its bathroom name makes it tiled.
    auto tiled = plan.addRoom({{0, 0}, {5, 0}, {5, 4}, {2, 4}, {2, 2}, {0, 2}}, "MAIN BATHROOM");
    // Hiding a wall means its visibility array must be saved and read back in the same order.
    tiled->walls()[2]->setVisible(false, false);
    tiled->setThickness(3.3);
    tiled->setShowLabelDimensions(false);
    tiled->useCustomPrimaryColourHSLA(KTColourHSLA(0.2, 0.4, 0.6, 0.8));
    auto garage = std::make_shared<FPRoomGarage>(CGRect {{5, 0}, {6, 6}}, &plan.floor(), "GARAGE");
    plan.floor().rooms().push_back(garage);
    garage->setShowLabelName(false);
    // Cycling moves the garage's surface from type 0 to 1; the check after loading depends on it.
    garage->cycleRoomSurfaceType();
    plan.floor().generateAllWallVerts();
    // What is saved is what was last drawn: the colour state is set at every draw.
    for (const auto& room : plan.floor().rooms())
        room->setColourEnumsFromState();
    // Saving from the block covers the floors, their rooms and the garage's class string together.
    KTPlistDictionary saved = plan.block->dictionaryCopy();

    FPBlock loaded(saved, nullptr);
    for (const auto& room : loaded.floorBeingEdited()->rooms())
        room->setColourEnumsFromState();
    // The loaded rooms also set their colour state before saving, so both dictionaries come from
    // items in the same drawn state.
    EXPECT_EQ(loaded.dictionaryCopy(), saved);

    const auto& rooms = loaded.floorBeingEdited()->rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]->classString(), "FPRoomGarage");
    EXPECT_NE(dynamic_cast<FPRoomGarage*>(rooms[1].get()), nullptr);
    EXPECT_EQ(rooms[0]->referenceID(), tiled->referenceID());
    EXPECT_EQ(rooms[0]->wallVisibilityBoolArray(), tiled->wallVisibilityBoolArray());
    EXPECT_EQ(rooms[1]->roomSurfaceType(), 1);
    // The last ten keys of a saved room must come in this order, as only an exact comparison of
    // dictionaries would notice a change of order.
    const char* order[] = {"CeilingHeight", "WallVisibilityBoolArray", "Fitouts", "Openings", "Freedraws",
                           "Name", "RoomSurfaceType", "RoomLabelOffset", "ShowLabelName", "ShowLabelDimensions"};
    const KTPlistDictionary roomDictionary = tiled->dictionaryCopy();
    const auto& entries = roomDictionary.entries();
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(entries[entries.size() - std::size(order) + i].key, order[i]);
}

// Surface type 7 is not a known type: loading warns and leaves the room with no fill, and the
// title and haze getters warn and fall back.
TEST(FPRoomLoad, UnknownSurfaceTypesWarnAndDrawNoFloor)
{
    KTPlistDictionary d = FPRoom(CGRect {{0, 0}, {4, 3}}, nullptr, "HALL").dictionaryCopy();
    d.set("RoomSurfaceType", 7);
    std::unique_ptr<FPRoom> room;
    std::string out = captureStdout([&] { room = std::make_unique<FPRoom>(d, nullptr); });
    // Only the leading part of the output is compared, up to and including the warning's newline.
    EXPECT_EQ(out.substr(0, 74), "WARNING: Unknown room surface type (7) - cannot generate primary verts.\n");
    EXPECT_EQ(room->primaryVerts(), nullptr);
    out = captureStdout([&] { EXPECT_EQ(room->surfaceButtonTitle(), ""); });
    EXPECT_EQ(out, "WARNING: Unknown room surface type.");
    out = captureStdout([&] { EXPECT_EQ(room->labelHazeColourEnum(), FPColourDefault); });
    EXPECT_EQ(out, "WARNING: Unknown room surface type.");
    // Cycling from the unknown type lands on type 0, and the fill is then built.
    room->cycleRoomSurfaceType();
    EXPECT_EQ(room->roomSurfaceType(), 0);
    EXPECT_NE(room->primaryVerts(), nullptr);
}

// Type 0 shows "White" and type 1 "Tiled", each with its own label haze colour; selecting the room
// moves both haze and wall to the selected colours.
TEST(FPRoomSurface, ButtonTitleAndLabelHaze)
{
    FPRoom room(CGRect {{0, 0}, {4, 3}}, nullptr, "HALL");
    EXPECT_EQ(room.surfaceButtonTitle(), "Surface:\nWhite");
    EXPECT_EQ(room.labelHazeColourEnum(), FPColourRoomFill);
    room.cycleRoomSurfaceType();
    EXPECT_EQ(room.surfaceButtonTitle(), "Surface:\nTiled");
    EXPECT_EQ(room.labelHazeColourEnum(), FPColourTiledLabelHaze);
    ASSERT_NE(room.primaryVerts(), nullptr);
    EXPECT_EQ(room.primaryVerts()->numberOfVerts(), 6); // the two triangles of the floor, textured
    room.selectObject();
    // The colour enums follow the selection only after the state is applied, which is what drawing
    // does.
    room.setColourEnumsFromState();
    EXPECT_EQ(room.labelHazeColourEnum(), FPColourSelectedFill);
    EXPECT_EQ(room.currentSecondaryColourEnum(), FPColourSelectedWall);
}

// A room's fill is made when it is first drawn or asked for. Made late, it must be the fill the
// room would have had if it had been made at the generation and kept up to date since.
TEST(FPRoomSurface, AFillMadeLateIsTheFillMadeAtTheGeneration)
{
    // Each row changes one thing that affects the fill, covering colour, position, texture and
    // surface type.
    const struct {
        const char* name;
        const char* roomName;
        std::function<void(FPRoom&)> change;
    } rows[] = {
        {"recoloured", "HALL", [](FPRoom& room) { room.setCurrentPrimaryColourEnum(FPColourSelectedFill); }},
        {"custom colour", "HALL",
         [](FPRoom& room) { room.useCustomPrimaryColourHSLA(KTColourHSLA(KTColourRGBA(0.2, 0.4, 0.6, 0.8))); }},
        {"moved", "HALL", [](FPRoom& room) { room.moveFPPolygon({1.3, -0.7}); }},
        {"tiled and recoloured", "BATHROOM", [](FPRoom& room) { room.setCurrentPrimaryColourEnum(FPColourValidFill); }},
        {"surface changed", "HALL", [](FPRoom& room) { room.cycleRoomSurfaceType(); }},
    };
    const KTPolygon outline(std::vector<KTVector2> {{0, 0}, {4, 0}, {4, 3}, {2.5, 3}, {2.5, 5}, {0, 5}});
    for (const auto& row : rows) {
        // Asking for the fill here builds it at once, so each change afterwards has to update the
        // existing fill.
        FPRoom early(outline, nullptr, row.roomName);
        ASSERT_NE(early.primaryVerts(), nullptr) << row.name;
        row.change(early);
        // This room gets the change before its fill has ever been asked for, so its fill is built
        // only after the change.
        FPRoom late(outline, nullptr, row.roomName);
        row.change(late);
        const KTVerts* a = early.primaryVerts();
        const KTVerts* b = late.primaryVerts();
        ASSERT_NE(a, nullptr) << row.name;
        ASSERT_NE(b, nullptr) << row.name;
        // Colour, shader, whether a texture is used, and every vertex position must match; any
        // cached state kept from the first build would show up here.
        EXPECT_EQ(a->uniformColourGL(), b->uniformColourGL()) << row.name;
        EXPECT_EQ(a->shaderType(), b->shaderType()) << row.name;
        EXPECT_EQ(a->texture() != nullptr, b->texture() != nullptr) << row.name;
        ASSERT_EQ(a->numberOfVerts(), b->numberOfVerts()) << row.name;
        for (std::int32_t i = 0; i < a->numberOfVerts(); ++i) {
            EXPECT_EQ(a->positionGLVertData()->vertData2D()[i].x, b->positionGLVertData()->vertData2D()[i].x) << row.name;
            EXPECT_EQ(a->positionGLVertData()->vertData2D()[i].y, b->positionGLVertData()->vertData2D()[i].y) << row.name;
        }
    }
}

// The room has five vertices, with one at (2, 0) in the middle of the bottom edge, so the bottom
// is two walls, 0 and 1. Removing that vertex joins them into one wall.
TEST(FPRoomWalls, RemovingAVertexMergesTheVisibilityOfItsTwoWalls)
{
    struct Row {
        const char* name;
        std::vector<bool> visibility;
        std::vector<bool> expected;
    };
    // The joined wall is shown if either of the two was shown, and hidden only when both were
    // hidden. The array then has one flag fewer.
    const Row rows[] = {
        {"one of two visible", {false, true, true, true, true}, {true, true, true, true}},
        {"both hidden", {false, false, true, true, true}, {false, true, true, true}},
    };
    for (const Row& row : rows) {
        // The room is saved and loaded with a chosen visibility array, as a way to set all five
        // flags at once.
        KTPlistDictionary d = FPRoom(KTPolygon({{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}}), nullptr, "HALL").dictionaryCopy();
        KTPlistArray flags;
        for (bool flag : row.visibility)
            flags.emplace_back(flag);
        d.set("WallVisibilityBoolArray", flags);
        FPRoom room(d, nullptr);
        // The removal must report success; it is the vertex that joins the two bottom walls.
        EXPECT_TRUE(room.attemptToRemoveVertexAtPoint({2, 0})) << row.name;
        EXPECT_EQ(room.wallVisibilityBoolArray(), row.expected) << row.name;
        // No vertex lies at (9, 9), so nothing is removed and the call reports false.
        EXPECT_FALSE(room.attemptToRemoveVertexAtPoint({9, 9}));
    }
}

// Toggling a wall's visibility must show in the room's array at once, as the array is read from
// the walls.
TEST(FPRoomWalls, VisibilityArrayFollowsTheWalls)
{
    FPRoom room(CGRect {{0, 0}, {4, 3}}, nullptr, "HALL");
    room.walls()[3]->toggleVisibility();
    EXPECT_EQ(room.wallVisibilityBoolArray(), (std::vector<bool> {true, true, true, false}));
    EXPECT_FALSE(room.wallIsVisibileAtIndex(3));
    // Indices outside 0 to 3 give null instead of an error, both past the end and below zero.
    EXPECT_EQ(room.wallAtIndex(4), nullptr);
    EXPECT_EQ(room.wallAtIndex(-1), nullptr);
}

// ---- Labels -----------------------------------------------------------------------------------

class FPRoomLabelTest : public ::testing::Test {
protected:
    // The units source is global; resetting it after each test keeps imperial units from spreading
    // to later tests.
    void TearDown() override { FPUserUnits::setSource(nullptr); }
};

// Shows the three label lines in metric, then switches to imperial and tells the room, which must
// rebuild its label text.
TEST_F(FPRoomLabelTest, ShowsNameDimensionsAndCeilingInTheUsersUnits)
{
    // A width of 4.01 m is expected to show as 4000, not 4010.
    FPRoom room(CGRect {{0, 0}, {4.01, 3}}, nullptr, "KITCHEN");
    const FPRoomLabel& label = room.roomLabel();
    EXPECT_EQ(label.nameLabel()->string(), "KITCHEN");
    EXPECT_EQ(label.nameLabel()->fontName(), "ArialNarrow");
    EXPECT_EQ(label.nameLabel()->fontSize(), 48);
    // Dimensions are width by depth in millimetres, with no unit written.
    EXPECT_EQ(label.dimensionsLabel()->string(), "4000 x 3000");
    EXPECT_EQ(label.ceilingLabel()->string(), "28 c");
    EXPECT_GT(label.nameLabelSize().width, label.dimensionsLabelSize().width);
    EXPECT_DOUBLE_EQ(label.overallSize().height, label.nameLabelSize().height + label.dimensionsLabelSize().height +
                                                     label.ceilingLabelSize().height);
    EXPECT_DOUBLE_EQ(label.hazeSize().width, label.overallSize().width + 50);

    // The source is a function the units read each time, so switching it takes effect without
    // touching stored values.
    FPUserUnits::setSource([] { return std::int64_t {FPUnitsImperial}; });
    room.unitsHaveChanged();
    // In feet and inches to the nearest inch: 4.01 m is about 157.9 inches, that is 13'2"; 3 m is
    // about 118.1 inches, that is 9'10".
    EXPECT_EQ(label.dimensionsLabel()->string(), "13'2\" x 9'10\"");
    EXPECT_EQ(label.ceilingLabel()->string(), "9'2\"");
}

// Hiding the dimensions hides the ceiling line too, and hidden lines add no height. With every
// line hidden the label has no width, but the haze keeps its 50 extra.
TEST_F(FPRoomLabelTest, HiddenLinesTakeNoSpace)
{
    FPRoom room(CGRect {{0, 0}, {4, 3}}, nullptr, "KITCHEN");
    room.setShowLabelDimensions(false);
    const FPRoomLabel& label = room.roomLabel();
    EXPECT_EQ(label.dimensionsLabelSize().height, 0);
    EXPECT_EQ(label.ceilingLabelSize().height, 0);
    EXPECT_EQ(label.overallSize().height, label.nameLabelSize().height);
    // This call hides the name, the only line still shown, so the overall width falls to zero.
    room.toggleLabelNameVisibility();
    EXPECT_EQ(label.overallSize().width, 0);
    EXPECT_EQ(label.hazeSize().width, 50);
    // Renaming to an empty name and showing the name again gives an empty label text, not a
    // placeholder.
    room.setName("");
    room.toggleLabelNameVisibility();
    EXPECT_EQ(label.nameLabel()->string(), "");
}

// ---- Garages ----------------------------------------------------------------------------------

TEST(FPRoomGarage, PiersStandAlongLongVisibleWalls)
{
    // Each row gives a rectangular garage and the number of piers expected along its walls.
    struct Row {
        const char* name;
        CGRect rect;
        std::size_t piers;
    };
    // The counts come from wall length. In 3.0 by 2.0 the two 3.0 m walls take three piers each
    // and the two 2.0 m walls one each, 3 + 3 + 1 + 1 = 8. Walls of 1.4 m take none.
    const Row rows[] = {
        {"2.0 by 1.4: one each on the long walls", {{0, 0}, {2.0, 1.4}}, 2},
        {"3.0 by 2.0: three on the long walls, one on the short", {{0, 0}, {3.0, 2.0}}, 8},
        {"1.4 square: none", {{0, 0}, {1.4, 1.4}}, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FPRoomGarage(row.rect, nullptr, "GARAGE").pierPositions().size(), row.piers) << row.name;

    FPRoomGarage garage(CGRect {{0, 0}, {3.0, 2.0}}, nullptr, "GARAGE");
    // Hiding the bottom wall removes its three piers: 8 - 3 = 5 remain, all above the bottom edge.
    garage.walls()[0]->setVisible(false, false);
    auto piers = garage.pierPositions();
    EXPECT_EQ(piers.size(), 5u);
    for (const auto& pier : piers)
        EXPECT_GT(pier.position.y, 0.5); // none along the hidden bottom wall
    EXPECT_DOUBLE_EQ(garage.openingThickness(), 0.23 + 0.24);
}

TEST(FPRoomGarage, StraightVerticesDoNotSplitARun)
{
    // Two edges of 1.2 along one straight 2.4 m wall: one run, one pier in its middle (and one on
    // the 2.4 m wall opposite).
    FPRoomGarage garage(KTPolygon({{0, 0}, {1.2, 0}, {2.4, 0}, {2.4, 1}, {0, 1}}), nullptr, "GARAGE");
    auto piers = garage.pierPositions();
    ASSERT_EQ(piers.size(), 2u);
    EXPECT_TRUE(near(piers[0].position, {1.2, 0}));
    EXPECT_NEAR(piers[0].angle, 0, 1e-9);
}

// ---- Copies -----------------------------------------------------------------------------------

TEST(FPRoomCopy, ACopyOnTheSameFloorGetsANewNameAndIdentity)
{
    // The copy is made onto the same floor as its source, which is what gives it a new name and a
    // new identity.
    PlanFixture plan;
    auto ensuite = plan.addRect(0, 0, 2, 2, "ENSUITE");
    // The copy utility returns the base type; the cast checks that a room comes back.
    auto copy = std::dynamic_pointer_cast<FPRoom>(FPUtilities::makeACopyOfFPMoveablePolygon(*ensuite, &plan.floor()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "ENSUITE 2");
    EXPECT_NE(copy->referenceID(), ensuite->referenceID());
    // The copy's surface type follows its source's, a wet room here.
    EXPECT_EQ(copy->roomSurfaceType(), 1);

    FPRoomGarage garage(CGRect {{0, 0}, {3, 3}}, &plan.floor(), "GARAGE");
    // A garage is copied as a garage, not as a plain room.
    EXPECT_EQ(FPUtilities::makeACopyOfFPMoveablePolygon(garage, &plan.floor())->classString(), "FPRoomGarage");

    PlainItem plain(CGRect {{0, 0}, {1, 1}}, true);
    // An item of a class the utility cannot copy gives null and a warning rather than a copy of
    // the wrong class.
    std::string out = captureStdout([&] { EXPECT_EQ(FPUtilities::makeACopyOfFPMoveablePolygon(plain, nullptr), nullptr); });
    EXPECT_EQ(out, "WARNING: Cannot create copy of FPPolygon - unknown class.");
}
