#include "plan/FPRoom.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHTexture.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kTileTextureFilename = "tile_texture.png";

double defaultCeilingHeightOf(const FPFloor* floor)
{
    const FPBlock* block = floor ? floor->parentBlock() : nullptr;
    return block ? block->defaultCeilingHeight() : FPBlock::kDefaultCeilingHeight;
}

void warnUnknownSurface() { KTLog::print("WARNING: Unknown room surface type."); }

} // namespace

// ---- Construction -----------------------------------------------------------------------------

FPRoom::FPRoom(KTPolygon polygon, FPFloor* parentFloor, const std::string& name)
    : FPStretchablePolygon(std::move(polygon), true, parentFloor)
{
    initialiseNewRoom(name);
}

FPRoom::FPRoom(const CGRect& rect, FPFloor* parentFloor, const std::string& name)
    : FPStretchablePolygon(rect, true, parentFloor)
{
    initialiseNewRoom(name);
}

void FPRoom::initialiseNewRoom(const std::string& name)
{
    setClassString("FPRoom");
    ceilingHeight_ = defaultCeilingHeightOf(parentFloor());
    name_ = name;
    roomSurfaceType_ = FPUtilities::roomSurfaceTypeFromRoomName(name_);
    setSnapAngle(kRoomSnapAngle);
    initialiseSnapDuringMove(true);
    initialiseSnapDuringStretch(true);
    roomLabel_ = std::make_unique<FPRoomLabel>(this);
    finishConstruction();
    // New rooms take their floor's wall colour.
    const FPFloor* floor = parentFloor();
    useCustomSecondaryColourHSLA(floor ? floor->floorWallColourHSLA() : *KTColourHSLA::blackColour());
}

FPRoom::FPRoom(const FPRoom& other)
    : FPStretchablePolygon(other),
      wallVisibilityBoolArray_(other.wallVisibilityBoolArray_),
      ceilingHeight_(other.ceilingHeight_),
      roomLabelOffset_(other.roomLabelOffset_),
      showLabelName_(other.showLabelName_),
      showLabelDimensions_(other.showLabelDimensions_),
      name_(other.name_),
      roomSurfaceType_(other.roomSurfaceType_)
{
    setSnapAngle(kRoomSnapAngle);
    roomLabel_ = std::make_unique<FPRoomLabel>(this);
    finishConstruction();
}

