/*
 * Tests the project store: how identifiers are handed out, how the list in Projects.plist is read,
 * ordered and rewritten, how stray plan files and plan files from elsewhere become projects, and
 * how projects are duplicated, renamed, saved and deleted with their pictures. The fixture builds
 * on TestHome, whose home() and documents folder the tests write into. Each test has a ticking
 * clock installed on FPProject, so each stored date is later than the last, and no project
 * selected in the app manager, which the save and load calls read. TearDown clears both again.
 */
#include "app/projects/FPStorage.hpp"

#include "app/AppManager.hpp"
#include "app/projects/FPProject.hpp"
#include "app/scenes/KTActivityIndicator.hpp"
#include "app/services/KTDesktop.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPSketch.hpp"
#include "rendering/SHImage.hpp"
#include "rendering/SHScheduler.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A valid one-pixel PNG, enough for the image copies.
const std::vector<std::uint8_t> kOnePixelPNG = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
    0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Dates are stored to the second: this clock moves on a second each time it is read, so every
// date a test makes is later than the one before without waiting, and a date that should have
// been kept but was made again shows.
KTPlistDate tickingClock()
{
    // Static, so the clock keeps counting across calls and tests; a fixed start keeps stored dates
    // apart from the real time.
    static KTPlistDate now = std::chrono::system_clock::from_time_t(1767225600); // 2026-01-01
    now += std::chrono::seconds(1);
    return now;
}

// An image whose PNG encoding fails, to show that a failed copy adds no filename to the project.
class UnencodableImage : public KTImage {
public:
    std::optional<std::vector<std::uint8_t>> pngRepresentation() const override { return std::nullopt; }
};

} // namespace

class FPStorageTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // Installed before anything makes a project, so every created and modified date comes from
        // the ticking clock.
        FPProject::setClock(tickingClock);
        // Cleared so a selection left from elsewhere cannot receive the saves and loads aimed at
        // the selected project.
        AppManager::sharedInstance().setMenuSelectedProject(nullptr);
    }
    void TearDown() override
    {
        AppManager::sharedInstance().setMenuSelectedProject(nullptr);
        // Clears the clock set in SetUp, so it does not outlive this fixture.
        FPProject::setClock(nullptr);
        TestHome::TearDown();
    }

    static std::vector<std::string> listedIDs()
    {
        std::vector<std::string> ids;
        // Reads the list from disk on each call, so the order returned is the stored order, which
        // the tests expect newest first.
        for (const auto& project : FPStorage::readAndInitAllProjects())
            ids.push_back(project->projectID());
        return ids;
    }
    static std::int64_t appIncrementer()
    {
        auto userData = KTStorage::readPlistWithFilename("UserData.plist", KTStorageDirectoryDocuments);
        // -1 shows when UserData.plist or its AppIncrementer key is missing; a null dictionary is
        // passed when the file could not be read.
        return KTStorage::loadIntegerFromDictionary(userData ? &*userData : nullptr, "AppIncrementer", -1);
    }
    void writeList(const std::string& recordsXML)
    {
        // Replaces Projects.plist with the given raw records, so tests can set up records the app
        // would never write.
        writeText(documentsPath("Projects.plist"),
                  "<plist><dict><key>AllProjects</key><array>" + recordsXML + "</array></dict></plist>");
    }
};

