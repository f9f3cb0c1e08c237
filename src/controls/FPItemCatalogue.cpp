#include "controls/FPItemCatalogue.hpp"

#include "library/base/KTLog.hpp"
#include "library/colour/KTColourHSLA.hpp"
#include "library/geometry/KTPolygon.hpp"
#include "library/measurement/KTMeasurement.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeBoxLand.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawShapeCircleOval.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomGarage.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace FPItemCatalogue {

namespace {

using enum RoomExtra;

constexpr RoomEntry kRooms[] = {
    {2001, "LIVING", 4.5, 4.5, 16, 16, false, false, None},
    {2002, "BATHROOM", 3, 2, 10, 8, false, false, None},
    {2003, "BED 1", 4.5, 4.5, 16, 16, false, false, None},
    {2004, "GARAGE", 3, 6, 10, 20, true, false, Vehicle},
    {2005, "HALL", 0.9, 7, 3, 22, false, true, None},
    {2007, "ROOM", 3, 3, 10, 10, false, true, None},
    {20010, "DINING", 4, 4, 14, 14, false, false, None},
    {20011, "KITCHEN", 4, 4, 14, 14, false, false, None},
    {20020, "ENSUITE", 3, 2, 10, 8, false, false, None},
    {20021, "WC", 1.8, 1, 6, 3.5, false, true, Toilet},
    {20022, "LAUNDRY", 3, 1.8, 10, 6, false, false, None},
    {20030, "BED 2", 3.5, 4, 12, 14, false, false, None},
    {20031, "WIR", 2, 2, 6, 6, false, false, None},
    {20032, "ROBE", 0.6, 1.5, 2, 5, false, true, None},
    {20040, "DOUBLE GARAGE", 6, 6, 20, 20, true, false, VehicleInLeftBay},
};

constexpr OpeningEntry kOpenings[] = {
    {33000, "door-single.png", 0.82, 0.82, 1.64, FPOpeningTypeScaled},
    {33001, "door-double.png", 1.64, 1.64, 1.64, FPOpeningTypeScaled},
    {33002, "door-sliding.png", 1.5, 1.5, 0.75, FPOpeningTypeSqueezed},
    {33010, "door-bifold.png", 1.5, 1.5, 1.5, FPOpeningTypeFixed},
    {33011, "door-opening.png", 1.5, 1.5, 0.75, FPOpeningTypeStretched},
    {33012, "door-stacking.png", 1.5, 1.5, 0.75, FPOpeningTypeSqueezed},
    {33013, "door-cavity.png", 1.536, 1.536, 0.096, FPOpeningTypeCavity},
    {33100, "window-single.png", 1.0, 1.0, 0.5, FPOpeningTypeStretched},
    {33101, "window-double.png", 2.0, 2.0, 0.5, FPOpeningTypeStretched},
    {33102, "window-bifold.png", 1.0, 1.0, 1.0, FPOpeningTypeFixed},
};

constexpr FitoutEntry kFitouts[] = {
    {33200, "bedroom-kingBed.png", 2.08, 1.88},     {33201, "bedroom-queenBed.png", 2.08, 1.58},
    {33202, "bedroom-doubleBed.png", 1.93, 1.43},   {33203, "bedroom-singleBed.png", 1.93, 0.97},
    {33210, "bedroom-kingBed1.png", 2.08, 2.44},    {33211, "bedroom-kingBed2.png", 2.08, 3.0},
    {33220, "bedroom-queenBed1.png", 2.08, 2.14},   {33221, "bedroom-queenBed2.png", 2.08, 2.7},
    {33230, "bedroom-doubleBed1.png", 1.93, 1.99},  {33231, "bedroom-doubleBed2.png", 1.93, 2.55},
    {33240, "bedroom-singleBed1.png", 1.93, 1.53},  {33241, "bedroom-singleBed2.png", 1.93, 2.09},
    {33242, "bedroom-bedside.png", 0.45, 0.55},     {33300, "living-armchair.png", 0.96, 0.98},
    {33301, "living-2seater.png", 1.7, 0.98},       {33302, "living-3seater.png", 2.1, 0.98},
    {33303, "living-corner.png", 2.1, 2.1},         {33330, "living-modularLH.png", 3.425, 2.1},
    {33331, "living-modularRH.png", 3.425, 2.1},    {33410, "dining-round4.png", 1.39, 1.39},
    {33411, "dining-round8.png", 1.79, 1.79},       {33420, "dining-square4.png", 1.29, 1.29},
    {33421, "dining-square8.png", 1.79, 1.79},      {33430, "dining-rect6.png", 1.89, 1.19},
    {33431, "dining-rect8.png", 2.09, 1.19},        {33432, "dining-rect10.png", 2.29, 1.19},
    {33500, "kitchen-sink-single.png", 0.55, 0.55}, {33501, "kitchen-sink-double.png", 0.975, 0.55},
    {33502, "kitchen-hotplate.png", 0.95, 0.55},    {33600, "wetAreas-bath.png", 1.55, 0.8},
    {33601, "wetAreas-shower.png", 1.05, 1.05},     {33602, "wetAreas-toilet.png", 0.73, 0.43},
    {33603, "wetAreas-basin.png", 0.55, 0.35},      {33610, "wetAreas-ovalBasin.png", 0.55, 0.35},
    {33700, "outdoor-vehicle.png", 2.05, 4.55},     {33701, "stairs-straight.png", 1.03, 2.83},
    {33710, "stairs-narrowU.png", 2.03, 2.03},      {33711, "stairs-wideL.png", 2.23, 2.23},
    {33712, "stairs-half.png", 1.03, 1.43},
};

using enum FreedrawKind;

constexpr FreedrawEntry kFreedraws[] = {
    {49001, Circle, 2, 2, {}, false, false, false, 0, 0, 0},
    {49002, Oval, 2.5, 1.5, {}, false, false, false, 0, 0, 0},
    {49003, Line, 4, 0, {0, 0}, false, false, false, 0, 0, 0},
    {49013, Line, 4, 0, {0, 0}, false, true, false, 0, 0, 0},
    {49004, Line, 4, 0, {0, 1}, true, false, false, 0, 0, 0},
    {49014, Line, 4, 0, {0, 1}, true, true, false, 0, 0, 0},
    {49005, Text, 0, 0, {}, false, false, false, 0, 0, 0},
    {49020, Text, 0, 0, {}, false, false, true, 2.0 / 3.0, 1, 0.47},
    {49021, Text, 0, 0, {}, false, false, true, 0, 1, 0.47},
    {49022, Text, 0, 0, {}, false, false, true, 1.0 / 3.0, 1, 0.4},
    {49010, Triangle, 2, 2, {}, false, false, false, 0, 0, 0},
    {49011, Box, 2, 2, {}, false, false, false, 0, 0, 0},
    {49012, Box, 4, 2, {}, false, false, false, 0, 0, 0},
};

constexpr double kLineWidth = 0.15;
constexpr double kBenchThickness = 0.05;
// Bench outlines are drawn in bench units, one unit a bench module of 1.1 m by 0.55 m.
constexpr QVVector2 kBenchUnit{1.1, 0.55};
// The toilet of a WC sits this far in from the room's left edge, centred across the room.
constexpr double kToiletInset = 0.05;

template <class Entry>
const Entry* findEntry(std::span<const Entry> entries, std::int64_t buttonID)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.buttonID == buttonID; });
    return it == entries.end() ? nullptr : &*it;
}

