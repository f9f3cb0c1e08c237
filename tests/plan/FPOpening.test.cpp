/*
 * Tests how an opening is built, sized, drawn, saved, loaded and kept on its room's wall. The
 * fixture's door helper makes a scaled door whose texture is twice as tall as it is wide. The
 * place helper does the placing a room does when it takes an opening: it finds the room edge
 * through the opening's centroid and that edge's angle, turns the centre into a fraction along the
 * edge, and passes all three to setOwningRoom. Placed openings are then moved through their edge
 * coordinates or their polygon, and several calls are checked to leave the geometry alone and
 * print an exact warning when no wall can be found.
 */
#include "plan/FPOpening.hpp"
#include "plan/FPRoomGarage.hpp"
#include "rendering/SHTextureCache.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// An opening on a floor of its own block, and the placing a room does when it accepts an opening:
// the room's edge through the centre, that edge's direction and the centre's fraction along it.
class FPOpeningTest : public TestHome {
protected:
    PlanFixture plan;

    // The texture is width by twice the width, so the default 0.82 door gets a 0.82 x 1.64
    // picture.
    std::shared_ptr<FPOpening> door(const QVVector2& centre, double width = 0.82)
    {
        return std::make_shared<FPOpening>(centre, width, CGSize{width, 2 * width}, &plan.floor(), "door-single.png",
                                           FPOpeningTypeScaled);
    }

    static void place(FPOpening& opening, FPRoom& room)
    {
        const QVVector2 centre = opening.polygon().centroid();
        // The flag passed here is given as true in every call in this file.
        std::int64_t index = room.polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(centre, true);
        ASSERT_GE(index, 0);
        double position = 0;
        // Converts the centre into a position along the edge it found, which setOwningRoom then
        // stores as the opening's fraction along that edge.
        ASSERT_TRUE(room.polygon().attemptToConvertPointToEdgeCoordinates(centre, position, index));
        opening.setOwningRoom(&room, room.polygon().angleOfLineToNextVertexFromVertexWithIndex(index),
                              static_cast<double>(index), position);
    }
};

::testing::AssertionResult sizeIs(const CGSize& size, double width, double height)
{
    // Both sides must match within 1e-9. On failure the message prints the actual and expected
    // sizes for the row that failed.
    if (std::abs(size.width - width) < 1e-9 && std::abs(size.height - height) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << size.width << " x " << size.height << " instead of " << width << " x "
                                         << height;
}

} // namespace

TEST_F(FPOpeningTest, NewOpeningLiesAcrossTheWallWithTheBlocksSettings)
{
    plan.block->setExternalWallThickness(0.3, false);
    auto opening = door({2, 1});
    EXPECT_EQ(opening->classString(), "FPOpening");
    EXPECT_FALSE(opening->referenceID().empty());
    // Centre (2, 1), width 0.82 and wall thickness 0.3 give x from 1.59 to 2.41 and y from 0.85 to
    // 1.15.
    EXPECT_TRUE(areNear(opening->polygon(), KTPolygon(CGRect{{1.59, 0.85}, {0.82, 0.3}})));
    EXPECT_EQ(opening->edgeWidth(), 0.82);
    EXPECT_EQ(opening->edgeHeight(), 0.3);
    EXPECT_EQ(opening->textureWidth(), 0.82);
    EXPECT_EQ(opening->textureHeight(), 1.64);
    EXPECT_FALSE(opening->flippedParallel());
    EXPECT_TRUE(opening->flippedPerpendicular());
    EXPECT_EQ(opening->owningRoom(), nullptr);
    EXPECT_TRUE(opening->useSelectionDonut());
    EXPECT_TRUE(opening->selectionDonutVerts());
    EXPECT_FALSE(opening->showOutlineDuringInvalidStretch());
    EXPECT_EQ(opening->currentPrimaryColourEnum(), FPColourRoomFill);
    EXPECT_EQ(opening->currentSecondaryColourEnum(), FPColourCustom);
    EXPECT_TRUE(opening->primaryVerts());
    // Checks that the touch point is shifted by (1, 1), so (3, 4) becomes (4, 5).
    EXPECT_TRUE(near(FPOpening::offsetTouchPointForVisibilityUnderFinger({3, 4}), {4, 5}));
}

