/*
 * Draws a block's plan through a camera, both for the editor's frame and for export pages.
 * drawFloorAndFloorBelow stacks its layers in this order: the floor below, which is then covered
 * by a ground-coloured square; the grid; the floor; every floor's sketches; and the scale bar.
 * Each floor passes through drawEntireFloor, which sets up the camera, pushes the floor's move
 * translation and replays the floor's items through that floor's draw cache. The caches sit in a
 * map keyed by floor address and are stamped with a drawing counter. Every camera setup and matrix
 * push is closed by a pulldown or pop in reverse order.
 */
#include "drawing/FPPlanRenderer.hpp"

#include "drawing/FPDistanceAnnotation.hpp"
#include "drawing/FPSymbols.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedraw.hpp"
#include "plan/FPReusableVerts.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomLabel.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPStretchablePolygon.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHDrawBatches.hpp"
#include "rendering/SHDrawCache.hpp"
#include "rendering/SHDrawRecorder.hpp"
#include "rendering/SHDrawing.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <chrono>
#include <ctime>

namespace {

// Plan units per label point: labels are laid out in points and shown at this size in the plan.
constexpr double kLabelScale = FPDesignSceneInterface::kZoomForScreenScaler;
// The band over a wall to be shared: half its width in tablet points, and its opacity.
constexpr double kSharedWallBandRadius = 5;
constexpr double kSharedWallBandAlpha = 0.55;

// The processor time of the calling thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Folds seconds and nanoseconds into one value, so 2 s and 500000000 ns give 2.5. Only the
    // difference between two readings is used, in drawFloorItemsFromBatches.
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Calls the shared matrix stack only for a non-zero translation. Callers bracket it with their own
// push and pop, so the translation never leaks past the draw.
void translateBy(const QVVector2& translation)
{
    if (translation.x != 0 || translation.y != 0)
        SHMatrixStack::shared().translate(static_cast<float>(translation.x), static_cast<float>(translation.y));
}

} // namespace

FPPlanRenderer::FPPlanRenderer(FPBlock& block) : block_(block) {}

FPPlanRenderer::~FPPlanRenderer() = default;

// Keeps the threshold in force on entry so the destructor can put it back. Nested scopes therefore
// unwind in reverse order.
FPPlanRenderer::SmallestTextScope::SmallestTextScope(double pixels) : outside_(SHLabel::smallestHeightInPixels())
{
    SHLabel::setSmallestHeightInPixels(pixels);
}

FPPlanRenderer::SmallestTextScope::~SmallestTextScope() { SHLabel::setSmallestHeightInPixels(outside_); }

void FPPlanRenderer::drawEditorFrame(const KTOpenGLCamera& camera, const EditorFrame& frame)
{
    // drawFloorItems reads this flag too, so while the copy or rotate tool is in use the floor's
    // own rooms lose their labels as well, not only rooms in transit.
    hideRoomLabels_ = frame.hideRoomLabels;
    setupBeforeDrawingDesignScene();
    {
        const SmallestTextScope planText(kSmallestPlanTextOnScreen);
        // The grid and sketches are always on. The scale bar shows only when the sketch floor is
        // the one being edited, and it is horizontal.
        drawFloorBeingEditedAndFloorBelowWithCamera(camera, true, true, block_.floorBeingEditedIsTheSketchFloor(), true);
        for (const auto& item : frame.objectsInTransit) {
            // Rooms in transit get all four passes, labels included, at zero translation. Other
            // items get only their own draw, and null entries are skipped.
            if (auto room = std::dynamic_pointer_cast<FPRoom>(item))
                drawGroupOfRooms({room}, camera, {0, 0}, !hideRoomLabels_);
            else if (item)
                drawSingleFPPolygon(*item, camera);
        }
    }
    // The callbacks run after the text scope has closed, so any text they draw uses the threshold
    // that held outside the frame.
    if (frame.drawAnnotationOnSelectedObject)
        frame.drawAnnotationOnSelectedObject();
    // Drawn with no camera setup, because the guides are in screen points.
    drawConstructionGuides();
    if (frame.drawButtonMask)
        frame.drawButtonMask();
    if (frame.drawUserSelector)
        frame.drawUserSelector();
    // Reset so that export pages drawn later show room labels.
    hideRoomLabels_ = false;
}

