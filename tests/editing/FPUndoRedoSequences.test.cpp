// Random sequences of edits, undos and redos: the undo history must give back exactly the plans it
// went through, and every block it builds must be one a load of its own saved plan would give.
#include "editing/FPUndoRedo.hpp"

#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPWall.hpp"

#include "FurnishedPlan.hpp"
#include "TestHome.hpp"
#include "UndoTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The saved plan without the export options, which change outside the history.
std::string savedPlan(const FPBlock& block)
{
    // Works on a copy, so the block keeps its export options; browse() changes them between steps
    // without a history step, and leaving them in would make the text differ from the plan the
    // timeline recorded.
    KTPlistDictionary dictionary = block.dictionaryCopy();
    dictionary.remove("ExportOptions");
    return KTPlistXML::serialize(KTPlistValue(dictionary));
}

// What a block derives from its plan: the bounds of every floor and the outline of every wall,
// with which walls are visible. A block made in memory holds its wall thicknesses in double
// precision, while its saved plan holds them in single precision: their walls agree to within
// rounding, not bit for bit.
struct DerivedState {
    // One letter per wall, V for visible and H for hidden, with a bar closing each floor; two
    // floors holding one four-walled room and nothing give something like "VVHV||".
    std::string visibility;
    // Per floor, its four bounds numbers first, then two numbers for each vertex of each wall's
    // outline, in the order rooms and walls are listed.
    std::vector<double> numbers;
};

DerivedState derivedState(const FPBlock& block)
{
    DerivedState state;
    // Empty floors are included, so each one still adds its bounds and its bar, and a difference
    // in the number of floors shows up in both members.
    for (const FPFloor* floor : block.allFloorsInBlockIncludingEmptyFloors()) {
        const CGRect bounds = floor->paddedBoundingRect().rect();
        state.numbers.insert(state.numbers.end(), {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height});
        for (const auto& room : floor->rooms())
            for (const auto& wall : room->walls()) {
                state.visibility += wall->visible() ? "V" : "H";
                for (const KTVector2& point : wall->wallPolygon().polygonVertices())
                    state.numbers.insert(state.numbers.end(), {point.x(), point.y()});
            }
        state.visibility += "|";
    }
    return state;
}

::testing::AssertionResult derivedStatesAgree(const DerivedState& fresh, const DerivedState& live)
{
    // Visibility is compared exactly; only the numbers get a tolerance.
    if (fresh.visibility != live.visibility)
        return ::testing::AssertionFailure() << "wall visibility " << fresh.visibility << " against " << live.visibility;
    // A size difference means a different count of walls or vertices; checking it first keeps the
    // index loop inside both vectors.
    if (fresh.numbers.size() != live.numbers.size())
        return ::testing::AssertionFailure() << fresh.numbers.size() << " numbers against " << live.numbers.size();
    for (std::size_t i = 0; i < fresh.numbers.size(); ++i)
        if (!(std::abs(fresh.numbers[i] - live.numbers[i]) <= 1e-6))
            return ::testing::AssertionFailure() << "number " << i << ": " << fresh.numbers[i] << " against " << live.numbers[i];
    return ::testing::AssertionSuccess();
}

// Draws from the test's generator through a reference, so the whole run is fixed by the seed;
// reordering or adding any pick() call changes every later sequence for that seed.
class RandomEdits {
public:
    RandomEdits(UndoTestScene& scene, std::mt19937& random) : scene_(scene), random_(random) {}

    // One random bracketed edit; answers whether it changed the plan.
    bool edit()
    {
        using Edit = bool (RandomEdits::*)();
        // Each of the fifteen edits is equally likely; adding an entry changes which edits a given
        // seed produces.
        static const Edit edits[] = {&RandomEdits::moveRoom,        &RandomEdits::moveFitout,   &RandomEdits::moveOpening,
                                     &RandomEdits::renameRoom,      &RandomEdits::insertRoom,   &RandomEdits::insertFitout,
                                     &RandomEdits::insertOpening,   &RandomEdits::insertText,   &RandomEdits::deleteItem,
                                     &RandomEdits::insertFloor,     &RandomEdits::copyFloor,    &RandomEdits::deleteFloor,
                                     &RandomEdits::toggleSnap,      &RandomEdits::toggleWall,   &RandomEdits::changeThickness};
        const Edit chosen = edits[pick(std::size(edits))];
        bool changed = false;
        // The body's answer goes both to the history, as the end of the bracket, and back to the
        // caller, so the timeline gains a step exactly when the history was told the plan changed.
        scene_.edit(FPUndoRedo::undoJobWithAction("EDIT", nullptr), [&] { return changed = (this->*chosen)(); });
        return changed;
    }

