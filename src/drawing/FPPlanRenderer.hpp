#pragma once

#include "rendering/KTOpenGLCamera.hpp"
#include "rendering/KTVerts.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class FPBlock;
class FPDistanceAnnotation;
class FPFloor;
class FPStretchablePolygon;
class FPStretchPoint;
class FPSymbols;
class FPPolygon;
class FPRoom;
class SHDrawCache;

// Draws a plan's floors through a camera: the floor below under a ground mask, the grid, the floor
// itself (rooms with their walls, then openings, then freedraws, then the room labels), the
// sketches and the scale bar. The editor draws its frame with it and the export draws its pages
// with it, so a page shows exactly what the editor shows.
//
// A floor's own items are drawn from batches: a few draw calls per floor, whatever its size. Each
// frame the floor's drawing is walked without drawing anything, only recording what it would
// draw (each array's stamp, colour and matrix) into the floor's draw cache, which gathers the
// draws it has not seen and brings the batches up to date. So any change that shows, a model edit
// as much as a selection colour, reaches them at the cost of the draws it changed, and a frame in
// which nothing on the floor changed (a pan, a drag of an item taken out of the floor) draws the
// batches as they are.
class FPPlanRenderer {
public:
    // The block outlives the renderer.
    explicit FPPlanRenderer(FPBlock& block);
    ~FPPlanRenderer();

    // Text drawn fewer pixels high than this, while the scope lasts, is left out whole.
    class SmallestTextScope {
    public:
        explicit SmallestTextScope(double pixels);
        SmallestTextScope(const SmallestTextScope&) = delete;
        SmallestTextScope& operator=(const SmallestTextScope&) = delete;
        ~SmallestTextScope();

    private:
        double outside_;
    };
    // Plan text lower than this on the editor's screen is left out: a large plan seen whole shows
    // its room names as dots, each of which would cost a text picture of its own.
    static constexpr double kSmallestPlanTextOnScreen = 6;

    // What the editor adds to its frame around the plan; each step that is not given draws nothing.
    struct EditorFrame {
        // Items taken out of their floor while they are moved, in order.
        std::vector<std::shared_ptr<FPPolygon>> objectsInTransit;
        // The edit symbols on the selected item.
        std::function<void()> drawAnnotationOnSelectedObject;
        // The buttons' mask, when it is enabled.
        std::function<void()> drawButtonMask;
        // The colour or width selector that is open.
        std::function<void()> drawUserSelector;
        // The room copy or rotate tool is in use: room labels are not drawn.
        bool hideRoomLabels = false;
    };
    // The editor's frame: the floor being edited over the floor below (grid and sketches on; the
    // scale bar, horizontal, only on the sketch floor), the items in transit, the annotations, the
    // construction guides, the mask and the selector.
    void drawEditorFrame(const KTOpenGLCamera& camera, const EditorFrame& frame);

    // Clears the target to the block's ground colour and selects the model-view matrix.
    void setupBeforeDrawingDesignScene();
    void drawFloorBeingEditedAndFloorBelowWithCamera(const KTOpenGLCamera& camera, bool drawGrid, bool drawAllSketches,
                                                     bool drawScaleBar, bool horizontalScaleBar);
    void drawFloorAndFloorBelow(FPFloor& floor, const KTOpenGLCamera& camera, bool drawGrid, bool drawAllSketches,
                                bool drawScaleBar, bool horizontalScaleBar);
    void drawEntireFloor(FPFloor& floor, const KTOpenGLCamera& camera);
    // For measuring: how many times a floor's batches changed; how long the last walk over a floor
    // took, with whatever it changed in the batches and uploaded; and the same for the last walk
    // that changed them. The walk on the clock and in this thread's processor time (which other
    // programs on a busy machine do not inflate), and of that the part spent on the batches
    // themselves: gathering the new draws, patching or remaking the batches, uploading.
    struct RecordingTime {
        double seconds = 0;
        double threadSeconds = 0;
        double batchSeconds = 0;
        // The batches were patched in place rather than made again.
        bool patchedInPlace = false;
    };
    std::uint64_t batchGatherings() const { return batchGatherings_; }
    RecordingTime lastRecordingTime() const { return lastRecordingTime_; }
    RecordingTime lastGatheringTime() const { return lastGatheringTime_; }
    // Four passes: fills, walls and the rooms' own fitouts; openings; freedraws; labels (unless
    // the room copy or rotate tool is in use).
    void drawGroupOfRooms(const std::vector<std::shared_ptr<FPRoom>>& rooms, const KTOpenGLCamera& camera,
                          const QVVector2& translation, bool drawLabels = true);
    void drawSingleFPPolygon(FPPolygon& polygon, const KTOpenGLCamera& camera);
    // The whole view in the ground colour at the alpha, over the floor below.
    void drawGroundMaskingVertsWithAlpha(double alpha, const KTOpenGLCamera& camera);
    // The block's construction guides, in screen points (outside the camera).
    void drawConstructionGuides();
    // The stretch tool on the selected item: each marker in viewport points (a corner or an edge
    // symbol, in its invalid form while the item's stretch is invalid), then, when the item shows
    // them, the length of every edge and every corner angle that is not a multiple of 90 degrees.
    static void drawStretchAnnotations(const FPStretchablePolygon& item, const std::vector<FPStretchPoint>& stretchPoints,
                                       FPSymbols& symbols, FPDistanceAnnotation& annotation,
                                       const KTOpenGLCamera& camera);
    // Name, dimensions and ceiling height centred on the room's label point, at label size in the plan.
    static void openglDrawRoomLabel(FPRoom& room, bool haze);
    // A page of the export: the floor and the floor below, with the grid, the sketches and a
    // vertical scale bar as asked.
    void drawBaseFloorForExport(FPFloor& floor, const KTOpenGLCamera& camera, bool showGrid, bool showSketches,
                                bool showScaleBar);

private:
    // The four passes over the rooms in the current matrices (no camera, no translation).
    void drawRoomsInOrder(const std::vector<std::shared_ptr<FPRoom>>& rooms, bool drawLabels);
    // The floor's rooms, then its own fitouts and freedraws, in the current matrices.
    void drawFloorItems(FPFloor& floor);
    void drawFloorItemsFromBatches(FPFloor& floor);

    struct FloorBatches {
        std::unique_ptr<SHDrawCache> cache;
        std::uint64_t lastDrawn = 0;
    };
    // Drops the batches of floors not drawn for a while (a floor an undo replaced, a floor gone).
    void forgetFloorsNotDrawnLately();

    FPBlock& block_;
    std::unordered_map<const FPFloor*, FloorBatches> floorBatches_;
    std::uint64_t batchGatherings_ = 0;
    std::uint64_t drawings_ = 0;
    RecordingTime lastRecordingTime_;
    RecordingTime lastGatheringTime_;
    KTVerts groundMask_;
    // The band over the wall a dragged room will share, made afresh while it shows.
    KTVerts sharedWallBand_;
    bool hideRoomLabels_ = false;
};
