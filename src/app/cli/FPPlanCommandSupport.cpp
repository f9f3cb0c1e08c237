/*
 * Helpers the plan commands call in order: takePlanArgument while parsing arguments, readPlan for
 * a checked plan root, floorNamed and unitsNamed to turn option values into a floor or units, then
 * loadPlanInUnits to make the block after the units are set. Failures come back as none or null,
 * with readPlan's message already on standard error, and the caller picks the exit status.
 */
#include "app/cli/FPPlanCommandSupport.hpp"

#include "app/AppManager.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPBlock.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace FPPlanCommandSupport {

std::optional<std::string> takePlanArgument(const std::string& argument, std::optional<std::string>& planPath)
{
    // A word starting with '-' is never taken as a path, so an unknown option, or one given last
    // without its value (such as a final "--floor"), is reported here.
    if (!argument.empty() && argument[0] == '-')
        return "unknown option or missing value: '" + argument + "'";
    if (planPath)
        return "more than one plan given: '" + argument + "'";
    planPath = argument;
    return std::nullopt;
}

std::optional<KTPlistValue> readPlan(const std::string& command, const std::string& path)
{
    std::string error;
    auto root = KTPlistXML::readFile(path, &error);
    if (!root) {
        std::fprintf(stderr, "tessaly %s: cannot read the plan '%s': %s\n", command.c_str(), path.c_str(), error.c_str());
        return std::nullopt;
    }
    if (!root->asDictionary()) {
        std::fprintf(stderr, "tessaly %s: '%s' is not a plan: it holds no plan dictionary\n", command.c_str(),
                     path.c_str());
        return std::nullopt;
    }
    // The third check: a readable dictionary can still be refused, and FPBlock gives the reason.
    if (auto why = FPBlock::whyPlanCannotBeLoaded(*root->asDictionary())) {
        std::fprintf(stderr, "tessaly %s: cannot load the plan '%s': %s\n", command.c_str(), path.c_str(), why->c_str());
        return std::nullopt;
    }
    return root;
}

FPFloor* floorNamed(const FPBlock& block, const std::string& name, bool sketchAllowed)
{
    if (name == "land")
        return block.landFloor();
    if (name == "sketch")
        return sketchAllowed ? block.sketchFloor() : nullptr;
    char* end = nullptr;
    // With three building floors, "2" answers buildingFloors()[1]; "0", "4", "2x" and the empty
    // string answer null.
    long number = std::strtol(name.c_str(), &end, 10);
    if (end == name.c_str() || *end != '\0' || number < 1 || number > static_cast<long>(block.buildingFloors().size()))
        return nullptr;
    return block.buildingFloors()[static_cast<std::size_t>(number - 1)].get();
}

std::optional<std::int64_t> unitsNamed(const std::string& name)
{
    if (name == "metric")
        return FPUnitsMetric;
    if (name == "imperial")
        return FPUnitsImperial;
    return std::nullopt;
}

std::int64_t useUnits(std::optional<std::int64_t> asked)
{
    const std::int64_t units = asked ? *asked : AppManager::readUserUnitsFromDefaults();
    // The source captures the value, so every later units lookup in the command sees these units.
    FPUserUnits::setSource([units] { return units; });
    return units;
}

PlanInUnits loadPlanInUnits(KTPlistValue&& root, std::optional<std::int64_t> askedUnits)
{
    PlanInUnits plan;
    // The units are set before the block is made; the block takes the root's dictionary by move,
    // which readPlan has already checked is there.
    plan.units = useUnits(askedUnits);
    plan.block = std::make_unique<FPBlock>(std::move(*root.asDictionary()), nullptr);
    return plan;
}

std::string counted(std::size_t count, const std::string& singular, const std::string& plural)
{
    // counted(0, ...) gives "0 building floors"; only a count of exactly 1 takes the singular.
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string planNameOfPath(const std::string& path)
{
    // The library's own files are named by number, not by the user: those have no name to show.
    std::string stem = std::filesystem::path(path).stem().string();
    // rfind at position 0 tests for a prefix: "/plans/House.plist" gives "House", while
    // "/docs/tessaly_id_7.plist" gives the empty string.
    return stem.rfind("tessaly_id_", 0) == 0 ? std::string() : stem;
}

} // namespace FPPlanCommandSupport