FPRoom::FPRoom(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPStretchablePolygon(dictionary, parentFloor)
{
    setClassString("FPRoom");
    limitThicknessToWidthLimits();
    double height = KTStorage::loadCGFloatFromDictionary(&dictionary, "CeilingHeight", defaultCeilingHeightOf(parentFloor));
    ceilingHeight_ = std::isfinite(height) ? std::clamp(height, minimumWidth(), maximumWidth())
                                           : defaultCeilingHeightOf(parentFloor);
    if (const KTPlistArray* flags = dictionary.array("WallVisibilityBoolArray"))
        for (const KTPlistValue& flag : *flags)
            wallVisibilityBoolArray_.push_back(KTStorage::boolFromNumber(&flag, true));
    // Openings, fitouts and freedraws inside rooms join the model with their item classes.
    name_ = KTStorage::loadStringFromDictionary(&dictionary, "Name", "");
    roomSurfaceType_ = KTStorage::loadIntegerFromDictionary(&dictionary, "RoomSurfaceType",
                                                            FPUtilities::roomSurfaceTypeFromRoomName(name_));
    if (const KTPlistDictionary* offset = dictionary.dictionary("RoomLabelOffset")) {
        KTVector2 loaded(offset, nullptr);
        if (std::isfinite(loaded.x()) && std::isfinite(loaded.y()))
            roomLabelOffset_ = loaded;
    }
    bool showLabel = KTStorage::loadBoolFromDictionary(&dictionary, "ShowLabel", true);
    showLabelName_ = KTStorage::loadBoolFromDictionary(&dictionary, "ShowLabelName", showLabel);
    showLabelDimensions_ = KTStorage::loadBoolFromDictionary(&dictionary, "ShowLabelDimensions", showLabel);
    setSnapAngle(kRoomSnapAngle);
    roomLabel_ = std::make_unique<FPRoomLabel>(this);
    finishConstruction();
}

FPRoom::~FPRoom() = default;

void FPRoom::finishConstruction()
{
    timeSinceSelected_ = 36000;
    generateFPPolygonVerts();
    setCurrentPrimaryColourEnum(FPColourRoomFill);
    setCurrentSecondaryColourEnum(FPColourWall);
}

KTPlistDictionary FPRoom::dictionaryCopy() const
{
    KTPlistDictionary d = FPStretchablePolygon::dictionaryCopy();
    d.set("CeilingHeight", static_cast<float>(ceilingHeight_));
    KTPlistArray flags;
    flags.reserve(wallVisibilityBoolArray_.size());
    for (bool flag : wallVisibilityBoolArray_)
        flags.emplace_back(flag);
    d.set("WallVisibilityBoolArray", std::move(flags));
    d.set("Fitouts", KTPlistArray());
    d.set("Openings", KTPlistArray());
    d.set("Freedraws", KTPlistArray());
    d.set("Name", name_);
    d.set("RoomSurfaceType", roomSurfaceType_);
    d.set("RoomLabelOffset", roomLabelOffset_.dictionaryCopy());
    d.set("ShowLabelName", showLabelName_);
    d.set("ShowLabelDimensions", showLabelDimensions_);
    return d;
}

// ---- Vertex data and walls --------------------------------------------------------------------

void FPRoom::generatePrimaryVerts()
{
    auto& verts = primaryVertsStorage();
    if (roomSurfaceType_ == 0) {
        FPStretchablePolygon::generatePrimaryVerts();
        return;
    }
    verts.reset();
    if (roomSurfaceType_ != 1) {
        KTLog::print("WARNING: Unknown room surface type (" + std::to_string(roomSurfaceType_) +
                     ") - cannot generate primary verts.\n");
        return;
    }
    // The tiles repeat every 0.5 m wherever the room lies.
    verts = std::make_unique<KTVerts>();
    verts->generateWithKTTriangleArray(polygon().ears(), kTileTextureFilename,
                                       KTBoundingRect(CGRect {{0, 0}, {0.5, 0.5}}), false, primaryColourHSLA());
    if (verts->texture())
        KTScenicUtilities::setTextureParametersAsLinearRepeating(*verts->texture());
}

void FPRoom::update(double deltaSeconds)
{
    if (std::isfinite(deltaSeconds))
        timeSinceSelected_ += deltaSeconds;
}

void FPRoom::createWalls()
{
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    walls_.clear();
    const auto& vertices = polygon().polygonVertices();
    const std::size_t n = vertices.size();
    walls_.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        walls_.push_back(std::make_shared<FPWall>(vertices[i], vertices[(i + 1) % n], wallVisibilityBoolArray_[i], this));
}

void FPRoom::enforceVisibilityBoolArrayMatchesPolygonVertices()
{
    std::size_t sides = polygon().polygonVertices().size();
    if (wallVisibilityBoolArray_.size() != sides)
        wallVisibilityBoolArray_.assign(sides, true);
}

void FPRoom::generateFPPolygonVerts()
{
    FPStretchablePolygon::generateFPPolygonVerts();
    createWalls();
    redrawLabel();
}

void FPRoom::visibilityHasChanged()
{
    wallVisibilityBoolArray_.clear();
    if (walls_.empty()) {
        KTLog::print("WARNING: Walls do not exist - cannot update visibility array");
        return;
    }
    for (const auto& wall : walls_)
        wallVisibilityBoolArray_.push_back(wall->visible());
}

void FPRoom::implementSecondaryColour()
{
    FPStretchablePolygon::implementSecondaryColour();
    for (const auto& wall : walls_)
        if (KTVerts* verts = wall->wallVerts())
            verts->setUniformColour(secondaryColourHSLA());
}

// ---- Label ------------------------------------------------------------------------------------

void FPRoom::redrawLabel()
{
    if (roomLabel_)
        roomLabel_->redrawLabelFromParentRoom();
}

void FPRoom::setShowLabelName(bool show)
{
    showLabelName_ = show;
    redrawLabel();
    refreshRelevantButtons();
}

void FPRoom::setShowLabelDimensions(bool show)
{
    showLabelDimensions_ = show;
    redrawLabel();
    refreshRelevantButtons();
}

QVVector2 FPRoom::coordsOfLabelOpenGL() const { return coordsOfCentreOpenGL() + roomLabelOffset_.vector2(); }

// ---- Walls ------------------------------------------------------------------------------------

bool FPRoom::wallIsVisibileAtIndex(std::int64_t index)
{
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    if (index < 0 || static_cast<std::size_t>(index) >= wallVisibilityBoolArray_.size())
        return false;
    return wallVisibilityBoolArray_[static_cast<std::size_t>(index)];
}

std::shared_ptr<FPWall> FPRoom::wallAtIndex(std::int64_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= walls_.size())
        return nullptr;
    return walls_[static_cast<std::size_t>(index)];
}