TEST_F(FPStorageTest, IdentifiersCountUpAndSkipThoseInUse)
{
    // With nothing on disk the first number is 0, and the incrementer stored is one past the
    // number given.
    EXPECT_EQ(FPStorage::generateNewUniqueProjectID(), "tessaly_id_0");
    EXPECT_EQ(appIncrementer(), 1);

    writeList("<dict><key>ProjectID</key><string>tessaly_id_1</string></dict>");
    // The incrementer is at 1 but number 1 is listed, so 2 is given and 3 is stored.
    EXPECT_EQ(FPStorage::generateNewUniqueProjectID(), "tessaly_id_2");
    EXPECT_EQ(appIncrementer(), 3);

    // Files of a number on disk keep it from being given, listed or not; a longer number's do not.
    writeText(documentsPath("tessaly_id_3_block.plist"), "a plan copied in by hand");
    writeText(documentsPath("tessaly_id_4_image_0.png"), "a picture");
    writeText(documentsPath("tessaly_id_50_block.plist"), "another");
    // From 3: number 3 has a plan file and 4 a picture, so both are passed and 5 is given.
    EXPECT_EQ(FPStorage::generateNewUniqueProjectID(), "tessaly_id_5");
    // A number passed by keeps its file as it was.
    EXPECT_EQ(readText(documentsPath("tessaly_id_3_block.plist")), "a plan copied in by hand");
}

namespace {

// A plan file's content with one sketch for each picture name, the names as written (a plan from
// elsewhere names pictures that are not in the documents folder).
KTPlistDictionary planWithSketchPictures(const std::vector<std::string>& names)
{
    // A plan with no parent, used only to build sketches and turn them into a plist.
    FPBlock plan(nullptr);
    FPFloor& sketches = *plan.sketchFloor();
    for (std::size_t i = 0; i < names.size(); ++i)
        sketches.attemptToInsertSketchIntoFloor(std::make_shared<FPSketch>(CGRect{{0, 0}, {4, 3}}, &sketches, std::nullopt));
    KTPlistDictionary dictionary = plan.dictionaryCopy();
    KTPlistArray& stored = *dictionary.dictionary("SketchFloor")->array("Sketches");
    for (std::size_t i = 0; i < names.size(); ++i)
        stored.at(i).asDictionary()->set("TextureFilename", KTPlistValue(names[i]));
    return dictionary;
}

} // namespace

TEST_F(FPStorageTest, StrayPlanFilesAreAdoptedAndNeverWrittenOver)
{
    // The listed project takes number 0, leaving 1 to the stray numbered plan written next.
    auto kept = FPStorage::createSaveSelectNewProjectWithName("Kept");
    ASSERT_EQ(kept->projectID(), "tessaly_id_0");
    // A numbered plan with its own picture and a picture of another project; a plan named by hand;
    // a file that is no plan.
    KTStorage::writePlistWithFilename("tessaly_id_1_block.plist", KTStorageDirectoryDocuments,
                                      planWithSketchPictures({"tessaly_id_1_image_0.png", "tessaly_id_9_image_0.png"}));
    // The plan of number 1 names its own picture and one of number 9; only its own is expected to
    // go with it.
    for (const char* picture : {"tessaly_id_1_image_0.png", "tessaly_id_9_image_0.png"})
        writeText(documentsPath(picture), std::string(kOnePixelPNG.begin(), kOnePixelPNG.end()));
    // A plan named without a number is adopted with its file name as both its project name and its
    // identifier, as the listed order shows.
    KTStorage::writePlistWithFilename("Beach House_block.plist", KTStorageDirectoryDocuments, KTPlistDictionary());
    // Number 2's file is no plist: it is not adopted, but its number is still never given.
    writeText(documentsPath("tessaly_id_2_block.plist"), "not a plist");
    // Kept to show that adopting and later creation never rewrite the stray plan.
    const std::string strayBytes = readText(documentsPath("tessaly_id_1_block.plist"));

    std::vector<std::shared_ptr<FPProject>> adopted;
    // Output is captured so warnings about the unreadable file stay out of the log; it is shown if
    // the count is wrong.
    std::string out = captureStdout([&] { adopted = FPStorage::adoptStrayPlanFiles(); });
    ASSERT_EQ(adopted.size(), 2u) << out;
    EXPECT_EQ(adopted[0]->projectName(), "Beach House");
    EXPECT_EQ(adopted[1]->projectName(), "Recovered Plan");
    // A numbered plan keeps its number as identifier and gets a generic name.
    EXPECT_EQ(adopted[1]->projectID(), "tessaly_id_1");
    EXPECT_EQ(adopted[1]->supportingImageFilenames(), std::vector<std::string>{"tessaly_id_1_image_0.png"});
    // Newest first: number 1, adopted after Beach House, heads the list, and the project made
    // before both comes last.
    EXPECT_EQ(listedIDs(), (std::vector<std::string>{"tessaly_id_1", "Beach House", "tessaly_id_0"}));
    EXPECT_TRUE(FPStorage::adoptStrayPlanFiles().empty()) << "adopted once only";

    // New projects pass by every file on disk, the unreadable one too.
    auto fresh = FPStorage::createSaveSelectNewProjectWithName("Fresh");
    // Numbers 0 to 2 all have plan files, the unreadable one included, so 3 is the first free
    // number.
    EXPECT_EQ(fresh->projectID(), "tessaly_id_3");
    EXPECT_EQ(readText(documentsPath("tessaly_id_1_block.plist")), strayBytes);
    EXPECT_EQ(readText(documentsPath("tessaly_id_2_block.plist")), "not a plist");
}