TEST_F(FPOpeningTest, SymbolIsFittedByTheOpeningType)
{
    struct Row {
        const char* name;
        double width;
        CGSize texture;
        std::int64_t type;
        double drawnWidth, drawnHeight;
    };
    // Scaled multiplies the whole picture by the opening width over the picture width: 1.0 / 0.82
    // turns 1.64 into 2.0. Squeezed caps the width at the picture's own width and keeps its
    // height. Fixed keeps the picture's size. Stretched takes the opening width and keeps the
    // height. Cavity draws 0.09 deep whatever the picture's depth. A zero-width picture keeps its
    // height.
    const Row rows[] = {
        {"single door scaled", 0.82, {0.82, 1.64}, FPOpeningTypeScaled, 0.82, 1.64},
        {"single door made wider scales uniformly", 1.0, {0.82, 1.64}, FPOpeningTypeScaled, 1.0, 2.0},
        {"sliding door narrower squeezes", 1.0, {1.5, 0.75}, FPOpeningTypeSqueezed, 1.0, 0.75},
        {"sliding door wider keeps its picture", 2.0, {1.5, 0.75}, FPOpeningTypeSqueezed, 1.5, 0.75},
        {"bifold fixed", 2.0, {1.5, 1.5}, FPOpeningTypeFixed, 1.5, 1.5},
        {"window stretched", 3.0, {1.0, 0.5}, FPOpeningTypeStretched, 3.0, 0.5},
        {"cavity as deep as internal walls", 1.536, {1.536, 0.096}, FPOpeningTypeCavity, 1.536, 0.09},
        {"picture without width keeps its height", 1.0, {0, 0.5}, FPOpeningTypeScaled, 1.0, 0.5},
    };
    for (const Row& row : rows) {
        FPOpening opening({0, 0}, row.width, row.texture, &plan.floor(), "door-single.png", row.type);
        EXPECT_TRUE(sizeIs(opening.symbolSize(), row.drawnWidth, row.drawnHeight)) << row.name;
    }

    // Type 9 is not a known opening type, so the symbol falls back to the picture's own size of
    // 1.2 x 0.4 and a warning is printed.
    std::string out = captureStdout([&] {
        FPOpening unknown({0, 0}, 1.0, {1.2, 0.4}, &plan.floor(), "door-single.png", 9);
        EXPECT_TRUE(sizeIs(unknown.symbolSize(), 1.2, 0.4));
    });
    EXPECT_NE(out.find("WARNING: Unknown opening type."), std::string::npos);
}

TEST_F(FPOpeningTest, SymbolStartsAtTheLeftEndWithTheAdditiveShader)
{
    // The squeezed door is 2.0 wide with a 1.5 x 0.75 picture, so the symbol is drawn 1.5 wide.
    FPOpening opening({5, 5}, 2.0, {1.5, 0.75}, &plan.floor(), "door-sliding.png", FPOpeningTypeSqueezed);
    ASSERT_TRUE(opening.secondaryVertGroup());
    ASSERT_EQ(opening.secondaryVertGroup()->verts().size(), 1u);
    const KTVerts& symbol = *opening.secondaryVertGroup()->verts()[0];
    EXPECT_EQ(symbol.shaderType(), KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);
    // Drawn about the centre: x from -W / 2 for the picture's width, centred across the wall.
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    const GLKVector2* v = symbol.positionGLVertData()->vertData2D();
    for (int i = 0; i < symbol.numberOfVerts(); ++i) {
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    }
    // x starts at -W / 2 = -1.0 and runs the picture's 1.5 to 0.5, which leaves the right end of
    // the opening unfilled. y is centred at ±0.375.
    EXPECT_FLOAT_EQ(minX, -1.0f);
    EXPECT_FLOAT_EQ(maxX, 0.5f);
    EXPECT_FLOAT_EQ(minY, -0.375f);
    EXPECT_FLOAT_EQ(maxY, 0.375f);
    // The picture is decoded when the symbol is first drawn, not while the plan is read, and then
    // drawn unsmoothed and unrepeated.
    SHTextureCache::shared().removeAllTextures();
    // The cache is emptied first so that this load cannot find the picture already decoded. Asking
    // for texture() is what fills the cache.
    FPOpening loaded(opening.dictionaryCopy(), &plan.floor());
    EXPECT_EQ(SHTextureCache::shared().textureForKey("door-sliding.png"), nullptr);
    const auto& picture = loaded.secondaryVertGroup()->verts()[0]->texture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(SHTextureCache::shared().textureForKey("door-sliding.png"), picture);
    EXPECT_EQ(picture->minFilter(), SHTextureFilter::Nearest);
    EXPECT_EQ(picture->magFilter(), SHTextureFilter::Nearest);

    // Without a picture name there is no symbol group at all.
    FPOpening plain({5, 5}, 1.0, {1, 1}, &plan.floor(), std::nullopt, FPOpeningTypeScaled);
    EXPECT_FALSE(plain.secondaryVertGroup());
}

