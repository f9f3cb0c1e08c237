/*
 * Exercises KTPolygon from outside: ear-clipping triangulation and the simplicity check built on
 * it, area and centroid measures, point containment and polygon overlap, edits that must keep the
 * derived ears, bounds and centroid in step, vertex clean-up, dictionary storage, and refusal of
 * non-finite input. Small helpers at the top build outlines from brace lists and give an
 * independent area and crossing test. Parameterised suites feed tables of rows through one test
 * body each. Seeded random trials compare the fast paths with the literal reference ears and with
 * a brute-force comparison of every pair of ears, and require that both outcomes occur often
 * enough for the comparison to count.
 */
#include "library/geometry/KTPolygon.hpp"

#include "KTPolygonReference.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTBezierPath.hpp"
#include "library/geometry/KTRandom.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies each QVVector2 into a KTVector2 through the vector's iterator-range constructor, so brace
// lists of plain pairs can stand for outlines.
std::vector<KTVector2> points(std::initializer_list<QVVector2> list) { return {list.begin(), list.end()}; }

KTPolygon polygon(std::initializer_list<QVVector2> list) { return KTPolygon(points(list)); }

// Builds a 1 by 1 square with its lower-left corner at (x, y); the checks below rely on it being
// counter-clockwise (signed area +1) with vertices in the order (x, y), (x+1, y), (x+1, y+1), (x,
// y+1).
KTPolygon unitSquareAt(double x, double y) { return KTPolygon(CGRect {{x, y}, {1, 1}}); }

double signedTriangleArea(const KTTriangle& t)
{
    // Half the cross product of the two edges leaving corner1, so the result is positive only for
    // counter-clockwise corners; for (0,0), (4,0), (0,3) it is 0.5 * cross((4,0), (0,3)) = 0.5 *
    // 12 = 6.
    return 0.5 * cross(t.corner2().vector2() - t.corner1().vector2(), t.corner3().vector2() - t.corner1().vector2());
}

// An even-odd crossing test, independent of the ears, to check the ears against.
bool crossingTestContains(const std::vector<KTVector2>& vertices, const QVVector2& p)
{
    // Casts a ray from p towards +x and flips the flag at each edge it crosses, so an odd count
    // leaves it true.
    bool inside = false;
    // j trails i and starts at the last vertex, so the first pass tests the closing edge from the
    // last vertex back to the first; with no vertices the condition fails before j is ever used.
    for (std::size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i++) {
        const QVVector2& a = vertices[i];
        const QVVector2& b = vertices[j];
        // The two y tests differ only when the edge straddles p's horizontal line, which also
        // rules out b.y == a.y and so a division by zero; the right-hand side is the x where the
        // edge meets that line, and only crossings to the right of p count.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// ---- Triangulation ----------------------------------------------------------------------------------

struct TriangulationRow {
    // Used as the generated test name, so it must be unique within the suite and contain only
    // letters, digits and underscores.
    std::string name;
    std::vector<KTVector2> vertices;
    // Expected from both the instance query and the static query on the raw vertices.
    bool simple;
    // A simple outline of n vertices is expected to give n - 2 ears; failing outlines give none.
    std::size_t earCount;
    std::vector<KTTriangle> exactEars; // checked in order when given
};

// Empty fixture; each row of the table below reaches the test body through GetParam().
class KTPolygonTriangulation : public ::testing::TestWithParam<TriangulationRow> {};

TEST_P(KTPolygonTriangulation, MakesTheExpectedEars)
{
    const TriangulationRow& row = GetParam();
    KTPolygon p(row.vertices);
    EXPECT_EQ(p.polygonIsSimple(), row.simple);
    EXPECT_EQ(KTPolygon::polygonIsSimpleWithVertices(row.vertices), row.simple);
    // ASSERT rather than EXPECT so that a wrong count stops the test before exactEars indexes past
    // the ears.
    ASSERT_EQ(p.ears().size(), row.earCount);
    for (std::size_t i = 0; i < row.exactEars.size(); ++i)
        EXPECT_TRUE(near(p.ears()[i], row.exactEars[i])) << "ear " << i;
    // For simple outlines, whichever way they wind, every ear must be counter-clockwise and the
    // ears together must cover exactly the polygon's area.
    if (row.simple) {
        double earArea = 0;
        for (const KTTriangle& ear : p.ears()) {
            EXPECT_GT(signedTriangleArea(ear), 0.0) << ear;
            earArea += signedTriangleArea(ear);
        }
        EXPECT_NEAR(earArea, p.area(), 1e-9);
        return;
    }
    // Every ear-based query of a shape that is not simple answers false (with a warning).
    bool bounds = true;
    bool overlaps = true;
    // The captured output is thrown away here; the exact warning texts are checked in
    // EarQueriesWithoutEarsWarnAndAnswerFalse.
    captureStdout([&] {
        bounds = p.simplePolygonBoundsPointIncludingEdges(p.centroid());
        overlaps = p.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(unitSquareAt(0.25, 0.25));
    });
    EXPECT_FALSE(bounds);
    EXPECT_FALSE(overlaps);
}

// Makes gtest print the row's name in failure messages instead of a dump of its bytes.
void PrintTo(const TriangulationRow& row, std::ostream* out) { *out << row.name; }

// The lambda at the end turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Outlines, KTPolygonTriangulation,
    ::testing::Values(
        TriangulationRow {"SquareCounterClockwise",
                          points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                          true,
                          2,
                          {KTTriangle({0, 1}, {0, 0}, {1, 0}), KTTriangle({1, 0}, {1, 1}, {0, 1})}},
        TriangulationRow {"SquareClockwiseUsesReversedVertices",
                          points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}),
                          true,
                          2,
                          {KTTriangle({0, 0}, {1, 0}, {1, 1}), KTTriangle({1, 1}, {0, 1}, {0, 0})}},
        TriangulationRow {"BowTieCrossesItself", points({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), false, 0, {}},
        TriangulationRow {"LShapedRoom", points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), true, 4, {}},
        TriangulationRow {
            "LShapedRoomClockwise", points({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}), true, 4, {}},
        TriangulationRow {"StraightVertexOnAnEdge",
                          points({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}),
                          true,
                          3,
                          {KTTriangle({0, 1}, {0, 0}, {0.5, 0}), KTTriangle({0, 1}, {0.5, 0}, {1, 0}),
                           KTTriangle({1, 0}, {1, 1}, {0, 1})}},
        TriangulationRow {"Triangle", points({{0, 0}, {4, 0}, {0, 3}}), true, 1, {KTTriangle({0, 0}, {4, 0}, {0, 3})}},
        TriangulationRow {"CollinearCorners", points({{0, 0}, {1, 0}, {2, 0}}), false, 0, {}},
        TriangulationRow {"TwoCorners", points({{0, 0}, {1, 0}}), false, 0, {}},
        TriangulationRow {"NoCorners", {}, false, 0, {}},
        TriangulationRow {"AllCornersInOnePlace", points({{1, 1}, {1, 1}, {1, 1}, {1, 1}}), false, 0, {}}),
    [](const auto& info) { return info.param.name; });

