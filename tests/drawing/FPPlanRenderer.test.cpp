#include "drawing/FPPlanRenderer.hpp"

#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// A 4 x 3 room with a door in its bottom wall and a text inside, a bed outside every room, and a
// sketch on the sketch floor to the right; seen at 50 pixels per metre with (4, 2.5) in the middle
// of a 400 x 300 view.
class FPPlanRendererTest : public ::testing::Test {
protected:
    std::unique_ptr<FPBlock> plan;
    KTOpenGLCamera camera {{400, 300}, 50, KTVector2(4, 2.5)};

    void SetUp() override
    {
        TESSALY_NEED_OFFSCREEN_GL();
        resetSceneHost();
        plan = std::make_unique<FPBlock>(nullptr);
        FPBlock& block = *plan;
        FPFloor& floor = *block.floorBeingEdited();
        auto room = std::make_shared<FPRoom>(CGRect {{0, 0}, {4, 3}}, &floor, "ROOM");
        room->setShowLabelName(false);
        room->setShowLabelDimensions(false);
        floor.rooms().push_back(room);
        floor.attemptToInsertOpeningIntoAnyRoom(std::make_shared<FPOpening>(
            QVVector2 {2, 0}, 0.82, CGSize {0.82, 0.82}, &floor, "door-single.png", FPOpeningTypeScaled));
        auto text = std::make_shared<FPFreedrawText>(QVVector2 {0, 0}, "HI", &floor);
        text->moveFPPolygon(QVVector2 {0.8, 2.2} - text->polygon().centroid());
        floor.attemptToInsertFreedrawIntoFloor(text);
        floor.attemptToInsertFitoutIntoFloor(std::make_shared<FPFitout>(CGRect {{5, 0.5}, {1.5, 2}}, &floor, "bedroom-kingBed.png"));
        floor.generateAllWallVerts();
        FPFloor& sketches = *block.sketchFloor();
        sketches.attemptToInsertSketchIntoFloor(
            std::make_shared<FPSketch>(CGRect {{6.8, 3.5}, {1, 1}}, &sketches, "bedroom-kingBed.png"));
        sketches.sourceBoundingRectsHaveChanged();
        block.addConstructionLine(50, true);
        ASSERT_EQ(room->openings().size(), 1u);
        ASSERT_EQ(room->freedraws().size(), 1u);
        ASSERT_EQ(floor.floorFitouts().size(), 1u);
    }

    std::shared_ptr<SHImage> render(bool drawAllSketches, const char* name, SHColour targetColour = SHColour::white())
    {
        FPPlanRenderer renderer(*plan);
        DrawingNode node;
        node.drawing = [&] {
            renderer.setupBeforeDrawingDesignScene();
            renderer.drawFloorAndFloorBelow(*plan->floorBeingEdited(), camera, false, drawAllSketches, false, true);
            renderer.drawConstructionGuides();
        };
        auto image = renderNode(node, 400, 300, targetColour);
        if (const char* folder = std::getenv("TESSALY_TEST_PICTURES"); folder && image)
            image->writePNGToFile(std::string(folder) + "/" + name + ".png");
        return image;
    }

    // The pixel at a plan point.
    static SHPixel at(const SHImage& image, double x, double y)
    {
        return pixelAtPoint(image, static_cast<int>((x - 4) * 50 + 200), static_cast<int>((y - 2.5) * 50 + 150));
    }
    // Whether any pixel in the plan rectangle is darker than this level (line art, text, walls).
    static bool anyDarkerThan(const SHImage& image, int level, double x0, double y0, double x1, double y1)
    {
        for (double x = x0; x <= x1; x += 0.02)
            for (double y = y0; y <= y1; y += 0.02)
                if (const SHPixel p = at(image, x, y); p.r < level && p.g < level && p.b < level)
                    return true;
        return false;
    }
    static bool anyDark(const SHImage& image, double x0, double y0, double x1, double y1)
    {
        return anyDarkerThan(image, 90, x0, y0, x1, y1);
    }
};

} // namespace

