/*
 * Tests fitouts, which are pictures laid over a rectangle on a floor. The fixture builds a block
 * whose settings tint new fitouts and writes a picture file for them to use. The tests check what
 * a new fitout draws and how it behaves, how its settings survive saving, loading and copying,
 * which loaded values are replaced, which picture names a file may give, and the least size a
 * stretch may have.
 */
#include "plan/FPFitout.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

namespace {

class FPFitoutTest : public TestHome {
protected:
    // A block whose new fitouts are tinted dark blue.
    std::unique_ptr<FPBlock> block;
    FPFloor* floor = nullptr;

    void SetUp() override
    {
        TestHome::SetUp();
        KTPlistDictionary settings;
        settings.set("FitoutDefaultColourHSLA", KTColourHSLA(KTColourRGBA(0, 0, 0.5, 1)).dictionaryCopy());
        // The settings dictionary is loaded as the plan, so its default fitout colour, blue at
        // 0.5, is the tint the first test reads back.
        block = std::make_unique<FPBlock>(settings, nullptr);
        floor = block->floorBeingEdited();
        // The picture must exist on disk, because the name test shows that a name with no file
        // behind it loads as imageNotFound.png.
        writeText(documentsPath("sofa.png"), "picture");
    }
};

} // namespace

TEST_F(FPFitoutTest, NewFitoutIsAPictureOverItsRectangle)
{
    FPFitout fitout(CGRect{{1, 2}, {2, 0.9}}, floor, "sofa.png");
    EXPECT_EQ(fitout.classString(), "FPFitout");
    EXPECT_FALSE(fitout.referenceID().empty());
    EXPECT_FALSE(fitout.shouldDrawPolygon());
    EXPECT_FALSE(fitout.primaryVerts());
    EXPECT_TRUE(fitout.useSelectionDonut());
    EXPECT_FALSE(fitout.snapDuringMove());
    EXPECT_FALSE(fitout.snapDuringStretch());
    EXPECT_FALSE(fitout.cornersStretchable());
    EXPECT_EQ(*fitout.textureFilename(), "sofa.png");
    // The texture takes the rectangle's own size, 2 by 0.9.
    EXPECT_EQ(fitout.textureWidth(), 2);
    EXPECT_EQ(fitout.textureHeight(), 0.9);
    EXPECT_EQ(fitout.currentSecondaryColourEnum(), FPColourCustom);
    EXPECT_NEAR(fitout.secondaryColourHSLA().rgba().b(), 0.5, 1e-9);
    EXPECT_TRUE(areNear(fitout.polygon(), KTPolygon(CGRect{{1, 2}, {2, 0.9}})));

    ASSERT_TRUE(fitout.secondaryVertGroup());
    ASSERT_EQ(fitout.secondaryVertGroup()->verts().size(), 1u);
    const KTVerts& picture = *fitout.secondaryVertGroup()->verts()[0];
    EXPECT_EQ(picture.shaderType(), KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);
    ASSERT_EQ(picture.numberOfVerts(), 4);
    const GLKVector2* v = picture.positionGLVertData()->vertData2D();
    // The quad's four positions must match the polygon's corners in index order; they are compared
    // as floats because the vertex data is single precision.
    for (int i = 0; i < 4; ++i) {
        const QVVector2 corner = fitout.polygon().vertexPositionAtUnregulatedIndex(i);
        EXPECT_FLOAT_EQ(v[i].x, static_cast<float>(corner.x)) << i;
        EXPECT_FLOAT_EQ(v[i].y, static_cast<float>(corner.y)) << i;
    }

    // A fitout made without a filename builds no picture group at all.
    FPFitout bare(CGRect{{0, 0}, {1, 1}}, floor, std::nullopt);
    EXPECT_FALSE(bare.secondaryVertGroup());
}

