/*
 * Holds a whole plan: one land floor, one sketch floor and up to kMaximumBuildingFloors building
 * floors. It also holds the wall, ceiling, grid and colour settings, a grid, a scale bar, and the
 * construction guides drawn while editing. Loading runs in a fixed order: read the settings, reset
 * the unsaved state, build the floors (possibly reusing ones a FloorSource offers), convert the
 * older floor list, report what was dropped, and rename repeated reference IDs. Last comes setUp,
 * which makes sure the three kinds of floor exist, picks a floor to edit, generates walls and
 * refreshes bounds. Floors are held by shared pointers, while the edited floor is held weakly and
 * chosen again by enforceThereIsAFloorBeingEdited once it is no longer one of them.
 */
#include "plan/FPBlock.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTTolerance.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPPolygon.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPSketch.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A saved setting within the limits the width slider allows; not a number gives the default.
double limited(double value, double minimum, double maximum, double fallback)
{
    // Infinities and NaN give the fallback; other values are clamped, so a saved 0.7 with limits
    // 0.1 to 0.5 reads as 0.5.
    return std::isfinite(value) ? std::clamp(value, minimum, maximum) : fallback;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

FPBlock::FPBlock(FPDesignSceneInterface* parentDesignScene)
    : fitoutDefaultColourHSLA_(*KTColourHSLA::blackColour()), parentDesignScene_(parentDesignScene)
{
    // Starting from nothing, setUp creates an empty land floor, an empty sketch floor and one
    // empty building floor, and makes that building floor the one being edited.
    initialiseNonDictionaryInstanceVariables();
    setUp();
}

// An empty FloorSource means every floor is built fresh from its dictionary.
FPBlock::FPBlock(const KTPlistDictionary& dictionary, FPDesignSceneInterface* parentDesignScene)
    : FPBlock(dictionary, parentDesignScene, FloorSource())
{
}

// Taking the dictionary by rvalue runs the loader with a mutable dictionary, so loadedFloor can
// move each floor's dictionary into its FPFloor.
FPBlock::FPBlock(KTPlistDictionary&& dictionary, FPDesignSceneInterface* parentDesignScene)
    : fitoutDefaultColourHSLA_(*KTColourHSLA::blackColour()), parentDesignScene_(parentDesignScene)
{
    loadFromDictionary(dictionary, FloorSource());
}

FPBlock::FPBlock(const KTPlistDictionary& dictionary, FPDesignSceneInterface* parentDesignScene,
                 const FloorSource& floorSource)
    : fitoutDefaultColourHSLA_(*KTColourHSLA::blackColour()), parentDesignScene_(parentDesignScene)
{
    loadFromDictionary(dictionary, floorSource);
}

std::optional<std::string> FPBlock::whyPlanCannotBeLoaded(const KTPlistDictionary& dictionary)
{
    // Floors are named as floorAsText names them. The list starts with two entries, so the first
    // building floor is named "FLOOR " + (2 - 1), that is "FLOOR 1".
    std::vector<std::pair<std::string, const KTPlistDictionary*>> floors = {{"LAND", dictionary.dictionary("LandFloor")},
                                                                           {"SKETCHES", dictionary.dictionary("SketchFloor")}};
    // Building floors past the fifth, new or old, are left out when loading: they do not count.
    for (const char* key : {"BuildingFloors", "Floors"})
        if (const KTPlistArray* list = dictionary.array(key))
            for (const KTPlistValue& entry : *list)
                if (const KTPlistDictionary* floor = entry.asDictionary(); floor && floors.size() < 2 + kMaximumBuildingFloors)
                    floors.emplace_back("FLOOR " + std::to_string(floors.size() - 1), floor);
    // A floor key that is absent counts as holding no items. The first floor over the limit
    // decides the reason returned.
    for (const auto& [name, floor] : floors) {
        const std::size_t items = floor ? FPFloor::numberOfItemsInDictionary(*floor) : 0;
        if (items > kMaximumItemsPerFloor)
            return name + " holds " + std::to_string(items) + " rooms and items, more than the " +
                   std::to_string(kMaximumItemsPerFloor) + " a floor can hold";
    }
    return std::nullopt;
}

template <typename Dictionary>
void FPBlock::loadFromDictionary(Dictionary& dictionary, const FloorSource& floorSource)
{
    // The settings are read before the instance variables are reset and before any floor is built.
    // The reset also clears any floors held before.
    readSettings(dictionary);
    initialiseNonDictionaryInstanceVariables();
    // Dictionary is either const or mutable, and the mutable form lets loadedFloor move the
    // floor's entries out.
    if (auto* land = dictionary.dictionary("LandFloor"))
        setLandFloor(loadedFloor(*land, FPFloorSlotLand, floorSource));
    if (auto* sketch = dictionary.dictionary("SketchFloor"))
        setSketchFloor(loadedFloor(*sketch, FPFloorSlotSketch, floorSource));
    std::size_t floorsLeftOut = 0;
    if (auto* floors = dictionary.array("BuildingFloors")) {
        for (auto& entry : *floors) {
            auto* floor = entry.asDictionary();
            if (!floor)
                continue;
            if (buildingFloors_.size() < kMaximumBuildingFloors) {
                // Each kept floor takes the next building slot; for example, the third floor kept
                // gets FPFloorSlotBuilding1 + 2.
                const auto slot = static_cast<FPFloorSlot>(FPFloorSlotBuilding1 + buildingFloors_.size());
                addBuildingFloor(loadedFloor(*floor, slot, floorSource), false);
            } else {
                ++floorsLeftOut;
            }
        }
    }
    if (const KTPlistArray* floors = dictionary.array("Floors"))
        floorsLeftOut += convertOldFloors(*floors);
    reportWhatWasDroppedWhileLoading(floorsLeftOut);
    // IDs are checked across all floors once every floor is loaded; setUp then generates walls and
    // bounds for the final set of floors.
    giveRepeatedReferenceIDsNewOnes();
    setUp();
}

void FPBlock::giveRepeatedReferenceIDsNewOnes()
{
    // Undo and redo find the selected item again by its ID, and delete what they find: two items
    // with one ID would make them select (and delete) the wrong one.
    std::unordered_set<std::string> seen;
    std::size_t renamed = 0;
    // The first item with an ID keeps it and each later repeat gets a new one. The new ID is also
    // recorded, so a later item that happens to carry it is renamed too. Empty IDs are never
    // treated as repeats.
    for (const auto& item : allFPPolygonsInBlock())
        if (!item->referenceID().empty() && !seen.insert(item->referenceID()).second) {
            item->generateNewReferenceID();
            seen.insert(item->referenceID());
            ++renamed;
        }
    if (renamed > 0)
        KTLog::print("WARNING: Gave " + std::to_string(renamed) +
                     " items a new ReferenceID while loading - their ID was used by an item before them.\n");
}

void FPBlock::reportWhatWasDroppedWhileLoading(std::size_t floorsLeftOut)
{
    // The warning says where and why; the description says the same to the person in the editor.
    auto report = [this](const std::string& what, const std::string& why, std::size_t count) {
        KTLog::print("WARNING: Dropped " + what + " while loading - " + why + ".\n");
        numberOfItemsDroppedWhileLoading_ += count;
        if (descriptionsOfItemsDroppedWhileLoading_.size() < kMostDescriptionsOfDroppedItems) {
            descriptionsOfItemsDroppedWhileLoading_.push_back(what + " - " + why);
            numberOfDroppedItemsDescribed_ += count;
        }
    };
    for (FPFloor* floor : allFloorsInBlockIncludingEmptyFloors())
        for (const FPFloor::DroppedItem& item : floor->takeItemsDroppedWhileLoading())
            report(item.kind + " on " + floorAsText(floor), item.reason, 1);
    // All floors left out make one report carrying their count, so three left-out floors add 3 to
    // the counts.
    if (floorsLeftOut > 0)
        report(std::to_string(floorsLeftOut) + " building floors",
               "a plan holds at most " + std::to_string(kMaximumBuildingFloors), floorsLeftOut);
}

template <typename Dictionary>
std::shared_ptr<FPFloor> FPBlock::loadedFloor(Dictionary& dictionary, FPFloorSlot slot, const FloorSource& floorSource)
{
    // A floor offered by the source is used only if this block does not already hold it, so one
    // floor never fills two places. It is handed to this block and, when kept items come with it,
    // reloaded from the dictionary with them. Otherwise a new floor is built.
    if (floorSource)
        if (TakenFloor taken = floorSource(dictionary, slot); taken.floor && !ownsFloor(taken.floor.get())) {
            taken.floor->prepareForAnotherBlock(this);
            if (taken.keptItems)
                taken.floor->reloadFromDictionary(dictionary, taken.keptItems);
            return std::move(taken.floor);
        }
    // A mutable dictionary is handed over whole: the floor gives up its entries as it uses them.
    return std::make_shared<FPFloor>(std::move(dictionary), this);
}

FPBlock::~FPBlock() = default;

void FPBlock::readSettings(const KTPlistDictionary& d)
{
    // A value that is missing takes the default, a non-finite one takes the fallback, and any
    // other is clamped to the slider's range.
    externalWallThickness_ =
        limited(KTStorage::loadCGFloatFromDictionary(&d, "ExternalWallThickness", kDefaultExternalWallThickness), 0.1,
                0.5, kDefaultExternalWallThickness);
    // The internal wall is never thicker than the external one.
    double internalMaximum = std::min(static_cast<float>(externalWallThickness_), 0.25f);
    internalWallThickness_ =
        limited(KTStorage::loadCGFloatFromDictionary(&d, "InternalWallThickness", kDefaultInternalWallThickness), 0.05,
                internalMaximum, std::min(kDefaultInternalWallThickness, internalMaximum));
    defaultCeilingHeight_ = limited(KTStorage::loadCGFloatFromDictionary(&d, "DefaultCeilingHeight", kDefaultCeilingHeight),
                                    1, 4, kDefaultCeilingHeight);
    gridOpacity_ =
        limited(KTStorage::loadCGFloatFromDictionary(&d, "GridOpacity", kDefaultGridOpacity), 0, 1, kDefaultGridOpacity);
    // The old colour key wins over the HSLA key. With neither key present, the colour stays the
    // black set by the constructor.
    if (const KTPlistDictionary* old = d.dictionary("FitoutDefaultColour"))
        fitoutDefaultColourHSLA_ = KTColourHSLA(
            KTColourRGBA(FPUtilities::rgbaColourFromDictionaryWithOldVersionTessalyColourVector(old, {0, 0, 0, 1})));
    else if (const KTPlistDictionary* colour = d.dictionary("FitoutDefaultColourHSLA"))
        fitoutDefaultColourHSLA_ = KTColourHSLA(colour, nullptr);
    // The pointer passed is null when the plan has no "ExportOptions" entry.
    exportOptions_ = FPExportOptions(d.dictionary("ExportOptions"));
}

void FPBlock::setUp()
{
    // The floors must exist before one can be chosen for editing, and walls are generated before
    // the bounds are refreshed.
    enforceLandSketchAndAtLeastOneBuildingFloorExists();
    enforceThereIsAFloorBeingEdited();
    generateAllWallsInAllFloors();
    sourceBoundingRectsOfFloorsHaveChanged();
}

std::size_t FPBlock::convertOldFloors(const KTPlistArray& floors)
{
    std::size_t floorsLeftOut = 0;
    // Older plans kept sketches on each floor; they all move to the one sketch floor.
    bool sketchFloorMade = false;
    for (const KTPlistValue& entry : floors) {
        const KTPlistDictionary* dictionary = entry.asDictionary();
        if (!dictionary)
            continue;
        // Old floors beyond the limit are only counted, and the caller reports them.
        if (buildingFloors_.size() >= kMaximumBuildingFloors) {
            ++floorsLeftOut;
            continue;
        }
        auto floor = std::make_shared<FPFloor>(*dictionary, this);
        addBuildingFloor(floor, false);
        if (floor->sketches().empty())
            continue;
        if (!sketchFloorMade) {
            setSketchFloor(std::make_shared<FPFloor>(this));
            sketchFloorMade = true;
        }
        // The list is copied because removing sketches changes the floor's own list while this
        // loop runs.
        const std::vector<std::shared_ptr<FPSketch>> sketches = floor->sketches();
        for (const auto& sketch : sketches) {
            // Only a sketch that was removed is given its new parent and inserted into the sketch
            // floor.
            if (!floor->attemptToRemoveSketchFromFloor(sketch.get())) {
                KTLog::print("WARNING: Sketch could not be removed from floor.");
                continue;
            }
            sketch->setParentFloor(sketchFloor_.get());
            if (!sketchFloor_->attemptToInsertSketchIntoFloor(sketch))
                KTLog::print("WARNING: Sketch could not be inserted into the sketch floor.");
        }
        // Both floors' contents changed, so both refresh their bounds.
        floor->sourceBoundingRectsHaveChanged();
        sketchFloor_->sourceBoundingRectsHaveChanged();
    }
    return floorsLeftOut;
}

KTPlistDictionary FPBlock::dictionaryCopy() const
{
    return dictionaryCopyWithFloors([](const FPFloor& floor) { return KTPlistValue(floor.dictionaryCopy()); });
}

// A null callback writes the settings only, with no floors.
KTPlistDictionary FPBlock::settingsDictionaryCopy() const { return dictionaryCopyWithFloors(nullptr); }

KTPlistDictionary FPBlock::dictionaryCopyWithFloors(const FloorDictionary& floorDictionary) const
{
    KTPlistDictionary d;
    // Each thickness is saved as a float, which is why the limits elsewhere are worked out in
    // single precision.
    d.set("ExternalWallThickness", static_cast<float>(externalWallThickness_));
    d.set("InternalWallThickness", static_cast<float>(internalWallThickness_));
    d.set("DefaultCeilingHeight", static_cast<float>(defaultCeilingHeight_));
    d.set("GridOpacity", static_cast<float>(gridOpacity_));
    d.set("FitoutDefaultColourHSLA", fitoutDefaultColourHSLA_.dictionaryCopy());
    d.set("ExportOptions", exportOptions_.dictionaryCopy());
    if (!floorDictionary)
        return d;
    if (landFloor_)
        d.set("LandFloor", floorDictionary(*landFloor_));
    if (sketchFloor_)
        d.set("SketchFloor", floorDictionary(*sketchFloor_));
    KTPlistArray floors;
    floors.reserve(buildingFloors_.size());
    for (const auto& floor : buildingFloors_)
        floors.push_back(floorDictionary(*floor));
    // Floors are always saved under "BuildingFloors" and never under "Floors", so saved plans load
    // through the newer path.
    d.set("BuildingFloors", std::move(floors));
    return d;
}

void FPBlock::initialiseNonDictionaryInstanceVariables()
{
    // Forgets every floor and the edited floor, then builds a new grid and scale bar and the guide
    // geometry.
    landFloor_.reset();
    sketchFloor_.reset();
    buildingFloors_.clear();
    floorBeingEdited_.reset();
    grid_ = std::make_unique<FPGrid>(this);
    grid_->generateVerts();
    scaleBar_ = std::make_unique<FPScaleBar>(this);
    scaleBar_->generateVerts();
    groundColourRGBA_ = *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourGround);
    minimumBoundingRectOfAllFloors_ = paddedBoundingRectOfAllFloors_ = autoZoomBoundingRectOfAllFloors_ =
        roomsOnlyBoundingRectOfAllFloors_ = KTBoundingRect();
    const KTColourRGBA& symbol = *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourSymbol);
    constructionVertsHorizontal_ = std::make_unique<KTVerts>();
    // The horizontal guide is a strip 1024 long and 2 wide, centred on its line from -1 to 1; the
    // vertical one is the same strip turned.
    constructionVertsHorizontal_->generateWithRect(CGRect {{0, -1}, {1024, 2}}, symbol);
    constructionVertsVertical_ = std::make_unique<KTVerts>();
    constructionVertsVertical_->generateWithRect(CGRect {{-1, 0}, {2, 1024}}, symbol);
    constructionCircleVerts_ = std::make_unique<KTVerts>();
    constructionCircleVerts_->generateRingWithInnerRadius(10, 12, {0, 0}, 20, symbol, symbol);
    constructionLocationsHorizontal_.clear();
    constructionLocationsVertical_.clear();
    constructionCircles_.clear();
}

