/*
 * Tests FPPolygon::snappingAdjustment and the construction guides kept by FPBlock.
 * snappingAdjustment takes a drag, the vertices that snap, reference points, a reach, a quantise
 * flag with the opposite edge's vertices and a step, and the tolerance. It returns the adjusted
 * translation, the vertical and horizontal guide positions, and rings at the references that were
 * hit. Table rows check each axis on its own, then the step quantisation for width drags, then the
 * rules that tie the two together. The last tests check that FPBlock merges guides that lie within
 * a millimetre of each other, and that a room's drag reports its guides through the scene in
 * viewport points.
 */
#include "PlanTestSupport.hpp"
#include "plan/FPDesignSceneInterface.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = FPDesignSceneInterface::kConstructionTolerance;
// The rows take a reference exactly 4 from the dragged vertex as within reach, and 4.0001 as out
// of reach.
constexpr double kMoveReach = 4;

// One case: snap vertices before the drag, reference points, drag, reach, the expected
// translation, and the expected vertical (x) and horizontal (y) guides.
struct SnapRow {
    std::string name;
    std::vector<KTVector2> snap;
    std::vector<KTVector2> references;
    QVVector2 drag;
    double reach;
    QVVector2 expected;
    std::vector<double> vertical;
    std::vector<double> horizontal;
};

// One snap vertex at the origin dragged to (5, 3) unless the row says otherwise.
const std::vector<KTVector2> kOrigin {{0.0, 0.0}};

class SnappingAdjustment : public ::testing::TestWithParam<SnapRow> {};

