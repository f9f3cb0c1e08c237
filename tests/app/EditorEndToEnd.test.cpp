// The plan editor in the real program, started offscreen with its own home and driven by input
// scripts through the same event queue as real input.
#include "AppTestSupport.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

class EditorEndToEnd : public TestHome {
protected:
    std::vector<std::string> offscreen() const { return {"SDL_VIDEODRIVER=offscreen", "TESSALY_HOME=" + home()}; }

    // The script with SHOTS standing for this test's folder.
    std::string scriptFrom(const std::string& text)
    {
        const std::string path = home() + "/script.txt";
        writeText(path, std::regex_replace(text, std::regex("SHOTS"), home()));
        return path;
    }
    std::string fixture(const std::string& name) { return readText(std::string(TESSALY_TEST_FIXTURES_DIR) + "/replay/" + name); }

    std::optional<KTPlistDictionary> savedPlan() { return KTStorage::readPlistAtFilePath(documentsPath("tessaly_id_0_block.plist")); }

    static const KTPlistArray& roomsOf(const KTPlistDictionary& plan)
    {
        return *plan.array("BuildingFloors")->at(0).asDictionary()->array("Rooms");
    }
    static std::size_t countOf(const KTPlistDictionary& room, const char* list) { return room.array(list)->size(); }
    static std::string nameOf(const KTPlistDictionary& room) { return *room.string("Name"); }
};

