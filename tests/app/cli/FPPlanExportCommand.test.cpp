/*
 * Runs the program's export command on the house and flat fixtures and checks its results from
 * outside: the file names left in the output folder, the lines on standard output, the picture
 * size and what each vector drawing holds. Each run's arguments are the command, the plan, -o and
 * a folder, followed by a row's options. Successful rows compare the folder's sorted listing with
 * the expected names and expect one full path per written file on standard output. Refused rows
 * expect exit status 2, or 1 when the folder cannot be made, with the message on standard error
 * and nothing on standard output.
 */
#include "app/AppTestSupport.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using PlanExportTest = TestHome;

std::string houseFixture() { return std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/l-shaped-house.plist"; }
std::string flatFixture() { return std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/two-bedroom-flat.plist"; }

// Splits text at each newline, keeping only parts that end in one, so "a\nb\n" gives {"a", "b"},
// "a\nb" gives {"a"} and empty text gives no lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    // end is set inside the condition itself, and start then moves just past the newline that was
    // found.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

TEST_F(PlanExportTest, WritesThePagesOfTheEditorsExportAndPrintsEveryFileWritten)
{
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> written;
    };
    // The house has the land floor (page 1) and two building floors (pages 2 and 3).
    const Row rows[] = {
        {"every floor as PNG", {"--all-floors", "--low-res"},
         {"ExportedProjectPage1.png", "ExportedProjectPage2.png", "ExportedProjectPage3.png"}},
        {"every floor as PDF", {"--all-floors", "--low-res", "--pdf"},
         {"ExportedProject.pdf", "ExportedProjectPage1.pdf", "ExportedProjectPage1.png", "ExportedProjectPage2.pdf",
          "ExportedProjectPage2.png", "ExportedProjectPage3.pdf", "ExportedProjectPage3.png"}},
        {"one floor as PDF", {"--floor", "2", "--low-res", "--pdf"},
         {"ExportedProjectPage1.pdf", "ExportedProjectPage1.png"}},
    };
    // Every row writes to the same folder, so the exact listings below also show that each export
    // leaves none of the previous row's files behind.
    const std::string folder = home() + "/out";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> arguments {"export", houseFixture(), "-o", folder};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        ProgramRun run = runTessaly(arguments, {}, 120);
        ASSERT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
        // Each export replaces the files of the one before, and names every file it wrote.
        std::vector<std::string> written, printed;
        for (const auto& entry : fs::directory_iterator(folder))
            written.push_back(entry.path().filename().string());
        // Directory iteration has no set order, so the names are sorted; the expected lists are
        // written in that sorted order.
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, row.written);
        // Each printed line is the folder, a slash and the file name.
        for (const std::string& name : row.written)
            printed.push_back(folder + "/" + name);
        std::vector<std::string> output = lines(run.standardOutput);
        // Sorting the output checks which paths are printed, not the order they come in.
        std::sort(output.begin(), output.end());
        EXPECT_EQ(output, printed);
    }
}

TEST_F(PlanExportTest, PagesHaveTheSizeOfTheExport)
{
    const std::string folder = home() + "/out";
    ProgramRun run = runTessaly({"export", flatFixture(), "-o", folder}, {}, 120);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    // High resolution on the command line's screen of 2048 pixels: 3600 on the long side.
    auto image = SHImage::imageWithContentsOfFile(folder + "/ExportedProjectPage1.png");
    ASSERT_NE(image, nullptr);
    // The flat is taller than it is wide, so its height takes the long side and its width stays
    // below it.
    EXPECT_EQ(image->pixelsHigh(), 3600);
    EXPECT_LT(image->pixelsWide(), 3600);
}

