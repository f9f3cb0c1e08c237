/*
 * Checks rotating, mirroring, flipping and copying plan items through the same begin, progress and
 * end calls the editor uses, on floors built with the TestHome and MoveFixture helpers. The
 * rotation tests turn a fitout or a room by a finger angle. They check the snapped angle, that a
 * turn into a neighbour is refused, and that the floor comes back unchanged. The mirror tests
 * reflect whole floors or single items and check doors, swing sides, text position and vertex
 * winding. Many tests compare the saved floor text or plist dictionary before and after, so a
 * refused or reversed edit must leave the floor exactly as it was. A final table feeds
 * not-a-number, infinite and degenerate inputs to each kind of edit.
 */
#include "FurnishedPlan.hpp"
#include "MoveTestSupport.hpp"
#include "TestHome.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPWall.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <numbers>

namespace {

// Converts degrees to radians. The table rows are written in degrees and multiplied by this before
// they reach the rotation calls.
constexpr double kDegree = std::numbers::pi / 180;

// Joins the home and floor set-up with the move helpers that every test here uses: addRect,
// settle, savedFloor, near, captureStdout and the editor.
class FPRotatingMirroringTest : public TestHome, public MoveFixture {};

// ---- Rotation --------------------------------------------------------------------------------

struct TurnRow {
    // Becomes the test-case suffix through the name generator passed to INSTANTIATE_TEST_SUITE_P,
    // so it must be a valid identifier.
    std::string name;
    double fingerDegrees;
    double expectedDegrees;
};

class RotationSteps : public FPRotatingMirroringTest, public ::testing::WithParamInterface<TurnRow> {};

TEST_P(RotationSteps, TurnsInWholeStepsOfTheSnapAngle)
{
    const TurnRow& row = GetParam();
    auto fitout = std::make_shared<FPFitout>(CGRect {{0, 0}, {2, 1}}, &floor(), "bedroom-bedside.png");
    // A snap angle of pi/24 is 7.5 degrees, so every expected angle in the table is a whole
    // multiple of 7.5.
    ASSERT_DOUBLE_EQ(fitout->snapAngle(), std::numbers::pi / 24);
    fitout->beginRotation();
    // Worked rows: 11/7.5 = 1.47 rounds to one step, giving 7.5. 18/7.5 = 2.4 rounds to two steps,
    // giving 15. 11.25 is exactly 1.5 steps and is expected to give 15, so halves round away from
    // zero. 3 is 0.4 of a step, giving no turn.
    fitout->progressRotationWithUserRotation(row.fingerDegrees * kDegree);
    EXPECT_NEAR(fitout->rotationAngle(), row.expectedDegrees * kDegree, 1e-12);
    EXPECT_TRUE(fitout->validRotation());
    // The centroid is taken while the turn is still in progress and compared after endRotation, so
    // ending the turn must keep the shape turned about its own centre.
    const QVVector2 centre = fitout->polygon().centroid();
    fitout->endRotation();
    EXPECT_FALSE(fitout->rotationInProgress());
    // The rectangle's first edge starts horizontal, so after the turn its angle equals the turn
    // itself.
    EXPECT_NEAR(fitout->polygon().angleOfLineToNextVertexFromVertexWithIndex(0), row.expectedDegrees * kDegree, 1e-6);
    EXPECT_TRUE(near(fitout->polygon().centroid(), centre));
}

INSTANTIATE_TEST_SUITE_P(Rows, RotationSteps,
                         ::testing::Values(TurnRow {"Eleven", 11, 7.5}, TurnRow {"Twelve", 12, 15},
                                           TurnRow {"Eighteen", 18, 15}, TurnRow {"MinusEleven", -11, -7.5},
                                           TurnRow {"HalfAStepRoundsAwayFromZero", 11.25, 15},
                                           TurnRow {"LessThanHalfAStepIsNoTurn", 3, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FPRotatingMirroringTest, RoomTurnedIntoAnotherIsRefusedAndTheFloorIsAsItWas)
{
    // A 4 by 4 room with two rooms stacked against its right side. A turn of any size pushes its
    // right corners into them.
    auto turning = addRect(0, 0, 4, 4);
    addRect(4, 0, 4, 2);
    addRect(4, 2, 4, 2);
    settle();
    const std::string before = savedFloor();
    turning->beginRotation();
    // While it turns its walls stand apart from the others, thin all round.
    EXPECT_FALSE(turning->walls()[3]->externalWall());
    turning->progressRotationWithUserRotation(10 * kDegree);
    // Ten degrees is two whole room steps, so the angle is kept exactly even though the turn will
    // be refused.
    EXPECT_NEAR(turning->rotationAngle(), 10 * kDegree, 1e-12) << "rooms turn in steps of 5 degrees";
    EXPECT_FALSE(turning->validRotation());
    turning->endRotation();
    // Because the turn is invalid, endRotation must roll the room back far enough that the saved
    // text matches.
    EXPECT_TRUE(sameText(savedFloor(), before));
    // walls()[3] is the room's left side, which lies on the floor's outline. It must become
    // external again once the room is back among its neighbours.
    EXPECT_TRUE(turning->walls()[3]->externalWall()) << "its outer wall is external again";
}

TEST_F(FPRotatingMirroringTest, RoomTurnedByAStepAndBackIsAsItWas)
{
    // The asserts that follow pin one opening and two fitouts, so the round trip covers both kinds
    // of child the room carries.
    FurnishedPlan::fillFloor(floor(), 1, 5);
    auto room = floor().rooms()[0];
    ASSERT_EQ(room->openings().size(), 1u);
    ASSERT_EQ(room->fitouts().size(), 2u);
    const KTPlistDictionary before = floor().dictionaryCopy();
    // Two separate begin and end rotations, one step forward and one back. The dictionaries must
    // agree afterwards, so neither turn may leave anything, such as a child item, out of place.
    for (double turn : {5.0, -5.0}) {
        room->beginRotation();
        room->progressRotationWithUserRotation(turn * kDegree);
        room->endRotation();
    }
    EXPECT_TRUE(floorsAgree(floor().dictionaryCopy(), before));
}

TEST_F(FPRotatingMirroringTest, RoomCarriesItsItemsRoundAndItsDoorStaysOnItsWall)
{
    FurnishedPlan::fillFloor(floor(), 1, 5);
    auto room = floor().rooms()[0];
    auto door = room->openings()[0];
    // The door's place along its wall as a fraction of the wall. A quarter turn of the room must
    // leave it unchanged.
    const double doorPosition = door->normalisedEdgePosition();
    room->beginRotation();
    room->progressRotationWithUserRotation(90 * kDegree);
    room->endRotation();
    // A non-negative index means the door's centroid lies on one of the room's edges, so the door
    // was carried round with its wall.
    EXPECT_GE(room->polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(door->polygon().centroid(), true), 0);
    EXPECT_NEAR(door->normalisedEdgePosition(), doorPosition, 1e-9);
    for (const auto& fitout : room->fitouts())
        EXPECT_TRUE(fitout->polygon().allVerticesLieWithinOrOnPolygon(room->polygon()));
}

// ---- Mirror ----------------------------------------------------------------------------------

TEST_F(FPRotatingMirroringTest, MirroringAFloorKeepsDoorsOnTheirWallsAndTwiceGivesItBack)
{
    FurnishedPlan::fillFloor(floor(), 6, 11);
    settle();
    const KTPlistDictionary before = floor().dictionaryCopy();
    // The swing flags are recorded in room-then-opening order, and the checks after the mirror
    // walk the same order. This relies on mirroring keeping rooms and openings at their places in
    // their vectors.
    std::vector<bool> swings;
    for (const auto& room : floor().rooms())
        for (const auto& opening : room->openings())
            swings.push_back(opening->flippedPerpendicular());
    const QVVector2 centreBefore = floor().minimumBoundingRect().centre().vector2();
    // An angle of pi/2 is a vertical line, reflecting left to right. The later pair with angle 0
    // reflects top to bottom. Each pair of mirrors must give back the starting dictionary.
    ASSERT_TRUE(floor().mirrorFloorThroughCentreWithLineAngle(std::numbers::pi / 2));
    std::size_t i = 0;
    for (const auto& room : floor().rooms()) {
        for (const auto& opening : room->openings()) {
            // Each opening must still lie on an edge of its room after the reflection.
            EXPECT_GE(room->polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(opening->polygon().centroid(), true), 0);
            EXPECT_NE(opening->flippedPerpendicular(), swings[i++]) << "the swing turns to the other side";
        }
        for (const auto& fitout : room->fitouts())
            EXPECT_TRUE(fitout->polygon().allVerticesLieWithinOrOnPolygon(room->polygon()));
    }
    // The mirror line passes through the centre of the floor's bounds, so the bounds' centre must
    // not move.
    EXPECT_TRUE(near(floor().minimumBoundingRect().centre().vector2(), centreBefore)) << "mirrored in place";
    ASSERT_TRUE(floor().mirrorFloorThroughCentreWithLineAngle(std::numbers::pi / 2));
    EXPECT_TRUE(floorsAgree(floor().dictionaryCopy(), before));
    ASSERT_TRUE(floor().mirrorFloorThroughCentreWithLineAngle(0));
    ASSERT_TRUE(floor().mirrorFloorThroughCentreWithLineAngle(0));
    EXPECT_TRUE(floorsAgree(floor().dictionaryCopy(), before));
}

TEST_F(FPRotatingMirroringTest, EmptyFloorIsNotMirroredAndSaysSo)
{
    const std::string before = savedFloor();
    bool changed = true;
    // captureStdout runs the lambda and returns what it printed. The warning is then compared
    // exactly, with no trailing newline.
    const std::string out = captureStdout([&] { changed = floor().mirrorFloorThroughCentreWithLineAngle(0); });
    EXPECT_FALSE(changed);
    EXPECT_EQ(out, "WARNING: Cannot mirror floor - floor appears empty.");
    // Exact string equality here, because nothing at all may have been written to the floor.
    EXPECT_EQ(savedFloor(), before);
}

TEST_F(FPRotatingMirroringTest, TextIsMovedByAFloorMirrorButTurnedOverByAFlip)
{
    auto text = std::make_shared<FPFreedrawText>(QVVector2 {1, 1}, "HALL", &floor());
    ASSERT_TRUE(floor().attemptToInsertFreedrawIntoFloor(text));
    addRect(10, 0, 2, 2);
    // The room was added straight into the floor, so this is called to have the floor's bounds
    // take it in. The expected positions below need the span to reach x = 12.
    floor().sourceBoundingRectsHaveChanged();
    const KTPolygon box = text->polygon();
    ASSERT_TRUE(floor().mirrorFloorThroughCentreWithLineAngle(std::numbers::pi / 2));
    // The floor spans x 1 to 12: the text's centre goes to 13 minus its x, its corners in order.
    const QVVector2 centre = box.centroid();
    // With the floor spanning x from 1 to 12, the mirror line is at x = 6.5, so any x maps to 13 -
    // x and y stays.
    EXPECT_TRUE(near(text->polygon().centroid(), QVVector2 {13 - centre.x, centre.y}));
    // The floor mirror keeps the text's winding: the text is moved but not turned over.
    EXPECT_EQ(text->polygon().verticesHaveCounterClockwiseDirection(), box.verticesHaveCounterClockwiseDirection());

    // Flipping about its own centroid leaves the centre where the mirror put it and reverses the
    // winding.
    text->flipPolygonAboutCentroidWithAngle(std::numbers::pi / 2);
    EXPECT_TRUE(near(text->polygon().centroid(), QVVector2 {13 - centre.x, centre.y}));
    EXPECT_NE(text->polygon().verticesHaveCounterClockwiseDirection(), box.verticesHaveCounterClockwiseDirection());
}

TEST_F(FPRotatingMirroringTest, NothingIsReflectedWhileItMoves)
{
    auto fitout = std::make_shared<FPFitout>(CGRect {{0, 0}, {2, 1}}, &floor(), "bedroom-bedside.png");
    ASSERT_TRUE(floor().attemptToInsertFitoutIntoFloor(fitout));
    fitout->beginMove();
    const KTPolygon before = fitout->polygon();
    const std::string out = captureStdout([&] {
        // Both reflection calls are refused while the move is in progress. Each prints the same
        // warning, which is why the expected output is two copies with no separator.
        fitout->mirrorAboutLine(KTPointLine(KTVector2(5.0, 0.0), KTVector2(5.0, 1.0)));
        fitout->flipPolygonAboutCentroidWithAngle(0);
    });
    EXPECT_EQ(out, "WARNING: Cannot reflect - there is already a move in progress."
                   "WARNING: Cannot reflect - there is already a move in progress.");
    EXPECT_EQ(fitout->polygon().polygonVertices().size(), before.polygonVertices().size());
    for (std::size_t i = 0; i < before.polygonVertices().size(); ++i)
        EXPECT_TRUE(near(fitout->polygon().polygonVertices()[i].vector2(), before.polygonVertices()[i].vector2(), 0));
    // Ends the move so that nothing is left in transit at teardown.
    fitout->cancelMove();
}

// ---- Copy ------------------------------------------------------------------------------------

TEST_F(FPRotatingMirroringTest, CopiesKeepTheirKind)
{
    auto garage = std::make_shared<FPRoomGarage>(CGRect {{0, 0}, {6, 6}}, &floor(), "GARAGE 2");
    // The garage is pushed straight into the rooms vector, without going through the floor's
    // insertion call.
    floor().rooms().push_back(garage);
    auto oval = std::make_shared<FPFreedrawShapeCircleOval>(CGRect {{20, 0}, {3, 1}}, false, &floor());
    ASSERT_TRUE(floor().attemptToInsertFreedrawIntoFloor(oval));

    // beginMoveOfCopyOfItem returns the copy already moving. The cast checks that the copy has the
    // garage's own type and not just the room type.
    auto garageCopy = std::dynamic_pointer_cast<FPRoomGarage>(editor.beginMoveOfCopyOfItem(*garage));
    ASSERT_TRUE(garageCopy);
    // The copy's name is expected to carry the next number after the original's.
    EXPECT_EQ(garageCopy->name(), "GARAGE 3");
    EXPECT_TRUE(near(garageCopy->polygonCurrentDisplayPosition().centroid(), garage->polygon().centroid()))
        << "the copy starts exactly on the item";
    // The copy is moved 10 up before endMove so it clears the original and the end is accepted.
    // The room count of 2 confirms that it stayed.
    garageCopy->progressMoveWithUserTranslation({0, 10});
    garageCopy->endMove();
    EXPECT_EQ(floor().rooms().size(), 2u);

    auto ovalCopy = std::dynamic_pointer_cast<FPFreedrawShapeCircleOval>(editor.beginMoveOfCopyOfItem(*oval));
    ASSERT_TRUE(ovalCopy);
    ovalCopy->progressMoveWithUserTranslation({0, 5});
    ovalCopy->endMove();
    EXPECT_EQ(floor().floorFreedraws().size(), 2u);
    // Each copy needs its own reference ID, distinct from the original's.
    EXPECT_NE(ovalCopy->referenceID(), oval->referenceID());
}

} // namespace

namespace {

// Each bad input is refused, and afterwards the floor saves exactly as before.
TEST_F(FPRotatingMirroringTest, BadInputsChangeNothing)
{
    FurnishedPlan::fillFloor(floor(), 4, 2);
    settle();
    auto room = floor().rooms()[0];
    auto fitout = room->fitouts()[0];
    // Each row feeds one of these values, or a line with no direction, to a different edit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Both ends of this line are the same point, so it has no direction to mirror about.
    const KTPointLine pointLine(KTVector2(1.0, 1.0), KTVector2(1.0, 1.0));
    const KTPointLine nanLine(KTVector2(nan, 0.0), KTVector2(1.0, 1.0));
    const std::pair<const char*, std::function<void()>> rows[] = {
        {"mirror about a point", [&] { room->mirrorAboutLine(pointLine); }},
        {"mirror about a line that is not a number", [&] { fitout->mirrorAboutLine(nanLine); }},
        {"floor mirror about a point", [&] { floor().mirrorFloorAboutLine(pointLine); }},
        {"floor mirror at an angle that is not a number", [&] { floor().mirrorFloorThroughCentreWithLineAngle(nan); }},
        {"flip at an infinite angle", [&] { fitout->flipPolygonAboutCentroidWithAngle(inf); }},
        {"turn that is not a number",
         [&] {
             // The turn and drag rows bracket their progress call with begin and end. The
             // in-transit check after each row requires that the edit is fully closed.
             room->beginRotation();
             room->progressRotationWithUserRotation(nan);
             room->endRotation();
         }},
        {"rotation about a pivot that is not a number", [&] { room->rotateFPPolygon(0.5, {nan, 0}); }},
        {"drag that is not a number",
         [&] {
             room->beginMove();
             room->progressMoveWithUserTranslation({nan, 1});
             room->endMove();
         }},
    };
    for (const auto& [name, edit] : rows) {
        // The snapshot is taken per row, so each row is checked against the floor as the previous
        // row left it.
        const std::string before = savedFloor();
        // The output is captured only to keep the warnings out of the test log; its text is not
        // checked here.
        captureStdout(edit);
        EXPECT_TRUE(sameText(savedFloor(), before)) << name;
        EXPECT_FALSE(editor.objectsAreInTransit()) << name;
    }
}

} // namespace
