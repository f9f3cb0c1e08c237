/*
 * Holds a plan item's outline, colours, thickness and texture, and loads it from and saves it to a
 * property-list dictionary, reusing cached saved parts (SavedParts) while their bits are
 * unchanged. Primary vertices are built lazily by primaryVerts once generatePrimaryVerts marks
 * them due, and colour setters only recolour vertex data that already exists. Width and colour
 * pans open an edit on the design scene reached through the floor's block, then close it as
 * changed or, when cancelled, unchanged. snappingAdjustment computes a dragged translation and its
 * guides; adjustUserTranslation supplies the scene's tolerance and passes the guides to the block.
 */
#include "plan/FPPolygon.hpp"

#include "rendering/SHTextureCache.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPItemFactory.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The palette's RGBA pointer is dereferenced without a check, so value must be an enum that has a
// static colour.
KTColourHSLA paletteHSLA(FPColour value) { return KTColourHSLA(*FPUtilities::staticColourRGBAWithFPColourEnumValue(value)); }

// A colour of the item: the old-version vector when present (it wins), else the new colour
// dictionary, else the default.
KTColourHSLA loadColour(const KTPlistDictionary& dictionary, const char* oldKey, const QVColour& oldDefaultRGBA,
                        const char* newKey, const KTColourHSLA& defaultColour)
{
    if (const KTPlistDictionary* old = dictionary.dictionary(oldKey))
        return KTColourHSLA(KTColourRGBA(
            FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(old, oldDefaultRGBA)));
    if (const KTPlistDictionary* stored = dictionary.dictionary(newKey))
        return KTColourHSLA(stored, nullptr);
    return defaultColour;
}

// NaN and either infinity become the fallback, so an infinite stored Thickness loads as 1.0.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

} // namespace

// Sets palette default colours but builds no vertex data and leaves the texture unset; callers
// generate verts when they need them.
FPPolygon::FPPolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : parentFloor_(parentFloor), polygon_(std::move(polygon)), shouldDrawPolygon_(shouldDrawPolygon)
{
    // Every new item gets an identity, so the editor can find it again after an undo.
    referenceID_ = FPUtilities::generateReferenceID();
    setDefaultColours();
}

FPPolygon::FPPolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPPolygon(KTPolygon(rect), shouldDrawPolygon, parentFloor)
{
}

// The reference ID is copied too, so the copy shares its original's identity until
// generateNewReferenceID runs. The shared-from-this base is built fresh, and vertex data and the
// save cache start empty.
FPPolygon::FPPolygon(const FPPolygon& other)
    : std::enable_shared_from_this<FPPolygon>(),
      classString_(other.classString_),
      parentFloor_(other.parentFloor_),
      referenceID_(other.referenceID_),
      polygon_(other.polygon_),
      shouldDrawPolygon_(other.shouldDrawPolygon_),
      useSelectionDonut_(other.useSelectionDonut_),
      currentPrimaryColourEnum_(other.currentPrimaryColourEnum_),
      currentSecondaryColourEnum_(other.currentSecondaryColourEnum_),
      currentSelectionDonutColourEnum_(other.currentSelectionDonutColourEnum_),
      primaryColourHSLA_(other.primaryColourHSLA_),
      secondaryColourHSLA_(other.secondaryColourHSLA_),
      customPrimaryColourHSLA_(other.customPrimaryColourHSLA_),
      customSecondaryColourHSLA_(other.customSecondaryColourHSLA_),
      selectionDonutColourRGBA_(other.selectionDonutColourRGBA_),
      paletteTargetsPrimaryColour_(other.paletteTargetsPrimaryColour_),
      thickness_(other.thickness_),
      textureWidth_(other.textureWidth_),
      textureHeight_(other.textureHeight_)
{
    // Going through the setter checks the name again; one that no longer resolves becomes the
    // can't-find picture.
    setTextureFilename(other.textureFilename_);
}