// Two rooms dragged out, one moved against the other (one shared wall), a stretch, a door and a
// bed, a rename typed on the keyboard, three undos and a redo, a room deleted after the question,
// and the way back to the projects: the plan file holds exactly what is left.
TEST_F(EditorEndToEnd, AFurnishedPlanIsDrawnUndoneInPartAndSavedOnLeaving)
{
    const std::string script = scriptFrom(fixture("furnish-and-leave.txt"));
    ProgramRun run = runTessaly({"--project", "Replay House", "--replay", script}, offscreen(), 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("WARNING"), std::string::npos) << run.standardOutput;

    auto plan = savedPlan();
    ASSERT_TRUE(plan);
    const KTPlistArray& rooms = roomsOf(*plan);
    ASSERT_EQ(rooms.size(), 1u);
    const KTPlistDictionary& bedroom = *rooms.at(0).asDictionary();
    // The rename was undone, then the bed, then the door, which the redo brought back.
    EXPECT_EQ(nameOf(bedroom), "BED 1");
    EXPECT_EQ(countOf(bedroom, "Openings"), 1u);
    EXPECT_EQ(countOf(bedroom, "Fitouts"), 0u);
    // The stretch stayed: the corner went up and to the left, so the room is no longer square.
    EXPECT_EQ(bedroom.dictionary("Polygon")->array("PolygonVertices")->size(), 4u);

    // Each step was on the screen as it happened.
    for (const char* shot : {"20-stretched", "21-renamed", "22-undone", "23-sheet", "24-deleted"}) {
        SCOPED_TRACE(shot);
        auto image = SHImage::imageWithContentsOfFile(home() + "/" + shot + ".png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelsWide(), 1024);
    }
    // The delete sheet dims the plan and shows its white box in the middle.
    auto sheet = SHImage::imageWithContentsOfFile(home() + "/23-sheet.png");
    ASSERT_TRUE(sheet);
    // (Pixels from the top left.)
    EXPECT_GT(sheet->pixelAt(312, 285).r, 240) << "the sheet";
    EXPECT_LT(sheet->pixelAt(900, 650).r, 200) << "the dimmed plan";
}

// The desktop's own ways in: the wheel zooms, a right click hides the buttons (and brings them
// back), Escape lets go of the selection, Ctrl+Z takes the room away again, and Ctrl+Q saves.
TEST_F(EditorEndToEnd, WheelRightClickEscapeAndUndoFromTheKeyboard)
{
    const std::string script = scriptFrom("tap 512 733\n"
                                          "wait 0.5\n"
                                          "drag 607 287 400 450 12\n"
                                          "wait 0.3\n"
                                          "screenshot SHOTS/selected.png\n"
                                          "key escape\n"
                                          "wait 0.3\n"
                                          "screenshot SHOTS/unselected.png\n"
                                          "wheel 545 305 6\n"
                                          "wait 0.5\n"
                                          "screenshot SHOTS/zoomed.png\n"
                                          "rightclick 900 650\n"
                                          "wait 0.5\n"
                                          "screenshot SHOTS/buttonless.png\n"
                                          "rightclick 900 650\n"
                                          "wait 0.5\n"
                                          "key ctrl+z\n"
                                          "wait 0.5\n"
                                          "screenshot SHOTS/undone.png\n"
                                          "key ctrl+q\n");
    ProgramRun run = runTessaly({"--project", "Desk", "--replay", script}, offscreen(), 90);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;

    auto shot = [&](const char* name) {
        auto image = SHImage::imageWithContentsOfFile(home() + "/" + name + ".png");
        EXPECT_TRUE(image) << name;
        return image;
    };
    // Screen points from the top left. The room lies from (390, 170) to (680, 460), its fill a pale
    // blue when selected and white when not, its walls black.
    auto pixel = [](const std::shared_ptr<SHImage>& image, int x, int y) { return image->pixelAt(x, y); };
    const SHPixel white {255, 255, 255, 255};
    auto selected = shot("selected"), unselected = shot("unselected"), zoomed = shot("zoomed"),
         buttonless = shot("buttonless"), undone = shot("undone");
    ASSERT_TRUE(selected && unselected && zoomed && buttonless && undone);
    EXPECT_LT(pixel(selected, 430, 420).r, 240) << "the new room, selected";
    EXPECT_EQ(pixel(unselected, 430, 420), white) << "unselected by Escape";
    EXPECT_LT(pixel(unselected, 395, 300).r, 60) << "its left wall";
    // Zoomed about the pointer: the room grew around it, and where its wall was is now inside it.
    EXPECT_EQ(pixel(zoomed, 430, 420), white);
    EXPECT_EQ(pixel(zoomed, 395, 300), white) << "the wall moved outwards";
    // The MENU button's white face, then only the plan's ground where it was.
    EXPECT_EQ(pixel(unselected, 30, 35), white);
    EXPECT_NE(pixel(buttonless, 30, 35), white);
    EXPECT_NE(pixel(undone, 430, 420), white) << "the room is gone";

    auto plan = savedPlan();
    ASSERT_TRUE(plan);
    EXPECT_TRUE(roomsOf(*plan).empty());
}

// The way in and out through the home menu: a project created by name opens the editor, the
// editor leads back, and the project is renamed, duplicated, and its duplicate deleted.
TEST_F(EditorEndToEnd, AProjectIsMadeOpenedLeftRenamedDuplicatedAndItsDuplicateDeleted)
{
    const std::string script = scriptFrom("wait 3\n"
                                          "tap 512 430\n"          // New Project
                                          "wait 1\n"
                                          "text \"Barn\"\n"
                                          "key return\n"
                                          "wait 2\n"
                                          "screenshot SHOTS/editor.png\n"
                                          "tap 70 35\n"            // MENU
                                          "wait 0.6\n"
                                          "tap 211 35\n"           // PROJECTS: back to the home menu
                                          "wait 2.5\n"
                                          "tap 512 522\n"          // Edit Existing Project
                                          "wait 1.5\n"
                                          "tap 287 646\n"          // RENAME
                                          "wait 0.8\n"
                                          "key backspace\nkey backspace\nkey backspace\nkey backspace\n"
                                          "text \"Shed\"\n"
                                          "key return\n"
                                          "wait 0.8\n"
                                          "tap 511 646\n"          // DUPLICATE
                                          "wait 2\n"
                                          "tap 729 646\n"          // DELETE the duplicate, centred now
                                          "wait 0.8\n"
                                          "screenshot SHOTS/sheet.png\n"
                                          "tap 512 409\n"          // Delete Project
                                          "wait 1\n");
    ProgramRun run = runTessaly({"--replay", script}, offscreen(), 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    // The editor showed its buttons over the new plan.
    auto editor = SHImage::imageWithContentsOfFile(home() + "/editor.png");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->pixelAt(30, 35), (SHPixel {255, 255, 255, 255})) << "the MENU button";
    const std::string list = readText(documentsPath("Projects.plist"));
    EXPECT_NE(list.find("<string>Shed</string>"), std::string::npos) << list;
    EXPECT_EQ(list.find("Shed 2"), std::string::npos) << list;
    EXPECT_EQ(list.find("Barn"), std::string::npos) << list;
}

// Pictures dropped onto the window: on the home menu a new project named after the file opens with
// the picture to trace; in the editor a second picture lands where it was let go. Both are in the
// plan written on the way out, and a file that is no picture is refused without a change.
TEST_F(EditorEndToEnd, PicturesDroppedOntoTheMenuAndTheEditorBecomeSketches)
{
    std::vector<SHPixel> pixels(200 * 100, SHPixel{40, 90, 160, 255});
    ASSERT_TRUE(SHImage(200, 100, pixels).writePNGToFile(home() + "/Garden Sketch.png"));
    ASSERT_TRUE(SHImage(100, 200, pixels).writePNGToFile(home() + "/second.png"));
    writeText(home() + "/notes.png", "not a picture");
    const std::string script = scriptFrom("wait 3\n"
                                          "drop \"SHOTS/Garden Sketch.png\" 512 384\n"
                                          "wait 2.5\n"
                                          "drop SHOTS/second.png 800 600\n"
                                          "wait 1\n"
                                          "drop SHOTS/notes.png 300 300\n"
                                          "wait 0.5\n"
                                          "screenshot SHOTS/refused.png\n"
                                          "key return\n"          // OK
                                          "wait 0.5\n"
                                          "screenshot SHOTS/traced.png\n"
                                          "tap 70 35\n"           // MENU
                                          "wait 0.6\n"
                                          "tap 211 35\n"          // PROJECTS
                                          "wait 2\n");
    ProgramRun run = runTessaly({"--replay", script}, offscreen(), 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    const std::string list = readText(documentsPath("Projects.plist"));
    EXPECT_NE(list.find("<string>Garden Sketch</string>"), std::string::npos) << list;
    auto plan = savedPlan();
    ASSERT_TRUE(plan);
    const KTPlistArray& sketches = *plan->dictionary("SketchFloor")->array("Sketches");
    ASSERT_EQ(sketches.size(), 2u);
    // The refusal showed over the editor (its dimmed backdrop covers the buttons).
    auto refused = SHImage::imageWithContentsOfFile(home() + "/refused.png");
    auto traced = SHImage::imageWithContentsOfFile(home() + "/traced.png");
    ASSERT_TRUE(refused && traced);
    EXPECT_NE(refused->pixelAt(30, 35), traced->pixelAt(30, 35));
}

// ---- Menus that follow the selected item ------------------------------------------------------------
// Each row makes an item, taps one of its menu's toggles, then UNDO, and the buttons on offer are
// written before, after the tap and after the undo ("buttons" of the input scripts). The row says
// which button's text changes and which button is offered only in one of the two states.

struct ShownButton {
    int state = 0;
    std::string text;
};

std::map<std::int64_t, ShownButton> shownButtons(const std::string& path)
{
    std::map<std::int64_t, ShownButton> shown;
    std::istringstream in(TestHome::readText(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::int64_t id = 0;
        ShownButton button;
        double x = 0, y = 0;
        fields >> id >> button.state >> x >> y;
        std::getline(fields >> std::ws, button.text);
        shown[id] = button;
    }
    return shown;
}

struct MenuRow {
    const char* name;
    const char* make;        // script lines that make the item and leave it selected
    const char* tap;         // "X Y" of the toggle
    std::int64_t toggle;     // the toggle's ID
    const char* before;      // its text before the tap, and after the undo
    const char* after;       // its text after the tap
    std::int64_t offered;    // a button offered only before the tap (0: none)
};

struct MenuDevice {
    const char* device;
    const char* undo; // "X Y" of UNDO
    const char* deselect;
    std::vector<MenuRow> rows;
};

class EditorMenus : public EditorEndToEnd, public ::testing::WithParamInterface<MenuDevice> {};

TEST_P(EditorMenus, ATogglesTextAndOfferFollowTheItemAndItsUndo)
{
    const MenuDevice& device = GetParam();
    // No wait first: the script starts once the new project's editor is up. The files go to a
    // folder that the script makes.
    std::string script;
    for (const MenuRow& row : device.rows) {
        const std::string shots = std::string("SHOTS/menus/") + row.name;
        script += std::string(row.make) + "wait 0.6\nbuttons " + shots + "-before.txt\n";
        script += std::string("tap ") + row.tap + "\nwait 0.6\nbuttons " + shots + "-after.txt\nscreenshot " + shots + ".png\n";
        script += std::string("tap ") + device.undo + "\nwait 0.6\nbuttons " + shots + "-undone.txt\n";
        script += std::string("tap ") + device.deselect + "\nwait 0.5\n";
    }
    std::vector<std::string> settings = offscreen();
    settings.push_back(std::string("TESSALY_DEVICE=") + device.device);
    ProgramRun run = runTessaly({"--new-project", "--replay", scriptFrom(script)}, settings, 240);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput.find("WARNING"), std::string::npos) << run.standardOutput;

    for (const MenuRow& row : device.rows) {
        SCOPED_TRACE(row.name);
        const std::string shots = home() + "/menus/" + row.name;
        auto before = shownButtons(shots + "-before.txt"), after = shownButtons(shots + "-after.txt"),
             undone = shownButtons(shots + "-undone.txt");
        ASSERT_TRUE(before.count(row.toggle) && after.count(row.toggle) && undone.count(row.toggle));
        EXPECT_EQ(before[row.toggle].text, row.before);
        EXPECT_EQ(after[row.toggle].text, row.after);
        EXPECT_EQ(undone[row.toggle].text, row.before);
        if (row.offered) {
            EXPECT_TRUE(before.count(row.offered));
            EXPECT_FALSE(after.count(row.offered));
            EXPECT_TRUE(undone.count(row.offered));
        }
        EXPECT_TRUE(after.count(1500) && undone.count(1501)) << "UNDO, then REDO, are on offer";
        EXPECT_TRUE(SHImage::imageWithContentsOfFile(shots + ".png"));
    }
}

// Tablet points, from the top left.
const MenuDevice kTablet {
    "tablet", "976 384", "900 650",
    {
        {"room-surface", "tap 512 733\nwait 0.6\ndrag 319 383 450 400 12\n", "56 480", 1006, "Surface: Tiled",
         "Surface: White", 0},
        {"room-name", "tap 490 340\nwait 0.5\ntap 152 432\n", "352 384", 1701, "HIDE NAME", "SHOW NAME", 1702},
        {"box-fill", "tap 953 733\nwait 0.6\ndrag 320 288 300 620 12\n", "56 384", 50005, "NO FILL", "FILL", 50006},
        {"box-snap", "tap 300 620\n", "152 576", 50008, "SNAP OFF", "SNAP ON", 0},
        {"circle-fill", "tap 953 733\nwait 0.6\ndrag 608 288 750 150 12\n", "56 384", 60004, "NO FILL", "FILL", 60005},
        {"line-arrow", "tap 953 733\nwait 0.6\ndrag 320 384 650 560 12\n", "152 432", 70005, "ADD FRONT ARROW",
         "REMOVE FRONT ARROW", 0},
        {"text-snap", "tap 953 733\nwait 0.6\ndrag 320 480 250 200 12\nwait 0.6\nkey escape\nwait 0.5\ntap 250 200\n",
         "152 432", 80004, "SNAP OFF", "SNAP ON", 0},
        {"fitout-snap", "tap 70 733\nwait 0.6\ntap 272 128\nwait 0.6\ndrag 416 336 620 160 12\n", "56 480", 29005,
         "SNAP OFF", "SNAP ON", 0},
    }};

// Phone points (667 by 375).
const MenuDevice kPhone {"phone", "635 188", "560 300",
                         {
                             {"room-surface", "tap 334 353\nwait 0.6\ndrag 206 188 300 200 12\n", "36 252", 1006,
                              "Surface: Tiled", "Surface: White", 0},
                             {"room-name", "tap 300 190\nwait 0.5\ntap 100 220\n", "232 188", 1701, "HIDE NAME",
                              "SHOW NAME", 1702},
                             {"box-fill", "tap 623 353\nwait 0.6\ndrag 206 124 480 110 12\n", "36 188", 50005, "NO FILL",
                              "FILL", 50006},
                         }};

INSTANTIATE_TEST_SUITE_P(Devices, EditorMenus, ::testing::Values(kTablet, kPhone),
                         [](const ::testing::TestParamInfo<MenuDevice>& info) { return std::string(info.param.device); });

// ---- Plan files that did not load whole, and a folder that cannot be written ----------------------------------------

// Scripts at tablet size. The editor opens on the project; an alert shows over it.
constexpr const char* kLookAndLeave = "wait 2.5\n"
                                      "screenshot SHOTS/alert.png\n"
                                      "key return\n"           // OK
                                      "wait 0.5\n";
constexpr const char* kAddARoomAndQuit = "wait 2.5\n"
                                         "key return\n"        // OK
                                         "wait 0.3\n"
                                         "tap 512 733\n"       // the rooms
                                         "wait 0.5\n"
                                         "drag 607 287 250 450 12\n"
                                         "wait 0.5\n"
                                         "key ctrl+q\n";
constexpr const char* kOpenFromTheHomeMenu = "wait 3\n"
                                             "tap 512 522\n"   // Edit Existing Project
                                             "wait 1.5\n"
                                             "tap 512 440\n"   // the project
                                             "wait 2\n"
                                             "screenshot SHOTS/opened.png\n";

// One project, "House" (tessaly_id_0), in the library, with a plan file of the test's choosing.
class PlanFilesEndToEnd : public EditorEndToEnd {
protected:
    std::string planPath() const { return documentsPath("tessaly_id_0_block.plist"); }
    void makeProjectWithPlanFile(const std::string& bytes)
    {
        KTPlistDictionary record;
        record.set("ProjectID", "tessaly_id_0");
        record.set("ProjectName", "House");
        record.set("SupportingImageFilenames", KTPlistArray());
        record.set("CreatedDate", KTPlistDate(std::chrono::seconds(1790000000)));
        record.set("ModifiedDate", KTPlistDate(std::chrono::seconds(1790000000)));
        KTPlistDictionary list, userData;
        list.set("AllProjects", KTPlistArray {KTPlistValue(record)});
        userData.set("AppIncrementer", 1);
        ASSERT_TRUE(KTStorage::writePlistToFilePath(documentsPath("Projects.plist"), list));
        ASSERT_TRUE(KTStorage::writePlistToFilePath(documentsPath("UserData.plist"), userData));
        writeText(planPath(), bytes);
    }
    // A plan of one small room far from where new rooms are dropped, and, when asked, one room of
    // more corners than a plan takes.
    static std::string planText(bool withRoomOverTheCornerLimit)
    {
        auto room = [](const std::string& name, std::vector<std::pair<double, double>> corners) {
            KTPlistArray vertices;
            for (auto [x, y] : corners) {
                KTPlistDictionary v;
                v.set("x", x);
                v.set("y", y);
                vertices.emplace_back(std::move(v));
            }
            KTPlistDictionary polygon, entry;
            polygon.set("PolygonVertices", std::move(vertices));
            entry.set("ClassString", "FPRoom");
            entry.set("Name", name);
            entry.set("Polygon", std::move(polygon));
            return KTPlistValue(std::move(entry));
        };
        KTPlistArray rooms {room("KEEP", {{100, 100}, {101.5, 100}, {101.5, 101.5}, {100, 101.5}})};
        if (withRoomOverTheCornerLimit) {
            std::vector<std::pair<double, double>> round;
            for (int i = 0; i < 2000; ++i)
                round.emplace_back(150 + 5 * std::cos(i * 2 * std::numbers::pi / 2000), 5 * std::sin(i * 2 * std::numbers::pi / 2000));
            rooms.push_back(room("ROUND", round));
        }
        KTPlistDictionary floor, plan;
        floor.set("Rooms", std::move(rooms));
        plan.set("BuildingFloors", KTPlistArray {KTPlistValue(std::move(floor))});
        return KTPlistXML::serialize(KTPlistValue(plan));
    }
    std::size_t roomsInSavedPlan()
    {
        auto plan = savedPlan();
        return plan ? roomsOf(*plan).size() : 0;
    }
    // Whether the screenshot shows an alert: a white box in the middle of a dimmed editor.
    bool showsAlert(const std::string& shot)
    {
        auto image = SHImage::imageWithContentsOfFile(home() + "/" + shot);
        return image && image->pixelAt(512, 384).r > 240 && image->pixelAt(1000, 740).r < 200;
    }
};

// A plan of which the loader leaves a room out: opened and left, the file is not touched and the
// editor said what was left out; opened, changed and left, the file is kept whole beside the
// plan written.
TEST_F(PlanFilesEndToEnd, APlanOpenedIncompleteIsLeftAloneUntilChangedThenKeptWhole)
{
    const std::string original = planText(true);
    makeProjectWithPlanFile(original);
    ProgramRun look = runTessaly({"--project", "House", "--replay", scriptFrom(kLookAndLeave)}, offscreen(), 120);
    ASSERT_FALSE(look.timedOut);
    ASSERT_EQ(look.exitStatus, 0) << look.standardError;
    EXPECT_NE(look.standardOutput.find("WARNING: Dropped FPRoom 'ROUND' on FLOOR 1 while loading - 2000 corners"),
              std::string::npos) << look.standardOutput;
    EXPECT_TRUE(showsAlert("alert.png"));
    EXPECT_EQ(readText(planPath()), original);
    EXPECT_FALSE(KTStorage::fileExistsAtPath(planPath() + ".original"));

    ProgramRun edit = runTessaly({"--project", "House", "--replay", scriptFrom(kAddARoomAndQuit)}, offscreen(), 120);
    ASSERT_FALSE(edit.timedOut);
    ASSERT_EQ(edit.exitStatus, 0) << edit.standardError;
    EXPECT_EQ(readText(planPath() + ".original"), original);
    EXPECT_EQ(roomsInSavedPlan(), 2u);
}

// A plan file that cannot be read: the editor says so (opened from the home menu as from the
// command line) and names the file kept; every unreadable file is kept under a name of its own,
// so a second one does not stop the plan from being saved.
TEST_F(PlanFilesEndToEnd, UnreadablePlansAreNamedInTheEditorAndEachIsKeptAside)
{
    const std::string first = "<plist><dict><key>BuildingFloors</key><array>";
    makeProjectWithPlanFile(first);
    ProgramRun fromMenu = runTessaly({"--replay", scriptFrom(kOpenFromTheHomeMenu + std::string(kAddARoomAndQuit))},
                                     offscreen(), 120);
    ASSERT_FALSE(fromMenu.timedOut);
    ASSERT_EQ(fromMenu.exitStatus, 0) << fromMenu.standardError;
    EXPECT_TRUE(showsAlert("opened.png"));
    EXPECT_EQ(readText(planPath() + ".unreadable"), first);
    EXPECT_EQ(roomsInSavedPlan(), 1u);

    const std::string second = "not a plan at all";
    writeText(planPath(), second);
    ProgramRun again = runTessaly({"--project", "House", "--replay", scriptFrom(kAddARoomAndQuit)}, offscreen(), 120);
    ASSERT_FALSE(again.timedOut);
    ASSERT_EQ(again.exitStatus, 0) << again.standardError;
    EXPECT_EQ(readText(planPath() + ".unreadable"), first);
    EXPECT_EQ(readText(planPath() + ".2.unreadable"), second);
    EXPECT_EQ(roomsInSavedPlan(), 1u);
}

// Makes the folder refuse new files and renames: by its mode, and where that does not hold (the
// tests run as root), by the immutable flag. Answers whether it now refuses them.
bool makeFolderUnwritable(const std::string& folder)
{
    auto refuses = [&folder] {
        const std::string probe = folder + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    };
    ::chmod(folder.c_str(), 0555);
    if (refuses())
        return true;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    return refuses();
}

void makeFolderWritable(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    ::chmod(folder.c_str(), 0755);
}

// Changes that cannot be written (a folder that takes no files): quitting asks instead of
// dropping them; Cancel stays, and only "Quit Without Saving" quits without them.
TEST_F(PlanFilesEndToEnd, QuittingWithChangesThatCannotBeWrittenAsksFirst)
{
    makeProjectWithPlanFile(planText(false));
    const std::string before = readText(planPath());
    if (!makeFolderUnwritable(documentsPath())) {
        makeFolderWritable(documentsPath());
        GTEST_SKIP() << "no way to make a folder refuse files here";
    }
    const std::string script = scriptFrom("wait 2.5\n"
                                          "tap 512 733\n"      // the rooms
                                          "wait 0.5\n"
                                          "drag 607 287 250 450 12\n"
                                          "wait 2\n"
                                          "screenshot SHOTS/cannot-save.png\n"
                                          "key return\n"       // OK
                                          "wait 0.3\n"
                                          "key ctrl+q\n"
                                          "wait 0.5\n"
                                          "screenshot SHOTS/question.png\n"
                                          "key escape\n"       // Cancel
                                          "wait 0.5\n"
                                          "screenshot SHOTS/stayed.png\n"
                                          "key ctrl+q\n"
                                          "wait 0.5\n"
                                          "tap 512 511\n"      // Quit Without Saving
                                          "wait 1\n"
                                          "screenshot SHOTS/after.png\n");
    ProgramRun run = runTessaly({"--project", "House", "--replay", script}, offscreen(), 120);
    makeFolderWritable(documentsPath());
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_TRUE(showsAlert("cannot-save.png"));
    EXPECT_TRUE(showsAlert("question.png"));
    EXPECT_FALSE(showsAlert("stayed.png"));
    EXPECT_FALSE(KTStorage::fileExistsAtPath(home() + "/after.png")) << "quit at the answer";
    EXPECT_EQ(readText(planPath()), before);
}

} // namespace
