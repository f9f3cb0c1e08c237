// The width slider: its wedge on both device idioms, the mapping from the handle to the value
// for every edited setting's limits, taps and pans as the delegate sees them, and wall-thickness
// pans through a real plan with its undo history, a cancelled pan included.

#include "SelectorTestSupport.hpp"
#include "controls/FPWidthSelector.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPUtilities.hpp"
#include "plan/FPWall.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A 200 by 50 slider, so its rectangle spans ±100 in x and ±25 in y around its position.
class FPWidthSelectorTest : public TestHome {
protected:
    FPWidthSelector slider {200, 50, 12, 50};
    // Records each delegate callback as a letter in calls and each width it is handed in widths.
    RecordingDelegate delegate;
    SelectorTestScene scene;

    // Placing the slider first matters, because screen() is relative to its position.
    void SetUp() override { slider.repositionUserSelector(); }
    // Turns an offset from the slider's centre into a screen point; x runs from -100 at the thin
    // end to 100 at the tall end.
    KTVector2 screen(double x, double y) const
    {
        return KTVector2(slider.position().x() + x, slider.position().y() + y);
    }
    // A 4 by 3 room added to the fixture's floor; its walls exist only after the block generates
    // them.
    std::shared_ptr<FPRoom> addRoom()
    {
        auto room = std::make_shared<FPRoom>(KTPolygon(CGRect {{0, 0}, {4, 3}}), &scene.floor(), "ROOM");
        scene.floor().rooms().push_back(room);
        return room;
    }
    // Every wall's polygon, room by room and wall by wall, so two snapshots are equal only if each
    // outline is unchanged.
    std::vector<std::vector<QVVector2>> allWallOutlines()
    {
        std::vector<std::vector<QVVector2>> outlines;
        for (const auto& room : scene.floor().rooms())
            for (const auto& wall : room->walls()) {
                std::vector<QVVector2> points;
                for (const KTVector2& v : wall->wallPolygon().polygonVertices())
                    points.push_back(v.vector2());
                outlines.push_back(points);
            }
        return outlines;
    }
};

} // namespace

TEST_F(FPWidthSelectorTest, TheWedgeIsThinAtTheMinimumAndTallAtTheMaximum)
{
    ScopedEnvironment environment;
    struct Row {
        const char* name;
        const char* device;
        double w, h;
    };
    const Row rows[] = {{"tablet", nullptr, 200, 50}, {"phone", "phone", 100, 25}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.device)
            environment.set("TESSALY_DEVICE", row.device);
        else
            environment.unset("TESSALY_DEVICE");
        // Released so the shared slider is rebuilt for the device set just now.
        FPWidthSelector::releaseReuseableWidthSelector();
        const auto& shared = FPWidthSelector::reuseableWidthSelector();
        EXPECT_EQ(shared->sliderWidth(), row.w);
        EXPECT_EQ(shared->sliderHeight(), row.h);
        const auto& corners = shared->sliderPolygon().polygonVertices();
        ASSERT_EQ(corners.size(), 4u);
        // The wedge's left end is a quarter of the height, the right end the full height; on a
        // tablet that gives (-100, -6.25), (100, -25), (100, 25) and (-100, 6.25).
        const QVVector2 expected[] = {{-row.w / 2, -row.h / 8}, {row.w / 2, -row.h / 2}, {row.w / 2, row.h / 2},
                                      {-row.w / 2, row.h / 8}};
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(corners[i].vector2(), expected[i]) << "corner " << i;
        // A fresh slider holds 0.5 with its handle at the centre.
        EXPECT_EQ(shared->output(), 0.5);
        EXPECT_EQ(shared->markerPosition(), (QVVector2 {0, 0}));
    }
    // Released so later tests do not reuse the phone-sized slider.
    FPWidthSelector::releaseReuseableWidthSelector();
}

TEST_F(FPWidthSelectorTest, TheSliderSitsAgainstTheRightEdgeOfThePaddedSafeArea)
{
    const CGRect padded = FPUtilities::viewPortSafeAreaPadded();
    // The slider's centre is half its width, 100, inside the padded safe area's right edge, and
    // halfway up it.
    EXPECT_EQ(slider.position().x(), padded.origin.x + padded.size.width - 100);
    EXPECT_EQ(slider.position().y(), padded.origin.y + padded.size.height / 2);
    FPWidthSelector odd(75, 20, 12, 50);
    odd.repositionUserSelector();
    EXPECT_EQ(odd.position().x(), padded.origin.x + padded.size.width - 38) << "half of 75 rounded away from zero";
}