void FPBlock::clearAllConstructionLines()
{
    // The construction circles are left in place.
    constructionLocationsHorizontal_.clear();
    constructionLocationsVertical_.clear();
    sharedWallHighlight_.reset();
}

void FPBlock::clearConstructionLines(bool horizontal)
{
    (horizontal ? constructionLocationsHorizontal_ : constructionLocationsVertical_).clear();
}

// Several aligned vertices give one guide: a place within the point tolerance of one already
// listed is that guide (inclusive), so a guide is drawn once however many vertices line up on it.
void FPBlock::addConstructionLine(double location, bool horizontal)
{
    auto& locations = horizontal ? constructionLocationsHorizontal_ : constructionLocationsVertical_;
    // The place is stored in single precision before it is compared, so the check and the list use
    // the same rounded value. A place exactly kPointTolerance from a listed one is treated as that
    // guide and dropped.
    const double stored = static_cast<float>(location);
    if (std::any_of(locations.begin(), locations.end(),
                    [&](double listed) { return std::abs(listed - stored) <= kPointTolerance; }))
        return;
    locations.push_back(stored);
}

void FPBlock::addConstructionCircle(const QVVector2& centre)
{
    // A circle is a repeat only when both of its coordinates are within kPointTolerance of a
    // listed circle's; these are not rounded to single precision first.
    if (std::any_of(constructionCircles_.begin(), constructionCircles_.end(), [&](const QVVector2& listed) {
            return std::abs(listed.x - centre.x) <= kPointTolerance && std::abs(listed.y - centre.y) <= kPointTolerance;
        }))
        return;
    constructionCircles_.push_back(centre);
}