TEST_P(SnappingAdjustment, AlignsEachAxisOnItsOwn)
{
    const SnapRow& row = GetParam();
    // Passing false, an empty edge and a step of 0 turns quantisation off, so only reference
    // snapping acts.
    const FPPolygon::SnapAdjustment result =
        FPPolygon::snappingAdjustment(row.drag, row.snap, row.references, row.reach, false, {}, 0, kTolerance);
    EXPECT_TRUE(near(result.translation, row.expected, 1e-12));
    ASSERT_EQ(result.verticalGuides.size(), row.vertical.size());
    for (std::size_t i = 0; i < row.vertical.size(); ++i)
        EXPECT_EQ(result.verticalGuides[i], static_cast<float>(row.vertical[i])) << i;
    ASSERT_EQ(result.horizontalGuides.size(), row.horizontal.size());
    for (std::size_t i = 0; i < row.horizontal.size(); ++i)
        EXPECT_EQ(result.horizontalGuides[i], static_cast<float>(row.horizontal[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SnappingAdjustment,
    ::testing::Values(
        // x lands exactly on the reference; y (1.5 off) follows the drag.
        SnapRow {"OffsetOf0_2SnapsExactly", kOrigin, {{5.2, 4.5}}, {5, 3}, kMoveReach, {5.2, 3}, {5.2}, {}},
        SnapRow {"OffsetOf0_3DoesNotSnap", kOrigin, {{5.3, 4.5}}, {5, 3}, kMoveReach, {5, 3}, {}, {}},
        SnapRow {"OffsetOfExactlyTheToleranceDoesNotSnap", kOrigin, {{5.25, 4.5}}, {5, 3}, kMoveReach, {5, 3}, {}, {}},
        SnapRow {"OffsetJustBelowTheToleranceSnaps", kOrigin, {{5.2499, 4.5}}, {5, 3}, kMoveReach, {5.2499, 3}, {5.2499}, {}},
        // Two snap vertices far apart, each reaching one reference.
        SnapRow {"OffsetsWithinAMillimetreKeepBothGuides", {{0.0, 0.0}, {0.0, 10.0}}, {{5.1, 4}, {5.1005, 14}}, {5, 3},
                 kMoveReach, {5.1, 3}, {5.1, 5.1005}, {}},
        SnapRow {"StrictlySmallerOffsetReplacesTheGuides", {{0.0, 0.0}, {0.0, 10.0}},
                 {{5.1, 4}, {5.1005, 14}, {5.05, 14.5}}, {5, 3}, kMoveReach, {5.05, 3}, {5.05}, {}},
        SnapRow {"XAndYFromDifferentReferences", kOrigin, {{5.1, 6.5}, {7, 3.2}}, {5, 3}, kMoveReach, {5.1, 3.2},
                 {5.1}, {3.2}},
        // A reference exactly at the reach is considered; beyond it is not.
        SnapRow {"ReferenceExactlyAtTheReachCounts", kOrigin, {{0.0, 4.0}}, {0, 0}, kMoveReach, {0, 0}, {0}, {}},
        SnapRow {"ReferenceBeyondTheReachDoesNot", kOrigin, {{0.0, 4.0001}}, {0, 0}, kMoveReach, {0, 0}, {}, {}},
        SnapRow {"NoReferencesLeaveTheDrag", kOrigin, {}, {1.23, -4.56}, kMoveReach, {1.23, -4.56}, {}, {}}),
    [](const auto& info) { return info.param.name; });

// One case: which edge is dragged, which axis it is on, the drag along that axis, and the width
// expected after quantising.
struct QuantiseRow {
    std::string name;
    bool dragMaximumEdge;
    bool yAxis;
    double drag;
    double expectedWidth;
};

class Quantisation : public ::testing::TestWithParam<QuantiseRow> {};

// A 2.5 by 1 box (on the 0.025 step) whose right or left edge (top or bottom for y) is dragged.
TEST_P(Quantisation, WidthBecomesTheNearestMultipleOfTheStep)
{
    const QuantiseRow& row = GetParam();
    // Swaps the coordinates so that one set of rows covers both the x and the y axis.
    auto point = [&](double along, double across) {
        return row.yAxis ? KTVector2(across, along) : KTVector2(along, across);
    };
    const double dragged = row.dragMaximumEdge ? 2.5 : 0.0;
    const double fixed = row.dragMaximumEdge ? 0.0 : 2.5;
    const std::vector<KTVector2> snap {point(dragged, 0), point(dragged, 1)};
    const std::vector<KTVector2> other {point(fixed, 0), point(fixed, 1)};
    const QVVector2 drag = row.yAxis ? QVVector2 {0, row.drag} : QVVector2 {row.drag, 0};
    // Quantisation is on with a step of 0.025. There are no references, so only the width rule
    // acts.
    const auto result = FPPolygon::snappingAdjustment(drag, snap, {}, 10, true, other, 0.025, kTolerance);
    const double offset = row.yAxis ? result.translation.y : result.translation.x;
    // Width is the dragged edge after the offset, measured to the fixed edge. For example, a drag
    // of 0.01 on the right edge gives 2.51, which rounds to 2.5.
    const double width = std::abs(dragged + offset - fixed);
    EXPECT_NEAR(width, row.expectedWidth, 1e-9);
    // The other axis is untouched.
    EXPECT_EQ(row.yAxis ? result.translation.x : result.translation.y, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Quantisation,
    ::testing::Values(QuantiseRow {"RightEdgeTo2_51Gives2_5", true, false, 0.01, 2.5},
                      QuantiseRow {"RightEdgeNotMovedKeeps2_5", true, false, 0, 2.5},
                      QuantiseRow {"RightEdgeTo2_52Gives2_525", true, false, 0.02, 2.525},
                      QuantiseRow {"RightEdgeHalfAStepRoundsAwayFromZero", true, false, 0.0125, 2.525},
                      QuantiseRow {"LeftEdgeTo2_51Gives2_5", false, false, -0.01, 2.5},
                      QuantiseRow {"LeftEdgeNotMovedKeeps2_5", false, false, 0, 2.5},
                      QuantiseRow {"LeftEdgeTo2_52Gives2_525", false, false, -0.02, 2.525},
                      QuantiseRow {"TopEdgeTo2_51Gives2_5", true, true, 0.01, 2.5},
                      QuantiseRow {"TopEdgeNotMovedKeeps2_5", true, true, 0, 2.5},
                      QuantiseRow {"BottomEdgeTo2_49Gives2_5", false, true, 0.01, 2.5},
                      QuantiseRow {"BottomEdgeNotMovedKeeps2_5", false, true, 0, 2.5}),
    [](const auto& info) { return info.param.name; });

TEST(SnappingAdjustmentRules, AnAxisThatSnapsIsNotQuantised)
{
    // The right edge comes within 0.1 of a reference x: it lands there, not on the step.
    const std::vector<KTVector2> snap {{2.5, 0.0}, {2.5, 1.0}};
    const std::vector<KTVector2> other {{0.0, 0.0}, {0.0, 1.0}};
    // With no reference, the drag of 0.013 would quantise to 0.025. But the edge at 2.513 is 0.087
    // from the reference x 2.6, so it snaps to offset 0.1 instead.
    const auto result = FPPolygon::snappingAdjustment({0.013, 0}, snap, std::vector<KTVector2> {{2.6, 0.5}}, 10, true,
                                                      other, 0.025, kTolerance);
    EXPECT_NEAR(result.translation.x, 0.1, 1e-12);
    EXPECT_EQ(result.translation.y, 0);
}

TEST(SnappingAdjustmentRules, RingsMarkEveryReferenceAVertexLandsOn)
{
    const std::vector<KTVector2> snap {{0.0, 0.0}, {1.0, 0.0}};
    const std::vector<KTVector2> references {{5.1, 3.05}, {6.1, 3.05}, {9.0, 9.0}};
    // The drag moves the vertices to (5, 3) and (6, 3). The first two references are off by (0.1,
    // 0.05) in both axes and so get rings; (9, 9) is beyond the reach of 4.
    const auto result = FPPolygon::snappingAdjustment({5, 3}, snap, references, kMoveReach, false, {}, 0, kTolerance);
    EXPECT_TRUE(near(result.translation, QVVector2 {5.1, 3.05}, 1e-12));
    ASSERT_EQ(result.rings.size(), 2u);
    EXPECT_TRUE(near(result.rings[0], QVVector2 {5.1, 3.05}));
    EXPECT_TRUE(near(result.rings[1], QVVector2 {6.1, 3.05}));
}

// ---- The block's guides ---------------------------------------------------------------------

// Viewport points ten to the metre, offset so that plan and viewport values differ.
struct GuideScene : FPDesignSceneInterface {
    // Plan (x, y) becomes viewport (100 + 10x, 200 + 10y), so any guide left in plan units would
    // fail the compare.
    std::optional<QVVector2> viewportPointFromOpenGLPoint(const QVVector2& point) const override
    {
        return QVVector2 {100 + 10 * point.x, 200 + 10 * point.y};
    }
};

TEST(ConstructionGuides, AGuideWithinAMillimetreOfOneListedIsThatGuide)
{
    // With no scene, the guides are stored in the plan values given.
    FPBlock block(nullptr);
    // Each pair is a value and whether it is a horizontal line. On each axis 2.0 comes first and
    // takes in the nearby 2.0005, 2.001 or 1.9995, while 2.002 is far enough to be kept.
    const std::vector<std::pair<double, bool>> lines {{2.0, true},   {2.0005, true}, {2.001, true}, {2.0, false},
                                                      {1.9995, false}, {2.002, false}, {2.002, true}};
    for (auto [value, horizontal] : lines)
        block.addConstructionLine(value, horizontal);
    EXPECT_EQ(block.constructionLocationsHorizontal(), (std::vector<double> {2.0, static_cast<float>(2.002)}));
    EXPECT_EQ(block.constructionLocationsVertical(), (std::vector<double> {2.0, static_cast<float>(2.002)}));

    block.addConstructionCircle({1, 1});
    block.addConstructionCircle({1.0005, 0.9995});
    // (1.0005, 0.9995) is within a millimetre of (1, 1) on both axes and merges with it. (1.0005,
    // 1.002) is 0.002 off in y and is added as a second circle.
    block.addConstructionCircle({1.0005, 1.002});
    EXPECT_EQ(block.constructionCircles().size(), 2u);
    block.clearAllConstructionLines();
    block.clearAllConstructionCircles();
    EXPECT_TRUE(block.constructionLocationsHorizontal().empty());
    EXPECT_TRUE(block.constructionLocationsVertical().empty());
    EXPECT_TRUE(block.constructionCircles().empty());
}

TEST(ConstructionGuides, AdjustingAnItemsDragShowsItsGuidesInViewportPoints)
{
    GuideScene scene;
    FPBlock block(&scene);
    FPFloor& floor = *block.floorBeingEdited();
    // A 2 by 2 room at the origin; its snap vertices include the corner (0, 2).
    auto room = std::make_shared<FPRoom>(CGRect {{0, 0}, {2, 2}}, &floor, "ROOM");
    const std::vector<KTVector2> references {{5.1, 9.0}, {5.1, 3.0}};
    const QVVector2 adjusted = room->adjustUserTranslation({5, 1}, room->verticesToSnapInMovingPolygon(), references, 4);
    // Corner (0, 2) moved to (5, 3) meets (5.1, 3.0) in both axes.
    EXPECT_TRUE(near(adjusted, QVVector2 {5.1, 1}, 1e-12));
    // x 5.1 maps to 151 and y 3.0 to 230, which is also where the single ring is placed.
    EXPECT_EQ(block.constructionLocationsVertical(), (std::vector<double> {static_cast<float>(100 + 10 * 5.1)}));
    EXPECT_EQ(block.constructionLocationsHorizontal(), (std::vector<double> {static_cast<float>(200 + 10 * 3.0)}));
    ASSERT_EQ(block.constructionCircles().size(), 1u);
    EXPECT_TRUE(near(block.constructionCircles()[0], QVVector2 {151, 230}));
}

} // namespace