// A missing or empty ReferenceID gets a new one, absent keys take the defaults given here, and the
// save cache starts empty, so the first save builds every part.
FPPolygon::FPPolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor) : parentFloor_(parentFloor)
{
    referenceID_ = KTStorage::loadStringFromDictionary(&dictionary, "ReferenceID", "");
    if (referenceID_.empty())
        referenceID_ = FPUtilities::generateReferenceID();
    shouldDrawPolygon_ = KTStorage::loadBoolFromDictionary(&dictionary, "ShouldDrawPolygon", true);
    useSelectionDonut_ = KTStorage::loadBoolFromDictionary(&dictionary, "UseSelectionDonut", false);
    currentPrimaryColourEnum_ =
        static_cast<FPColour>(KTStorage::loadIntegerFromDictionary(&dictionary, "CurrentPrimaryColourEnum", 0));
    currentSecondaryColourEnum_ =
        static_cast<FPColour>(KTStorage::loadIntegerFromDictionary(&dictionary, "CurrentSecondaryColourEnum", 0));
    // The donut colour is not read from the file: every loaded item starts with the selection
    // colour.
    currentSelectionDonutColourEnum_ = FPColourSelectionDonut;
    const KTColourHSLA white(KTColourRGBA(1, 1, 1, 1));
    const KTColourHSLA black(*KTColourHSLA::blackColour());
    // Item colours default to white and custom colours to black, under both the old vector keys
    // and the new HSLA keys.
    primaryColourHSLA_ = loadColour(dictionary, "PrimaryColour", {1, 1, 1, 1}, "PrimaryColourHSLA", white);
    secondaryColourHSLA_ = loadColour(dictionary, "SecondaryColour", {1, 1, 1, 1}, "SecondaryColourHSLA", white);
    customPrimaryColourHSLA_ =
        loadColour(dictionary, "CustomColourPrimary", {0, 0, 0, 1}, "CustomPrimaryColourHSLA", black);
    customSecondaryColourHSLA_ =
        loadColour(dictionary, "CustomColourSecondary", {0, 0, 0, 1}, "CustomSecondaryColourHSLA", black);
    selectionDonutColourRGBA_ = *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourSelectionDonut);
    paletteTargetsPrimaryColour_ = KTStorage::loadBoolFromDictionary(&dictionary, "PaletteTargetsPrimaryColour", true);
    // The item class limits the value to its own range once it is built.
    thickness_ = finiteOr(KTStorage::loadCGFloatFromDictionary(&dictionary, "Thickness", 1.0), 1.0);
    polygon_ = KTPolygon(dictionary.dictionary("Polygon"));
    // Only a string value sets a texture; otherwise textureFilename_ stays empty and no
    // TextureFilename is saved.
    if (const std::string* texture = dictionary.string("TextureFilename"))
        setTextureFilename(*texture);
    textureWidth_ = finiteOr(KTStorage::loadCGFloatFromDictionary(&dictionary, "TextureWidth", 1.0), 1.0);
    textureHeight_ = finiteOr(KTStorage::loadCGFloatFromDictionary(&dictionary, "TextureHeight", 1.0), 1.0);
}

FPPolygon::~FPPolygon() = default;

// Last values written by a save and the plist pieces made from them. Colour slots 0 to 3 hold
// primary, secondary, custom primary and custom secondary; dictionary is the last whole saved
// dictionary.
struct FPPolygon::SavedParts {
    std::vector<QVVector2> vertices;
    KTPlistValue polygon;
    std::array<QVColour, 4> colours;
    std::array<KTPlistValue, 4> colourValues;
    KTPlistValue dictionary;
};

FPPolygon::SavedParts& FPPolygon::savedParts() const
{
    // Made on first use, so items that are never saved carry no cache.
    if (!savedParts_)
        savedParts_ = std::make_unique<SavedParts>();
    return *savedParts_;
}

KTPlistValue FPPolygon::savedDictionary() const
{
    KTPlistValue saved(dictionaryCopy());
    savedParts().dictionary = saved;
    return saved;
}