void FPBlock::enforceLandSketchAndAtLeastOneBuildingFloorExists()
{
    // Missing floors are created empty, and the new building floor does not become the floor being
    // edited.
    if (!landFloor_)
        setLandFloor(std::make_shared<FPFloor>(this));
    if (!sketchFloor_)
        setSketchFloor(std::make_shared<FPFloor>(this));
    if (buildingFloors_.empty())
        addBuildingFloor(std::make_shared<FPFloor>(this), false);
}

void FPBlock::enforceThereIsAFloorBeingEdited()
{
    // An edited floor that has expired, or that is no longer in any of this block's slots, is
    // replaced. The choice goes first to the first building floor, then to the land floor, then to
    // the sketch floor.
    if (ownsFloor(floorBeingEdited()))
        return;
    if (!buildingFloors_.empty())
        floorBeingEdited_ = buildingFloors_.front();
    else if (landFloor_)
        floorBeingEdited_ = landFloor_;
    else if (sketchFloor_)
        floorBeingEdited_ = sketchFloor_;
    else
        KTLog::print("WARNING: No floors exist - cannot enforce there is a floor being edited.");
}

// ---- Floor lists ------------------------------------------------------------------------------

FPFloor* FPBlock::floorBeingEdited() const { return floorBeingEdited_.lock().get(); }

