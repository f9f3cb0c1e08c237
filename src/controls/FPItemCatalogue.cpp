/*
 * Turns a palette button ID into a new plan item placed at a point on a floor. Constant tables for
 * rooms, openings, fitouts and freedraws, along with a land ID and kitchen-bench IDs, are searched
 * in a fixed order by newItemFromButtonID. The first kind that matches hands the entry to its
 * builder. Rooms and land choose metric sizes or imperial ones converted from feet or yards,
 * according to the unit system passed in. Some rooms are made with a toilet or vehicle fitout
 * already inside. allButtonIDs and containsButtonID expose every ID as one flat list, and an
 * unknown ID yields null with a logged warning.
 */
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

// Looked up with findEntry by buttonID. newRoom reads each row's metric and imperial sizes,
// whether it is a garage, whether its labels are hidden, and which fitout to add.
constexpr RoomEntry kRooms[] = {
    {FPButtonID::kNewLiving, "LIVING", 4.5, 4.5, 16, 16, false, false, None},
    {FPButtonID::kNewBathroom, "BATHROOM", 3, 2, 10, 8, false, false, None},
    {FPButtonID::kNewBed1, "BED 1", 4.5, 4.5, 16, 16, false, false, None},
    {FPButtonID::kNewGarage, "GARAGE", 3, 6, 10, 20, true, false, Vehicle},
    {FPButtonID::kNewHall, "HALL", 0.9, 7, 3, 22, false, true, None},
    {FPButtonID::kNewRoom, "ROOM", 3, 3, 10, 10, false, true, None},
    {FPButtonID::kNewDining, "DINING", 4, 4, 14, 14, false, false, None},
    {FPButtonID::kNewKitchen, "KITCHEN", 4, 4, 14, 14, false, false, None},
    {FPButtonID::kNewEnsuite, "ENSUITE", 3, 2, 10, 8, false, false, None},
    {FPButtonID::kNewWc, "WC", 1.8, 1, 6, 3.5, false, true, Toilet},
    {FPButtonID::kNewLaundry, "LAUNDRY", 3, 1.8, 10, 6, false, false, None},
    {FPButtonID::kNewBed2, "BED 2", 3.5, 4, 12, 14, false, false, None},
    {FPButtonID::kNewWalkInRobe, "WIR", 2, 2, 6, 6, false, false, None},
    {FPButtonID::kNewRobe, "ROBE", 0.6, 1.5, 2, 5, false, true, None},
    {FPButtonID::kNewDoubleGarage, "DOUBLE GARAGE", 6, 6, 20, 20, true, false, VehicleInLeftBay},
};

constexpr OpeningEntry kOpenings[] = {
    {FPButtonID::kNewDoor, "door-single.png", 0.82, 0.82, 1.64, FPOpeningTypeScaled},
    {FPButtonID::kNewDoubleDoor, "door-double.png", 1.64, 1.64, 1.64, FPOpeningTypeScaled},
    {FPButtonID::kNewSlidingDoor, "door-sliding.png", 1.5, 1.5, 0.75, FPOpeningTypeSqueezed},
    {FPButtonID::kNewBifoldDoor, "door-bifold.png", 1.5, 1.5, 1.5, FPOpeningTypeFixed},
    {FPButtonID::kNewOpening, "door-opening.png", 1.5, 1.5, 0.75, FPOpeningTypeStretched},
    {FPButtonID::kNewStackingDoor, "door-stacking.png", 1.5, 1.5, 0.75, FPOpeningTypeSqueezed},
    {FPButtonID::kNewCavityDoor, "door-cavity.png", 1.536, 1.536, 0.096, FPOpeningTypeCavity},
    {FPButtonID::kNewWindow, "window-single.png", 1.0, 1.0, 0.5, FPOpeningTypeStretched},
    {FPButtonID::kNewDoubleWindow, "window-double.png", 2.0, 2.0, 0.5, FPOpeningTypeStretched},
    {FPButtonID::kNewBifoldWindow, "window-bifold.png", 1.0, 1.0, 1.0, FPOpeningTypeFixed},
};

