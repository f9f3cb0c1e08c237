/*
 * Tests the undo and redo layer of the plan editor in three parts: how a job is named from its
 * action and the noun of its item, the bounded undo stack that files each step's opposite, and
 * whole edits run through a test scene. Each edit test wraps its body in scene.edit with a job and
 * a lambda. The lambda returns whether the block changed, and that decides whether a step is kept.
 * Results are judged by the plan's saved text, the selected object, the floor slot being edited,
 * the messages shown beside buttons and counts of button updates. Debug tracing goes to standard
 * error, so most tests capture output to keep runs quiet.
 */
#include "editing/FPUndoRedo.hpp"

#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPSketch.hpp"

#include "TestHome.hpp"
#include "UndoTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a 4 by 3 room with its corner at (x, y) and a name passed through getNameOfNewRoom. It
// pushes the room straight into the floor's list, so rooms placed at x = 0, 4 and 8 sit side by
// side and share edges.
std::shared_ptr<FPRoom> addRoom(FPFloor& floor, double x, double y, const std::string& name = "ROOM")
{
    auto room = std::make_shared<FPRoom>(CGRect {{x, y}, {4, 3}}, &floor, floor.getNameOfNewRoom(name));
    floor.rooms().push_back(room);
    // Walls are made again only after the push, so the new room's walls take its neighbours into
    // account as a load would. The wall comparison in the last group of tests relies on this.
    floor.generateAllWallVerts();
    floor.sourceBoundingRectsHaveChanged();
    return room;
}

// Adds a 1 by 2 fitout at (x, y) through the floor's own insertion. As the tests below show, one
// whose corner lies inside a room ends up in that room's fitouts, and one outside every room stays
// in the floor's fitouts.
std::shared_ptr<FPFitout> addFitout(FPFloor& floor, double x, double y)
{
    auto fitout = std::make_shared<FPFitout>(CGRect {{x, y}, {1, 2}}, &floor, "bedroom-kingBed.png");
    floor.attemptToInsertFitoutIntoFloor(fitout);
    return fitout;
}

// Shorthand for an undo job, with undo() true, whose noun comes from the kind of item.
FPUndoRedoJob job(const char* action, const FPEditItem& item) { return FPUndoRedo::undoJobWithAction(action, item); }

} // namespace

// ---- Names ------------------------------------------------------------------------------------

