#include "app/FPHomeMenuScene.hpp"

#include "app/AppManager.hpp"
#include "app/KTActivityIndicator.hpp"
#include "library/device/KTDevice.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"

namespace {

// The application's font at the size of the menu's large labels (tablet size; 0.6 on phones).
constexpr double kTitleFontSize = 48;

} // namespace

FPHomeMenuScene::FPHomeMenuScene(ConstructionKey key)
    : FPScene(key), whiteLayer_(SHColourLayer::layerWithColour(SHColour::white())),
      titleLabel_(SHLabel::labelWithString(KTDevice::applicationDisplayName(), "ArialNarrow",
                                           KTDevice::isPhone() ? kTitleFontSize * 0.6 : kTitleFontSize))
{
    addChild(whiteLayer_, 0);
    titleLabel_->setColour(SHColour::black());
    nodeManagerTop()->addChild(titleLabel_, 20);
    layOut();

    AppManager& manager = AppManager::sharedInstance();
    manager.setMenuSelectedProject(nullptr);
    manager.setMenuSelectedSketchFilename(std::nullopt);
    KTActivityIndicator::shared().hideActivityIndictor();
    // A save-and-close just before counts as one significant event for the rating prompt, which
    // hears of it here once it exists; the flag is consumed either way.
    manager.hasUserRecentlySavedAndClosedProject();
}

void FPHomeMenuScene::layOut()
{
    CGSize size = SHDirector::sharedDirector().winSize();
    whiteLayer_->setContentSize(size);
    titleLabel_->setPosition({size.width / 2, size.height / 2});
}

void FPHomeMenuScene::windowResizeDetected()
{
    FPScene::windowResizeDetected();
    layOut();
}