constexpr FitoutEntry kFitouts[] = {
    {FPButtonID::kNewKingBed, "bedroom-kingBed.png", 2.08, 1.88},     {FPButtonID::kNewQueenBed, "bedroom-queenBed.png", 2.08, 1.58},
    {FPButtonID::kNewDoubleBed, "bedroom-doubleBed.png", 1.93, 1.43},   {FPButtonID::kNewSingleBed, "bedroom-singleBed.png", 1.93, 0.97},
    {FPButtonID::kNewKing1Side, "bedroom-kingBed1.png", 2.08, 2.44},    {FPButtonID::kNewKing2Sides, "bedroom-kingBed2.png", 2.08, 3.0},
    {FPButtonID::kNewQueen1Side, "bedroom-queenBed1.png", 2.08, 2.14},   {FPButtonID::kNewQueen2Sides, "bedroom-queenBed2.png", 2.08, 2.7},
    {FPButtonID::kNewDouble1Side, "bedroom-doubleBed1.png", 1.93, 1.99},  {FPButtonID::kNewDouble2Sides, "bedroom-doubleBed2.png", 1.93, 2.55},
    {FPButtonID::kNewSingle1Side, "bedroom-singleBed1.png", 1.93, 1.53},  {FPButtonID::kNewSingle2Sides, "bedroom-singleBed2.png", 1.93, 2.09},
    {FPButtonID::kNewBedside, "bedroom-bedside.png", 0.45, 0.55},     {FPButtonID::kNewArmchair, "living-armchair.png", 0.96, 0.98},
    {FPButtonID::kNew2Seater, "living-2seater.png", 1.7, 0.98},       {FPButtonID::kNew3Seater, "living-3seater.png", 2.1, 0.98},
    {FPButtonID::kNewCornerSofa, "living-corner.png", 2.1, 2.1},         {FPButtonID::kNewModularLeft, "living-modularLH.png", 3.425, 2.1},
    {FPButtonID::kNewModularRight, "living-modularRH.png", 3.425, 2.1},    {FPButtonID::kNewRound4Seats, "dining-round4.png", 1.39, 1.39},
    {FPButtonID::kNewRound8Seats, "dining-round8.png", 1.79, 1.79},       {FPButtonID::kNewSquare4Seats, "dining-square4.png", 1.29, 1.29},
    {FPButtonID::kNewSquare8Seats, "dining-square8.png", 1.79, 1.79},      {FPButtonID::kNewTable6Seats, "dining-rect6.png", 1.89, 1.19},
    {FPButtonID::kNewTable8Seats, "dining-rect8.png", 2.09, 1.19},        {FPButtonID::kNewTable10Seats, "dining-rect10.png", 2.29, 1.19},
    {FPButtonID::kNewSink, "kitchen-sink-single.png", 0.55, 0.55}, {FPButtonID::kNewDoubleSink, "kitchen-sink-double.png", 0.975, 0.55},
    {FPButtonID::kNewCooktop, "kitchen-hotplate.png", 0.95, 0.55},    {FPButtonID::kNewBath, "wetAreas-bath.png", 1.55, 0.8},
    {FPButtonID::kNewShower, "wetAreas-shower.png", 1.05, 1.05},     {FPButtonID::kNewToilet, "wetAreas-toilet.png", 0.73, 0.43},
    {FPButtonID::kNewBasin, "wetAreas-basin.png", 0.55, 0.35},      {FPButtonID::kNewOvalBasin, "wetAreas-ovalBasin.png", 0.55, 0.35},
    {FPButtonID::kNewCar, "outdoor-vehicle.png", 2.05, 4.55},     {FPButtonID::kNewStraightStairs, "stairs-straight.png", 1.03, 2.83},
    {FPButtonID::kNewUStairs, "stairs-narrowU.png", 2.03, 2.03},      {FPButtonID::kNewLStairs, "stairs-wideL.png", 2.23, 2.23},
    {FPButtonID::kNewShortStairs, "stairs-half.png", 1.03, 1.43},
};

