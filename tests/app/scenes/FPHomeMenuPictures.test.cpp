/*
 * Renders each home menu screen offscreen at two view sizes and checks that its texts and pictures
 * stay inside the view and do not overlap. The fixture first creates three projects whose plan
 * files are overwritten with fixture plans. For each screen, a fresh FPHomeMenuScene is run for
 * three seconds, the screen's open action is applied, and one more second is run before rendering.
 * worldBox converts node boxes to world space, and visibleElements gathers those still showing.
 * Those boxes are checked against the view and against each other. The about screen checks only
 * its five blocks, and the edit screen also counts dark pixels in the central plan picture.
 */
#include "app/scenes/FPHomeMenuScene.hpp"

#include "app/AppManager.hpp"
#include "app/AppTestSupport.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPAboutNode.hpp"
#include "app/scenes/FPProjectPreview.hpp"
#include "app/scenes/FPProjectSlider.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTSprite.hpp"
#include "library/storage/KTStorage.hpp"
#include "rendering/SceneHostTestSupport.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHImage.hpp"
#include "ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Every screen of the home menu drawn offscreen as a user sees it, at the tablet size and at the
// phone idiom, and checked for what a person would notice: text cut by the edge of the view, text
// and pictures on top of each other, a plan picture missing. With TESSALY_HOME_SHOTS=DIR the
// pictures are also written there as PNG files, to look at.

namespace fs = std::filesystem;