bool FPBlock::ownsFloor(const FPFloor* floor) const { return floor && sharedFloor(floor) != nullptr; }

// Finds the block's own shared pointer for a raw one, so the weak edited-floor pointer can be set
// from it. A floor this block does not hold gives null.
std::shared_ptr<FPFloor> FPBlock::sharedFloor(const FPFloor* floor) const
{
    if (!floor)
        return nullptr;
    if (landFloor_.get() == floor)
        return landFloor_;
    if (sketchFloor_.get() == floor)
        return sketchFloor_;
    for (const auto& building : buildingFloors_)
        if (building.get() == floor)
            return building;
    return nullptr;
}

std::vector<FPFloor*> FPBlock::floorsInBlockOrderedIncludingLandFloor(bool includeLandFloor, bool includeBuildingFloors,
                                                                      bool includeSketchFloor) const
{
    // The order is land, then building floors in list order, then sketch; floorDirectlyBelowFloor
    // relies on this order.
    std::vector<FPFloor*> floors;
    if (includeLandFloor && landFloor_)
        floors.push_back(landFloor_.get());
    if (includeBuildingFloors)
        for (const auto& floor : buildingFloors_)
            floors.push_back(floor.get());
    if (includeSketchFloor && sketchFloor_)
        floors.push_back(sketchFloor_.get());
    return floors;
}

std::vector<FPFloor*> FPBlock::allFloorsInBlockIncludingEmptyFloors() const
{
    return floorsInBlockOrderedIncludingLandFloor(true, true, true);
}

std::vector<FPFloor*> FPBlock::allFloorsInBlockExcludingEmptyFloors() const
{
    return notEmptyFloorsInFloorArray(allFloorsInBlockIncludingEmptyFloors());
}

// Null entries are skipped along with empty floors.
std::vector<FPFloor*> FPBlock::notEmptyFloorsInFloorArray(const std::vector<FPFloor*>& floors)
{
    std::vector<FPFloor*> notEmpty;
    for (FPFloor* floor : floors)
        if (floor && !floor->isEmpty())
            notEmpty.push_back(floor);
    return notEmpty;
}

bool FPBlock::blockIsCompletelyEmpty() const { return allFloorsInBlockExcludingEmptyFloors().empty(); }

std::vector<std::shared_ptr<FPPolygon>> FPBlock::allFPPolygonsInBlock() const
{
    std::vector<std::shared_ptr<FPPolygon>> items;
    for (FPFloor* floor : allFloorsInBlockIncludingEmptyFloors()) {
        auto floorItems = floor->allFPPolygonsInFloor();
        items.insert(items.end(), floorItems.begin(), floorItems.end());
    }
    return items;
}

FPFloor* FPBlock::getBuildingFloorAtIndex(std::size_t index) const
{
    return index < buildingFloors_.size() ? buildingFloors_[index].get() : nullptr;
}

