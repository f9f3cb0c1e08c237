/*
 * Tests floors: how new rooms are named, how items are found and selected by reference ID, which
 * entries of a Rooms list load, the wall colour and the opacity of the floor below, the floor area
 * with and without external walls, and loading room entries that hold values of the wrong kind.
 * Most tests place rooms through PlanFixture and read its floor.
 */
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <limits>

TEST(FPFloorNames, NewRoomNamesAvoidTheFloorsNames)
{
    PlanFixture plan;
    plan.addRect(0, 0, 1, 1, "ROOM");
    plan.addRect(1, 0, 1, 1, "ROOM 2");
    plan.addRect(2, 0, 1, 1, "BED 1");
    plan.addRect(3, 0, 1, 1, "DOUBLE GARAGE 2");
    // A name already in use gets the number after the one it carries: ROOM and ROOM 2 exist, so
    // ROOM becomes ROOM 3, and BED 1 becomes BED 2.
    const std::pair<const char*, const char*> rows[] = {
        {"ROOM", "ROOM 3"},
        {"BED 1", "BED 2"}, // a second bedroom is the next one
        {"DOUBLE GARAGE 2", "DOUBLE GARAGE 3"},
        {"room", "room"}, // names compare case-sensitively
        {"HALL", "HALL"},
    };
    for (auto [suggested, expected] : rows)
        EXPECT_EQ(plan.floor().getNameOfNewRoom(suggested), expected);
}

TEST(FPFloorItems, ReferenceIDsFindRoomsMadeFromPolygons)
{
    PlanFixture plan;
    auto room = plan.addRoom({{0, 0}, {3, 0}, {0, 3}});
    EXPECT_EQ(plan.floor().polygonInFloorMatchingReferenceID(room->referenceID()), room);
    // An empty ID and an unknown ID both find nothing.
    EXPECT_EQ(plan.floor().polygonInFloorMatchingReferenceID(""), nullptr);
    EXPECT_EQ(plan.floor().polygonInFloorMatchingReferenceID("elsewhere"), nullptr);

    EXPECT_EQ(plan.floor().currentlySelectedPolygonInFloor(), nullptr);
    // Selecting the room makes it the floor's selected polygon; unselecting everything on the
    // floor then clears the room's own flag.
    room->selectObject();
    EXPECT_EQ(plan.floor().currentlySelectedPolygonInFloor(), room);
    plan.floor().unselectEverythingInFloor();
    EXPECT_FALSE(room->selected());
}

TEST(FPFloorItems, RoomsListKeepsOnlyRooms)
{
    KTPlistDictionary room = FPRoom(CGRect {{0, 0}, {2, 2}}, nullptr, "HALL").dictionaryCopy();
    KTPlistDictionary notARoom = room;
    notARoom.set("ClassString", "FPStretchablePolygon");
    KTPlistDictionary d;
    // The list holds a room, a dictionary naming another class, an integer and the same room
    // again. Only the two room dictionaries load, so the duplicate is kept as a second room.
    d.set("Rooms", KTPlistArray {KTPlistValue(room), KTPlistValue(notARoom), KTPlistValue(7), KTPlistValue(room)});
    FPFloor floor(d, nullptr);
    EXPECT_EQ(floor.rooms().size(), 2u);
    // Each loaded room points back at the floor being built.
    EXPECT_EQ(floor.rooms()[0]->parentFloor(), &floor);
}

TEST(FPFloorSettings, WallColourAndOpacity)
{
    PlanFixture plan;
    auto room = plan.addRect(0, 0, 4, 4);
    KTColourHSLA blue(KTColourRGBA(0, 0, 1, 1));
    // Setting the floor's wall colour switches existing rooms to a custom wall colour of the same
    // value.
    plan.floor().setFloorWallColourHSLA(blue);
    EXPECT_EQ(room->currentSecondaryColourEnum(), FPColourCustom);
    EXPECT_EQ(room->secondaryColourHSLA().hsla(), blue.hsla());
    // New rooms take the floor's wall colour.
    EXPECT_EQ(plan.addRect(4, 0, 1, 1)->customSecondaryColourHSLA().hsla(), blue.hsla());

    EXPECT_TRUE(plan.floor().floorBelowIsVisible());
    // An opacity of 0.001 already counts as not visible.
    plan.floor().setFloorBelowOpacity(0.001);
    EXPECT_FALSE(plan.floor().floorBelowIsVisible());

    KTPlistDictionary d;
    d.set("FloorBelowOpacity", 7.0);
    // An opacity of 7 in the file loads as 1.
    EXPECT_EQ(FPFloor(d, nullptr).floorBelowOpacity(), 1.0);
}