using enum FreedrawKind;

constexpr FreedrawEntry kFreedraws[] = {
    {FPButtonID::kNewCircle, Circle, 2, 2, {}, false, false, false, 0, 0, 0},
    {FPButtonID::kNewOval, Oval, 2.5, 1.5, {}, false, false, false, 0, 0, 0},
    {FPButtonID::kNewLine, Line, 4, 0, {0, 0}, false, false, false, 0, 0, 0},
    {FPButtonID::kNewArrow, Line, 4, 0, {0, 0}, false, true, false, 0, 0, 0},
    {FPButtonID::kNewCurve, Line, 4, 0, {0, 1}, true, false, false, 0, 0, 0},
    {FPButtonID::kNewCurvedArrow, Line, 4, 0, {0, 1}, true, true, false, 0, 0, 0},
    {FPButtonID::kNewText, Text, 0, 0, {}, false, false, false, 0, 0, 0},
    {FPButtonID::kNewBlueText, Text, 0, 0, {}, false, false, true, 2.0 / 3.0, 1, 0.47},
    {FPButtonID::kNewRedText, Text, 0, 0, {}, false, false, true, 0, 1, 0.47},
    {FPButtonID::kNewGreenText, Text, 0, 0, {}, false, false, true, 1.0 / 3.0, 1, 0.4},
    {FPButtonID::kNewTriangle, Triangle, 2, 2, {}, false, false, false, 0, 0, 0},
    {FPButtonID::kNewSquare, Box, 2, 2, {}, false, false, false, 0, 0, 0},
    {FPButtonID::kNewOblong, Box, 4, 2, {}, false, false, false, 0, 0, 0},
};

// Stroke width given to every line and arrow freedraw.
constexpr double kLineWidth = 0.15;
// Wall thickness given to every kitchen bench.
constexpr double kBenchThickness = 0.05;
// Bench outlines are drawn in bench units, one unit a bench module of 1.1 m by 0.55 m.
constexpr QVVector2 kBenchUnit{1.1, 0.55};
// The toilet of a WC sits this far in from the room's left edge, centred across the room.
constexpr double kToiletInset = 0.05;

// Linear search that returns the first row whose buttonID matches, or null. The pointer refers
// into a static table, so it stays valid for the whole program.
template <class Entry>
const Entry* findEntry(std::span<const Entry> entries, std::int64_t buttonID)
{
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.buttonID == buttonID; });
    return it == entries.end() ? nullptr : &*it;
}

// The point becomes the rect's origin, not its centre, so items are laid out from that corner.
CGRect rectAt(const QVVector2& point, double width, double height) { return {{point.x, point.y}, {width, height}}; }

// Converts through KTMeasurement's standard units, which the callers use as metres; for example,
// 10 feet gives about 3.048.
double feetInMetres(double feet) { return KTMeasurement(KTMeasurementUnitsFeet, feet).measurementValueInStandardUnits(); }
double yardsInMetres(double yards)
{
    return KTMeasurement(KTMeasurementUnitsYards, yards).measurementValueInStandardUnits();
}

std::shared_ptr<FPFitout> newFitout(const FitoutEntry& entry, const QVVector2& point, FPFloor* floor)
{
    // The entry's width and height give the fitout's rect at the point, and its filename is copied
    // into a string.
    return std::make_shared<FPFitout>(rectAt(point, entry.width, entry.height), floor, std::string(entry.filename));
}