TEST_F(FPStorageTest, APlanFileOpensAsANewProjectWithOnlyThePicturesBesideIt)
{
    // A folder under home(), away from the documents folder, where the plan and its pictures live.
    const std::string outside = home() + "/Downloads";
    const std::string picture(kOnePixelPNG.begin(), kOnePixelPNG.end());
    writeText(outside + "/photo.png", picture);
    writeText(home() + "/secret.png", picture);
    // A link beside the plan that points out of its folder; a picture reached through it must not
    // be taken.
    fs::create_symlink(home() + "/secret.png", outside + "/link.png");
    // Five names: a picture beside the plan, one reached by climbing out, the link, one that does
    // not exist, and an absolute path outside; only the first is expected to be copied.
    KTStorage::writePlistToFilePath(outside + "/Corner Flat.plist",
                                    planWithSketchPictures({"photo.png", "../secret.png", "link.png", "missing.png",
                                                            home() + "/secret.png"}));
    writeText(outside + "/broken.plist", "<plist><dict>");

    std::shared_ptr<FPProject> project;
    captureStdout([&] { project = FPStorage::createSaveNewProjectFromPlanFileAtPath(outside + "/Corner Flat.plist"); });
    ASSERT_TRUE(project);
    const std::string id = project->projectID();
    EXPECT_EQ(project->projectName(), "Corner Flat");
    // The one picture kept is copied under the new project's number.
    EXPECT_EQ(project->supportingImageFilenames(), std::vector<std::string>{id + "_image_0.png"});
    EXPECT_EQ(listedIDs(), std::vector<std::string>{id});
    FPBlock copied(*KTStorage::readPlistWithFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments), nullptr);
    std::vector<std::optional<std::string>> pictures;
    for (const auto& sketch : copied.sketchFloor()->sketches())
        pictures.push_back(sketch->textureFilename());
    // Sketches whose picture was not copied keep no picture name, rather than one that points
    // outside the documents folder.
    EXPECT_EQ(pictures, (std::vector<std::optional<std::string>>{id + "_image_0.png", std::nullopt, std::nullopt,
                                                                 std::nullopt, std::nullopt}));

    // An unreadable plan makes no project and adds nothing to the list.
    captureStdout([&] { EXPECT_FALSE(FPStorage::createSaveNewProjectFromPlanFileAtPath(outside + "/broken.plist")); });
    EXPECT_EQ(listedIDs(), std::vector<std::string>{id});
}