void FPPlanRenderer::drawFloorBeingEditedAndFloorBelowWithCamera(const KTOpenGLCamera& camera, bool drawGrid,
                                                                 bool drawAllSketches, bool drawScaleBar,
                                                                 bool horizontalScaleBar)
{
    // Draws nothing, not even the clear's follow-up layers, when no floor is being edited.
    if (FPFloor* floor = block_.floorBeingEdited())
        drawFloorAndFloorBelow(*floor, camera, drawGrid, drawAllSketches, drawScaleBar, horizontalScaleBar);
}

void FPPlanRenderer::setupBeforeDrawingDesignScene()
{
    const KTPlatformColour ground = block_.groundColourRGBA().color();
    SHDrawing::clear({ground.red, ground.green, ground.blue, ground.alpha});
    SHMatrixStack::shared().matrixMode(SHMatrixStack::ModelView);
}

void FPPlanRenderer::drawFloorAndFloorBelow(FPFloor& floor, const KTOpenGLCamera& camera, bool drawGrid,
                                            bool drawAllSketches, bool drawScaleBar, bool horizontalScaleBar)
{
    // Each call of this method counts as one drawing for cache expiry, however many floors it
    // draws.
    forgetFloorsNotDrawnLately();
    // a. The floor below, faded under the ground colour by this floor's below-floor opacity.
    if (FPFloor* below = block_.floorDirectlyBelowFloor(&floor)) {
        drawEntireFloor(*below, camera);
        // Mask alpha is one minus the floor's below-floor opacity. An opacity of 0.3 gives a mask
        // at 0.7, so about 30% of the floor below shows through. The mask is drawn after
        // drawEntireFloor has pulled the camera down.
        drawGroundMaskingVertsWithAlpha(1 - floor.floorBelowOpacity(), camera);
    }
    // b. The grid.
    if (drawGrid && block_.grid().gridIsVisible()) {
        // Brings the grid in line with the camera before it is drawn.
        block_.updateGridForCamera(camera);
        block_.grid().openglDrawWithCamera(camera);
    }
    // c. The floor itself.
    drawEntireFloor(floor, camera);
    // d. Every floor's sketches, above the plan, under the camera and each floor's move translation.
    if (drawAllSketches)
        for (FPFloor* withSketches : block_.allFloorsInBlockExcludingEmptyFloors()) {
            // Floors with no sketches are skipped before the camera is set up, so they cost no
            // matrix work.
            if (withSketches->sketches().empty())
                continue;
            camera.openglSetupCamera();
            SHMatrixStack::shared().push();
            // Sketches follow their own floor's move translation, not the edited floor's.
            translateBy(withSketches->floorMoveTranslation());
            for (const auto& sketch : withSketches->sketches())
                sketch->openglDrawFPPolygon();
            SHMatrixStack::shared().pop();
            camera.openglPulldownCamera();
        }
    // e. The scale bar.
    if (drawScaleBar) {
        // Updates the bar for this camera and orientation before drawing it.
        block_.updateScaleBarForCamera(camera, horizontalScaleBar);
        block_.scaleBar().openglDraw();
    }
}

void FPPlanRenderer::drawEntireFloor(FPFloor& floor, const KTOpenGLCamera& camera)
{
    // An empty floor returns here without touching its cache entry, so that entry stops being
    // stamped and expires like any floor that is not drawn.
    if (floor.rooms().empty() && floor.floorFitouts().empty() && floor.floorFreedraws().empty())
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    camera.openglSetupCamera();
    stack.push();
    translateBy(floor.floorMoveTranslation());
    drawFloorItemsFromBatches(floor);
    stack.pop();
    camera.openglPulldownCamera();
}