TEST_F(FPOpeningTest, KeepsEverySettingThroughSavingAndLoading)
{
    auto room = plan.addRect(0, 0, 4, 3);
    FPOpening opening({2, 0}, 1.5, {1.5, 0.75}, &plan.floor(), "door-sliding.png", FPOpeningTypeSqueezed);
    // It is placed before saving so that the test can show the owning room is not kept.
    place(opening, *room);
    opening.toggleFlippedParallel();
    opening.toggleFlippedPerpendicular();
    opening.useCustomSecondaryColourHSLA(KTColourHSLA(KTColourRGBA(0.8, 0.1, 0.1, 1)));
    KTPlistDictionary saved = opening.dictionaryCopy();
    EXPECT_EQ(*saved.string("ClassString"), "FPOpening");
    for (const char* key : {"OpeningType", "EdgeWidth", "EdgeHeight", "FlippedParallel", "FlippedPerpendicular"})
        EXPECT_TRUE(saved.contains(key)) << key;

    FPOpening loaded(saved, &plan.floor());
    EXPECT_EQ(loaded.dictionaryCopy(), saved);
    EXPECT_EQ(loaded.referenceID(), opening.referenceID());
    EXPECT_EQ(loaded.openingType(), FPOpeningTypeSqueezed);
    EXPECT_EQ(loaded.edgeWidth(), 1.5);
    // Edge height is compared with 0.23 rounded to a float and back, so the stored value has float
    // precision.
    EXPECT_EQ(loaded.edgeHeight(), static_cast<double>(0.23f));
    EXPECT_TRUE(loaded.flippedParallel());
    // flippedPerpendicular starts true, so the single toggle above leaves it false.
    EXPECT_FALSE(loaded.flippedPerpendicular());
    EXPECT_NEAR(loaded.secondaryColourHSLA().rgba().r(), 0.8, 1e-6);
    EXPECT_TRUE(areNear(loaded.polygon(), opening.polygon()));
    // The room places it again; until then it belongs to none.
    EXPECT_EQ(loaded.owningRoom(), nullptr);
    EXPECT_EQ(loaded.edgeIndex(), 0);
    EXPECT_EQ(loaded.normalisedEdgePosition(), 0);
    EXPECT_TRUE(loaded.useSelectionDonut());

    // A copy keeps the reference ID and settings but, like a loaded opening, has no owning room.
    FPOpening copy(opening);
    EXPECT_EQ(copy.referenceID(), opening.referenceID());
    EXPECT_EQ(copy.owningRoom(), nullptr);
    EXPECT_TRUE(copy.flippedParallel());
    EXPECT_EQ(copy.edgeWidth(), 1.5);
}

TEST_F(FPOpeningTest, LoadingFillsDefaultsAndShowsOldWhiteSymbolsInBlack)
{
    // A dictionary holding only a polygon shows what loading fills in for every missing key.
    KTPlistDictionary bare;
    bare.set("Polygon", KTPolygon(CGRect{{0, 0}, {1, 0.23}}).dictionaryCopy());
    FPOpening defaults(bare, &plan.floor());
    EXPECT_EQ(defaults.openingType(), FPOpeningTypeScaled);
    EXPECT_EQ(defaults.edgeWidth(), 1.0);
    EXPECT_EQ(defaults.edgeHeight(), 1.0);
    EXPECT_FALSE(defaults.flippedParallel());
    EXPECT_TRUE(defaults.flippedPerpendicular());
    EXPECT_EQ(defaults.currentPrimaryColourEnum(), FPColourRoomFill);

    // A near-white or white see-through symbol colour loads as black. Light grey at 0.9 and red
    // load unchanged. Only the red, green and blue channels are compared.
    const std::tuple<const char*, QVColour, QVColour> rows[] = {
        {"near white", {0.97, 0.97, 0.97, 1}, {0, 0, 0, 1}},
        {"white see-through", {1, 1, 1, 0.2}, {0, 0, 0, 1}},
        {"light grey stays", {0.9, 0.9, 0.9, 1}, {0.9, 0.9, 0.9, 1}},
        {"red stays", {1, 0, 0, 1}, {1, 0, 0, 1}},
    };
    for (const auto& [name, stored, shown] : rows) {
        KTPlistDictionary d = bare;
        d.set("SecondaryColourHSLA", KTColourHSLA(KTColourRGBA(stored)).dictionaryCopy());
        FPOpening loaded(d, &plan.floor());
        QVColour rgba = loaded.secondaryColourHSLA().rgba();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rgba[i], shown[i], 1e-6) << name;
    }
}