    // Changes that are not edits: the floor shown, the selection, the export options.
    void browse()
    {
        // Picks one of three choices with equal chance: the floor being edited, the selection, or
        // an export option.
        switch (pick(3)) {
        case 0:
            scene_.plan().setFloorBeingEditedAsSlot(static_cast<std::int64_t>(pick(8)));
            break;
        case 1: {
            // The old selection is cleared first; an empty floor leaves a null selection in the
            // scene.
            scene_.floor().unselectEverythingInFloor();
            auto items = scene_.floor().allFPPolygonsInFloor();
            auto item = items.empty() ? nullptr : items[pick(items.size())];
            // Only selectable polygons are marked as selected, but the scene records whichever
            // item was picked.
            if (auto* selectable = dynamic_cast<FPSelectablePolygon*>(item.get()))
                selectable->selectObject();
            scene_.setSelectedObject(item);
            break;
        }
        default: {
            FPExportOptions options = scene_.plan().exportOptions();
            // Toggles one of the five button IDs that start at kHighResButtonID.
            options.toggleOptionWithButtonID(FPExportOptions::kHighResButtonID + static_cast<std::int64_t>(pick(5)));
            scene_.plan().setExportOptions(options);
            break;
        }
        }
    }

private:
    // count must not be zero, since count - 1 would wrap around; every caller checks for an empty
    // range first.
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    double between(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    // Each component is uniform in [-size, size), so offset(3) moves by up to 3 along each axis.
    QVVector2 offset(double size) { return {between(-size, size), between(-size, size)}; }
    FPFloor& floor() { return scene_.floor(); }

    template <typename Item>
    std::shared_ptr<Item> anyOf()
    {
        std::vector<std::shared_ptr<Item>> found;
        for (const auto& item : floor().allFPPolygonsInFloor())
            if (auto typed = std::dynamic_pointer_cast<Item>(item))
                found.push_back(typed);
        // Draws a number only when something matched, so how many numbers a call consumes depends
        // on the plan.
        return found.empty() ? nullptr : found[pick(found.size())];
    }

    bool moveRoom()
    {
        auto room = anyOf<FPRoom>();
        if (!room)
            return false;
        // The room is moved without being reinserted, and the move always counts as a change.
        room->moveFPPolygon(offset(3));
        return true;
    }
    bool moveFitout()
    {
        auto fitout = anyOf<FPFitout>();
        if (!fitout)
            return false;
        fitout->moveFPPolygon(offset(2));
        // Whether the moved fitout goes back into the floor decides whether the edit counts.
        return floor().reinsertFitoutIntoFloor(fitout);
    }
    // Along a wall; a place no wall takes is an invalid move, which changes nothing.
    bool moveOpening()
    {
        auto opening = anyOf<FPOpening>();
        if (!opening)
            return false;
        const QVVector2 translation = opening->slideTranslationFromUserTranslation(offset(1.5));
        // A copy is tried first, so the opening leaves its room only when some room can take the
        // new place; angle and wall are only outputs and are not used.
        FPOpening probe(*opening);
        probe.moveFPPolygon(translation);
        double angle = 0;
        std::int64_t wall = 0;
        if (!floor().anyRoomIsAbleToInsertOpening(probe, angle, wall))
            return false;
        // The opening leaves any room before it moves, then goes back in at the new place.
        floor().attemptToRemoveOpeningFromAnyRoom(opening.get());
        opening->moveFPPolygon(translation);
        return floor().attemptToInsertOpeningIntoAnyRoom(opening);
    }
    bool renameRoom()
    {
        auto room = anyOf<FPRoom>();
        if (!room)
            return false;
        static const char* names[] = {"BED", "KITCHEN", "LIVING", "BATHROOM"};
        room->setName(floor().getNameOfNewRoom(names[pick(std::size(names))]));
        return true;
    }
    bool insertRoom()
    {
        // The origin is rounded to whole units in [-10, 20], while the size of 2 to 5 is not
        // rounded; the room is pushed straight into the floor, so overlaps are allowed.
        const CGRect rect {{std::round(between(-10, 20)), std::round(between(-10, 20))}, {between(2, 5), between(2, 5)}};
        floor().rooms().push_back(std::make_shared<FPRoom>(rect, &floor(), floor().getNameOfNewRoom("ROOM")));
        return true;
    }
    bool insertFitout()
    {
        const QVVector2 at = offset(12);
        return floor().attemptToInsertFitoutIntoFloor(
            std::make_shared<FPFitout>(CGRect {{at.x, at.y}, {between(0.3, 2), between(0.3, 2)}}, &floor(), "bedroom-bedside.png"));
    }
    bool insertOpening()
    {
        auto room = anyOf<FPRoom>();
        if (!room)
            return false;
        const auto& vertices = room->polygon().polygonVertices();
        const std::size_t i = pick(vertices.size());
        // The midpoint of side i, where the last vertex pairs with vertex 0.
        const QVVector2 middle = (vertices[i].vector2() + vertices[(i + 1) % vertices.size()].vector2()) * 0.5;
        return floor().attemptToInsertOpeningIntoAnyRoom(std::make_shared<FPOpening>(
            middle, between(0.5, 1.2), CGSize {0.8, 0.8}, &floor(), "door-single.png", FPOpeningTypeScaled));
    }
    bool insertText()
    {
        return floor().attemptToInsertFreedrawIntoFloor(std::make_shared<FPFreedrawText>(offset(12), "NOTE", &floor()));
    }
    bool deleteItem()
    {
        // Rooms are erased from the list directly; the other kinds go through the floor's removal
        // calls, and a polygon of no listed kind changes nothing.
        auto items = floor().allFPPolygonsInFloor();
        if (items.empty())
            return false;
        auto item = items[pick(items.size())];
        if (auto room = std::dynamic_pointer_cast<FPRoom>(item)) {
            std::erase(floor().rooms(), room);
            return true;
        }
        if (auto fitout = std::dynamic_pointer_cast<FPFitout>(item))
            return floor().attemptToRemoveFitoutFromFloor(fitout.get());
        if (auto opening = std::dynamic_pointer_cast<FPOpening>(item))
            return floor().attemptToRemoveOpeningFromAnyRoom(opening.get());
        if (auto freedraw = std::dynamic_pointer_cast<FPFreedraw>(item))
            return floor().attemptToRemoveFreedrawFromFloor(freedraw.get());
        return false;
    }
    // For these three edits, the block's own answer decides whether the edit counts.
    bool insertFloor() { return scene_.plan().createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(true); }
    bool copyFloor() { return scene_.plan().attemptToCopyFloor(&floor()); }
    bool deleteFloor() { return scene_.plan().attemptToDeleteFloor(&floor()); }
    bool toggleSnap()
    {
        auto item = anyOf<FPMoveablePolygon>();
        if (!item)
            return false;
        item->toggleSnap();
        return true;
    }
    bool toggleWall()
    {
        auto room = anyOf<FPRoom>();
        // A room without walls is skipped, since pick() needs a non-zero count.
        if (!room || room->walls().empty())
            return false;
        room->walls()[pick(room->walls().size())]->toggleVisibility();
        return true;
    }
    bool changeThickness()
    {
        // The thickness is held in double precision, which is why derived walls are compared with
        // a tolerance.
        scene_.plan().setExternalWallThickness(between(0.15, 0.35), true);
        return true;
    }

    UndoTestScene& scene_;
    std::mt19937& random_;
};

// The plans the history went through, and the floor each step was made on.
struct Timeline {
    std::vector<std::string> plans;
    // slots[i] is the floor being edited after step i; the first plan was made by no step. plans
    // and slots always have the same length, and at indexes both.
    std::vector<std::int64_t> slots {FPFloorSlotNone};
    std::size_t at = 0;
};

// Checks, in order: the current text matches the timeline, the history's snapshot matches the full
// dictionary, a fresh load reproduces the text, and its derived walls and bounds agree. An ASSERT
// failure returns from this helper only.
void expectBlockIsItsOwnSavedPlan(UndoTestScene& scene, const Timeline& timeline, const std::string& context)
{
    const FPBlock& block = scene.plan();
    const std::string saved = savedPlan(block);
    ASSERT_EQ(saved, timeline.plans[timeline.at]) << context;
    KTPlistDictionary dictionary = block.dictionaryCopy();
    ASSERT_TRUE(scene.undoRedo().snapshotOfBlock()->identicalTo(dictionary)) << context << ": the history's snapshot";
    FPBlock fresh(dictionary, nullptr);
    ASSERT_EQ(savedPlan(fresh), saved) << context << ": a fresh load";
    ASSERT_TRUE(derivedStatesAgree(derivedState(fresh), derivedState(block))) << context << ": walls and bounds of a fresh load";
}

} // namespace

