#include "app/AppManager.hpp"

#include "app/FPProject.hpp"
#include "library/device/KTDevice.hpp"
#include "library/device/KTUserDefaults.hpp"

namespace {

std::string hintsDisabledKey() { return KTDevice::bundleIdentifier() + ".HintsDisabled"; }

} // namespace

AppManager& AppManager::sharedInstance()
{
    static AppManager manager;
    return manager;
}

AppManager::AppManager() : hintsDisabled_(readHintsDisabledFromDefaults()) {}

void AppManager::setHintsDisabled(bool hintsDisabled)
{
    if (hintsDisabled == hintsDisabled_)
        return;
    hintsDisabled_ = hintsDisabled;
    writeHintsDisabledToDefaults(hintsDisabled);
}

bool AppManager::readHintsDisabledFromDefaults()
{
    const KTPlistValue* value = KTUserDefaults::standard().valueForKey(hintsDisabledKey());
    double number = 0;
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
    bool flag = userRecentlySavedAndClosedProject_;
    userRecentlySavedAndClosedProject_ = false;
    return flag;
}