TEST_F(FPOpeningTest, SlidesAlongTheNearestWallLongEnoughToHoldIt)
{
    // Two rooms with walls of 3 m and 1.5 m let the rows check both snapping distance and wall
    // length.
    plan.addRect(0, 0, 3, 3);
    plan.addRect(10, 0, 1.5, 1.5);
    struct Row {
        const char* name;
        double width;
        QVVector2 desiredCentre;
        QVVector2 expectedCentre;
    };
    // A centre 1.5 from a wall snaps onto it, while 2.5 away stays where it was asked to be. Near
    // the corner at x = 3 the centre stops at 3 - 0.41 = 2.59, half of 0.82 short. From y = 2.6
    // the top wall, 0.4 away, wins over the bottom wall. The 1.5 m wall cannot hold a 1.64 door
    // but can hold a 1.2 door.
    const Row rows[] = {
        {"1.5 from a 3 m wall snaps onto it", 0.82, {1.5, -1.5}, {1.5, 0}},
        {"2.5 away follows the finger", 0.82, {1.5, -2.5}, {1.5, -2.5}},
        {"near a corner stops half its width short", 0.82, {2.9, -1}, {2.59, 0}},
        {"inside the room takes the nearer wall", 0.82, {1.5, 2.6}, {1.5, 3}},
        {"a wall no longer than the door is passed by", 1.64, {10.75, -0.5}, {10.75, -0.5}},
        {"a wall longer than the door takes it", 1.2, {10.75, -0.5}, {10.75, 0}},
    };
    for (const Row& row : rows) {
        // Each door starts far from both rooms at (20, 20), so only the translation asked for
        // decides where it lands.
        auto opening = door({20, 20}, row.width);
        const QVVector2 start = opening->polygon().centroid();
        QVVector2 translation = opening->slideTranslationFromUserTranslation(row.desiredCentre - start);
        EXPECT_TRUE(near(start + translation, row.expectedCentre, 1e-6)) << row.name;
    }
}

TEST_F(FPOpeningTest, FollowsItsWallWhenTheRoomMovesTurnsOrStretches)
{
    auto room = plan.addRect(0, 0, 4, 3);
    auto opening = door({1, 3}); // on the top edge, which runs from (4, 3) to (0, 3)
    place(*opening, *room);
    EXPECT_EQ(opening->owningRoom(), room.get());
    EXPECT_EQ(opening->edgeIndex(), 2);
    // The top edge runs from (4, 3) to (0, 3), so x = 1 is 3 of its 4 metres along: 0.75.
    EXPECT_NEAR(opening->normalisedEdgePosition(), 0.75, 1e-6);
    EXPECT_NEAR(std::abs(opening->edgeAngle()), kPi, 1e-6);
    EXPECT_NEAR(std::abs(opening->polygon().angleOfLineToNextVertexFromVertexWithIndex(0)), kPi, 1e-6);

    // Moving the room by (5, 1) carries the centre from (1, 3) to (6, 4).
    room->polygon().move({5, 1});
    opening->recalculatePositionFromEdgeCoordinates();
    EXPECT_TRUE(near(opening->polygon().centroid(), {6, 4}, 1e-5));

    // A quarter turn about (5, 1) takes the offset (1, 3) to (-3, 1), putting the centre at (2,
    // 2). The edge's direction (-1, 0) becomes (0, -1), an angle of -π/2.
    room->polygon().rotate(kPi / 2, {5, 1});
    opening->recalculatePositionFromEdgeCoordinates();
    EXPECT_TRUE(near(opening->polygon().centroid(), {2, 2}, 1e-5));
    EXPECT_NEAR(opening->edgeAngle(), -kPi / 2, 1e-6);
    // The turn must keep the door's own shape: 0.82 along the wall and 0.23 across it.
    EXPECT_NEAR(opening->polygon().lengthOfEdgeAtStartingIndex(0), 0.82, 1e-5);
    EXPECT_NEAR(opening->polygon().lengthOfEdgeAtStartingIndex(1), 0.23, 1e-5);

    // Stretched out of shape: the door keeps its fraction of its edge.
    room->polygon().moveVertexAtUnregulatedIndex(2, {-1, 0.5});
    const QVVector2 start = room->polygon().vertexPositionAtUnregulatedIndex(2);
    const QVVector2 end = room->polygon().vertexPositionAtUnregulatedIndex(3);
    opening->recalculatePositionFromEdgeCoordinates();
    EXPECT_TRUE(near(opening->polygon().centroid(), start + 0.75 * (end - start), 1e-5));
    EXPECT_NEAR(opening->edgeAngle(), std::atan2(end.y - start.y, end.x - start.x), 1e-6);
}