TEST_F(FPPlanRendererTest, OpeningsBlankTheirWallAndItemsOfEveryListAreDrawn)
{
    auto image = render(false, "plan-renderer-items");
    ASSERT_NE(image, nullptr);
    const SHPixel wall = at(*image, 3.3, 0);
    EXPECT_LT(wall.r, 60) << "the bottom wall away from the door";
    // In the door's width the wall is blanked; only the thin lines of the symbol may cross it.
    int blank = 0;
    for (double x = 1.7; x <= 2.3; x += 0.05)
        blank += at(*image, x, 0).r > 200 ? 1 : 0;
    EXPECT_GE(blank, 8) << "the door's white fill over the wall";
    EXPECT_TRUE(anyDark(*image, 0.4, 1.9, 1.2, 2.5)) << "the text in the room";
    EXPECT_FALSE(anyDark(*image, 2.5, 1.0, 3.5, 2.0)) << "nothing else inside the room";
    EXPECT_TRUE(anyDark(*image, 5.1, 0.6, 6.4, 2.4)) << "the bed that lies in no room";
    // The guide line at y = 50 points, in the symbol colour.
    const SHPixel guide = pixelAtPoint(*image, 20, 50);
    EXPECT_GT(guide.b, guide.r + 40);
    // The sketch is drawn only when asked for, see-through.
    EXPECT_FALSE(anyDarkerThan(*image, 200, 6.8, 3.5, 7.8, 4.5));
    auto withSketch = render(true, "plan-renderer-sketches");
    ASSERT_NE(withSketch, nullptr);
    EXPECT_TRUE(anyDarkerThan(*withSketch, 200, 6.8, 3.5, 7.8, 4.5)) << "the sketch's picture";
    EXPECT_FALSE(anyDark(*withSketch, 6.8, 3.5, 7.8, 4.5)) << "at the sketch's opacity";
    // The renderer clears the target, here red, to the block's ground colour.
    auto onRed = render(false, "plan-renderer-ground", SHColour {1, 0, 0, 1});
    ASSERT_NE(onRed, nullptr);
    const KTPlatformColour ground = plan->groundColourRGBA().color();
    EXPECT_TRUE(pixelNear(at(*onRed, 7.5, 1.0), SHPixel {static_cast<std::uint8_t>(std::lround(ground.red * 255)),
                                                          static_cast<std::uint8_t>(std::lround(ground.green * 255)),
                                                          static_cast<std::uint8_t>(std::lround(ground.blue * 255)), 255}))
        << "the ground outside every item";
}

TEST_F(FPPlanRendererTest, TheEditorFrameDrawsItemsInTransitThenTheEditorsSteps)
{
    FPPlanRenderer renderer(*plan);
    FPFloor& floor = *plan->floorBeingEdited();
    std::vector<std::string> steps;
    FPPlanRenderer::EditorFrame frame;
    // A bed being dragged: out of its floor's lists, drawn from the transit list.
    frame.objectsInTransit = {std::make_shared<FPFitout>(CGRect {{0.5, 3.6}, {1.5, 1.2}}, &floor, "bedroom-kingBed.png"),
                              nullptr};
    frame.drawAnnotationOnSelectedObject = [&] { steps.push_back("annotation"); };
    frame.drawButtonMask = [&] { steps.push_back("mask"); };
    frame.drawUserSelector = [&] { steps.push_back("selector"); };
    DrawingNode node;
    node.drawing = [&] { renderer.drawEditorFrame(camera, frame); };
    auto image = renderNode(node, 400, 300);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(steps, (std::vector<std::string> {"annotation", "mask", "selector"}));
    EXPECT_TRUE(anyDark(*image, 0.6, 3.7, 1.9, 4.7)) << "the bed in transit";
    EXPECT_TRUE(anyDarkerThan(*image, 200, 6.8, 3.5, 7.8, 4.5)) << "the editor shows every sketch";
}

