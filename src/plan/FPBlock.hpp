#pragma once

#include "library/colour/KTColourHSLA.hpp"
#include "library/colour/KTColourRGBA.hpp"
#include "library/geometry/KTBoundingRect.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "measurement/FPGrid.hpp"
#include "measurement/FPMeasurementOwner.hpp"
#include "measurement/FPScaleBar.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPColourSelectorDelegate.hpp"
#include "plan/FPExportOptions.hpp"
#include "plan/FPWidthSelectorDelegate.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FPDesignSceneInterface;
class FPFloor;
class FPPolygon;

// Floor slots: how the undo history and the floor buttons address a floor.
enum FPFloorSlot : std::int64_t {
    FPFloorSlotNone = 0,
    FPFloorSlotLand = 1,
    FPFloorSlotBuilding1 = 2,
    FPFloorSlotBuilding2 = 3,
    FPFloorSlotBuilding3 = 4,
    FPFloorSlotBuilding4 = 5,
    FPFloorSlotBuilding5 = 6,
    FPFloorSlotSketch = 7,
};

// A project's plan: a land floor, one to five building floors (lowest first) and a sketch floor, the
// floor being edited, and the plan-wide settings (wall thicknesses, default ceiling height, grid
// opacity, the colour of new fitouts, the export options).
//
// Once set up, the block always has a land floor, a sketch floor, at least one building floor and
// a floor being edited. Floors are owned through std::shared_ptr so that the floor being edited can
// be a weak reference that notices a deleted floor. The editor owns the block and outlives it.
//
// The plan-wide settings are edited with the width slider and the colour wheel; the selector's tag
// (the identifier of the tool button that opened it) says which setting is meant.
class FPBlock : public FPColourSelectorDelegate, public FPWidthSelectorDelegate, public FPMeasurementOwner {
public:
    enum SelectorTag : std::int64_t {
        kInternalWallThicknessTag = FPButtonID::kInternalThickness,
        kExternalWallThicknessTag = FPButtonID::kExternalThickness,
        kDefaultCeilingHeightTag = FPButtonID::kCeilingHeight,
        kGridOpacityTag = FPButtonID::kGridOpacity,
        kFitoutDefaultColourTag = FPButtonID::kDefaultFitoutColour,
    };

    static constexpr double kDefaultExternalWallThickness = 0.23;
    static constexpr double kDefaultInternalWallThickness = 0.09;
    static constexpr double kDefaultCeilingHeight = 2.8;
    static constexpr double kDefaultGridOpacity = 0.3;
    static constexpr std::size_t kMaximumBuildingFloors = 5;
    // More rooms and items than this on a floor and the plan is refused before anything is built
    // (whyPlanCannotBeLoaded). Measured (scripts/plan-memory.py, sanitised debug build): 60,000 small
    // rooms render in 37 s of processor time at 2.4 GB; the 140,000 that fit under the file cap ran
    // render for minutes and the editor out of memory, and are now refused in the time of reading.
    static constexpr std::size_t kMaximumItemsPerFloor = 60000;

    // A floor of another block that can stand for the entry of a slot, or none to build the floor
    // from the entry. Undo uses it to keep the floors that an edit did not change, and the items
    // of a floor that an edit changed in part.
    struct TakenFloor {
        std::shared_ptr<FPFloor> floor;
        // None: the floor saves to exactly the entry and is taken as it is. Otherwise the floor is
        // loaded again from the entry, keeping the items this recognises (FPFloor::reloadFromDictionary).
        std::function<std::shared_ptr<FPPolygon>(const KTPlistValue& entry)> keptItems;
    };
    using FloorSource = std::function<TakenFloor(const KTPlistDictionary& floorDictionary, FPFloorSlot slot)>;
    // A floor's saved form, for dictionaryCopyWithFloors.
    using FloorDictionary = std::function<KTPlistValue(const FPFloor& floor)>;

