#include "app/scenes/FPScene.hpp"

#include "app/AppManager.hpp"
#include "app/scenes/FPAboutNode.hpp"
#include "app/services/FPCodeUtils.hpp"
#include "controls/FPPopupManager.hpp"
#include "library/device/KTDevice.hpp"
#include "rendering/SHDirector.hpp"

#include <cmath>

namespace {

// Window sizes closer than this in both directions count as unchanged.
constexpr double kWindowSizeTolerance = 0.001;
// The resize handling waits this long, so that it runs after the frame that saw the change.
constexpr double kWindowResizeDelay = 0.01;
// The about page lies above every control of the top layer.
constexpr int kAboutNodeZ = 10001;

} // namespace

FPScene::FPScene(ConstructionKey)
    : nodeManagerBottom_(std::make_shared<KTNodeManager>()), nodeManagerTop_(std::make_shared<KTNodeManager>())
{
    addChild(nodeManagerBottom_, 0);
    addChild(nodeManagerTop_, 1000);
    scheduleUpdate();
}

void FPScene::didFinishConstruction()
{
    AppManager::sharedInstance().setCurrentScene(std::static_pointer_cast<FPScene>(shared_from_this()));
    updateStatusBarVisibility();
}

bool FPScene::singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint)
{
    if (touchDisabled_)
        return true;
    // A confirmation or message on screen takes every tap until it is answered.
    if (FPPopupManager::attemptToUseTapAtPoint(screenPoint))
        return true;
    // Any tap closes the about page; its links act first.
    if (aboutNode_) {
        aboutNode_->tapAtScreenPoint(screenPoint);
        removeAboutNode();
        return true;
    }
    return false;
}

void FPScene::addAboutNode()
{
    removeAboutNode();
    aboutNode_ = std::make_shared<FPAboutNode>();
    nodeManagerTop_->addKTNode(aboutNode_, kAboutNodeZ);
    aboutNode_->fadeIn();
}

void FPScene::removeAboutNode()
{
    if (!aboutNode_)
        return;
    // The top layer keeps stepping the fading page until it destroys itself.
    aboutNode_->fadeOutAndDestroySprite(true);
    aboutNode_.reset();
}

void FPScene::windowResizeDetected()
{
    setContentSize(SHDirector::sharedDirector().winSize());
    if (aboutNode_)
        aboutNode_->repositionElements();
    FPPopupManager::windowResizeDetected();
}

bool FPScene::hidesStatusBar() const { return KTDevice::isPhone(); }

void FPScene::updateStatusBarVisibility() { statusBarHidden_ = hidesStatusBar(); }

void FPScene::update(double deltaSeconds)
{
    timeInExistance_ += deltaSeconds;
    CGSize size = SHDirector::sharedDirector().winSize();
    if (!hasSetWindowSize_) {
        lastWindowSize_ = size;
        hasSetWindowSize_ = true;
        return;
    }
    if (std::abs(size.width - lastWindowSize_.width) <= kWindowSizeTolerance &&
        std::abs(size.height - lastWindowSize_.height) <= kWindowSizeTolerance)
        return;
    lastWindowSize_ = size;
    // The closure holds the scene until it has run.
    auto self = std::static_pointer_cast<FPScene>(shared_from_this());
    FPCodeUtils::runOnMainThreadAfterDelay(kWindowResizeDelay, [self] { self->windowResizeDetected(); });
}
