// The editor's gesture tools and which of them takes a pan, without the application: a host with
// a block, the shipped buttons, the undo history and a camera, as the design scene hosts them.
#include "controls/ButtonTestSupport.hpp"

#include "TestHome.hpp"
#include "UndoTestSupport.hpp"

#include "controls/FPWidthSelector.hpp"
#include "editing/FPEditScope.hpp"
#include "editing/FPEditorState.hpp"
#include "editing/FPUndoRedo.hpp"
#include "editing/tools/FPEditorHost.hpp"
#include "editing/tools/FPSelectionTool.hpp"
#include "editing/tools/FPSplitTool.hpp"
#include "editing/tools/FPToolDispatch.hpp"
#include "editing/tools/FPWallVisibilityTool.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "rendering/KTOpenGLCamera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design scene as the tools see it. The camera shows the plan at 60 points a metre with the plan
// origin in the middle of the tablet's view.
class ToolHost : public FPEditorState, public FPUndoRedoScene, public FPButtonSceneInterface, public FPEditorHost {
public:
    // The camera is given to the editor state before the button manager is built around this host,
    // so the state already points at it when the buttons are made.
    ToolHost()
    {
        setCamera(&camera_);
        buttons_ = FPButtonManager::withDesignScene(this);
    }
    ~ToolHost() override
    {
        // The tool goes first, while the block, undo history and buttons it may still reach are
        // alive; members would otherwise be destroyed only after this body.
        tool_.reset();
        // The width selector is one shared instance, and a case here makes a room of this host its
        // delegate, so the link must not outlive the host.
        FPWidthSelector::reuseableWidthSelector()->removeDelegate();
    }

    // ---- The editor host ---------------------------------------------------------------------
    FPBlock* block() override { return block_.get(); }
    FPBlock* block() const override { return block_.get(); }
    // The selection is held weakly, so this answers null once the floor no longer owns the item,
    // without the host keeping a deleted item alive.
    std::shared_ptr<FPPolygon> selectedObject() override { return selected_.lock(); }
    void setSelectedObject(std::shared_ptr<FPPolygon> item) override { selected_ = item; }
    void unselectEverything() override
    {
        // The floor's own selection flags are cleared as well as the host's pointer; the counter
        // lets a case see how often this path ran.
        floor().unselectEverythingInFloor();
        selected_.reset();
        ++unselections;
    }
    FPButtonManager* buttonManager() override { return buttons_.get(); }
    FPUserSelector* currentUserSelector() const override { return selector_.get(); }
    void hideKeyboard() override {}
    // Every tool edit opens its step on the same undo history that undoSteps and stepIsOpen
    // inspect.
    FPEditScope openEdit(const FPUndoRedoJob& job) override { return FPEditScope(undoRedo_, job); }
    FPEditorState& editorState() override { return *this; }
    const std::vector<FPStretchPoint>& stretchPoints() const override { return stretchPoints_; }
    void updateStretchPoints() override
    {
        // Cleared first, so a selection that cannot stretch, or none, leaves no markers from an
        // earlier item; the stretch cases call this after choosing the tool.
        stretchPoints_.clear();
        if (auto* item = dynamic_cast<FPStretchablePolygon*>(selectedObject().get()))
            item->updateStretchPointsInArray(stretchPoints_);
    }
    const std::vector<FPSplitPoint>& splitPoints() const override { return splitPoints_; }
    void updateSplitPoints() override
    {
        // Only a splittable stretchable selection gets split points, one per vertex, so the 4 m by
        // 3 m room gives four.
        splitPoints_.clear();
        if (auto* item = dynamic_cast<FPStretchablePolygon*>(selectedObject().get()); item && item->splittable())
            for (const KTVector2& vertex : item->polygon().polygonVertices())
                splitPoints_.emplace_back(vertex, item->splitVertexIsRemoveable(vertex.vector2()));
    }
    void setUserRotation(double rotation) override { userRotation = rotation; }
    void showNoticeAtPlanPoint(const std::string& text, const QVVector2&) override { notices.push_back(text); }
    KTOpenGLCamera* screenCamera() override { return &camera_; }
    // Measured through the camera, so a tool that converts a finger tolerance in points to plan
    // metres uses the same scale the taps and drags do.
    double oneMeterOpenGLInScreenPoints() const override { return camera_.viewportLengthFromOpenGLLength(1); }