// (1, 1) is the reflex corner of the L; (1.5, 1.5) lies in the missing quarter, inside the
// bounding rect but outside the outline.
TEST(KTPolygon, LShapedRoomKeepsItsReflexCornerOutOfEveryEar)
{
    KTPolygon room = polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    for (const KTTriangle& ear : room.ears())
        EXPECT_FALSE(ear.containsPointExcludingEdges({1, 1})) << ear;
    // Lies on the boundary, so the query that includes edges accepts it.
    EXPECT_TRUE(room.simplePolygonBoundsPointIncludingEdges({1, 1}));
    EXPECT_FALSE(room.simplePolygonBoundsPointIncludingEdges({1.5, 1.5}));
}

TEST(KTPolygon, SimplicityDoesNotDependOnTheOutlineSize)
{
    // Ten millimetres across: the fixed 0.001 tolerances would swallow it without normalising.
    std::vector<KTVector2> tiny = points({{0, 0}, {0.01, 0}, {0.01, 0.005}, {0.005, 0.005}, {0.005, 0.01}, {0, 0.01}});
    EXPECT_TRUE(KTPolygon::polygonIsSimpleWithVertices(tiny));
    // Scaled by 1e5, the same L is 1000 units across, far larger than the 0.01 of the tiny copy.
    std::vector<KTVector2> huge = tiny;
    for (KTVector2& v : huge)
        v.scale(1e5);
    EXPECT_TRUE(KTPolygon::polygonIsSimpleWithVertices(huge));
}

// The static factory gives an empty optional when triangulation fails, rather than an empty list
// of ears.
TEST(KTPolygon, CreateEarsAnswersNoneForFailuresAndTheEarsOtherwise)
{
    EXPECT_FALSE(KTPolygon::createEarsWithPolygonVertices(points({{0, 0}, {1, 1}, {1, 0}, {0, 1}})).has_value());
    EXPECT_FALSE(KTPolygon::createEarsWithPolygonVertices(points({{0, 0}, {1, 0}})).has_value());
    auto ears = KTPolygon::createEarsWithPolygonVertices(points({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    ASSERT_TRUE(ears.has_value());
    EXPECT_EQ(ears->size(), 2u);
    EXPECT_TRUE(KTPolygon::polygonEarsRepresentSimplePolygon(*ears));
    // An empty list of ears does not stand for a simple polygon.
    EXPECT_FALSE(KTPolygon::polygonEarsRepresentSimplePolygon({}));
}

// Random star-shaped rooms: every one is simple, so its ears must tile it exactly.
TEST(KTPolygon, EarsOfRandomStarShapedPolygonsTileThemExactly)
{
    // Fixed seed, so each run sees the same 600 outlines and a failing trial can be reproduced by
    // number.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> sides(3, 64);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 600; ++trial) {
        int n = sides(random);
        // Inner radius in [1, 5); the outer one is 1.2 to 2.7 times it, so corners vary in depth
        // but never touch the centre.
        double minRadius = 1.0 + 4.0 * unit(random);
        double maxRadius = minRadius * (1.2 + 1.5 * unit(random));
        QVVector2 centre {100.0 * unit(random) - 50.0, 100.0 * unit(random) - 50.0};
        std::vector<KTVector2> vertices;
        for (int i = 0; i < n; ++i) {
            // Each angle is jittered by at most 0.35 of a step, so consecutive angles stay at
            // least 0.3 of a step apart and the whole set spans less than one turn; vertices
            // therefore go round the centre in order and the outline is star-shaped and simple.
            double angle = 2.0 * std::numbers::pi * (i + 0.7 * (unit(random) - 0.5)) / n;
            double radius = minRadius + (maxRadius - minRadius) * unit(random);
            vertices.emplace_back(centre + QVVector2 {radius * std::cos(angle), radius * std::sin(angle)});
        }
        // Odd trials are reversed to clockwise, so both windings are covered.
        bool clockwise = trial % 2 == 1;
        if (clockwise)
            std::reverse(vertices.begin(), vertices.end());

        KTPolygon p(vertices);
        // Printed with every failure inside this loop pass, with the trial number and the full
        // outline.
        SCOPED_TRACE(::testing::Message() << "trial " << trial << ": " << p);
        ASSERT_TRUE(p.polygonIsSimple());
        EXPECT_EQ(p.verticesHaveCounterClockwiseDirection(), !clockwise);
        // n - 2 is the ear count for a simple n-gon; ASSERT so the area sum below is not compared
        // against a partial set of ears.
        ASSERT_EQ(p.ears().size(), static_cast<std::size_t>(n - 2));
        double earArea = 0;
        for (const KTTriangle& ear : p.ears()) {
            double area = signedTriangleArea(ear);
            EXPECT_GT(area, 0.0) << ear;
            earArea += area;
            // The ear's centroid is strictly inside the ear, so it must also be inside the outline
            // by the independent crossing test.
            EXPECT_TRUE(crossingTestContains(vertices, ear.centroid())) << ear;
            EXPECT_TRUE(p.simplePolygonBoundsPointIncludingEdges(ear.centroid())) << ear;
        }
        // Relative tolerance, since areas here range over roughly two orders of magnitude.
        EXPECT_NEAR(earArea, p.area(), 1e-9 * p.area());

        // A quarter turn changes neither the simplicity nor the area.
        p.rotate(std::numbers::pi / 2, centre);
        EXPECT_TRUE(KTPolygon::polygonIsSimpleWithVertices(p.polygonVertices()));
        EXPECT_NEAR(KTPolygon::areaGivenKTVector2ArrayOfPolygonVertices(p.polygonVertices()), earArea, 1e-9 * earArea);
    }
}

// ---- The fast paths agree with the rules taken literally ----------------------------------------------

using KTPolygonReference::literalEars;

// Random outlines of every kind: corners on a coarse grid (so many are collinear, repeated or
// crossing), and star-shaped rooms.
std::vector<KTVector2> randomOutline(std::mt19937& random)
{
    // At most twelve sides keeps the literal reference triangulation affordable for thousands of
    // trials.
    std::uniform_int_distribution<int> sides(3, 12);
    std::uniform_int_distribution<int> grid(0, 4);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int n = sides(random);
    std::vector<KTVector2> vertices;
    // Draws from the shared engine, so the sequence of outlines depends on the order of every call
    // made with it.
    if (random() % 2 == 0) {
        for (int i = 0; i < n; ++i)
            vertices.emplace_back(0.5 * grid(random), 0.5 * grid(random));
    } else {
        for (int i = 0; i < n; ++i) {
            // Jitter of up to half a step keeps the angles increasing, so this branch yields
            // star-shaped outlines about the origin.
            double angle = 2.0 * std::numbers::pi * (i + 0.5 * unit(random)) / n;
            double radius = 1.0 + 3.0 * unit(random);
            vertices.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
        }
    }
    return vertices;
}

TEST(KTPolygon, EarClippingAgreesWithTheLiteralRuleOnRandomOutlines)
{
    std::mt19937 random(4242);
    int succeeded = 0;
    int failed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<KTVector2> vertices = randomOutline(random);
        // The reference applies the ear rules literally; both must agree on success or failure and
        // then on every ear.
        auto expected = literalEars(vertices);
        auto actual = KTPolygon::createEarsWithPolygonVertices(vertices);
        ASSERT_EQ(actual.has_value(), expected.has_value()) << "trial " << trial << ": " << KTPolygon(vertices);
        if (!expected) {
            ++failed;
            continue;
        }
        ++succeeded;
        ASSERT_EQ(actual->size(), expected->size());
        for (std::size_t i = 0; i < expected->size(); ++i)
            ASSERT_TRUE(near((*actual)[i], (*expected)[i], 0.0)) << "trial " << trial << " ear " << i;
    }
    // Recorded in the test report so the split between the two outcomes can be seen.
    RecordProperty("outlinesWithEars", succeeded);
    RecordProperty("outlinesWithoutEars", failed);
    // Both outcomes must be well represented for the comparison to mean something.
    EXPECT_GT(succeeded, 500);
    EXPECT_GT(failed, 500);
}

TEST(KTPolygon, OverlapAgreesWithComparingEveryPairOfEars)
{
    std::mt19937 random(777);
    std::uniform_real_distribution<double> shift(-6.0, 6.0);
    int overlapping = 0;
    int apart = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // Each call to randomOutline draws from the same engine, so a and b differ.
        KTPolygon a(randomOutline(random));
        KTPolygon b(randomOutline(random));
        // Half the moves keep the grid, so that edges coincide and corners touch.
        QVVector2 offset {shift(random), shift(random)};
        if (trial % 2 == 0)
            offset = {std::round(offset.x * 2) / 2, std::round(offset.y * 2) / 2};
        b.move(offset);
        // Non-simple outlines have no ears and the query answers false with a warning, so they are
        // left out.
        if (!a.polygonIsSimple() || !b.polygonIsSimple())
            continue;
        bool expected = false;
        for (const KTTriangle& earA : a.ears())
            for (const KTTriangle& earB : b.ears())
                expected = expected || earA.overlapsTriangle(earB, true);
        ASSERT_EQ(a.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(b), expected) << a << " and " << b;
        (expected ? overlapping : apart)++;
    }
    RecordProperty("overlappingPairs", overlapping);
    RecordProperty("separatePairs", apart);
    EXPECT_GT(overlapping, 100);
    EXPECT_GT(apart, 100);
}