CGRect rectAt(const QVVector2& point, double width, double height) { return {{point.x, point.y}, {width, height}}; }

double feetInMetres(double feet) { return KTMeasurement(KTMeasurementUnitsFeet, feet).measurementValueInStandardUnits(); }
double yardsInMetres(double yards)
{
    return KTMeasurement(KTMeasurementUnitsYards, yards).measurementValueInStandardUnits();
}

std::shared_ptr<FPFitout> newFitout(const FitoutEntry& entry, const QVVector2& point, FPFloor* floor)
{
    return std::make_shared<FPFitout>(rectAt(point, entry.width, entry.height), floor, std::string(entry.filename));
}

void insertToilet(FPRoom& room, const QVVector2& point, double roomHeight, FPFloor* floor)
{
    const FitoutEntry* toiletEntry = findEntry(fitouts(), 33602);
    QVVector2 corner{point.x + kToiletInset, point.y + (roomHeight - toiletEntry->height) / 2};
    if (!room.attemptToInsertFitout(newFitout(*toiletEntry, corner, floor)))
        KTLog::print("WARNING: Cannot insert toilet into WC.");
}

void insertVehicle(FPRoom& garage, const QVVector2& point, bool leftBay, FPFloor* floor)
{
    auto vehicle = newFitout(*findEntry(fitouts(), kVehicleButtonID), point, floor);
    vehicle->polygon().moveCentroidToPosition(garage.polygon().centroid());
    if (leftBay && garage.polygon().boundingRect() && vehicle->polygon().boundingRect()) {
        // Two equal bays with equal gaps beside and between the vehicles: centre it in the left one.
        double g = garage.polygon().boundingRect()->width();
        double v = vehicle->polygon().boundingRect()->width();
        vehicle->polygon().move({v / 2 + (g - 2 * v) / 3 - g / 2, 0});
    }
    vehicle->generateFPPolygonVerts();
    if (!garage.attemptToInsertFitout(vehicle))
        KTLog::print("WARNING: Cannot insert vehicle into garage.");
}

