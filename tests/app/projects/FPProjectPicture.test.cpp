/*
 * Tests the picture drawn for a project from its plan file. A plan with rooms gets a PNG that is
 * reused while the plan file is older than it and drawn again once the plan file is newer. A plan
 * that is empty, unreadable or gone gets no picture, and its old one is removed. The fixture gives
 * each test a project whose plan is a copy of a fixture plist, and moves file times to decide
 * which file is newer without waiting.
 */
#include "app/projects/FPProjectPicture.hpp"

#include "app/AppTestSupport.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FPProjectPictureTest : public AppSceneTest {
protected:
    void SetUp() override
    {
        AppSceneTest::SetUp();
        // Drawing needs an offscreen GL context; a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(ensureOffscreenGL());
    }
    // A project whose plan file is the fixture's.
    static std::shared_ptr<FPProject> projectWithPlan(const std::string& fixture)
    {
        auto project = FPStorage::createSaveSelectNewProjectWithName("Plan");
        // Overwrites the empty plan that creating the project wrote, so the picture is drawn from
        // the fixture.
        fs::copy_file(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/" + fixture, planPath(*project),
                      fs::copy_options::overwrite_existing);
        return project;
    }
    static std::string planPath(const FPProject& project)
    {
        return *KTStorage::pathOfFilename(project.blockPlistFilename(), KTStorageDirectoryDocuments);
    }
    static void makePlanNewerThanPicture(const FPProject& project, const std::string& picture)
    {
        // Five seconds past the picture's time, a margin wide enough that the plan reads as newer
        // even if file times are rounded.
        fs::last_write_time(planPath(project), fs::last_write_time(picture) + std::chrono::seconds(5));
    }
};

std::size_t darkPixels(const SHImage& image)
{
    // Counts opaque pixels below half brightness in all three channels; the test expects more than
    // 500 of them where walls are drawn.
    return std::count_if(image.pixels().begin(), image.pixels().end(),
                         [](const SHPixel& p) { return p.a > 0 && p.r < 128 && p.g < 128 && p.b < 128; });
}

TEST_F(FPProjectPictureTest, APlanWithRoomsGetsAPictureThatIsKeptUntilThePlanChanges)
{
    auto project = projectWithPlan("two-bedroom-flat.plist");
    auto picture = FPProjectPicture::upToDatePicturePathOfProject(*project);
    ASSERT_TRUE(picture);
    // The picture is named after the project's identifier and kept in the private documents
    // folder, apart from the plan files.
    EXPECT_EQ(fs::path(*picture).filename(), project->projectID() + "_picture.png");
    EXPECT_EQ(fs::path(*picture).parent_path(), fs::path(*KTStorage::pathOfDirectory(KTStorageDirectoryPrivateDocuments)));
    auto image = SHImage::imageWithContentsOfFile(*picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::max(image->pixelsWide(), image->pixelsHigh()), FPProjectPicture::kPictureLongSide);
    EXPECT_GT(darkPixels(*image), 500u) << "walls are drawn";

    // Up to date: the same file, not drawn again.
    auto drawnAt = fs::last_write_time(*picture);
    // Both times are set back, the plan's further than the picture's, so the picture is still
    // newer; an unchanged time after the call shows the file was not written again.
    fs::last_write_time(*picture, drawnAt - std::chrono::seconds(1));
    fs::last_write_time(planPath(*project), drawnAt - std::chrono::seconds(2));
    ASSERT_EQ(FPProjectPicture::upToDatePicturePathOfProject(*project), picture);
    EXPECT_EQ(fs::last_write_time(*picture), drawnAt - std::chrono::seconds(1));

    // The plan saved since: drawn again, from the new plan.
    fs::copy_file(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/l-shaped-house.plist", planPath(*project),
                  fs::copy_options::overwrite_existing);
    makePlanNewerThanPicture(*project, *picture);
    ASSERT_EQ(FPProjectPicture::upToDatePicturePathOfProject(*project), picture);
    EXPECT_GT(fs::last_write_time(*picture), drawnAt - std::chrono::seconds(1));
    auto redrawn = SHImage::imageWithContentsOfFile(*picture);
    ASSERT_TRUE(redrawn);
    // The two fixture plans draw different pixels, so equal pixels would mean the old picture was
    // kept.
    EXPECT_NE(redrawn->pixels(), image->pixels());
}

TEST_F(FPProjectPictureTest, APlanWithoutRoomsOrThatCannotBeReadHasNoPictureAndLosesItsOldOne)
{
    struct Row {
        const char* name;
        std::string planText; // empty: the file is removed
    };
    // Three ways a plan can fail: a plist with no rooms, text that is no plist, and no file at
    // all.
    const std::vector<Row> rows = {
        {"emptyPlan", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"},
        {"notAPlist", "this is not a plan"},
        {"missingFile", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto project = projectWithPlan("two-bedroom-flat.plist");
        auto picture = FPProjectPicture::upToDatePicturePathOfProject(*project);
        ASSERT_TRUE(picture);
        if (row.planText.empty()) {
            fs::remove(planPath(*project));
        } else {
            std::ofstream(planPath(*project), std::ios::trunc) << row.planText;
            // Only a rewritten plan needs its time moved past the picture's; a removed plan has no
            // time to compare.
            makePlanNewerThanPicture(*project, *picture);
        }
        EXPECT_FALSE(FPProjectPicture::upToDatePicturePathOfProject(*project));
        EXPECT_FALSE(fs::exists(*picture)) << "a picture of a plan that is gone must not stay";
    }
}

} // namespace