namespace {

// name is used as the test-name suffix and in the PNG file names, phone selects the phone idiom
// through TESSALY_DEVICE, and view is both the director's view size and the render size.
struct Idiom {
    const char* name;
    bool phone;
    CGSize view;
};

// open runs on a scene that has already settled on the home screen, and moves it to the screen
// being checked.
struct Screen {
    const char* name;
    std::function<void(FPHomeMenuScene&)> open;
};

// Converts two opposite corners of the parent-space bounding box to world space and rebuilds the
// rectangle from their minimum and absolute differences, so a flipped axis still gives a positive
// size; corners mapping to (100, 50) and (60, 80) give origin (60, 50) and size (40, 30). Without
// a parent the local box is returned as is.
CGRect worldBox(const KTNode& node)
{
    CGRect box = node.boundingBox();
    const SHNode* parent = node.node()->parent();
    if (!parent)
        return box;
    CGPoint a = parent->convertToWorldSpace(box.origin);
    CGPoint b = parent->convertToWorldSpace({box.origin.x + box.size.width, box.origin.y + box.size.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// Strict comparisons mean boxes that only share an edge do not count: a spanning x 0 to 10 and b
// spanning x 10 to 20 fail at 10 < 10.
bool overlap(const CGRect& a, const CGRect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// What shows on the screen and may not collide: the menu's texts, and the central preview's name,
// dates and picture.
std::vector<std::pair<std::string, CGRect>> visibleElements(const FPHomeMenuScene& scene)
{
    std::vector<std::pair<std::string, CGRect>> shown;
    // Null nodes and nodes faded to an alpha of 0.01 or less are left out, so hidden labels on
    // other screens never count as clutter.
    auto add = [&](const std::string& name, const KTNode* node) {
        if (node && node->alpha() > 0.01)
            shown.emplace_back(name, worldBox(*node));
    };
    add("New Project", scene.topActionLabel().get());
    add("Edit Existing Project", scene.bottomActionLabel().get());
    add("BACK", scene.backLabel().get());
    add("ABOUT", scene.aboutLabel().get());
    add("new name", scene.projectNewNameLabel().get());
    add("GO", scene.createNewProjectLabel().get());
    add("RENAME", scene.renameProjectLabel().get());
    add("DUPLICATE", scene.duplicateProjectLabel().get());
    add("DELETE", scene.deleteProjectLabel().get());
    add("No existing projects", scene.noExistingProjectsLabel().get());
    add("logo", scene.logoSprite().get());
    // The slider and its central preview may be absent, and then only the menu's own elements are
    // gathered.
    if (scene.projectSlider())
        if (auto central = scene.projectSlider()->centralProjectPreview()) {
            add("name", central->nameLabel().get());
            add("created", central->createdDateLabel().get());
            add("modified", central->modifiedDateLabel().get());
            add("picture", central->pictureSprite().get());
        }
    return shown;
}

class HomeMenuPictures : public AppSceneTest, public ::testing::WithParamInterface<Idiom> {
protected:
    // The new screen leaves the keyboard up, and it is hidden before the base fixture tears down.
    void TearDown() override
    {
        AppManager::sharedInstance().keyInput().hideKeyboardIfShowing();
        AppSceneTest::TearDown();
    }
    // Steps in frames of a thirtieth of a second, so three seconds is about ninety frames.
    static void run(double seconds)
    {
        for (double t = 0; t < seconds; t += 1.0 / 30)
            frame(1.0 / 30);
    }
    // Creates, saves and selects a project, then overwrites its block plist in the documents
    // directory with a fixture plan, so its preview has a real plan to draw.
    static void createProject(const std::string& name, const std::string& fixture)
    {
        auto project = FPStorage::createSaveSelectNewProjectWithName(name);
        fs::copy_file(std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/" + fixture,
                      *KTStorage::pathOfFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments),
                      fs::copy_options::overwrite_existing);
    }
};

// Taps the world-space centre of the node, passing the same point as both tap positions.
void tapCentre(FPHomeMenuScene& scene, const KTNode& node)
{
    CGRect box = worldBox(node);
    CGPoint centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    scene.singleTapOneFingerAtScreenPoint(centre, centre);
}

TEST_P(HomeMenuPictures, EveryScreenShowsWholeAndUncluttered)
{
    const Idiom& idiom = GetParam();
    // Rendering needs an offscreen GL context, and the test stops without one.
    ASSERT_TRUE(ensureOffscreenGL());
    ScopedEnvironment environment;
    if (idiom.phone)
        environment.set("TESSALY_DEVICE", "phone");
    // The same width and height are later passed to renderNode, so pixel coordinates in the image
    // line up with world coordinates.
    SHDirector::sharedDirector().setViewSize(idiom.view, 1);
    createProject("Granny Flat", "two-bedroom-flat.plist");
    createProject("Farmhouse", "l-shaped-house.plist");
    createProject("City Flat", "two-bedroom-flat.plist");
    // createSaveSelectNewProjectWithName leaves the last project selected, and this clears it so
    // the menu starts with no selection.
    AppManager::sharedInstance().setMenuSelectedProject(nullptr);

    const std::vector<Screen> screens = {
        {"home", [](FPHomeMenuScene&) {}},
        {"new",
         [](FPHomeMenuScene& scene) {
             tapCentre(scene, *scene.topActionLabel());
             AppManager::sharedInstance().keyInput().insertText("Beach House");
         }},
        {"edit", [](FPHomeMenuScene& scene) { tapCentre(scene, *scene.bottomActionLabel()); }},
        {"about", [](FPHomeMenuScene& scene) { tapCentre(scene, *scene.aboutLabel()); }},
    };
    // Unset means no files are written, and the checks still run.
    const char* shots = std::getenv("TESSALY_HOME_SHOTS");
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // Hides any keyboard the previous screen left up, so each screen starts the same way.
        AppManager::sharedInstance().keyInput().hideKeyboardIfShowing();
        // A new scene for each screen keeps one screen's state from carrying into the next, and
        // the three seconds of frames let the intro end.
        auto scene = FPScene::create<FPHomeMenuScene>();
        SHDirector::sharedDirector().runWithScene(scene);
        run(3.0);
        screen.open(*scene);
        run(1.0);

        auto image = renderNode(*scene, static_cast<int>(idiom.view.width), static_cast<int>(idiom.view.height));
        ASSERT_TRUE(image);
        // For example home-edit-phone.png in the given directory.
        if (shots)
            image->writePNGToFile(std::string(shots) + "/home-" + screen.name + "-" + idiom.name + ".png");

        // The about page covers the menu, so only its five blocks are checked, and only
        // vertically, before moving to the next screen.
        if (std::string(screen.name) == "about") {
            ASSERT_TRUE(scene->aboutNode());
            for (std::int64_t i = 0; i < 5; ++i) {
                CGRect box = worldBox(*scene->aboutNode()->aboutElementAtIndex(i));
                EXPECT_GE(box.origin.y, 0) << i;
                EXPECT_LE(box.origin.y + box.size.height, idiom.view.height) << i;
            }
            continue;
        }
        auto shown = visibleElements(*scene);
        // Half a point of slack absorbs rounding in the world-space conversion.
        for (const auto& [name, box] : shown) {
            EXPECT_GE(box.origin.x, -0.5) << name << " is cut at the left";
            EXPECT_GE(box.origin.y, -0.5) << name << " is cut at the bottom";
            EXPECT_LE(box.origin.x + box.size.width, idiom.view.width + 0.5) << name << " is cut at the right";
            EXPECT_LE(box.origin.y + box.size.height, idiom.view.height + 0.5) << name << " is cut at the top";
        }
        // The picture behind the logo on the home screen lies under it by design, but whole.
        if (scene->plansSprite()->alpha() > 0.01) {
            CGRect box = worldBox(*scene->plansSprite());
            EXPECT_GE(box.origin.y + 0.5, 0);
            EXPECT_GE(box.origin.x + 0.5, 0);
            EXPECT_LE(box.origin.y + box.size.height, idiom.view.height + 0.5) << "the picture is cut at the top";
        }
        // Each unordered pair is checked once, so six shown elements give fifteen overlap checks.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i].second, shown[j].second)) << shown[i].first << " covers " << shown[j].first;

        if (std::string(screen.name) == "edit") {
            auto central = scene->projectSlider()->centralProjectPreview();
            ASSERT_TRUE(central);
            // City Flat was created last, and the list shows the newest first, so it is central
            // when the edit screen opens.
            EXPECT_EQ(central->project()->projectName(), "City Flat");
            for (const auto& preview : scene->projectSlider()->projectPreviews())
                EXPECT_TRUE(preview->pictureSprite()) << preview->project()->projectName() << " has no picture";
            // The picture is drawn: its middle is not the page's white everywhere.
            CGRect box = worldBox(*central->pictureSprite());
            // Samples every second pixel in both directions inside the picture's box, counting
            // pixels whose three channels are all below 100; a 200 by 150 box gives 100 times 75
            // samples, and more than ten must be dark.
            int dark = 0;
            for (int x = int(box.origin.x); x < int(box.origin.x + box.size.width); x += 2)
                for (int y = int(box.origin.y); y < int(box.origin.y + box.size.height); y += 2) {
                    SHPixel p = pixelAtPoint(*image, x, y);
                    dark += p.r < 100 && p.g < 100 && p.b < 100;
                }
            EXPECT_GT(dark, 10);
        }
    }
}

// Makes two instances whose names end in tablet and phone, taken from the Idiom name.
INSTANTIATE_TEST_SUITE_P(TabletAndPhone, HomeMenuPictures,
                         ::testing::Values(Idiom{"tablet", false, {1024, 768}}, Idiom{"phone", true, {667, 375}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
