/*
 * Tests the ellipse type: points at parametric angles under rotation, moving and rotating about a
 * point, construction from a bounding rectangle, and conversion to a spline of four curves.
 */
#include "library/geometry/KTEllipse.hpp"

#include "GeometryExpect.hpp"
#include "library/geometry/KTSpline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(KTEllipse, PointsAtAngles)
{
    // For a circle of radius 2 centred at (1,1), angle π/2 gives (1,3).
    EXPECT_TRUE(near(KTEllipse::asCircleWithRadius(2, {1, 1}).ellipsePointAtAngle(kPi / 2), KTVector2(1, 3), 1e-12));
    // Angles are measured from the major axis, so angle 0 lands at (0,2) on the turned axis.
    KTEllipse upright({0, 0}, 2, 1, kPi / 2); // the major axis turned to +y
    EXPECT_TRUE(near(upright.ellipsePointAtAngle(0), KTVector2(0, 2), 1e-12));
    EXPECT_TRUE(near(upright.ellipsePointAtAngle(kPi / 2), KTVector2(-1, 0), 1e-12));
}

TEST(KTEllipse, MovesAndRotatesWithItsAxes)
{
    KTEllipse e({1, 0}, 2, 1);
    e.rotate(kPi / 2);
    EXPECT_TRUE(near(e, KTEllipse({0, 1}, 2, 1, kPi / 2), 1e-12));
    // Rotating about (0,2) by π/2 moves the centre from (0,1) to (1,2) and adds π/2 to the
    // rotation angle.
    e.rotate(kPi / 2, {0, 2});
    EXPECT_TRUE(near(e, KTEllipse({1, 2}, 2, 1, kPi), 1e-12));
    e.move({-1, 1});
    EXPECT_TRUE(near(e.centre(), KTVector2(0, 3), 1e-12));
}

TEST(KTEllipse, FillsABoundingRectangle)
{
    // A 4×2 rectangle gives centre (2,1) and semi-axes 2 and 1. The extra number becomes the
    // rotation.
    KTEllipse e(KTBoundingRect(QVVector2 {0, 0}, QVVector2 {4, 2}), 0.5);
    EXPECT_TRUE(near(e, KTEllipse({2, 1}, 2, 1, 0.5), 1e-12));
    EXPECT_TRUE(near(KTEllipse(3, 1), KTEllipse({0, 0}, 3, 1, 0), 0.0));
}

TEST(KTEllipse, SplineRepresentationFollowsTheEllipse)
{
    KTEllipse e({1, -1}, 3, 2, 0.3);
    KTSpline spline = e.splineRepresentation();
    ASSERT_EQ(spline.numberOfBeziers(), 4);
    // Each quarter passes exactly through the ellipse at its ends and thirds.
    for (int i = 0; i < 4; ++i)
        for (int third = 0; third <= 3; ++third) {
            // Quarter i spans t from i/4 to (i+1)/4, and its thirds match angle steps of π/6.
            double t = (i + third / 3.0) / 4.0;
            EXPECT_TRUE(near(KTVector2(spline.interpolatedValueContinuousAtT(t)),
                             e.ellipsePointAtAngle(i * kPi / 2 + third * kPi / 6), 1e-9))
                << i << " " << third;
        }
    // And stays within a few millimetres of a room-sized ellipse between them.
    for (double t = 0; t < 1; t += 0.01) {
        KTVector2 p(spline.interpolatedValueContinuousAtT(t));
        p.move(-e.centre().vector2());
        p.rotate(-e.rotationAngle());
        // After undoing the move and the rotation, (x/3)² + (y/2)² must be within 0.01 of 1.
        double onEllipse = std::pow(p.x() / 3, 2) + std::pow(p.y() / 2, 2);
        EXPECT_NEAR(onEllipse, 1.0, 0.01) << t;
    }
}

} // namespace