KTPlistDictionary FPPolygon::dictionaryCopy() const
{
    KTPlistDictionary d = KTPlistDictionary::matching(savedParts().dictionary);
    // Room for the keys the item classes add, so the entries are not moved as they grow.
    d.reserve(40);
    d.set("ClassString", classString_);
    // An empty ID is left out; the loader then gives the item a fresh one.
    if (!referenceID_.empty())
        d.set("ReferenceID", referenceID_);
    d.set("ShouldDrawPolygon", shouldDrawPolygon_);
    d.set("UseSelectionDonut", useSelectionDonut_);
    // Enums are written as 64-bit integers, which the loader reads back with
    // loadIntegerFromDictionary and casts.
    d.set("CurrentPrimaryColourEnum", static_cast<std::int64_t>(currentPrimaryColourEnum_));
    d.set("CurrentSecondaryColourEnum", static_cast<std::int64_t>(currentSecondaryColourEnum_));
    // Each colour has its own cache slot; two colours sharing a slot would rebuild each other's
    // value on every save.
    d.set("PrimaryColourHSLA", savedColour(0, primaryColourHSLA_));
    d.set("SecondaryColourHSLA", savedColour(1, secondaryColourHSLA_));
    d.set("CustomPrimaryColourHSLA", savedColour(2, customPrimaryColourHSLA_));
    d.set("CustomSecondaryColourHSLA", savedColour(3, customSecondaryColourHSLA_));
    d.set("PaletteTargetsPrimaryColour", paletteTargetsPrimaryColour_);
    // Sizes are stored in single precision, so a reload can differ slightly: a thickness of 0.1
    // reads back as about 0.10000000149.
    d.set("Thickness", static_cast<float>(thickness_));
    d.set("Polygon", savedPolygon());
    if (textureFilename_)
        d.set("TextureFilename", *textureFilename_);
    d.set("TextureWidth", static_cast<float>(textureWidth_));
    d.set("TextureHeight", static_cast<float>(textureHeight_));
    return d;
}


namespace {

// Compares representations, not values: 0.0 and -0.0 differ, and a NaN matches an identical NaN.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool sameBits(const QVColour& a, const QVColour& b)
{
    for (int i = 0; i < 4; ++i)
        if (!sameBits(a.e[i], b.e[i]))
            return false;
    return true;
}

} // namespace

KTPlistValue FPPolygon::savedPolygon() const
{
    SavedParts& parts = savedParts();
    const std::vector<KTVector2>& vertices = polygon_.polygonVertices();
    // The cached dictionary is reused only when it exists and every vertex matches bit for bit;
    // moving one coordinate by 1e-12 rebuilds it.
    bool same = parts.polygon.asDictionary() && parts.vertices.size() == vertices.size();
    for (std::size_t i = 0; same && i < vertices.size(); ++i)
        same = sameBits(parts.vertices[i].x, vertices[i].x()) && sameBits(parts.vertices[i].y, vertices[i].y());
    if (!same) {
        parts.vertices.clear();
        for (const KTVector2& vertex : vertices)
            parts.vertices.push_back(QVVector2 {vertex.x(), vertex.y()});
        // The vertex copy and the dictionary are replaced together, so they describe the same
        // polygon.
        parts.polygon = KTPlistValue(polygon_.dictionaryCopy());
    }
    return parts.polygon;
}

KTPlistValue FPPolygon::savedColour(std::size_t part, const KTColour& colour) const
{
    SavedParts& parts = savedParts();
    // part indexes four-element arrays, so it must be 0 to 3. The slot is rebuilt when empty or
    // when any RGBA component's bits differ from the cached colour.
    if (!parts.colourValues[part].asDictionary() || !sameBits(parts.colours[part], colour.qvColour())) {
        parts.colours[part] = colour.qvColour();
        parts.colourValues[part] = KTPlistValue(colour.dictionaryCopy());
    }
    return parts.colourValues[part];
}

// Null without a floor; designScene is null when the floor, block or scene is absent, and scene
// work is then skipped.
FPBlock* FPPolygon::parentBlock() const { return parentFloor_ ? parentFloor_->parentBlock() : nullptr; }

FPDesignSceneInterface* FPPolygon::designScene() const
{
    FPBlock* block = parentBlock();
    return block ? block->parentDesignScene() : nullptr;
}

// ---- Colour wheel and width slider -------------------------------------------------------------

KTColourHSLA FPPolygon::getResetColourHSLA(const FPUserSelectorInterface& selector)
{
    // Reset goes to whichever colour the palette targets; the selector is not read.
    return paletteTargetsPrimaryColour_ ? primaryColourHSLA_ : secondaryColourHSLA_;
}