namespace {

// A setting edited with the slider: how to make it and hand it over, its limits, the value it
// then holds, and for lengths their labels in both unit systems at the two ends.
struct SettingRow {
    const char* name;
    // Builds the edited item in the given scene and returns it as the delegate, setting the tag
    // where the item holds several settings.
    std::function<FPUserSelectorDelegate*(SelectorTestScene&, std::int64_t&)> make;
    std::function<double(SelectorTestScene&)> value;
    // The limits the slider is expected to take from the delegate.
    double minimum, maximum;
    // Formats a length in the given unit system; null for settings that are not lengths.
    std::function<std::string(std::int64_t, double)> label;
    const char* metricEnds[2];
    const char* imperialEnds[2];
};

// Puts the freedraw into the floor so it lives as long as the scene and firstFreedraw finds it.
template <typename Item>
std::shared_ptr<Item> keep(SelectorTestScene& scene, std::shared_ptr<Item> item)
{
    scene.floor().floorFreedraws().push_back(item);
    return item;
}

// Each row's scene holds one freedraw, so the first is the one being edited.
FPPolygon* firstFreedraw(SelectorTestScene& scene) { return scene.floor().floorFreedraws().front().get(); }

} // namespace

TEST_F(FPWidthSelectorTest, EverySettingMapsTheHandleOntoItsLimits)
{
    const auto wall = [](std::int64_t units, double v) { return FPUserUnits::wallThicknessInUserUnits(units, v); };
    const auto ceiling = [](std::int64_t units, double v) { return FPUserUnits::ceilingHeightInUserUnits(units, v); };
    // Block settings are told apart by tags 302 to 305 and the floor's by 705; the other items
    // need no tag.
    const SettingRow rows[] = {
        {"line width",
         [](SelectorTestScene& s, std::int64_t&) {
             return keep(s, std::make_shared<FPFreedrawLine>(QVVector2 {0, 0}, 3.3, QVVector2 {2, 1}, 0.3, true, true,
                                                              false, &s.floor()))
                 .get();
         },
         [](SelectorTestScene& s) { return firstFreedraw(s)->thickness(); }, 0.02, 0.7, nullptr, {}, {}},
        {"font size",
         [](SelectorTestScene& s, std::int64_t&) {
             return keep(s, std::make_shared<FPFreedrawText>(QVVector2 {1, 1}, "HALL", &s.floor())).get();
         },
         [](SelectorTestScene& s) { return firstFreedraw(s)->thickness(); }, 16, 160, nullptr, {}, {}},
        {"shape outline",
         [](SelectorTestScene& s, std::int64_t&) {
             return keep(s, std::make_shared<FPFreedrawShapeBox>(CGRect {{0, 0}, {2, 1}}, true, &s.floor())).get();
         },
         [](SelectorTestScene& s) { return firstFreedraw(s)->thickness(); }, 0.02, 0.5, nullptr, {}, {}},
        {"sketch",
         [](SelectorTestScene& s, std::int64_t&) -> FPUserSelectorDelegate* {
             FPFloor* sketches = s.block().sketchFloor();
             auto sketch = std::make_shared<FPSketch>(CGRect {{0, 0}, {2, 1}}, sketches, "missing.png");
             // The sketch must go into the sketch floor, or the row's value lookup would find
             // nothing.
             EXPECT_TRUE(sketches->attemptToInsertSketchIntoFloor(sketch));
             return sketch.get();
         },
         [](SelectorTestScene& s) { return s.block().sketchFloor()->sketches().front()->thickness(); }, 0.1, 1, nullptr, {}, {}},
        {"room ceiling",
         [](SelectorTestScene& s, std::int64_t&) -> FPUserSelectorDelegate* {
             auto room = std::make_shared<FPRoom>(KTPolygon(CGRect {{0, 0}, {4, 3}}), &s.floor(), "ROOM");
             s.floor().rooms().push_back(room);
             return room.get();
         },
         [](SelectorTestScene& s) { return s.floor().rooms().front()->ceilingHeight(); }, 1, 4, ceiling,
         {"10 c", "40 c"}, {"3'3\"", "13'1\""}},
        {"internal walls",
         [](SelectorTestScene& s, std::int64_t& tag) -> FPUserSelectorDelegate* {
             tag = 302;
             return &s.block();
         },
         [](SelectorTestScene& s) { return s.block().internalWallThickness(); }, 0.05, 0.23f, wall,
         {"50 mm", "230 mm"}, {"2.0\"", "9.1\""}},
        {"external walls",
         [](SelectorTestScene& s, std::int64_t& tag) -> FPUserSelectorDelegate* {
             tag = 303;
             s.block().setInternalWallThickness(0.05, true);
             return &s.block();
         },
         [](SelectorTestScene& s) { return s.block().externalWallThickness(); }, 0.1f, 0.5, wall,
         {"100 mm", "500 mm"}, {"3.9\"", "19.7\""}},
        {"default ceiling",
         [](SelectorTestScene& s, std::int64_t& tag) -> FPUserSelectorDelegate* {
             tag = 304;
             return &s.block();
         },
         [](SelectorTestScene& s) { return s.block().defaultCeilingHeight(); }, 1, 4, ceiling, {"10 c", "40 c"},
         {"3'3\"", "13'1\""}},
        {"grid opacity",
         [](SelectorTestScene& s, std::int64_t& tag) -> FPUserSelectorDelegate* {
             tag = 305;
             return &s.block();
         },
         [](SelectorTestScene& s) { return s.block().gridOpacity(); }, 0, 1, nullptr, {}, {}},
        {"floor below opacity",
         [](SelectorTestScene& s, std::int64_t& tag) -> FPUserSelectorDelegate* {
             tag = 705;
             return &s.floor();
         },
         [](SelectorTestScene& s) { return s.floor().floorBelowOpacity(); }, 0, 1, nullptr, {}, {}},
    };
    for (const SettingRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new plan per row, so the undo count starts at zero and items from earlier rows are not
        // reused.
        SelectorTestScene plan;
        std::int64_t tag = 0;
        FPUserSelectorDelegate* target = row.make(plan, tag);
        slider.setDelegate(target, tag);
        EXPECT_EQ(slider.minimum(), row.minimum);
        EXPECT_EQ(slider.maximum(), row.maximum);
        const double ends[] = {row.minimum, row.maximum};
        // Taps at the thin end, the centre and the tall end.
        const double xs[] = {-100, 0, 100};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(slider.attemptToUseTapAtPoint(screen(xs[i], 0)));
            // A linear map from x to the limits; for the ceiling's 1 to 4, x = 0 gives 1 + 3 × 100
            // / 200 = 2.5.
            const double expected = row.minimum + (row.maximum - row.minimum) * (xs[i] + 100) / 200;
            EXPECT_NEAR(slider.output(), expected, 1e-12) << "at x = " << xs[i];
            // Wall thicknesses are kept in single precision.
            EXPECT_NEAR(row.value(plan), expected, 1e-7) << "at x = " << xs[i];
        }
        // Only lengths have labels, checked at both limits in metric and imperial.
        if (row.label)
            for (int end = 0; end < 2; ++end) {
                EXPECT_EQ(row.label(FPUnitsMetric, ends[end]), row.metricEnds[end]);
                EXPECT_EQ(row.label(FPUnitsImperial, ends[end]), row.imperialEnds[end]);
            }
        // Every tap is one undo step.
        EXPECT_EQ(plan.history().undoCount(), 3u);
        // Detached so the slider does not point into the plan that is destroyed at the end of the
        // iteration.
        slider.removeDelegate();
    }
}