void FPPlanRenderer::forgetFloorsNotDrawnLately()
{
    // Floors of a page and of the editor take turns; a floor unseen for this many drawings is gone
    // or replaced, and its batches hold pictures and vertex data that are no longer needed.
    constexpr std::uint64_t kDrawingsKept = 64;
    // With 64 drawings kept, a floor last drawn at 10 survives while the counter is 74 or less and
    // is erased when it reaches 75, since 10 + 64 < 75.
    ++drawings_;
    std::erase_if(floorBatches_, [&](const auto& entry) { return entry.second.lastDrawn + kDrawingsKept < drawings_; });
}

void FPPlanRenderer::drawFloorItemsFromBatches(FPFloor& floor)
{
    // operator[] creates the entry the first time a floor is seen. The cache itself is made on the
    // line below, only once.
    FloorBatches& cached = floorBatches_[&floor];
    cached.lastDrawn = drawings_;
    if (!cached.cache)
        cached.cache = std::make_unique<SHDrawCache>();
    const auto start = std::chrono::steady_clock::now();
    // Both clocks start before recording, so the recorded time covers the walk as well as the
    // upload.
    const double threadStart = threadSeconds();
    // Recorded again when the shared atlas was emptied on the way (its pictures are gone).
    for (int attempt = 0; attempt < 2; ++attempt) {
        SHDrawRecorder recording(*cached.cache);
        drawFloorItems(floor);
        // The recording must be finished before the atlas flag below is read.
        recording.finish();
        if (!recording.atlasWasEmptied())
            break;
    }
    SHDrawBatches* batches = cached.cache->batches();
    // With no batches, nothing is drawn and the timing figures keep their previous values.
    if (!batches)
        return;
    const auto uploadStart = std::chrono::steady_clock::now();
    batches->prepareBuffer();
    const auto end = std::chrono::steady_clock::now();
    // Records wall time from the start of recording to the end of the upload, this thread's
    // processor time, and the cache's own update time plus the upload time.
    lastRecordingTime_ = {std::chrono::duration<double>(end - start).count(), threadSeconds() - threadStart,
                          cached.cache->lastUpdateSeconds() + std::chrono::duration<double>(end - uploadStart).count(),
                          cached.cache->lastRecordingPatchedInPlace()};
    // Gathering counts and times change only on frames whose recording altered the batches, so a
    // pan that leaves them unchanged does not add to the count.
    if (cached.cache->lastRecordingChangedBatches()) {
        ++batchGatherings_;
        lastGatheringTime_ = lastRecordingTime_;
    }
    batches->draw();
}

void FPPlanRenderer::drawFloorItems(FPFloor& floor)
{
    // Room labels are recorded before the floor's own fitouts and freedraws, which are recorded
    // after all four room passes.
    drawRoomsInOrder(floor.rooms(), !hideRoomLabels_);
    for (const auto& fitout : floor.floorFitouts())
        fitout->openglDrawFPPolygon();
    for (const auto& freedraw : floor.floorFreedraws())
        freedraw->openglDrawFPPolygon();
}

void FPPlanRenderer::drawGroupOfRooms(const std::vector<std::shared_ptr<FPRoom>>& rooms, const KTOpenGLCamera& camera,
                                      const QVVector2& translation, bool drawLabels)
{
    // An empty group returns before any camera setup.
    if (rooms.empty())
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    camera.openglSetupCamera();
    stack.push();
    translateBy(translation);
    drawRoomsInOrder(rooms, drawLabels);
    stack.pop();
    camera.openglPulldownCamera();
}

void FPPlanRenderer::drawRoomsInOrder(const std::vector<std::shared_ptr<FPRoom>>& rooms, bool drawLabels)
{
    // 1. Fills, walls and the rooms' fitouts.
    for (const auto& room : rooms)
        room->openglDrawFPPolygon();
    // 2. Openings over every room's walls, then 3. freedraws over the openings.
    for (const auto& room : rooms) {
        // Each room's setup is closed by its own pulldown before the next room starts, both here
        // and in the freedraw pass.
        room->openglSetUpForDraw();
        room->openglDrawAllOpenings();
        room->openglPullDownAfterDraw();
    }
    for (const auto& room : rooms) {
        room->openglSetUpForDraw();
        room->openglDrawAllFreedraws();
        room->openglPullDownAfterDraw();
    }
    // 4. Labels over everything of the group.
    if (drawLabels)
        for (const auto& room : rooms) {
            // A room in the middle of an invalid stretch gets no label. A valid stretch keeps its
            // label.
            if (room->stretchInProgress() && !room->validStretch())
                continue;
            // The haze behind the label is drawn only while the room is not being moved.
            openglDrawRoomLabel(*room, !room->moveInProgress());
        }
}