void FPPolygon::colourPanWillStart(const FPUserSelectorInterface& selector)
{
    // One scene edit spans the whole pan, and colourAfterPan closes it as changed. Without a scene
    // the colour still changes, but no edit is recorded.
    if (FPDesignSceneInterface* scene = designScene())
        scene->blockEditWillBeginWithAction("CHANGE COLOUR");
}

void FPPolygon::colourDuringPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA)
{
    // Each step switches the targeted colour to custom, so after any pan that enum reads
    // FPColourCustom.
    if (paletteTargetsPrimaryColour_)
        useCustomPrimaryColourHSLA(colourHSLA);
    else
        useCustomSecondaryColourHSLA(colourHSLA);
}

void FPPolygon::colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA)
{
    // The colour argument is not read: the value from the last colourDuringPan is the one kept.
    if (FPDesignSceneInterface* scene = designScene())
        scene->blockEditDidEndWithBlockChanged(true);
}

void FPPolygon::widthPanWillStart(const FPUserSelectorInterface& selector)
{
    FPDesignSceneInterface* scene = designScene();
    if (!scene)
        return;
    // The action name follows the item's dynamic type, with FPFreedrawText checked before FPRoom;
    // every other item edits a line width.
    if (dynamic_cast<const FPFreedrawText*>(this))
        scene->blockEditWillBeginWithAction("FONT SIZE");
    else if (dynamic_cast<const FPRoom*>(this))
        scene->blockEditWillBeginWithAction("CEILING HEIGHT");
    else
        scene->blockEditWillBeginWithAction("LINE WIDTH");
}

void FPPolygon::widthAfterPan(const FPUserSelectorInterface& selector, double width)
{
    // The width argument is not read; the edit is only closed as changed.
    if (FPDesignSceneInterface* scene = designScene())
        scene->blockEditDidEndWithBlockChanged(true);
}

// The value goes back through the class's own setter; a width made beyond the slider's limits (a
// line may be drawn wider than its slider allows) is put back exactly as it was.
void FPPolygon::widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan)
{
    // For example, with limits 1 to 10 and widthBeforePan 12, setThickness stores 10, the check
    // sees 10 != 12, and the code writes 12 and rebuilds the verts. An infinite value fails the
    // check and keeps the clamped result; NaN is ignored by setThickness and also fails the check.
    setThickness(widthBeforePan);
    if (std::isfinite(widthBeforePan) && thickness_ != widthBeforePan) {
        thickness_ = widthBeforePan;
        generateFPPolygonVerts();
    }
    if (FPDesignSceneInterface* scene = designScene())
        scene->blockEditDidEndWithBlockChanged(false);
}

void FPPolygon::generateNewReferenceID() { referenceID_ = FPUtilities::generateReferenceID(); }

std::optional<std::string> FPPolygon::unusableGeometryReason() const
{
    return FPItemFactory::unusableOutlineReason(polygon_.polygonVertices(), 3);
}

// Sets fields only; vertex data already built keeps its colour until an implement method or a
// rebuild runs.
void FPPolygon::setDefaultColours()
{
    currentPrimaryColourEnum_ = FPColourDefault;
    currentSecondaryColourEnum_ = FPColourDefault;
    primaryColourHSLA_ = paletteHSLA(FPColourDefault);
    secondaryColourHSLA_ = paletteHSLA(FPColourDefault);
    customPrimaryColourHSLA_ = *KTColourHSLA::blackColour();
    customSecondaryColourHSLA_ = *KTColourHSLA::blackColour();
    currentSelectionDonutColourEnum_ = FPColourSelectionDonut;
    selectionDonutColourRGBA_ = *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourSelectionDonut);
}

// ---- Vertex data ------------------------------------------------------------------------------

void FPPolygon::generateFPPolygonVerts()
{
    generatePrimaryVerts();
    generateSecondaryVerts();
    generateSelectionDonutVerts();
}

void FPPolygon::generatePrimaryVerts()
{
    // A hidden polygon drops its primary storage; a shown one is only marked due, and primaryVerts
    // builds it on the next request.
    if (shouldDrawPolygon_)
        primaryVertsAreDue();
    else
        primaryVertsStorage().reset();
}