// The floor is drawn from batches that are kept between frames: an edit of one item through the
// model must reach them, and a frame without a change must not gather them again.
TEST_F(FPPlanRendererTest, ARoomMovedThroughTheModelIsDrawnWhereItWent)
{
    FPPlanRenderer renderer(*plan);
    FPFloor& floor = *plan->floorBeingEdited();
    FPRoom& room = *floor.rooms().front();
    DrawingNode node;
    node.drawing = [&] {
        renderer.setupBeforeDrawingDesignScene();
        renderer.drawFloorAndFloorBelow(floor, camera, false, false, false, true);
    };
    auto before = renderNode(node, 400, 300);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(at(*before, 3.3, 0).r, 60) << "the bottom wall where the room was";
    EXPECT_EQ(renderer.batchGatherings(), 1u);
    renderNode(node, 400, 300);
    EXPECT_EQ(renderer.batchGatherings(), 1u) << "nothing changed: the batches are drawn as they are";

    room.moveFPPolygon(QVVector2 {0, 1.5});
    floor.generateAllWallVerts();
    auto after = renderNode(node, 400, 300);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(renderer.batchGatherings(), 2u);
    EXPECT_LT(at(*after, 3.3, 1.5).r, 60) << "the bottom wall where the room went";
    EXPECT_GT(at(*after, 3.3, 0).r, 200) << "nothing left where the bottom wall was";
    // A change that is not an edit (the room's selection colour), and a bed moved through the model.
    const SHPixel fill = at(*after, 3, 3);
    room.selectObject();
    auto selected = renderNode(node, 400, 300);
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(at(*selected, 3, 3), fill) << "the selected room's fill";
    const auto& bed = floor.floorFitouts().front();
    bed->moveFPPolygon(QVVector2 {0, 2});
    auto bedMoved = renderNode(node, 400, 300);
    ASSERT_NE(bedMoved, nullptr);
    EXPECT_TRUE(anyDark(*bedMoved, 5.1, 2.6, 6.4, 4.4)) << "the bed where it went";
    EXPECT_FALSE(anyDark(*bedMoved, 5.1, 0.6, 6.4, 2.4)) << "no bed where it was";
}

// A renderer keeps what it gathered of every item between frames and gathers again only the items
// that changed. After each edit of one item, the floor it draws from what it kept must be exactly
// the floor a new renderer draws from nothing, and the edit must show.
TEST_F(FPPlanRendererTest, EachItemsChangeReachesTheKeptBatchesAsAFreshDrawingShowsIt)
{
    FPFloor& floor = *plan->floorBeingEdited();
    FPRoom& room = *floor.rooms().front();
    room.setShowLabelName(true);
    const auto& bed = floor.floorFitouts().front();
    auto& text = dynamic_cast<FPFreedrawText&>(*room.freedraws().front());
    auto drawFloor = [&](FPPlanRenderer& renderer) {
        DrawingNode node;
        node.drawing = [&] {
            renderer.setupBeforeDrawingDesignScene();
            renderer.drawFloorAndFloorBelow(floor, camera, false, false, false, true);
        };
        return renderNode(node, 400, 300);
    };
    FPPlanRenderer kept(*plan);
    std::shared_ptr<SHImage> previous = drawFloor(kept);
    ASSERT_NE(previous, nullptr);
    struct Row {
        const char* edit;
        std::function<void()> apply;
    };
    const std::vector<Row> rows = {
        {"the room renamed", [&] { room.setName("HALL"); }},
        {"the walls recoloured", [&] { room.useCustomSecondaryColourHSLA(KTColourHSLA(QVColour{0.6, 0.9, 0.5, 1})); }},
        {"the room selected", [&] { room.selectObject(); }},
        {"the text rewritten", [&] { text.setText("HELLO"); }},
        // Onto the room's fill: the bed's picture must now lie over it.
        {"the bed moved into the room", [&] { bed->moveFPPolygon(QVVector2{-3, 0.3}); }},
        {"the room renamed back", [&] { room.setName("ROOM"); }},
        {"a second bed placed",
         [&] {
             floor.attemptToInsertFitoutIntoFloor(
                 std::make_shared<FPFitout>(CGRect{{5, 0.5}, {1.5, 2}}, &floor, "bedroom-kingBed.png"));
         }},
    };
    for (const Row& row : rows) {
        row.apply();
        auto fromKept = drawFloor(kept);
        FPPlanRenderer fresh(*plan);
        auto fromNothing = drawFloor(fresh);
        ASSERT_TRUE(fromKept && fromNothing) << row.edit;
        int differing = 0, changed = 0;
        for (int y = 0; y < fromKept->pixelsHigh(); ++y)
            for (int x = 0; x < fromKept->pixelsWide(); ++x) {
                differing += fromKept->pixelAt(x, y) == fromNothing->pixelAt(x, y) ? 0 : 1;
                changed += fromKept->pixelAt(x, y) == previous->pixelAt(x, y) ? 0 : 1;
            }
        EXPECT_EQ(differing, 0) << row.edit << ": pixels unlike a fresh drawing";
        EXPECT_GT(changed, 0) << row.edit << ": the edit does not show";
        previous = fromKept;
    }
}

