#include "plan/FPSketch.hpp"

#include "library/storage/KTStorage.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHTextureCache.hpp"

namespace {

// The cache finds names in the application's resources only; a sketch's picture, found in the
// documents folder, is registered under its name once, when it is first drawn: a plan that is only
// read (or drawn without its sketches) never decodes its pictures.
std::shared_ptr<SHTexture> sketchTexture(const std::string& filename)
{
    SHTextureCache& cache = SHTextureCache::shared();
    if (auto texture = cache.textureForKey(filename))
        return texture;
    if (const auto path = KTStorage::pathOfPlanFileWithFilename(filename)) {
        auto image = SHImage::imageWithContentsOfFile(*path, SHDirector::sharedDirector().contentScaleFactor());
        return image ? cache.addImage(std::move(image), filename) : cache.addPlaceholderForKey(filename);
    }
    // Not a file of the plan's own: the application's artwork of that name, or the placeholder.
    return cache.addImage(filename);
}

} // namespace

FPSketch::FPSketch(const CGRect& rect, FPFloor* parentFloor, const std::optional<std::string>& filename)
    : FPStretchablePolygon(rect, false, parentFloor)
{
    setClassString("FPSketch");
    initialiseSketchSettings();
    initialiseThickness(kNewOpacity);
    initialiseTexture(filename, rect.size);
    generateFPPolygonVerts();
}

FPSketch::FPSketch(const FPSketch& other) : FPStretchablePolygon(other) { generateFPPolygonVerts(); }

FPSketch::FPSketch(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPStretchablePolygon(dictionary, parentFloor)
{
    setClassString("FPSketch");
    initialiseSketchSettings();
    limitThicknessToWidthLimits();
    generateFPPolygonVerts();
}

void FPSketch::initialiseSketchSettings()
{
    initialiseUseSelectionDonut(true);
    initialiseSnapDuringStretch(false);
    initialiseRemoveDuplicateVerticesOnStretchEnd(false);
}

void FPSketch::setThickness(double thickness)
{
    FPStretchablePolygon::setThickness(thickness);
    generateSecondaryVerts();
}

void FPSketch::generateSecondaryVerts()
{
    FPStretchablePolygon::generateSecondaryVerts();
    if (!textureFilename() || polygon().numberOfSides() < 4)
        return;
    auto verts = std::make_unique<KTVerts>();
    verts->generateTexturedQuadrilateralWithKTVector2Array(polygon().polygonVertices(), *textureFilename(),
                                                           KTColourRGBA(1, 1, 1, thickness()));
    verts->setTextureSource([name = *textureFilename()] { return sketchTexture(name); });
    secondaryVertGroupStorage() = std::make_unique<KTVertGroup>(std::move(verts));
}

void FPSketch::openglDrawSelectionDonutVertsRaw()
{
    if (selected() && !moveInProgress() && !rotationInProgress() && !stretchInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
}

void FPSketch::updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const
{
    array.clear();
    for (const KTVector2& vertex : polygon().polygonVertices())
        array.push_back(FPStretchPoint::stretchCornerWithPosition(vertex, true));
}
