/*
 * Tests FPSketch, a plan item that shows an image file as a see-through picture. Each test gets a
 * fresh test home with an 8 by 4 red PNG saved under kImage in its documents folder. It builds
 * sketches on the PlanFixture floor and checks their drawing flags, how thickness maps to opacity,
 * saving and loading, which image names loading accepts, and when the picture is decoded. SetUp
 * calls TestHome::SetUp before using documentsPath, and TearDown drops kImage from the shared
 * texture cache, so each test starts with nothing cached for that name; the decoding test depends
 * on this.
 */
#include "library/storage/KTStorage.hpp"
#include "plan/FPSketch.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHTextureCache.hpp"

#include "PlanTestSupport.hpp"
#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A sketch image as sketch import leaves it: a PNG in the documents folder.
class FPSketchTest : public TestHome {
protected:
    PlanFixture plan;
    FPFloor* floor() { return &plan.floor(); }

    void SetUp() override
    {
        TestHome::SetUp();
        ASSERT_TRUE(KTStorage::createDirectoryAtPath(documentsPath()));
        // The 8 by 4 size is what textureWidth and textureHeight report later.
        auto image = SHImage::imageWithColour(8, 4, SHPixel{255, 0, 0, 255});
        ASSERT_TRUE(image->writePNGToFile(documentsPath(kImage)));
    }
    void TearDown() override
    {
        // The cache is shared by every test, so an entry left here would make the next test's "not
        // yet decoded" check fail.
        SHTextureCache::shared().removeTextureForKey(kImage);
        TestHome::TearDown();
    }

    static constexpr const char* kImage = "tessaly_id_3_image_0.png";
};

} // namespace

TEST_F(FPSketchTest, NewSketchShowsItsImageAtPartialOpacity)
{
    // The rect is the sketch's frame: origin (1, 2), size 8 by 4, which matches the image.
    FPSketch sketch(CGRect{{1, 2}, {8, 4}}, floor(), kImage);
    EXPECT_EQ(sketch.classString(), "FPSketch");
    EXPECT_FALSE(sketch.referenceID().empty());
    EXPECT_FALSE(sketch.shouldDrawPolygon());
    EXPECT_FALSE(sketch.primaryVerts());
    EXPECT_TRUE(sketch.useSelectionDonut());
    EXPECT_FALSE(sketch.snapDuringStretch());
    EXPECT_FALSE(sketch.removeDuplicateVerticesOnStretchEnd());
    // For a sketch, thickness is the picture's opacity, and 0.45 is where a new one starts.
    EXPECT_EQ(sketch.thickness(), 0.45);
    EXPECT_EQ(*sketch.textureFilename(), kImage);
    EXPECT_EQ(sketch.textureWidth(), 8);
    EXPECT_EQ(sketch.textureHeight(), 4);

    ASSERT_TRUE(sketch.secondaryVertGroup());
    const KTVerts& picture = *sketch.secondaryVertGroup()->verts()[0];
    // Drawn in white so the texture's own colours come through, with alpha taken from the
    // thickness.
    EXPECT_EQ(picture.uniformColourGL(), (std::array<float, 4>{1, 1, 1, 0.45f}));
    // The image from the documents folder, known to the texture cache by its name.
    ASSERT_TRUE(picture.texture());
    EXPECT_FALSE(SHTextureCache::isPlaceholder(picture.texture()));
    EXPECT_EQ(picture.texture(), SHTextureCache::shared().textureForKey(kImage));

    // Each pair is a thickness to set and the alpha then seen: 0.05 is raised to 0.1, 0.7 passes
    // unchanged and 1.5 is cut to 1.0.
    const std::pair<double, float> opacities[] = {{0.05, 0.1f}, {0.7, 0.7f}, {1.5, 1.0f}};
    for (auto [asked, shown] : opacities) {
        sketch.setThickness(asked);
        EXPECT_FLOAT_EQ(sketch.secondaryVertGroup()->verts()[0]->uniformColourGL()[3], shown) << asked;
    }
}