void FPBlock::setLandFloor(std::shared_ptr<FPFloor> floor)
{
    if (floor) {
        floor->setVertexSnapDistanceStretch(1000);
        floor->setParentBlock(this);
    }
    landFloor_ = std::move(floor);
    // Bounds are recalculated on every floor change, so a load recalculates them once per floor
    // added.
    calculateBoundingRectsFromFloors();
}

void FPBlock::setSketchFloor(std::shared_ptr<FPFloor> floor)
{
    if (floor) {
        floor->setVertexSnapDistanceStretch(10);
        floor->setParentBlock(this);
    }
    sketchFloor_ = std::move(floor);
    calculateBoundingRectsFromFloors();
}

void FPBlock::setBuildingFloor(std::shared_ptr<FPFloor> floor, std::int64_t index)
{
    const auto count = static_cast<std::int64_t>(buildingFloors_.size());
    // With two building floors, a floor at index 2 is appended and a floor at 0 or 1 replaces the
    // one there. A null at index 0 or 1 removes that floor, and a null at index 2 or anything
    // outside 0 to 2 only warns.
    const bool replaceOrAppend = floor && index >= 0 && index <= count;
    const bool remove = !floor && index >= 0 && index < count;
    if (!replaceOrAppend && !remove) {
        KTLog::print("WARNING: Cannot set building floor at index " + std::to_string(index) + " - out of range");
        return;
    }
    if (floor) {
        floor->setParentBlock(this);
        if (index == count)
            buildingFloors_.push_back(std::move(floor));
        else
            buildingFloors_[static_cast<std::size_t>(index)] = std::move(floor);
    } else {
        buildingFloors_.erase(buildingFloors_.begin() + index);
    }
    calculateBoundingRectsFromFloors();
}

void FPBlock::addBuildingFloor(std::shared_ptr<FPFloor> floor, bool setAsFloorBeingEdited)
{
    // Null floors and floors already in the list are ignored. The limit is not checked here; the
    // loader, convertOldFloors, createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited and
    // attemptToCopyFloor check it before calling.
    if (!floor || std::find(buildingFloors_.begin(), buildingFloors_.end(), floor) != buildingFloors_.end())
        return;
    floor->setVertexSnapDistanceStretch(10);
    floor->setParentBlock(this);
    buildingFloors_.push_back(floor);
    calculateBoundingRectsFromFloors();
    if (setAsFloorBeingEdited)
        floorBeingEdited_ = floor;
}

FPFloor* FPBlock::getFloorAtSlot(std::int64_t slot) const
{
    // Slots FPFloorSlotBuilding1 to FPFloorSlotBuilding5 map to indices from 0 upward. A slot with
    // no floor yet, or an unknown slot, gives null.
    if (slot == FPFloorSlotLand)
        return landFloor_.get();
    if (slot == FPFloorSlotSketch)
        return sketchFloor_.get();
    if (slot >= FPFloorSlotBuilding1 && slot <= FPFloorSlotBuilding5)
        return getBuildingFloorAtIndex(static_cast<std::size_t>(slot - FPFloorSlotBuilding1));
    return nullptr;
}

void FPBlock::setFloor(std::shared_ptr<FPFloor> floor, std::int64_t slot)
{
    // An unknown slot changes nothing.
    if (slot == FPFloorSlotLand)
        setLandFloor(std::move(floor));
    else if (slot == FPFloorSlotSketch)
        setSketchFloor(std::move(floor));
    else if (slot >= FPFloorSlotBuilding1 && slot <= FPFloorSlotBuilding5)
        setBuildingFloor(std::move(floor), slot - FPFloorSlotBuilding1);
}

FPFloorSlot FPBlock::floorSlotBeingEdited() const
{
    FPFloor* floor = floorBeingEdited();
    if (!floor)
        return FPFloorSlotNone;
    if (floor == landFloor_.get())
        return FPFloorSlotLand;
    if (floor == sketchFloor_.get())
        return FPFloorSlotSketch;
    std::int64_t index = indexOfBuildingFloor(floor);
    // An edited building floor outside the first kMaximumBuildingFloors indices has no slot and
    // reports FPFloorSlotNone.
    if (index >= 0 && index < static_cast<std::int64_t>(kMaximumBuildingFloors))
        return static_cast<FPFloorSlot>(FPFloorSlotBuilding1 + index);
    return FPFloorSlotNone;
}

bool FPBlock::createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(bool setAsFloorBeingEdited)
{
    if (buildingFloors_.size() >= kMaximumBuildingFloors)
        return false;
    addBuildingFloor(std::make_shared<FPFloor>(this), setAsFloorBeingEdited);
    return true;
}

// A null floor, or one this block does not hold, clears the edited floor;
// setFloorBeingEditedAsSlot follows this with enforceThereIsAFloorBeingEdited.
void FPBlock::setFloorBeingEdited(FPFloor* floor) { floorBeingEdited_ = sharedFloor(floor); }

void FPBlock::setFloorBeingEditedAsSlot(std::int64_t slot)
{
    // For example, the slot of a building floor that does not exist gives null, and the first
    // building floor is then edited.
    setFloorBeingEdited(getFloorAtSlot(slot));
    enforceThereIsAFloorBeingEdited();
}

void FPBlock::editBuildingFloorWithIndex(std::size_t index)
{
    if (index >= buildingFloors_.size()) {
        KTLog::print("WARNING: Cannot edit building floor with index " + std::to_string(index) +
                     " - floor does not exist.\n");
        return;
    }
    floorBeingEdited_ = buildingFloors_[index];
}

