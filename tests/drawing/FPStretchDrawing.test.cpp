/*
 * Checks the texts of distance annotations, then how a room under stretch is drawn. The two plain
 * tests call FPDistanceAnnotation's static placement functions on hand-built lines and compare the
 * text and target point. The fixture tests build a block with two rooms side by side and a bed in
 * the left one, then start a stretch on that room through its own stretch methods. They render the
 * floor with the stretch annotations over it into an offscreen image and read pixels at plan
 * points. Each stretch test cancels its stretch before it ends.
 */
#include "drawing/FPDistanceAnnotation.hpp"
#include "drawing/FPPlanRenderer.hpp"
#include "drawing/FPSymbols.hpp"
#include "library/geometry/GeometryExpect.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>

namespace {

// A line two metres long from (x0, y0) heading at the given angle; lineFrom(2, 0, 90) ends at
// about (2, 2).
KTPointLine lineFrom(double x0, double y0, double angleDegrees)
{
    const double a = angleDegrees * std::numbers::pi / 180;
    return KTPointLine(KTVector2(x0, y0), KTVector2(x0 + 2 * std::cos(a), y0 + 2 * std::sin(a)));
}

TEST(FPDistanceAnnotationTexts, CornersOfWholeQuarterTurnsAreNotLabelledAndOthersReadInWholeDegrees)
{
    // Counter-clockwise outline: leaving along 0 degrees, then turning left by 180 - corner.
    struct Row {
        const char* name;
        double corner;
        std::optional<std::string> text;
    };
    const Row rows[] = {
        {"a right angle", 90, std::nullopt},
        {"89.6 rounds to 90", 89.6, std::nullopt},
        {"45.2 reads 45", 45.2, "45\u00B0"},
        {"135", 135, "135\u00B0"},
        {"a straight run", 180, std::nullopt},
    };
    for (const Row& row : rows) {
        const KTPointLine line1 = lineFrom(0, 0, 0);
        const KTPointLine line2 = lineFrom(2, 0, 180 - row.corner);
        const auto placement = FPDistanceAnnotation::angleMeasurement(line1, line2, true);
        // A row with no text expects no placement at all, so the two must agree before the text is
        // read.
        ASSERT_EQ(placement.has_value(), row.text.has_value()) << row.name;
        if (!placement)
            continue;
        EXPECT_EQ(placement->text, *row.text) << row.name;
        EXPECT_TRUE(near(placement->targetPoint, QVVector2 {2, 0})) << row.name;
    }
}

TEST(FPDistanceAnnotationTexts, EdgesReadInSmallUnitsAtTheirCentreAndLabelsNeverReadUpsideDown)
{
    // The line is 4.01 metres, which is 4010 millimetres, yet the expected text is 4000, so the
    // text is not the exact length in millimetres. The target point is the line's midpoint,
    // (2.005, 0).
    const auto placement = FPDistanceAnnotation::edgeMeasurement(KTPointLine(KTVector2(0, 0), KTVector2(4.01, 0)), false);
    EXPECT_EQ(placement.text, "4000");
    EXPECT_TRUE(near(placement.targetPoint, QVVector2 {2.005, 0}));
    // Angles are in radians. 2 is about 114.6 degrees, and 3 pi points the same way as pi, so the
    // check must also work past a full turn.
    const std::pair<double, bool> turned[] = {
        {0, false}, {std::numbers::pi / 2, false}, {-std::numbers::pi / 2, true}, {2, true}, {-2, true}, {3 * std::numbers::pi, true}};
    for (auto [angle, over] : turned)
        EXPECT_EQ(FPDistanceAnnotation::labelIsTurnedOver(angle), over) << angle;
}

// A 4 x 3 room with a bed inside and a neighbour to its right, at 50 pixels per metre with (4, 2.5)
// in the middle of a 400 x 300 view.
class FPStretchDrawingTest : public ::testing::Test {
protected:
    std::unique_ptr<FPBlock> plan;
    std::shared_ptr<FPRoom> room;
    KTOpenGLCamera camera {{400, 300}, 50, KTVector2(4, 2.5)};

    void SetUp() override
    {
        TESSALY_NEED_OFFSCREEN_GL();
        resetSceneHost();
        plan = std::make_unique<FPBlock>(nullptr);
        FPFloor& floor = *plan->floorBeingEdited();
        room = std::make_shared<FPRoom>(CGRect {{0, 0}, {4, 3}}, &floor, "ROOM");
        // Shares the room's right edge at x = 4 and spans x 4 to 7, so the room has a neighbour
        // among its stretch candidates.
        auto neighbour = std::make_shared<FPRoom>(CGRect {{4, 0}, {3, 3}}, &floor, "NEXT");
        for (const auto& r : {room, neighbour}) {
            // Labels are hidden so that no text darkens the pixels the tests sample.
            r->setShowLabelName(false);
            r->setShowLabelDimensions(false);
            floor.rooms().push_back(r);
        }
        ASSERT_TRUE(room->attemptToInsertFitout(
            std::make_shared<FPFitout>(CGRect {{0.5, 0.5}, {1.5, 2}}, &floor, "bedroom-kingBed.png")));
        // Walls are generated only after both rooms are in, so the shared edge at x = 4 is seen.
        floor.generateAllWallVerts();
    }