TEST(FPUndoRedoJob, NamesTheJobFromItsActionAndNoun)
{
    // jobName joins UNDO or REDO, the action and the noun with spaces. A missing or empty noun
    // drops the trailing part, but a missing action still leaves both spaces, giving "REDO  ROOM".
    // opposite() flips an undo into a redo and keeps the words.
    const struct {
        const char* name;
        FPUndoRedoJob job;
        std::string expected;
    } rows[] = {
        {"undo of a move", FPUndoRedoJob(true, "MOVE", "ROOM"), "UNDO MOVE ROOM"},
        {"redo of a move", FPUndoRedoJob(false, "MOVE", "ROOM"), "REDO MOVE ROOM"},
        {"a split", FPUndoRedoJob(true, "SPLIT", "WALL"), "UNDO SPLIT WALL"},
        {"no item", FPUndoRedoJob(true, "CHANGE COLOUR", std::nullopt), "UNDO CHANGE COLOUR"},
        {"an empty item", FPUndoRedoJob(true, "CHANGE COLOUR", ""), "UNDO CHANGE COLOUR"},
        {"no action", FPUndoRedoJob(false, std::nullopt, "ROOM"), "REDO  ROOM"},
        {"opposite of an undo", FPUndoRedoJob(true, "TURN ON SNAP", std::nullopt).opposite(), "REDO TURN ON SNAP"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.job.jobName(), row.expected) << row.name;
}

TEST(FPUndoRedo, NounsFollowTheKindOfItem)
{
    // The block is made with a null argument and only its floor is borrowed. The items below are
    // built against that floor but never inserted into it.
    FPBlock block(nullptr);
    FPFloor* floor = block.floorBeingEdited();
    const CGRect rect {{0, 0}, {2, 2}};
    // The items live for the whole test: the rows only point at them.
    const std::vector<std::shared_ptr<FPPolygon>> items = {
        std::make_shared<FPRoom>(rect, floor, "BED"),
        std::make_shared<FPRoomGarage>(rect, floor, "GARAGE"),
        std::make_shared<FPOpening>(QVVector2 {0, 0}, 0.8, CGSize {0.8, 0.8}, floor, "door-single.png", 0),
        std::make_shared<FPFitout>(rect, floor, "bedroom-kingBed.png"),
        std::make_shared<FPFreedrawShapeBoxLand>(rect, true, floor),
        std::make_shared<FPFreedrawText>(QVVector2 {0, 0}, "HI", floor),
        std::make_shared<FPFreedrawLine>(QVVector2 {0, 0}, 2, QVVector2 {0, 0}, 0.1, false, false, false, floor),
        std::make_shared<FPFreedrawShapeCircle>(rect, true, floor),
        std::make_shared<FPSketch>(rect, floor, std::nullopt),
    };
    // A plain string item serves as its own noun, and a garage counts as a ROOM. A line and a
    // circle share FREEDRAW while a land box and a text get LAND and TEXT. A null pointer gives an
    // empty noun whether or not it is typed as a polygon.
    const struct {
        const char* name;
        FPEditItem item;
        std::string noun;
    } rows[] = {
        {"a text", "LABEL", "LABEL"},
        {"a room", items[0], "ROOM"},
        {"a garage", items[1], "ROOM"},
        {"an opening", items[2], "OPENING"},
        {"a fitout", items[3], "FITOUT"},
        {"a land box", items[4], "LAND"},
        {"a text freedraw", items[5], "TEXT"},
        {"a line", items[6], "FREEDRAW"},
        {"a circle", items[7], "FREEDRAW"},
        {"a sketch", items[8], "SKETCH"},
        {"a floor", static_cast<const FPFloor*>(floor), "FLOOR"},
        {"nothing", nullptr, ""},
        {"no item", static_cast<const FPPolygon*>(nullptr), ""},
    };
    // Each row also checks that undoJobWithAction builds an undo job carrying the action unchanged
    // and the very noun that itemNounForEditName gave.
    for (const auto& row : rows) {
        EXPECT_EQ(FPUndoRedo::itemNounForEditName(row.item), row.noun) << row.name;
        FPUndoRedoJob made = FPUndoRedo::undoJobWithAction("MOVE", row.item);
        EXPECT_TRUE(made.undo()) << row.name;
        EXPECT_EQ(made.action(), "MOVE") << row.name;
        EXPECT_EQ(made.itemName(), row.noun) << row.name;
    }
}

// ---- The undo stack ---------------------------------------------------------------------------

TEST(FPUndoManager, FilesStepsRegisteredWhileUndoingAsRedosAndNewStepsDropTheRedos)
{
    // Keeps at most 3 steps. Running a registered step records its name and registers the same
    // step again. The manager files that new registration as a redo while undoing and as an undo
    // while redoing.
    FPUndoManager manager(3);
    std::vector<std::string> ran;
    std::function<void(std::string)> step = [&](std::string name) {
        manager.registerUndo([&, name] {
            ran.push_back(name);
            step(name);
        });
    };
    // With a limit of 3, registering four steps drops "a", the oldest.
    for (const char* name : {"a", "b", "c", "d"})
        step(name);
    EXPECT_EQ(manager.undoCount(), 3u) << "the oldest step is dropped beyond the limit";
    // Undo is last in, first out: d runs first, then c. That leaves one undo (b) and two redos.
    manager.undo();
    manager.undo();
    EXPECT_EQ(ran, (std::vector<std::string> {"d", "c"}));
    EXPECT_EQ(manager.undoCount(), 1u);
    EXPECT_EQ(manager.redoCount(), 2u) << "each undo filed its opposite as a redo";
    // Redo takes the most recently filed redo, which is c's, and files c again as an undo. Counts
    // go to 2 undos and 1 redo.
    manager.redo();
    EXPECT_EQ(ran.back(), "c");
    EXPECT_EQ(manager.undoCount(), 2u) << "the redo filed its opposite as an undo";
    EXPECT_EQ(manager.redoCount(), 1u) << "redoing keeps the other redos";
    // A step registered outside undo and redo clears the redo list: 2 undos plus e make 3.
    step("e");
    EXPECT_FALSE(manager.canRedo()) << "a new step drops the redos";
    EXPECT_EQ(manager.undoCount(), 3u);
}

// ---- Edits ------------------------------------------------------------------------------------

// Debug builds (the tests') trace the pairing on standard error; standard output stays clean.
TEST(FPUndoRedo, BeginAndEndWriteTheirDebugLines)
{
    // The first edit reports a change and traces "changed 1". The second returns false and traces
    // "changed 0". Both begin lines carry the job name, and nothing reaches standard output.
    UndoTestScene scene;
    auto room = addRoom(scene.floor(), 0, 0);
    std::string printed;
    const std::string output = captureStdout([&] {
        printed = captureStderr([&] {
            scene.edit(job("MOVE", room), [&] {
                room->moveFPPolygon({1, 0});
                return true;
            });
            scene.edit(job("MOVE", room), [] { return false; });
        });
    });
    EXPECT_EQ(printed, "Block edit will begin: 'UNDO MOVE ROOM'.\nBlock edit did end (changed 1).\n"
                       "Block edit will begin: 'UNDO MOVE ROOM'.\nBlock edit did end (changed 0).\n");
    EXPECT_EQ(output, "");
}

TEST(FPUndoRedo, EditsThatChangeNothingLeaveNoStep)
{
    // None of these rows may leave a step. The first moves the room out and back and reports no
    // change. The second ends an edit that never began. The third ends the same edit twice, first
    // unchanged and then changed.
    const struct {
        const char* name;
        std::function<void(UndoTestScene&, std::shared_ptr<FPRoom>)> edit;
    } rows[] = {
        {"an invalid move that snaps back",
         [](UndoTestScene& scene, std::shared_ptr<FPRoom> room) {
             scene.edit(job("MOVE", room), [&] {
                 room->moveFPPolygon({3, 0});
                 room->moveFPPolygon({-3, 0});
                 return false;
             });
         }},
        {"an end without a begin",
         [](UndoTestScene& scene, std::shared_ptr<FPRoom>) { scene.undoRedo().blockEditDidEndWithBlockChanged(true); }},
        {"an end after the edit has ended",
         [](UndoTestScene& scene, std::shared_ptr<FPRoom> room) {
             scene.undoRedo().blockEditWillBeginWithJob(job("MOVE", room));
             scene.undoRedo().blockEditDidEndWithBlockChanged(false);
             scene.undoRedo().blockEditDidEndWithBlockChanged(true);
         }},
    };
    // Each row gets a fresh scene and checks five things: no undo step, no pending job, no pending
    // block copy, no button re-evaluation, and saved text equal to the text before the edit.
    for (const auto& row : rows) {
        UndoTestScene scene;
        auto room = addRoom(scene.floor(), 0, 0);
        const std::string before = savedText(scene.plan());
        captureStdout([&] { row.edit(scene, room); });
        EXPECT_FALSE(scene.undoRedo().undoManager().canUndo()) << row.name;
        EXPECT_FALSE(scene.undoRedo().pendingUndoJob()) << row.name;
        EXPECT_FALSE(scene.undoRedo().pendingUndoBlockDictCopy()) << row.name;
        EXPECT_EQ(scene.buttonLogicEvaluations, 0) << row.name;
        EXPECT_EQ(savedText(scene.plan()), before) << row.name;
    }
}

TEST(FPUndoRedo, UndoingAMoveKeepsTheRoomSelectedAndShowsTheJobBesideTheButton)
{
    UndoTestScene scene;
    auto room = addRoom(scene.floor(), 0, 0);
    // The fitout's corner (0.5, 0.5) lies inside the room, so it moves with the room and must come
    // back with it.
    addFitout(scene.floor(), 0.5, 0.5);
    room->selectObject();
    // Selection is set both on the room and in the scene. Undo has to rebuild both for the new
    // block's room.
    scene.setSelectedObject(room);
    const std::string before = savedText(scene.plan());
    captureStdout([&] {
        scene.edit(job("MOVE", room), [&] {
            room->moveFPPolygon({2.5, 1});
            return true;
        });
    });
    const std::string after = savedText(scene.plan());
    // Only an edit that reports a change re-evaluates the buttons, once.
    EXPECT_EQ(scene.buttonLogicEvaluations, 1) << "the undo button is enabled";

    scene.undoRedo().undo();
    EXPECT_EQ(savedText(scene.plan()), before);
    // Undo loads a new block, so the selected room is a different object. It is matched by
    // referenceID and must be marked selected in itself and in its floor.
    auto selected = std::dynamic_pointer_cast<FPRoom>(scene.selectedObject());
    ASSERT_TRUE(selected);
    EXPECT_NE(selected, room) << "the room is the new block's";
    EXPECT_EQ(selected->referenceID(), room->referenceID());
    EXPECT_TRUE(selected->selected());
    EXPECT_EQ(scene.floor().currentlySelectedPolygonInFloor(), selected);
    ASSERT_EQ(scene.messages.size(), 1u);
    // Undo shows the job's name beside the undo button, and triggers exactly one floor button
    // update and one option button update.
    EXPECT_EQ(scene.messages.back(), std::make_pair(std::string("UNDO MOVE ROOM"), FPUndoRedo::kUndoButtonID));
    EXPECT_EQ(scene.floorButtonUpdates, 1);
    EXPECT_EQ(scene.optionButtonUpdates, 1);

    // Redo restores the text after the edit and shows the opposite job, "REDO MOVE ROOM", beside
    // the redo button. It leaves one undo and no redo.
    scene.undoRedo().redo();
    EXPECT_EQ(savedText(scene.plan()), after);
    EXPECT_EQ(scene.messages.back(), std::make_pair(std::string("REDO MOVE ROOM"), FPUndoRedo::kRedoButtonID));
    EXPECT_EQ(scene.selectedObject()->referenceID(), room->referenceID());
    EXPECT_TRUE(scene.undoRedo().undoManager().canUndo());
    EXPECT_FALSE(scene.undoRedo().undoManager().canRedo());
}

TEST(FPUndoRedo, UndoSwitchesBackToTheFloorEdited)
{
    UndoTestScene scene;
    addRoom(scene.floor(), 0, 0, "HALL");
    // Adds a second building floor and makes it the one edited. LOFT therefore goes into slot
    // Building2, as asserted.
    scene.plan().createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true);
    auto upper = addRoom(scene.floor(), 0, 0, "LOFT");
    ASSERT_EQ(scene.plan().floorSlotBeingEdited(), FPFloorSlotBuilding2);
    captureStdout([&] {
        scene.edit(job("RENAME", upper), [&] {
            upper->setName("STUDY");
            return true;
        });
    });
    // Switching to the land slot before undoing checks that undo goes back to the floor the step
    // was recorded on.
    scene.plan().setFloorBeingEditedAsSlot(FPFloorSlotLand);

    // Only the upper floor returns to LOFT. HALL on Building1 is untouched.
    scene.undoRedo().undo();
    EXPECT_EQ(scene.plan().floorSlotBeingEdited(), FPFloorSlotBuilding2);
    ASSERT_EQ(scene.floor().rooms().size(), 1u);
    EXPECT_EQ(scene.floor().rooms()[0]->name(), "LOFT");
    EXPECT_EQ(scene.plan().getFloorAtSlot(FPFloorSlotBuilding1)->rooms()[0]->name(), "HALL");
}