// Plan text too small to read is left out of the editor's frame, while a drawing outside the
// editor (at the standard smallest size) still shows it: zoomed out step by step, the text leaves
// the editor's frame before it leaves the plain drawing.
TEST_F(FPPlanRendererTest, TheEditorLeavesOutPlanTextTooSmallToRead)
{
    // A plan of one text alone; whether it shows is whether its letters are in the frame.
    plan = std::make_unique<FPBlock>(nullptr);
    FPFloor& floor = *plan->floorBeingEdited();
    auto text = std::make_shared<FPFreedrawText>(QVVector2 {0, 0}, "HI", &floor);
    floor.attemptToInsertFreedrawIntoFloor(text);
    ASSERT_EQ(floor.floorFreedraws().size(), 1u);
    const KTBoundingRect box = *text->polygon().boundingRect();
    const QVVector2 centre = box.centre();
    auto frame = [&](double zoom, bool editor) {
        camera = KTOpenGLCamera({400, 300}, zoom, KTVector2(centre.x, centre.y));
        FPPlanRenderer renderer(*plan);
        DrawingNode node;
        node.drawing = [&] {
            if (editor) {
                renderer.drawEditorFrame(camera, {});
                return;
            }
            renderer.setupBeforeDrawingDesignScene();
            renderer.drawFloorAndFloorBelow(floor, camera, false, false, false, true);
        };
        return renderNode(node, 400, 300);
    };
    auto shows = [&](double zoom, bool editor) {
        auto with = frame(zoom, editor);
        floor.floorFreedraws().clear();
        auto without = frame(zoom, editor);
        floor.floorFreedraws().push_back(text);
        // Dark where the frame without it is not: the letters (its haze only hides the grid).
        for (int x = 0; with && without && x < 400; ++x)
            for (int y = 0; y < 300; ++y)
                if (pixelAtPoint(*with, x, y).r < 128 && pixelAtPoint(*without, x, y).r >= 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(shows(50, true)) << "readable text shows in the editor";
    bool onlyOutsideTheEditor = false;
    for (double textPixels = 8; textPixels >= 2 && !onlyOutsideTheEditor; textPixels -= 0.25) {
        const double zoom = textPixels / box.height();
        onlyOutsideTheEditor = shows(zoom, false) && !shows(zoom, true);
    }
    EXPECT_TRUE(onlyOutsideTheEditor);
}
