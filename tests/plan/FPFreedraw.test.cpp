/*
 * Tests the freehand items drawn on a plan floor: lines, texts, boxes, circles, ovals and land
 * boxes. Each test builds items on the fixture's floor. It then checks their polygon, the vertex
 * groups they draw with, hit testing, how thickness is limited, and round trips through plist
 * dictionaries or a file. The helpers in the anonymous namespace flatten vert groups into point
 * lists, so drawn geometry can be checked by distance. ZoomedScene supplies an adjustable zoom for
 * text sizing. The fixture clears the user-units source after every test, so a source set by one
 * test never reaches the next.
 */
#include "library/storage/KTStorage.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "rendering/SHLabel.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Rotations passed to polygons below are in radians.
constexpr double kPi = std::numbers::pi;

// Every test gets a fresh PlanFixture; floor() hands out a pointer because the freedraw
// constructors take FPFloor*.
class FPFreedrawTest : public TestHome {
protected:
    PlanFixture plan;
    FPFloor* floor() { return &plan.floor(); }
    void TearDown() override
    {
        // Tests that install a units source through FPUserUnits::setSource rely on this reset
        // instead of restoring the source themselves.
        FPUserUnits::setSource(nullptr);
        TestHome::TearDown();
    }
};

// Every vertex of every array of the group.
std::vector<QVVector2> groupPoints(const KTVertGroup* group)
{
    // A null group yields an empty list, so callers can test that nothing was drawn without a
    // separate null check.
    std::vector<QVVector2> points;
    if (!group)
        return points;
    for (const auto& verts : group->verts()) {
        // Reads the 2D positions of one vertex array; numberOfVerts bounds the read into the raw
        // data.
        const GLKVector2* v = verts->positionGLVertData()->vertData2D();
        for (int i = 0; i < verts->numberOfVerts(); ++i)
            points.push_back({v[i].x, v[i].y});
    }
    return points;
}

// Inclusive Euclidean test: a point exactly at the given distance counts as near.
bool anyPointNear(const std::vector<QVVector2>& points, const QVVector2& target, double distance)
{
    for (const QVVector2& p : points)
        if (std::hypot(p.x - target.x, p.y - target.y) <= distance)
            return true;
    // An empty list is never near anything.
    return false;
}