    // Why a plan read from a file must not be loaded ("FLOOR 1 holds 140000 rooms and items, more
    // than the 60000 a floor can hold"), or none when it can be. Only the floors loading would
    // keep are counted.
    static std::optional<std::string> whyPlanCannotBeLoaded(const KTPlistDictionary& dictionary);

    explicit FPBlock(FPDesignSceneInterface* parentDesignScene);
    FPBlock(const KTPlistDictionary& dictionary, FPDesignSceneInterface* parentDesignScene);
    // Loads as above from a plan read for this block alone: each floor and item gives up its part
    // of the dictionary once it is made, so a big plan's tree and its model are never both whole.
    FPBlock(KTPlistDictionary&& dictionary, FPDesignSceneInterface* parentDesignScene);
    // Loads as above, but takes the floor the source gives for a slot instead of building it. The
    // result equals a block built from the dictionary alone only when every floor given saves to
    // exactly its entry: the caller makes sure of that. Floors taken are unselected and made as
    // fresh (see FPFloor::prepareForAnotherBlock).
    FPBlock(const KTPlistDictionary& dictionary, FPDesignSceneInterface* parentDesignScene, const FloorSource& floorSource);
    FPBlock(const FPBlock&) = delete;
    FPBlock& operator=(const FPBlock&) = delete;
    ~FPBlock();

    KTPlistDictionary dictionaryCopy() const;
    // The same dictionary with each floor's entry given by the function.
    KTPlistDictionary dictionaryCopyWithFloors(const FloorDictionary& floorDictionary) const;
    // The settings and export options alone: the dictionary without its floors.
    KTPlistDictionary settingsDictionaryCopy() const;

    // ---- Fields -----------------------------------------------------------------------------
    FPFloor* landFloor() const { return landFloor_.get(); }
    FPFloor* sketchFloor() const { return sketchFloor_.get(); }
    const std::vector<std::shared_ptr<FPFloor>>& buildingFloors() const { return buildingFloors_; }
    FPFloor* floorBeingEdited() const;
    double externalWallThickness() const { return externalWallThickness_; }
    // How many items (and floors) of the file were left out, each with a warning, when it loaded.
    std::size_t numberOfItemsDroppedWhileLoading() const { return numberOfItemsDroppedWhileLoading_; }
    // The first few warnings, as the person is told them ("FPRoom 'HALL' on FLOOR 1 - 2000
    // corners, ..."), and how many of the items left out they cover.
    static constexpr std::size_t kMostDescriptionsOfDroppedItems = 5;
    const std::vector<std::string>& descriptionsOfItemsDroppedWhileLoading() const
    {
        return descriptionsOfItemsDroppedWhileLoading_;
    }
    std::size_t numberOfDroppedItemsDescribed() const { return numberOfDroppedItemsDescribed_; }
    double internalWallThickness() const { return internalWallThickness_; }
    double defaultCeilingHeight() const { return defaultCeilingHeight_; }
    double gridOpacity() const override { return gridOpacity_; }
    // The grid and the scale bar are drawn in the plan's label font and palette.
    std::string measurementFontName() const override;
    const KTColourRGBA& measurementColour(FPMeasurementOwner::Colour colour) const override;
    const KTColourHSLA& fitoutDefaultColourHSLA() const { return fitoutDefaultColourHSLA_; }
    const FPExportOptions& exportOptions() const { return exportOptions_; }
    // Export options are settings of the export, not edits of the plan: they take effect without
    // an undo step.
    void setExportOptions(const FPExportOptions& options) { exportOptions_ = options; }
    FPGrid& grid() const { return *grid_; }
    FPScaleBar& scaleBar() const { return *scaleBar_; }
    const KTColourRGBA& groundColourRGBA() const { return groundColourRGBA_; }
    const KTBoundingRect& minimumBoundingRectOfAllFloors() const { return minimumBoundingRectOfAllFloors_; }
    const KTBoundingRect& paddedBoundingRectOfAllFloors() const { return paddedBoundingRectOfAllFloors_; }
    const KTBoundingRect& autoZoomBoundingRectOfAllFloors() const { return autoZoomBoundingRectOfAllFloors_; }
    const KTBoundingRect& roomsOnlyBoundingRectOfAllFloors() const { return roomsOnlyBoundingRectOfAllFloors_; }
    FPDesignSceneInterface* parentDesignScene() const { return parentDesignScene_; }

