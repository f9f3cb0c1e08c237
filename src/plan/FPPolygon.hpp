#pragma once

#include "library/base/CGTypes.hpp"
#include "library/colour/KTColourHSLA.hpp"
#include "library/colour/KTColourRGBA.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "plan/FPColour.hpp"
#include "plan/FPColourSelectorDelegate.hpp"
#include "plan/FPWidthSelectorDelegate.hpp"
#include "rendering/KTVertGroup.hpp"
#include "rendering/KTVerts.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class FPFloor;
class FPBlock;
class FPDesignSceneInterface;

// The base of every plan item: an outline in plan coordinates (metres, y up) with a fill, an
// optional outline or walls (the secondary group), an optional selection ring, colours, a width
// value and an optional texture.
//
// Items are owned by exactly one list of a floor or a room (through std::shared_ptr, so that
// FPPolygonWeakReference notices when an item is gone); the parent floor is a plain back pointer,
// since the floor outlives its items. Copying is the explicit copy constructor: the copy keeps
// the reference ID (copies made for the user get a new one, FPUtilities::makeACopyOfFPMoveablePolygon).
//
// Vertex data is generated once, when the object is complete: a constructor cannot call a
// subclass's overrides, so the base classes' constructors (protected: they build part of an item)
// generate nothing, and each item class ends its public constructors by generating. An item class
// that is also the base of another (the box of the land box) has protected constructors taking
// AsBaseOfSubclass that leave the generation to the subclass.
//
// An item can find its own owning pointer (weak_from_this) so that the editor can hold it while it
// is dragged out of its floor; an item not owned through std::shared_ptr has none.
//
// Every item can be edited by the colour wheel (its fill or its outline, by
// paletteTargetsPrimaryColour) and by the width slider (its width value); each pan of either is
// one undoable edit of the editor the item's floor and block belong to.
class FPPolygon : public std::enable_shared_from_this<FPPolygon>,
                  public FPColourSelectorDelegate,
                  public FPWidthSelectorDelegate {
public:
    // Outlines are drawn by touch, so real ones have tens of corners; a traced land outline may have
    // hundreds. Loading one (triangulation, vertex data, walls) grows with about the square of its
    // corners, and a file holding more than this is refused, with a warning naming the item, rather
    // than left to stall loading. Set by measurement (bench/outline_loading.cpp, CPU time of one
    // outline): the slowest shape, a spiral corridor, takes 87 ms at 1280 corners and 129 ms at 1536;
    // a traced outline and a comb take about 100 ms only at 4096. So every outline up to this loads
    // within a blink (100 ms), whatever its shape.
    static constexpr std::size_t kMaximumNumberOfVertices = 1280;
    // No plan reaches this far from its origin (100 km, metres). Loading refuses items with a
    // corner beyond it, so that nothing derived from a floor's extent (the page's and the grid's
    // intervals, the draw cache's cells, the numbers of its texts) meets sizes without bound.
    static constexpr double kMaximumDistanceFromOrigin = 100000;

    FPPolygon& operator=(const FPPolygon&) = delete;
    virtual ~FPPolygon();

    virtual KTPlistDictionary dictionaryCopy() const;
    // The saved form as a value. While nothing saved changed since the last time, it is the very
    // node answered then, which costs no allocation and is shared with the snapshots holding it.
    KTPlistValue savedDictionary() const;

    // ---- Fields -----------------------------------------------------------------------------
    const std::string& classString() const { return classString_; }
    FPFloor* parentFloor() const { return parentFloor_; }
    // None when the item has no floor or the floor no block.
    FPBlock* parentBlock() const;
    FPDesignSceneInterface* designScene() const;
    const std::string& referenceID() const { return referenceID_; }
    KTPolygon& polygon() { return polygon_; }
    const KTPolygon& polygon() const { return polygon_; }
    // The fill is made when first drawn or asked for after a generation.
    const KTVerts* primaryVerts() const;
    const KTVertGroup* secondaryVertGroup() const { return secondaryVertGroup_.get(); }
    const KTVerts* selectionDonutVerts() const { return selectionDonutVerts_.get(); }
    bool shouldDrawPolygon() const { return shouldDrawPolygon_; }
    bool useSelectionDonut() const { return useSelectionDonut_; }
    FPColour currentPrimaryColourEnum() const { return currentPrimaryColourEnum_; }
    FPColour currentSecondaryColourEnum() const { return currentSecondaryColourEnum_; }
    FPColour currentSelectionDonutColourEnum() const { return currentSelectionDonutColourEnum_; }
    KTColourHSLA& primaryColourHSLA() { return primaryColourHSLA_; }
    const KTColourHSLA& primaryColourHSLA() const { return primaryColourHSLA_; }
    const KTColourHSLA& secondaryColourHSLA() const { return secondaryColourHSLA_; }
    const KTColourHSLA& customPrimaryColourHSLA() const { return customPrimaryColourHSLA_; }
    const KTColourHSLA& customSecondaryColourHSLA() const { return customSecondaryColourHSLA_; }
    const KTColourRGBA& selectionDonutColourRGBA() const { return selectionDonutColourRGBA_; }
    bool paletteTargetsPrimaryColour() const { return paletteTargetsPrimaryColour_; }
    void setPaletteTargetsPrimaryColour(bool value) { paletteTargetsPrimaryColour_ = value; }
    double thickness() const { return thickness_; }
    const std::vector<KTVector2>& snappingReferenceVertices() const { return snappingReferenceVertices_; }
    const std::optional<std::string>& textureFilename() const { return textureFilename_; }
    double textureWidth() const { return textureWidth_; }
    double textureHeight() const { return textureHeight_; }

    // ---- Operations -------------------------------------------------------------------------
    void setParentFloor(FPFloor* parentFloor) { parentFloor_ = parentFloor; }
    void generateNewReferenceID();

    // Outline usable as plan geometry: three to kMaximumNumberOfVertices vertices, every
    // coordinate finite and within kMaximumDistanceFromOrigin of the origin. Loading drops items that fail it, with the reason.
    bool hasUsableGeometry() const { return !unusableGeometryReason(); }
    // Why the outline is not usable ("2 corners, fewer than 3"), or none when it is.
    virtual std::optional<std::string> unusableGeometryReason() const;

    virtual void generateFPPolygonVerts();
    virtual void generatePrimaryVerts();
    virtual void generateSecondaryVerts();
    virtual void generateSelectionDonutVerts();

    virtual void implementPrimaryColour();
    virtual void implementSecondaryColour();
    virtual void implementSelectionDonutColour();

    void setCurrentPrimaryColourEnum(FPColour value);
    void setCurrentSecondaryColourEnum(FPColour value);
    void setCurrentSelectionDonutColourEnum(FPColour value);
    void useCustomPrimaryColourHSLA(const KTColourHSLA& colour);
    void useCustomSecondaryColourHSLA(const KTColourHSLA& colour);

    // The width value's limits for this kind of item.
    virtual double minimumWidth() const { return 1.0; }
    virtual double maximumWidth() const { return 2.0; }
    // Limited to the item's width limits; a value that is not a number changes nothing.
    virtual void setThickness(double thickness);

    // None stays none; a name of a file in the documents folder or the resources is kept; any
    // other name (one that would reach outside those folders included) becomes "imageNotFound.png",
    // with a warning.
    void setTextureFilename(const std::optional<std::string>& filename);

    virtual QVVector2 coordsOfCentreOpenGL() const;
    // Through the editor's screen camera; none without an editor.
    std::optional<QVVector2> coordsOfCentreScreen() const;
    virtual double symbolsSizeScalingFactor() const { return 1.0; }

    // Hit testing: the outline contains the point, edges included; among touched items the one
    // whose centre is nearest wins.
    virtual bool touchedByPoint(const QVVector2& point) const;
    virtual double distanceSquaredToPoint(const QVVector2& point) const;

    // ---- Snapping ---------------------------------------------------------------------------
    // Points of this item that others line up with; the base offers its outline's vertices.
    virtual std::vector<KTVector2> getMySnappingReferenceVertices() const;
    virtual void addMyReferenceVerticesForSnappingToArray(std::vector<KTVector2>& array) const;
    // What this item lines up with when it is moved or stretched: the base snaps to nothing.
    virtual std::vector<KTVector2> getAllReferenceVerticesInBlockForMeToSnapTo() const;
    // Own points aligned while the item moves (unmoved positions).
    virtual std::vector<KTVector2> verticesToSnapInMovingPolygon() const;

    // The snapping adjustment of a whole drag translation, with the guides it shows.
    struct SnapAdjustment {
        QVVector2 translation;
        // Plan x of each vertical guide, plan y of each horizontal guide, plan centre of each ring,
        // in the order found (guides a point tolerance apart are both listed here).
        std::vector<double> verticalGuides;
        std::vector<double> horizontalGuides;
        std::vector<QVVector2> rings;
    };
    // x and y are decided independently: an axis whose best offset to a reference within the snap
    // radius (inclusive) is below the tolerance lands exactly on it; otherwise, when quantising,
    // the dragged edge makes the bounding width the nearest multiple of the rounding step; otherwise
    // the axis follows the drag. Offsets within kPointTolerance of the best are all kept as guides.
    static SnapAdjustment snappingAdjustment(const QVVector2& userTranslation, std::span<const KTVector2> snapVertices,
                                             std::span<const KTVector2> referenceVertices, double vertexSnapDistance,
                                             bool quantiseBoundingRect, std::span<const KTVector2> otherVertices,
                                             double roundingFactor, double tolerance);
    // The adjustment with this item's editor tolerance; its guides join the block's (in viewport
    // points), which the caller clears first.
    QVVector2 adjustUserTranslation(const QVVector2& userTranslation, std::span<const KTVector2> snapVertices,
                                    std::span<const KTVector2> referenceVertices, double vertexSnapDistance,
                                    bool quantiseBoundingRect, std::span<const KTVector2> otherVertices,
                                    double roundingFactor);
    QVVector2 adjustUserTranslation(const QVVector2& userTranslation, std::span<const KTVector2> snapVertices,
                                    std::span<const KTVector2> referenceVertices, double vertexSnapDistance);

    // ---- Colour wheel and width slider --------------------------------------------------------
    // The wheel starts from the colour it edits; alpha 0.15 to 1 and lightness 0 to 1 unless a
    // class bounds them further. The selector's tag is not used.
    KTColourHSLA getResetColourHSLA(const FPUserSelectorInterface& selector) override;
    double minimumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 0.15; }
    double maximumPaletteAlpha(const FPUserSelectorInterface& selector) override { return 1.0; }
    double minimumPaletteLightness(const FPUserSelectorInterface& selector) override { return 0.0; }
    double maximumPaletteLightness(const FPUserSelectorInterface& selector) override { return 1.0; }
    void colourPanWillStart(const FPUserSelectorInterface& selector) override;
    void colourDuringPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) override;
    void colourAfterPan(const FPUserSelectorInterface& selector, const KTColourHSLA& colourHSLA) override;
    // The slider edits the width value between the class's own width limits.
    double getResetWidth(const FPUserSelectorInterface& selector) override { return thickness(); }
    double minimumWidth(const FPUserSelectorInterface& selector) override { return minimumWidth(); }
    double maximumWidth(const FPUserSelectorInterface& selector) override { return maximumWidth(); }
    void widthPanWillStart(const FPUserSelectorInterface& selector) override;
    void widthDuringPan(const FPUserSelectorInterface& selector, double width) override { setThickness(width); }
    void widthAfterPan(const FPUserSelectorInterface& selector, double width) override;
    void widthPanWasCancelled(const FPUserSelectorInterface& selector, double widthBeforePan) override;

    virtual void unitsHaveChanged() {}
    virtual void implementInternalWallThickness() {}
    virtual void implementExternalWallThickness() {}

    // Drawing needs a GL context.
    void openglDrawFPPolygon();
    virtual void openglSetUpForDraw() {}
    virtual void openglDrawPrimaryVertsRaw();
    virtual void openglDrawSecondaryVertsRaw();
    virtual void openglDrawSelectionDonutVertsRaw();
    virtual void openglPullDownAfterDraw() {}