// The polygon gets no matrix push and no floor move translation, only the camera.
void FPPlanRenderer::drawSingleFPPolygon(FPPolygon& polygon, const KTOpenGLCamera& camera)
{
    camera.openglSetupCamera();
    polygon.openglDrawFPPolygon();
    camera.openglPulldownCamera();
}

void FPPlanRenderer::drawGroundMaskingVertsWithAlpha(double alpha, const KTOpenGLCamera& camera)
{
    // One unit square, made once, stretched over the view; only its colour changes per draw.
    KTColourRGBA ground = *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourGround);
    ground.setAlpha(alpha);
    // The unit square is built on first use. After that, only its colour is replaced.
    if (groundMask_.numberOfVerts() == 0)
        groundMask_.generateWithRect(CGRect{{0, 0}, {1, 1}}, ground);
    // The colour is set on every call because the alpha depends on the floor above.
    groundMask_.setUniformColour(ground);
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    // Stretches the unit square to the viewport, so a 1024 by 768 viewport is covered from 0 to
    // 1024 and from 0 to 768 in the current matrices.
    stack.scale(static_cast<float>(camera.viewportSize().width), static_cast<float>(camera.viewportSize().height));
    groundMask_.drawVerts();
    stack.pop();
}

void FPPlanRenderer::drawConstructionGuides()
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    // The same vertex array is drawn at each location, moved there by a pushed translation that is
    // popped again after the draw.
    auto drawAt = [&](KTVerts& verts, double x, double y) {
        stack.push();
        stack.translate(static_cast<float>(x), static_cast<float>(y));
        verts.drawVerts();
        stack.pop();
    };
    // Horizontal guides span from x 0 at each listed y, and vertical guides from y 0 at each
    // listed x.
    for (double y : block_.constructionLocationsHorizontal())
        drawAt(block_.constructionVertsHorizontal(), 0, y);
    for (double x : block_.constructionLocationsVertical())
        drawAt(block_.constructionVertsVertical(), x, 0);
    for (const QVVector2& centre : block_.constructionCircles())
        drawAt(block_.constructionCircleVerts(), centre.x, centre.y);
    if (const auto& wall = block_.sharedWallHighlight()) {
        // Broad and see-through, as wide as a wall drawn at a middle zoom: it marks the wall the
        // two rooms will share, not a line to line things up with.
        KTColourRGBA colour = *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourSymbol);
        colour.setAlpha(kSharedWallBandAlpha);
        // The band is rebuilt every frame while a shared wall is shown. Its half-width is
        // converted from tablet points to the current size.
        sharedWallBand_.generateLineWithStartPoint(wall->first, wall->second,
                                                   FPUtilities::universalSizeFromiPadSize(kSharedWallBandRadius), true,
                                                   true, 6, colour);
        sharedWallBand_.drawVerts();
    }
}

