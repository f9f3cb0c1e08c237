/*
 * Tests how FPEditScope works with FPUndoRedo. A scope opens an undo step when it is built and
 * closes it once, by commit, by cancel, or by being destroyed. Only a commit adds an undo step,
 * and moving a scope hands its open step to the new scope. Debug builds check three misuses with
 * death tests. The test ends by undoing its one committed step and comparing the saved plan text.
 */
#include "TestHome.hpp"
#include "UndoTestSupport.hpp"

#include "editing/FPEditScope.hpp"
#include "editing/FPUndoRedo.hpp"
#include "plan/FPRoom.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

// Undo steps never nest and never end unopened; debug builds stop at either.
TEST(FPEditScope, OpensInItsConstructorAndClosesOnceByCommitCancelOrGoing)
{
    UndoTestScene scene;
    auto room = std::make_shared<FPRoom>(CGRect {{0, 0}, {3, 3}}, &scene.floor(), "ROOM");
    scene.floor().rooms().push_back(room);
    std::string before;
    captureStdout([&] {
        {
            FPEditScope scope(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
            EXPECT_TRUE(scene.undoRedo().stepIsOpen());
            room->moveFPPolygon({1, 0});
            // Gone while open: called off, though the plan changed.
        }
        EXPECT_FALSE(scene.undoRedo().stepIsOpen());
        EXPECT_EQ(scene.undoRedo().undoManager().undoCount(), 0u);
        // Taken after the first move, which stays in the plan even though no step was recorded.
        before = savedText(scene.plan());
        {
            FPEditScope scope(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
            room->moveFPPolygon({1, 0});
            // The moved-from scope is no longer open, so the step is committed once, through the
            // new scope.
            FPEditScope moved = std::move(scope);
            EXPECT_FALSE(scope.isOpen());
            moved.commit(true);
            EXPECT_FALSE(moved.isOpen());
        }
        EXPECT_EQ(scene.undoRedo().undoManager().undoCount(), 1u);
        // A cancelled scope adds no step, so the count stays at 1.
        FPEditScope cancelled(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
        cancelled.cancel();
        EXPECT_EQ(scene.undoRedo().undoManager().undoCount(), 1u);
    });
#ifndef NDEBUG
    // The program may have drawing threads by now: each death runs in a fresh process.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style runs each death in a fresh process; the old style is restored
    // afterwards so that later tests keep it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FPEditScope outer(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
            FPEditScope inner(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
        },
        "never nest");
    EXPECT_DEATH(
        {
            FPEditScope scope(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
            scope.commit(true);
            scope.commit(true);
        },
        "closed once");
    EXPECT_DEATH(
        {
            FPEditScope scope(scene.undoRedo(), FPUndoRedo::undoJobWithAction("MOVE", room));
            scene.undoRedo().blockEditDidEndWithBlockChanged(true);
        },
        "closes its own step");
    GTEST_FLAG_SET(death_test_style, style);
#endif
    // Undoes the one committed move, which brings back the plan as saved before it.
    scene.undoRedo().undo();
    EXPECT_EQ(savedText(scene.plan()), before);
}
