/*
 * Keeps the application's settings, hints disabled and units, in one instance created on first
 * use. It reads them from user defaults when built and writes each change back at once. Units
 * reach the rest of the program through a source the constructor hands to FPUserUnits, and a
 * change of units is passed on to the current scene. Navigation replaces the scene through the
 * director with a fade. The design scene comes only from a factory; without one the manager stays
 * where it is.
 */
#include "app/AppManager.hpp"

#include "app/input/FPTouchManager.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPHomeMenuScene.hpp"
#include "app/scenes/FPScene.hpp"
#include "app/services/FPDesktopShareServices.hpp"
#include "export/FPShareServices.hpp"
#include "library/base/KTLog.hpp"
#include "library/device/KTDevice.hpp"
#include "library/storage/KTUserDefaults.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHInputEvent.hpp"

namespace {

std::string hintsDisabledKey() { return KTDevice::bundleIdentifier() + ".HintsDisabled"; }
std::string unitsKey() { return KTDevice::bundleIdentifier() + ".DefaultFPUnits"; }

} // namespace

AppManager& AppManager::sharedInstance()
{
    // A function-local static is built on the first call and lasts until the program ends.
    static AppManager manager;
    return manager;
}

AppManager::AppManager()
    : hintsDisabled_(readHintsDisabledFromDefaults()), units_(readUserUnitsFromDefaults()),
      touchManager_(std::make_unique<FPTouchManager>()), keyInput_(std::make_unique<KTKeyInput>(this))
{
    // The lambda captures this, so every units lookup sees units_ as it is at that moment.
    FPUserUnits::setSource([this] { return units_; });
    FPShareServices::setShared(std::make_unique<FPDesktopShareServices>());
}

AppManager::~AppManager() = default;

void AppManager::setHintsDisabled(bool hintsDisabled)
{
    // Setting the value already held returns early, so defaults are written and synchronised only
    // on a real change.
    if (hintsDisabled == hintsDisabled_)
        return;
    hintsDisabled_ = hintsDisabled;
    writeHintsDisabledToDefaults(hintsDisabled);
}

void AppManager::setUnits(std::int64_t units)
{
    if (units == units_)
        return;
    units_ = units;
    writeUserUnitsToDefaults(units);
    // The scene is told only after the new units are stored and persisted.
    if (auto scene = currentScene())
        scene->unitsHaveChanged();
}

void AppManager::toggleUnits()
{
    // Only metric and imperial toggle; any other value is logged and left as it is.
    if (units_ == FPUnitsMetric)
        setUnits(FPUnitsImperial);
    else if (units_ == FPUnitsImperial)
        setUnits(FPUnitsMetric);
    else
        KTLog::print("WARNING: Unknown units, unable to toggle units...");
}

std::int64_t AppManager::readUserUnitsFromDefaults()
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(unitsKey());
    std::int64_t stored = 0;
    // Any stored integer other than imperial reads as metric, so 7 gives metric; with nothing
    // stored, or a value that is not an integer, the locale decides.
    if (value && value->numberAsInteger(stored))
        return stored == FPUnitsImperial ? FPUnitsImperial : FPUnitsMetric;
    return KTDevice::localeUsesMetricSystem() ? FPUnitsMetric : FPUnitsImperial;
}

void AppManager::writeUserUnitsToDefaults(std::int64_t units)
{
    KTUserDefaults& defaults = KTUserDefaults::standard();
    defaults.setValue(unitsKey(), KTPlistValue(units));
    defaults.synchronize();
}

bool AppManager::readHintsDisabledFromDefaults()
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(hintsDisabledKey());
    double number = 0;
    // Hints count as disabled only when a number is stored and it is non-zero; a missing or
    // non-numeric value leaves them enabled.
    return value && value->numberAsDouble(number) && number != 0;
}

void AppManager::writeHintsDisabledToDefaults(bool hintsDisabled)
{
    KTUserDefaults& defaults = KTUserDefaults::standard();
    defaults.setValue(hintsDisabledKey(), KTPlistValue(hintsDisabled));
    defaults.synchronize();
}

bool AppManager::hasUserRecentlySavedAndClosedProject()
{
    // Reading clears the flag, so each time it is set it answers true once.
    bool flag = userRecentlySavedAndClosedProject_;
    userRecentlySavedAndClosedProject_ = false;
    return flag;
}

KTOpenGLCamera* AppManager::currentScreenCamera() const
{
    auto scene = currentScene();
    return scene ? scene->screenCamera() : nullptr;
}

void AppManager::setTouchManager(std::unique_ptr<SHInputListener> touchManager) { touchManager_ = std::move(touchManager); }

void AppManager::replaceSceneWithDesignScene()
{
    if (!designSceneFactory_) {
        KTLog::print("WARNING: The plan editor is not available - staying on the current scene.\n");
        return;
    }
    // A factory that gives no scene leaves the current one in place.
    if (auto scene = designSceneFactory_())
        SHDirector::sharedDirector().replaceSceneWithFade(scene, kSceneFadeDuration);
}

void AppManager::goToEditDesignSceneWithProject(std::shared_ptr<FPProject> project)
{
    setMenuSelectedProject(std::move(project));
    replaceSceneWithDesignScene();
}

void AppManager::createAndLoadNewProjectWithName(const std::string& name)
{
    FPStorage::createSaveSelectNewProjectWithName(name);
    replaceSceneWithDesignScene();
}

void AppManager::createAndLoadNewProjectWithName(const std::string& name, const KTImage& sketchImageToCopy)
{
    auto project = FPStorage::createSaveSelectNewProjectWithName(name);
    if (project) {
        // The picture is copied into the project under a name made unique, and that name becomes
        // the selected sketch. If the project cannot be created, the scene still changes.
        setMenuSelectedSketchFilename(project->generateUniqueProjectImageNameAndCopySupportingImage(sketchImageToCopy));
        // The picture is the project's from now on: it goes when the project does.
        FPStorage::writeProjectToFile(*project);
    }
    replaceSceneWithDesignScene();
}

void AppManager::goToHomeMenu()
{
    SHDirector::sharedDirector().replaceSceneWithFade(FPScene::create<FPHomeMenuScene>(), kSceneFadeDuration);
}

void AppManager::goToEditDesignSceneWithProjectNamed(const std::string& name)
{
    // The list is kept most recently used first.
    for (const auto& project : FPStorage::readAndInitAllProjects())
        if (project && project->projectName() == name) {
            goToEditDesignSceneWithProject(project);
            return;
        }
    createAndLoadNewProjectWithName(name);
}

void AppManager::keyboardTextHasChanged(const std::string& text)
{
    // Keyboard events go to the current scene, if there is one, and are dropped otherwise.
    if (auto scene = currentScene())
        scene->userTextHasChanged(text);
}

// The text given at dismissal is not passed on.
void AppManager::keyboardWillDismiss(const std::string&)
{
    if (auto scene = currentScene())
        scene->keyboardWillDismiss();
}

void AppManager::keyboardReturnKeyWasPressed()
{
    if (auto scene = currentScene())
        scene->returnKeyWasPressed();
}