TEST_F(PlanExportTest, RefusesBadInputAndFailsWhenNothingCanBeWritten)
{
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // A plain file named blocked makes blocked/out impossible to create; that failure comes after
    // the arguments are accepted, so it exits with 1 rather than 2.
    writeText(home() + "/blocked", "a file, not a folder");
    const Row rows[] = {
        {"no folder", {"export", flatFixture()}, 2, "no output folder given"},
        {"both floor choices", {"export", flatFixture(), "-o", home(), "--all-floors", "--floor", "1"}, 2,
         "cannot go together"},
        {"unknown units", {"export", flatFixture(), "-o", home(), "--units", "cubits"}, 2, "metric or imperial"},
        {"no such floor", {"export", flatFixture(), "-o", home(), "--floor", "7"}, 2, "has no floor '7'"},
        {"the sketch floor", {"export", flatFixture(), "-o", home(), "--floor", "sketch"}, 2, "has no floor 'sketch'"},
        {"a folder that cannot be made", {"export", flatFixture(), "-o", home() + "/blocked/out"}, 1,
         "Export failed. Cannot prepare the folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProgramRun run = runTessaly(row.arguments, {}, 120);
        EXPECT_EQ(run.exitStatus, row.status);
        // Only a fragment of each message is checked, and it may appear anywhere in standard
        // error.
        EXPECT_NE(run.standardError.find(row.message), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardOutput, "");
    }
}

} // namespace

namespace {

// SVG and DXF drawings, one per floor with something on it, named as the picture pages; the SVG
// on the paper asked for, turned to suit the drawing unless told.
TEST_F(PlanExportTest, WritesVectorDrawingsOfEveryFloorOnTheirPaper)
{
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> written;
        const char* size;
    };
    const Row rows[] = {
        {"SVG of every floor", {"--all-floors", "--format", "svg", "--paper", "A3", "--scale", "1:200"},
         {"ExportedProjectPage1.svg", "ExportedProjectPage2.svg", "ExportedProjectPage3.svg"}, "width=\"297mm\" height=\"420mm\""},
        {"SVG of one floor, landscape", {"--floor", "1", "--format", "svg", "--landscape"}, {"ExportedProjectPage1.svg"},
         "width=\"297mm\" height=\"210mm\""},
        {"DXF of every floor", {"--all-floors", "--format", "dxf"},
         {"ExportedProjectPage1.dxf", "ExportedProjectPage2.dxf", "ExportedProjectPage3.dxf"}, "$INSUNITS\n70\n4\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own folder, out0 to out2, from its index in rows, so no listing sees
        // another row's files.
        const std::string folder = home() + "/out" + std::to_string(&row - rows);
        std::vector<std::string> arguments {"export", houseFixture(), "-o", folder};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        ProgramRun run = runTessaly(arguments, {}, 120);
        ASSERT_EQ(run.exitStatus, 0) << run.standardError;
        std::vector<std::string> written, printed;
        for (const auto& entry : fs::directory_iterator(folder))
            written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, row.written);
        for (const std::string& name : row.written) {
            printed.push_back(folder + "/" + name);
            // Every file written must contain the row's size text: the width and height attributes
            // for SVG, the $INSUNITS header entry for DXF.
            EXPECT_NE(readText(folder + "/" + name).find(row.size), std::string::npos) << name;
        }
        // Unlike the picture test, the output is not sorted here, so the paths must be printed in
        // the same order as the sorted names.
        EXPECT_EQ(lines(run.standardOutput), printed);
    }
}

TEST_F(PlanExportTest, RefusesBadVectorOptionsAndWritesNothing)
{
    struct Row {
        const char* name;
        std::vector<std::string> options;
        std::string message;
    };
    // The last row asks for 1:20 on A4, which the house cannot fit, and the message names a scale
    // that would; the paper-for-a-picture row refuses --paper without --format svg.
    const Row rows[] = {
        {"unknown format", {"--format", "tiff"}, "png, pdf, svg or dxf"},
        {"unknown paper", {"--format", "svg", "--paper", "B5"}, "A4, A3, A2, A1, Letter or Tabloid"},
        {"zero scale", {"--format", "svg", "--scale", "1:0"}, "positive number"},
        {"negative scale", {"--format", "svg", "--scale", "1:-100"}, "positive number"},
        {"a scale that is no ratio", {"--format", "svg", "--scale", "100"}, "positive number"},
        {"paper for a picture", {"--paper", "A3"}, "go with --format svg"},
        {"too big for the paper", {"--format", "svg", "--all-floors", "--paper", "A4", "--scale", "1:20"},
         "the largest scale that fits is 1:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = home() + "/out";
        std::vector<std::string> arguments {"export", houseFixture(), "-o", folder};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        ProgramRun run = runTessaly(arguments, {}, 120);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.standardError.find(row.message), std::string::npos) << run.standardError;
        EXPECT_EQ(run.standardOutput, "");
        // The output folder is never created, so every option is checked before anything is
        // written.
        EXPECT_FALSE(fs::exists(folder));
    }
}

} // namespace