TEST(FPUndoRedo, UndoingTurningSnappingOnTurnsItOff)
{
    UndoTestScene scene;
    auto fitout = addFitout(scene.floor(), 0, 0);
    fitout->selectObject();
    scene.setSelectedObject(fitout);
    ASSERT_FALSE(fitout->snapDuringMove());
    captureStdout([&] {
        // A null item gives no noun, so the message is just "UNDO TURN ON SNAP".
        scene.edit(job("TURN ON SNAP", nullptr), [&] {
            fitout->setSnapDuringMove(true);
            return true;
        });
    });
    scene.undoRedo().undo();
    ASSERT_EQ(scene.messages.size(), 1u);
    EXPECT_EQ(scene.messages[0].first, "UNDO TURN ON SNAP");
    // The fitout is again a freshly loaded object found through the selection, and its snap flag
    // is back off. Redo turns it on again.
    auto restored = std::dynamic_pointer_cast<FPFitout>(scene.selectedObject());
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->snapDuringMove());
    scene.undoRedo().redo();
    EXPECT_TRUE(std::dynamic_pointer_cast<FPFitout>(scene.selectedObject())->snapDuringMove());
}

TEST(FPUndoRedo, ADeletedItemComesBackWithItsReferenceIdentifier)
{
    UndoTestScene scene;
    auto room = addRoom(scene.floor(), 0, 0);
    auto fitout = addFitout(scene.floor(), 0.5, 0.5);
    const std::string id = fitout->referenceID();
    captureStdout([&] {
        // The removal's own result tells the edit whether anything changed.
        scene.edit(job("DELETE", fitout), [&] { return scene.floor().attemptToRemoveFitoutFromFloor(fitout.get()); });
    });
    ASSERT_FALSE(scene.floor().polygonInFloorMatchingReferenceID(id));
    scene.undoRedo().undo();
    // The fitout comes back under its old referenceID. Because its corner lies inside the room, it
    // returns to that room's fitouts.
    auto back = scene.floor().polygonInFloorMatchingReferenceID(id);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::dynamic_pointer_cast<FPFitout>(back));
    EXPECT_EQ(scene.floor().rooms()[0]->fitouts().size(), 1u) << "back in its room";
}

