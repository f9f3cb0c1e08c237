#include "plan/FPSketch.hpp"

#include "library/storage/KTStorage.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHTextureCache.hpp"

namespace {

// The cache finds names in the application's resources only; a sketch's image is found in any
// storage folder and registered under its name, once.
void registerSketchImage(const std::string& filename)
{
    SHTextureCache& cache = SHTextureCache::shared();
    if (cache.textureForKey(filename))
        return;
    const auto path = KTStorage::pathOfFileInAnyDirectoryItExistsWithFilename(filename);
    if (!path || !KTStorage::fileExistsAtPath(*path))
        return;
    if (auto image = SHImage::imageWithContentsOfFile(*path, SHDirector::sharedDirector().contentScaleFactor()))
        cache.addImage(std::move(image), filename);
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
    registerSketchImage(*textureFilename());
    auto verts = std::make_unique<KTVerts>();
    verts->generateTexturedQuadrilateralWithKTVector2Array(polygon().polygonVertices(), *textureFilename(),
                                                           KTColourRGBA(1, 1, 1, thickness()));
    secondaryVertGroupStorage() = std::make_unique<KTVertGroup>(std::move(verts));
}

void FPSketch::openglDrawSelectionDonutVertsRaw()
{
    if (selected() && !moveInProgress() && !rotationInProgress() && !stretchInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
}