TEST_F(FPWidthSelectorTest, TheHandleStartsWhereTheValueLiesBetweenTheLimits)
{
    scene.block().setInternalWallThickness(0.09, true);
    scene.block().setExternalWallThickness(0.23, true);
    slider.setDelegate(&scene.block(), 302);
    EXPECT_EQ(slider.minimum(), 0.05);
    EXPECT_EQ(slider.maximum(), static_cast<double>(0.23f));
    // The handle's place is the value's fraction of the range: (0.09 − 0.05) / (0.23 − 0.05) ≈
    // 0.222, i.e. x ≈ -55.6.
    const double t = (0.09 - 0.05) / (static_cast<double>(0.23f) - 0.05);
    EXPECT_NEAR(slider.markerPosition().x, -100 + 200 * t, 1e-9);
    EXPECT_EQ(slider.markerPosition().y, 0);

    // A line drawn wider than the slider allows shows the handle at the right end; any use of
    // the slider then gives at most the maximum.
    auto line = std::make_shared<FPFreedrawLine>(QVVector2 {0, 0}, 3.3, QVVector2 {2, 1}, 0.9, true, true, false,
                                                 &scene.floor());
    scene.floor().floorFreedraws().push_back(line);
    slider.setDelegate(line.get());
    // A value of 0.9 above the 0.7 maximum puts the handle at the right end, while output still
    // reports 0.9.
    EXPECT_EQ(slider.markerPosition(), (QVVector2 {100, 0}));
    EXPECT_EQ(slider.output(), 0.9);
    // At x = 100 the wedge is full height, so y = 20 lies on it and sets the maximum.
    ASSERT_TRUE(slider.attemptToUseTapAtPoint(screen(100, 20)));
    EXPECT_EQ(line->thickness(), 0.7);
}