// Fails on the first NaN or infinity in either coordinate; an empty list passes.
bool allFinite(const std::vector<QVVector2>& points)
{
    for (const QVVector2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// A scene whose screen-scaler zoom a test can change between calls; texts on a block built with it
// are sized by this zoom (zoom 2 doubles the text width below).
struct ZoomedScene : FPDesignSceneInterface {
    double zoom = 2;
    double zoomForScreenScaler() const override { return zoom; }
};

} // namespace

// ---- Lines --------------------------------------------------------------------------------------

TEST_F(FPFreedrawTest, NewLineRunsFromItsPositionAndKeepsItsWidthUntilTheSlider)
{
    // Arguments: start (1, 2), length 4, middle offset (0, 0), width 0.9, not curvable, no front
    // or back arrowhead. A straight line has two vertices, the second at start + (4, 0) = (5, 2).
    FPFreedrawLine straight({1, 2}, 4, {0, 0}, 0.9, false, false, false, floor());
    EXPECT_EQ(straight.classString(), "FPFreedrawLine");
    EXPECT_EQ(straight.polygon().numberOfSides(), 2);
    EXPECT_TRUE(near(straight.polygon().vertexPositionAtUnregulatedIndex(1), {5, 2}));
    // The constructor keeps 0.9 as given, although setThickness below caps it.
    EXPECT_EQ(straight.thickness(), 0.9);
    EXPECT_FALSE(straight.shouldDrawPolygon());
    EXPECT_FALSE(straight.primaryVerts());
    EXPECT_FALSE(straight.removeDuplicateVerticesOnStretchEnd());
    EXPECT_FALSE(straight.snapDuringMove());
    EXPECT_FALSE(straight.snapDuringStretch());
    EXPECT_TRUE(straight.useSelectionDonut());
    EXPECT_EQ(straight.currentSecondaryColourEnum(), FPColourCustom);
    EXPECT_NEAR(straight.secondaryColourHSLA().lightness(), 0, 1e-9);
    // A straight line's centre is the midpoint of (1, 2) and (5, 2).
    EXPECT_TRUE(near(straight.coordsOfCentreOpenGL(), {3, 2}));
    // setThickness clamps into [0.02, 0.7]: 0.9 becomes 0.7 and 0.01 becomes 0.02.
    straight.setThickness(0.9);
    EXPECT_EQ(straight.thickness(), 0.7);
    straight.setThickness(0.01);
    EXPECT_EQ(straight.thickness(), 0.02);

    // A curvable line passes through its middle point halfway along.
    FPFreedrawLine curved({1, 2}, 4, {0.5, 1}, 0.1, true, false, false, floor());
    // With the middle offset (0.5, 1), the middle vertex is the midpoint (3, 2) moved by (0.5, 1),
    // giving (3.5, 3); the end stays at (5, 2).
    ASSERT_EQ(curved.polygon().numberOfSides(), 3);
    EXPECT_TRUE(near(curved.polygon().vertexPositionAtUnregulatedIndex(1), {3.5, 3}));
    EXPECT_TRUE(near(curved.polygon().vertexPositionAtUnregulatedIndex(2), {5, 2}));
    // The centre of a curvable line is its middle vertex, not the chord's midpoint.
    EXPECT_TRUE(near(curved.coordsOfCentreOpenGL(), {3.5, 3}, 1e-6));
    // The spline runs from t = 0 at the start to t = 1 at the end vertex.
    EXPECT_TRUE(near(curved.lineSpline().interpolatedValueContinuousAtT(1), {5, 2}, 1e-6));
}

// The rows show that a 0.1-wide line is touched out to 0.5 and a 1.0-wide line out to 1.0.
// Distance is measured to the drawn path, including past its ends.
TEST_F(FPFreedrawTest, LineIsTouchedWithinItsWidthOrHalfAMetre)
{
    FPFreedrawLine thin({0, 0}, 4, {0, 0}, 0.1, false, false, false, floor());
    FPFreedrawLine wide({0, 0}, 4, {0, 0}, 1.0, false, false, false, floor());
    // The middle offset (0, 2) bends the line up through (2, 2), so a point on the straight chord
    // lies 2 away from the curve.
    FPFreedrawLine curved({0, 0}, 4, {0, 2}, 0.1, true, false, false, floor());
    const std::tuple<const char*, FPFreedrawLine*, QVVector2, bool> rows[] = {
        {"0.4 beside a thin line", &thin, {2, 0.4}, true},
        {"0.6 beside a thin line", &thin, {2, 0.6}, false},
        {"0.4 beyond its end", &thin, {4.4, 0}, true},
        {"0.99 beside a 1.0 line", &wide, {1, 0.99}, true},
        {"1.01 beside a 1.0 line", &wide, {1, 1.01}, false},
        {"at the top of the curve", &curved, {2, 2.3}, true},
        {"under the curve, on the chord", &curved, {2, 0}, false},
    };
    for (const auto& [name, line, point, touched] : rows)
        EXPECT_EQ(line->touchedByPoint(point), touched) << name;
    // The distance is squared and perpendicular: 0.4 beside the line gives 0.16.
    EXPECT_NEAR(thin.distanceSquaredToPoint({2, 0.4}), 0.16, 1e-9);
}

TEST_F(FPFreedrawTest, ArrowheadsSitAtTheEndsTheyAreAskedFor)
{
    // w = 0.2, so the tails tested are 0.6 back and 0.3 aside: the front tail is at (3.4, 0.3) and
    // the back tail at (0.6, -0.3), with a tolerance of 0.101.
    const double w = 0.2;
    FPFreedrawLine line({0, 0}, 4, {0, 0}, w, false, false, false, floor());
    // Array count of the plain line; each arrowhead adds arrays to this group.
    const std::size_t plainArrays = line.secondaryVertGroup()->verts().size();
    // Tails lie 3 widths back along the line and 1.5 widths to either side of it.
    const QVVector2 frontTail{4 - 3 * w, 1.5 * w}, backTail{3 * w, -1.5 * w};
    // With no arrowheads, nothing is drawn where the front tail would be.
    EXPECT_FALSE(anyPointNear(groupPoints(line.secondaryVertGroup()), frontTail, w / 2 + 1e-3));

    line.toggleArrowheadFront();
    EXPECT_TRUE(line.arrowheadFront());
    EXPECT_GT(line.secondaryVertGroup()->verts().size(), plainArrays);
    EXPECT_TRUE(anyPointNear(groupPoints(line.secondaryVertGroup()), frontTail, w / 2 + 1e-3));
    // Toggling the front head leaves the back end bare.
    EXPECT_FALSE(anyPointNear(groupPoints(line.secondaryVertGroup()), backTail, w / 2 + 1e-3));

    line.toggleArrowheadBack();
    EXPECT_TRUE(anyPointNear(groupPoints(line.secondaryVertGroup()), backTail, w / 2 + 1e-3));
    // A second toggle removes the front head again, while the back head from the line above stays
    // set.
    line.toggleArrowheadFront();
    EXPECT_FALSE(anyPointNear(groupPoints(line.secondaryVertGroup()), frontTail, w / 2 + 1e-3));
}

TEST_F(FPFreedrawTest, LineWithItsEndsTogetherStaysFiniteAndTouchable)
{
    // Both straight and curvable lines are tried, because they build their outline along different
    // paths.
    for (bool curvable : {false, true}) {
        // Length 0 with a negative-zero middle offset and both arrowheads on: the line has no
        // direction. The outline and heads must still come out finite, and the line is touched 0.3
        // from its single point.
        FPFreedrawLine dot({3, 3}, 0, {-0.0, 0}, 0.2, curvable, true, true, floor());
        EXPECT_TRUE(allFinite(groupPoints(dot.secondaryVertGroup()))) << curvable;
        EXPECT_TRUE(dot.touchedByPoint({3.3, 3})) << curvable;
        EXPECT_TRUE(near(dot.coordsOfCentreOpenGL(), {3, 3})) << curvable;
    }
}

TEST_F(FPFreedrawTest, LineKeepsItsFlagsThroughSavingAndLoading)
{
    for (bool curvable : {false, true}) {
        // Curvable lines need the middle offset (0, 1) so their three vertices are distinct; front
        // arrowhead on, back off.
        FPFreedrawLine line({1, 1}, 3, {0, 1}, 0.9, curvable, true, false, floor());
        KTPlistDictionary saved = line.dictionaryCopy();
        EXPECT_EQ(*saved.string("ClassString"), "FPFreedrawLine");
        FPFreedrawLine loaded(saved, floor());
        // The loaded line must save a dictionary equal to the one it came from, key for key.
        EXPECT_EQ(loaded.dictionaryCopy(), saved) << curvable;
        EXPECT_TRUE(loaded.hasUsableGeometry()) << curvable;
        EXPECT_EQ(loaded.curvable(), curvable);
        EXPECT_TRUE(loaded.arrowheadFront());
        EXPECT_FALSE(loaded.arrowheadBack());
        // 0.9 is above the 0.7 that setThickness allows, so loading bypasses the clamp.
        EXPECT_NEAR(loaded.thickness(), 0.9, 1e-6); // not limited by loading
        EXPECT_TRUE(loaded.useSelectionDonut());
        // The copy constructor yields an identical dictionary, reference ID included.
        FPFreedrawLine copy(line);
        EXPECT_EQ(copy.dictionaryCopy(), saved);
    }

    // Only Polygon is present, so every flag falls back to false.
    KTPlistDictionary bare;
    bare.set("Polygon", KTPolygon(std::vector<KTVector2>{{0, 0}, {2, 0}}).dictionaryCopy());
    FPFreedrawLine defaults(bare, floor());
    EXPECT_FALSE(defaults.curvable());
    EXPECT_FALSE(defaults.arrowheadFront());
    EXPECT_FALSE(defaults.arrowheadBack());

    // Too few points for the kind of line: not plan geometry, so loading lists drop it.
    bare.set("Curvable", true);
    EXPECT_FALSE(FPFreedrawLine(bare, floor()).hasUsableGeometry());
    bare.set("Curvable", false);
    bare.set("Polygon", KTPolygon(std::vector<KTVector2>{{0, 0}}).dictionaryCopy());
    EXPECT_FALSE(FPFreedrawLine(bare, floor()).hasUsableGeometry());
    // The loop runs to kMaximumNumberOfVertices inclusive, building one vertex more than the
    // limit.
    std::vector<KTVector2> tooMany;
    for (std::size_t i = 0; i <= FPPolygon::kMaximumNumberOfVertices; ++i)
        tooMany.emplace_back(static_cast<double>(i), 0.0);
    bare.set("Polygon", KTPolygon(std::move(tooMany)).dictionaryCopy());
    EXPECT_FALSE(FPFreedrawLine(bare, floor()).hasUsableGeometry());
}

// ---- Texts --------------------------------------------------------------------------------------

TEST_F(FPFreedrawTest, NewTextIsMeasuredAtFontSize48)
{
    // A text's thickness doubles as its font size, 48 for a new text.
    FPFreedrawText text({2, 3}, "LABEL", floor());
    EXPECT_EQ(text.classString(), "FPFreedrawText");
    EXPECT_EQ(text.text(), "LABEL");
    EXPECT_EQ(text.thickness(), 48);
    EXPECT_FALSE(text.shouldDrawPolygon());
    EXPECT_EQ(text.currentPrimaryColourEnum(), FPColourCustom);
    // Mirroring moves the text by its centroid rather than flipping its rectangle, so the words
    // never read backwards.
    EXPECT_EQ(text.mirrorMethod(), FPMoveablePolygon::kMirrorMethodMoveCentroid);
    // Reference size from the same font and size, in a box large enough never to wrap.
    const CGSize size = SHLabel::sizeOfText("LABEL", "ArialNarrow", 48, {1e9, 1e9});
    // Without an editor, texts are laid out at the standard label scale.
    const double scale = FPDesignSceneInterface::kZoomForScreenScaler;
    // Guards that the text's own height exceeds the 0.25 minimum rectangle seen below, so the
    // bounds checked here come from the words.
    ASSERT_GT(size.height * scale, 0.25);
    ASSERT_TRUE(text.label());
    EXPECT_EQ(text.label()->string(), "LABEL");
    EXPECT_EQ(text.label()->fontSize(), 48);
    EXPECT_EQ(text.label()->colour(), SHColour::black());
    // The rectangle starts at the given position, (2, 3), as its lower-left corner and takes the
    // label's size times the scale.
    const auto& bounds = *text.polygon().boundingRect();
    EXPECT_NEAR(bounds.xMin(), 2, 1e-5);
    EXPECT_NEAR(bounds.yMin(), 3, 1e-5);
    EXPECT_NEAR(bounds.width(), size.width * scale, 1e-4);
    EXPECT_NEAR(bounds.height(), size.height * scale, 1e-4);

    // The colour of the text is the primary colour.
    text.useCustomPrimaryColourHSLA(KTColourHSLA(KTColourRGBA(1, 0, 0, 1)));
    EXPECT_EQ(text.label()->colour(), (SHColour{1, 0, 0, 1}));
}

TEST_F(FPFreedrawTest, TextRectangleFollowsFontSizeAndZoomAboutItsCentre)
{
    ZoomedScene scene;
    FPBlock block(&scene);
    // The text sits on the block's edited floor, so it is sized by the scene's zoom of 2 instead
    // of the standard scale.
    FPFreedrawText text({0, 0}, "Hall", block.floorBeingEdited());
    const CGSize at48 = SHLabel::sizeOfText("Hall", "ArialNarrow", 48, {1e9, 1e9});
    EXPECT_NEAR(text.polygon().boundingRect()->width(), 2 * at48.width, 1e-4);
    const QVVector2 centre = text.polygon().centroid();

    // Font size is capped at 160, and the rectangle is resized about its centroid, so the centre
    // found before stays put.
    text.setThickness(500);
    EXPECT_EQ(text.thickness(), 160);
    EXPECT_EQ(text.label()->fontSize(), 160);
    const CGSize at160 = SHLabel::sizeOfText("Hall", "ArialNarrow", 160, {1e9, 1e9});
    EXPECT_NEAR(text.polygon().boundingRect()->width(), 2 * at160.width, 1e-3);
    EXPECT_TRUE(near(text.polygon().centroid(), centre, 1e-5));

    scene.zoom = 0.001; // zoomed far out: the rectangle stays touchable
    // Empty text is held at a 0.25 by 0.25 rectangle, even at zoom 0.001.
    text.setText("");
    EXPECT_NEAR(text.polygon().boundingRect()->width(), 0.25, 1e-6);
    EXPECT_NEAR(text.polygon().boundingRect()->height(), 0.25, 1e-6);
    // Finishing an edit with empty text puts the placeholder "LABEL" back; any other text is kept
    // as typed.
    text.finishedEditingText();
    EXPECT_EQ(text.text(), "LABEL");
    text.setText("Kitchen");
    text.finishedEditingText();
    EXPECT_EQ(text.text(), "Kitchen");
}

TEST_F(FPFreedrawTest, AnyTextSurvivesSavingToAFile)
{
    // Invalid UTF-8 sequences; the expected loaded text below swaps each bad byte for one fixed
    // sequence and keeps the valid bytes around it.
    const std::string invalid = std::string("Bad \xC3\x28 bytes \xFF end");
    const std::string longText(20000, 'W');
    const std::pair<const char*, std::string> rows[] = {
        {"accented", "Salle \xC3\xA0 manger \xE2\x9C\x93"},
        {"invalid UTF-8", invalid},
        {"long", longText},
        {"empty", ""},
        {"lines", "one\ntwo"},
    };
    // Each row is wrapped in a dictionary under "Item", written to one documents path that every
    // row overwrites, and read back.
    for (const auto& [name, string] : rows) {
        FPFreedrawText text({1, 1}, string, floor());
        KTPlistDictionary file;
        file.set("Item", text.dictionaryCopy());
        const std::string path = documentsPath("text.plist");
        ASSERT_TRUE(KTStorage::writePlistToFilePath(path, file)) << name;
        auto read = KTStorage::readPlistAtFilePath(path);
        ASSERT_TRUE(read) << name;
        FPFreedrawText loaded(*read->dictionary("Item"), floor());
        // Only the invalid row is changed by the trip through the file; the others must come back
        // byte for byte.
        if (string != invalid)
            EXPECT_EQ(loaded.text(), string) << name;
        else
            EXPECT_EQ(loaded.text(), "Bad \xEF\xBF\xBD( bytes \xEF\xBF\xBD end");
        // The reference ID is saved, so a loaded text keeps its identity.
        EXPECT_EQ(loaded.referenceID(), text.referenceID()) << name;
    }
}

// ---- Shapes -------------------------------------------------------------------------------------

TEST_F(FPFreedrawTest, NewShapesTakeTheInternalWallWidthAndLightFill)
{
    // New shapes take the block's internal wall thickness of 0.12 as their outline width.
    plan.block->setInternalWallThickness(0.12, false);
    FPFreedrawShapeBox box(CGRect{{0, 0}, {3, 2}}, true, floor());
    EXPECT_EQ(box.classString(), "FPFreedrawShapeBox");
    EXPECT_TRUE(box.filled());
    EXPECT_EQ(box.thickness(), 0.12);
    EXPECT_TRUE(box.shouldDrawPolygon());
    EXPECT_TRUE(box.primaryVerts());
    EXPECT_EQ(box.currentPrimaryColourEnum(), FPColourCustom);
    // The fill is light (lightness 0.95) and half transparent; the outline is black.
    EXPECT_NEAR(box.primaryColourHSLA().lightness(), 0.95, 1e-9);
    EXPECT_NEAR(box.primaryColourHSLA().alpha(), 0.5, 1e-9);
    EXPECT_NEAR(box.secondaryColourHSLA().lightness(), 0, 1e-9);
    // The outline reaches every corner, with half the width to either side.
    const auto outline = groupPoints(box.secondaryVertGroup());
    // The outline's half width of 0.06 is tested along each axis direction from each corner,
    // because the box's outline may cross each corner in any of these directions.
    for (QVVector2 corner : {QVVector2{0, 0}, QVVector2{3, 0}, QVVector2{3, 2}, QVVector2{0, 2}})
        EXPECT_TRUE(anyPointNear(outline, corner + QVVector2{0.06, 0}, 1e-4) ||
                    anyPointNear(outline, corner + QVVector2{-0.06, 0}, 1e-4) ||
                    anyPointNear(outline, corner + QVVector2{0, 0.06}, 1e-4) ||
                    anyPointNear(outline, corner + QVVector2{0, -0.06}, 1e-4));
    box.toggleFilled();
    EXPECT_FALSE(box.filled());
    // Shapes clamp their thickness to at most 0.5.
    box.setThickness(0.8);
    EXPECT_EQ(box.thickness(), 0.5);
}

TEST_F(FPFreedrawTest, EveryShapeKeepsItsSettingsThroughSavingAndLoading)
{
    using Maker = std::function<std::shared_ptr<FPFreedrawShape>(const KTPlistDictionary*)>;
    const CGRect rect{{1, 1}, {4, 2}};
    const std::tuple<const char*, Maker> rows[] = {
        {"FPFreedrawShapeBox",
         [&](const KTPlistDictionary* d) -> std::shared_ptr<FPFreedrawShape> {
             // A null dictionary makes a new unfilled shape in rect; otherwise the shape is loaded
             // from the dictionary.
             return d ? std::make_shared<FPFreedrawShapeBox>(*d, floor())
                      : std::make_shared<FPFreedrawShapeBox>(rect, false, floor());
         }},
        {"FPFreedrawShapeBoxLand",
         [&](const KTPlistDictionary* d) -> std::shared_ptr<FPFreedrawShape> {
             return d ? std::make_shared<FPFreedrawShapeBoxLand>(*d, floor())
                      : std::make_shared<FPFreedrawShapeBoxLand>(rect, false, floor());
         }},
        {"FPFreedrawShapeCircle",
         [&](const KTPlistDictionary* d) -> std::shared_ptr<FPFreedrawShape> {
             return d ? std::make_shared<FPFreedrawShapeCircle>(*d, floor())
                      : std::make_shared<FPFreedrawShapeCircle>(rect, false, floor());
         }},
        {"FPFreedrawShapeCircleOval",
         [&](const KTPlistDictionary* d) -> std::shared_ptr<FPFreedrawShape> {
             return d ? std::make_shared<FPFreedrawShapeCircleOval>(*d, floor())
                      : std::make_shared<FPFreedrawShapeCircleOval>(rect, false, floor());
         }},
    };
    for (const auto& [name, make] : rows) {
        auto shape = make(nullptr);
        EXPECT_EQ(shape->classString(), name);
        // Thickness, rotation and regenerated verts all change before saving, so the round trip
        // carries more than construction defaults.
        shape->setThickness(0.3);
        shape->polygon().rotateAboutCentroid(0.4);
        shape->generateFPPolygonVerts();
        KTPlistDictionary saved = shape->dictionaryCopy();
        EXPECT_EQ(*saved.string("ClassString"), name);
        // The shapes were made unfilled, so Filled is saved as false.
        EXPECT_FALSE(*saved.find("Filled")->asBoolean()) << name;
        auto loaded = make(&saved);
        EXPECT_EQ(loaded->dictionaryCopy(), saved) << name;
        EXPECT_FALSE(loaded->filled()) << name;
        EXPECT_NEAR(loaded->thickness(), 0.3, 1e-6) << name;
        EXPECT_TRUE(loaded->useSelectionDonut()) << name;

        // A dictionary without Filled loads as a filled shape.
        saved.remove("Filled");
        EXPECT_TRUE(make(&saved)->filled()) << name;
    }
}

TEST_F(FPFreedrawTest, CircleIsTheEllipseInItsRectangleAndNeverSnapsWhenStretched)
{
    // The rect from (2, 3) of size 4 by 2 gives centre (4, 4), semi-major axis 2 and semi-minor
    // axis 1.
    FPFreedrawShapeCircle circle(CGRect{{2, 3}, {4, 2}}, true, floor());
    EXPECT_TRUE(near(circle.ellipse().centre().vector2(), {4, 4}));
    EXPECT_NEAR(circle.ellipse().semiMajorAxis(), 2, 1e-6);
    EXPECT_NEAR(circle.ellipse().semiMinorAxis(), 1, 1e-6);
    EXPECT_NEAR(circle.ellipse().rotationAngle(), 0, 1e-9);
    EXPECT_FALSE(circle.snapDuringStretch());
    EXPECT_FALSE(circle.removeDuplicateVerticesOnStretchEnd());
    // The fill is the ellipse itself: every rim point of the fan lies on it.
    ASSERT_TRUE(circle.primaryVerts());
    const KTVerts& fill = *circle.primaryVerts();
    // Index 0 is the centre of the fill fan, so the loop below starts at 1; each rim vertex must
    // satisfy ((x - 4) / 2)^2 + ((y - 4) / 1)^2 = 1.
    ASSERT_GT(fill.numberOfVerts(), 40);
    for (int i = 1; i < fill.numberOfVerts(); ++i) {
        const GLKVector2 v = fill.positionGLVertData()->vertData2D()[i];
        EXPECT_NEAR(std::pow((v.x - 4) / 2, 2) + std::pow((v.y - 4) / 1, 2), 1, 1e-5) << i;
    }
    // The outline runs half its width outside the ellipse's extreme points (the curves only
    // approximate the ellipse, so its normals there lean a little).
    const auto outline = groupPoints(circle.secondaryVertGroup());
    EXPECT_TRUE(anyPointNear(outline, {6 + circle.thickness() / 2, 4}, 5e-3));
    EXPECT_TRUE(anyPointNear(outline, {4, 5 + circle.thickness() / 2}, 5e-3));
    // At a full width out, past the half-width outline, nothing is drawn.
    EXPECT_FALSE(anyPointNear(outline, {6 + circle.thickness(), 4}, 0.02));

    // Rotating the polygon then regenerating its verts updates the ellipse: the angle follows pi /
    // 6 and the centre stays at (4, 4).
    circle.polygon().rotateAboutCentroid(kPi / 6);
    circle.generateFPPolygonVerts();
    EXPECT_NEAR(circle.ellipse().rotationAngle(), kPi / 6, 1e-6);
    EXPECT_TRUE(near(circle.ellipse().centre().vector2(), {4, 4}, 1e-6));

    KTPlistDictionary saved = circle.dictionaryCopy();
    // Both stretch flags are forced true in the saved dictionary.
    saved.set("SnapDuringStretch", true);
    saved.set("RemoveDuplicateVerticesOnStretchEnd", true);
    // The oval loaded from a circle's dictionary reports its own class and ignores the forced
    // flags.
    FPFreedrawShapeCircleOval oval(saved, floor());
    EXPECT_EQ(oval.classString(), "FPFreedrawShapeCircleOval");
    EXPECT_FALSE(oval.snapDuringStretch());
    EXPECT_FALSE(oval.removeDuplicateVerticesOnStretchEnd());

    // A zero-size rectangle must still produce a finite outline.
    FPFreedrawShapeCircle point(CGRect{{1, 1}, {0, 0}}, true, floor());
    EXPECT_TRUE(allFinite(groupPoints(point.secondaryVertGroup())));
}

TEST_F(FPFreedrawTest, LandShowsItsAreaAndSideLengthsInTheUsersUnits)
{
    for (std::int64_t units : {std::int64_t{FPUnitsMetric}, std::int64_t{FPUnitsImperial}}) {
        // The lambda captures this pass's units; the fixture's TearDown clears the source
        // afterwards.
        FPUserUnits::setSource([units] { return units; });
        // A 20 by 30 box: area 600, area label at its centre (10, 15), sides in order bottom,
        // right, top and left.
        FPFreedrawShapeBoxLand land(CGRect{{0, 0}, {20, 30}}, true, floor());
        ASSERT_TRUE(land.areaLabel());
        EXPECT_EQ(land.areaLabel()->string(), FPUserUnits::areaInUserUnits(units, 600));
        EXPECT_EQ(land.areaLabel()->fontSize(), 48);
        EXPECT_EQ(land.areaLabel()->position().x, 10);
        EXPECT_EQ(land.areaLabel()->position().y, 15);
        ASSERT_EQ(land.sideLengthCCLabelTTFs().size(), 4u);
        const double lengths[] = {20, 30, 20, 30};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(land.sideLengthCCLabelTTFs()[i]->string(), FPUserUnits::lengthInLargeUserUnits(units, lengths[i], true));
            EXPECT_EQ(land.sideLengthCCLabelTTFs()[i]->fontSize(), 30);
        }
    }
    EXPECT_EQ(FPUserUnits::areaInUserUnits(FPUnitsMetric, 600), "600m2");

    // The labels follow a change of units.
    FPUserUnits::setSource([] { return std::int64_t{FPUnitsMetric}; });
    FPFreedrawShapeBoxLand land(CGRect{{0, 0}, {20, 30}}, true, floor());
    // The units source changes after the labels were made; the labels change only when
    // unitsHaveChanged is called.
    FPUserUnits::setSource([] { return std::int64_t{FPUnitsImperial}; });
    land.unitsHaveChanged();
    EXPECT_EQ(land.areaLabel()->string(), FPUserUnits::areaInUserUnits(FPUnitsImperial, 600));
}