void insertToilet(FPRoom& room, const QVVector2& point, double roomHeight, FPFloor* floor)
{
    // kNewToilet is a row of kFitouts, so this lookup finds an entry.
    const FitoutEntry* toiletEntry = findEntry(fitouts(), FPButtonID::kNewToilet);
    // The toilet is centred vertically in the room. A room 1 m high and a toilet 0.43 m high put
    // the corner 0.285 m above the point.
    QVVector2 corner{point.x + kToiletInset, point.y + (roomHeight - toiletEntry->height) / 2};
    // If insertion fails, the WC is still returned, only without its toilet.
    if (!room.attemptToInsertFitout(newFitout(*toiletEntry, corner, floor)))
        KTLog::print("WARNING: Cannot insert toilet into WC.");
}

void insertVehicle(FPRoom& garage, const QVVector2& point, bool leftBay, FPFloor* floor)
{
    auto vehicle = newFitout(*findEntry(fitouts(), kVehicleButtonID), point, floor);
    // The vehicle is centred on the garage first, so a single garage needs no further move.
    vehicle->polygon().moveCentroidToPosition(garage.polygon().centroid());
    if (leftBay && garage.polygon().boundingRect() && vehicle->polygon().boundingRect()) {
        // Two equal bays with equal gaps beside and between the vehicles: centre it in the left one.
        double g = garage.polygon().boundingRect()->width();
        double v = vehicle->polygon().boundingRect()->width();
        // For garage width g = 6 and vehicle width v = 2, each gap is (6 - 4) / 3 = 0.667. The
        // move is 1 + 0.667 - 3 = -1.333, which puts the vehicle's centre 1.667 from the garage's
        // left edge, one gap plus half a vehicle.
        vehicle->polygon().move({v / 2 + (g - 2 * v) / 3 - g / 2, 0});
    }
    // Called once both moves are done, so the vertices are generated from the final position.
    vehicle->generateFPPolygonVerts();
    if (!garage.attemptToInsertFitout(vehicle))
        KTLog::print("WARNING: Cannot insert vehicle into garage.");
}

