// The colour wheel: its geometry on both device idioms, the mapping between handle positions and
// colour, which handle a touch takes, taps and pans as the delegate sees them, and one undo step
// per pan through a real plan.

#include "SelectorTestSupport.hpp"
#include "controls/FPColourSelector.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"
#include "support/ScopedEnvironment.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// kPoint is the tolerance for lengths computed in double precision.
constexpr double kPi = std::numbers::pi;
constexpr double kPoint = 1e-9;

::testing::AssertionResult pointNear(const QVVector2& actual, const QVVector2& expected, double tolerance = 1e-9)
{
    // Both coordinates must be within the tolerance, inclusive. As an AssertionResult, a failure
    // prints both points.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within " << tolerance
                                         << " of (" << expected.x << ", " << expected.y << ")";
}

// The wheel on a tablet, at a place on the screen so that touches are given in screen points.
class FPColourSelectorTest : public TestHome {
protected:
    // A palette radius of 120 and a barrier radius of 4, the tablet sizes, with 50 sectors per
    // ring.
    FPColourSelector wheel {120, 4, 12, 50};
    RecordingDelegate delegate;

    void SetUp() override
    {
        // Places the wheel on the screen before any touch, so screen() turns local points into the
        // points the wheel is given.
        wheel.repositionUserSelector();
        wheel.setDelegate(&delegate);
    }
    // A screen point at the local point.
    KTVector2 screen(double x, double y) const { return KTVector2(wheel.position().x() + x, wheel.position().y() + y); }
};

} // namespace