TEST_F(FPFreedrawTest, LandSideLabelsNeverReadUpsideDown)
{
    FPFreedrawShapeBoxLand land(CGRect{{0, 0}, {20, 30}}, true, floor());
    // Side labels sit half the outline's width inside each edge.
    const double h = land.thickness() / 2;
    struct Row {
        const char* edge;
        QVVector2 position;
        // Degrees, unlike the radians the polygons take.
        double rotation;
        // 0 puts the label's baseline on its position; 1 hangs the label below it.
        double anchorY;
    };
    // Counter-clockwise tangents: 0 along the bottom, pi/2 up the right, pi along the top (turned
    // to 0, hanging), -pi/2 down the left.
    const Row rows[] = {
        {"bottom", {10, h}, 0, 0},
        {"right", {20 - h, 15}, 90, 0},
        {"top", {10, 30 - h}, 0, 1},
        {"left", {h, 15}, -90, 0},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& label = *land.sideLengthCCLabelTTFs()[i];
        EXPECT_TRUE(near(QVVector2 {label.position().x, label.position().y}, rows[i].position, 1e-5)) << rows[i].edge;
        EXPECT_NEAR(label.rotation(), rows[i].rotation, 1e-4) << rows[i].edge;
        EXPECT_EQ(label.anchorPoint().x, 0.5) << rows[i].edge;
        EXPECT_EQ(label.anchorPoint().y, rows[i].anchorY) << rows[i].edge;
    }

    // Clockwise outline: the top edge runs to the right, but its counter-clockwise tangent points
    // left, so its label is turned and hangs inside the box.
    FPFreedrawShapeBoxLand clockwise(KTPolygon(std::vector<KTVector2>{{0, 0}, {0, 30}, {20, 30}, {20, 0}}), true,
                                     floor());
    // Side index 1 runs from (0, 30) to (20, 30), the top edge.
    const auto& top = *clockwise.sideLengthCCLabelTTFs()[1];
    EXPECT_TRUE(near(QVVector2 {top.position().x, top.position().y}, {10, 30 - h}, 1e-5));
    EXPECT_NEAR(top.rotation(), 0, 1e-4);
    EXPECT_EQ(top.anchorPoint().y, 1);
}

TEST_F(FPFreedrawTest, LandRoundsItsSizeByTheUnitSystem)
{
    FPFreedrawShapeBoxLand land(CGRect{{0, 0}, {20, 30}}, true, floor());
    // Land snaps its size, and scales its symbols by 4.
    EXPECT_TRUE(land.shouldQuantiseBoundingRectSize());
    EXPECT_EQ(land.symbolsSizeScalingFactor(), 4);
    const std::tuple<const char*, std::int64_t, double, const char*> rows[] = {
        {"metric", FPUnitsMetric, 0.05, ""},
        {"imperial", FPUnitsImperial, 0.04572, ""},
        {"unknown", 7, 0.025, "WARNING: Unknown user units"},
    };
    // Factor per unit system: metric and imperial return their factor silently, while the unknown
    // code 7 falls back to 0.025 and prints a warning.
    for (const auto& [name, units, factor, warning] : rows) {
        FPUserUnits::setSource([units = units] { return units; });
        double found = 0;
        // captureStdout returns what the call printed, so the two known systems must print
        // nothing.
        EXPECT_EQ(captureStdout([&] { found = land.quantiseBoundingRectRoundingFactor(); }), warning) << name;
        EXPECT_EQ(found, factor) << name;
    }
}