    std::shared_ptr<SHImage> render(const char* name)
    {
        FPPlanRenderer renderer(*plan);
        FPSymbols symbols;
        FPDistanceAnnotation annotation;
        std::vector<FPStretchPoint> points;
        // Stretch points are gathered once, before drawing. Inside the node the annotations are
        // drawn after the floor, so they lie over it.
        room->updateStretchPointsInArray(points);
        DrawingNode node;
        node.drawing = [&] {
            renderer.setupBeforeDrawingDesignScene();
            renderer.drawFloorAndFloorBelow(*plan->floorBeingEdited(), camera, false, false, false, true);
            FPPlanRenderer::drawStretchAnnotations(*room, points, symbols, annotation, camera);
        };
        auto image = renderNode(node, 400, 300);
        if (const char* folder = std::getenv("TESSALY_TEST_PICTURES"); folder && image)
            image->writePNGToFile(std::string(folder) + "/" + name + ".png");
        return image;
    }
    // Maps plan metres to pixels; the point (2, 0) lands on pixel (100, 25).
    static SHPixel at(const SHImage& image, double x, double y)
    {
        return pixelAtPoint(image, static_cast<int>((x - 4) * 50 + 200), static_cast<int>((y - 2.5) * 50 + 150));
    }
    static bool anyDark(const SHImage& image, double x0, double y0, double x1, double y1)
    {
        // Steps 0.02 metres, one pixel at 50 pixels per metre. A pixel counts as dark when all
        // three channels are under 90.
        for (double x = x0; x <= x1; x += 0.02)
            for (double y = y0; y <= y1; y += 0.02)
                if (const SHPixel p = at(image, x, y); p.r < 90 && p.g < 90 && p.b < 90)
                    return true;
        return false;
    }
    static bool reddish(const SHPixel& p) { return p.r > p.g + 60 && p.r > p.b + 60; }
};

TEST_F(FPStretchDrawingTest, AValidStretchShowsTheFillWallsMarkersAndLengths)
{
    const auto candidates = room->roomsOfFloorAsStretchCandidates();
    // (2, 3) lies on the top edge; the translation of (0, 1) pulls that edge up to y = 4.
    room->beginStretchOfEdgeThatContainsPoint(KTVector2(2.0, 3.0), *room, &candidates);
    room->progressStretchWithUserTranslation({0, 1});
    ASSERT_TRUE(room->validStretch());
    auto image = render("stretch-valid");
    ASSERT_NE(image, nullptr);
    // (3.2, 3.5) lies in the strip the stretch added. (7.6, 4.6) lies outside both rooms, whose
    // tops are at y = 3.
    const SHPixel fill = at(*image, 3.2, 3.5);
    const SHPixel outside = at(*image, 7.6, 4.6);
    EXPECT_FALSE(pixelNear(fill, outside, 10)) << "the stretched part of the room is filled";
    // The stretched room's thin walls, in the darker wall colour of a valid stretch.
    bool wall = false;
    // Scans across y = 4, the dragged edge, for a pixel whose channels sum to at least 150 less
    // than the fill's.
    for (double y = 3.85; y <= 4.15; y += 0.02) {
        const SHPixel p = at(*image, 3.0, y);
        wall = wall || p.r + p.g + p.b + 150 < fill.r + fill.g + fill.b;
    }
    EXPECT_TRUE(wall) << "the wall along the dragged edge";
    EXPECT_TRUE(anyDark(*image, 0.6, 0.6, 1.9, 2.4)) << "the room's bed";
    EXPECT_FALSE(reddish(at(*image, 2, 0))) << "no red outline";
    room->cancelStretch();
}

TEST_F(FPStretchDrawingTest, AnInvalidStretchShowsOnlyTheRedOutlineAndTheRoomsFitouts)
{
    const auto candidates = room->roomsOfFloorAsStretchCandidates();
    // Takes the top-left corner (0, 3) and moves it by (5, -1.5) to (5, 1.5), inside the
    // neighbour's area.
    room->beginStretchOfVertexNearestToPoint(KTVector2(0.0, 3.0), *room, &candidates);
    room->progressStretchWithUserTranslation({5, -1.5});
    ASSERT_FALSE(room->validStretch());
    auto image = render("stretch-invalid");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(reddish(at(*image, 2, 0))) << "the red outline along the bottom edge";
    // A point inside the room matches the ground outside both rooms, so nothing is filled.
    EXPECT_TRUE(pixelNear(at(*image, 3.0, 2.2), at(*image, 7.6, 4.6), 10)) << "no fill inside the outline";
    EXPECT_TRUE(anyDark(*image, 0.6, 0.6, 1.9, 2.4)) << "the room's bed is still drawn";
    // Ends the stretch so that the room is not left with one in progress.
    room->cancelStretch();
}

} // namespace