    // ---- Set-up -----------------------------------------------------------------------------
    void initialiseNonDictionaryInstanceVariables();
    void enforceLandSketchAndAtLeastOneBuildingFloorExists();
    void enforceThereIsAFloorBeingEdited();

    // ---- Floor lists ------------------------------------------------------------------------
    std::vector<FPFloor*> floorsInBlockOrderedIncludingLandFloor(bool includeLandFloor, bool includeBuildingFloors,
                                                                 bool includeSketchFloor) const;
    std::vector<FPFloor*> allFloorsInBlockIncludingEmptyFloors() const;
    std::vector<FPFloor*> allFloorsInBlockExcludingEmptyFloors() const;
    static std::vector<FPFloor*> notEmptyFloorsInFloorArray(const std::vector<FPFloor*>& floors);
    bool blockIsCompletelyEmpty() const;
    std::vector<std::shared_ptr<FPPolygon>> allFPPolygonsInBlock() const;

    FPFloor* getBuildingFloorAtIndex(std::size_t index) const;
    void setLandFloor(std::shared_ptr<FPFloor> floor);
    void setSketchFloor(std::shared_ptr<FPFloor> floor);
    // Replaces, appends (index == count) or, with no floor, removes.
    void setBuildingFloor(std::shared_ptr<FPFloor> floor, std::int64_t index);
    void addBuildingFloor(std::shared_ptr<FPFloor> floor, bool setAsFloorBeingEdited);
    FPFloor* getFloorAtSlot(std::int64_t slot) const;
    // The owning pointer of one of the block's floors; none for any other floor.
    std::shared_ptr<FPFloor> sharedFloor(const FPFloor* floor) const;
    void setFloor(std::shared_ptr<FPFloor> floor, std::int64_t slot);
    FPFloorSlot floorSlotBeingEdited() const;
    bool createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(bool setAsFloorBeingEdited);
    // A floor of another block (or none) is not taken; the next enforcement picks one.
    void setFloorBeingEdited(FPFloor* floor);
    void setFloorBeingEditedAsSlot(std::int64_t slot);
    void editBuildingFloorWithIndex(std::size_t index);
    bool canDeleteFloor(const FPFloor* floor) const;
    bool attemptToDeleteFloor(const FPFloor* floor);
    bool canCopyFloor(const FPFloor* floor) const;
    bool attemptToCopyFloor(const FPFloor* floor);
    bool floorBeingEditedIsTheLandFloor() const;
    bool floorBeingEditedIsABuildingFloor() const;
    bool floorBeingEditedIsTheSketchFloor() const;
    // -1 when not a building floor.
    std::int64_t indexOfBuildingFloor(const FPFloor* floor) const;
    FPFloor* floorDirectlyBelowFloor(const FPFloor* floor) const;
    FPFloor* floorDirectlyBelowFloorBeingEdited();
    std::vector<FPFloor*> floorBeingEditingAndFloorDirectlyBelowIncludingEmptyFLoorsAndIncludingInvisibleFloors();
    std::vector<FPFloor*> floorBeingEditingAndFloorDirectlyBelowExcludingEmptyFLoorsAndIncludingInvisibleFloors();
    std::vector<FPFloor*> floorAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors(FPFloor* floor) const;
    std::vector<FPFloor*> floorBeingEditingAndFloorDirectlyBelowExcludingEmptyFLoorsAndExcludingInvisibleFloors();
    std::string floorAsText(const FPFloor* floor) const;