TEST_F(FPStorageTest, NewestCreatedOrSavedComesFirst)
{
    auto first = FPStorage::createSaveSelectNewProjectWithName("First");
    auto second = FPStorage::createSaveSelectNewProjectWithName("Second");
    // Creating selects each new project, so the last one made here is selected.
    EXPECT_EQ(AppManager::sharedInstance().menuSelectedProject(), second);
    EXPECT_EQ(listedIDs(), (std::vector<std::string>{second->projectID(), first->projectID()}));
    EXPECT_TRUE(fs::exists(documentsPath(first->blockPlistFilename())));
    // A new project's plan file holds an empty dictionary.
    EXPECT_TRUE(KTStorage::readPlistWithFilename(first->blockPlistFilename(), KTStorageDirectoryDocuments)->empty());

    // Index 1 is first, since second is listed ahead of it.
    auto firstModified = FPStorage::readAndInitAllProjects()[1]->modifiedDate();
    AppManager::sharedInstance().setMenuSelectedProject(first);
    KTPlistDictionary plan;
    plan.set("Name", "saved");
    // The save goes to the selected project, so first is selected beforehand; saving moves it to
    // the front and its modified date takes a later tick.
    FPStorage::saveMenuSelectedProjectBlockWithDictionary(plan);

    auto projects = FPStorage::readAndInitAllProjects();
    EXPECT_EQ(projects[0]->projectID(), first->projectID());
    EXPECT_GT(projects[0]->modifiedDate(), firstModified);
    EXPECT_EQ(*FPStorage::loadMenuSelectedProjectBlockDictionary(), plan);
}

TEST_F(FPStorageTest, RenamingWithWritingMovesToTheFrontKeepingTheModifiedDate)
{
    auto a = FPStorage::createSaveSelectNewProjectWithName("A");
    FPStorage::createSaveSelectNewProjectWithName("B");
    // Read from disk so its modified date is the stored one, to compare with after the rename.
    auto before = FPStorage::readAndInitAllProjects()[1];

    // The second argument decides whether the list is written.
    a->setProjectName("Renamed", false);
    EXPECT_EQ(FPStorage::readAndInitAllProjects()[1]->projectName(), "A"); // not written

    a->setProjectName("Renamed", true);
    auto front = FPStorage::readAndInitAllProjects()[0];
    EXPECT_EQ(front->projectID(), a->projectID());
    EXPECT_EQ(front->projectName(), "Renamed");
    // A written rename moves the record to the front, but the modified date stays as it was.
    EXPECT_EQ(front->modifiedDate(), before->modifiedDate());
}

TEST_F(FPStorageTest, DeletingRemovesFilesOnlyOfAListedProject)
{
    auto project = FPStorage::createSaveSelectNewProjectWithName("Doomed");
    // Gives the project one picture file, so deleting has two files to remove.
    ASSERT_TRUE(project->generateUniqueProjectImageNameAndCopySupportingImage(KTPNGFileImage(kOnePixelPNG)));
    // Writes the picture's name into the list, where deletion looks for it.
    FPStorage::writeProjectToFile(*project);

    FPProject stranger("tessaly_id_99", "Not listed");
    // A project not in the list is refused with no outcome, and its plan filename's file is left
    // in place.
    EXPECT_EQ(FPStorage::deleteProjectAndAssociatedFiles(stranger), std::nullopt);
    EXPECT_TRUE(fs::exists(documentsPath(stranger.blockPlistFilename())));
    EXPECT_EQ(listedIDs().size(), 1u);

    // A plan file that cannot be removed keeps the project listed, pictures and all.
    KTDesktop::setTrashHandler([](const std::string&) { return KTDesktop::Removal::failed; });
    EXPECT_EQ(FPStorage::deleteProjectAndAssociatedFiles(*project), KTDesktop::Removal::failed);
    EXPECT_EQ(listedIDs().size(), 1u);
    std::vector<std::string> sent;
    // Records each file's name before removing it, so the order can be checked: the plan first,
    // then the pictures.
    KTDesktop::setTrashHandler([&](const std::string& path) {
        sent.push_back(fs::path(path).filename().string());
        fs::remove(path);
        return KTDesktop::Removal::trashed;
    });
    EXPECT_EQ(FPStorage::deleteProjectAndAssociatedFiles(*project), KTDesktop::Removal::trashed);
    EXPECT_EQ(sent, (std::vector<std::string>{project->blockPlistFilename(), project->projectID() + "_image_0.png"}));
    EXPECT_TRUE(listedIDs().empty());
}

