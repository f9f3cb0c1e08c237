/*
 * Tests FPSymbols two ways. The first test reads the vertex arrays built by a default-constructed
 * instance, with no drawing. The second gives the constructor a zoom callback that reads a local
 * zoom of 1. It then draws each kind of symbol at screen points into a 640 x 480 offscreen image
 * and checks pixel colours at known distances from the symbols' centres.
 */
#include "drawing/FPSymbols.hpp"

#include "rendering/SHImage.hpp"
#include "rendering/SHNode.hpp"
#include "rendering/SceneHostTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

TEST(FPSymbols, ArraysAreBuiltOnceAtTheirSizes)
{
    FPSymbols symbols;
    EXPECT_EQ(symbols.copyRectLower().numberOfVerts(), 10);
    // The first vertex of the copy symbol's lower rectangle lies at x = -36.
    EXPECT_FLOAT_EQ(symbols.copyRectLower().positionGLVertData()->vertData2D()[0].x, -36.0f);
    EXPECT_EQ(symbols.copyArrow().verts().size(), 3u) << "the line and a head of two lines";
    EXPECT_EQ(symbols.rotateArrow().verts().size(), 5u) << "the arc and a head at each end";
    EXPECT_EQ(symbols.crosshair(3).numberOfVerts(), 4);
    EXPECT_EQ(symbols.rotateCircleOuter().numberOfVerts(), 62);
    // The half ring of the stretch edge symbol reaches the largest radius.
    const GLKVector2* outer = symbols.stretchSemiCircleOuterValid().positionGLVertData()->vertData2D();
    // The first outer vertex of the valid stretch half ring lies at exactly the largest stretch
    // radius.
    EXPECT_FLOAT_EQ(outer[0].x, static_cast<float>(FPSymbols::maxStretchSymbolRadius()));
    // The invisible wall marker fades to alpha 0.1.
    EXPECT_FLOAT_EQ(symbols.visibilityInvisibleRect().colorGLVertData()->colourData()[3].a, 0.1f);
}

TEST(FPSymbols, SymbolsScaleWithTheZoomAndTheItemsScaler)
{
    TESSALY_NEED_OFFSCREEN_GL();
    resetSceneHost();
    double zoom = 1.0;
    // The callback returns the captured zoom, 1.0, so every symbol is drawn at its base size times
    // the scaler passed in.
    FPSymbols symbols([&] { return zoom; });
    DrawingNode node;
    node.drawing = [&] {
        symbols.openGLDrawRotateAtScreenPoint({100, 100}, 1);
        symbols.openGLDrawCopyAtScreenPoint({300, 100}, 1);
        symbols.openGLDrawStretchCornerAtScreenPoint({450, 60}, 1, true);
        symbols.openGLDrawStretchEdgeAtScreenPoint({450, 140}, 1, 0, false);
        symbols.openGLDrawSplitAtScreenPoint({520, 60}, 1, true);
        symbols.openGLDrawSplitAtScreenPoint({520, 140}, 1, false);
        // These three visibility markers are drawn on the same point and overlap.
        symbols.openGLDrawVisibilityEdgeMarkerAtScreenPoint({580, 100}, 1, 0, true, true);
        symbols.openGLDrawVisibilityEdgeMarkerAtScreenPoint({580, 100}, 1, 0, false, false);
        symbols.openGLDrawVisibilityVertexMarkerAtScreenPoint({580, 100}, 1);
        symbols.openGLDrawRotateDuringRotationAtScreenPoint({100, 300}, 1, {200, 380}, 0.5);
        // A land item's symbols are four times the size.
        symbols.openGLDrawRotateAtScreenPoint({400, 330}, 4.0 * 0.5);
    };
    auto image = renderNode(node, 640, 480);
    ASSERT_NE(image, nullptr);
    if (const char* folder = std::getenv("TESSALY_TEST_PICTURES"))
        image->writePNGToFile(std::string(folder) + "/symbols.png");

    // The symbol colour is blue exceeding both red and green by more than 40.
    auto isSymbolColour = [](const SHPixel& p) { return p.b > p.r + 40 && p.b > p.g + 40; };
    EXPECT_TRUE(isSymbolColour(pixelAtPoint(*image, 100 + 38, 100))) << "the outer ring at radius 38";
    EXPECT_FALSE(isSymbolColour(pixelAtPoint(*image, 100 + 25, 100))) << "clear between the rings";
    // The scaler 4.0 * 0.5 = 2 doubles the rotate ring's radius from 38 to 76 pixels.
    EXPECT_TRUE(isSymbolColour(pixelAtPoint(*image, 400 + 76, 330))) << "scaled by 2: the ring at radius 76";
    // Samples 10 pixels right of the split symbol drawn with true at (520, 60).
    SHPixel red = pixelAtPoint(*image, 520 + 10, 60);
    EXPECT_GT(red.r, red.g + 60) << "the split symbol that cannot be removed is red";
}