TEST(FPUndoRedo, ANewEditAfterAnUndoDiscardsTheRedo)
{
    UndoTestScene scene;
    auto room = addRoom(scene.floor(), 0, 0);
    captureStdout([&] {
        scene.edit(job("RENAME", room), [&] {
            room->setName("ONE");
            return true;
        });
        scene.undoRedo().undo();
        ASSERT_TRUE(scene.undoRedo().undoManager().canRedo());
        auto restored = scene.floor().rooms()[0];
        // After the undo the room is a different object, so the second rename must act on the
        // restored one.
        scene.edit(job("RENAME", restored), [&] {
            restored->setName("TWO");
            return true;
        });
    });
    EXPECT_FALSE(scene.undoRedo().undoManager().canRedo());
    // The second rename cleared the redo, so this redo does nothing and the name stays TWO.
    scene.undoRedo().redo();
    EXPECT_EQ(scene.floor().rooms()[0]->name(), "TWO");
    // Undoing TWO gives ROOM. The ONE step was already used by the first undo, which leaves the
    // stack empty.
    scene.undoRedo().undo();
    EXPECT_EQ(scene.floor().rooms()[0]->name(), "ROOM");
    EXPECT_FALSE(scene.undoRedo().undoManager().canUndo());
}

TEST(FPUndoRedo, TheFiveHundredAndFirstStepDropsTheOldest)
{
    UndoTestScene scene;
    addRoom(scene.floor(), 0, 0);
    const std::size_t levels = FPUndoManager::kDefaultLevelsOfUndo;
    captureStdout([&] {
        // Makes one more rename than the stack holds, so the step for the first rename is dropped.
        for (std::size_t i = 1; i <= levels + 1; ++i) {
            auto room = scene.floor().rooms()[0];
            scene.edit(job("RENAME", room), [&] {
                room->setName("ROOM " + std::to_string(i));
                return true;
            });
        }
    });
    EXPECT_EQ(scene.undoRedo().undoManager().undoCount(), levels);
    for (std::size_t i = 0; i < levels; ++i)
        scene.undoRedo().undo();
    EXPECT_FALSE(scene.undoRedo().undoManager().canUndo());
    // Undoing every kept step stops at the state after rename 1. For example, with a limit of 3,
    // renames 1 to 4 are made and three undos give ROOM 1.
    EXPECT_EQ(scene.floor().rooms()[0]->name(), "ROOM 1") << "the first rename can no longer be undone";
}

