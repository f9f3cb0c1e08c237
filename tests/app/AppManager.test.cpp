/*
 * Tests AppManager's stored settings: hints and units are written to user defaults only when they
 * change, and stored values count only when they are numbers. A units change must reach the
 * current scene. Further tests cover the warning for opening a project without an editor and the
 * save-and-close flag that reads true once. Each test begins in a fresh home from AppSceneTest, so
 * the defaults file is absent at the start and its existence shows whether anything was written.
 */
#include "app/AppManager.hpp"

#include "app/scenes/FPScene.hpp"
#include "AppTestSupport.hpp"
#include "library/device/KTDevice.hpp"
#include "library/storage/KTUserDefaults.hpp"
#include "ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using AppManagerTest = AppSceneTest;

// This must be the key AppManager reads; otherwise the reads below see only the missing case.
std::string hintsKey() { return KTDevice::bundleIdentifier() + ".HintsDisabled"; }

TEST_F(AppManagerTest, SettingHintsToTheirCurrentValueWritesNothing)
{
    AppManager& manager = AppManager::sharedInstance();
    bool current = manager.hintsDisabled();
    // Setting the value the manager already has must not create the defaults file.
    manager.setHintsDisabled(current);
    EXPECT_FALSE(std::filesystem::exists(KTDevice::userDefaultsFilePath())) << "no write for an unchanged value";

    // Toggling then setting back checks that both directions reach the stored value.
    manager.toggleHintsDisabled();
    ASSERT_TRUE(std::filesystem::exists(KTDevice::userDefaultsFilePath()));
    EXPECT_EQ(AppManager::readHintsDisabledFromDefaults(), !current);
    manager.setHintsDisabled(current);
    EXPECT_EQ(AppManager::readHintsDisabledFromDefaults(), current);
}

TEST_F(AppManagerTest, StoredHintsValueReadsAsItsBooleanMeaningOnlyWhenANumber)
{
    KTUserDefaults& defaults = KTUserDefaults::standard();
    EXPECT_FALSE(AppManager::readHintsDisabledFromDefaults()) << "missing reads as false";
    // A stored string is ignored even when its text means yes; only a boolean or a number counts,
    // and 0 and 1 read as their truth values.
    defaults.setValue(hintsKey(), KTPlistValue(std::string("YES")));
    EXPECT_FALSE(AppManager::readHintsDisabledFromDefaults()) << "a string is not a number";
    defaults.setValue(hintsKey(), KTPlistValue(true));
    EXPECT_TRUE(AppManager::readHintsDisabledFromDefaults());
    defaults.setValue(hintsKey(), KTPlistValue(std::int64_t{0}));
    EXPECT_FALSE(AppManager::readHintsDisabledFromDefaults());
    defaults.setValue(hintsKey(), KTPlistValue(std::int64_t{1}));
    EXPECT_TRUE(AppManager::readHintsDisabledFromDefaults());
}

TEST_F(AppManagerTest, OpeningAProjectWithoutAnEditorWarnsAndStays)
{
    AppManager& manager = AppManager::sharedInstance();
    // A null project stands for a project with no editor; the manager must only warn, exactly
    // once, with this text.
    std::string out = captureStdout([&] { manager.goToEditDesignSceneWithProject(nullptr); });
    EXPECT_EQ(out, "WARNING: The plan editor is not available - staying on the current scene.\n");
}

TEST_F(AppManagerTest, SaveAndCloseFlagAnswersTrueOnce)
{
    AppManager& manager = AppManager::sharedInstance();
    manager.userSavedAndClosedProject();
    EXPECT_TRUE(manager.hasUserRecentlySavedAndClosedProject());
    // Reading the flag clears it, so the second ask answers false.
    EXPECT_FALSE(manager.hasUserRecentlySavedAndClosedProject());
}

} // namespace

namespace {

std::string unitsKey() { return KTDevice::bundleIdentifier() + ".DefaultFPUnits"; }

// Counts unitsHaveChanged calls through a pointer to a counter the test owns and reads.
class UnitsScene : public FPScene {
public:
    explicit UnitsScene(ConstructionKey key, int* changes) : FPScene(key), changes_(changes) {}
    void unitsHaveChanged() override { ++*changes_; }

private:
    int* changes_;
};

TEST_F(AppManagerTest, StoredUnitsWinOverTheLocale)
{
    // The environment is restored when the scope ends, so the locale change does not reach later
    // tests.
    ScopedEnvironment environment;
    environment.set("LC_ALL", "en_US.UTF-8");
    // With nothing stored, a US locale gives imperial.
    EXPECT_EQ(AppManager::readUserUnitsFromDefaults(), FPUnitsImperial) << "no setting: the locale decides";
    KTUserDefaults& defaults = KTUserDefaults::standard();
    defaults.setValue(unitsKey(), KTPlistValue(std::int64_t{7}));
    EXPECT_EQ(AppManager::readUserUnitsFromDefaults(), FPUnitsMetric) << "a stored 7 is metric";
    defaults.setValue(unitsKey(), KTPlistValue(std::string("1")));
    // Text "1" is ignored like any string, so the US locale decides again.
    EXPECT_EQ(AppManager::readUserUnitsFromDefaults(), FPUnitsImperial) << "text is not a number";
    defaults.setValue(unitsKey(), KTPlistValue(std::int64_t{1}));
    environment.set("LC_ALL", "en_GB.UTF-8");
    // A stored 1 reads imperial even under a British locale: the stored number decides, not the
    // locale.
    EXPECT_EQ(AppManager::readUserUnitsFromDefaults(), FPUnitsImperial);
}

TEST_F(AppManagerTest, ChangingUnitsWritesThemAndTellsTheScene)
{
    int changes = 0;
    auto scene = FPScene::create<UnitsScene>(&changes);
    AppManager& manager = AppManager::sharedInstance();
    std::int64_t start = manager.units();
    // An unchanged value neither notifies the scene nor writes the file.
    manager.setUnits(start);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(std::filesystem::exists(KTDevice::userDefaultsFilePath())) << "no write for an unchanged value";

    manager.toggleUnits();
    EXPECT_EQ(changes, 1);
    // Units are 0 or 1 here, so 1 - start is the other one.
    EXPECT_EQ(manager.units(), 1 - start);
    EXPECT_EQ(AppManager::readUserUnitsFromDefaults(), 1 - start);
    // The plan model's texts follow the manager.
    EXPECT_EQ(FPUserUnits::areaInUserUnits(12.5), manager.unitsAreMetric() ? "13m2" : "135ft2");
    EXPECT_EQ(manager.areaInUserUnits(12.5), FPUserUnits::areaInUserUnits(12.5));

    // 5 is neither unit: toggling warns, with no trailing newline, and keeps 5. The value is then
    // reset for the singleton's later users.
    manager.setUnits(5);
    std::string out = captureStdout([&] { manager.toggleUnits(); });
    EXPECT_EQ(out, "WARNING: Unknown units, unable to toggle units...");
    EXPECT_EQ(manager.units(), 5);
    manager.setUnits(start);
}

} // namespace