TEST_F(FPFitoutTest, KeepsEverySettingThroughSavingAndLoading)
{
    FPFitout fitout(CGRect{{1, 2}, {2, 0.9}}, floor, "sofa.png");
    // The rotation and the custom colour move the fitout away from its defaults, so the round trip
    // below covers them.
    fitout.polygon().rotateAboutCentroid(0.3);
    fitout.useCustomSecondaryColourHSLA(KTColourHSLA(KTColourRGBA(0.2, 0.6, 0.2, 1)));
    KTPlistDictionary saved = fitout.dictionaryCopy();
    EXPECT_EQ(*saved.string("ClassString"), "FPFitout");

    FPFitout loaded(saved, floor);
    // Loading and then saving must give back the same dictionary, and the copy below must save it
    // too, keeping the same reference ID.
    EXPECT_EQ(loaded.dictionaryCopy(), saved);
    EXPECT_EQ(loaded.referenceID(), fitout.referenceID());
    EXPECT_EQ(*loaded.textureFilename(), "sofa.png");
    EXPECT_TRUE(areNear(loaded.polygon(), fitout.polygon()));
    EXPECT_TRUE(loaded.useSelectionDonut());

    FPFitout copy(fitout);
    EXPECT_EQ(copy.referenceID(), fitout.referenceID());
    EXPECT_EQ(copy.dictionaryCopy(), saved);
}

TEST_F(FPFitoutTest, LoadingTurnsTheRingOnAndOldWhiteTintsBlack)
{
    FPFitout fitout(CGRect{{0, 0}, {1, 1}}, floor, "sofa.png");
    KTPlistDictionary d = fitout.dictionaryCopy();
    // Each of these entries is one that loading replaces: the ring turned off, a thickness of 7,
    // and a near-white tint at half alpha.
    d.set("UseSelectionDonut", false);
    d.set("Thickness", 7.0);
    d.set("SecondaryColourHSLA", KTColourHSLA(KTColourRGBA(0.98, 0.97, 1, 0.5)).dictionaryCopy());
    FPFitout loaded(d, floor);
    EXPECT_TRUE(loaded.useSelectionDonut());
    EXPECT_TRUE(loaded.selectionDonutVerts());
    // The saved thickness of 7 loads as 2.
    EXPECT_EQ(loaded.thickness(), 2);
    const QVColour tint = loaded.secondaryColourHSLA().rgba();
    // The near-white tint loads as black, so its red, green and blue sum to zero.
    EXPECT_NEAR(tint.r() + tint.g() + tint.b(), 0, 1e-9);
    EXPECT_EQ(loaded.currentSecondaryColourEnum(), FPColourCustom);
}

TEST_F(FPFitoutTest, PictureNamesFromAFileStayInsideTheFolders)
{
    // Only the plain name of a file that exists is kept. A parent step, a folder part, an absolute
    // path, a bare ".." or a missing file each load as imageNotFound.png.
    const std::pair<const char*, const char*> rows[] = {
        {"sofa.png", "sofa.png"},
        {"../sofa.png", "imageNotFound.png"},
        {"Documents/sofa.png", "imageNotFound.png"},
        {"/etc/passwd", "imageNotFound.png"},
        {"..", "imageNotFound.png"},
        {"not-there.png", "imageNotFound.png"},
    };
    FPFitout fitout(CGRect{{0, 0}, {1, 1}}, floor, "sofa.png");
    for (auto [name, kept] : rows) {
        // Each row starts from a fresh saved dictionary in which only the picture name is
        // replaced.
        KTPlistDictionary d = fitout.dictionaryCopy();
        d.set("TextureFilename", name);
        EXPECT_EQ(*FPFitout(d, floor).textureFilename(), kept) << name;
    }
}

TEST_F(FPFitoutTest, StretchesBelowATenthOfAMetreAreRefused)
{
    // The limit applies to each side: 0.1 passes, while 0.09 wide, 0.05 high or 0 high are
    // refused.
    const std::tuple<const char*, CGSize, bool> rows[] = {
        {"ordinary", {1.2, 0.6}, true},
        {"exactly the least width", {0.1, 0.6}, true},
        {"too narrow", {0.09, 0.6}, false},
        {"too low", {1.2, 0.05}, false},
        {"flat", {1.2, 0}, false},
    };
    for (const auto& [name, size, valid] : rows) {
        FPFitout fitout(CGRect{{3, 4}, size}, floor, "sofa.png");
        // Validity is worked out here, before it is read on the next line.
        fitout.calculateStretchValidity();
        EXPECT_EQ(fitout.validStretch(), valid) << name;
    }
}
