// Work is never lost to a stray key, an old file or a typed name: the real program, started
// offscreen with its own home (and its own Trash), driven as a person would.
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "AppTestSupport.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class NothingLost : public TestHome {
protected:
    // The desktop's data folder (and so its Trash) and the home folder are the test's own.
    std::vector<std::string> offscreen() const
    {
        return {"SDL_VIDEODRIVER=offscreen", "TESSALY_HOME=" + home(), "HOME=" + home(), "XDG_DATA_HOME=" + home() + "/data"};
    }
    std::string desktopTrash(const std::string& name = "") const { return home() + "/data/Trash/files" + (name.empty() ? "" : "/" + name); }
    std::string fixturePlan(const std::string& name) const { return std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/" + name; }

    // The script with SHOTS standing for this test's folder.
    std::string script(const std::string& text)
    {
        const std::string path = home() + "/script.txt";
        writeText(path, std::regex_replace(text, std::regex("SHOTS"), home()));
        return path;
    }
    ProgramRun run(const std::vector<std::string>& arguments)
    {
        ProgramRun run = runTessaly(arguments, offscreen(), 180);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;
        return run;
    }
    static std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        for (const auto& project : FPStorage::readAndInitAllProjects())
            names.push_back(project->projectID() + " " + project->projectName());
        return names;
    }
    static std::vector<std::string> roomNames(const KTPlistDictionary& plan)
    {
        std::vector<std::string> names;
        for (const KTPlistValue& room : *plan.array("BuildingFloors")->at(0).asDictionary()->array("Rooms"))
            names.push_back(*room.asDictionary()->string("Name"));
        return names;
    }
    void expectScreenshot(const std::string& name)
    {
        auto image = SHImage::imageWithContentsOfFile(home() + "/" + name + ".png");
        EXPECT_TRUE(image) << name;
    }
};

} // namespace

namespace {

// Return and the keypad's Enter on a delete sheet answer Cancel; the project goes only when its
// delete is tapped, and then to the desktop's Trash, from where it can be restored.
TEST_F(NothingLost, DeleteKeysAnswerCancelAndATapSendsTheProjectToTheTrash)
{
    FPStorage::createSaveSelectNewProjectWithName("Keep");
    FPStorage::createSaveSelectNewProjectWithName("Doomed"); // newest first: centred on the list
    ProgramRun ran = run({"--replay", script("tap 512 384\n"        // skips the opening
                                             "wait 0.8\n"
                                             "tap 512 522\n"        // Edit Existing Project
                                             "wait 1.2\n"
                                             "key backspace\n"
                                             "wait 0.4\n"
                                             "key return\n"
                                             "wait 0.4\n"
                                             "key backspace\n"
                                             "wait 0.4\n"
                                             "key kp_enter\n"
                                             "wait 0.4\n"
                                             "key backspace\n"
                                             "wait 0.4\n"
                                             "tap 512 409\n"        // Delete Project
                                             "wait 0.3\n"
                                             "screenshot SHOTS/trashed.png\n")});
    // Had a key deleted "Doomed", the tap would have taken "Keep".
    EXPECT_EQ(listed(), std::vector<std::string> {"tessaly_id_0 Keep"});
    EXPECT_TRUE(fs::exists(documentsPath("tessaly_id_0_block.plist")));
    EXPECT_FALSE(fs::exists(documentsPath("tessaly_id_1_block.plist")));
    EXPECT_TRUE(fs::exists(desktopTrash("tessaly_id_1_block.plist")));
    EXPECT_TRUE(fs::exists(home() + "/data/Trash/info/tessaly_id_1_block.plist.trashinfo"));
    expectScreenshot("trashed");
    EXPECT_EQ(ran.standardOutput.find("WARNING"), std::string::npos) << ran.standardOutput;
}

// A plan copied into the documents folder by hand is listed at start-up and a new project does
// not write over it.
TEST_F(NothingLost, AStrayPlanIsAdoptedAndSurvivesANewProject)
{
    const std::string stray = readText(fixturePlan("two-bedroom-flat.plist"));
    writeText(documentsPath("tessaly_id_0_block.plist"), stray);
    run({"--replay", script("tap 512 384\n"
                            "wait 0.8\n"
                            "tap 512 430\n" // New Project
                            "wait 1\n"
                            "text \"Fresh\"\n"
                            "key return\n"
                            "wait 2\n")});
    EXPECT_EQ(listed(), (std::vector<std::string> {"tessaly_id_1 Fresh", "tessaly_id_0 Recovered Plan"}));
    EXPECT_EQ(readText(documentsPath("tessaly_id_0_block.plist")), stray);
}

// "tessaly PLAN.plist" copies the plan in as a new project and opens it; a room renamed there with
// Return keeps one line, and the rename is one closed undo step.
TEST_F(NothingLost, APlanFileOpensAsANewProjectAndReturnEndsARename)
{
    const std::string plan = home() + "/Downloads/Flat Plan.plist";
    writeText(plan, readText(fixturePlan("two-bedroom-flat.plist")));
    run({plan, "--replay", script("wait 1.5\n"
                                  "tap 378 560\n" // LIVING
                                  "wait 0.6\n"
                                  "tap 151 431\n" // LABEL
                                  "wait 0.5\n"
                                  "tap 255 431\n" // RENAME
                                  "wait 0.5\n"
                                  "screenshot SHOTS/field-selected.png\n"
                                  "text \"Lou\"\n"
                                  "wait 0.2\n"
                                  "screenshot SHOTS/field-typing.png\n"
                                  "text \"nge\"\n"
                                  "key return\n"
                                  // The keyboard is put away: this reaches no name.
                                  "text \"x\"\n"
                                  "key ctrl+z\n"
                                  "key ctrl+shift+z\n"
                                  "wait 0.3\n")});
    EXPECT_EQ(listed(), std::vector<std::string> {"tessaly_id_0 Flat Plan"});
    EXPECT_EQ(readText(plan), readText(fixturePlan("two-bedroom-flat.plist"))) << "the plan given is only read";
    auto saved = KTStorage::readPlistAtFilePath(documentsPath("tessaly_id_0_block.plist"));
    ASSERT_TRUE(saved);
    auto original = KTStorage::readPlistAtFilePath(fixturePlan("two-bedroom-flat.plist"));
    std::vector<std::string> expected = roomNames(*original);
    std::replace(expected.begin(), expected.end(), std::string("LIVING"), std::string("Lounge"));
    EXPECT_EQ(roomNames(*saved), expected);
    expectScreenshot("field-selected");
    expectScreenshot("field-typing");
}

} // namespace