TEST_F(FPStorageTest, SupportingImagesTakeTheFirstFreeNumber)
{
    // A listed project with pictures 0 and 2, so number 1 is free.
    writeList(R"(<dict><key>ProjectID</key><string>tessaly_id_5</string>
        <key>ProjectName</key><string>Photos</string>
        <key>SupportingImageFilenames</key><array><string>tessaly_id_5_image_0.png</string>
        <string>tessaly_id_5_image_2.png</string></array>
        <key>CreatedDate</key><date>2026-01-01T00:00:00Z</date>
        <key>ModifiedDate</key><date>2026-01-02T00:00:00Z</date></dict>)");
    auto project = FPStorage::readAndInitAllProjects().at(0);
    // The lowest unused number, 1, is taken rather than one past the highest.
    EXPECT_EQ(project->generateUniqueProjectImageNameAndCopySupportingImage(KTPNGFileImage(kOnePixelPNG)),
              "tessaly_id_5_image_1.png");
    EXPECT_EQ(readText(documentsPath("tessaly_id_5_image_1.png")),
              std::string(kOnePixelPNG.begin(), kOnePixelPNG.end()));
    // The two listed pictures plus the new one.
    EXPECT_EQ(project->supportingImageFilenames().size(), 3u);

    // An image that cannot be encoded changes nothing.
    EXPECT_FALSE(project->generateUniqueProjectImageNameAndCopySupportingImage(UnencodableImage()));
    EXPECT_EQ(project->supportingImageFilenames().size(), 3u);
}

TEST_F(FPStorageTest, DuplicatingCopiesThePlanUnderTheNextName)
{
    // The name ends in a number, so the copy counts it up: 9 becomes 10.
    auto source = FPStorage::createSaveSelectNewProjectWithName("Kitchen plan 9");
    KTPlistDictionary plan;
    plan.set("FloorCount", 2);
    // The source is selected on creation, so this saves its plan.
    FPStorage::saveMenuSelectedProjectBlockWithDictionary(plan);

    auto copy = FPStorage::createSaveNewProjectAsDuplicateOfProject(*source);
    EXPECT_EQ(copy->projectName(), "Kitchen plan 10");
    EXPECT_NE(copy->projectID(), source->projectID());
    EXPECT_EQ(AppManager::sharedInstance().menuSelectedProject(), source); // selection unchanged
    EXPECT_EQ(listedIDs().front(), copy->projectID());
    EXPECT_EQ(*KTStorage::readPlistWithFilename(copy->blockPlistFilename(), KTStorageDirectoryDocuments), plan);
    EXPECT_EQ(*KTStorage::readPlistWithFilename(source->blockPlistFilename(), KTStorageDirectoryDocuments), plan);
}

