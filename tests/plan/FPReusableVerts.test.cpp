/*
 * Checks the shared verts used for the soft glow behind labels. The haze is two groups, a solid
 * disc and a ring that fades outward, and only certain colour enums may ask for one.
 */
#include "plan/FPReusableVerts.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

// The given colour is opaque, yet the disc comes out at alpha 0.75, so the haze sets its own alpha
// and takes only the colour from the caller.
TEST(FPReusableVerts, HazeIsADiscAndAFadingRing)
{
    auto haze = FPReusableVerts::vertGroupOfCircularHazeVertsWithColourRGBA(KTColourRGBA(0.2, 0.4, 0.6, 1));
    // Exactly two groups, the disc first and the ring second; the indexing below depends on that
    // order.
    ASSERT_EQ(haze->verts().size(), 2u);
    const KTVerts& disc = *haze->verts()[0];
    const KTVerts& ring = *haze->verts()[1];
    EXPECT_EQ(disc.numberOfVerts(), 22);
    // The disc has one uniform colour, while the ring below has a colour per vertex so it can
    // fade.
    EXPECT_FLOAT_EQ(disc.uniformColourGL()[3], 0.75f);
    EXPECT_EQ(ring.numberOfVerts(), 42);
    // The ring runs outer then inner: alpha 0.05 outside, 0.75 inside.
    EXPECT_FLOAT_EQ(ring.colorGLVertData()->colourData()[0].a, 0.05f);
    EXPECT_FLOAT_EQ(ring.colorGLVertData()->colourData()[1].a, 0.75f);
    // The first vertex of the ring sits at x = 1, on the outer edge of a haze of radius 1.
    EXPECT_FLOAT_EQ(ring.positionGLVertData()->vertData2D()[0].x, 1.0f);
}

// Asking for the haze of an enum that has none prints a warning, with no newline, and draws
// nothing; a haze colour prints nothing.
TEST(FPReusableVerts, OnlyFillColoursHaveAHaze)
{
    std::string out = captureStdout([] { FPReusableVerts::openglDrawHazeVertsWithColourEnum(FPColourInvalidOutline); });
    EXPECT_EQ(out, "WARNING: Unsupported label haze colour.");
    out = captureStdout([] { FPReusableVerts::openglDrawHazeVertsWithColourEnum(FPColourTiledLabelHaze); });
    EXPECT_EQ(out, "");
}