std::shared_ptr<FPMoveablePolygon> newRoom(const RoomEntry& entry, const QVVector2& point, FPFloor* floor,
                                           std::int64_t units)
{
    bool imperial = units == FPUnitsImperial;
    double width = imperial ? feetInMetres(entry.imperialWidth) : entry.metricWidth;
    double height = imperial ? feetInMetres(entry.imperialHeight) : entry.metricHeight;
    std::string name = floor ? floor->getNameOfNewRoom(std::string(entry.name)) : std::string(entry.name);
    CGRect rect = rectAt(point, width, height);
    std::shared_ptr<FPRoom> room = entry.garage ? std::make_shared<FPRoomGarage>(rect, floor, name)
                                                : std::make_shared<FPRoom>(rect, floor, name);
    if (entry.labelsHidden) {
        room->setShowLabelName(false);
        room->setShowLabelDimensions(false);
    }
    switch (entry.extra) {
    case None: break;
    case Toilet: insertToilet(*room, point, height, floor); break;
    case Vehicle: insertVehicle(*room, point, false, floor); break;
    case VehicleInLeftBay: insertVehicle(*room, point, true, floor); break;
    }
    return room;
}

std::shared_ptr<FPMoveablePolygon> newLand(const QVVector2& point, FPFloor* floor, std::int64_t units)
{
    bool imperial = units == FPUnitsImperial;
    double width = imperial ? yardsInMetres(kLandImperialWidth) : kLandMetricWidth;
    double height = imperial ? yardsInMetres(kLandImperialHeight) : kLandMetricHeight;
    auto land = std::make_shared<FPFreedrawShapeBoxLand>(rectAt(point, width, height), true, floor);
    land->useCustomPrimaryColourHSLA(KTColourHSLA::initWithWhite(0.75, 1));
    land->useCustomSecondaryColourHSLA(*KTColourHSLA::blackColour());
    return land;
}

std::shared_ptr<FPMoveablePolygon> newFreedraw(const FreedrawEntry& entry, const QVVector2& point, FPFloor* floor)
{
    switch (entry.kind) {
    case Circle: return std::make_shared<FPFreedrawShapeCircle>(rectAt(point, entry.width, entry.height), true, floor);
    case Oval: return std::make_shared<FPFreedrawShapeCircleOval>(rectAt(point, entry.width, entry.height), true, floor);
    case Line:
        return std::make_shared<FPFreedrawLine>(point, entry.width, entry.midpointOffset, kLineWidth, entry.curvable,
                                                entry.arrowheadFront, false, floor);
    case Text: {
        auto text = std::make_shared<FPFreedrawText>(point, FPUtilities::placeholderStringForFreedrawText(), floor);
        if (entry.coloured)
            text->useCustomPrimaryColourHSLA(KTColourHSLA(entry.hue, entry.saturation, entry.lightness, 1));
        return text;
    }
    case Box: return std::make_shared<FPFreedrawShapeBox>(rectAt(point, entry.width, entry.height), true, floor);
    case Triangle: {
        // The square without its top-right corner. A box keeps no per-vertex state, so dropping the
        // corner before construction is the same as removing it afterwards, and the vertex data is
        // made once.
        KTPolygon outline(rectAt(point, entry.width, entry.height));
        outline.forcedRemovalOfVertexAtIndex(2);
        return std::make_shared<FPFreedrawShapeBox>(outline, true, floor);
    }
    }
    return nullptr;
}

