#pragma once

#include "library/storage/KTPlistValue.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FPBlock;
class FPFloor;

// What the commands that read a saved plan share: reading it, naming its floors, and the units
// their texts follow.
namespace FPPlanCommandSupport {

// An argument that is no known option: the plan's path the first time. Answers the problem to
// show for an unknown option (or one missing its value) and for a second plan; none when taken.
std::optional<std::string> takePlanArgument(const std::string& argument, std::optional<std::string>& planPath);

// The plan file's root, or none with one message on standard error (prefixed by the command):
// also for a plan too large to load (FPBlock::whyPlanCannotBeLoaded).
std::optional<KTPlistValue> readPlan(const std::string& command, const std::string& path);

// Building floors count from 1; "land" names the land floor and, where allowed, "sketch" the
// sketch floor.
FPFloor* floorNamed(const FPBlock& block, const std::string& name, bool sketchAllowed);

// "metric" or "imperial"; none for anything else.
std::optional<std::int64_t> unitsNamed(const std::string& name);
// The units of the texts: the ones asked for, else the user's setting, else the locale's. They
// become the application's units for the rest of the command, so the plan's own labels and its
// scale bar follow them too.
std::int64_t useUnits(std::optional<std::int64_t> asked);

// The plan's block, made after the units are in force: the labels an item makes while it is
// loaded (the land's lengths and area, say) are then in the page's units from the start.
struct PlanInUnits {
    std::unique_ptr<FPBlock> block;
    std::int64_t units = 0;
};
PlanInUnits loadPlanInUnits(KTPlistValue&& root, std::optional<std::int64_t> askedUnits);

// "1 building floor", "2 building floors".
std::string counted(std::size_t count, const std::string& singular, const std::string& plural);

// The title of a plan's pages without a chosen project: the plan file's own name; none for the
// numbered files of the project library.
std::string planNameOfPath(const std::string& path);

} // namespace FPPlanCommandSupport
