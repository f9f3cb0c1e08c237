/*
 * Checks the info command from outside on plans made for each test: a two-room flat built in code
 * and saved, plist text written by hand, and a FIFO. Tests compare the JSON and the localised text
 * summaries with exact fragments. They expect exit status 2, a message and no output for anything
 * that is not one readable plan, and they check that items which cannot be loaded are dropped,
 * warned about and counted.
 */
#include "app/AppTestSupport.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using PlanInfoTest = TestHome;

// A flat of two rooms side by side: a 4 x 3 m bedroom and a 3 x 3 m kitchen.
std::string writeTwoRoomPlan(const std::string& folder)
{
    // A block made this way has a floor to edit, which the summaries name FLOOR 1.
    FPBlock block(nullptr);
    FPFloor& floor = *block.floorBeingEdited();
    auto bedroom = std::make_shared<FPRoom>(KTPolygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}), &floor, "BEDROOM");
    // The quotes in this name test the escaping checked below.
    auto kitchen = std::make_shared<FPRoom>(KTPolygon({{4, 0}, {7, 0}, {7, 3}, {4, 3}}), &floor, "KITCHEN \"A\"");
    floor.rooms().push_back(bedroom);
    floor.rooms().push_back(kitchen);
    std::string path = folder + "/flat.plist";
    // EXPECT rather than ASSERT, since the helper returns a value; a failed write shows up here
    // and then again as a failed run.
    EXPECT_TRUE(KTPlistXML::writeFileAtomically(path, KTPlistValue(block.dictionaryCopy())));
    return path;
}

TEST_F(PlanInfoTest, SummarisesFloorsAndRoomsAsJSON)
{
    std::string plan = writeTwoRoomPlan(home());
    ProgramRun run = runTessaly({"info", plan, "--json"}, {}, 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    // The output is searched as plain text; the internal area of 21 is the bedroom's 12 plus the
    // kitchen's 9 square metres.
    auto parsedBack = run.standardOutput;
    // The external area adds the walls outside the room outlines.
    EXPECT_NE(parsedBack.find("{\"floors\": [{\"name\": \"FLOOR 1\", \"internal_area_m2\": 21, "
                              "\"external_area_m2\": 25.72475,"),
              std::string::npos)
        << parsedBack;
    EXPECT_NE(parsedBack.find("{\"name\": \"BEDROOM\", \"area_m2\": 12, \"width_m\": 4, \"height_m\": 3, "
                              "\"ceiling_height_m\": 2.8"),
              std::string::npos)
        << parsedBack;
    EXPECT_NE(parsedBack.find("\"KITCHEN \\\"A\\\"\""), std::string::npos) << "quotes escaped: " << parsedBack;
    EXPECT_EQ(run.standardOutput.find("WARNING"), std::string::npos);
}

TEST_F(PlanInfoTest, SummarisesInTheUsersUnitsAsText)
{
    std::string plan = writeTwoRoomPlan(home());
    // The locale is passed in the program's environment; the text shows areas in m2 and the 4 x 3
    // m bedroom's size as 4000 x 3000.
    ProgramRun run = runTessaly({"info", plan}, {"LC_ALL=en_GB.UTF-8"}, 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_NE(run.standardOutput.find("FLOOR 1\n  Internal - 21m2\n"), std::string::npos) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("  BEDROOM: 12m2, 4000 x 3000, ceiling 2.8 m\n"), std::string::npos)
        << run.standardOutput;
}

TEST_F(PlanInfoTest, RefusesWhatIsNotAPlan)
{
    // list.plist is well-formed but its root is an array, so it reads but is not a plan;
    // broken.plist ends inside an open dict, so it cannot be read at all.
    writeText(home() + "/list.plist", "<plist><array><string>a</string></array></plist>");
    writeText(home() + "/broken.plist", "<plist><dict><key>a</key>");
    ASSERT_EQ(::mkfifo((home() + "/pipe.plist").c_str(), 0600), 0);
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } rows[] = {
        {"missing", {"info", home() + "/nowhere.plist"}, "cannot read the plan"},
        {"not a dictionary", {"info", home() + "/list.plist"}, "is not a plan"},
        {"unreadable", {"info", home() + "/broken.plist"}, "cannot read the plan"},
        // Opening a FIFO for reading would wait for a writer that never comes.
        {"FIFO", {"info", home() + "/pipe.plist"}, "it is a FIFO, not a regular file"},
        {"no path", {"info"}, "Usage: tessaly info"},
        {"unknown option", {"info", "--colour"}, "unknown option"},
        // Said before the usage, not left for the reader to guess.
        {"two plans", {"info", home() + "/list.plist", home() + "/broken.plist"}, "more than one plan given"},
    };
    // Every refusal exits with 2 and writes only to standard error.
    for (const Row& row : rows) {
        ProgramRun run = runTessaly(row.arguments, {}, 60);
        EXPECT_EQ(run.exitStatus, 2) << row.name;
        EXPECT_NE(run.standardError.find(row.message), std::string::npos) << row.name << ": " << run.standardError;
        EXPECT_EQ(run.standardOutput, "") << row.name;
    }
}

// Output is always JSON: a room beyond any plan's reach (1e30 m across, whose measures single
// precision cannot hold) is left out at load, and every item that could not be loaded is counted
// (each with its own warning on standard error).
TEST_F(PlanInfoTest, JSONStaysValidAndCountsEveryDroppedItem)
{
    FPBlock block(nullptr);
    FPFloor& floor = *block.floorBeingEdited();
    // The room is built and saved with corners 1e30 m out; it is the program's load that drops it.
    floor.rooms().push_back(std::make_shared<FPRoom>(KTPolygon({{0, 0}, {1e30, 0}, {1e30, 1e30}, {0, 1e30}}), &floor, "HUGE"));
    KTPlistDictionary file = block.dictionaryCopy();
    KTPlistDictionary& saved = *file.array("BuildingFloors")->front().asDictionary();
    // A copy of the saved room, so replacing its outline leaves the HUGE entry untouched; the copy
    // keeps the name HUGE, which is why both warnings below name it.
    KTPlistDictionary broken = *saved.array("Rooms")->front().asDictionary();
    // An outline of two corners, fewer than the three a room needs.
    broken.set("Polygon", KTPolygon(std::vector<KTVector2>{{0, 0}, {1, 0}}).dictionaryCopy());
    saved.array("Rooms")->push_back(KTPlistValue(broken));
    ASSERT_TRUE(KTPlistXML::writeFileAtomically(home() + "/huge.plist", KTPlistValue(file)));

    ProgramRun run = runTessaly({"info", home() + "/huge.plist", "--json"}, {}, 60);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("HUGE"), std::string::npos) << run.standardOutput;
    EXPECT_EQ(run.standardOutput.find("inf"), std::string::npos) << run.standardOutput;
    // Both HUGE entries are counted in dropped_items, the last key of the top-level object.
    EXPECT_NE(run.standardOutput.find("], \"dropped_items\": 2}\n"), std::string::npos) << run.standardOutput;
    EXPECT_NE(run.standardError.find("WARNING: Dropped FPRoom 'HUGE' on FLOOR 1 while loading - corners more than 100 km "
                                     "from the origin.\n"),
              std::string::npos)
        << run.standardError;
    EXPECT_NE(run.standardError.find("WARNING: Dropped FPRoom 'HUGE' on FLOOR 1 while loading - 2 corners, fewer than 3.\n"),
              std::string::npos)
        << run.standardError;
}

} // namespace