protected:
    struct AsBaseOfSubclass {
        explicit AsBaseOfSubclass() = default;
    };

    // A new item: white fill and outline, black custom colours, width 1, no texture, a new identity.
    FPPolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPPolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    explicit FPPolygon(const FPPolygon& other);
    FPPolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // The settings of a new item of a class, before its vertex data exists. The width is taken
    // as given (a line may be made wider than its slider allows).
    void initialiseUseSelectionDonut(bool value) { useSelectionDonut_ = value; }
    void initialiseThickness(double thickness) { thickness_ = thickness; }
    void initialiseTexture(const std::optional<std::string>& filename, const CGSize& size);
    void initialiseCustomPrimaryColourHSLA(const KTColourHSLA& colour);
    void initialiseCustomSecondaryColourHSLA(const KTColourHSLA& colour);

    // Swapped in, so that the longer name a base class set leaves no buffer behind.
    void setClassString(std::string classString) { classString_.swap(classString); }
    // Gathered when a move or stretch begins, released when it ends.
    void setSnappingReferenceVertices(std::vector<KTVector2> vertices) { snappingReferenceVertices_ = std::move(vertices); }
    void releaseSnappingReferenceVertices() { std::vector<KTVector2>().swap(snappingReferenceVertices_); }
    // The most derived class limits a loaded width value to its own limits.
    void limitThicknessToWidthLimits();
    std::unique_ptr<KTVertGroup>& secondaryVertGroupStorage() { return secondaryVertGroup_; }
    // A class that fills the storage itself takes over from a fill still due.
    std::unique_ptr<KTVerts>& primaryVertsStorage()
    {
        primaryVertsDue_ = false;
        return primaryVerts_;
    }
    // The fill is due: primaryVerts makes it, from the outline and colour as they are then.
    void primaryVertsAreDue()
    {
        primaryVerts_.reset();
        primaryVertsDue_ = true;
    }
    // Fills the verts as the generation asked for; the plain fill of the outline.
    virtual void makePrimaryVerts(KTVerts& verts) const;

