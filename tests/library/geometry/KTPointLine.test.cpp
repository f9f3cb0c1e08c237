/*
 * Tests the two-point line type: the parallel test, intersection of infinite lines, length and
 * angle, projections, moving the ends, and dictionary storage with its registered factory.
 */
#include "library/geometry/KTPointLine.hpp"

#include "GeometryExpect.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace {

KTPointLine line(QVVector2 a, QVVector2 b) { return KTPointLine(KTVector2(a), KTVector2(b)); }

TEST(KTPointLine, ParallelWhenTheDirectionsCrossProductIsWithinTolerance)
{
    // The directions (1,0) and (1,0.0005) have a cross product of 0.0005, which is within
    // tolerance. The next pair's product of 0.01 is not.
    EXPECT_TRUE(line({0, 0}, {1, 0}).parallelWithLine(line({0, 1}, {1, 1.0005}))); // w = 0.0005
    EXPECT_FALSE(line({0, 0}, {1, 0}).parallelWithLine(line({0, 1}, {1, 1.01})));
    // The product is not normalised, so short lines count as parallel sooner: these are
    // perpendicular but only a centimetre long.
    EXPECT_TRUE(line({0, 0}, {0.01, 0}).parallelWithLine(line({0, 0}, {0, 0.01})));
}

TEST(KTPointLine, IntersectsInfiniteLines)
{
    auto crossing = line({0, 0}, {2, 2}).pointOfIntersectionWithLine(line({0, 2}, {2, 0}));
    ASSERT_TRUE(crossing.has_value());
    EXPECT_TRUE(near(*crossing, KTVector2(1, 1)));
    // Beyond the segments: the lines are infinite.
    auto beyond = KTPointLine::pointOfIntersectionBetweenLine1(line({0, 0}, {1, 0}), line({5, 1}, {5, 2}));
    ASSERT_TRUE(beyond.has_value());
    EXPECT_TRUE(near(*beyond, KTVector2(5, 0)));
    // The near-parallel pair yields no intersection, in line with the parallel test.
    EXPECT_FALSE(line({0, 0}, {1, 0}).pointOfIntersectionWithLine(line({0, 1}, {1, 1.0005})).has_value());
}

TEST(KTPointLine, MeasuresAndProjects)
{
    // Differences of 3 and 4 give a length of 5 and an angle of atan2(4, 3).
    KTPointLine l = line({1, 1}, {4, 5});
    EXPECT_DOUBLE_EQ(l.segmentLength(), 5);
    EXPECT_DOUBLE_EQ(l.segmentLengthSquared(), 25);
    EXPECT_TRUE(near(l.segmentCentre(), KTVector2(2.5, 3)));
    EXPECT_DOUBLE_EQ(l.angle(), std::atan2(4, 3));

    KTPointLine x = line({0, 0}, {2, 0});
    // The line projection of (3,1) lands at (3,0) beyond the end. The segment projection clamps it
    // to (2,0), giving a distance squared of 1 + 1 = 2.
    EXPECT_TRUE(near(x.lineProjectionOfPoint({3, 1}), KTVector2(3, 0)));
    EXPECT_TRUE(near(x.segmentProjectionOfPoint({3, 1}), KTVector2(2, 0)));
    EXPECT_DOUBLE_EQ(x.distanceFromLineToPoint({3, 1}), 1);
    EXPECT_DOUBLE_EQ(x.distanceSquaredFromSegmentToPoint({3, 1}), 2);
    // (1, 0.001) counts as on the segment. With the flag false, the end point (0,0) does not.
    EXPECT_TRUE(x.segmentPassesThroughPoint({1, 0.001}, false));
    EXPECT_FALSE(x.segmentPassesThroughPoint({0, 0}, false));
}

TEST(KTPointLine, MovingTheEndsTowardEachOtherShortensThenReverses)
{
    KTPointLine l = line({0, 0}, {4, 0});
    // Each end moves 1 inward to give (1,0)–(3,0). Moving 2 more makes them cross: 1 + 2 = 3 and 3
    // − 2 = 1.
    l.moveEachPointTowardTheOtherAlongLineByDistance(1);
    EXPECT_TRUE(near(l, line({1, 0}, {3, 0})));
    l.moveEachPointTowardTheOtherAlongLineByDistance(2); // 2d exceeds the length
    EXPECT_TRUE(near(l, line({3, 0}, {1, 0})));
    l.move({0, 2});
    EXPECT_TRUE(near(l, line({3, 2}, {1, 2})));
}

TEST(KTPointLine, DictionaryFormRoundTripsAndMissingPointsAreZero)
{
    KTPointLine l = line({1.5, -2}, {3, 4.25});
    // The points are stored as nested dictionaries under Point1 and Point2.
    KTPlistDictionary dictionary = l.dictionaryCopy();
    ASSERT_NE(dictionary.dictionary("Point1"), nullptr);
    EXPECT_TRUE(near(KTPointLine(&dictionary, nullptr), l, 0.0));

    dictionary.remove("Point2");
    // A missing Point2 reads as (0,0).
    EXPECT_TRUE(near(KTPointLine(&dictionary, nullptr), line({1.5, -2}, {0, 0}), 0.0));
    // The class is registered by name, so stored arrays can rebuild it.
    EXPECT_NE(KTDictionaryWritableClasses::factoryForClass("KTPointLine"), nullptr);

    // The setters copy coordinates; the line keeps its own points.
    KTVector2 outside(7, 7);
    // Moving outside after construction leaves copy's point1 at (7,7).
    KTPointLine copy(outside, outside);
    outside.move({1, 1});
    EXPECT_TRUE(near(copy.point1(), KTVector2(7, 7)));
}

} // namespace