const KTVerts* FPPolygon::primaryVerts() const
{
    // Builds a fresh KTVerts once per due mark, replacing the previous one; otherwise it returns
    // whatever primaryVerts_ holds, which may be null.
    if (primaryVertsDue_) {
        primaryVertsDue_ = false;
        primaryVerts_ = std::make_unique<KTVerts>();
        makePrimaryVerts(*primaryVerts_);
    }
    return primaryVerts_.get();
}

void FPPolygon::makePrimaryVerts(KTVerts& verts) const
{
    verts.generatePolygonWithNonConvexPolygon(polygon_, primaryColourHSLA_);
}

void FPPolygon::generateSecondaryVerts() { secondaryVertGroup_.reset(); }

void FPPolygon::generateSelectionDonutVerts()
{
    selectionDonutVerts_.reset();
    // No donut is made when it is off or the polygon has no bounding rect; any previous donut has
    // already been dropped.
    if (!useSelectionDonut_ || !polygon_.boundingRect())
        return;
    selectionDonutVerts_ = std::make_unique<KTVerts>();
    selectionDonutVerts_->generateRectangleRingWithRect(polygon_.boundingRect()->rectWithPadding(0.25), 0.5,
                                                        selectionDonutColourRGBA_);
}

void FPPolygon::implementPrimaryColour()
{
    // Only existing vertex data is recoloured; verts built later read primaryColourHSLA_ at build
    // time, so they show the new colour anyway.
    if (primaryVerts_)
        primaryVerts_->setUniformColour(primaryColourHSLA_);
}

void FPPolygon::implementSecondaryColour()
{
    if (!secondaryVertGroup_)
        return;
    for (const auto& verts : secondaryVertGroup_->verts())
        verts->setUniformColour(secondaryColourHSLA_);
}

void FPPolygon::implementSelectionDonutColour()
{
    if (useSelectionDonut_ && selectionDonutVerts_)
        selectionDonutVerts_->setUniformColour(selectionDonutColourRGBA_);
}

// ---- Colours ----------------------------------------------------------------------------------
// Items switch their enums every frame to show their state, so an unchanged value costs nothing
// and a colour edited in place survives.

void FPPolygon::setCurrentPrimaryColourEnum(FPColour value)
{
    if (value == currentPrimaryColourEnum_)
        return;
    currentPrimaryColourEnum_ = value;
    // The custom colour is kept apart from the shown one, so switching from Custom to Default and
    // back restores the custom colour.
    primaryColourHSLA_ = value == FPColourCustom ? customPrimaryColourHSLA_ : paletteHSLA(value);
    implementPrimaryColour();
}

void FPPolygon::setCurrentSecondaryColourEnum(FPColour value)
{
    if (value == currentSecondaryColourEnum_)
        return;
    currentSecondaryColourEnum_ = value;
    secondaryColourHSLA_ = value == FPColourCustom ? customSecondaryColourHSLA_ : paletteHSLA(value);
    implementSecondaryColour();
}

void FPPolygon::setCurrentSelectionDonutColourEnum(FPColour value)
{
    if (value == currentSelectionDonutColourEnum_)
        return;
    currentSelectionDonutColourEnum_ = value;
    // The donut colour always comes from the palette in RGBA, with no custom choice.
    selectionDonutColourRGBA_ = *FPUtilities::staticColourRGBAWithFPColourEnumValue(value);
    implementSelectionDonutColour();
}

void FPPolygon::initialiseCustomPrimaryColourHSLA(const KTColourHSLA& colour)
{
    // Unlike the enum setters, there is no equality check and no recolour, so existing vertex data
    // keeps its old colour; useCustomPrimaryColourHSLA adds the recolour.
    currentPrimaryColourEnum_ = FPColourCustom;
    primaryColourHSLA_ = colour;
    customPrimaryColourHSLA_ = colour;
}

void FPPolygon::initialiseCustomSecondaryColourHSLA(const KTColourHSLA& colour)
{
    currentSecondaryColourEnum_ = FPColourCustom;
    secondaryColourHSLA_ = colour;
    customSecondaryColourHSLA_ = colour;
}

void FPPolygon::useCustomPrimaryColourHSLA(const KTColourHSLA& colour)
{
    initialiseCustomPrimaryColourHSLA(colour);
    implementPrimaryColour();
}