private:
    void setDefaultColours();
    // The outline's and the colours' saved forms, each the node made last time while what it was
    // made from is the same, bit for bit: the undo history's snapshots then share these nodes
    // instead of holding copies, and comparing them costs nothing. The whole saved form is kept
    // too, for the next one to be written over.
    struct SavedParts;
    SavedParts& savedParts() const;
    KTPlistValue savedPolygon() const;
    KTPlistValue savedColour(std::size_t part, const KTColour& colour) const;

    std::string classString_ = "FPPolygon";
    FPFloor* parentFloor_ = nullptr;
    std::string referenceID_;
    KTPolygon polygon_;
    mutable std::unique_ptr<KTVerts> primaryVerts_;
    std::unique_ptr<KTVertGroup> secondaryVertGroup_;
    std::unique_ptr<KTVerts> selectionDonutVerts_;
    bool shouldDrawPolygon_ = true;
    bool useSelectionDonut_ = false;
    // A plan's fills are many and most are never drawn (info, a floor not shown): the generation
    // only records that the fill is due.
    mutable bool primaryVertsDue_ = false;
    FPColour currentPrimaryColourEnum_ = FPColourDefault;
    FPColour currentSecondaryColourEnum_ = FPColourDefault;
    FPColour currentSelectionDonutColourEnum_ = FPColourSelectionDonut;
    KTColourHSLA primaryColourHSLA_;
    KTColourHSLA secondaryColourHSLA_;
    KTColourHSLA customPrimaryColourHSLA_;
    KTColourHSLA customSecondaryColourHSLA_;
    KTColourRGBA selectionDonutColourRGBA_;
    bool paletteTargetsPrimaryColour_ = true;
    double thickness_ = 1.0;
    std::vector<KTVector2> snappingReferenceVertices_;
    std::optional<std::string> textureFilename_;
    double textureWidth_ = 1.0;
    double textureHeight_ = 1.0;
    // Made again by any copy: it is only a cache.
    mutable std::unique_ptr<SavedParts> savedParts_;
};