TEST(FPUndoRedo, ExportOptionsSetSinceTheStepSurviveUndoAndRedo)
{
    UndoTestScene scene;
    auto room = addRoom(scene.floor(), 0, 0);
    captureStdout([&] {
        scene.edit(job("RENAME", room), [&] {
            room->setName("KITCHEN");
            return true;
        });
    });
    FPExportOptions options;
    options.toggleOptionWithButtonID(FPExportOptions::kShowGridButtonID);
    options.toggleOptionWithButtonID(FPExportOptions::kExportAsPDFButtonID);
    // Export options set after the step are not rolled back by loading the step.
    scene.plan().setExportOptions(options);
    scene.undoRedo().undo();
    EXPECT_EQ(scene.floor().rooms()[0]->name(), "ROOM");
    EXPECT_EQ(scene.plan().exportOptions(), options);
    // Changing the options again between undo and redo checks that redo also keeps the newest
    // options.
    options.toggleOptionWithButtonID(FPExportOptions::kShowGridButtonID);
    scene.plan().setExportOptions(options);
    scene.undoRedo().redo();
    EXPECT_EQ(scene.floor().rooms()[0]->name(), "KITCHEN");
    EXPECT_EQ(scene.plan().exportOptions(), options);
}

// ---- Steps that keep what did not change ---------------------------------------------------------