void FPPolygon::useCustomSecondaryColourHSLA(const KTColourHSLA& colour)
{
    initialiseCustomSecondaryColourHSLA(colour);
    implementSecondaryColour();
}

// ---- Width and texture ------------------------------------------------------------------------

void FPPolygon::setThickness(double thickness)
{
    // NaN leaves the width as it was, and infinities clamp to the limits, so +inf becomes
    // maximumWidth(). std::clamp needs minimumWidth() not above maximumWidth().
    if (std::isnan(thickness))
        return;
    thickness_ = std::clamp(thickness, minimumWidth(), maximumWidth());
}

void FPPolygon::initialiseTexture(const std::optional<std::string>& filename, const CGSize& size)
{
    // The size is stored as given, without the finite check the loader applies.
    setTextureFilename(filename);
    textureWidth_ = size.width;
    textureHeight_ = size.height;
}

// Same clamp as setThickness, applied to the stored value, with the same requirement on the
// limits.
void FPPolygon::limitThicknessToWidthLimits() { thickness_ = std::clamp(thickness_, minimumWidth(), maximumWidth()); }

void FPPolygon::setTextureFilename(const std::optional<std::string>& filename)
{
    if (!filename) {
        textureFilename_.reset();
        return;
    }
    // A name from a file is outside input: it must name a file inside the documents folder or the
    // resources, wherever its links lead. The symbols' pictures ("door-single.png") are drawn as SVG
    // artwork, which the texture cache finds under the picture's name.
    if (SHTextureCache::resourceExistsForFilename(*filename) || KTStorage::pathOfPlanFileWithFilename(*filename)) {
        textureFilename_ = *filename;
        return;
    }
    KTLog::print("WARNING: Picture '" + *filename + "' is not a file in the documents folder or the resources - showing " +
                 FPUtilities::cantFindTextureImageFilename() + " instead.\n");
    // A named but unresolved picture is replaced rather than dropped, so textureFilename_ stays
    // set and the placeholder is what gets saved.
    textureFilename_ = FPUtilities::cantFindTextureImageFilename();
}

QVVector2 FPPolygon::coordsOfCentreOpenGL() const { return polygon_.centroid(); }

// ---- Snapping ---------------------------------------------------------------------------------

std::vector<KTVector2> FPPolygon::getMySnappingReferenceVertices() const { return polygon_.polygonVertices(); }

void FPPolygon::addMyReferenceVerticesForSnappingToArray(std::vector<KTVector2>& array) const
{
    const std::vector<KTVector2> mine = getMySnappingReferenceVertices();
    array.insert(array.end(), mine.begin(), mine.end());
}

std::vector<KTVector2> FPPolygon::getAllReferenceVerticesInBlockForMeToSnapTo() const
{
    // The base item offers nothing to snap to, so the list is always empty.
    std::vector<KTVector2> none;
    none.reserve(50);
    return none;
}

std::vector<KTVector2> FPPolygon::verticesToSnapInMovingPolygon() const { return polygon_.polygonVertices(); }

namespace {

// One axis of the adjustment: the best offset so far and every reference value that gives it.
struct AxisCandidates {
    // Starts at the largest double, so the first finite offset considered becomes best. A larger
    // offset beyond the tolerance is ignored, as is one of equal size and opposite sign.
    double best = std::numeric_limits<double>::max();
    std::vector<double> values;