    // ---- What the buttons and the plan model ask -----------------------------------------------
    QVVector2 initialPanPointOpenGL() const override { return panStart_; }
    bool objectsAreInTransit() const override { return FPEditorState::objectsAreInTransit(); }
    // floor() reaches through this pointer, so a reference taken from floor() before a replacement
    // no longer refers to the block in use.
    void setBlock(std::unique_ptr<FPBlock> block) override { block_ = std::move(block); }
    // The selectors bracket their edits themselves.
    void blockEditWillBeginWithAction(const std::string& action) override
    {
        // emplace on the optional destroys any scope still held before opening the new one, so a
        // selector edit never nests inside an earlier one here.
        modelEdit_.emplace(undoRedo_, FPUndoRedo::undoJobWithAction(action, nullptr));
    }
    void blockEditDidEndWithBlockChanged(bool changed) override
    {
        // An end with no begin does nothing; otherwise the step is committed with the changed flag
        // and the scope is then dropped.
        if (modelEdit_)
            modelEdit_->commit(changed);
        modelEdit_.reset();
    }

    // ---- Driving it ------------------------------------------------------------------------------
    FPFloor& floor() { return *block_->floorBeingEdited(); }
    FPUndoRedo& undoRedo() { return undoRedo_; }
    void openSelector(const std::shared_ptr<FPUserSelector>& selector) { selector_ = selector; }
    FPEditorTool* tool() { return tool_.get(); }