std::shared_ptr<FPMoveablePolygon> newRoom(const RoomEntry& entry, const QVVector2& point, FPFloor* floor,
                                           std::int64_t units)
{
    // Any unit value other than FPUnitsImperial takes the metric sizes.
    bool imperial = units == FPUnitsImperial;
    double width = imperial ? feetInMetres(entry.imperialWidth) : entry.metricWidth;
    double height = imperial ? feetInMetres(entry.imperialHeight) : entry.metricHeight;
    // Without a floor, the table's name is used as it stands.
    std::string name = floor ? floor->getNameOfNewRoom(std::string(entry.name)) : std::string(entry.name);
    CGRect rect = rectAt(point, width, height);
    std::shared_ptr<FPRoom> room = entry.garage ? std::make_shared<FPRoomGarage>(rect, floor, name)
                                                : std::make_shared<FPRoom>(rect, floor, name);
    if (entry.labelsHidden) {
        room->setShowLabelName(false);
        room->setShowLabelDimensions(false);
    }
    // The extra fitout is placed from the same point and room height as the room's rect.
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
    // Imperial land sizes are in yards, unlike rooms, which are in feet.
    double width = imperial ? yardsInMetres(kLandImperialWidth) : kLandMetricWidth;
    double height = imperial ? yardsInMetres(kLandImperialHeight) : kLandMetricHeight;
    auto land = std::make_shared<FPFreedrawShapeBoxLand>(rectAt(point, width, height), true, floor);
    // Land gets fixed custom colours instead of the defaults that the freedraw shape would
    // otherwise use.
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
        // entry.width is passed as the line's length, midpointOffset bends a curvable line, and
        // arrowheadFront adds the arrow.
        return std::make_shared<FPFreedrawLine>(point, entry.width, entry.midpointOffset, kLineWidth, entry.curvable,
                                                entry.arrowheadFront, false, floor);
    case Text: {
        auto text = std::make_shared<FPFreedrawText>(point, FPUtilities::placeholderStringForFreedrawText(), floor);
        // Only the coloured text rows set a custom HSLA colour, with full alpha.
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
    // Every listed kind returns above, so this is reached only by a kind outside the enumeration's
    // values.
    return nullptr;
}

const std::vector<std::int64_t>& allIDs()
{
    // Built on the first call and kept for the program's lifetime. Its order is rooms, land,
    // openings, fitouts, benches, then freedraws, and duplicate IDs are not filtered out.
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

// Each span views a static table, so callers may keep it.
std::span<const RoomEntry> rooms() { return kRooms; }
std::span<const OpeningEntry> openings() { return kOpenings; }
std::span<const FitoutEntry> fitouts() { return kFitouts; }
std::span<const FreedrawEntry> freedraws() { return kFreedraws; }
// The span views the static vector built by allIDs, which lives until the program ends.
std::span<const std::int64_t> allButtonIDs() { return allIDs(); }

bool containsButtonID(std::int64_t buttonID)
{
    // Linear search; all three calls to allIDs return the same vector, so the iterators can be
    // compared.
    return std::find(allIDs().begin(), allIDs().end(), buttonID) != allIDs().end();
}

std::shared_ptr<FPMoveablePolygon> newItemFromButtonID(std::int64_t buttonID, const QVVector2& point, FPFloor* floor,
                                                       std::int64_t units)
{
    // The kinds are tried in a fixed order, and the first table that holds the ID decides what is
    // made.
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
    // Bench IDs have no table; kitchenBenchWithButtonID builds each outline itself.
    if (std::find(std::begin(kKitchenBenchButtonIDs), std::end(kKitchenBenchButtonIDs), buttonID) !=
        std::end(kKitchenBenchButtonIDs))
        return kitchenBenchWithButtonID(buttonID, point, floor);
    if (const FreedrawEntry* freedraw = findEntry(freedraws(), buttonID))
        return newFreedraw(*freedraw, point, floor);
    // An ID found in no table yields null and a logged warning.
    KTLog::print("WARNING: ButtonID '" + std::to_string(buttonID) + "' is not associated with a new room\n");
    return nullptr;
}

std::shared_ptr<FPFreedrawShapeBox> kitchenBenchWithButtonID(std::int64_t buttonID, const QVVector2& point,
                                                             FPFloor* floor)
{
    std::vector<KTVector2> outline;
    switch (buttonID) {
    // The outlines are in bench units: a plain bench is one 1 x 1 module, an L is 1 x 2 units with
    // a notch, and a U is 2 x 2 units with a notch.
    case FPButtonID::kNewBench: outline = {KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 1), KTVector2(0, 1)}; break;
    case FPButtonID::kNewLBench:
        outline = {KTVector2(0, 0), KTVector2(1, 0), KTVector2(1, 2), KTVector2(0.5, 2), KTVector2(0.5, 1),
                   KTVector2(0, 1)};
        break;
    case FPButtonID::kNewUBench:
        outline = {KTVector2(0, 0),   KTVector2(2, 0),   KTVector2(2, 2),   KTVector2(1.5, 2),
                   KTVector2(1.5, 1), KTVector2(0.5, 1), KTVector2(0.5, 2), KTVector2(0, 2)};
        break;
    // Any other ID yields null and a warning.
    default: KTLog::print("WARNING: Cannot create kitchen bench."); return nullptr;
    }
    KTPolygon polygon(std::move(outline));
    // Scaling by kBenchUnit turns unit (1, 2) into (1.1 m, 1.1 m), so a U bench ends up 2.2 m by
    // 1.1 m before it is moved to the point.
    polygon.scaleV2(kBenchUnit);
    polygon.move(point);
    auto bench = std::make_shared<FPFreedrawShapeBox>(polygon, false, floor);
    bench->setThickness(kBenchThickness);
    // The block's fitout colour is applied only when parentBlock gives one. Otherwise the bench
    // keeps its default secondary colour.
    if (FPBlock* block = bench->parentBlock())
        bench->useCustomSecondaryColourHSLA(block->fitoutDefaultColourHSLA());
    return bench;
}

} // namespace FPItemCatalogue
