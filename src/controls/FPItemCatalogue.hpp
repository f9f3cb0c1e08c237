#pragma once

#include "library/geometry/QVVector2.hpp"
#include "plan/FPButtonIDs.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class FPFloor;
class FPFreedrawShapeBox;
class FPMoveablePolygon;

// The items that the pannable catalogue buttons drag out onto the plan, by button ID, as tables.
//
// Every new item is placed at the plan point P where the drag began, on the given floor, and is not
// inserted anywhere: the editor takes it from here. A rectangle placed at P has its lower-left
// corner at P (x to the right, y up, metres). Rooms and land are sized by the units system (feet
// for rooms and yards for land in imperial units); openings, fitouts and freedraws always in metres.
namespace FPItemCatalogue {

enum class RoomExtra { None, Toilet, Vehicle, VehicleInLeftBay };

struct RoomEntry {
    std::int64_t buttonID;
    std::string_view name;
    double metricWidth, metricHeight;     // metres
    double imperialWidth, imperialHeight; // feet
    bool garage;
    bool labelsHidden;
    RoomExtra extra;
};

struct OpeningEntry {
    std::int64_t buttonID;
    std::string_view filename;
    double width;
    double textureWidth, textureHeight;
    std::int64_t openingType;
};

struct FitoutEntry {
    std::int64_t buttonID;
    std::string_view filename;
    double width, height;
};

enum class FreedrawKind { Circle, Oval, Line, Text, Box, Triangle };

struct FreedrawEntry {
    std::int64_t buttonID;
    FreedrawKind kind;
    double width, height;      // shapes: the rectangle at P; lines: the length in width
    QVVector2 midpointOffset;  // lines
    bool curvable;             // lines
    bool arrowheadFront;       // lines
    bool coloured;             // texts: hue, saturation and lightness below, alpha 1
    double hue, saturation, lightness;
};

// The land button, and land's size in metres and in yards.
constexpr std::int64_t kLandButtonID = FPButtonID::kNewLand;
constexpr double kLandMetricWidth = 20, kLandMetricHeight = 25;
constexpr double kLandImperialWidth = 20, kLandImperialHeight = 30;
// The straight, L-shaped and U-shaped kitchen benches.
constexpr std::int64_t kKitchenBenchButtonIDs[] = {FPButtonID::kNewBench, FPButtonID::kNewLBench, FPButtonID::kNewUBench};
// The vehicle fitout that garages get.
constexpr std::int64_t kVehicleButtonID = FPButtonID::kNewCar;

std::span<const RoomEntry> rooms();
std::span<const OpeningEntry> openings();
std::span<const FitoutEntry> fitouts();
std::span<const FreedrawEntry> freedraws();

// Every ID that makes an item, in the order of the tables above (land, then the benches after the
// fitouts).
std::span<const std::int64_t> allButtonIDs();
bool containsButtonID(std::int64_t buttonID);

// A new item for the ID in the given units (FPUnits), or none with "WARNING: ButtonID '%ld' is not
// associated with a new room\n". The floor may be none (the item then has no floor, and rooms keep
// their suggested names).
std::shared_ptr<FPMoveablePolygon> newItemFromButtonID(std::int64_t buttonID, const QVVector2& point, FPFloor* floor,
                                                       std::int64_t units);
// An unfilled outline of a kitchen bench at P, or none with "WARNING: Cannot create kitchen bench.".
std::shared_ptr<FPFreedrawShapeBox> kitchenBenchWithButtonID(std::int64_t buttonID, const QVVector2& point,
                                                             FPFloor* floor);

} // namespace FPItemCatalogue
