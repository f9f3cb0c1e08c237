/*
 * Builds fitouts, draws their picture, and keeps their own rules for stretching, snapping, the
 * selection ring and ownership. Each constructor sets the class string and the selection ring
 * before it generates the vertices. After a move or rotation is applied, editWasApplied hands the
 * fitout back to its floor, which files it into the first room that takes it or else into the
 * floor's own list.
 */
#include "plan/FPFitout.hpp"

#include "library/colour/KTColourUtilities.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPButtonIDs.hpp"
#include "plan/FPItemButtons.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

FPFitout::FPFitout(const CGRect& rect, FPFloor* parentFloor, const std::optional<std::string>& filename)
    : FPStretchablePolygon(rect, false, parentFloor)
{
    setClassString("FPFitout");
    initialiseUseSelectionDonut(true);
    initialiseTexture(filename, rect.size);
    const FPBlock* block = parentBlock();
    // Without a block the tint falls back to black.
    initialiseCustomSecondaryColourHSLA(block ? block->fitoutDefaultColourHSLA() : *KTColourHSLA::blackColour());
    generateFPPolygonVerts();
}

// The copy regenerates its vertices from the copied polygon.
FPFitout::FPFitout(const FPFitout& other) : FPStretchablePolygon(other) { generateFPPolygonVerts(); }

FPFitout::FPFitout(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPStretchablePolygon(dictionary, parentFloor)
{
    setClassString("FPFitout");
    initialiseUseSelectionDonut(true);
    // Loaded thicknesses are limited to the width limits before anything is drawn.
    limitThicknessToWidthLimits();
    // Older versions stored pictures' tints in white, which hides them: show them in black.
    if (KTColourUtilities::colour(secondaryColourHSLA().rgba(), QVColour(1, 1, 1, 1), 0.05, true))
        initialiseCustomSecondaryColourHSLA(*KTColourHSLA::blackColour());
    generateFPPolygonVerts();
}

void FPFitout::generateSecondaryVerts()
{
    FPStretchablePolygon::generateSecondaryVerts();
    // A fitout with no picture, or with fewer than four sides, keeps only the base class's
    // secondary vertices.
    if (!textureFilename() || polygon().numberOfSides() < 4)
        return;
    auto verts = std::make_unique<KTVerts>();
    verts->generateTexturedQuadrilateralWithKTVector2Array(polygon().polygonVertices(), *textureFilename(),
                                                           secondaryColourHSLA());
    verts->setShaderType(KTVertsShaderTypeCustomShaderAdd_PositionTexture_uColor);
    // The picture's group replaces whatever the base class put in the secondary storage.
    secondaryVertGroupStorage() = std::make_unique<KTVertGroup>(std::move(verts));
}

void FPFitout::calculateStretchValidity()
{
    FPStretchablePolygon::calculateStretchValidity();
    const auto& bounds = polygon().boundingRect();
    // Missing bounds count as invalid too; a stretch leaving the fitout 0.08 wide is refused even
    // when the base class allowed it.
    if (!bounds || bounds->width() < kMinimumStretchSize || bounds->height() < kMinimumStretchSize)
        setValidStretch(false);
}

std::vector<KTVector2> FPFitout::getAllReferenceVerticesInBlockForMeToSnapTo() const
{
    std::vector<KTVector2> references = FPStretchablePolygon::getAllReferenceVerticesInBlockForMeToSnapTo();
    const FPFloor* floor = parentFloor();
    // A fitout with no floor snaps only to the base class's references.
    if (!floor)
        return references;
    for (const auto& room : floor->rooms())
        for (const auto& fitout : room->fitouts())
            fitout->addMyReferenceVerticesForSnappingToArray(references);
    for (const auto& fitout : floor->floorFitouts())
        fitout->addMyReferenceVerticesForSnappingToArray(references);
    return references;
}

void FPFitout::openglSetUpForDraw()
{
    FPStretchablePolygon::openglSetUpForDraw();
    const bool editing = moveInProgress() || rotationInProgress();
    // When neither a move nor a rotation is in progress, this value is not used.
    const bool valid = moveInProgress() ? validMove() : validRotation();
    setCurrentSelectionDonutColourEnum(!editing ? FPColourSelectionDonut
                                       : valid  ? FPColourValidSelectionDonut
                                                : FPColourInvalidSelectionDonut);
}

void FPFitout::openglDrawSelectionDonutVertsRaw()
{
    if (selected() || moveInProgress() || rotationInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
}

void FPFitout::editWasApplied()
{
    // The lookup works only while a shared pointer owns the fitout; otherwise nothing is
    // reinserted.
    if (FPFloor* floor = parentFloor())
        if (auto self = std::dynamic_pointer_cast<FPFitout>(weak_from_this().lock()))
            floor->reinsertFitoutIntoFloor(self);
}

void FPFitout::updateRelevantButtonsWithButtonManger(FPItemButtons& buttons)
{
    FPStretchablePolygon::updateRelevantButtonsWithButtonManger(buttons);
    // The snap button shows its alternate text while snapping during a move is off.
    buttons.showAlternateTextOfButtonWithID(FPButtonID::kFitoutSnap, !snapDuringMove());
}
