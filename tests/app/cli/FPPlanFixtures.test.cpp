/*
 * Runs info --json on the L-shaped house fixture and checks the JSON by searching its text,
 * without parsing it: the two building floors in order, how many rooms each holds, and the
 * garage's size and floor.
 */
#include "app/AppTestSupport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using PlanFixturesTest = TestHome;

// Counts matches of part that start from from up to, but not at, to; npos ends the loop because it
// exceeds any to, and each search restarts one past the last match, so "aaa" holds "aa" twice.
std::size_t occurrences(const std::string& text, const std::string& part, std::size_t from, std::size_t to)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part, from); at < to; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(PlanFixturesTest, TheHouseSummaryHasBothFloorsAndTheGarage)
{
    std::string plan = std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/l-shaped-house.plist";
    ProgramRun run = runTessaly({"info", plan, "--json"}, {}, 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string& json = run.standardOutput;
    EXPECT_EQ((run.standardError + json).find("WARNING"), std::string::npos) << "every item loads";

    // The building's floors, lowest first; the site is no floor of the building.
    std::size_t upper = json.find("{\"name\": \"FLOOR 2\"");
    ASSERT_NE(upper, std::string::npos) << json;
    EXPECT_EQ(json.find("{\"floors\": [{\"name\": \"FLOOR 1\""), 0u) << json;
    EXPECT_EQ(json.find("FLOOR 3"), std::string::npos) << json;
    EXPECT_EQ(occurrences(json, "\"area_m2\"", 0, upper), 5u) << "rooms on the ground floor: " << json;
    EXPECT_EQ(occurrences(json, "\"area_m2\"", upper, json.size()), 4u) << "rooms upstairs: " << json;

    // The double garage, 6 x 6 m, on the ground floor.
    std::size_t garage = json.find("{\"name\": \"GARAGE\", \"area_m2\": 36, \"width_m\": 6, \"height_m\": 6,");
    ASSERT_NE(garage, std::string::npos) << json;
    EXPECT_LT(garage, upper) << json;
}

} // namespace