const std::vector<std::int64_t>& allIDs()
{
    static const std::vector<std::int64_t> ids = [] {
        std::vector<std::int64_t> all;
        for (const RoomEntry& e : kRooms)
            all.push_back(e.buttonID);
        all.push_back(kLandButtonID);
        for (const OpeningEntry& e : kOpenings)
            all.push_back(e.buttonID);
        for (const FitoutEntry& e : kFitouts)
            all.push_back(e.buttonID);
        for (std::int64_t id : kKitchenBenchButtonIDs)
            all.push_back(id);
        for (const FreedrawEntry& e : kFreedraws)
            all.push_back(e.buttonID);
        return all;
    }();
    return ids;
}

} // namespace

std::span<const RoomEntry> rooms() { return kRooms; }
std::span<const OpeningEntry> openings() { return kOpenings; }
std::span<const FitoutEntry> fitouts() { return kFitouts; }
std::span<const FreedrawEntry> freedraws() { return kFreedraws; }
std::span<const std::int64_t> allButtonIDs() { return allIDs(); }

bool containsButtonID(std::int64_t buttonID)
{
    return std::find(allIDs().begin(), allIDs().end(), buttonID) != allIDs().end();
}

std::shared_ptr<FPMoveablePolygon> newItemFromButtonID(std::int64_t buttonID, const QVVector2& point, FPFloor* floor,
                                                       std::int64_t units)
{
    if (const RoomEntry* room = findEntry(rooms(), buttonID))
        return newRoom(*room, point, floor, units);
    if (buttonID == kLandButtonID)
        return newLand(point, floor, units);
    if (const OpeningEntry* opening = findEntry(openings(), buttonID))
        return std::make_shared<FPOpening>(FPOpening::offsetTouchPointForVisibilityUnderFinger(point), opening->width,
                                           CGSize{opening->textureWidth, opening->textureHeight}, floor,
                                           std::string(opening->filename), opening->openingType);
    if (const FitoutEntry* fitout = findEntry(fitouts(), buttonID))
        return newFitout(*fitout, point, floor);
    if (std::find(std::begin(kKitchenBenchButtonIDs), std::end(kKitchenBenchButtonIDs), buttonID) !=
        std::end(kKitchenBenchButtonIDs))
        return kitchenBenchWithButtonID(buttonID, point, floor);
    if (const FreedrawEntry* freedraw = findEntry(freedraws(), buttonID))
        return newFreedraw(*freedraw, point, floor);
    KTLog::print("WARNING: ButtonID '" + std::to_string(buttonID) + "' is not associated with a new room\n");
    return nullptr;
}

std::shared_ptr<FPFreedrawShapeBox> kitchenBenchWithButtonID(std::int64_t buttonID, const QVVector2& point,
                                                             FPFloor* floor)
{
    std::vector<KTVector2> outline;
    switch (buttonID) {
    case 33503: outline = {KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 1), KTVector2(0, 1)}; break;
    case 33504:
        outline = {KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 2), KTVector2(0.5, 2), KTVector2(0.5, 1),
                   KTVector2(0, 1)};
        break;
    case 33505:
        outline = {KTVector2(0, 0),   KTVector2(2, 0),   KTVector2(2, 2),   KTVector2(1.5, 2),
                   KTVector2(1.5, 1), KTVector2(0.5, 1), KTVector2(0.5, 2), KTVector2(0, 2)};
        break;
    default: KTLog::print("WARNING: Cannot create kitchen bench."); return nullptr;
    }
    KTPolygon polygon(std::move(outline));
    polygon.scaleV2(kBenchUnit);
    polygon.move(point);
    auto bench = std::make_shared<FPFreedrawShapeBox>(polygon, false, floor);
    bench->setThickness(kBenchThickness);
    if (FPBlock* block = bench->parentBlock())
        bench->useCustomSecondaryColourHSLA(block->fitoutDefaultColourHSLA());
    return bench;
}

} // namespace FPItemCatalogue