bool FPBlock::canDeleteFloor(const FPFloor* floor) const
{
    // Only building floors can be deleted, and never the last one; the land and sketch floors
    // never can.
    return indexOfBuildingFloor(floor) >= 0 && buildingFloors_.size() > 1;
}

bool FPBlock::attemptToDeleteFloor(const FPFloor* floor)
{
    if (!canDeleteFloor(floor))
        return false;
    buildingFloors_.erase(buildingFloors_.begin() + indexOfBuildingFloor(floor));
    // If the deleted floor was the one being edited, it is no longer held by this block, so
    // another floor is chosen.
    enforceThereIsAFloorBeingEdited();
    calculateBoundingRectsFromFloors();
    return true;
}

bool FPBlock::canCopyFloor(const FPFloor* floor) const
{
    return indexOfBuildingFloor(floor) >= 0 && buildingFloors_.size() < kMaximumBuildingFloors;
}

bool FPBlock::attemptToCopyFloor(const FPFloor* floor)
{
    if (!canCopyFloor(floor))
        return false;
    // Built with FPFloor's copy constructor, appended last, and made the floor being edited.
    auto copy = std::make_shared<FPFloor>(*floor);
    addBuildingFloor(copy, true);
    return true;
}

// The null check stops a missing land floor from matching an empty edited floor, since null would
// equal null.
bool FPBlock::floorBeingEditedIsTheLandFloor() const { return floorBeingEdited() && floorBeingEdited() == landFloor_.get(); }

bool FPBlock::floorBeingEditedIsABuildingFloor() const { return indexOfBuildingFloor(floorBeingEdited()) >= 0; }

bool FPBlock::floorBeingEditedIsTheSketchFloor() const
{
    return floorBeingEdited() && floorBeingEdited() == sketchFloor_.get();
}

std::int64_t FPBlock::indexOfBuildingFloor(const FPFloor* floor) const
{
    if (!floor)
        return -1;
    for (std::size_t i = 0; i < buildingFloors_.size(); ++i)
        if (buildingFloors_[i].get() == floor)
            return static_cast<std::int64_t>(i);
    return -1;
}

FPFloor* FPBlock::floorDirectlyBelowFloor(const FPFloor* floor) const
{
    auto floors = allFloorsInBlockIncludingEmptyFloors();
    auto it = std::find(floors.begin(), floors.end(), floor);
    // The land floor, being first, has nothing below it, and a floor not held by this block gives
    // null. Below the first building floor is the land floor, and below the sketch floor is the
    // last building floor.
    if (it == floors.end() || it == floors.begin())
        return nullptr;
    return *(it - 1);
}

FPFloor* FPBlock::floorDirectlyBelowFloorBeingEdited()
{
    // Making sure a floor is being edited first means there is a floor to look below.
    enforceThereIsAFloorBeingEdited();
    return floorDirectlyBelowFloor(floorBeingEdited());
}

std::vector<FPFloor*> FPBlock::floorBeingEditingAndFloorDirectlyBelowIncludingEmptyFLoorsAndIncludingInvisibleFloors()
{
    std::vector<FPFloor*> floors;
    // Worked out before the edited floor is read, because this call may choose the edited floor.
    FPFloor* below = floorDirectlyBelowFloorBeingEdited();
    if (FPFloor* floor = floorBeingEdited())
        floors.push_back(floor);
    if (below)
        floors.push_back(below);
    return floors;
}

std::vector<FPFloor*> FPBlock::floorBeingEditingAndFloorDirectlyBelowExcludingEmptyFLoorsAndIncludingInvisibleFloors()
{
    return notEmptyFloorsInFloorArray(floorBeingEditingAndFloorDirectlyBelowIncludingEmptyFLoorsAndIncludingInvisibleFloors());
}

std::vector<FPFloor*> FPBlock::floorAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors(FPFloor* floor) const
{
    std::vector<FPFloor*> floors;
    if (!floor)
        return floors;
    if (!floor->isEmpty())
        floors.push_back(floor);
    FPFloor* below = floorDirectlyBelowFloor(floor);
    // The floor below is included only when it has content and the given floor shows its floor
    // below.
    if (below && !below->isEmpty() && floor->floorBelowIsVisible())
        floors.push_back(below);
    return floors;
}

std::vector<FPFloor*> FPBlock::floorBeingEditingAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors()
{
    enforceThereIsAFloorBeingEdited();
    return floorAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors(floorBeingEdited());
}

std::string FPBlock::floorAsText(const FPFloor* floor) const
{
    if (floor && floor == landFloor_.get())
        return "LAND";
    if (floor && floor == sketchFloor_.get())
        return "SKETCHES";
    std::int64_t index = indexOfBuildingFloor(floor);
    if (index >= 0)
        return "FLOOR " + std::to_string(index + 1);
    return "FLOOR ???";
}

// ---- Bounds -----------------------------------------------------------------------------------

namespace {

template <typename Rect>
KTBoundingRect enclosing(const std::vector<FPFloor*>& floors, Rect rectOf)
{
    KTBoundingRect result;
    for (FPFloor* floor : floors)
        if (const KTBoundingRect& rect = rectOf(*floor); !rect.isEmpty())
            result.updateToIncludeBoundingRect(rect);
    return result;
}

} // namespace

void FPBlock::calculateBoundingRectsFromFloors()
{
    // Only floors with content add to the block's bounds.
    auto floors = allFloorsInBlockExcludingEmptyFloors();
    minimumBoundingRectOfAllFloors_ = minimumBoundingRectOfFloors(floors);
    paddedBoundingRectOfAllFloors_ = paddedBoundingRectOfFloors(floors);
    autoZoomBoundingRectOfAllFloors_ = autoZoomBoundingRectOfFloors(floors);
    roomsOnlyBoundingRectOfAllFloors_ = roomsOnlyBoundingRectOfFloors(floors);
}