TEST(FPFloorArea, RoomsAndTheirExternalWalls)
{
    PlanFixture plan;
    plan.addRect(0, 0, 4, 3);
    plan.addRect(4, 0, 3, 3);
    plan.floor().generateAllWallVerts();
    // Without walls the area is just the outlines, 4 × 3 + 3 × 3 = 21.
    EXPECT_NEAR(plan.floor().floorSpaceAreaInMetresIncludingExternalWalls(false), 21, 1e-9);
    // The external walls cover the band between the outer faces (0.185 outside the outlines) and
    // the inner faces (0.045 inside), less the internal wall's strip and the two small triangles
    // where it meets the outer walls.
    double external = 7.37 * 3.37 - 6.91 * 2.91 - 2 * (0.5 * 0.09 * 0.045);
    // Worked sizes: 7.37 = 7 + 2 × 0.185 and 3.37 = 3 + 2 × 0.185, while 6.91 = 7 − 2 × 0.045 and
    // 2.91 = 3 − 2 × 0.045; each triangle is 0.5 × 0.09 × 0.045.
    EXPECT_NEAR(plan.floor().floorSpaceAreaInMetresIncludingExternalWalls(true), 21 + external, 1e-9);
}

// A plan file is outside input: every key of a room replaced by a value of the wrong kind loads
// without harm, as a sound room or not at all, and the floor saves again.
TEST(FPFloorLoad, EntriesOfTheWrongKindAreSurvived)
{
    PlanFixture plan;
    auto room = plan.addRoom({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, "HALL");
    plan.floor().generateAllWallVerts();
    // The room is saved after its walls are made, so that every key it saves is there to be
    // corrupted.
    const KTPlistDictionary sound = room->dictionaryCopy();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The wrong values are a string, NaN, a huge negative number, an array, an empty dictionary
    // and a negative integer.
    const KTPlistValue wrongValues[] = {KTPlistValue("text"), KTPlistValue(nan), KTPlistValue(-1e308),
                                        KTPlistValue(KTPlistArray {KTPlistValue(1)}), KTPlistValue(KTPlistDictionary()),
                                        KTPlistValue(std::int64_t {-9})};
    int loaded = 0;
    for (const auto& entry : sound.entries())
        for (const KTPlistValue& wrong : wrongValues) {
            KTPlistDictionary corrupt = sound;
            // Every saved key gets every wrong value in turn, one at a time, and the floor's wall
            // colour gets the same value.
            corrupt.set(entry.key, wrong);
            KTPlistDictionary floorDictionary;
            floorDictionary.set("Rooms", KTPlistArray {KTPlistValue(corrupt)});
            floorDictionary.set("FloorWallColourHSLA", wrong);
            // Loading prints warnings; capturing them keeps the output quiet, and the checks still
            // run inside the block.
            captureStdout([&] {
                FPFloor floor(floorDictionary, plan.block.get());
                floor.generateAllWallVerts();
                for (const auto& r : floor.rooms()) {
                    // Any room that loads must have usable geometry, one visibility flag per wall,
                    // and a ceiling height from 1 to 4.
                    EXPECT_TRUE(r->hasUsableGeometry()) << entry.key;
                    EXPECT_EQ(r->walls().size(), r->wallVisibilityBoolArray().size()) << entry.key;
                    EXPECT_GE(r->ceilingHeight(), 1) << entry.key;
                    EXPECT_LE(r->ceilingHeight(), 4) << entry.key;
                    ++loaded;
                }
                // Saving the floor and loading it again must keep the same number of rooms.
                FPFloor again(floor.dictionaryCopy(), plan.block.get());
                EXPECT_EQ(again.rooms().size(), floor.rooms().size()) << entry.key;
            });
        }
    // At least one corrupted room must load, so the checks inside the loop actually ran.
    EXPECT_GT(loaded, 0);
}