TEST_F(FPWidthSelectorTest, ATouchOnTheRectangleButOffTheWedgeGoesToTheWedgesNearestPoint)
{
    slider.setDelegate(&delegate);
    // The corner lies above the wedge's left end at 6.25, so the handle goes to the nearest point
    // on the sloping top edge.
    ASSERT_TRUE(slider.attemptToUseTapAtPoint(screen(-100, 25))); // the top-left corner of the rectangle
    EXPECT_LT(slider.markerPosition().y, 25);
    // On the wedge's top edge, from (-100, 6.25) to (100, 25), just right of its left end.
    EXPECT_GT(slider.markerPosition().x, -100);
    // The top edge rises 18.75 over 200, so its height at x is 6.25 + 18.75 × (x + 100) / 200.
    EXPECT_NEAR(slider.markerPosition().y, 6.25 + 18.75 * (slider.markerPosition().x + 100) / 200, 1e-9);
    // A tap reports a start, one width and an end.
    EXPECT_EQ(delegate.calls, "sda");
    // With the recording delegate's limits the width is the fraction along the slider, 0 at the
    // left and 1 at the right.
    EXPECT_NEAR(delegate.widths.back(), (slider.markerPosition().x + 100) / 200, 1e-12);

    delegate.calls.clear();
    // Points just outside the rectangle are refused, no pan starts, and the delegate hears
    // nothing.
    EXPECT_FALSE(slider.attemptToUseTapAtPoint(screen(-100.001, 0)));
    EXPECT_FALSE(slider.attemptToUseTapAtPoint(screen(0, 25.001)));
    EXPECT_FALSE(slider.attemptToUsePanAtPoint(screen(101, 0)));
    EXPECT_FALSE(slider.panInProgress());
    EXPECT_EQ(delegate.calls, "");
}

TEST_F(FPWidthSelectorTest, APanFollowsTheFingerFromItsProjectedStart)
{
    delegate.minWidth = 2;
    delegate.maxWidth = 6;
    slider.setDelegate(&delegate);
    // With limits 2 to 6, x = -50 is a quarter of the way along, so the value is 2 + 4 × 0.25 = 3.
    ASSERT_TRUE(slider.attemptToUsePanAtPoint(screen(-50, 0)));
    EXPECT_TRUE(slider.panInProgress());
    EXPECT_DOUBLE_EQ(slider.output(), 3);
    // The handle moves to x = 50, giving 5; the vertical 10 is ignored.
    slider.progressPanWithUserTranslation(KTVector2(100, 10));
    EXPECT_DOUBLE_EQ(slider.output(), 5) << "only the handle's x counts";
    // Past the right end the value is held at the maximum, 6.
    slider.progressPanWithUserTranslation(KTVector2(400, 0));
    EXPECT_DOUBLE_EQ(slider.output(), 6);
    slider.endPan();
    EXPECT_FALSE(slider.panInProgress());
    // A start, one width each for the press and the two moves, then the end with the final width.
    EXPECT_EQ(delegate.calls, "sddda");
    EXPECT_EQ(delegate.widths, (std::vector<double> {3, 5, 6, 6}));
}

TEST_F(FPWidthSelectorTest, ACancelledPanGivesBackTheValueFromBeforeThePan)
{
    delegate.resetWidth = 0.25;
    slider.setDelegate(&delegate);
    // The press at 40 and the move give widths; cancelling hands back the delegate's pre-pan 0.25.
    ASSERT_TRUE(slider.attemptToUsePanAtPoint(screen(40, 0)));
    slider.progressPanWithUserTranslation(KTVector2(30, 0));
    slider.cancelPan();
    EXPECT_FALSE(slider.panInProgress());
    EXPECT_EQ(slider.output(), 0.25);
    // 0.25 of the 0 to 1 range puts the handle at -100 + 200 × 0.25 = -50.
    EXPECT_NEAR(slider.markerPosition().x, -50, 1e-12);
    EXPECT_EQ(delegate.calls, "sddc");
    EXPECT_EQ(delegate.widths.back(), 0.25);
}