// A thousand sequences in ten groups of a hundred, each group from its own fixed seed, so that the
// shards of the test program share them out.
class FPUndoRedoSequences : public ::testing::TestWithParam<int> {};

TEST_P(FPUndoRedoSequences, UndoAndRedoGiveBackEveryPlanOfAHundredRandomSequences)
{
    const int group = GetParam();
    // The seed is offset by the group, so each group can be rerun on its own.
    std::mt19937 random(20240516 + group);
    const int sequences = 100;
    // Group 3, for example, runs sequences 300 to 399.
    for (int sequence = group * sequences; sequence < (group + 1) * sequences; ++sequence) {
        // Sequence 7 gives 2 floors of 3 rooms; the counts cycle through 1 to 2 floors and 2 to 4
        // rooms.
        UndoTestScene scene(FurnishedPlan::block(1 + sequence % 2, 2 + sequence % 3));
        RandomEdits edits(scene, random);
        Timeline timeline;
        timeline.plans.push_back(savedPlan(scene.plan()));
        // Six to fifteen operations.
        const int operations = 6 + static_cast<int>(random() % 10);
        // Output is captured and printed only when something fails.
        const std::string output = captureStdout([&] {
            for (int operation = 0; operation < operations; ++operation) {
                const std::string context =
                    "sequence " + std::to_string(sequence) + ", operation " + std::to_string(operation);
                FPUndoManager& history = scene.undoRedo().undoManager();
                // Choices 0 and 1 undo, 2 and 3 redo, 4 browses, and the rest edit; a choice that
                // cannot act falls through, so choice 1 with nothing to undo redoes, and with
                // nothing to redo either it browses.
                const unsigned choice = random() % 10;
                if (choice < 2 && history.canUndo()) {
                    // Read before at moves back: this is the floor on which the step being undone
                    // was made.
                    const std::int64_t slot = timeline.slots[timeline.at];
                    scene.undoRedo().undo();
                    --timeline.at;
                    // Undoing the floor's own making leaves no floor in its slot; another is edited.
                    if (scene.plan().getFloorAtSlot(slot)) {
                        ASSERT_EQ(scene.plan().floorSlotBeingEdited(), slot) << context << ": undo";
                    }
                } else if (choice < 4 && history.canRedo()) {
                    scene.undoRedo().redo();
                    ++timeline.at;
                    // Redo must restore the floor on which that step was made.
                    ASSERT_EQ(scene.plan().floorSlotBeingEdited(), timeline.slots[timeline.at]) << context << ": redo";
                } else if (choice < 5) {
                    edits.browse();
                } else if (edits.edit()) {
                    // A new step drops the redo branch: with at at 3 and six plans, at becomes 4,
                    // plans 0 to 3 are kept, and the new plan lands at index 4. An edit that
                    // changed nothing records no step.
                    timeline.plans.resize(++timeline.at);
                    timeline.slots.resize(timeline.at);
                    timeline.plans.push_back(savedPlan(scene.plan()));
                    timeline.slots.push_back(scene.plan().floorSlotBeingEdited());
                }
                // Runs after every operation, including browses and edits that changed nothing.
                expectBlockIsItsOwnSavedPlan(scene, timeline, context);
                // The helper's ASSERT returned only from the helper, so the lambda stops here.
                if (HasFatalFailure())
                    return;
            }
            // Undoing everything must reach the first plan, and redoing everything must reach the
            // last one, because each new step cut off the old branch.
            while (scene.undoRedo().undoManager().canUndo())
                scene.undoRedo().undo();
            ASSERT_EQ(savedPlan(scene.plan()), timeline.plans.front()) << "sequence " << sequence << ": all undone";
            while (scene.undoRedo().undoManager().canRedo())
                scene.undoRedo().redo();
            ASSERT_EQ(savedPlan(scene.plan()), timeline.plans.back()) << "sequence " << sequence << ": all redone";
        });
        if (HasFailure())
            std::cout << output; // the failure messages were written into the captured output
        // A fatal failure ends the rest of the group's sequences.
        if (HasFatalFailure())
            return;
    }
}

// Ten groups, numbered 0 to 9.
INSTANTIATE_TEST_SUITE_P(Groups, FPUndoRedoSequences, ::testing::Range(0, 10));
