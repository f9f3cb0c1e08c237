// The plan editor in the real program, started offscreen with its own home and driven by input
// scripts through the same event queue as real input.
#include "AppTestSupport.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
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
    std::string script = "wait 1\n";
    for (const MenuRow& row : device.rows) {
        const std::string shots = std::string("SHOTS/") + row.name;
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
        const std::string shots = home() + "/" + row.name;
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

} // namespace