KTBoundingRect FPBlock::minimumBoundingRectOfFloors(const std::vector<FPFloor*>& floors)
{
    return enclosing(floors, [](const FPFloor& f) -> const KTBoundingRect& { return f.minimumBoundingRect(); });
}

KTBoundingRect FPBlock::paddedBoundingRectOfFloors(const std::vector<FPFloor*>& floors)
{
    return enclosing(floors, [](const FPFloor& f) -> const KTBoundingRect& { return f.paddedBoundingRect(); });
}

KTBoundingRect FPBlock::autoZoomBoundingRectOfFloors(const std::vector<FPFloor*>& floors)
{
    return enclosing(floors, [](const FPFloor& f) -> const KTBoundingRect& { return f.autoZoomBoundingRect(); });
}

KTBoundingRect FPBlock::roomsOnlyBoundingRectOfFloors(const std::vector<FPFloor*>& floors)
{
    KTBoundingRect result;
    for (FPFloor* floor : floors) {
        const KTBoundingRect& rect = floor->roomsOnlyBoundingRect();
        // Floors without rooms have a rectangle of no size; they add nothing.
        if (rect.isEmpty() || (std::fabs(rect.width()) <= kPointTolerance && std::fabs(rect.height()) <= kPointTolerance))
            continue;
        result.updateToIncludeBoundingRect(rect);
    }
    return result;
}

KTBoundingRect FPBlock::roomsOnlyBoundingRectWithWallPaddingOfFloors(const std::vector<FPFloor*>& floors) const
{
    KTBoundingRect rect = roomsOnlyBoundingRectOfFloors(floors);
    if (!rect.isEmpty())
        rect.addPadding(externalWallThickness_ - internalWallThickness_ / 2);
    return rect;
}

// ---- Settings ---------------------------------------------------------------------------------

void FPBlock::setInternalWallThickness(double thickness, bool redrawWalls)
{
    setWallThickness(internalWallThickness_, thickness, redrawWalls, &FPPolygon::implementInternalWallThickness);
}

void FPBlock::setExternalWallThickness(double thickness, bool redrawWalls)
{
    setWallThickness(externalWallThickness_, thickness, redrawWalls, &FPPolygon::implementExternalWallThickness);
}

// Stores one of the two thicknesses, refreshes the editor's button texts and, when asked,
// regenerates every wall and lets every item follow its new wall depth.
void FPBlock::setWallThickness(double& field, double thickness, bool redrawWalls, void (FPPolygon::*implement)())
{
    // NaN is ignored, and no range is applied here; the slider's range comes from minimumWidth and
    // maximumWidth.
    if (std::isnan(thickness))
        return;
    field = thickness;
    // The button texts update on every call, including during a pan. Walls are regenerated only
    // when asked, which widthAfterPan and widthPanWasCancelled do.
    if (parentDesignScene_)
        parentDesignScene_->updateWallThicknessButtonTexts();
    if (!redrawWalls)
        return;
    generateAllWallsInAllFloors();
    // Each item's thickness method is called through the member pointer, after every wall has been
    // regenerated.
    for (const auto& item : allFPPolygonsInBlock())
        ((*item).*implement)();
}

void FPBlock::setDefaultCeilingHeight(double height)
{
    if (std::isnan(height))
        return;
    defaultCeilingHeight_ = height;
    if (parentDesignScene_)
        parentDesignScene_->updateCeilingHeightButtonText();
}

std::string FPBlock::measurementFontName() const { return FPUtilities::TTFFontName(); }

const KTColourRGBA& FPBlock::measurementColour(FPMeasurementOwner::Colour colour) const
{
    switch (colour) {
    case FPMeasurementOwner::Colour::scaleBarLine: return *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourGrey);
    case FPMeasurementOwner::Colour::scaleBarBackground:
        return *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourTranslucentWhite);
    case FPMeasurementOwner::Colour::scaleDivision: break;
    }
    // The division colour, and any value the switch does not list.
    return *FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourScaleDivision);
}

void FPBlock::setGridOpacity(double opacity)
{
    if (std::isnan(opacity))
        return;
    gridOpacity_ = opacity;
    // The grid's verts are rebuilt at once after each change.
    grid_->generateVerts();
}

// ---- Colour wheel and width slider -------------------------------------------------------------

namespace {

void warnUnknownColourTag() { KTLog::print("WARNING: Unknown colour selector tag..."); }
void warnUnknownWidthTag() { KTLog::print("WARNING: Unknown width selector tag..."); }

} // namespace

KTColourHSLA FPBlock::getResetColourHSLA(const FPUserSelectorInterface& selector)
{
    // Only the fitout default colour is known; any other tag warns and resets to white.
    if (selector.tag() == kFitoutDefaultColourTag)
        return fitoutDefaultColourHSLA_;
    warnUnknownColourTag();
    return KTColourHSLA::initWithWhite(1, 1);
}

double FPBlock::minimumPaletteAlpha(const FPUserSelectorInterface& selector)
{
    if (selector.tag() != kFitoutDefaultColourTag)
        warnUnknownColourTag();
    // The fitout colour is always fully opaque, since both alpha limits are 1.
    return 1.0;
}

double FPBlock::maximumPaletteAlpha(const FPUserSelectorInterface& selector)
{
    if (selector.tag() != kFitoutDefaultColourTag)
        warnUnknownColourTag();
    return 1.0;
}