TEST_F(FPColourSelectorTest, RingsAndArcsFollowThePaletteAndBarrierRadius)
{
    struct Row {
        const char* name;
        double r, b;
        double hueInner, hueOuter, bandInner, bandOuter, middle, alphaInner, alphaOuter;
    };
    // Each ring follows from R and b. On the tablet, R/3 + b = 44 to 2R/3 - b = 76 for the band,
    // middle R/2 = 60, 2R/3 + b = 84 to R - b = 116 for hue, and R/6 = 20 to R/3 - b = 36 for
    // alpha. The phone row applies the same formulas to 78 and 2.6.
    const Row rows[] = {
        {"tablet", 120, 4, 84, 116, 44, 76, 60, 20, 36},
        {"phone", 78, 2.6, 54.6, 75.4, 28.6, 49.4, 39, 13, 23.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FPColourSelector w(row.r, row.b, 12, 50);
        EXPECT_NEAR(w.hueRadiusInner(), row.hueInner, kPoint);
        EXPECT_NEAR(w.hueRadiusOuter(), row.hueOuter, kPoint);
        EXPECT_NEAR(w.saturationAndLightnessRadiusInner(), row.bandInner, kPoint);
        EXPECT_NEAR(w.saturationAndLightnessRadiusOuter(), row.bandOuter, kPoint);
        EXPECT_NEAR(w.saturationAndLightnessRadiusMiddle(), row.middle, kPoint);
        EXPECT_NEAR(w.alphaRadiusInner(), row.alphaInner, kPoint);
        EXPECT_NEAR(w.alphaRadiusOuter(), row.alphaOuter, kPoint);
        // Each end of the inner arcs lies on x = -b (saturation) or x = +b (lightness); the
        // angles are taken in single precision.
        const double inner = row.bandInner;
        // For the tablet, cos(angle) = -4/44 puts an end at angle pi/2 + asin(4/44), where the
        // radius-44 circle meets the line x = -4.
        for (double angle : {w.saturationAngleInnerStart(), w.saturationAngleInnerEnd()})
            EXPECT_NEAR(inner * std::cos(angle), -row.b, 1e-5);
        for (double angle : {w.lightnessAngleInnerStart(), w.lightnessAngleInnerEnd()})
            EXPECT_NEAR(inner * std::cos(angle), row.b, 1e-5);
        // Rings of 50 sectors: 2n + 2 vertices, pair by pair.
        for (const KTVerts* verts : {&w.hueVerts(), &w.saturationVerts(), &w.lightnessVerts(), &w.alphaVerts()})
            EXPECT_EQ(verts->numberOfVerts(), 102);
        // The checked square behind the alpha ring reaches R/3 each way.
        const GLKVector2* square = w.checkedVerts().positionGLVertData()->vertData2D();
        // On the tablet, the first corner is (-40, 40) and the second is at y = -40.
        EXPECT_NEAR(square[0].x, -row.r / 3, 1e-4);
        EXPECT_NEAR(square[0].y, row.r / 3, 1e-4);
        EXPECT_NEAR(square[1].y, -row.r / 3, 1e-4);
    }
}

TEST_F(FPColourSelectorTest, MarkersAreWhiteRingsWithBlackBorders)
{
    const auto& rings = wheel.markerVertGroup()->verts();
    ASSERT_EQ(rings.size(), 2u);
    struct Ring {
        double outer, inner, white;
    };
    // The outer ring spans 16.8 to 7.2 in black. The white ring, 14.4 to 9.6, sits inside that
    // band and leaves a 2.4-wide black border on each side.
    const Ring expected[] = {{16.8, 7.2, 0}, {14.4, 9.6, 1}};
    for (std::size_t i = 0; i < 2; ++i) {
        const GLKVector2* points = rings[i]->positionGLVertData()->vertData2D();
        const GLKVector4* colours = rings[i]->colorGLVertData()->colourData();
        EXPECT_NEAR(points[0].x, expected[i].outer, 1e-4);
        EXPECT_NEAR(points[1].x, expected[i].inner, 1e-4);
        EXPECT_FLOAT_EQ(colours[0].r, expected[i].white);
        // Only the alpha of the second vertex is checked, and it must be opaque.
        EXPECT_FLOAT_EQ(colours[1].a, 1);
    }
}

TEST_F(FPColourSelectorTest, TheSharedWheelHasTheSizeOfTheDeviceIdiom)
{
    ScopedEnvironment environment;
    environment.unset("TESSALY_DEVICE");
    // Releasing first forces the next call to build a new wheel that reads the device variable as
    // it is now.
    FPColourSelector::releaseReuseableColourSelector();
    const auto tablet = FPColourSelector::reuseableColourSelector();
    EXPECT_EQ(tablet->paletteRadius(), 120);
    EXPECT_EQ(tablet->barrierLineRadius(), 4);
    // A second call without a release returns the same wheel.
    EXPECT_EQ(FPColourSelector::reuseableColourSelector(), tablet) << "made once, then kept";

    environment.set("TESSALY_DEVICE", "phone");
    FPColourSelector::releaseReuseableColourSelector();
    const auto phone = FPColourSelector::reuseableColourSelector();
    EXPECT_EQ(phone->paletteRadius(), 78);
    EXPECT_EQ(phone->barrierLineRadius(), 2.6);
    // Released at the end, so later tests do not get the phone-sized wheel.
    FPColourSelector::releaseReuseableColourSelector();
}

TEST_F(FPColourSelectorTest, TheWheelSitsAgainstTheRightEdgeOfThePaddedSafeArea)
{
    const CGRect padded = FPUtilities::viewPortSafeAreaPadded();
    // x is the padded right edge minus R, so the wheel's right side touches that edge. y is the
    // vertical middle of the padded area.
    EXPECT_NEAR(wheel.position().x(), padded.origin.x + padded.size.width - 120, kPoint);
    EXPECT_NEAR(wheel.position().y(), padded.origin.y + padded.size.height / 2, kPoint);
}

namespace {

// A colour at the handles and back. Handle positions are local; the limits are those of the
// delegate (lightness 0 to 0.9 for the rows that name them).
struct MappingRow {
    const char* name;
    KTColourHSLA colour;
    double minAlpha, minLightness, maxLightness;
    // Expected handle positions in local coordinates. Hue sits on radius 100, the middle of the 84
    // to 116 ring, and saturation and lightness on the middle circle of radius 60.
    QVVector2 hue, saturation, lightness, alpha;
};

QVVector2 atAngle(double angle, double radius) { return KTUtilities::circlePointAtAngle(angle, radius); }

} // namespace

TEST_F(FPColourSelectorTest, HandlesAndColourMapOntoEachOtherAtTheEdgesAndTheMiddle)
{
    // Angles of the arcs' ends on the inner circle (radius 44), used on the middle circle (60).
    const double gap = std::asin(4.0f / 44.0f);
    const double satTop = kPi / 2 + gap, satBottom = 3 * kPi / 2 - gap;
    const double lightBottom = gap - kPi / 2, lightTop = kPi / 2 - gap;
    // Hue angle is -pi + 2 pi h: 0 gives (-100, 0), 0.5 gives (100, 0) and 0.25 gives (0, -100).
    // Alpha runs from the minimum at y 36 to the maximum at 0, so 0.575, halfway between 0.15 and
    // 1, gives y 28.
    const MappingRow rows[] = {
        {"all at their start", KTColourHSLA(0, 0, 0, 0.15), 0.15, 0, 1, atAngle(-kPi, 100), atAngle(satTop, 60),
         atAngle(lightBottom, 60), {0, 36}},
        {"all in the middle", KTColourHSLA(0.5, 0.5, 0.5, 0.575), 0.15, 0, 1, {100, 0}, {-60, 0}, {60, 0}, {0, 28}},
        {"all at their end", KTColourHSLA(1, 1, 1, 1), 0.15, 0, 1, atAngle(kPi, 100), atAngle(satBottom, 60),
         atAngle(lightTop, 60), {0, 0}},
        {"quarter hue, dark limits", KTColourHSLA(0.25, 0.25, 0.45, 1), 1, 0, 0.9, {0, -100},
         atAngle(satTop + 0.25 * (satBottom - satTop), 60), {60, 0}, {0, 0}},
        {"lightness at a limit of 0.9", KTColourHSLA(0.75, 0.75, 0.9, 1), 1, 0, 0.9, {0, 100},
         atAngle(satTop + 0.75 * (satBottom - satTop), 60), atAngle(lightTop, 60), {0, 0}},
    };
    for (const MappingRow& row : rows) {
        SCOPED_TRACE(row.name);
        wheel.resetToColourHSLA(row.colour, row.minAlpha, 1, row.minLightness, row.maxLightness);
        EXPECT_TRUE(pointNear(wheel.huePosition(), row.hue));
        EXPECT_TRUE(pointNear(wheel.saturationPosition(), row.saturation));
        EXPECT_TRUE(pointNear(wheel.lightnessPosition(), row.lightness));
        EXPECT_TRUE(pointNear(wheel.alphaPosition(), row.alpha));
        // The round trip: recomputing the colour from the handles must give back the colour that
        // placed them, within 1e-9.
        wheel.calculationColourFromMarkers();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(wheel.colourHSLA().hsla()[i], row.colour.hsla()[i], 1e-9) << "element " << i;
    }
}

TEST_F(FPColourSelectorTest, AnAlphaWithinAHundredthOfTheMaximumSitsAtTheCentre)
{
    // On a range of 0.15 to 1, an alpha of 0.995 is within 0.01 of the maximum, so the handle
    // snaps to the centre.
    wheel.resetToColourHSLA(KTColourHSLA(0.2, 0.5, 0.5, 0.995), 0.15, 1, 0, 1);
    EXPECT_TRUE(pointNear(wheel.alphaPosition(), {0, 0}));
    // An opaque-only delegate given a translucent colour: the handle at the only alpha it allows.
    wheel.resetToColourHSLA(KTColourHSLA(0.2, 0.5, 0.5, 0.4), 1, 1, 0, 0.9);
    EXPECT_TRUE(pointNear(wheel.alphaPosition(), {0, 0}));
    wheel.calculationColourFromMarkers();
    // The recomputed alpha is 1, not the 0.4 that was given.
    EXPECT_EQ(wheel.colourHSLA().alpha(), 1);
}

TEST_F(FPColourSelectorTest, RecolouringFollowsTheColourAndTheLimits)
{
    // Alpha from 0.15 to 1 and lightness from 0.1 to 0.9. The colour sits inside both ranges.
    wheel.resetToColourHSLA(KTColourHSLA(0.6, 0.8, 0.3, 0.5), 0.15, 1, 0.1, 0.9);
    auto colourAt = [](const KTVerts& verts, int index) { return verts.colorGLVertData()->colourData()[index]; };
    auto expectColour = [](const GLKVector4& actual, const QVColour& expected) {
        EXPECT_NEAR(actual.r, expected[0], 1e-6);
        EXPECT_NEAR(actual.g, expected[1], 1e-6);
        EXPECT_NEAR(actual.b, expected[2], 1e-6);
        EXPECT_NEAR(actual.a, expected[3], 1e-6);
    };
    // Hue ring pair k: hue k / n at full saturation.
    expectColour(colourAt(wheel.hueVerts(), 2 * 10), KTColourHSLA(0.2, 1, 0.5, 1).rgba());
    expectColour(colourAt(wheel.hueVerts(), 2 * 10 + 1), KTColourHSLA(0.2, 1, 0.5, 1).rgba());
    // Saturation from grey at the top to full at the bottom, in the current hue and lightness.
    expectColour(colourAt(wheel.saturationVerts(), 0), KTColourHSLA(0.6, 0, 0.3, 1).rgba());
    // Vertices 0 and 101 are the first and last of the strip.
    expectColour(colourAt(wheel.saturationVerts(), 101), KTColourHSLA(0.6, 1, 0.3, 1).rgba());
    // Lightness from the minimum at the bottom to the maximum at the top.
    expectColour(colourAt(wheel.lightnessVerts(), 0), KTColourHSLA(0.6, 0.8, 0.1, 1).rgba());
    expectColour(colourAt(wheel.lightnessVerts(), 101), KTColourHSLA(0.6, 0.8, 0.9, 1).rgba());
    // The alpha ring from the minimum outside to the maximum inside.
    QVColour outer = KTColourHSLA(0.6, 0.8, 0.3, 0.15).rgba(), inner = KTColourHSLA(0.6, 0.8, 0.3, 1).rgba();
    // Even vertices lie on the outer circle at the minimum alpha, and odd vertices on the inner
    // circle at the maximum.
    expectColour(colourAt(wheel.alphaVerts(), 40), outer);
    expectColour(colourAt(wheel.alphaVerts(), 41), inner);
    // The bullseye in the colour at full alpha.
    const auto& bullseye = wheel.bullseyeVerts().uniformColourGL();
    EXPECT_NEAR(bullseye[3], 1, 1e-6);
    // Only the red channel is compared with the opaque colour of the ring's inner edge.
    EXPECT_NEAR(bullseye[0], inner[0], 1e-6);
}

namespace {

struct TouchRow {
    const char* name;
    QVVector2 local;
    bool used;
    // A null value means the touch must change no element.
    const char* changed; // which element of the colour the touch sets: "hue", "saturation", ...
};

} // namespace

TEST_F(FPColourSelectorTest, ATouchTakesTheHandleOfItsRingOrArc)
{
    // Local points are sorted by distance. Within R/3 = 40 is alpha, from R/3 to 2R/3 = 80 is the
    // saturation or lightness band, and from 80 out to R = 120 is hue. In the band, x = 0 goes to
    // saturation and x = 10 to lightness.
    const TouchRow rows[] = {
        {"at distance R", {0, 120}, true, "hue"},
        {"just outside", {0, 120.001}, false, nullptr},
        {"straight up (angle pi/2)", {0, 50}, true, "saturation"},
        {"straight down (angle -pi/2)", {0, -50}, true, "saturation"},
        {"right of the strip", {10, 50}, true, "lightness"},
        {"the left half", {-50, -10}, true, "saturation"},
        {"inside R/3", {39.9, 0}, true, "alpha"},
        {"from 2R/3 out", {80, 0}, true, "hue"},
    };
    for (const TouchRow& row : rows) {
        SCOPED_TRACE(row.name);
        const KTColourHSLA start(0.25, 0.5, 0.5, 0.575);
        // Setting the delegate again makes the wheel take up the start colour, and the delegate's
        // records are cleared for this row.
        delegate.resetColour = start;
        wheel.setDelegate(&delegate);
        delegate.calls.clear();
        delegate.colours.clear();
        EXPECT_EQ(wheel.attemptToUseTapAtPoint(screen(row.local.x, row.local.y)), row.used);
        EXPECT_FALSE(wheel.panInProgress());
        if (!row.used) {
            EXPECT_EQ(delegate.calls, "");
            EXPECT_EQ(wheel.colourHSLA().hsla(), start.hsla());
            continue;
        }
        // A tap is a whole pan at once.
        EXPECT_EQ(delegate.calls, "sda");
        const QVColour now = wheel.colourHSLA().hsla(), before = start.hsla();
        const char* names[] = {"hue", "saturation", "lightness", "alpha"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::abs(now[i] - before[i]) > 1e-9, std::string(names[i]) == row.changed) << names[i];
    }
}

TEST_F(FPColourSelectorTest, TheCentreGivesTheMaximumAlphaAndTheRingsEdgeTheMinimum)
{
    // The alpha limits come from the delegate, not the wheel: the centre must give 0.9.
    delegate.minAlpha = 0.3;
    delegate.maxAlpha = 0.9;
    delegate.resetColour = KTColourHSLA(0.1, 0.5, 0.5, 0.6);
    wheel.setDelegate(&delegate);
    ASSERT_TRUE(wheel.attemptToUseTapAtPoint(screen(0, 0)));
    EXPECT_DOUBLE_EQ(wheel.colourHSLA().alpha(), 0.9);
    // (-36, 0) lies on the alpha ring's outer edge, which gives the minimum, 0.3.
    ASSERT_TRUE(wheel.attemptToUseTapAtPoint(screen(-36, 0)));
    EXPECT_DOUBLE_EQ(wheel.colourHSLA().alpha(), 0.3);
    // (0, 39) is past 36 but inside R/3 = 40, so it still counts as alpha. It is held at the edge,
    // with alpha 0.3 and the handle at (0, 36).
    ASSERT_TRUE(wheel.attemptToUseTapAtPoint(screen(0, 39)));
    EXPECT_DOUBLE_EQ(wheel.colourHSLA().alpha(), 0.3) << "beyond the ring's edge, held at it";
    EXPECT_TRUE(pointNear(wheel.alphaPosition(), {0, 36}));
}

TEST_F(FPColourSelectorTest, APanKeepsItsHandleAndReportsEachStepThenTheEnd)
{
    // A local (0, 100) is angle pi/2 on the hue ring, and -pi + 2 pi h = pi/2 gives hue 0.75.
    ASSERT_TRUE(wheel.attemptToUsePanAtPoint(screen(0, 130 - 30))); // hue ring, straight up
    EXPECT_TRUE(wheel.panInProgress());
    EXPECT_EQ(wheel.panType(), FPColourSelector::kPanTypeHue);
    EXPECT_DOUBLE_EQ(wheel.colourHSLA().hue(), 0.75);
    const double alphaBefore = wheel.colourHSLA().alpha();

    // Dragged into the centre and out to the right: still the hue.
    wheel.progressPanWithUserTranslation(KTVector2(0, -100));
    EXPECT_TRUE(pointNear(wheel.huePosition(), {84, 0})) << "held on the ring's inner circle";
    EXPECT_NEAR(wheel.colourHSLA().hue(), 0.5, 1e-12);
    // (0, 100) plus (100, -100) is (100, 0), which is again angle 0 and hue 0.5.
    wheel.progressPanWithUserTranslation(KTVector2(100, -100));
    EXPECT_TRUE(pointNear(wheel.huePosition(), {100, 0}));
    EXPECT_NEAR(wheel.colourHSLA().hue(), 0.5, 1e-12);
    EXPECT_EQ(wheel.colourHSLA().alpha(), alphaBefore);
    // The pan start recorded "sd", and each of the two steps added one "d".
    EXPECT_EQ(delegate.calls, "sddd");

    wheel.endPan();
    EXPECT_FALSE(wheel.panInProgress());
    EXPECT_EQ(delegate.calls, "sddda");
    // The last colour reported is the wheel's final colour.
    EXPECT_EQ(delegate.colours.back().hsla(), wheel.colourHSLA().hsla());
}

TEST_F(FPColourSelectorTest, APanStartsWithTheHandleUnderTheFingerAndTheColourOfTheLimitedPlace)
{
    // Saturation, past the arc's top end: the colour of the arc's end, the handle under the finger.
    ASSERT_TRUE(wheel.attemptToUsePanAtPoint(screen(-1, 60)));
    EXPECT_EQ(wheel.panType(), FPColourSelector::kPanTypeSaturation);
    EXPECT_EQ(wheel.colourHSLA().saturation(), 0);
    EXPECT_TRUE(pointNear(wheel.saturationPosition(), {-1, 60}));
    // The first step starts from the limited place.
    wheel.progressPanWithUserTranslation(KTVector2(0, 0));
    const double gap = std::asin(4.0f / 44.0f);
    const double r = std::hypot(1.0, 60.0);
    // After the first step the handle moves onto the end's angle, pi/2 + asin(4/44), at the
    // finger's radius of hypot(1, 60).
    EXPECT_TRUE(pointNear(wheel.saturationPosition(), atAngle(kPi / 2 + gap, r), 1e-9));
}

TEST_F(FPColourSelectorTest, ACancelledPanReturnsToTheColourOfItsFirstTouchAndEndsTheEdit)
{
    ASSERT_TRUE(wheel.attemptToUsePanAtPoint(screen(60, 0))); // lightness, middle
    const QVColour firstTouch = wheel.colourHSLA().hsla();
    // The pan start gives "sd" and this step "d". The "da" that follows in the later checks is
    // what the cancel adds: a step back to the first touch's colour, then the end.
    wheel.progressPanWithUserTranslation(KTVector2(-20, 50));
    EXPECT_NE(wheel.colourHSLA().hsla(), firstTouch);
    wheel.cancelPan();
    EXPECT_FALSE(wheel.panInProgress());
    EXPECT_EQ(wheel.colourHSLA().hsla(), firstTouch);
    EXPECT_EQ(delegate.calls, "sddda");
    EXPECT_EQ(delegate.colours.back().hsla(), firstTouch);
    // A cancel with no pan running does nothing.
    wheel.cancelPan();
    EXPECT_EQ(delegate.calls, "sddda");
}

TEST_F(FPColourSelectorTest, ATouchOffTheWheelStartsNoPan)
{
    // (100, 100) is about 141 from the centre, beyond R = 120.
    EXPECT_FALSE(wheel.attemptToUsePanAtPoint(screen(100, 100)));
    EXPECT_FALSE(wheel.panInProgress());
    EXPECT_EQ(delegate.calls, "");
}

TEST_F(FPColourSelectorTest, ADeletedDelegateIsToldNothingFurther)
{
    auto transient = std::make_unique<RecordingDelegate>();
    wheel.setDelegate(transient.get());
    ASSERT_TRUE(wheel.attemptToUsePanAtPoint(screen(100, 0)));
    // Destroying the delegate mid-pan clears the wheel's delegate. The pan's step and end still
    // run, and a later tap is still taken.
    transient.reset();
    EXPECT_EQ(wheel.delegate(), nullptr);
    wheel.progressPanWithUserTranslation(KTVector2(0, 10));
    wheel.endPan();
    EXPECT_TRUE(wheel.attemptToUseTapAtPoint(screen(0, 0)));
}

TEST_F(FPColourSelectorTest, AnOpeningsColourNeverGetsTranslucentOrLighterThanNineTenths)
{
    SelectorTestScene scene;
    // The room gives the door a wall to sit on. The point (2, 0) is on the bottom edge of the 4 by
    // 3 rectangle.
    auto room = std::make_shared<FPRoom>(KTPolygon(CGRect {{0, 0}, {4, 3}}), &scene.floor(), "ROOM");
    scene.floor().rooms().push_back(room);
    auto door = std::make_shared<FPOpening>(QVVector2 {2, 0}, 0.82, CGSize {0.82, 1.64}, &scene.floor(),
                                            "door-single.png", FPOpeningTypeScaled);
    ASSERT_TRUE(scene.floor().attemptToInsertOpeningIntoAnyRoom(door));
    wheel.setDelegate(door.get());
    // The four taps hit alpha, saturation and lightness twice. None may leave the door translucent
    // or lighter than 0.9.
    for (const QVVector2& touch : {QVVector2 {0, 35}, QVVector2 {0, -30}, QVVector2 {5, 65}, QVVector2 {60, 1}}) {
        ASSERT_TRUE(wheel.attemptToUseTapAtPoint(screen(touch.x, touch.y)));
        EXPECT_EQ(door->primaryColourHSLA().alpha(), 1);
        EXPECT_LE(door->primaryColourHSLA().lightness(), 0.9);
    }
    // A lightness tap past the arc's top end is held at the upper limit, which for a door is 0.9.
    ASSERT_TRUE(wheel.attemptToUseTapAtPoint(screen(5, 70))); // lightness, past the top end
    EXPECT_NEAR(door->primaryColourHSLA().lightness(), 0.9, 1e-12);
}

TEST_F(FPColourSelectorTest, EachPanIsOneUndoStepThatRestoresTheColour)
{
    SelectorTestScene scene;
    auto room = std::make_shared<FPRoom>(KTPolygon(CGRect {{0, 0}, {4, 3}}), &scene.floor(), "ROOM");
    scene.floor().rooms().push_back(room);
    const QVColour before = room->primaryColourHSLA().hsla();
    // Snapshot of the saved plan text, to compare after the undo.
    const std::string savedBefore = savedText(scene.block());

    wheel.setDelegate(room.get());
    EXPECT_EQ(wheel.colourHSLA().hsla(), before);
    // (-100, 1) is on the hue ring. Five steps follow, and only endPan closes the edit.
    ASSERT_TRUE(wheel.attemptToUsePanAtPoint(screen(-100, 1)));
    for (int step = 1; step <= 5; ++step)
        wheel.progressPanWithUserTranslation(KTVector2(10 * step, 20 * step));
    wheel.endPan();
    EXPECT_EQ(room->primaryColourHSLA().hsla(), wheel.colourHSLA().hsla());
    EXPECT_NE(room->primaryColourHSLA().hsla(), before);
    // The whole pan with five steps becomes a single undo entry.
    ASSERT_EQ(scene.history().undoCount(), 1u);

    // The test's own reference to the room is dropped before the undo replaces the block.
    room.reset();
    scene.undo.undoRedo().undo();
    // After the undo the saved text matches the snapshot, and the first room of the new floor has
    // the old colour.
    EXPECT_EQ(savedText(scene.block()), savedBefore);
    EXPECT_EQ(scene.floor().rooms().at(0)->primaryColourHSLA().hsla(), before);
    // The undo made a new block: the wheel's delegate, the old room, is gone.
    EXPECT_EQ(wheel.delegate(), nullptr);
}