    // ---- Bounds -----------------------------------------------------------------------------
    void calculateBoundingRectsFromFloors();
    void sourceBoundingRectsOfFloorsHaveChanged() { calculateBoundingRectsFromFloors(); }
    static KTBoundingRect minimumBoundingRectOfFloors(const std::vector<FPFloor*>& floors);
    static KTBoundingRect paddedBoundingRectOfFloors(const std::vector<FPFloor*>& floors);
    static KTBoundingRect autoZoomBoundingRectOfFloors(const std::vector<FPFloor*>& floors);
    static KTBoundingRect roomsOnlyBoundingRectOfFloors(const std::vector<FPFloor*>& floors);
    // The rooms' bounds out to the outer face of the external walls.
    KTBoundingRect roomsOnlyBoundingRectWithWallPaddingOfFloors(const std::vector<FPFloor*>& floors) const;

    // ---- Settings ---------------------------------------------------------------------------
    // Values that are not numbers change nothing.
    void setInternalWallThickness(double thickness, bool redrawWalls);
    void setExternalWallThickness(double thickness, bool redrawWalls);
    void setDefaultCeilingHeight(double height);
    void setGridOpacity(double opacity);
    double openingThickness() const { return externalWallThickness_; }
    void generateAllWallsInAllFloors();

    // ---- Colour wheel (tag 306) and width slider (tags 302 to 305) ---------------------------
    // Another tag warns and gives opaque white within alpha 1 to 1 and lightness 0 to 1; its end
    // of a pan changes nothing and leaves no undo step.
    KTColourHSLA getResetColourHSLA(const FPUserSelectorInterface& selector) override;
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override;
    double maximumPaletteAlpha(const FPUserSelectorInterface& selector) override;
    double minimumPaletteLightness(const FPUserSelectorInterface& selector) override;
    double maximumPaletteLightness(const FPUserSelectorInterface& selector) override;
    void colourPanWillStart(const FPUserSelectorInterface& selector) override;
    void colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) override;
    // Another tag warns and gives 0 for the value and both limits; its pan changes nothing and
    // leaves no undo step. While a finger moves the wall thicknesses change without regenerating
    // the walls; the walls of every floor are regenerated once, when the pan (or tap) ends.
    double getResetWidth(const FPUserSelectorInterface& selector) override;
    double minimumWidth(const FPUserSelectorInterface& selector) override;
    double maximumWidth(const FPUserSelectorInterface& selector) override;
    void widthPanWillStart(const FPUserSelectorInterface& selector) override;
    void widthDuringPan(const FPUserSelectorInterface& selector, double width) override;
    void widthAfterPan(const FPUserSelectorInterface& selector, double width) override;
    void widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan) override;

    // ---- Construction guides ----------------------------------------------------------------
    // Lines and circles shown while an item snaps, at places in screen points: one horizontal
    // line per y, one vertical line per x, one circle per centre.
    KTVerts& constructionVertsHorizontal() const { return *constructionVertsHorizontal_; }
    KTVerts& constructionVertsVertical() const { return *constructionVertsVertical_; }
    KTVerts& constructionCircleVerts() const { return *constructionCircleVerts_; }
    const std::vector<double>& constructionLocationsHorizontal() const { return constructionLocationsHorizontal_; }
    const std::vector<double>& constructionLocationsVertical() const { return constructionLocationsVertical_; }
    const std::vector<QVVector2>& constructionCircles() const { return constructionCircles_; }
    // Also drops the shared-wall highlight.
    void clearAllConstructionLines();
    // Only the guides of one direction: those a pull across them has made wrong.
    void clearConstructionLines(bool horizontal);
    void addConstructionLine(double location, bool horizontal);
    // The stretch of wall a dragged room will share with a neighbour, from one end to the other in
    // viewport points (as the guides); drawn as a broad band until the guides are cleared.
    const std::optional<std::pair<QVVector2, QVVector2>>& sharedWallHighlight() const { return sharedWallHighlight_; }
    void setSharedWallHighlight(std::optional<std::pair<QVVector2, QVVector2>> ends) { sharedWallHighlight_ = ends; }
    void clearAllConstructionCircles() { constructionCircles_.clear(); }
    void addConstructionCircle(const QVVector2& centre);

    // ---- Grid and scale bar -----------------------------------------------------------------
    // Fitted to what the camera shows, just before they are drawn.
    void updateGridForCamera(const KTOpenGLCamera& camera);
    void updateScaleBarForCamera(const KTOpenGLCamera& camera, bool horizontal);