double FPBlock::minimumPaletteLightness(const FPUserSelectorInterface& selector)
{
    if (selector.tag() != kFitoutDefaultColourTag)
        warnUnknownColourTag();
    return 0.0;
}

double FPBlock::maximumPaletteLightness(const FPUserSelectorInterface& selector)
{
    // The fitout colour's lightness stops at 0.9; other tags warn and allow the full range.
    if (selector.tag() == kFitoutDefaultColourTag)
        return 0.9;
    warnUnknownColourTag();
    return 1.0;
}

void FPBlock::colourPanWillStart(const FPUserSelectorInterface& selector)
{
    // The tag is not checked, so every colour pan begins an edit with this action name.
    if (parentDesignScene_)
        parentDesignScene_->blockEditWillBeginWithAction("CHANGE DEFAULT FITOUT COLOUR");
}

void FPBlock::colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA)
{
    bool known = selector.tag() == kFitoutDefaultColourTag;
    if (known)
        fitoutDefaultColourHSLA_ = colourHSLA;
    else
        warnUnknownColourTag();
    // The edit is reported as changing the block only when the tag was known.
    if (parentDesignScene_)
        parentDesignScene_->blockEditDidEndWithBlockChanged(known);
}

double FPBlock::getResetWidth(const FPUserSelectorInterface& selector)
{
    // A reset restores the current setting.
    switch (selector.tag()) {
    case kInternalWallThicknessTag: return internalWallThickness_;
    case kExternalWallThicknessTag: return externalWallThickness_;
    case kDefaultCeilingHeightTag: return defaultCeilingHeight_;
    case kGridOpacityTag: return gridOpacity_;
    default: warnUnknownWidthTag(); return 0.0;
    }
}

// The wall-thickness limits keep the internal walls no thicker than the external ones; they are
// worked out in single precision, as the thicknesses are stored.
double FPBlock::minimumWidth(const FPUserSelectorInterface& selector)
{
    switch (selector.tag()) {
    case kInternalWallThicknessTag: return 0.05;
    // For example, with internal walls of 0.15 and external walls of 0.2, the external slider runs
    // from 0.15 to 0.5 and the internal one from 0.05 to 0.2.
    case kExternalWallThicknessTag: return std::max(static_cast<float>(internalWallThickness_), 0.1f);
    case kDefaultCeilingHeightTag: return 1.0;
    case kGridOpacityTag: return 0.0;
    default: warnUnknownWidthTag(); return 0.0;
    }
}

double FPBlock::maximumWidth(const FPUserSelectorInterface& selector)
{
    switch (selector.tag()) {
    case kInternalWallThicknessTag: return std::min(static_cast<float>(externalWallThickness_), 0.25f);
    case kExternalWallThicknessTag: return 0.5;
    case kDefaultCeilingHeightTag: return 4.0;
    case kGridOpacityTag: return 1.0;
    default: warnUnknownWidthTag(); return 0.0;
    }
}

void FPBlock::widthPanWillStart(const FPUserSelectorInterface& selector)
{
    if (!parentDesignScene_)
        return;
    const char* action = "THICKNESS";
    switch (selector.tag()) {
    case kInternalWallThicknessTag: action = "INTERNAL WALL THICKNESS"; break;
    case kExternalWallThicknessTag: action = "EXTERNAL WALL THICKNESS"; break;
    case kDefaultCeilingHeightTag: action = "DEFAULT CEILING HEIGHT"; break;
    case kGridOpacityTag: action = "GRID OPACITY"; break;
    // An unknown tag still begins an edit, named "THICKNESS".
    default: break;
    }
    parentDesignScene_->blockEditWillBeginWithAction(action);
}

bool FPBlock::setWidthSettingForTag(std::int64_t tag, double width, bool redrawWalls)
{
    // Returns false for an unknown tag and changes nothing, leaving the warning to the caller.
    switch (tag) {
    case kInternalWallThicknessTag: setInternalWallThickness(width, redrawWalls); return true;
    case kExternalWallThicknessTag: setExternalWallThickness(width, redrawWalls); return true;
    case kDefaultCeilingHeightTag: setDefaultCeilingHeight(width); return true;
    case kGridOpacityTag: setGridOpacity(width); return true;
    default: return false;
    }
}

void FPBlock::widthDuringPan(const FPUserSelectorInterface& selector, double width)
{
    // During the pan the walls are left as they are; they are regenerated when the pan ends.
    if (!setWidthSettingForTag(selector.tag(), width, false))
        warnUnknownWidthTag();
}

void FPBlock::widthAfterPan(const FPUserSelectorInterface& selector, double width)
{
    bool known = setWidthSettingForTag(selector.tag(), width, true);
    if (!known)
        warnUnknownWidthTag();
    if (parentDesignScene_)
        parentDesignScene_->blockEditDidEndWithBlockChanged(known);
}

void FPBlock::widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan)
{
    // Restores the value from before the pan, regenerating walls, and reports no change. An
    // unknown tag is ignored here without a warning.
    setWidthSettingForTag(selector.tag(), widthBeforePan, true);
    if (parentDesignScene_)
        parentDesignScene_->blockEditDidEndWithBlockChanged(false);
}

void FPBlock::updateGridForCamera(const KTOpenGLCamera& camera) { grid_->updateForCamera(camera); }

void FPBlock::updateScaleBarForCamera(const KTOpenGLCamera& camera, bool horizontal)
{
    scaleBar_->updateForCamera(camera, horizontal);
}

void FPBlock::generateAllWallsInAllFloors()
{
    // Covers every floor, including empty ones.
    for (FPFloor* floor : allFloorsInBlockIncludingEmptyFloors())
        floor->generateAllWallVertsWithSeperateRooms({});
}