// ---- Measures ---------------------------------------------------------------------------------------

TEST(KTPolygon, MeasuresSignedAreaCentroidAndDirection)
{
    KTPolygon ccw = unitSquareAt(0, 0);
    EXPECT_DOUBLE_EQ(ccw.signedArea(), 1.0);
    EXPECT_TRUE(near(ccw.centroid(), {0.5, 0.5}));
    EXPECT_TRUE(ccw.verticesHaveCounterClockwiseDirection());

    // The same square listed clockwise: signed area flips to -1 while area() stays 1.
    KTPolygon cw = polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    EXPECT_DOUBLE_EQ(cw.signedArea(), -1.0);
    EXPECT_DOUBLE_EQ(cw.area(), 1.0);
    EXPECT_TRUE(near(cw.centroid(), {0.5, 0.5}));
    EXPECT_FALSE(cw.verticesHaveCounterClockwiseDirection());

    // The area centroid, not the vertex mean: the extra vertex pulls the mean but not the centroid.
    KTPolygon straight = polygon({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(near(straight.centroid(), {0.5, 0.5}));
    // Without area, the mean of the vertices.
    KTPolygon flat = polygon({{0, 0}, {3, 0}, {6, 0}});
    EXPECT_TRUE(near(flat.centroid(), {3, 0}));
}

TEST(KTPolygon, NewAndEmptiedPolygonsHaveTheirNeutralState)
{
    // A default polygon has an empty rect rather than none, counts as counter-clockwise, and has
    // no ears.
    KTPolygon fresh;
    EXPECT_TRUE(fresh.boundingRect().has_value());
    EXPECT_TRUE(fresh.boundingRect()->isEmpty());
    EXPECT_TRUE(fresh.verticesHaveCounterClockwiseDirection());
    EXPECT_FALSE(fresh.earsCreatedSuccessfully());
    EXPECT_EQ(fresh.centroid(), (QVVector2 {0, 0}));

    KTPolygon emptied = unitSquareAt(3, 3);
    // Removing every vertex leaves no bounding rect at all, unlike the default polygon.
    emptied.removeAllVertices();
    EXPECT_FALSE(emptied.boundingRect().has_value());
    EXPECT_TRUE(emptied.ears().empty());
    EXPECT_EQ(emptied.signedArea(), 0.0);
    EXPECT_EQ(emptied.centroid(), (QVVector2 {0, 0}));
    EXPECT_TRUE(emptied.bezierPath().isEmpty());
}

TEST(KTPolygon, RegularPolygonNeedsThreeSides)
{
    std::optional<KTPolygon> none;
    // Two sides are refused: the exact warning text is printed and no polygon is returned.
    EXPECT_EQ(captureStdout([&] { none = KTPolygon::asRegularPolygonWithNumberOfSides(2, 1, {0, 0}, 0); }),
              "WARNING: Can not create regular polygon - need at least 3 sides.");
    EXPECT_FALSE(none.has_value());

    // Four sides of radius 1 about the origin at angle 0 put the first vertex on the +x axis and
    // go counter-clockwise.
    auto square = KTPolygon::asRegularPolygonWithNumberOfSides(4, 1, {0, 0}, 0);
    ASSERT_TRUE(square.has_value());
    EXPECT_TRUE(near(*square, polygon({{1, 0}, {0, 1}, {-1, 0}, {0, -1}})));
    EXPECT_TRUE(square->polygonIsSimple());
}

// ---- Containment and overlap ------------------------------------------------------------------------

struct OverlapRow {
    std::string name;
    // Lower-left corner of the second unit square; the first always sits at the origin.
    QVVector2 otherSquareOrigin;
    bool overlaps;
};

void PrintTo(const OverlapRow& row, std::ostream* out) { *out << row.name; }

class KTPolygonOverlap : public ::testing::TestWithParam<OverlapRow> {};

TEST_P(KTPolygonOverlap, UnitSquares)
{
    KTPolygon left = unitSquareAt(0, 0);
    KTPolygon right = unitSquareAt(GetParam().otherSquareOrigin.x, GetParam().otherSquareOrigin.y);
    // Checked both ways round, so the overlap test must be symmetric.
    EXPECT_EQ(left.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(right), GetParam().overlaps);
    EXPECT_EQ(right.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(left), GetParam().overlaps);
}

INSTANTIATE_TEST_SUITE_P(Squares, KTPolygonOverlap,
                         ::testing::Values(OverlapRow {"SharingAnEdge", {1, 0}, false},
                                           OverlapRow {"ShiftedInByHalfAMillimetre", {0.9995, 0}, false},
                                           OverlapRow {"ShiftedInByOneCentimetre", {0.99, 0}, true},
                                           OverlapRow {"TouchingAtACorner", {1, 1}, false},
                                           OverlapRow {"Apart", {3, 0.5}, false},
                                           OverlapRow {"Coinciding", {0, 0}, true},
                                           OverlapRow {"OverlappingDiagonally", {0.5, 0.5}, true}),
                         [](const auto& info) { return info.param.name; });

TEST(KTPolygon, OverlapWithAPolygonInsideTheOther)
{
    // The cupboard lies wholly inside the room, with no edges touching.
    KTPolygon room(CGRect {{0, 0}, {4, 4}});
    KTPolygon cupboard(CGRect {{1, 1}, {0.5, 0.5}});
    // Overlap still holds even though no edges of the two outlines cross.
    EXPECT_TRUE(room.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(cupboard));
    EXPECT_TRUE(cupboard.allVerticesLieWithinOrOnPolygon(room));
    // The room's corners lie outside the cupboard, so the containment test is not symmetric.
    EXPECT_FALSE(room.allVerticesLieWithinOrOnPolygon(cupboard));
}

struct PointRow {
    std::string name;
    QVVector2 point;
    // Expected from simplePolygonBoundsPointIncludingEdges, the ear-based test.
    bool boundedIncludingEdges;
    // Expected from convexPolygonBoundsPointExcludingEdges.
    bool convexBoundedExcludingEdges;
};

void PrintTo(const PointRow& row, std::ostream* out) { *out << row.name; }

class KTPolygonPointBounds : public ::testing::TestWithParam<PointRow> {};

TEST_P(KTPolygonPointBounds, UnitSquare)
{
    KTPolygon square = unitSquareAt(0, 0);
    EXPECT_EQ(square.simplePolygonBoundsPointIncludingEdges(GetParam().point), GetParam().boundedIncludingEdges);
    EXPECT_EQ(square.convexPolygonBoundsPointExcludingEdges(GetParam().point), GetParam().convexBoundedExcludingEdges);
}

INSTANTIATE_TEST_SUITE_P(Points, KTPolygonPointBounds,
                         ::testing::Values(PointRow {"Inside", {0.5, 0.25}, true, true},
                                           PointRow {"HalfAMillimetreOutsideAnEdge", {1.0005, 0.5}, true, false},
                                           PointRow {"OneCentimetreOutsideAnEdge", {1.01, 0.5}, false, false},
                                           PointRow {"OnAnEdge", {0.5, 0}, true, false},
                                           PointRow {"AtACorner", {1, 1}, true, false},
                                           PointRow {"OnTheDiagonalBetweenEars", {0.5, 0.5}, true, true},
                                           PointRow {"FarAway", {10, 10}, false, false},
                                           PointRow {"NotANumber", {std::nan(""), 0.5}, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST(KTPolygon, EarQueriesWithoutEarsWarnAndAnswerFalse)
{
    KTPolygon bowTie = polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    // Each ear-based query prints its own exact warning when there are no ears.
    EXPECT_EQ(captureStdout([&] { EXPECT_FALSE(bowTie.simplePolygonBoundsPointIncludingEdges({0.5, 0.2})); }),
              "WARNING: No ears exist, cannot check if the point is bounded by the simple polygon.");
    EXPECT_EQ(captureStdout([&] {
                  EXPECT_FALSE(bowTie.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(unitSquareAt(0, 0)));
              }),
              "WARNING: No ears exist, cannot check if the polygon's overlap.");
    // Outside the rectangle the answer comes before the ears are needed.
    EXPECT_EQ(captureStdout([&] { EXPECT_FALSE(bowTie.simplePolygonBoundsPointIncludingEdges({5, 5})); }), "");
}

TEST(KTPolygon, ConvexOverlapOfEmptyListsWarns)
{
    std::vector<KTVector2> square = points({{0, 0}, {1, 0}, {1, 1}});
    // An empty first list is refused with a warning and answers false, whatever the second list
    // holds.
    EXPECT_EQ(
        captureStdout([&] { EXPECT_FALSE(KTPolygon::convexPolygonsOverlapGivenKTVector2Array({}, square, true)); }),
        "WARNING: Cannot test if the convex polygons overlap as there are no vertices.");
}

TEST(KTPolygon, ProjectsPointsOntoTheNearestEdgeOrKeepsThemInside)
{
    // A 2 by 2 square at the origin.
    KTPolygon square(CGRect {{0, 0}, {2, 2}});
    // (1, 2.5) is 0.5 above the top edge, so it drops straight onto it at (1, 2).
    EXPECT_TRUE(near(square.projectPointOntoNearestPolygonEdge({1, 2.5}), KTVector2(1, 2)));
    // Even from inside, this projection goes onto the nearest edge: the bottom edge, 0.4 away.
    EXPECT_TRUE(near(square.projectPointOntoNearestPolygonEdge({1, 0.4}), KTVector2(1, 0)));
    // An inside point is kept as it is; (3, 3) outside goes to the nearest boundary point, the
    // corner (2, 2).
    EXPECT_TRUE(near(square.projectPointIntoPolygonOrOnNearestPolygonEdge({1, 0.4}), KTVector2(1, 0.4)));
    EXPECT_TRUE(near(square.projectPointIntoPolygonOrOnNearestPolygonEdge({3, 3}), KTVector2(2, 2)));
    // With no vertices the projection answers the origin.
    EXPECT_TRUE(near(KTPolygon().projectPointOntoNearestPolygonEdge({3, 3}), KTVector2(0, 0)));
}

// ---- Changes keep the derived fields in step ---------------------------------------------------------

TEST(KTPolygon, MovedAndRotatedEarsMatchAFreshTriangulation)
{
    // The L shape; the move and the turn are done after the ears were made at construction or on
    // first use.
    std::vector<KTVector2> lShape = points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    KTPolygon moved(lShape);
    moved.move({3.5, -1.25});
    KTPolygon rotated(lShape);
    rotated.rotate(0.3, {1, 1});

    for (const KTPolygon* changed : {&moved, &rotated}) {
        // A fresh polygon is triangulated from the edited vertices, so its ears are the reference.
        KTPolygon fresh(changed->polygonVertices());
        ASSERT_EQ(changed->ears().size(), fresh.ears().size());
        for (std::size_t i = 0; i < fresh.ears().size(); ++i) {
            EXPECT_TRUE(near(changed->ears()[i], fresh.ears()[i], 1e-9));
            // The ears' cached bounding rects must follow the moved corners as well.
            EXPECT_TRUE(near(changed->ears()[i].boundingRect(), fresh.ears()[i].boundingRect(), 1e-9));
        }
        EXPECT_TRUE(near(*changed->boundingRect(), *fresh.boundingRect(), 1e-9));
        EXPECT_TRUE(near(changed->centroid(), fresh.centroid(), 1e-9));
        EXPECT_NEAR(changed->signedArea(), fresh.signedArea(), 1e-9);
    }
}

// The ears are made when first asked for. An outline moved or turned before that must end with the
// very ears it would have had if they had been made at the edit and moved with it, bit for bit.
TEST(KTPolygon, EarsAskedForAfterAMoveAreTheEarsOfTheEdit)
{
    const std::vector<KTVector2> outline =
        points({{0.1, 0.3}, {2.7, 0.1}, {2.9, 1.3}, {1.1, 1.7}, {1.3, 2.9}, {0.2, 2.3}});
    // Each row names an edit and applies it to the polygon given.
    const struct {
        const char* name;
        std::function<void(KTPolygon&)> change;
    } rows[] = {
        {"moved", [](KTPolygon& p) { p.move({3.3, -1.7}); }},
        {"turned about the origin", [](KTPolygon& p) { p.rotate(0.3); }},
        {"turned about a point", [](KTPolygon& p) { p.rotate(0.7, {1.1, 0.9}); }},
        {"centroid moved", [](KTPolygon& p) { p.moveCentroidToPosition({-4.1, 7.3}); }},
    };
    // Exact equality, not a tolerance, because the ears must match bit for bit.
    const auto sameBits = [](const KTVector2& a, const KTVector2& b) { return a.x() == b.x() && a.y() == b.y(); };
    for (const auto& row : rows) {
        KTPolygon early(outline);
        // Calling ears() makes them now, before the edit; late only gets its ears after the edit.
        ASSERT_FALSE(early.ears().empty()) << row.name;
        row.change(early);
        KTPolygon late(outline);
        row.change(late);
        // Both copies must agree on whether triangulation succeeded, not only on the ears.
        EXPECT_EQ(late.earsCreatedSuccessfully(), early.earsCreatedSuccessfully()) << row.name;
        ASSERT_EQ(late.ears().size(), early.ears().size()) << row.name;
        for (std::size_t i = 0; i < early.ears().size(); ++i) {
            const KTTriangle& a = early.ears()[i];
            const KTTriangle& b = late.ears()[i];
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_TRUE(sameBits(a.triangleVertices()[c], b.triangleVertices()[c])) << row.name << " ear " << i;
            EXPECT_TRUE(sameBits(a.centroid(), b.centroid())) << row.name << " ear " << i;
            // Two of the four bounds of each ear's cached rect, compared exactly.
            EXPECT_EQ(a.boundingRect().xMin(), b.boundingRect().xMin()) << row.name << " ear " << i;
            EXPECT_EQ(a.boundingRect().yMax(), b.boundingRect().yMax()) << row.name << " ear " << i;
        }
    }
}

TEST(KTPolygon, ScalingAndReflectingRecomputeDirectionAndEars)
{
    KTPolygon square = unitSquareAt(0, 0);
    // Scaling x by -2 about the origin mirrors the square to x in [-2, 0] and doubles its area, so
    // winding and sign flip: signed area -2.
    square.scaleV2({-2, 1}, {0, 0});
    EXPECT_FALSE(square.verticesHaveCounterClockwiseDirection());
    EXPECT_DOUBLE_EQ(square.signedArea(), -2.0);
    // Still simple after the mirror, which needs ears made for the new, clockwise order.
    EXPECT_TRUE(square.polygonIsSimple());

    KTPolygon mirrored = unitSquareAt(1, 0);
    // The line through (0, 0) and (0, 1) is the y axis, so x maps to -x: the square at x in [1, 2]
    // ends up at x in [-2, -1].
    mirrored.reflectAboutLine(KTPointLine(KTVector2(0, 0), KTVector2(0, 1)));
    EXPECT_TRUE(near(mirrored, polygon({{-1, 0}, {-2, 0}, {-2, 1}, {-1, 1}})));
    EXPECT_FALSE(mirrored.verticesHaveCounterClockwiseDirection());

    KTPolygon grown = unitSquareAt(0, 0);
    // Centroid (0.5, 0.5) stays put while the half-width 0.5 grows to 1.5, giving bounds -1 to 2
    // on each axis.
    grown.scaleAboutCentroid(3);
    EXPECT_TRUE(near(*grown.boundingRect(), KTBoundingRect(QVVector2 {-1, -1}, QVVector2 {2, 2})));
    // Afterwards the centroid must land exactly on the target, within near's default tolerance.
    grown.moveCentroidToPosition({10, 10});
    EXPECT_TRUE(near(grown.centroid(), {10, 10}));
}

// ---- Vertex editing and clean-up --------------------------------------------------------------------

TEST(KTPolygon, InsertsAVertexOnlyInsideAnEdge)
{
    KTPolygon square = unitSquareAt(0, 0);
    // (1, 0.5) lies inside edge 1, so it goes in after (1, 0).
    EXPECT_TRUE(square.attemptToInsertVertexOnPolygonEdge({1, 0.5}));
    EXPECT_TRUE(near(square, polygon({{0, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0, 1}})));
    EXPECT_TRUE(square.attemptToInsertVertexOnPolygonEdge({0, 0.25})); // on the closing edge: appended
    // Index -1 means the last vertex, so the point on the closing edge was appended at the end.
    EXPECT_TRUE(near(*square.vertexAtUnregulatedIndex(-1), KTVector2(0, 0.25)));
    EXPECT_FALSE(square.attemptToInsertVertexOnPolygonEdge({1, 1}));   // a vertex, not inside an edge
    // The square's centre lies on no edge, so nothing is inserted.
    EXPECT_FALSE(square.attemptToInsertVertexOnPolygonEdge({0.5, 0.5}));
    // Four corners plus the two accepted insertions.
    EXPECT_EQ(square.numberOfSides(), 6);
    EXPECT_TRUE(square.polygonIsSimple());

    // 0.0004 from the inserted vertex (1, 0.5) is close enough to remove it; the centre matches no
    // vertex.
    EXPECT_TRUE(square.attemptToRemoveVertexAtPoint({1.0004, 0.5}));
    EXPECT_FALSE(square.attemptToRemoveVertexAtPoint({0.5, 0.5}));
    EXPECT_EQ(square.numberOfSides(), 5);
}

TEST(KTPolygon, ForcedEditsKeepIndicesInRange)
{
    KTPolygon triangle = polygon({{0, 0}, {2, 0}, {0, 2}});
    // Index 99 is past the end of three vertices, so the vertex is appended at index 3.
    triangle.forcedInsertOfVertex({2, 2}, 99);
    EXPECT_TRUE(near(*triangle.vertexAtUnregulatedIndex(3), KTVector2(2, 2)));
    // A negative index puts the vertex first, giving (-1,-1), (0,0), (2,0), (0,2), (2,2).
    triangle.forcedInsertOfVertex({-1, -1}, -5);
    EXPECT_TRUE(near(*triangle.vertexAtUnregulatedIndex(0), KTVector2(-1, -1)));
    // 7 is out of range for five vertices and removes nothing, so five sides remain.
    triangle.forcedRemovalOfVertexAtIndex(7);
    EXPECT_EQ(triangle.numberOfSides(), 5);
    triangle.forcedRemovalOfVertexAtIndex(0);
    // After index 0 goes, four vertices remain and -2 wraps to index 2; the second argument is an
    // offset added to the vertex.
    triangle.moveVertexAtUnregulatedIndex(-2, {0, 1}); // (0, 2) becomes (0, 3)
    EXPECT_TRUE(near(*triangle.vertexAtUnregulatedIndex(2), KTVector2(0, 3)));
    // The bounding rect is updated after a single-vertex move.
    EXPECT_DOUBLE_EQ(triangle.boundingRect()->yMax(), 3.0);
}

TEST(KTPolygon, VertexAccessWithoutVerticesWarns)
{
    KTPolygon empty;
    // Index access on an empty polygon warns and answers nullptr.
    EXPECT_EQ(captureStdout([&] { EXPECT_EQ(empty.vertexAtUnregulatedIndex(3), nullptr); }),
              "WARNING: Cannot edit vertex, not vertices exist.");
    EXPECT_EQ(captureStdout([&] { empty.moveVertexAtUnregulatedIndex(0, {1, 1}); }),
              "WARNING: Cannot edit vertex, not vertices exist.");
    EXPECT_EQ(empty.nearestVertexToPoint({1, 1}), nullptr);
    EXPECT_FALSE(empty.copyOfNearestVertexToPoint({1, 1}).has_value());
    // Without vertices these answer 0, nullptr or nothing instead of warning.
    EXPECT_EQ(empty.indexOfNearestVertexToPoint({1, 1}), 0);
    EXPECT_EQ(empty.lengthOfEdgeAtStartingIndex(4), 0.0);
}

struct CleanUpRow {
    std::string name;
    // A pointer to a non-const member returning whether anything was removed, so one test body can
    // drive every clean-up method.
    bool (KTPolygon::*operation)();
    std::vector<KTVector2> before;
    std::vector<KTVector2> after;
};

void PrintTo(const CleanUpRow& row, std::ostream* out) { *out << row.name; }

class KTPolygonCleanUp : public ::testing::TestWithParam<CleanUpRow> {};

TEST_P(KTPolygonCleanUp, RemovesExactlyTheRedundantVertices)
{
    const CleanUpRow& row = GetParam();
    KTPolygon p(row.before);
    // Calls the chosen member through the pointer on this polygon.
    bool changed = (p.*row.operation)();
    // The returned flag must be true exactly when the vertex count changed.
    EXPECT_EQ(changed, row.before.size() != row.after.size());
    EXPECT_TRUE(near(p, KTPolygon(row.after)));
    EXPECT_EQ(p.polygonIsSimple(), KTPolygon(row.after).polygonIsSimple()); // recomputed
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, KTPolygonCleanUp,
    ::testing::Values(
        CleanUpRow {"CollinearEdgeWhereTheOutlineTurnsBack", &KTPolygon::removeCollinearEdgeCausingVertices,
                    points({{0, 0}, {2, 0}, {1, 0}, {1, 1}}), points({{0, 0}, {1, 0}, {1, 1}})},
        CleanUpRow {"CollinearEdgeKeepsStraightVertices", &KTPolygon::removeCollinearEdgeCausingVertices,
                    points({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}}), points({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}})},
        CleanUpRow {"StraightVertex", &KTPolygon::removeAllStraightVertices,
                    points({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}), points({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
        CleanUpRow {"StraightVertexAtTheStart", &KTPolygon::removeAllStraightVertices,
                    points({{0.5, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), points({{1, 0}, {1, 1}, {0, 1}, {0, 0}})},
        CleanUpRow {"NoStraightVertex", &KTPolygon::removeAllStraightVertices, points({{0, 0}, {1, 0}, {1, 1}}),
                    points({{0, 0}, {1, 0}, {1, 1}})},
        CleanUpRow {"AdjacentDuplicates", &KTPolygon::removeAdjacentDuplicateVertices,
                    points({{0, 0}, {1, 0}, {1.0005, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 1}}),
                    points({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
        CleanUpRow {"LastEqualToFirstRemovesTheFirst", &KTPolygon::removeAdjacentDuplicateVertices,
                    points({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), points({{1, 0}, {1, 1}, {0, 0}})},
        CleanUpRow {"SeveralAtTheEndEqualToTheFirst", &KTPolygon::removeAdjacentDuplicateVertices,
                    points({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {0, 0}}), points({{1, 0}, {1, 1}, {0, 0}})},
        CleanUpRow {"AllVerticesEqualLeavesOne", &KTPolygon::removeAdjacentDuplicateVertices,
                    points({{2, 2}, {2, 2}, {2, 2}}), points({{2, 2}})},
        CleanUpRow {"NonAdjacentDuplicatesStay", &KTPolygon::removeAdjacentDuplicateVertices,
                    points({{0, 0}, {1, 0}, {0, 0}, {0, 1}}), points({{0, 0}, {1, 0}, {0, 0}, {0, 1}})},
        CleanUpRow {"AllDuplicates", &KTPolygon::removeAllDuplicateVertices,
                    points({{0, 0}, {1, 0}, {0, 0.0002}, {1, 1}, {1, 0}, {0, 1}}),
                    points({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}),
    [](const auto& info) { return info.param.name; });

TEST(KTPolygon, AngleAtVertexIsPIForStraightAndReversingVertices)
{
    // At (3, 1) both neighbours, (2, 1) and (2.5, 1), lie to its left, so the outline reverses
    // there.
    KTPolygon p = polygon({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {2.5, 1}, {2.5, 2}});
    EXPECT_TRUE(p.angleAtVertexIsPI({1, 0}));   // runs straight on
    EXPECT_TRUE(p.angleAtVertexIsPI({3, 1}));   // turns straight back
    EXPECT_FALSE(p.angleAtVertexIsPI({2, 0}));  // a corner
    EXPECT_FALSE(p.angleAtVertexIsPI({7, 7}));  // no such vertex
    // (1, 0) appears twice in a row, so one of its neighbours is itself and no angle is defined.
    KTPolygon repeated = polygon({{0, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 1}});
    EXPECT_FALSE(repeated.angleAtVertexIsPI({1, 0})); // its neighbour equals it
}

// ---- Edges ------------------------------------------------------------------------------------------

TEST(KTPolygon, EdgeTangentsFollowTheDirectionAskedFor)
{
    KTPolygon ccw = unitSquareAt(0, 0);
    KTPolygon cw = polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Edge 0 of the counter-clockwise square runs from (0, 0) to (1, 0), angle 0.
    EXPECT_NEAR(ccw.angleOfLineToNextVertexFromVertexWithIndex(0), 0.0, 1e-6);
    // Index 5 wraps to edge 1, which runs up from (1, 0) to (1, 1): pi/2.
    EXPECT_NEAR(ccw.angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(5), std::numbers::pi / 2, 1e-6);
    // Asked for clockwise, the same edge 0 is taken in reverse, pointing along -x: pi.
    EXPECT_NEAR(ccw.angleOfEdgeTangentWithClockwiseDirectionAtStartingIndex(0), std::numbers::pi, 1e-6);
    // Edge 0 of the clockwise square runs up (+pi/2); counter-clockwise it runs down.
    EXPECT_NEAR(cw.angleOfEdgeTangentWithClockwiseDirectionAtStartingIndex(0), std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(cw.angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(0), -std::numbers::pi / 2, 1e-6);

    EXPECT_TRUE(near(ccw.midpointOfEdgeAtStartingIndex(3), KTVector2(0, 0.5)));
    // t = 0.25 along edge 1, from (1, 0) to (1, 1), gives (1, 0.25).
    EXPECT_TRUE(near(ccw.normalisedEdgePoint(0.25, 1), KTVector2(1, 0.25)));
    // Index -1 is the closing edge, from the last vertex back to the first.
    EXPECT_TRUE(near(ccw.lineOfEdgeAtStartingIndex(-1), KTPointLine(KTVector2(0, 1), KTVector2(0, 0))));
    // The second edge of a 3 by 4 rect is its right side, 4 long.
    EXPECT_DOUBLE_EQ(KTPolygon(CGRect {{0, 0}, {3, 4}}).lengthOfEdgeAtStartingIndex(1), 4.0);
}

TEST(KTPolygon, ConvertsPointsToEdgeCoordinates)
{
    KTPolygon rect(CGRect {{0, 0}, {4, 2}});
    double t = -1;
    std::int64_t edge = -1;
    // Edge 1 of the 4 by 2 rect runs from (4, 0) to (4, 2); (4, 0.5) lies 0.5 of its 2 along, so t
    // = 0.25.
    EXPECT_TRUE(rect.attemptToConvertPointToEdgeCoordinates({4, 0.5}, t, edge));
    EXPECT_EQ(edge, 1);
    EXPECT_NEAR(t, 0.25, 1e-6);
    // (0, 0) is the start of edge 0 and is reported as edge 0 with t = 0.
    EXPECT_TRUE(rect.attemptToConvertPointToEdgeCoordinates({0, 0}, t, edge)); // ends included
    EXPECT_EQ(edge, 0);
    EXPECT_NEAR(t, 0.0, 1e-6);

    t = -1;
    edge = -1;
    // (2, 1) is the rect's centre, on no edge; the call answers false and leaves both outputs
    // untouched.
    EXPECT_FALSE(rect.attemptToConvertPointToEdgeCoordinates({2, 1}, t, edge));
    EXPECT_EQ(t, -1); // nothing stored
    EXPECT_EQ(edge, -1);

    // A zero-length edge only passes through its own end: t is 0, not 0/0.
    KTPolygon repeated = polygon({{0, 0}, {0, 0}, {1, 0}, {0, 1}});
    EXPECT_TRUE(repeated.attemptToConvertPointToEdgeCoordinates({0, 0}, t, edge));
    EXPECT_EQ(edge, 0);
    EXPECT_EQ(t, 0.0);
}

TEST(KTPolygon, SmallQueries)
{
    // Vertices (2, 1), (6, 1), (6, 3), (2, 3).
    KTPolygon rect(CGRect {{2, 1}, {4, 2}});
    // Vertex 2, (6, 3), is the top-right corner of the bounding rect, so its normalised position
    // is (1, 1).
    EXPECT_TRUE(near(rect.normalisedBoundingRectPointOfVertexAtIndex(2), KTVector2(1, 1)));
    // A point 0.0005 from a vertex still counts as that vertex; 0.01 away does not.
    EXPECT_TRUE(rect.containsVertex({6.0005, 3}));
    EXPECT_FALSE(rect.containsVertex({6.01, 3}));
    EXPECT_EQ(rect.indexOfNearestVertexToPoint({5, 5}), 2);
    EXPECT_TRUE(near(*rect.copyOfNearestVertexToPoint({0, 0}), KTVector2(2, 1)));
    // -3 wraps to index 1 of four, (6, 1).
    EXPECT_EQ(rect.vertexPositionAtUnregulatedIndex(-3), (QVVector2 {6, 1}));
    // Seeding the library's random source makes the random edge points the same on every run.
    KTRandom::seed(5);
    for (int i = 0; i < 50; ++i)
        EXPECT_GE(rect.indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(rect.randomEdgePoint(), true), 0);
    // Scaled about the origin, not the centroid: (2, 1) goes to (1, 0.5) and (6, 3) to (3, 1.5),
    // and the area 8 becomes 2.
    rect.scale(0.5);
    EXPECT_TRUE(near(*rect.boundingRect(), KTBoundingRect(QVVector2 {1, 0.5}, QVVector2 {3, 1.5})));
    EXPECT_DOUBLE_EQ(rect.area(), 2.0);
}

// ---- Storage ----------------------------------------------------------------------------------------

TEST(KTPolygon, DictionaryFormRoundTripsAndToleratesAMissingKey)
{
    // 2.123456789 checks that stored coordinates survive the round trip at full precision.
    KTPolygon lShape = polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2.123456789}});
    KTPlistDictionary dictionary = lShape.dictionaryCopy();
    // Only the vertex array is stored; the ears and other derived values are not.
    ASSERT_EQ(dictionary.size(), 1u);
    ASSERT_NE(dictionary.array("PolygonVertices"), nullptr);
    ASSERT_EQ(dictionary.array("PolygonVertices")->size(), 6u);

    KTPolygon loaded(&dictionary);
    // Tolerance 0.0: the loaded outline must be identical, and it triangulates again into the L's
    // four ears.
    EXPECT_TRUE(near(loaded, lShape, 0.0));
    EXPECT_EQ(loaded.ears().size(), 4u);

    KTPlistDictionary empty;
    // A dictionary without the key, and no dictionary at all, both load as a polygon without
    // vertices.
    EXPECT_EQ(KTPolygon(&empty).numberOfSides(), 0);
    EXPECT_EQ(KTPolygon(nullptr).numberOfSides(), 0);
}

TEST(KTPolygon, BezierPathIsTheClosedOutline)
{
    KTBezierPath path = unitSquareAt(0, 0).bezierPath();
    // Four corners give five elements, starting with a MoveTo and ending with Close; element 3
    // holds the fourth corner, (0, 1).
    ASSERT_EQ(path.elements().size(), 5u);
    EXPECT_EQ(path.elements()[0].kind, KTBezierPath::ElementKind::MoveTo);
    EXPECT_EQ(path.elements()[3].point, (QVVector2 {0, 1}));
    EXPECT_EQ(path.elements()[4].kind, KTBezierPath::ElementKind::Close);
}

// ---- Bad input --------------------------------------------------------------------------------------

struct BadInputRow {
    std::string name;
    std::vector<KTVector2> vertices;
    // Expected from the instance's own simplicity flag.
    bool simple;
    // Expected from the static check, which normalises the outline's size first.
    bool simpleOnceNormalised; // polygonIsSimpleWithVertices
};

class KTPolygonBadInput : public ::testing::TestWithParam<BadInputRow> {};

TEST_P(KTPolygonBadInput, NeitherCrashesNorPretends)
{
    KTPolygon p(GetParam().vertices);
    EXPECT_EQ(p.polygonIsSimple(), GetParam().simple);
    EXPECT_EQ(KTPolygon::polygonIsSimpleWithVertices(GetParam().vertices), GetParam().simpleOnceNormalised);
    // Start true so that the checks below only pass if the queries really answered false.
    bool bounds = true;
    bool overlaps = true;
    captureStdout([&] {
        bounds = p.simplePolygonBoundsPointIncludingEdges({0.5, 0.5});
        overlaps = p.simplePolygonOverlapsOtherSimplePolygonExcludingEdges(unitSquareAt(0, 0));
    });
    // Only non-simple rows are checked; a row that is simple could give either answer.
    if (!GetParam().simple) {
        EXPECT_FALSE(bounds);
        EXPECT_FALSE(overlaps);
    }
    // Every other change and query runs to an answer.
    captureStdout([&] {
        p.move({1, 1});
        p.rotate(0.5);
        p.scale(2);
        p.projectPointOntoNearestPolygonEdge({0, 0});
        p.removeAllStraightVertices();
        p.removeCollinearEdgeCausingVertices();
        p.removeAdjacentDuplicateVertices();
        p.randomEdgePoint();
    });
}

void PrintTo(const BadInputRow& row, std::ostream* out) { *out << row.name; }

// constexpr so they can be used directly in the rows below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct BadChangeRow {
    std::string name;
    std::function<void(KTPolygon&)> change;
};

void PrintTo(const BadChangeRow& row, std::ostream* out) { *out << row.name; }

class KTPolygonBadChange : public ::testing::TestWithParam<BadChangeRow> {};

// Each row applies an edit that must be refused; the room must stay identical in its stored
// vertices, ears and centroid.
TEST_P(KTPolygonBadChange, IsRefusedAndLeavesThePolygonAsItWas)
{
    KTPolygon room = polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // The dictionary holds the vertex array, so equality before and after compares every stored
    // coordinate.
    const KTPlistDictionary before = room.dictionaryCopy();
    // A copy, taken before the edit, to compare with the ears afterwards.
    const std::vector<KTTriangle> earsBefore = room.ears();
    GetParam().change(room);
    EXPECT_EQ(room.dictionaryCopy(), before);
    EXPECT_TRUE(room.polygonIsSimple());
    ASSERT_EQ(room.ears().size(), earsBefore.size());
    for (std::size_t i = 0; i < earsBefore.size(); ++i)
        EXPECT_TRUE(near(room.ears()[i], earsBefore[i], 0.0));
    // Compared with a fresh polygon of the same outline, so a stale cached centroid would also
    // fail.
    EXPECT_TRUE(near(room.centroid(), polygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).centroid(), 0.0));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KTPolygonBadChange,
    ::testing::Values(BadChangeRow {"MoveByNotANumber",
                                    [](KTPolygon& p) {
                                        p.move({std::nan(""), 0});
                                    }},
                      BadChangeRow {"MoveCentroidToInfinity",
                                    [](KTPolygon& p) {
                                        p.moveCentroidToPosition({1, INFINITY});
                                    }},
                      BadChangeRow {"RotateByNotANumber", [](KTPolygon& p) { p.rotate(std::nan("")); }},
                      BadChangeRow {"RotateAboutAnInfinitePivot",
                                    [](KTPolygon& p) {
                                        p.rotate(1.0, {INFINITY, 0});
                                    }},
                      BadChangeRow {"ScaleByInfinity", [](KTPolygon& p) { p.scaleAboutCentroid(INFINITY); }},
                      BadChangeRow {"ScaleV2ByNotANumber",
                                    [](KTPolygon& p) {
                                        p.scaleV2({1, std::nan("")});
                                    }},
                      BadChangeRow {"QuantiseToZero", [](KTPolygon& p) { p.quantiseVerticesWithRoundingFactor(0); }},
                      BadChangeRow {
                          "MirrorInAPoint",
                          [](KTPolygon& p) { p.reflectAboutLine(KTPointLine(KTVector2(1, 1), KTVector2(1, 1))); }},
                      BadChangeRow {"AddAVertexAtNotANumber",
                                    [](KTPolygon& p) {
                                        p.addVertexAtPoint({std::nan(""), 1});
                                    }},
                      BadChangeRow {"InsertAVertexAtInfinity",
                                    [](KTPolygon& p) {
                                        p.forcedInsertOfVertex({INFINITY, 1}, 2);
                                    }},
                      BadChangeRow {"InsertOnAnEdgeAtNotANumber",
                                    [](KTPolygon& p) {
                                        // Also checks that the attempt itself reports false, not
                                        // only that nothing changed.
                                        EXPECT_FALSE(p.attemptToInsertVertexOnPolygonEdge({std::nan(""), 0}));
                                    }},
                      BadChangeRow {"DragAVertexByNotANumber",
                                    [](KTPolygon& p) {
                                        // The offset's y is NaN, so the dragged vertex would
                                        // become NaN.
                                        p.moveVertexAtUnregulatedIndex(1, {0, std::nan("")});
                                    }}),
    [](const auto& info) { return info.param.name; });

// Defined after the test body; gtest registers the rows whatever the order of the definitions.
INSTANTIATE_TEST_SUITE_P(
    Coordinates, KTPolygonBadInput,
    ::testing::Values(BadInputRow {"NotANumber", points({{0, 0}, {1, 0}, {kNaN, 1}, {0, 1}}), false, false},
                      BadInputRow {"Infinite", points({{0, 0}, {kInfinity, 0}, {1, 1}, {0, 1}}), false, false},
                      BadInputRow {"NotANumberTriangle", points({{kNaN, 0}, {1, 0}, {0, 1}}), false, false},
                      // Areas overflow at this size; scaled down first, the outline is a square.
                      BadInputRow {"Huge", points({{0, 0}, {1e300, 0}, {1e300, 1e300}, {0, 1e300}}), false, true}),
    [](const auto& info) { return info.param.name; });

} // namespace
