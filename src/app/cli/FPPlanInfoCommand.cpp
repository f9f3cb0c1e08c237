/*
 * Reads one saved plan, builds an FPBlock from it and prints a summary of each building floor,
 * either as text for a reader or as JSON for scripts. summarise first copies every measure it
 * needs into plain FloorSummary and RoomSummary values, and printText or printJSON then write only
 * from those copies. Text uses the user's units from the defaults. JSON writes raw numbers under
 * metre-named keys. Warnings are sent to standard error before the plan is read, so standard
 * output carries only the summary.
 */
#include "app/cli/FPPlanInfoCommand.hpp"

#include "app/AppManager.hpp"
#include "app/cli/FPPlanCommandSupport.hpp"
#include "library/base/KTLog.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace FPPlanInfoCommand {

namespace {

// One room's figures as summarise takes them. Width and height are those of the room polygon's
// bounding rectangle, and both are 0 when the polygon gives no rectangle.
struct RoomSummary {
    std::string name;
    double area = 0;
    double width = 0;
    double height = 0;
    double ceilingHeight = 0;
};

// The two areas come from the same floor call, with external walls left out (internalArea) and
// then counted in (externalArea).
struct FloorSummary {
    std::string name;
    std::vector<RoomSummary> rooms;
    double internalArea = 0;
    double externalArea = 0;
};

// Floors come out in the order of block.buildingFloors(), and rooms in the order of each floor's
// rooms(). Both printers keep that order, so text and JSON list the same things in the same
// sequence.
std::vector<FloorSummary> summarise(const FPBlock& block)
{
    std::vector<FloorSummary> floors;
    for (const auto& floor : block.buildingFloors()) {
        FloorSummary summary;
        summary.name = block.floorAsText(floor.get());
        summary.internalArea = floor->floorSpaceAreaInMetresIncludingExternalWalls(false);
        summary.externalArea = floor->floorSpaceAreaInMetresIncludingExternalWalls(true);
        for (const auto& room : floor->rooms()) {
            const auto& bounds = room->polygon().boundingRect();
            // boundingRect() answers an optional. Without a rectangle the room still appears, with
            // its area and ceiling but a 0 by 0 size.
            summary.rooms.push_back({room->name(), room->polygon().area(), bounds ? bounds->width() : 0.0,
                                     bounds ? bounds->height() : 0.0, room->ceilingHeight()});
        }
        floors.push_back(std::move(summary));
    }
    return floors;
}

// ---- Text ---------------------------------------------------------------------------------

// The ceiling in words a reader of the command's text expects ("ceiling 2.8 m"); the plan's own
// label keeps its short form.
std::string ceilingText(std::int64_t units, double height)
{
    // Imperial heights go through the shared small-unit formatter, with false where the room sizes
    // pass true. Metric is rounded to one decimal, so 2.84 prints as "2.8 m".
    if (units == FPUnitsImperial)
        return FPUserUnits::lengthInSmallUserUnits(units, height, false);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f m", height);
    return buffer;
}

// Each floor name is followed by two indented area lines, then one line per room, or "no rooms". A
// room with an empty name is shown as "(unnamed)". The closing count line appears only when at
// least one item was dropped.
void printText(const std::vector<FloorSummary>& floors, std::size_t droppedItems, std::int64_t units)
{
    for (const FloorSummary& floor : floors) {
        std::printf("%s\n", floor.name.c_str());
        std::printf("  Internal - %s\n", FPUserUnits::areaInUserUnits(units, floor.internalArea).c_str());
        std::printf("  External - %s\n", FPUserUnits::areaInUserUnits(units, floor.externalArea).c_str());
        if (floor.rooms.empty())
            std::printf("  no rooms\n");
        for (const RoomSummary& room : floor.rooms)
            std::printf("  %s: %s, %s x %s, ceiling %s\n", room.name.empty() ? "(unnamed)" : room.name.c_str(),
                        FPUserUnits::areaInUserUnits(units, room.area).c_str(),
                        FPUserUnits::lengthInSmallUserUnits(units, room.width, true).c_str(),
                        FPUserUnits::lengthInSmallUserUnits(units, room.height, true).c_str(),
                        ceilingText(units, room.ceilingHeight).c_str());
    }
    if (droppedItems > 0)
        std::printf("%s could not be loaded (see the warnings)\n",
                    FPPlanCommandSupport::counted(droppedItems, "item of the file", "items of the file").c_str());
}

// ---- JSON ---------------------------------------------------------------------------------

std::string jsonString(const std::string& text)
{
    // Text read from a plan is valid UTF-8 (the reader cleans it), so only quotes, backslashes
    // and control characters need escaping.
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Plans store their measures in single precision, so numbers are written with the shortest text
// that reads back as the same single-precision value: 2.8 rather than 2.799999952316284. JSON has
// no infinity: a measure beyond single precision (the area of a room 1e30 m across) is null.
std::string jsonNumber(double value)
{
    // Narrowing to float comes first, so a double too large for float (1e60) becomes infinity and
    // is written as null rather than as a number.
    const auto single = static_cast<float>(value);
    if (!std::isfinite(single))
        return "null";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, single);
    return std::string(buffer, end);
}

// The whole document is built in one string and written with a single fputs. Each element but the
// first is preceded by ", ", a floor with no rooms gets "rooms": [], and an empty room name is
// written as "" rather than "(unnamed)".
void printJSON(const std::vector<FloorSummary>& floors, std::size_t droppedItems)
{
    std::string out = "{\"floors\": [";
    for (std::size_t f = 0; f < floors.size(); ++f) {
        const FloorSummary& floor = floors[f];
        out += f ? ", " : "";
        out += "{\"name\": " + jsonString(floor.name) + ", \"internal_area_m2\": " + jsonNumber(floor.internalArea) +
               ", \"external_area_m2\": " + jsonNumber(floor.externalArea) + ", \"rooms\": [";
        for (std::size_t r = 0; r < floor.rooms.size(); ++r) {
            const RoomSummary& room = floor.rooms[r];
            out += r ? ", " : "";
            out += "{\"name\": " + jsonString(room.name) + ", \"area_m2\": " + jsonNumber(room.area) +
                   ", \"width_m\": " + jsonNumber(room.width) + ", \"height_m\": " + jsonNumber(room.height) +
                   ", \"ceiling_height_m\": " + jsonNumber(room.ceilingHeight) + "}";
        }
        out += "]}";
    }
    out += "], \"dropped_items\": " + std::to_string(droppedItems) + "}\n";
    std::fputs(out.c_str(), stdout);
}

// Prints the problem, if any, then the usage line, and answers 2, so callers can return its result
// directly.
int usage(const std::string& problem = {})
{
    if (!problem.empty())
        std::fprintf(stderr, "tessaly info: %s\n", problem.c_str());
    std::fprintf(stderr, "Usage: tessaly info PLAN.plist [--json]\n");
    return 2;
}

} // namespace

int run(int argc, char** argv)
{
    std::optional<std::string> path;
    bool json = false;
    // Every argument other than --json goes to takePlanArgument, which fills path or answers a
    // problem. Any problem ends the command with status 2 before the plan is read.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0)
            json = true;
        else if (auto problem = FPPlanCommandSupport::takePlanArgument(argv[i], path))
            return usage(*problem);
    }
    if (!path)
        return usage("no plan given");

    // Set before readPlan so that each warning raised while reading and loading, including one per
    // dropped item, goes to standard error and leaves standard output clean for --json.
    KTLog::setWarningsGoToStandardError(true);
    auto root = FPPlanCommandSupport::readPlan("info", *path);
    if (!root)
        return 2;
    // The block is built from the root's dictionary, with nullptr as its second argument.
    FPBlock block(std::move(*root->asDictionary()), nullptr);
    auto floors = summarise(block);
    // Only the text form reads the user's units. JSON ignores them.
    if (json)
        printJSON(floors, block.numberOfItemsDroppedWhileLoading());
    else
        printText(floors, block.numberOfItemsDroppedWhileLoading(), AppManager::readUserUnitsFromDefaults());
    return 0;
}

} // namespace FPPlanInfoCommand