    void consider(double offset, double referenceValue)
    {
        // Offsets within the point tolerance of the best are the same alignment: both guides show.
        if (std::abs(offset - best) <= kPointTolerance) {
            values.push_back(static_cast<float>(referenceValue));
        } else if (std::abs(offset) < std::abs(best)) {
            values.clear();
            best = offset;
            values.push_back(static_cast<float>(referenceValue));
        }
    }
};

// The bounding width (or height) made the nearest multiple of the step by moving the dragged edge.
// The quotient is rounded in single precision, halves away from zero. A width already on the step
// stays as it is, and the edges at the minimum and the maximum agree.
double quantisedAxis(double userOffset, double edgeValue, double minimum, double maximum, double step)
{
    // With minimum 0, maximum 10.3, step 1 and userOffset 2, dragging the maximum edge gives 2 +
    // 10 - 10.3 = 1.7, pulling that edge back by 0.3. Dragging the minimum edge gives 2 + 10.3 -
    // 10 = 2.3, pushing it in by 0.3. Either way the width becomes 10.
    const double width = maximum - minimum;
    if (std::abs(edgeValue - maximum) < kPointTolerance) {
        const double w = edgeValue - minimum;
        return userOffset + step * std::roundf(static_cast<float>(w / step)) - width;
    }
    const double w = maximum - edgeValue;
    return userOffset + width - step * std::roundf(static_cast<float>(w / step));
}

std::optional<double> quantisedOffset(bool xAxis, double userOffset, const std::vector<KTVector2>& movedSnapVertices,
                                      const KTBoundingRect& bounds, double step)
{
    // There is no quantising for a step that is zero, negative, NaN or infinite, or for empty
    // bounds.
    if (!(step > 0) || !std::isfinite(step) || bounds.isEmpty())
        return std::nullopt;
    const double minimum = xAxis ? bounds.xMin() : bounds.yMin();
    const double maximum = xAxis ? bounds.xMax() : bounds.yMax();
    // The first moved vertex on either bounding edge picks the edge, and nullopt means no vertex
    // lies on one. quantisedAxis tests the maximum first, so a vertex on both edges counts as the
    // maximum.
    for (const KTVector2& vertex : movedSnapVertices) {
        const double value = xAxis ? vertex.x() : vertex.y();
        if (std::abs(value - maximum) < kPointTolerance || std::abs(value - minimum) < kPointTolerance)
            return quantisedAxis(userOffset, value, minimum, maximum, step);
    }
    return std::nullopt;
}

} // namespace

FPPolygon::SnapAdjustment FPPolygon::snappingAdjustment(const QVVector2& userTranslation,
                                                        std::span<const KTVector2> snapVertices,
                                                        std::span<const KTVector2> referenceVertices,
                                                        double vertexSnapDistance, bool quantiseBoundingRect,
                                                        std::span<const KTVector2> otherVertices,
                                                        double roundingFactor, double tolerance)
{
    AxisCandidates x;
    AxisCandidates y;
    // Reach is compared squared to avoid a square root. Each axis keeps its own best, so the x
    // guide and the y guide can come from different references.
    const double reachSquared = vertexSnapDistance * vertexSnapDistance;
    for (const KTVector2& snap : snapVertices) {
        const QVVector2 moved = snap.vector2() + userTranslation;
        for (const KTVector2& reference : referenceVertices) {
            const double ox = reference.x() - moved.x;
            const double oy = reference.y() - moved.y;
            // A reference exactly at the snap radius is within reach.
            if (ox * ox + oy * oy > reachSquared)
                continue;
            x.consider(ox, reference.x());
            y.consider(oy, reference.y());
        }
    }

    SnapAdjustment result;
    result.translation = userTranslation;
    std::vector<KTVector2> movedSnapVertices;
    KTBoundingRect bounds;
    // An axis with no reference in reach keeps best at the largest double and never snaps;
    // snapping needs the offset strictly below the tolerance.
    const bool xSnaps = std::abs(x.best) < tolerance;
    const bool ySnaps = std::abs(y.best) < tolerance;
    // The bounds take the other vertices plus the snap vertices at the unsnapped user translation,
    // and are built only when some axis may be quantised.
    if (quantiseBoundingRect && (!xSnaps || !ySnaps)) {
        std::vector<KTVector2> outline(otherVertices.begin(), otherVertices.end());
        for (const KTVector2& snap : snapVertices)
            movedSnapVertices.emplace_back(snap.vector2() + userTranslation);
        outline.insert(outline.end(), movedSnapVertices.begin(), movedSnapVertices.end());
        bounds = KTBoundingRect(std::span<const KTVector2>(outline));
    }
    // A snapped axis takes the offset and its guides; otherwise quantising may replace it, and
    // failing both, the user's value stays.
    if (xSnaps) {
        result.verticalGuides = x.values;
        result.translation.x = userTranslation.x + x.best;
    } else if (quantiseBoundingRect) {
        result.translation.x =
            quantisedOffset(true, userTranslation.x, movedSnapVertices, bounds, roundingFactor).value_or(userTranslation.x);
    }
    if (ySnaps) {
        result.horizontalGuides = y.values;
        result.translation.y = userTranslation.y + y.best;
    } else if (quantiseBoundingRect) {
        result.translation.y =
            quantisedOffset(false, userTranslation.y, movedSnapVertices, bounds, roundingFactor).value_or(userTranslation.y);
    }
    // Rings mark the references that the final position lands on; each matching pair adds one, so
    // a point can appear more than once.
    for (const KTVector2& snap : snapVertices) {
        const KTVector2 landed(snap.vector2() + result.translation);
        for (const KTVector2& reference : referenceVertices)
            if (landed.equalToPoint(reference.vector2()))
                result.rings.push_back(reference.vector2());
    }
    return result;
}