void FPPlanRenderer::drawStretchAnnotations(const FPStretchablePolygon& item,
                                            const std::vector<FPStretchPoint>& stretchPoints, FPSymbols& symbols,
                                            FPDistanceAnnotation& annotation, const KTOpenGLCamera& camera)
{
    // Validity is read once and applies to every marker.
    const bool valid = !item.stretchIsInvalid();
    const double scaler = item.symbolsSizeScalingFactor();
    for (const FPStretchPoint& point : stretchPoints) {
        // Markers are placed in viewport points, outside the camera.
        const QVVector2 at = camera.cartesianViewportPointFromOpenGLPoint(point.displayPosition()).vector2();
        if (point.stretchType() == FPStretchPoint::kEdge)
            symbols.openGLDrawStretchEdgeAtScreenPoint(at, scaler, point.tangentAngle(), valid);
        else
            symbols.openGLDrawStretchCornerAtScreenPoint(at, scaler, valid);
    }
    const FPBlock* block = item.parentBlock();
    const KTPolygon& outline = item.polygon();
    // Stops after the markers when there is no block, when annotations are off, or when the
    // outline has fewer than two sides.
    if (!block || !item.showStretchDistanceAnnotations() || outline.numberOfSides() < 2)
        return;
    camera.openglSetupCamera();
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    if (const FPFloor* floor = item.parentFloor())
        stack.translate(static_cast<float>(floor->floorMoveTranslation().x), static_cast<float>(floor->floorMoveTranslation().y));
    const bool counterClockwise = outline.verticesHaveCounterClockwiseDirection();
    // Each side i is paired with edge i + 1, which starts at that side's end corner, to measure
    // the angle between them. Side i's length is measured once in the same pass.
    for (std::int64_t i = 0; i < outline.numberOfSides(); ++i) {
        const KTPointLine line1 = outline.lineOfEdgeAtStartingIndex(i);
        const KTPointLine line2 = outline.lineOfEdgeAtStartingIndex(i + 1);
        annotation.openglDrawDistanceAnnotationAsPointAngleMeasurement(*block, line1, line2, counterClockwise);
        annotation.openglDrawDistanceAnnotationAsEdgeMeasurement(*block, line1, counterClockwise);
    }
    stack.pop();
    camera.openglPulldownCamera();
}

void FPPlanRenderer::openglDrawRoomLabel(FPRoom& room, bool haze)
{
    // A room that shows neither its name nor its dimensions draws no label and no haze.
    if (!room.showLabelName() && !room.showLabelDimensions())
        return;
    FPRoomLabel& label = room.roomLabel();
    SHMatrixStack& stack = SHMatrixStack::shared();
    QVVector2 point = room.coordsOfLabelOpenGL();
    stack.push();
    stack.translate(static_cast<float>(point.x), static_cast<float>(point.y));
    // Translating first and then scaling lays out the label in points about the room's label
    // point.
    stack.scale(static_cast<float>(kLabelScale), static_cast<float>(kLabelScale));
    if (haze) {
        CGSize hazeSize = label.hazeSize();
        stack.push();
        // The haze is scaled in its own push, so the text drawn after it keeps plain label scale.
        stack.scale(static_cast<float>(hazeSize.width / 2), static_cast<float>(hazeSize.height / 2));
        FPReusableVerts::openglDrawHazeVertsWithColourEnum(room.labelHazeColourEnum());
        stack.pop();
    }
    // y starts at the top of the label and moves down by each line's height. With an overall
    // height of 30 and lines of 12, 10 and 8, the centres fall at 9, -2 and -11. A null line takes
    // no space.
    double y = label.overallSize().height / 2;
    auto drawLine = [&](const std::shared_ptr<SHLabel>& line, CGSize size) {
        if (!line)
            return;
        FPUtilities::openglDrawLabelCentredAt(*line, {0, y - size.height / 2});
        y -= size.height;
    };
    if (room.showLabelName())
        drawLine(label.nameLabel(), label.nameLabelSize());
    if (room.showLabelDimensions()) {
        // The ceiling line belongs with the dimensions and appears only when dimensions are shown.
        drawLine(label.dimensionsLabel(), label.dimensionsLabelSize());
        drawLine(label.ceilingLabel(), label.ceilingLabelSize());
    }
    stack.pop();
}

void FPPlanRenderer::drawBaseFloorForExport(FPFloor& floor, const KTOpenGLCamera& camera, bool showGrid,
                                            bool showSketches, bool showScaleBar)
{
    setupBeforeDrawingDesignScene();
    // Export pages always use a vertical scale bar.
    drawFloorAndFloorBelow(floor, camera, showGrid, showSketches, showScaleBar, false);
}