TEST_F(FPOpeningTest, EdgeCoordinatesFollowTheOpeningAlongItsWall)
{
    auto room = plan.addRect(0, 0, 4, 3);
    // On the bottom edge from (0, 0) to (4, 0), the centre x = 1 starts at 0.25. Moving it by 2 to
    // x = 3 gives 0.75.
    auto opening = door({1, 0});
    place(*opening, *room);
    opening->polygon().move({2, 0});
    opening->recalculateEdgeCoordinatesFromPosition();
    EXPECT_EQ(opening->edgeIndex(), 0);
    EXPECT_NEAR(opening->normalisedEdgePosition(), 0.75, 1e-6);

    // Moved off the outline: the coordinates stay as they were.
    opening->polygon().move({0, 1});
    // One metre off the outline the point cannot be converted, so the fraction keeps its previous
    // 0.75.
    std::string out = captureStdout([&] { opening->recalculateEdgeCoordinatesFromPosition(); });
    EXPECT_EQ(out, "WARNING: Cannot convert point to edge coordinates.");
    EXPECT_NEAR(opening->normalisedEdgePosition(), 0.75, 1e-6);

    // A cancelled room stretch puts it back where it stood.
    opening->polygon().move({0, -1});
    opening->backupBeforeRoomStretch();
    opening->polygon().move({-1, 0});
    // The restore returns the centre to (3, 0) and clears the saved backup.
    opening->restoreFromBackup();
    EXPECT_TRUE(near(opening->polygon().centroid(), {3, 0}, 1e-6));
    EXPECT_FALSE(opening->preRoomStretchPosition());
    EXPECT_NEAR(opening->normalisedEdgePosition(), 0.75, 1e-6);
}

TEST_F(FPOpeningTest, WithoutARoomOrWallsTheGeometryStaysAsItWas)
{
    auto opening = door({1, 1});
    const KTPolygon before = opening->polygon();
    // With no owning room, both directions of recalculation refuse, print their own warning and
    // leave the polygon unchanged.
    EXPECT_EQ(captureStdout([&] { opening->recalculatePositionFromEdgeCoordinates(); }),
              "WARNING: Cannot recalculate position from edge coordinates.");
    EXPECT_EQ(captureStdout([&] { opening->recalculateEdgeCoordinatesFromPosition(); }),
              "WARNING: Cannot recalculate edge coordinates from position.");
    EXPECT_TRUE(areNear(opening->polygon(), before));
    EXPECT_TRUE(near(opening->openingWallOffset(), {0, 0}));

    // A room whose outline has lost its vertices has no wall to follow.
    auto room = plan.addRect(0, 0, 4, 3);
    auto placed = door({2, 0});
    place(*placed, *room);
    const KTPolygon placedBefore = placed->polygon();
    // With all vertices removed there is no edge for the stored index, so the position is left
    // alone.
    room->polygon().removeAllVertices();
    EXPECT_EQ(captureStdout([&] { placed->recalculatePositionFromEdgeCoordinates(); }),
              "WARNING: Cannot recalculate position from edge coordinates.");
    EXPECT_TRUE(areNear(placed->polygon(), placedBefore));

    KTPlistDictionary triangle = opening->dictionaryCopy();
    triangle.set("Polygon", KTPolygon(std::vector<KTVector2>{{0, 0}, {1, 0}, {0, 1}}).dictionaryCopy());
    FPOpening threeSided(triangle, &plan.floor());
    // Setting the edge height needs four sides, so the three-sided opening refuses and keeps the
    // height it was loaded with.
    EXPECT_EQ(captureStdout([&] { threeSided.setEdgeHeight(0.5); }),
              "WARNING: Cannot set edge height as the opening does not have 4 sides.");
    EXPECT_EQ(threeSided.edgeHeight(), static_cast<double>(0.23f));
}