TEST(FPUndoRedo, AnUndoKeepsTheItemsTheStepLeftAloneAndLoadsTheOnesItChanged)
{
    UndoTestScene scene;
    auto west = addRoom(scene.floor(), 0, 0, "WEST");
    auto middle = addRoom(scene.floor(), 4, 0, "MIDDLE");
    // The three rooms are each 4 wide and placed at 0, 4 and 8, so they share walls. Moving the
    // middle one changes the walls it shares.
    auto east = addRoom(scene.floor(), 8, 0, "EAST");
    // The bed lies inside MIDDLE, and the loose fitout lies outside every room.
    auto bed = addFitout(scene.floor(), 4.5, 0.5);
    auto loose = addFitout(scene.floor(), 20, 20);
    const std::string before = savedText(scene.plan());
    captureStdout([&] {
        scene.edit(job("MOVE", middle), [&] {
            middle->moveFPPolygon({0, 3});
            return true;
        });
    });

    scene.undoRedo().undo();
    EXPECT_EQ(savedText(scene.plan()), before);
    const auto& rooms = scene.floor().rooms();
    ASSERT_EQ(rooms.size(), 3u);
    // Rooms the step left alone keep their object. The moved room is replaced by one loaded from
    // the step with the same referenceID.
    EXPECT_EQ(rooms[0], west);
    EXPECT_NE(rooms[1], middle) << "the room moved is loaded from the step";
    EXPECT_EQ(rooms[1]->referenceID(), middle->referenceID());
    EXPECT_EQ(rooms[2], east);
    ASSERT_EQ(scene.floor().floorFitouts().size(), 1u);
    EXPECT_EQ(scene.floor().floorFitouts()[0], loose);
    // What is kept belongs to the new block, and a room loaded again brings its own items.
    EXPECT_EQ(west->parentFloor(), &scene.floor());
    EXPECT_EQ(west->parentBlock(), &scene.plan());
    EXPECT_EQ(loose->parentBlock(), &scene.plan());
    ASSERT_EQ(rooms[1]->fitouts().size(), 1u);
    // The room loaded again brings its own freshly loaded bed, not the old object.
    EXPECT_NE(rooms[1]->fitouts()[0], bed);
    EXPECT_EQ(rooms[1]->fitouts()[0]->referenceID(), bed->referenceID());

    // The walls are made again as a fresh load makes them, where the kept rooms meet the one moved
    // back as well.
    const FPBlock fresh(KTPlistDictionary(scene.plan().dictionaryCopy()), nullptr);
    const FPFloor& freshFloor = *fresh.floorBeingEdited();
    ASSERT_EQ(freshFloor.rooms().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rooms[i]->name());
        ASSERT_EQ(rooms[i]->walls().size(), freshFloor.rooms()[i]->walls().size());
        for (std::size_t w = 0; w < rooms[i]->walls().size(); ++w)
            EXPECT_NEAR(rooms[i]->walls()[w]->wallPolygon().signedArea(),
                        freshFloor.rooms()[i]->walls()[w]->wallPolygon().signedArea(), 1e-9);
    }
}