double FPRoom::areaOfExternalWalls() const
{
    double total = 0;
    for (const auto& wall : walls_) {
        if (!wall->visible() || !wall->externalWall())
            continue;
        double area = wall->wallPolygon().area();
        if (!std::isnan(area))
            total += area;
    }
    return total;
}

void FPRoom::selectObject()
{
    FPStretchablePolygon::selectObject();
    timeSinceSelected_ = 0;
}

bool FPRoom::attemptToRemoveVertexAtPoint(const QVVector2& point)
{
    enforceVisibilityBoolArrayMatchesPolygonVertices();
    std::int64_t a = polygon().indexOfVertexThatEqualsPoint(point);
    if (a < 0)
        return false;
    auto n = static_cast<std::int64_t>(wallVisibilityBoolArray_.size());
    auto c = static_cast<std::size_t>(((a - 1) % n + n) % n);
    auto b = static_cast<std::size_t>(a % n);
    bool merged = wallVisibilityBoolArray_[c] || wallVisibilityBoolArray_[b];
    wallVisibilityBoolArray_.erase(wallVisibilityBoolArray_.begin() + static_cast<std::ptrdiff_t>(c));
    wallVisibilityBoolArray_.insert(wallVisibilityBoolArray_.begin() + static_cast<std::ptrdiff_t>(c), merged);
    wallVisibilityBoolArray_.erase(wallVisibilityBoolArray_.begin() + static_cast<std::ptrdiff_t>(b));
    // Openings recompute their place along the walls once they join the model.
    return polygon().attemptToRemoveVertexAtPoint(point);
}

// ---- Name, surface and width ------------------------------------------------------------------

void FPRoom::setName(const std::string& name)
{
    name_ = name;
    redrawLabel();
}

void FPRoom::cycleRoomSurfaceType()
{
    roomSurfaceType_ = roomSurfaceType_ == 0 ? 1 : 0;
    generatePrimaryVerts();
    refreshRelevantButtons();
}

std::string FPRoom::surfaceButtonTitle() const
{
    if (roomSurfaceType_ == 0)
        return "Surface:\nWhite";
    if (roomSurfaceType_ == 1)
        return "Surface:\nTiled";
    warnUnknownSurface();
    return "";
}

FPColour FPRoom::labelHazeColourEnum() const
{
    if (roomSurfaceType_ == 1)
        return selected() ? currentPrimaryColourEnum() : FPColourTiledLabelHaze;
    if (roomSurfaceType_ == 0)
        return currentPrimaryColourEnum();
    warnUnknownSurface();
    return FPColourDefault;
}

double FPRoom::openingThickness() const
{
    const FPBlock* block = parentBlock();
    return block ? block->openingThickness() : FPBlock::kDefaultExternalWallThickness;
}

void FPRoom::setThickness(double thickness)
{
    if (std::isnan(thickness))
        return;
    FPStretchablePolygon::setThickness(thickness);
    ceilingHeight_ = this->thickness();
    redrawLabel();
}

void FPRoom::unitsHaveChanged() { redrawLabel(); }

// ---- Drawing ----------------------------------------------------------------------------------

void FPRoom::setColourEnumsFromState()
{
    auto show = [this](FPColour primary, FPColour secondary) {
        setCurrentPrimaryColourEnum(primary);
        setCurrentSecondaryColourEnum(secondary);
    };
    auto validOrNot = [&](bool valid) {
        show(valid ? FPColourValidFill : FPColourInvalidFill, valid ? FPColourValidWall : FPColourInvalidWall);
    };
    if (moveInProgress())
        validOrNot(validMove());
    else if (rotationInProgress())
        validOrNot(validRotation());
    else if (stretchInProgress() && master())
        validOrNot(validStretch());
    else if (stretchInProgress())
        show(validStretch() ? FPColourValidFillSlave : FPColourInvalidFillSlave,
             validStretch() ? FPColourValidWallSlave : FPColourInvalidWallSlave);
    else if (selected())
        show(FPColourSelectedFill, FPColourSelectedWall);
    else
        show(FPColourRoomFill, FPColourCustom);
}

void FPRoom::openglDrawPrimaryVertsRaw()
{
    setColourEnumsFromState();
    FPStretchablePolygon::openglDrawPrimaryVertsRaw();
    if (stretchInProgress() && !validStretch())
        return;
    for (const auto& wall : walls_)
        if (KTVerts* verts = wall->wallVerts())
            verts->drawVerts();
    // The room's fitouts are drawn here once they join the model.
}