TEST_F(FPOpeningTest, DepthFollowsTheWallThickness)
{
    auto room = plan.addRect(0, 0, 4, 3);
    auto garage = std::make_shared<FPRoomGarage>(KTPolygon(CGRect{{10, 0}, {6, 6}}), &plan.floor(), "GARAGE");
    plan.floor().rooms().push_back(garage);
    auto inRoom = door({2, 0});
    auto inGarage = door({13, 0});
    place(*inRoom, *room);
    place(*inGarage, *garage);
    // At the same external wall setting, the garage's opening is 0.24 deeper than the room's, 0.47
    // against 0.23.
    EXPECT_NEAR(inRoom->edgeHeight(), 0.23, 1e-9);
    EXPECT_NEAR(inGarage->edgeHeight(), 0.47, 1e-9);

    // After the external thickness is set to 0.35, the room's opening takes 0.35 and the garage's
    // keeps its 0.24 extra: 0.59.
    plan.block->setExternalWallThickness(0.35, true);
    for (const auto& opening : {inRoom, inGarage}) {
        opening->implementExternalWallThickness();
        // Edge 1 runs across the wall, so its length is the new depth, while edge 0 keeps the 0.82
        // width.
        EXPECT_NEAR(opening->polygon().lengthOfEdgeAtStartingIndex(1), opening->edgeHeight(), 1e-5);
        EXPECT_NEAR(opening->polygon().lengthOfEdgeAtStartingIndex(0), 0.82, 1e-5);
    }
    EXPECT_NEAR(inRoom->edgeHeight(), 0.35, 1e-9);
    EXPECT_NEAR(inGarage->edgeHeight(), 0.59, 1e-9);
    // Still centred on the room's edge.
    EXPECT_TRUE(near(inRoom->polygon().centroid(), {2, 0}, 1e-5));
    EXPECT_TRUE(near(inGarage->polygon().centroid(), {13, 0}, 1e-5));

    // Drawn shifted to the middle of the wall, across the edge.
    plan.floor().generateAllWallVerts();
    // Wall centre offsets exist only after the wall verts are generated. The offset is applied
    // across the bottom edge, in y.
    const auto wall = room->wallAtIndex(0);
    EXPECT_TRUE(near(inRoom->openingWallOffset(), {0, wall->wallCentreOffset()}, 1e-9));
}

TEST_F(FPOpeningTest, TouchedInsideOrNearItsCentre)
{
    auto single = door({0, 0}, 0.82);
    auto wide = std::make_shared<FPOpening>(QVVector2{0, 0}, 3.0, CGSize{3.0, 1.0}, &plan.floor(), "window-double.png",
                                            FPOpeningTypeStretched);
    // The 0.82 door is touched at 0.49 from its centre but not at 0.52. The 3.0 wide window is
    // touched up to half its width: 1.45 touches and 1.55 does not.
    const std::tuple<const char*, FPOpening*, QVVector2, bool> rows[] = {
        {"inside the rectangle", single.get(), {0.4, 0.1}, true},
        {"outside, within the least radius", single.get(), {0, 0.49}, true},
        {"beyond the least radius", single.get(), {0, 0.52}, false},
        {"wide opening, within half its width", wide.get(), {0, 1.45}, true},
        {"wide opening, beyond half its width", wide.get(), {0, 1.55}, false},
    };
    for (const auto& [name, opening, point, touched] : rows)
        EXPECT_EQ(opening->touchedByPoint(point), touched) << name;
}
