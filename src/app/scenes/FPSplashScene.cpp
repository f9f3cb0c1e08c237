/*
 * Shows a white layer for about a second, or until a tap or key, then hands over once to the
 * editor with a startup project or to the home menu.
 */
#include "app/scenes/FPSplashScene.hpp"

#include "app/AppManager.hpp"
#include "app/scenes/FPHomeMenuScene.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"

namespace {

constexpr double kStaticPeriod = 0.5;
constexpr double kDynamicPeriod = 1.0;

} // namespace

FPSplashScene::FPSplashScene(ConstructionKey key) : FPScene(key), whiteLayer_(SHColourLayer::layerWithColour(SHColour::white()))
{
    addChild(whiteLayer_, 0);
}

void FPSplashScene::update(double deltaSeconds)
{
    FPScene::update(deltaSeconds);
    if (timeInExistance() >= kStaticPeriod)
        staticPeriodOver_ = true;
    // dynamicPeriodOver_ is set first, so the handover runs on one frame only, even if later
    // frames still arrive.
    if ((timeInExistance() > kDynamicPeriod || skipRequested_) && !dynamicPeriodOver_) {
        dynamicPeriodOver_ = true;
        SHDirector& director = SHDirector::sharedDirector();
        AppManager& manager = AppManager::sharedInstance();
        auto project = manager.takeStartupProject();
        // The name is taken only when there is no project object, so a stored name is left
        // untouched in that case.
        auto name = project ? std::nullopt : manager.takeStartupProjectName();
        if (project || name) {
            if (project)
                manager.goToEditDesignSceneWithProject(project);
            else
                manager.goToEditDesignSceneWithProjectNamed(*name);
            // Without the editor the home menu comes as usual.
            if (director.runningScene().get() != this)
                return;
        }
        // Also reached when opening the startup project left this scene running.
        director.replaceScene(FPScene::create<FPHomeMenuScene>());
    }
}

// Every tap is taken, so the base scene's popup and about page handling never runs here.
bool FPSplashScene::singleTapOneFingerAtScreenPoint(CGPoint, CGPoint)
{
    skipRequested_ = true;
    return true;
}

bool FPSplashScene::keyDown(SHKey, SHKeyModifiers)
{
    skipRequested_ = true;
    return true;
}

void FPSplashScene::windowResizeDetected()
{
    FPScene::windowResizeDetected();
    whiteLayer_->setContentSize(contentSize());
}