private:
    // Sets the setting of a width tag (walls regenerated when asked); false for another tag.
    bool setWidthSettingForTag(std::int64_t tag, double width, bool redrawWalls);
    void setWallThickness(double& field, double thickness, bool redrawWalls, void (FPPolygon::*implement)());
    void readSettings(const KTPlistDictionary& dictionary);
    void setUp();
    bool ownsFloor(const FPFloor* floor) const;
    // Answers how many floors it left out (a plan holds at most kMaximumBuildingFloors).
    std::size_t convertOldFloors(const KTPlistArray& floors);
    // One warning for each item (and for the floors) left out while loading, counted.
    void reportWhatWasDroppedWhileLoading(std::size_t floorsLeftOut);
    // Every item after the first with a reference ID gets a new one, with a warning.
    void giveRepeatedReferenceIDsNewOnes();
    // The floors and settings from the dictionary; the parts a mutable dictionary offers are given
    // up as they are used.
    template <typename Dictionary>
    void loadFromDictionary(Dictionary& dictionary, const FloorSource& floorSource);
    template <typename Dictionary>
    std::shared_ptr<FPFloor> loadedFloor(Dictionary& dictionary, FPFloorSlot slot, const FloorSource& floorSource);

    std::shared_ptr<FPFloor> landFloor_;
    std::shared_ptr<FPFloor> sketchFloor_;
    std::vector<std::shared_ptr<FPFloor>> buildingFloors_;
    std::weak_ptr<FPFloor> floorBeingEdited_;
    double externalWallThickness_ = kDefaultExternalWallThickness;
    double internalWallThickness_ = kDefaultInternalWallThickness;
    double defaultCeilingHeight_ = kDefaultCeilingHeight;
    double gridOpacity_ = kDefaultGridOpacity;
    KTColourHSLA fitoutDefaultColourHSLA_;
    FPExportOptions exportOptions_;
    std::unique_ptr<FPGrid> grid_;
    std::unique_ptr<FPScaleBar> scaleBar_;
    KTColourRGBA groundColourRGBA_;
    KTBoundingRect minimumBoundingRectOfAllFloors_;
    KTBoundingRect paddedBoundingRectOfAllFloors_;
    KTBoundingRect autoZoomBoundingRectOfAllFloors_;
    KTBoundingRect roomsOnlyBoundingRectOfAllFloors_;
    std::unique_ptr<KTVerts> constructionVertsHorizontal_;
    std::unique_ptr<KTVerts> constructionVertsVertical_;
    std::unique_ptr<KTVerts> constructionCircleVerts_;
    std::vector<double> constructionLocationsHorizontal_;
    std::vector<double> constructionLocationsVertical_;
    std::vector<QVVector2> constructionCircles_;
    std::optional<std::pair<QVVector2, QVVector2>> sharedWallHighlight_;
    FPDesignSceneInterface* parentDesignScene_ = nullptr;
    std::size_t numberOfItemsDroppedWhileLoading_ = 0;
    std::vector<std::string> descriptionsOfItemsDroppedWhileLoading_;
    std::size_t numberOfDroppedItemsDescribed_ = 0;
};