    CGPoint screenPointOf(const QVVector2& planPoint) const
    {
        // Plan points are OpenGL points for this camera; the cartesian viewport form is the screen
        // the pans and taps are given in.
        KTVector2 point = camera_.cartesianViewportPointFromOpenGLPoint(KTVector2(planPoint));
        return {point.x(), point.y()};
    }
    QVVector2 planPointOf(CGPoint screenPoint) const
    {
        return camera_.openGLPointFromCartesianViewportPoint(KTVector2(screenPoint.x, screenPoint.y)).vector2();
    }
    // As the design scene forwards a pan: the dispatch picks the tool at the start, every step goes
    // to it.
    void panBegan(CGPoint from)
    {
        // Both the screen and plan start points are kept, because each move is reported relative
        // to the start rather than to the last step.
        panFrom_ = from;
        panStart_ = planPointOf(from);
        // The dispatch chooses once, at the start, from the screen and plan point; every later
        // step of this pan goes to that tool even if the finger leaves the item.
        tool_ = FPToolDispatch::toolForPan(*this, {from, panStart_});
    }
    void panMoved(CGPoint to)
    {
        const QVVector2 at = planPointOf(to);
        // Both deltas are measured from the pan start, so each call carries the whole drag so far,
        // in screen points and in plan metres.
        tool_->moved(KTVector2(to.x - panFrom_.x, to.y - panFrom_.y), at - panStart_);
    }
    // tool_ is empty before ended() runs, so tool() answers null afterwards; the tool taken out
    // lives until the end of this statement, after ended() returns.
    void panEnded() { std::exchange(tool_, nullptr)->ended(); }
    // The straight line is cut into equal steps and the last lands exactly on the target. For a
    // 150 point drag in 8 steps, each step adds 18.75 points.
    void drag(CGPoint from, CGPoint to, int steps = 8)
    {
        panBegan(from);
        for (int i = 1; i <= steps; ++i) {
            const double f = double(i) / steps;
            panMoved({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        panEnded();
    }
    // A temporary tool is built for the one tap, and the screen point is turned into a plan point
    // before it is handed over; the tool's answer is returned unchanged.
    bool tap(FPEditorTool&& tool, CGPoint at) { return tool.tapped(planPointOf(at)); }

    int unselections = 0;
    double userRotation = 0;
    std::vector<std::string> notices;

private:
    // The viewport is 1024 by 768 points, so the plan origin sits at screen point (512, 384).
    KTOpenGLCamera camera_ {CGSize {1024, 768}, 60, KTVector2(0, 0), 7, 220};
    // The block is built with this host and declared after the camera, and the undo history after
    // both, so each is constructed after what it may use.
    std::unique_ptr<FPBlock> block_ = std::make_unique<FPBlock>(this);
    FPUndoRedo undoRedo_ {*this};
    std::shared_ptr<FPButtonManager> buttons_;
    std::weak_ptr<FPPolygon> selected_;
    std::shared_ptr<FPUserSelector> selector_;
    std::vector<FPStretchPoint> stretchPoints_;
    std::vector<FPSplitPoint> splitPoints_;
    std::optional<FPEditScope> modelEdit_;
    // Holds the tool between panBegan and panEnded; it stays set after cancelled() until the host
    // is destroyed.
    std::unique_ptr<FPEditorTool> tool_;
    CGPoint panFrom_ {0, 0};
    QVVector2 panStart_;
};

// Each case starts from one room, "BED 1", 4 m by 3 m about the plan origin (the middle of the
// view), selected; a point far from it is empty plan.
class EditorTools : public ButtonTest {
public:
    void SetUp() override
    {
        ButtonTest::SetUp();
        // Each case starts from a fresh host, with the button state set up by ButtonTest first.
        startWithOneSelectedRoom();
    }
    void startWithOneSelectedRoom()
    {
        // The old host goes before the new one is made, so its tool and its link to the shared
        // width selector are gone first.
        host.reset();
        host = std::make_unique<ToolHost>();
        // The rectangle runs from (-2, -1.5) to (2, 1.5), so its centre is the plan origin, where
        // the view is centred.
        auto bed = std::make_shared<FPRoom>(CGRect {{-2, -1.5}, {4, 3}}, &host->floor(), "BED 1");
        host->floor().rooms().push_back(bed);
        // Walls are generated and the bounding rects refreshed only after the room is in the
        // floor, so both are built for the room that is actually there.
        host->floor().generateAllWallVerts();
        host->floor().sourceBoundingRectsHaveChanged();
        // The room's own flag and the host's pointer are set separately; the cases check each of
        // them.
        bed->selectObject();
        host->setSelectedObject(bed);
    }
    void TearDown() override
    {
        host.reset();
        ButtonTest::TearDown();
    }

    std::shared_ptr<FPRoom> room(std::size_t index) { return host->floor().rooms().at(index); }
    CGPoint roomCentre() { return host->screenPointOf(room(0)->coordsOfCentreOpenGL()); }
    // The middle of the room's lowest edge, nudged inside by the points.
    CGPoint bottomEdge(double inside = 0)
    {
        // The screen point of plan (0, -1.5). bottomEdge(20) is 20 points, about a third of a
        // metre at 60 points a metre, towards the room.
        const CGPoint at = host->screenPointOf(QVVector2(0, -1.5));
        return {at.x, at.y + inside};
    }
    void choose(std::int64_t buttonID) { host->buttonManager()->setState(FPButtonStateSelected, buttonID); }
    // With nothing selected the home menu shows; the catalogue opens from it.
    void openCatalogue(std::int64_t catalogueID)
    {
        host->unselectEverything();
        FPButtonManager& buttons = *host->buttonManager();
        buttons.cachedHomeMasterButton()->setState(FPButtonStateEnabled);
        buttons.cachedHomeMasterButton()->setState(FPButtonStateSelected);
        settle(buttons);
        ASSERT_TRUE(buttons.attemptToUseTouchAtPoint(buttons.getButtonWithID(catalogueID)->position()));
        settle(buttons);
    }
    CGPoint buttonPosition(std::int64_t buttonID) { return host->buttonManager()->getButtonWithID(buttonID)->position(); }
    // The block's saved text is what the cases compare before and after a pan or an undo.
    std::string plan() { return savedText(*host->block()); }
    KTVector2 camera() { return host->screenCamera()->cameraPosition(); }
    std::size_t undoSteps() { return host->undoRedo().undoManager().undoCount(); }

    std::unique_ptr<ToolHost> host;
    // That is 388 points across and 264 points from the middle, about 6.5 m and 4.4 m, well
    // outside the room's 2 m and 1.5 m half-sizes.
    static constexpr CGPoint kEmptyPlan {900, 120};
};

// One row describes a whole pan: a setup that chooses a tool or opens something, where the finger
// starts, and a check given the saved plan and camera position taken before.
struct PanRow {
    const char* name;
    std::function<void(EditorTools&)> setUp;
    std::function<CGPoint(EditorTools&)> from;
    std::function<void(EditorTools&, const std::string& planBefore, const KTVector2& cameraBefore)> check;
    // Undo steps the whole pan leaves.
    std::size_t steps;
    // Points upwards.
    double distance = 150;
};

// gtest prints a parameter through this, so a failing row shows its name rather than raw bytes.
void PrintTo(const PanRow& row, std::ostream* out) { *out << row.name; }

class PanDispatch : public EditorTools, public ::testing::WithParamInterface<PanRow> {};

// At 60 points a metre the default 150 point drag is 2.5 m, which is why the stretch row expects
// the top edge near 1.5 + 2.5.
const PanRow kPanRows[] = {
    {"AFloorMoveMovesEveryItem", [](EditorTools& t) { t.choose(FPButtonID::kMoveFloor); },
     [](EditorTools&) { return EditorTools::kEmptyPlan; },
     [](EditorTools& t, const std::string&, const KTVector2& camera) {
         // The room centre begins at 0, so more than 0.5 m shows that the whole floor followed the
         // drag while the camera stayed put.
         EXPECT_GT(t.room(0)->coordsOfCentreOpenGL().y, 0.5);
         EXPECT_NEAR(t.camera().y(), camera.y(), 0.001);
     },
     1},
    {"TheLabelToolMovesOnlyTheLabel", [](EditorTools& t) { t.choose(FPButtonID::kRoomMoveLabel); },
     [](EditorTools& t) { return t.roomCentre(); },
     [](EditorTools& t, const std::string&, const KTVector2&) {
         EXPECT_GT(t.room(0)->roomLabelOffset().y(), 0.5);
         EXPECT_NEAR(t.room(0)->coordsOfCentreOpenGL().y, 0, 0.001);
         EXPECT_FALSE(t.host->buttonManager()->buttonIsSelectedWithID(FPButtonID::kRoomMoveLabel));
     },
     1},
    {"TheRotateToolTurnsTheSelection", [](EditorTools& t) { t.choose(FPButtonID::kRoomRotate); },
     [](EditorTools& t) { return CGPoint {t.roomCentre().x + 100, t.roomCentre().y}; },
     [](EditorTools& t, const std::string& plan, const KTVector2&) {
         EXPECT_NE(t.plan(), plan);
         EXPECT_NE(t.room(0)->polygon().polygonVertices()[0].y(), t.room(0)->polygon().polygonVertices()[1].y());
         EXPECT_GT(t.host->userRotation, 0.5) << "the turn drawn beside the finger";
         EXPECT_FALSE(t.host->buttonManager()->buttonIsSelectedWithID(FPButtonID::kRoomRotate));
     },
     1},
    {"TheStretchToolOnAMarkerStretches",
     [](EditorTools& t) {
         t.choose(FPButtonID::kRoomStretch);
         // Markers exist only after this call; without it the pan from the top edge would find no
         // marker and move the camera instead.
         t.host->updateStretchPoints();
     },
     [](EditorTools& t) { return t.host->screenPointOf(QVVector2(0, 1.5)); },
     [](EditorTools& t, const std::string&, const KTVector2& camera) {
         EXPECT_NEAR(t.room(0)->polygon().boundingRect()->yMax(), 1.5 + 2.5, 0.3);
         EXPECT_NEAR(t.camera().y(), camera.y(), 0.001);
     },
     1},
    {"TheStretchToolFarFromEveryMarkerMovesTheCamera",
     [](EditorTools& t) {
         t.choose(FPButtonID::kRoomStretch);
         t.host->updateStretchPoints();
     },
     [](EditorTools& t) { return t.roomCentre(); },
     [](EditorTools& t, const std::string& plan, const KTVector2& camera) {
         EXPECT_EQ(t.plan(), plan);
         EXPECT_GT(std::abs(t.camera().y() - camera.y()), 0.5);
     },
     0},
    {"TheCopyToolCopiesTheSelection", [](EditorTools& t) { t.choose(FPButtonID::kRoomCopy); },
     [](EditorTools&) { return CGPoint {700, 100}; },
     [](EditorTools& t, const std::string&, const KTVector2&) {
         ASSERT_EQ(t.host->floor().rooms().size(), 2u);
         EXPECT_EQ(t.host->selectedObject(), t.room(1));
         EXPECT_FALSE(t.host->buttonManager()->buttonIsSelectedWithID(FPButtonID::kRoomCopy));
     },
     1,
     // Clear of the room it copies: a copy dropped onto it would be refused.
     400},
    {"ACopyDroppedOntoItsRoomIsRefusedAndGoes", [](EditorTools& t) { t.choose(FPButtonID::kRoomCopy); },
     [](EditorTools&) { return CGPoint {700, 100}; },
     [](EditorTools& t, const std::string& plan, const KTVector2&) {
         EXPECT_EQ(t.host->floor().rooms().size(), 1u);
         EXPECT_EQ(t.plan(), plan);
         // A 20 point drag is a third of a metre, too short to carry the copy clear of its 4 m by
         // 3 m original, so the drop is refused and the plan text is unchanged.
         EXPECT_EQ(t.host->notices, std::vector<std::string> {"Rooms cannot overlap"});
     },
     0, 20},
    {"ACatalogueButtonUnderTheFingerMakesANewItem", [](EditorTools& t) { t.openCatalogue(FPButtonID::kRoomCatalogue); },
     [](EditorTools& t) { return t.buttonPosition(FPButtonID::kNewBed1); },
     [](EditorTools& t, const std::string&, const KTVector2& camera) {
         ASSERT_EQ(t.host->floor().rooms().size(), 2u);
         EXPECT_EQ(t.host->selectedObject(), t.room(1));
         EXPECT_TRUE(t.room(1)->selected());
         EXPECT_FALSE(t.room(0)->selected());
         EXPECT_NEAR(t.camera().y(), camera.y(), 0.001);
     },
     1},
    {"APanOnAnItemSelectsAndMovesIt", [](EditorTools& t) { t.host->unselectEverything(); },
     [](EditorTools& t) { return t.roomCentre(); },
     [](EditorTools& t, const std::string&, const KTVector2& camera) {
         EXPECT_EQ(t.host->selectedObject(), t.room(0));
         EXPECT_NEAR(t.camera().y(), camera.y(), 0.001);
         EXPECT_GT(t.room(0)->coordsOfCentreOpenGL().y, 0.5);
     },
     1},
    {"APanOnEmptyPlanMovesTheCamera", [](EditorTools&) {}, [](EditorTools&) { return EditorTools::kEmptyPlan; },
     [](EditorTools& t, const std::string& plan, const KTVector2& camera) {
         EXPECT_EQ(t.plan(), plan);
         // The plan follows the finger up: the camera goes down.
         EXPECT_LT(t.camera().y(), camera.y() - 0.5);
     },
     0},
    {"AnOpenSliderTakesAPanOnItBeforeTheTools",
     [](EditorTools& t) {
         t.choose(FPButtonID::kRoomRotate);
         auto slider = FPWidthSelector::reuseableWidthSelector();
         slider->repositionUserSelector();
         // Delegated to the room and opened on the host, so the dispatch finds an open selector
         // whose area holds the start point, even with the rotate tool chosen.
         slider->setDelegate(t.room(0).get());
         t.host->openSelector(slider);
     },
     [](EditorTools&) {
         const KTVector2 at = FPWidthSelector::reuseableWidthSelector()->position();
         return CGPoint {at.x(), at.y()};
     },
     [](EditorTools& t, const std::string&, const KTVector2& camera) {
         EXPECT_FALSE(t.host->currentUserSelector()->panInProgress());
         EXPECT_EQ(t.room(0)->polygon().polygonVertices()[0].y(), t.room(0)->polygon().polygonVertices()[1].y())
             << "not turned";
         EXPECT_NEAR(t.camera().y(), camera.y(), 0.001);
     },
     1},
};

TEST_P(PanDispatch, TheFirstToolThatAppliesTakesThePanAndLeavesOneStepPerEdit)
{
    // The setup runs before the before-pictures are taken, so choosing a tool or opening the
    // catalogue is not counted as part of the pan.
    const PanRow& row = GetParam();
    row.setUp(*this);
    const std::string before = plan();
    const KTVector2 cameraBefore = camera();
    const CGPoint from = row.from(*this);
    // The pan is straight upward by the row's distance; console output from the model is captured
    // so it does not clutter the run.
    captureStdout([&] { host->drag(from, {from.x, from.y + row.distance}); });
    row.check(*this, before, cameraBefore);
    EXPECT_EQ(undoSteps(), row.steps);
    // No row may leave a step open once the pan has ended, whether or not it filed one.
    EXPECT_FALSE(host->undoRedo().stepIsOpen());
    // Rows that leave no step have nothing to undo; the others must come back to the exact saved
    // text in one undo.
    if (row.steps) {
        host->undoRedo().undo();
        EXPECT_EQ(plan(), before) << "one undo takes the whole pan back";
    }
}

// gtest needs test names made of letters and digits, which the row names are.
INSTANTIATE_TEST_SUITE_P(Rows, PanDispatch, ::testing::ValuesIn(kPanRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A pan called off halfway (a second finger, Escape) puts everything back, files nothing and
// leaves no step open.
TEST_F(EditorTools, EveryToolCalledOffMidwayPutsThePlanBackAndLeavesNoStep)
{
    // A tool ID of 0 chooses nothing, so the pan on the room falls to the plain select-and-move
    // behaviour.
    const struct {
        const char* name;
        std::int64_t tool;
        std::function<CGPoint(EditorTools&)> from;
    } rows[] = {
        {"floor move", FPButtonID::kMoveFloor, [](EditorTools&) { return kEmptyPlan; }},
        {"label", FPButtonID::kRoomMoveLabel, [](EditorTools& t) { return t.roomCentre(); }},
        {"rotate", FPButtonID::kRoomRotate, [](EditorTools& t) { return CGPoint {t.roomCentre().x + 100, t.roomCentre().y}; }},
        {"stretch", FPButtonID::kRoomStretch, [](EditorTools& t) { return t.host->screenPointOf(QVVector2(0, 1.5)); }},
        {"copy", FPButtonID::kRoomCopy, [](EditorTools&) { return CGPoint {700, 100}; }},
        {"move", 0, [](EditorTools& t) { return t.roomCentre(); }},
    };
    for (const auto& row : rows) {
        // Every row restarts from a new host and room, so one row's called-off edit cannot leak
        // into the next.
        startWithOneSelectedRoom();
        if (row.tool)
            choose(row.tool);
        // Called for every row; only the stretch row needs the markers, and it starts on the
        // room's top edge at (0, 1.5).
        host->updateStretchPoints();
        const std::string before = plan();
        const CGPoint from = row.from(*this);
        captureStdout([&] {
            host->panBegan(from);
            // 200 points, about 3.3 m, is enough that each tool has begun editing, which the next
            // two checks require.
            host->panMoved({from.x + 10, from.y + 200});
            // An ASSERT inside the lambda returns only from the lambda; the checks after
            // captureStdout still run and report the row's name.
            ASSERT_TRUE(host->tool()->editing()) << row.name;
            EXPECT_TRUE(host->undoRedo().stepIsOpen()) << row.name;
            // The tool is called off while still held in tool_, without ended(), as a second
            // finger or Escape would do.
            host->tool()->cancelled();
        });
        EXPECT_EQ(plan(), before) << row.name;
        EXPECT_EQ(host->floor().rooms().size(), 1u) << row.name;
        EXPECT_FALSE(host->undoRedo().stepIsOpen()) << row.name;
        EXPECT_EQ(undoSteps(), 0u) << row.name;
    }
}

TEST_F(EditorTools, TapsAddAndTakeAwayCornersHideWallsAndSelect)
{
    captureStdout([&] {
        choose(FPButtonID::kRoomSplitWall);
        host->updateSplitPoints();
        // One split point per corner of the rectangle.
        ASSERT_EQ(host->splitPoints().size(), 4u);
        // The middle of the bottom edge is not a corner, so the tap adds one, making five sides.
        EXPECT_TRUE(host->tap(FPSplitTool(*host), bottomEdge()));
        EXPECT_EQ(room(0)->polygon().numberOfSides(), 5);
        // Refreshed so the new corner becomes a split point; without it the second tap would see
        // the old four.
        host->updateSplitPoints();
        EXPECT_TRUE(host->tap(FPSplitTool(*host), bottomEdge())) << "the new corner is taken away again";
        EXPECT_EQ(room(0)->polygon().numberOfSides(), 4);
        EXPECT_FALSE(host->tap(FPSplitTool(*host), kEmptyPlan)) << "far from every edge";

        choose(FPButtonID::kRoomWallVisibility);
        // Aimed 20 points inside the bottom edge rather than on its line.
        EXPECT_TRUE(host->tap(FPWallVisibilityTool(*host), bottomEdge(20)));
        EXPECT_FALSE(host->tap(FPWallVisibilityTool(*host), kEmptyPlan));
    });
    int hidden = 0;
    // Every side is checked, so exactly one hidden wall also shows the empty-plan tap hid nothing.
    for (std::int64_t i = 0; i < room(0)->polygon().numberOfSides(); ++i)
        hidden += room(0)->wallIsVisibileAtIndex(i) ? 0 : 1;
    EXPECT_EQ(hidden, 1);
    // The split tool files a step per corner change and the visibility tool one per wall, while
    // the refused taps file nothing.
    EXPECT_EQ(undoSteps(), 3u) << "a corner added, taken away, a wall hidden";

    EXPECT_FALSE(host->tap(FPSelectionTool(*host), roomCentre())) << "a selecting tap counts towards a double tap";
    EXPECT_EQ(host->selectedObject(), nullptr) << "tapping the selected item unselects it";
    // The room is now unselected, so the same tap selects it again.
    host->tap(FPSelectionTool(*host), roomCentre());
    EXPECT_EQ(host->selectedObject(), room(0));
    host->tap(FPSelectionTool(*host), kEmptyPlan);
    EXPECT_EQ(host->selectedObject(), nullptr);
    // The case started with the room selected without this path; only one of the three selection
    // taps went through unselectEverything.
    EXPECT_EQ(host->unselections, 1);
}

} // namespace