TEST_F(FPWidthSelectorTest, AWallThicknessPanRegeneratesWallsAndOpeningsAndUndoesInOneStep)
{
    // The thicknesses as a saved plan holds them (single precision), as the block that an undo
    // loads has them.
    scene.block().setInternalWallThickness(static_cast<float>(FPBlock::kDefaultInternalWallThickness), false);
    scene.block().setExternalWallThickness(static_cast<float>(FPBlock::kDefaultExternalWallThickness), false);
    addRoom();
    // The door must sit in a room wall so its depth follows the wall thickness.
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.82, CGSize {0.82, 1.64}, &scene.floor(),
                                            "door-single.png", FPOpeningTypeScaled);
    ASSERT_TRUE(scene.floor().attemptToInsertOpeningIntoAnyRoom(door));
    scene.block().generateAllWallsInAllFloors();
    const std::string savedBefore = savedText(scene.block());
    const auto wallsBefore = allWallOutlines();
    // The door's depth before the pan, compared after the undo.
    const double depthBefore = door->edgeHeight();

    slider.setDelegate(&scene.block(), 303);
    // The pan starts at the handle's current x, so pressing does not change the value.
    ASSERT_TRUE(slider.attemptToUsePanAtPoint(screen(slider.markerPosition().x, 0)));
    for (int step = 1; step <= 4; ++step)
        slider.progressPanWithUserTranslation(KTVector2(10 * step, 0));
    // Walls are not regenerated during the pan, only when it ends.
    EXPECT_EQ(allWallOutlines(), wallsBefore) << "no regeneration while the finger moves";
    slider.endPan();
    const double thickness = scene.block().externalWallThickness();
    // The external thickness has risen above 0.3 from the 0.23 it started at.
    EXPECT_GT(thickness, 0.3);
    EXPECT_NE(allWallOutlines(), wallsBefore);
    // The door's depth is regenerated to match the new thickness.
    EXPECT_NEAR(door->edgeHeight(), thickness, 1e-6);
    // The whole pan, moves included, is a single undo step.
    ASSERT_EQ(scene.history().undoCount(), 1u);

    // The undo loads a new block, so the old door is dropped and the restored one is read through
    // its room.
    door.reset();
    scene.undo.undoRedo().undo();
    // The undo gives back the saved plan text, the thickness, the wall outlines and the door depth
    // exactly.
    EXPECT_EQ(savedText(scene.block()), savedBefore);
    EXPECT_EQ(scene.block().externalWallThickness(), static_cast<double>(0.23f));
    EXPECT_EQ(allWallOutlines(), wallsBefore);
    EXPECT_EQ(scene.floor().rooms().front()->openings().front()->edgeHeight(), depthBefore);
}

TEST_F(FPWidthSelectorTest, ACancelledWallThicknessPanRestoresTheWallsAndLeavesNoEditPending)
{
    addRoom();
    scene.block().generateAllWallsInAllFloors();
    const std::string savedBefore = savedText(scene.block());
    const auto wallsBefore = allWallOutlines();

    slider.setDelegate(&scene.block(), 302);
    ASSERT_TRUE(slider.attemptToUsePanAtPoint(screen(90, 0)));
    slider.progressPanWithUserTranslation(KTVector2(5, 0));
    // An undo job is pending while the pan is in progress, and cancelling must clear it.
    EXPECT_TRUE(scene.undo.undoRedo().pendingUndoJob().has_value());
    slider.cancelPan();
    EXPECT_EQ(savedText(scene.block()), savedBefore);
    EXPECT_EQ(allWallOutlines(), wallsBefore);
    EXPECT_FALSE(scene.undo.undoRedo().pendingUndoJob().has_value());
    // A cancelled pan leaves no undo step.
    EXPECT_EQ(scene.history().undoCount(), 0u);
}

TEST_F(FPWidthSelectorTest, AnUnknownTagLeavesNoUndoStep)
{
    const std::string savedBefore = savedText(scene.block());
    // Output is captured so whatever the slider prints for the unknown tag stays out of the test
    // log.
    captureStdout([&] {
        slider.setDelegate(&scene.block(), 999);
        // The tap is still taken, but the block is left unchanged and no undo step is recorded.
        EXPECT_TRUE(slider.attemptToUseTapAtPoint(screen(30, 0)));
    });
    EXPECT_EQ(scene.history().undoCount(), 0u);
    EXPECT_EQ(savedText(scene.block()), savedBefore);
}
