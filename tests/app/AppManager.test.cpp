#include "app/AppManager.hpp"

#include "AppTestSupport.hpp"
#include "library/device/KTDevice.hpp"
#include "library/device/KTUserDefaults.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using AppManagerTest = AppSceneTest;

std::string hintsKey() { return KTDevice::bundleIdentifier() + ".HintsDisabled"; }

TEST_F(AppManagerTest, SettingHintsToTheirCurrentValueWritesNothing)
{
    AppManager& manager = AppManager::sharedInstance();
    bool current = manager.hintsDisabled();
    manager.setHintsDisabled(current);
    EXPECT_FALSE(std::filesystem::exists(KTDevice::userDefaultsFilePath())) << "no write for an unchanged value";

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
    std::string out = captureStdout([&] { manager.goToEditDesignSceneWithProject(nullptr); });
    EXPECT_EQ(out, "WARNING: The plan editor is not available - staying on the current scene.\n");
}

TEST_F(AppManagerTest, SaveAndCloseFlagAnswersTrueOnce)
{
    AppManager& manager = AppManager::sharedInstance();
    manager.userSavedAndClosedProject();
    EXPECT_TRUE(manager.hasUserRecentlySavedAndClosedProject());
    EXPECT_FALSE(manager.hasUserRecentlySavedAndClosedProject());
}

} // namespace