TEST_F(FPSketchTest, KeepsItsImageAndOpacityThroughSavingAndLoading)
{
    FPSketch sketch(CGRect{{1, 2}, {8, 4}}, floor(), kImage);
    sketch.setThickness(0.8);
    // The rotation makes the saved corners differ from the plain rect, so the round trip is tested
    // on real geometry.
    sketch.polygon().rotateAboutCentroid(0.2);
    KTPlistDictionary saved = sketch.dictionaryCopy();
    EXPECT_EQ(*saved.string("ClassString"), "FPSketch");

    FPSketch loaded(saved, floor());
    // Loading then saving again must give back the same dictionary.
    EXPECT_EQ(loaded.dictionaryCopy(), saved);
    EXPECT_NEAR(loaded.thickness(), 0.8, 1e-6);
    EXPECT_EQ(*loaded.textureFilename(), kImage);

    FPSketch copy(sketch);
    EXPECT_EQ(copy.dictionaryCopy(), saved);

    // Loading always turns snapping during stretches and duplicate removal off, and the ring on.
    saved.set("SnapDuringStretch", true);
    saved.set("RemoveDuplicateVerticesOnStretchEnd", true);
    saved.set("UseSelectionDonut", false);
    // A thickness of 0 in the file is raised to the same 0.1 floor that setThickness uses.
    saved.set("Thickness", 0.0);
    FPSketch forced(saved, floor());
    EXPECT_FALSE(forced.snapDuringStretch());
    EXPECT_FALSE(forced.removeDuplicateVerticesOnStretchEnd());
    EXPECT_TRUE(forced.useSelectionDonut());
    EXPECT_EQ(forced.thickness(), 0.1);
}

TEST_F(FPSketchTest, ImageNamesFromAFileStayInsideTheFolders)
{
    FPSketch sketch(CGRect{{0, 0}, {8, 4}}, floor(), kImage);
    // A file planted in the temporary folder, and links from the documents folder to files outside
    // it, are not the plan's pictures, even under plain names.
    std::filesystem::copy_file(documentsPath(kImage), home() + "/tmp-planted.png");
    ASSERT_TRUE(KTStorage::createDirectoryAtPath(home() + "/tmp"));
    std::filesystem::copy_file(documentsPath(kImage), home() + "/tmp/planted.png");
    std::filesystem::create_symlink(home() + "/tmp-planted.png", documentsPath("outside.png"));
    // A link from inside the documents folder to a system file must be refused even though its
    // name looks like a picture.
    std::filesystem::create_symlink("/etc/passwd", documentsPath("passwd.png"));
    // A relative link to another file inside the folder is accepted, and its name is kept as
    // given.
    std::filesystem::create_symlink(kImage, documentsPath("inside.png"));
    // Each row is a name written into TextureFilename and the name the loaded sketch should keep.
    // Parent paths, absolute paths, missing files and links that leave the folder all become
    // imageNotFound.png.
    const std::pair<std::string, const char*> rows[] = {
        {kImage, kImage},
        {"inside.png", "inside.png"},
        {std::string("../Documents/") + kImage, "imageNotFound.png"},
        {documentsPath(kImage), "imageNotFound.png"},
        {"tessaly_id_3_image_9.png", "imageNotFound.png"},
        {"planted.png", "imageNotFound.png"},
        {"outside.png", "imageNotFound.png"},
        {"passwd.png", "imageNotFound.png"},
    };
    for (const auto& [name, kept] : rows) {
        KTPlistDictionary d = sketch.dictionaryCopy();
        d.set("TextureFilename", name);
        // The loop's structured bindings are bound again as plain references so that the lambda
        // can capture them.
        std::string out = captureStdout([&, &name = name, &kept = kept] {
            FPSketch loaded(d, floor());
            EXPECT_EQ(*loaded.textureFilename(), kept) << name;
            // Something is always drawn.
            EXPECT_TRUE(loaded.secondaryVertGroup()) << name;
        });
        // Output is expected only when the name was replaced, and then it must be exactly one
        // warning line that quotes the name.
        const bool replaced = std::string(kept) != name;
        EXPECT_EQ(out.empty(), !replaced) << name << ": " << out;
        if (replaced) {
            EXPECT_EQ(out, "WARNING: Picture '" + name +
                               "' is not a file in the documents folder or the resources - showing imageNotFound.png instead.\n");
        }
    }
}

// Reading a plan never decodes its pictures: a sketch's picture is decoded when it is first drawn.
TEST_F(FPSketchTest, ThePictureIsDecodedOnlyWhenFirstDrawn)
{
    FPSketch sketch(CGRect{{1, 2}, {8, 4}}, floor(), kImage);
    // Building a sketch from a name and loading one from a dictionary both leave the cache empty.
    FPSketch loaded(sketch.dictionaryCopy(), floor());
    EXPECT_EQ(SHTextureCache::shared().textureForKey(kImage), nullptr);
    // Asking the verts for their texture is what decodes the PNG and puts it in the cache under
    // kImage.
    const KTVerts& picture = *loaded.secondaryVertGroup()->verts()[0];
    ASSERT_TRUE(picture.texture());
    EXPECT_EQ(picture.texture()->pixelsWide(), 8);
    EXPECT_EQ(SHTextureCache::shared().textureForKey(kImage), picture.texture());
}