// Items keep the saved forms of their outline and colours until those change; a change made
// through any path, even one to a number equal to the old but with other bits, must show.
TEST(FPUndoRedo, SnapshotsSeeChangesMadeInPlaceOnAnItem)
{
    struct Row {
        const char* name;
        std::function<void(FPRoom&)> change;
        const char* key;
        // Gives the saved form the changed part has when written out anew, to compare with what
        // the snapshot holds.
        std::function<KTPlistValue(const FPRoom&)> savedAfresh;
    };
    const Row rows[] = {
        {"fill colour set on the colour itself",
         [](FPRoom& room) { room.primaryColourHSLA().setHSLA(QVColour {0.5, 0.25, 0.75, 1}); }, "PrimaryColourHSLA",
         [](const FPRoom& room) { return KTPlistValue(room.primaryColourHSLA().dictionaryCopy()); }},
        {"outline moved in place", [](FPRoom& room) { room.polygon().move({1, 0}); }, "Polygon",
         [](const FPRoom& room) { return KTPlistValue(room.polygon().dictionaryCopy()); }},
        {"a corner at 0 put at -0", [](FPRoom& room) { room.polygon().resetToRect(CGRect {{-0.0, 0}, {4, 3}}); },
         "Polygon", [](const FPRoom& room) { return KTPlistValue(room.polygon().dictionaryCopy()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UndoTestScene scene;
        auto room = addRoom(scene.floor(), 0, 0);
        // The first snapshot lets the room keep saved forms. The in-place change then goes around
        // the room's setters.
        scene.undoRedo().snapshotOfBlock();
        row.change(*room);
        const FPUndoRedo::BlockDictionary snapshot = scene.undoRedo().snapshotOfBlock();
        // Finds the changed key in the first room of the first building floor of the snapshot.
        const KTPlistValue* saved =
            snapshot->array("BuildingFloors")->at(0).asDictionary()->array("Rooms")->at(0).asDictionary()->find(row.key);
        ASSERT_TRUE(saved);
        // identicalTo is used here, so a corner moved from 0 to -0 must also show in the snapshot.
        EXPECT_TRUE(saved->identicalTo(row.savedAfresh(*room)));
        // The room must also survive a round trip through its dictionary, giving the same XML.
        EXPECT_EQ(KTPlistXML::serialize(KTPlistValue(room->dictionaryCopy())),
                  KTPlistXML::serialize(KTPlistValue(FPRoom(room->dictionaryCopy(), &scene.floor()).dictionaryCopy())));
    }
}
