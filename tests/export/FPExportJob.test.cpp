/*
 * Drives FPExportJob end to end over a three-floor block. Each test builds a job from the block,
 * export options, a target folder, a folder policy and a page maker, then calls exportAllPages and
 * checks succeeded, problem, outcomeMessage, sharableFiles and the files left in the folder.
 * Pictures come from a lambda that answers only for chosen floors and counts what it makes, so a
 * test can leave floors empty or make them fail on purpose. PDF results are read back by running
 * the pdfinfo and pdfimages command-line tools, so both must be on the path.
 */
#include "export/FPExportJob.hpp"
#include "export/FPExportPDF.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHImage.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a PDF reader makes of a file (its number of pages, the sizes of the pages asked for), with
// each run of spaces as one.
std::string pdfInfo(const std::string& path, const std::string& arguments = "")
{
    // Through 2>&1 the output holds stderr as well, so a missing tool or unreadable file yields
    // its error text rather than nothing; if popen itself fails the result is empty.
    std::string output;
    if (FILE* pipe = ::popen(("pdfinfo " + arguments + " '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[256];
        // fgets takes at most 255 characters at a time, so a long line can arrive in pieces;
        // checking output.back() rather than the buffer keeps a run of spaces collapsed even
        // across that break.
        while (std::fgets(buffer, sizeof buffer, pipe))
            for (const char* c = buffer; *c; ++c)
                if (*c != ' ' || output.empty() || output.back() != ' ')
                    output += *c;
        ::pclose(pipe);
    }
    return output;
}

int pdfPageCount(const std::string& path)
{
    const std::string info = pdfInfo(path);
    const auto at = info.find("Pages:");
    // Adding 6 skips "Pages:", and stoi skips the spaces before the number, so "Pages: 3" gives 3;
    // -1 means no count was found, as when the file does not exist.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::vector<std::string> filesIn(const std::string& folder)
{
    // A set sorts the names, so comparisons do not depend on the order the directory is listed in;
    // a folder that does not exist makes directory_iterator throw.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return {names.begin(), names.end()};
}

// A block of three building floors (after the land floor, pages 2 to 4; the sketch floor, page 5,
// never makes a page). Pages come from a stand-in for the renderer: a floor makes a page when the
// test says so, with a picture whose size tells the pages apart.
class FPExportJobTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The block starts with one building floor and two more are added; a fatal assert in SetUp
        // keeps the test body from running on a block of any other shape.
        block_ = std::make_unique<FPBlock>(nullptr);
        block_->createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(false);
        block_->createNewBuildingFloorIfPossibleAndSetAsFloorBeingEdited(false);
        ASSERT_EQ(block_->buildingFloors().size(), 3u);
        folder_ = documentsPath(FPExportJob::exportWorkspaceSubdirectory());
    }

    FPFloor* building(std::size_t index) const { return block_->buildingFloors()[index].get(); }

    // The floors are captured by value, so a temporary set can be passed. Floors outside it get
    // nullptr, meaning no page; each one inside bumps pagesMade_ first, so the first picture is 50
    // x 30 pixels, the second 60 x 30, the third 70 x 30. The counter belongs to the fixture and
    // keeps rising across several jobs in one test.
    FPExportJob::PageMaker pagesFor(std::set<FPFloor*> floors)
    {
        return [this, floors](FPFloor& floor) -> std::shared_ptr<SHImage> {
            if (!floors.count(&floor))
                return nullptr;
            ++pagesMade_;
            return SHImage::imageWithColour(40 + 10 * pagesMade_, 30, {255, 255, 255, 255});
        };
    }

    // Each flag toggles its button once from the defaults; the tests rely on those defaults being
    // the current floor only and no PDF.
    FPExportOptions options(bool allFloors, bool pdf) const
    {
        FPExportOptions options;
        if (allFloors)
            options.toggleOptionWithButtonID(FPExportOptions::kCurrentFloorOnlyButtonID);
        if (pdf)
            options.toggleOptionWithButtonID(FPExportOptions::kExportAsPDFButtonID);
        return options;
    }

    std::unique_ptr<FPBlock> block_;
    std::string folder_;
    int pagesMade_ = 0;
};

TEST_F(FPExportJobTest, PagesAreNumberedInFloorOrderAndEmptyFloorsUseUpTheirNumber)
{
    struct Row {
        const char* name;
        bool pdf;
        std::vector<std::size_t> floorsWithPages;
        std::vector<std::string> shared;
    };
    // Building floor index i becomes page i + 2 because the land floor is page 1. Rows run in
    // order on the same folder, so each row also shows emptiedWhole clearing the row before it:
    // after the three-page PNG row, ExportedProjectPage3.png must be gone from the
    // empty-middle-floor row.
    const Row rows[] = {
        {"three floors as PNG", false, {0, 1, 2},
         {"ExportedProjectPage2.png", "ExportedProjectPage3.png", "ExportedProjectPage4.png"}},
        {"empty middle floor as PNG", false, {0, 2}, {"ExportedProjectPage2.png", "ExportedProjectPage4.png"}},
        {"three floors as PDF", true, {0, 1, 2}, {"ExportedProject.pdf"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<FPFloor*> floors;
        for (std::size_t index : row.floorsWithPages)
            floors.insert(building(index));
        FPExportJob job(*block_, options(true, row.pdf), folder_, FPExportJob::Folder::emptiedWhole, pagesFor(floors));
        job.exportAllPages();
        ASSERT_TRUE(job.succeeded()) << job.problem();
        EXPECT_EQ(job.outcomeMessage(), "Export completed successfully.");
        EXPECT_EQ(job.problem(), "");
        std::vector<std::string> shared;
        for (const std::string& path : job.sharableFiles())
            shared.push_back(fs::path(path).filename().string());
        EXPECT_EQ(shared, row.shared);
        if (row.pdf) {
            EXPECT_EQ(pdfPageCount(job.sharableFiles()[0]), 3);
            // Every page is also kept as its own picture and its own one-page document.
            EXPECT_EQ(filesIn(folder_),
                      (std::vector<std::string> {"ExportedProject.pdf", "ExportedProjectPage2.pdf",
                                                 "ExportedProjectPage2.png", "ExportedProjectPage3.pdf",
                                                 "ExportedProjectPage3.png", "ExportedProjectPage4.pdf",
                                                 "ExportedProjectPage4.png"}));
        } else {
            // A second export has removed the first one's files.
            EXPECT_EQ(filesIn(folder_), row.shared);
        }
    }
}

TEST_F(FPExportJobTest, TheJoinedDocumentKeepsEachPagesSizeInFloorOrder)
{
    // Floors 0 and 2 make pictures, so page 2 gets the 50 x 30 image, page 4 the 60 x 30 one, and
    // page 3 none; with one point per pixel at this image's scale, the sizes in points equal the
    // sizes in pixels.
    FPExportJob job(*block_, options(true, true), folder_, FPExportJob::Folder::emptiedWhole,
                    pagesFor({building(0), building(2)}));
    job.exportAllPages();
    ASSERT_TRUE(job.succeeded()) << job.problem();
    // The first page made is 50 x 30 points, the second 60 x 30.
    const std::string first = pdfInfo(FPExportJob::filePathOfPDFWithPageNumber(folder_, 2));
    EXPECT_NE(first.find("Page size: 50 x 30 pts"), std::string::npos) << first;
    // The options -f 1 -l 2 ask pdfinfo for the sizes of pages 1 to 2 of the joined file, which
    // has only those two; their sizes prove page 2's picture comes before page 4's.
    const std::string joined = pdfInfo(job.sharableFiles()[0], "-f 1 -l 2");
    EXPECT_NE(joined.find("Page 1 size: 50 x 30 pts"), std::string::npos) << joined;
    EXPECT_NE(joined.find("Page 2 size: 60 x 30 pts"), std::string::npos) << joined;
}

TEST_F(FPExportJobTest, OnlyTheCurrentFloorMakesOnePageAndSharesItsOwnDocument)
{
    block_->setFloorBeingEdited(building(1));
    // With the current floor only, the single page is numbered 1 rather than the floor's 3, and
    // the shared file is that page's own one-page document instead of a joined one, even though
    // pictures for all three floors are offered.
    FPExportJob job(*block_, options(false, true), folder_, FPExportJob::Folder::emptiedWhole,
                    pagesFor({building(0), building(1), building(2)}));
    job.exportAllPages();
    EXPECT_EQ(job.numberOfPages(), 1u);
    ASSERT_EQ(job.sharableFiles().size(), 1u);
    EXPECT_EQ(fs::path(job.sharableFiles()[0]).filename(), "ExportedProjectPage1.pdf");
    EXPECT_EQ(pdfPageCount(job.sharableFiles()[0]), 1);
}

TEST_F(FPExportJobTest, AFolderThatCannotBeMadeFailsTheExport)
{
    // A file stands where the folder should be made: nothing can be written under it.
    writeText(documentsPath("blocked"), "a file, not a folder");
    const std::string folder = documentsPath("blocked") + "/ExportWorkspace";
    FPExportJob job(*block_, options(true, false), folder, FPExportJob::Folder::emptiedWhole,
                    pagesFor({building(0), building(1), building(2)}));
    // Standard output is captured so whatever the failing export prints stays out of the test log.
    std::string printed = captureStdout([&] { job.exportAllPages(); });
    EXPECT_FALSE(job.succeeded());
    EXPECT_TRUE(job.sharableFiles().empty());
    EXPECT_EQ(job.outcomeMessage(), "Export failed.");
    EXPECT_NE(job.problem().find("Cannot prepare the folder"), std::string::npos) << job.problem();
    // No picture was asked for, so the folder is prepared before any page is made.
    EXPECT_EQ(pagesMade_, 0);
}

TEST_F(FPExportJobTest, APageThatCannotBeWrittenIsNamedAndLeftOut)
{
    struct Row {
        const char* name;
        bool pdf;
        std::string blockedFile;
        std::vector<std::string> shared;
    };
    const Row rows[] = {
        {"PNG page", false, "ExportedProjectPage3.png", {"ExportedProjectPage2.png", "ExportedProjectPage4.png"}},
        {"PDF page", true, "ExportedProjectPage3.pdf", {"ExportedProject.pdf"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto pages = pagesFor({building(0), building(1), building(2)});
        // A folder takes the place of one page's file just before it is written.
        const std::string blocked = folder_ + "/" + row.blockedFile;
        // The page maker for building floor 1 (page 3) first puts a directory at that page's file
        // path, so that one write fails while pages 2 and 4 are written; the job still succeeds
        // and names only page 3.
        FPExportJob job(*block_, options(true, row.pdf), folder_, FPExportJob::Folder::emptiedWhole,
                        [&](FPFloor& floor) {
                            if (&floor == building(1))
                                fs::create_directories(blocked);
                            return pages(floor);
                        });
        captureStdout([&] { job.exportAllPages(); });
        EXPECT_TRUE(job.succeeded());
        EXPECT_EQ(job.problem(), "Page 3 could not be written.");
        std::vector<std::string> shared;
        for (const std::string& path : job.sharableFiles())
            shared.push_back(fs::path(path).filename().string());
        EXPECT_EQ(shared, row.shared);
        if (row.pdf) {
            EXPECT_EQ(pdfPageCount(job.sharableFiles()[0]), 2) << "the joined document holds the pages written";
        }
    }
}

TEST_F(FPExportJobTest, NothingToExportIsAFailure)
{
    // No floor gets a picture, so there are no pages at all, which counts as failure even though
    // no write went wrong.
    FPExportJob job(*block_, options(true, true), folder_, FPExportJob::Folder::emptiedWhole, pagesFor({}));
    captureStdout([&] { job.exportAllPages(); });
    EXPECT_FALSE(job.succeeded());
    EXPECT_EQ(job.outcomeMessage(), "Export failed.");
    EXPECT_FALSE(fs::exists(FPExportJob::filePathOfPDFAllPages(folder_))) << "an empty joined document is not kept";
}

TEST_F(FPExportJobTest, AUsersFolderKeepsEverythingButAnEarlierExport)
{
    const std::string folder = documentsPath("Plans");
    fs::create_directories(folder);
    writeText(folder + "/notes.txt", "mine");
    writeText(folder + "/ExportedProjectPage9.png", "from an earlier export");
    // earlierExportRemoved deletes only files named like an export's pages, here
    // ExportedProjectPage9.png, and leaves notes.txt; the new export then writes page 2.
    FPExportJob job(*block_, options(true, false), folder, FPExportJob::Folder::earlierExportRemoved,
                    pagesFor({building(0)}));
    job.exportAllPages();
    EXPECT_EQ(filesIn(folder), (std::vector<std::string> {"ExportedProjectPage2.png", "notes.txt"}));
}

// A page's picture goes into its documents without loss: the image a PDF reader takes out of the
// page is the picture, translucent pixels laid over white paper.
TEST_F(FPExportJobTest, APDFPageHoldsItsPictureExactly)
{
    std::vector<SHPixel> pixels;
    // Every pixel differs from its neighbours, so a shifted or resampled picture would show: at
    // (10, 5) it is {40, 30, 50, 255}. The largest channels, 52 * 4 = 208 and 36 * 6 = 216, still
    // fit a byte, and column 0 is fully transparent.
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 53; ++x)
            pixels.push_back({std::uint8_t(x * 4), std::uint8_t(y * 6), std::uint8_t((x * y) % 256), std::uint8_t(x == 0 ? 0 : 255)});
    // A scale of 2 halves the pixel size in points: 53 / 2 = 26.5 and 37 / 2 = 18.5.
    const SHImage picture(53, 37, pixels, 2.0);
    fs::create_directories(folder_);
    const std::string path = folder_ + "/page.pdf";
    ASSERT_TRUE(FPExportPDF::createNewPDFAtFilePath(path, picture));
    EXPECT_NE(pdfInfo(path).find("Page size: 26.5 x 18.5 pts"), std::string::npos) << pdfInfo(path);

    const std::string prefix = folder_ + "/taken";
    // pdfimages writes each embedded image as the prefix followed by a number from -000, so the
    // page's one picture is taken-000.png.
    ASSERT_EQ(std::system(("pdfimages -png '" + path + "' '" + prefix + "'").c_str()), 0);
    auto taken = SHImage::imageWithContentsOfFile(prefix + "-000.png");
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->pixelsWide(), 53);
    ASSERT_EQ(taken->pixelsHigh(), 37);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 53; ++x) {
            // The transparent column comes back as opaque white from the paper beneath; every
            // other pixel must be unchanged, which rules out lossy compression.
            const SHPixel expected = x == 0 ? SHPixel{255, 255, 255, 255} : pixels[std::size_t(y) * 53 + x];
            ASSERT_EQ(taken->pixelAt(x, y), expected) << x << ", " << y;
        }
}

// Names that only look like an export's are the person's own.
TEST_F(FPExportJobTest, AUsersFilesNamedLikePagesStay)
{
    const std::string folder = documentsPath("Plans");
    fs::create_directories(folder);
    // Neither name has a page number after ExportedProjectPage, so both must survive. Sorted by
    // byte, "." comes before "2", which puts ExportedProjectPage.pdf first.
    writeText(folder + "/ExportedProjectPageDraft.png", "mine");
    writeText(folder + "/ExportedProjectPage.pdf", "mine too");
    FPExportJob job(*block_, options(true, false), folder, FPExportJob::Folder::earlierExportRemoved,
                    pagesFor({building(0)}));
    job.exportAllPages();
    EXPECT_EQ(filesIn(folder), (std::vector<std::string> {"ExportedProjectPage.pdf", "ExportedProjectPage2.png",
                                                          "ExportedProjectPageDraft.png"}));
}

// A floor with something on it whose picture could not be made is a failed page, not an empty
// floor: the export does not pass it over in silence.
TEST_F(FPExportJobTest, APictureThatCouldNotBeMadeIsAFailedPage)
{
    FPExportJob job(*block_, options(true, false), folder_, FPExportJob::Folder::emptiedWhole,
                    pagesFor({building(0)}));
    // With this predicate set, floors 0 and 2 count as having something on them; floor 2 then gets
    // no picture, so page 4 fails and is named, while page 2 still makes the job succeed.
    job.setFloorHasPage([this](FPFloor& floor) { return &floor == building(0) || &floor == building(2); });
    job.exportAllPages();
    EXPECT_TRUE(job.succeeded());
    EXPECT_EQ(job.problem(), "Page 4 could not be written.");

    FPExportJob nothing(*block_, options(true, false), folder_, FPExportJob::Folder::emptiedWhole, pagesFor({}));
    // Only floor 1 (page 3) has something on it and its picture fails, so no page is written: the
    // job fails and still names page 3.
    nothing.setFloorHasPage([this](FPFloor& floor) { return &floor == building(1); });
    nothing.exportAllPages();
    EXPECT_FALSE(nothing.succeeded());
    EXPECT_EQ(nothing.outcomeMessage(), "Export failed.");
    EXPECT_EQ(nothing.problem(), "Page 3 could not be written.");
}

} // namespace