QVVector2 FPPolygon::adjustUserTranslation(const QVVector2& userTranslation, std::span<const KTVector2> snapVertices,
                                           std::span<const KTVector2> referenceVertices, double vertexSnapDistance,
                                           bool quantiseBoundingRect, std::span<const KTVector2> otherVertices,
                                           double roundingFactor)
{
    FPDesignSceneInterface* scene = designScene();
    const double tolerance = scene ? scene->constructionTolerance() : FPDesignSceneInterface::kConstructionTolerance;
    const SnapAdjustment adjustment = snappingAdjustment(userTranslation, snapVertices, referenceVertices,
                                                         vertexSnapDistance, quantiseBoundingRect, otherVertices,
                                                         roundingFactor, tolerance);
    FPBlock* block = parentBlock();
    // Guides go to the block only when both a block and a scene exist, and points the scene cannot
    // map are skipped; the translation is adjusted either way.
    if (block && scene) {
        for (double x : adjustment.verticalGuides)
            if (auto point = scene->viewportPointFromOpenGLPoint({x, 0}))
                block->addConstructionLine(point->x, false);
        for (double y : adjustment.horizontalGuides)
            if (auto point = scene->viewportPointFromOpenGLPoint({0, y}))
                block->addConstructionLine(point->y, true);
        for (const QVVector2& centre : adjustment.rings)
            if (auto point = scene->viewportPointFromOpenGLPoint(centre))
                block->addConstructionCircle(*point);
    }
    return adjustment.translation;
}

QVVector2 FPPolygon::adjustUserTranslation(const QVVector2& userTranslation, std::span<const KTVector2> snapVertices,
                                           std::span<const KTVector2> referenceVertices, double vertexSnapDistance)
{
    // There is no quantising, so the other vertices and the rounding factor of 0 are never read.
    return adjustUserTranslation(userTranslation, snapVertices, referenceVertices, vertexSnapDistance, false, {}, 0);
}

bool FPPolygon::touchedByPoint(const QVVector2& point) const
{
    return polygon_.simplePolygonBoundsPointIncludingEdges(point);
}

double FPPolygon::distanceSquaredToPoint(const QVVector2& point) const
{
    // Measures to the centroid, not to the outline.
    const QVVector2 offset = point - coordsOfCentreOpenGL();
    return offset.x * offset.x + offset.y * offset.y;
}

std::optional<QVVector2> FPPolygon::coordsOfCentreScreen() const
{
    FPDesignSceneInterface* scene = designScene();
    return scene ? scene->screenPointFromOpenGLPoint(coordsOfCentreOpenGL()) : std::nullopt;
}

// ---- Drawing ----------------------------------------------------------------------------------

void FPPolygon::openglDrawFPPolygon()
{
    // Layers draw as primary, then secondary, then donut, between the set-up and pull-down calls.
    openglSetUpForDraw();
    openglDrawPrimaryVertsRaw();
    openglDrawSecondaryVertsRaw();
    openglDrawSelectionDonutVertsRaw();
    openglPullDownAfterDraw();
}

void FPPolygon::openglDrawPrimaryVertsRaw()
{
    // primaryVerts() builds any due data before primaryVerts_ is drawn.
    if (shouldDrawPolygon_ && primaryVerts())
        primaryVerts_->drawVerts();
}

void FPPolygon::openglDrawSecondaryVertsRaw()
{
    if (secondaryVertGroup_)
        secondaryVertGroup_->drawVerts();
}

void FPPolygon::openglDrawSelectionDonutVertsRaw()
{
    if (useSelectionDonut_ && selectionDonutVerts_)
        selectionDonutVerts_->drawVerts();
}