TEST_F(FPStorageTest, DuplicatingCopiesTheSketchPicturesAndPointsTheCopiesAtThem)
{
    auto source = FPStorage::createSaveSelectNewProjectWithName("Cottage");
    const SHImage red(1, 1, {SHPixel{255, 0, 0, 255}});
    const SHImage blue(1, 1, {SHPixel{0, 0, 255, 255}});
    // The pictures take numbers 0 and 1; the unused third, made next, takes 2.
    const std::string redName = *source->generateUniqueProjectImageNameAndCopySupportingImage(red);
    const std::string blueName = *source->generateUniqueProjectImageNameAndCopySupportingImage(blue);
    // An unused picture of the source is not copied; a sketch whose picture is gone keeps none.
    source->generateUniqueProjectImageNameAndCopySupportingImage(red);
    {
        FPBlock plan(nullptr);
        FPFloor& sketches = *plan.sketchFloor();
        // Blue is inserted first, so the sketch floor lists the blue sketch before the red one.
        for (const std::string& name : {blueName, redName})
            sketches.attemptToInsertSketchIntoFloor(std::make_shared<FPSketch>(CGRect{{0, 0}, {4, 3}}, &sketches, name));
        // The building floor's sketch comes first in floor order; its picture is not in the
        // documents folder.
        FPFloor& ground = *plan.buildingFloors().front();
        // The copy keeps this sketch but drops its picture name, since no such file exists in the
        // documents folder.
        ground.attemptToInsertSketchIntoFloor(std::make_shared<FPSketch>(CGRect{{0, 0}, {4, 3}}, &ground, "missing.png"));
        FPStorage::saveMenuSelectedProjectBlockWithDictionary(plan.dictionaryCopy());
    }
    const auto sourcePlan = *KTStorage::readPlistWithFilename(source->blockPlistFilename(), KTStorageDirectoryDocuments);
    const auto sourceImages = source->supportingImageFilenames();

    // Clears scheduled work left from the setup, so the ticks below can only run what the copy
    // schedules.
    SHScheduler::shared().removeAll();
    auto copy = FPStorage::createSaveNewProjectAsDuplicateOfProject(*source);
    const std::string id = copy->projectID();
    // Only pictures the plan uses are copied, numbered from 0 in the order the sketches are met:
    // blue first, then red; the unused third is left behind.
    EXPECT_EQ(copy->supportingImageFilenames(), (std::vector<std::string>{id + "_image_0.png", id + "_image_1.png"}));
    auto pixelOf = [](const std::string& name) {
        auto image = SHImage::imageWithContentsOfFile(*KTStorage::pathOfFilename(name, KTStorageDirectoryDocuments));
        // A missing or unreadable file reads as a default pixel, so the comparisons below fail
        // rather than crash.
        return image ? image->pixelAt(0, 0) : SHPixel{};
    };
    EXPECT_EQ(pixelOf(id + "_image_0.png"), (SHPixel{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(id + "_image_1.png"), (SHPixel{255, 0, 0, 255}));

    FPBlock copied(*KTStorage::readPlistWithFilename(copy->blockPlistFilename(), KTStorageDirectoryDocuments), nullptr);
    const auto& copiedSketches = copied.sketchFloor()->sketches();
    ASSERT_EQ(copiedSketches.size(), 2u);
    EXPECT_EQ(copiedSketches[0]->textureFilename(), id + "_image_0.png");
    EXPECT_EQ(copiedSketches[1]->textureFilename(), id + "_image_1.png");
    ASSERT_EQ(copied.buildingFloors().front()->sketches().size(), 1u);
    EXPECT_EQ(copied.buildingFloors().front()->sketches().front()->textureFilename(), std::nullopt);

    // The source keeps its plan and pictures.
    EXPECT_EQ(*KTStorage::readPlistWithFilename(source->blockPlistFilename(), KTStorageDirectoryDocuments), sourcePlan);
    EXPECT_EQ(source->supportingImageFilenames(), sourceImages);
    EXPECT_EQ(pixelOf(redName), (SHPixel{255, 0, 0, 255}));

    // The busy box belongs to the caller, which shows it before the copy starts (the home menu);
    // the copy schedules no box of its own to pop up after it has finished.
    SHScheduler::shared().tick(0);
    SHScheduler::shared().tick(0.02);
    EXPECT_FALSE(KTActivityIndicator::shared().isShowing());
}

TEST_F(FPStorageTest, RecordsEditedByHandLoseNoProjects)
{
    // Records edited by hand: a name that is a number, pictures that are not an array, an entry
    // that is not a record, a record without ProjectID, and a picture list with a number among its
    // names.
    writeList(R"(
        <dict><key>ProjectID</key><string>tessaly_id_1</string><key>ProjectName</key><integer>42</integer>
              <key>SupportingImageFilenames</key><string>not an array</string></dict>
        <string>not a record</string>
        <dict><key>ProjectName</key><string>No identifier</string></dict>
        <dict><key>ProjectID</key><string>tessaly_id_2</string><key>ProjectName</key><string>Fine</string>
              <key>SupportingImageFilenames</key><array><string>a.png</string><integer>3</integer></array></dict>)");
    std::vector<std::shared_ptr<FPProject>> projects;
    std::string out = captureStdout([&] { projects = FPStorage::readAndInitAllProjects(); });
    // Only records with a ProjectID make projects: the first and the last.
    ASSERT_EQ(projects.size(), 2u);
    // Fields of the wrong type fall back to empty values, and a missing date to the default date.
    EXPECT_EQ(projects[0]->projectName(), "");
    EXPECT_TRUE(projects[0]->supportingImageFilenames().empty());
    EXPECT_EQ(projects[0]->createdDate(), KTPlistDate{});
    // Entries in the picture list that are not strings are dropped, and the strings are kept.
    EXPECT_EQ(projects[1]->supportingImageFilenames(), std::vector<std::string>{"a.png"});
    EXPECT_NE(out.find("WARNING: Skipping a project record without a ProjectID"), std::string::npos);

    // Saving one project keeps every other record, unreadable ones included.
    projects[1]->setProjectName("Fine too", true);
    auto list = KTStorage::readPlistWithFilename("Projects.plist", KTStorageDirectoryDocuments);
    ASSERT_TRUE(list);
    // Four entries: the two projects read and the two records skipped.
    EXPECT_EQ(list->array("AllProjects")->size(), 4u);
}

TEST_F(FPStorageTest, AHostileImageNameInTheListCannotDeleteOutsideTheDocuments)
{
    std::string victim = home() + "/victim.txt";
    writeText(victim, "keep me");
    // A listed picture name that climbs out of the documents folder.
    writeList(R"(<dict><key>ProjectID</key><string>tessaly_id_3</string>
        <key>SupportingImageFilenames</key><array><string>../victim.txt</string></array></dict>)");
    auto project = FPStorage::readAndInitAllProjects().at(0);
    captureStdout([&] { FPStorage::deleteProjectAndAssociatedFiles(*project); });
    // The file outside is untouched, yet the project still leaves the list.
    EXPECT_EQ(readText(victim), "keep me");
    EXPECT_TRUE(listedIDs().empty());
}

TEST_F(FPStorageTest, NoSelectedProject)
{
    // Both calls only warn when no project is selected; the warnings have no newlines, so they run
    // together in the output.
    std::string out = captureStdout([] {
        EXPECT_FALSE(FPStorage::loadMenuSelectedProjectBlockDictionary());
        FPStorage::saveMenuSelectedProjectBlockWithDictionary(KTPlistDictionary());
    });
    EXPECT_EQ(out, "WARNING: No menu selected project exits - cannot load the block dictionary."
                   "WARNING: No menu selected project exits - cannot save the block dictionary.");
}

TEST_F(FPStorageTest, AnUnreadableListIsNeverOverwritten)
{
    // A list cut off mid-file cannot be parsed, so creating a project must not write a new list
    // over it.
    writeText(documentsPath("Projects.plist"), "<plist><dict><key>AllProjects</key><array>");
    captureStdout([] { FPStorage::createSaveSelectNewProjectWithName("New"); });
    EXPECT_EQ(readText(documentsPath("Projects.plist")), "<plist><dict><key>AllProjects</key><array>");
}

TEST_F(FPStorageTest, ItemDictionariesNamingNoItemClassLoadAsNone)
{
    KTPlistDictionary item;
    item.set("ClassString", "NoSuchItem");
    // An unknown ClassString and a null dictionary both give no object.
    EXPECT_EQ(FPStorage::loadFPObjectFromDictionary(&item, nullptr), nullptr);
    EXPECT_EQ(FPStorage::loadFPObjectFromDictionary(nullptr, nullptr), nullptr);
}
