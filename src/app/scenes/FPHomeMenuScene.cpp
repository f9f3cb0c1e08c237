/*
 * Runs the app's opening menu. It starts with an intro in which a line, the logo and a plan
 * picture slide and fade in, then shows a home screen with two choices: naming a new project, or a
 * sideways slider of saved projects that can be renamed, duplicated, deleted or opened. One state
 * value (home, new, edit, loading) decides where every element goes. changeScreen records that
 * value, rebuilds the slider for the edit screen and sends all nodes to that screen's places,
 * either along move and fade paths or at once. Taps, pans, wheel steps and keys all drive the same
 * slider offset, easing path and settle time, which update() applies each frame. Opening a project
 * enters the loading state, and update() hands the central project to the editor once its delay
 * has passed.
 */
#include "app/scenes/FPHomeMenuScene.hpp"

#include "app/AppManager.hpp"
#include "app/projects/FPPictureImport.hpp"
#include "app/projects/FPProject.hpp"
#include "app/projects/FPProjectPicture.hpp"
#include "app/projects/FPStorage.hpp"
#include "app/scenes/FPAboutNode.hpp"
#include "app/scenes/FPProjectPreview.hpp"
#include "app/scenes/FPProjectSlider.hpp"
#include "app/scenes/KTActivityIndicator.hpp"
#include "app/services/FPCodeUtils.hpp"
#include "app/services/KTRatingPrompt.hpp"
#include "controls/FPNotice.hpp"
#include "controls/FPPopupManager.hpp"
#include "controls/FPTextField.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTSprite.hpp"
#include "library/device/KTDevice.hpp"
#include "library/geometry/KTBezier.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTPath.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHColourLayer.hpp"
#include "rendering/SHDirector.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Text sizes on tablets (0.6 on phones).
constexpr double kActionTextSize = 48;
constexpr double kNavigationTextSize = 34;
constexpr double kProjectActionTextSize = 40;
const SHColour kGrey{0.5f, 0.5f, 0.5f, 1};

// Shared by every move between screens; introHasSettled waits this long plus a frame after
// activation.
constexpr double kMoveDuration = 0.5;
constexpr double kFadeDuration = 0.5;
constexpr double kPictureFadeDuration = 0.25;
constexpr double kPulseScaler = 1.2;
constexpr double kLabelPulseDuration = 0.5;
constexpr double kPreviewPulseDuration = 0.4;
// The line and logo fly in over 1.2 s while the picture fades in over 3.6 s, so the home screen's
// moves at 2.2 s take over a picture still only partly shown.
constexpr double kIntroDuration = 1.2;
constexpr double kPictureIntroFadeDuration = 3.6;
constexpr double kMenuActivationTime = 2.2;
// The first trail starts 0.35 s late at alpha 0.75 and the second 0.7 s late at 0.75² = 0.5625.
constexpr double kLogoTrailDelay = 0.35;
constexpr double kLogoTrailAlpha = 0.75;
constexpr double kSliderEaseDuration = 0.4;
// From a tap on the central preview to the editor's opening.
constexpr double kLoadingDelay = 0.2 + 0.01;
// Once update() sees the loading time pass, the editor is asked for after this extra delay so the
// "Loading" box is put up first.
constexpr double kOpenEditorDelay = 0.01;
// After the busy box has been drawn once.
constexpr double kDuplicateDelay = 0.01;
// The wheel rests when no step has come for this long; the slider then settles.
constexpr double kWheelSettleDelay = 0.25;

// Upper bounds only: pictureAndLogoScale lowers them further when the window is too short for the
// picture.
constexpr double kTabletPictureScale = 0.9;
constexpr double kPhonePictureScale = 0.75;
// The picture hangs from its anchor (0.8, 0.2) on the home line: 0.8 of its height lies above.
constexpr double kPictureHeightAboveAnchor = 0.8;

// Screen heights of the lines the screens hang from.
constexpr double kHomeLineY = 0.666;
// The new and edit screens hang their titles from this line, which is higher than the home line.
constexpr double kMenuLineY = 0.8;
// The previews' names stand on the slider's line and the project actions lie below them. Both sit
// lower than the middle of the screen so that the plan pictures above the names have room.
constexpr double kSliderY = 0.36;
constexpr double kActionLabelsY = 0.16;

// Higher values draw above lower ones in the top node manager. The logo, the GO label and the
// slider share 100, and the two logo trails sit at 99 and 98, just under the logo.
enum ElementZ : int {
    kWhiteZ = 0,
    kBlackLineZ = 1,
    kPlansZ = 2,
    kTopActionZ = 20,
    kBottomActionZ = 21,
    kBackZ = 23,
    kAboutZ = 24,
    kNewNameZ = 25,
    kRenameZ = 26,
    kDuplicateZ = 27,
    kDeleteZ = 28,
    kNoProjectsZ = 29,
    kLogoTrailTopZ = 99,
    kLogoZ = 100,
    kCreateZ = 100,
    kSliderZ = 100,
    kTextFieldZ = 150,
};

double universal(double size) { return FPUtilities::universalSizeFromiPadSize(size); }

// x and y are fractions of the window, so (0.5, 0.5) is its centre and negative y lies below the
// bottom edge.
CGPoint screenPoint(double x, double y) { return KTUtilities::positionOfNormalisedScreenX(x, y); }

// Every menu text uses the app's one TrueType font, at a tablet size scaled for the device.
std::shared_ptr<KTLabelTTF> menuLabel(const std::string& text, double size, SHColour colour = SHColour::black())
{
    return std::make_shared<KTLabelTTF>(text, FPUtilities::TTFFontName(), universal(size), colour);
}

// Copies the platform link colour channel by channel into the renderer's colour type.
SHColour linkColour()
{
    KTPlatformColour link = FPUtilities::linkFontColor();
    return {link.red, link.green, link.blue, link.alpha};
}

// Hit test used for every tap on a label or preview; it works on the wrapped scene node.
bool contains(const KTNode& node, CGPoint point) { return KTScenicUtilities::node(*node.node(), point); }

// A two-point Bezier is a straight line, so the path moves a node evenly along that segment, with
// easing set by the playback mode.
std::unique_ptr<KTPath> straightPath(CGPoint from, CGPoint to, double duration, KTPathPlayback playback,
                                     KTPathFinishedAction finishedAction)
{
    KTBezier line = KTBezier::withStartPoint(QVVector2{from.x, from.y}, QVVector2{to.x, to.y});
    return std::make_unique<KTPath>(line, duration, playback, finishedAction);
}

// What the person is told after confirming a project's deletion.
std::string deletionNotice(const std::string& name, KTDesktop::Removal removal)
{
    // A failed removal leaves the switch and falls through to the last return, which is also what
    // any other value would get.
    switch (removal) {
    case KTDesktop::Removal::trashed: return "'" + name + "' was moved to the Trash";
    case KTDesktop::Removal::deleted: return "'" + name + "' was deleted (there is no Trash here)";
    case KTDesktop::Removal::failed: break;
    }
    return "'" + name + "' could not be deleted: its plan file cannot be removed";
}

} // namespace

// Builds every element of every screen up front, placed for the intro. The menu never creates
// elements later except the slider and the replaced new-name label.
FPHomeMenuScene::FPHomeMenuScene(ConstructionKey key) : FPScene(key)
{
    whiteLayer_ = SHColourLayer::layerWithColour(SHColour::white());
    whiteLayer_->setContentSize(SHDirector::sharedDirector().winSize());
    addChild(whiteLayer_, kWhiteZ);
    whiteFillSprite_ = std::make_shared<KTSprite>("pixelWhite.png");
    whiteFillSprite_->premade_scaleToFullScreen();
    whiteFillSprite_->setAnchorPoint({0.5, 0.5});
    whiteFillSprite_->setPosition(screenPoint(0.5, 0.5));

    // Both choices wait below the screen.
    topActionLabel_ = menuLabel("New Project", kActionTextSize);
    bottomActionLabel_ = menuLabel("Edit Existing Project", kActionTextSize);
    topActionLabel_->setAnchorPoint({0.5, 0.5});
    // -0.56 and -0.68 lie below the screen; bringElementsToTargets sends the unused choice back to
    // these same spots.
    topActionLabel_->setPosition(screenPoint(0.5, -0.56));
    bottomActionLabel_->setAnchorPoint({0.5, 0.5});
    bottomActionLabel_->setPosition(screenPoint(0.5, -0.68));
    topActionLabel_->setAlpha(0);
    bottomActionLabel_->setAlpha(0);

    backLabel_ = menuLabel("BACK", kNavigationTextSize);
    aboutLabel_ = menuLabel("ABOUT / SUPPORT", kNavigationTextSize);
    // "X" is only a first text: setProjectNewNameLabelString swaps in a whole new label once a
    // name is chosen or typed.
    projectNewNameLabel_ = menuLabel("X", kActionTextSize);
    createNewProjectLabel_ = menuLabel("GO \u2192", kActionTextSize, linkColour());
    positionBackLabel();
    positionAboutLabel();
    positionProjectNewNameLabel();
    positionCreateNewProjectLabel();
    // The navigation and new-project labels start invisible; the home screen's fades reveal the
    // ones it needs.
    for (KTLabelTTF* label : {backLabel_.get(), aboutLabel_.get(), projectNewNameLabel_.get(), createNewProjectLabel_.get()})
        label->setAlpha(0);
    renameProjectLabel_ = menuLabel("RENAME", kProjectActionTextSize);
    duplicateProjectLabel_ = menuLabel("DUPLICATE", kProjectActionTextSize);
    deleteProjectLabel_ = menuLabel("DELETE", kProjectActionTextSize);
    noExistingProjectsLabel_ = menuLabel("No existing projects...", kProjectActionTextSize, kGrey);
    // Unanimated, so each project action and the empty-slider notice take their place and
    // visibility at once, decided by state_ and whether a slider exists (none yet).
    positionRenameLabelWithAnimation(false);
    positionDuplicateLabelWithAnimation(false);
    positionDeleteLabelWithAnimation(false);
    positionNoExistingProjectsLabelWithAnimation(false);

    // The line comes in from the right edge.
    CGSize view = SHDirector::sharedDirector().winSize();
    blackLineSprite_ = std::make_shared<KTSprite>("pixelBlack.png");
    blackLineSprite_->premade_scaleToWidth(view.width, 2);
    blackLineSprite_->setAnchorPoint({0, 0.5});
    // The line starts with its left edge on the screen's right edge. Re-centring the anchor
    // without moving it makes the path carry the line's centre to the screen's centre.
    blackLineSprite_->setPosition(screenPoint(1, 0.5));
    blackLineSprite_->setAnchorPointWithoutChangingNodePosition({0.5, 0.5});
    blackLineSprite_->setPositionPath(straightPath(blackLineSprite_->position(), screenPoint(0.5, 0.5), kIntroDuration,
                                                   KTPathPlaybackEaseOut, KTPathFinishedActionRemove));

    // The logo flies in from the left; the picture fades in behind it.
    logoSprite_ = std::make_shared<KTSprite>(FPUtilities::logoFilename());
    plansSprite_ = std::make_shared<KTSprite>("tsly_plans.jpg");
    // plansSprite_ must already exist here, because pictureAndLogoScale reads its content size.
    double pictureScale = pictureAndLogoScale();
    logoSprite_->setScale(pictureScale);
    plansSprite_->setScale(pictureScale);
    logoSprite_->setAlpha(1);
    plansSprite_->setAlpha(0);
    logoSprite_->setAnchorPoint({1, 0.5});
    logoSprite_->setPosition(screenPoint(0, 0.5));
    // Like the line, the logo starts just off the left edge, with its right edge on it. After the
    // anchor change, the point at 0.2 across the logo is what lands on the centre.
    logoSprite_->setAnchorPointWithoutChangingNodePosition({0.2, 0.5});
    plansSprite_->setAnchorPoint({0.8, 0.2});
    logoSprite_->setPositionPath(straightPath(logoSprite_->position(), screenPoint(0.5, 0.5), kIntroDuration,
                                              KTPathPlaybackEaseOut, KTPathFinishedActionRemove));
    // With anchor (0.8, 0.2), the picture hangs mostly up and to the left of the screen's centre.
    plansSprite_->setPosition(screenPoint(0.5, 0.5));
    plansSprite_->premade_fadeToAlpha(1, kPictureIntroFadeDuration, KTPathPlaybackLinear, KTPathFinishedActionRemove);

    // Only the white fill goes to the bottom manager; every other element shares the top one,
    // ordered by ElementZ.
    nodeManagerBottom()->addKTNode(whiteFillSprite_, kWhiteZ);
    KTNodeManager& top = *nodeManagerTop();
    top.addKTNode(blackLineSprite_, kBlackLineZ);
    top.addKTNode(plansSprite_, kPlansZ);
    top.addKTNode(topActionLabel_, kTopActionZ);
    top.addKTNode(bottomActionLabel_, kBottomActionZ);
    top.addKTNode(backLabel_, kBackZ);
    top.addKTNode(aboutLabel_, kAboutZ);
    top.addKTNode(projectNewNameLabel_, kNewNameZ);
    top.addKTNode(renameProjectLabel_, kRenameZ);
    top.addKTNode(duplicateProjectLabel_, kDuplicateZ);
    top.addKTNode(deleteProjectLabel_, kDeleteZ);
    top.addKTNode(noExistingProjectsLabel_, kNoProjectsZ);
    top.addKTNode(logoSprite_, kLogoZ);
    top.addKTNode(createNewProjectLabel_, kCreateZ);
    // The floating field that shows typed text; update() and showTypingField keep it over the
    // label being named.
    textField_ = std::make_shared<FPTextField>(kActionTextSize);
    top.addKTNode(textField_, kTextFieldZ);

    // Two fainter copies follow the logo's flight late and vanish when it ends.
    for (int k = 1; k <= 2; ++k) {
        auto trail = KTSprite::byMimicking(*logoSprite_);
        auto path = std::make_unique<KTPath>(KTPath::initByCopying(*logoSprite_->positionPath(), true));
        path->setFinishedAction(KTPathFinishedActionDestroyNode);
        trail->setPositionPath(std::move(path));
        trail->delayByDuration(kLogoTrailDelay * k);
        trail->setAlpha(std::pow(kLogoTrailAlpha, k));
        top.addKTNode(trail, kLogoTrailTopZ + 1 - k);
    }

    AppManager& manager = AppManager::sharedInstance();
    // Coming back to the menu clears any project or sketch the app held as the menu's selection.
    manager.setMenuSelectedProject(nullptr);
    manager.setMenuSelectedSketchFilename(std::nullopt);
    KTActivityIndicator::shared().hideActivityIndictor();
    // A project saved and closed just before counts toward the rating prompt.
    if (manager.hasUserRecentlySavedAndClosedProject())
        KTRatingPrompt::shared().userDidSignificantEvent(true);
    // The flag stays up until the editor replaces this scene, so that a replay script waits for
    // the editor rather than tapping the home menu in between.
    if (opensNewProjectWhenShown_) {
        // The lambda captures nothing and reads the flag itself. std::exchange clears it, so only
        // the first run acts, and a run finding it already cleared does nothing.
        FPCodeUtils::runOnMainThreadAfterDelay(0, [] {
            if (!std::exchange(opensNewProjectWhenShown_, false))
                return;
            AppManager::sharedInstance().createAndLoadNewProjectWithName(FPUtilities::placeholderStringForProjectName());
        });
    }
}

FPHomeMenuScene::~FPHomeMenuScene() = default;

double FPHomeMenuScene::pictureAndLogoScale() const
{
    double scale = KTDevice::isPhone() ? kPhonePictureScale : kTabletPictureScale;
    // Short windows (a phone on its side) would cut the picture at the top: it shrinks to fit
    // above the home line, and the logo with it.
    double height = plansSprite_->node()->contentSize().height;
    double room = (1 - kHomeLineY) * SHDirector::sharedDirector().winSize().height;
    if (height > 0 && room > 0)
        scale = std::min(scale, room / (kPictureHeightAboveAnchor * height));
    return scale;
}

// True only from activation plus 0.55 s: for activation at 2.2 s, from 2.75 s on.
bool FPHomeMenuScene::introHasSettled() const
{
    // A frame's length past the end of the home screen's half-second moves.
    return menuIsActive_ && timeInExistance() > menuActivationTime_ + kMoveDuration + 0.05;
}

// Records when the menu came alive, the time introHasSettled measures from.
void FPHomeMenuScene::activateMenu()
{
    menuIsActive_ = true;
    menuActivationTime_ = timeInExistance();
    // The opening's own paths make way for the moves to the home screen.
    plansSprite_->setAlphaPath(nullptr);
    repositionElementsAsHomeWithAnimation(true);
}

// ---- Frame and input ----------------------------------------------------------------------------

void FPHomeMenuScene::update(double deltaSeconds)
{
    // The base scene runs first, so node paths have advanced before the checks below read times
    // and positions.
    FPScene::update(deltaSeconds);
    // Keeps the text field on its label while that label is still moving or the slider scrolls.
    if (textField_->isShown())
        if (auto centre = typingFieldCentre())
            textField_->moveTo(*centre);
    if (!menuIsActive_ && timeInExistance() >= kMenuActivationTime)
        activateMenu();
    // openCentralProject sets the time and clears changingScene_. Setting changingScene_ here
    // makes this branch run only once per opening, whichever way it ends.
    if (state_ == FPHomeMenuStateLoading && timeInExistance() >= timeToChangeScene_ && !changingScene_) {
        changingScene_ = true;
        auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
        // Without a central project, as when the slider is empty, the menu falls back to the home
        // screen instead of opening anything.
        if (central && central->project()) {
            KTActivityIndicator::shared().showAcitivityIndicatorWithMessage("Loading");
            std::shared_ptr<FPProject> project = central->project();
            // The project is captured by shared pointer, so it stays alive for the editor even if
            // the slider is destroyed in the meantime.
            FPCodeUtils::runOnMainThreadAfterDelay(kOpenEditorDelay, [project] {
                AppManager::sharedInstance().goToEditDesignSceneWithProject(project);
            });
        } else {
            repositionElementsAsHomeWithAnimation(true);
        }
    }
    // Applies one step of an easing started by slideSliderToOffset, then drops the path once it
    // reaches its end.
    if (sliderOffsetPath_) {
        sliderOffsetPath_->update(deltaSeconds);
        sliderOffset_ = KTVector2(sliderOffsetPath_->pathOutput());
        sliderOffsetHasChanged();
        if (sliderOffsetPath_->pathHasFinished())
            sliderOffsetPath_.reset();
    }
    // Set only by the wheel: once no wheel step has arrived for 0.25 s, the slider eases to the
    // central preview's snapping offset, or to 0 with none.
    if (wheelSettleTime_ && timeInExistance() >= *wheelSettleTime_) {
        wheelSettleTime_.reset();
        if (state_ == FPHomeMenuStateEdit && projectSlider_) {
            auto central = projectSlider_->centralProjectPreview();
            slideSliderToOffset(central ? central->snappingOffset() : KTVector2(0, 0));
        }
    }
}

// Checks run in priority order. The base scene comes first, then the intro skip; the loading
// screen ignores taps. The home screen checks its three labels. Every other screen checks BACK,
// then GO on the new screen; only the edit screen with no keyboard up reaches the project actions
// and previews.
bool FPHomeMenuScene::singleTapOneFingerAtScreenPoint(CGPoint point, CGPoint openGLPoint)
{
    if (FPScene::singleTapOneFingerAtScreenPoint(point, openGLPoint))
        return true;
    if (!menuIsActive_) {
        // Nobody need wait for the opening: a tap skips to the choices (and chooses nothing yet).
        activateMenu();
        return true;
    }
    if (state_ == FPHomeMenuStateLoading)
        return false;
    AppManager& manager = AppManager::sharedInstance();
    if (state_ == FPHomeMenuStateHome) {
        if (contains(*topActionLabel_, point)) {
            std::string placeholder = FPUtilities::placeholderStringForProjectName();
            setProjectNewNameLabelString(placeholder);
            // Building the keyboard and the screen takes a while; the animation starts after it.
            SHDirector::sharedDirector().setNextDeltaTimeZero(true);
            manager.keyInput().showKeyboardAndLoadText(placeholder, true, true);
            repositionElementsAsNewWithAnimation(true);
            // Called after the screen change, because typingFieldCentre looks at the new screen's
            // label only once state_ is new.
            showTypingField();
            topActionLabel_->premade_pulseSpriteFromCurrentScaleWithScaler(kPulseScaler, kLabelPulseDuration,
                                                                           KTPathFinishedActionRemove);
            return true;
        }
        if (contains(*bottomActionLabel_, point)) {
            repositionElementsAsEditWithAnimation(true);
            bottomActionLabel_->premade_pulseSpriteFromCurrentScaleWithScaler(kPulseScaler, kLabelPulseDuration,
                                                                              KTPathFinishedActionRemove);
            return true;
        }
        if (contains(*aboutLabel_, point)) {
            aboutLabel_->premade_pulseSpriteFromCurrentScaleWithScaler(kPulseScaler, kLabelPulseDuration,
                                                                       KTPathFinishedActionRemove);
            addAboutNode();
            return true;
        }
        return false;
    }
    if (contains(*backLabel_, point)) {
        goBack();
        return true;
    }
    if (state_ == FPHomeMenuStateNew && contains(*createNewProjectLabel_, point)) {
        keyboardEditingFinished(true);
        return true;
    }
    if (state_ != FPHomeMenuStateEdit || keyboardIsShowing())
        return false;
    if (contains(*renameProjectLabel_, point)) {
        renameButtonWasPressed();
        return true;
    }
    if (contains(*duplicateProjectLabel_, point)) {
        duplicateButtonWasPressed();
        return true;
    }
    if (contains(*deleteProjectLabel_, point)) {
        deleteButtonWasPressed();
        return true;
    }
    auto preview = projectSlider_ ? projectSlider_->projectPreviewThatContainsScreenPoint(point) : nullptr;
    if (!preview)
        return false;
    // A tap on the central preview opens it; a tap on any other preview only brings that one to
    // the centre.
    if (preview == projectSlider_->centralProjectPreview())
        openCentralProject();
    else
        slideSliderToOffset(preview->snappingOffset());
    return true;
}

void FPHomeMenuScene::panStartedAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint)
{
    FPScene::panStartedAtScreenPoint(screenPoint, openGLPoint);
    // sliderOffset_ exists only while a slider does, so a pan on any other screen leaves no backup
    // and the later pan calls do nothing.
    if (state_ != FPHomeMenuStateEdit || !sliderOffset_)
        return;
    // The finger takes the slider where it is: an easing still running would pull it away.
    sliderOffsetPath_.reset();
    wheelSettleTime_.reset();
    // The pan is measured from this offset, not added to the current one, so each translation
    // replaces the last.
    prePanSliderOffsetBackup_ = *sliderOffset_;
}

void FPHomeMenuScene::setPanTranslationScreen(const KTVector2& panTranslationScreen, const KTVector2& panTranslationOpenGL)
{
    FPScene::setPanTranslationScreen(panTranslationScreen, panTranslationOpenGL);
    if (state_ != FPHomeMenuStateEdit || !prePanSliderOffsetBackup_ || keyboardIsShowing())
        return;
    // Only the horizontal translation counts; the vertical offset stays as it was before the pan.
    sliderOffset_ = KTVector2(prePanSliderOffsetBackup_->x() + panTranslationScreen.x(), prePanSliderOffsetBackup_->y());
    sliderOffsetHasChanged();
}

void FPHomeMenuScene::panEnded()
{
    FPScene::panEnded();
    if (state_ != FPHomeMenuStateEdit || !prePanSliderOffsetBackup_ || keyboardIsShowing())
        return;
    auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
    // After a pan the slider snaps to whichever preview is now central, or to 0 when there is
    // none.
    slideSliderToOffset(central ? central->snappingOffset() : KTVector2(0, 0));
    prePanSliderOffsetBackup_.reset();
}

void FPHomeMenuScene::userTextHasChanged(const std::string& text)
{
    // On the edit screen the typed name goes to the central project at once with false as the
    // second argument, while keyboardEditingFinished passes true for the final name.
    if (state_ == FPHomeMenuStateEdit) {
        auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
        if (central && central->project()) {
            central->project()->setProjectName(text, false);
            central->redrawNameLabelFromProjectName();
        }
    } else if (state_ == FPHomeMenuStateNew) {
        setProjectNewNameLabelString(text);
    }
    // Runs on every change, so the field shows the latest text and is hidden if the keyboard has
    // gone.
    showTypingField();
}

void FPHomeMenuScene::returnKeyWasPressed() { keyboardEditingFinished(false); }

void FPHomeMenuScene::keyboardWillDismiss()
{
    FPScene::keyboardWillDismiss();
    // The field is hidden as soon as the keyboard starts leaving, not after it has gone.
    textField_->hide();
}

std::optional<CGPoint> FPHomeMenuScene::typingFieldCentre() const
{
    // On the new screen the label already lives in screen space, so its box centre is used as is.
    if (state_ == FPHomeMenuStateNew) {
        CGRect box = projectNewNameLabel_->boundingBox();
        return CGPoint{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    }
    auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
    // A preview name label not yet attached to a parent has no space to convert from, so no centre
    // is given.
    if (state_ != FPHomeMenuStateEdit || !central || !central->nameLabel() || !central->nameLabel()->node()->parent())
        return std::nullopt;
    CGRect box = central->nameLabel()->boundingBox();
    // The name label's box is in its parent's space inside the moving slider, hence the conversion
    // to world space.
    return central->nameLabel()->node()->parent()->convertToWorldSpace(
        {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

void FPHomeMenuScene::showTypingField()
{
    const KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    auto centre = typingFieldCentre();
    // The field is shown only while the key input is up and the current screen has a label to put
    // it on.
    if (!keyInput.isShowing() || !centre) {
        textField_->hide();
        return;
    }
    textField_->showText(keyInput.text(), keyInput.wholeTextSelected(), *centre);
}

void FPHomeMenuScene::windowResizeDetected()
{
    FPScene::windowResizeDetected();
    whiteLayer_->setContentSize(SHDirector::sharedDirector().winSize());
    whiteFillSprite_->premade_scaleToFullScreen();
    whiteFillSprite_->setPosition(screenPoint(0.5, 0.5));
    // Recomputed because the shorter-window shrink depends on the new height.
    double pictureScale = pictureAndLogoScale();
    logoSprite_->setScale(pictureScale);
    plansSprite_->setScale(pictureScale);
    // Every element is re-laid out for the current screen at once, without animation. Part-way
    // moves are dropped, and in the edit state the slider is rebuilt from storage.
    switch (state_) {
    case FPHomeMenuStateHome: repositionElementsAsHomeWithAnimation(false); break;
    case FPHomeMenuStateNew: repositionElementsAsNewWithAnimation(false); break;
    case FPHomeMenuStateEdit: repositionElementsAsEditWithAnimation(false); break;
    case FPHomeMenuStateLoading: repositionElementsAsLoadingWithAnimation(false); break;
    }
}

bool FPHomeMenuScene::keyDown(SHKey key, SHKeyModifiers modifiers)
{
    if (FPScene::keyDown(key, modifiers))
        return true;
    // While a project is being copied the menu takes no keys either.
    if (touchDisabled())
        return true;
    // With the about panel open, only Escape is taken, and it closes the panel.
    if (aboutNode()) {
        if (key != SHKey::Escape)
            return false;
        removeAboutNode();
        return true;
    }
    if (!menuIsActive_) {
        // A key skips the opening, as a tap does; it acts on nothing yet.
        activateMenu();
        return true;
    }
    if (state_ == FPHomeMenuStateLoading)
        return false;
    // Escape leaves the new or edit screen like BACK, including giving up an unconfirmed rename.
    if (key == SHKey::Escape && state_ != FPHomeMenuStateHome) {
        goBack();
        return true;
    }
    // While a name is typed the keys belong to the key input.
    if (state_ != FPHomeMenuStateEdit || keyboardIsShowing())
        return false;
    switch (key) {
    case SHKey::Left:
    // Left and Up step one preview back, Right and Down one forward; slideByPreviews stops at the
    // ends.
    case SHKey::Up: slideByPreviews(-1); return true;
    case SHKey::Right:
    case SHKey::Down: slideByPreviews(1); return true;
    case SHKey::Return:
        if (!projectSlider_ || !projectSlider_->centralProjectPreview())
            return false;
        openCentralProject();
        return true;
    case SHKey::F2: renameButtonWasPressed(); return true;
    case SHKey::Delete: deleteButtonWasPressed(); return true;
    default: return false;
    }
}

// Desktop menu commands are routed through keyDown, so they obey the same state checks as their
// keys.
bool FPHomeMenuScene::desktopCommand(FPDesktopCommand command)
{
    switch (command) {
    case FPDesktopCommand::Cancel: return keyDown(SHKey::Escape, {});
    case FPDesktopCommand::DeleteSelection: return keyDown(SHKey::Delete, {});
    default: return false;
    }
}

bool FPHomeMenuScene::scrollWheel(double wheelX, double wheelY, CGPoint screenPoint)
{
    if (FPScene::scrollWheel(wheelX, wheelY, screenPoint))
        return true;
    // The wheel moves the slider only on an active edit screen with previews, no keyboard, no pan
    // in progress and touch enabled.
    if (state_ != FPHomeMenuStateEdit || !menuIsActive_ || !sliderHasPreviews() || !sliderOffset_ ||
        keyboardIsShowing() || panActive() || touchDisabled())
        return false;
    // Non-finite wheel values are used up without moving anything.
    if (!std::isfinite(wheelX) || !std::isfinite(wheelY))
        return true;
    // One notch of a wheel moves one preview: down or right brings the next project.
    double spacing = projectSlider_->previewSpacing();
    // Offsets run from 0 down to −spacing × (count − 1). With spacing 200 and 5 previews the range
    // is [−800, 0], so offset −200 with wheelY −1 and wheelX 0 goes to −400. The count is at least
    // 1 here, checked above.
    double last = -spacing * static_cast<double>(projectSlider_->projectPreviews().size() - 1);
    double x = std::clamp(sliderOffset_->x() + (wheelY - wheelX) * spacing, last, 0.0);
    // A step cancels any easing so it does not pull against the wheel; the settle time set below
    // snaps the slider once the wheel rests.
    sliderOffsetPath_.reset();
    sliderOffset_ = KTVector2(x, sliderOffset_->y());
    sliderOffsetHasChanged();
    wheelSettleTime_ = timeInExistance() + kWheelSettleDelay;
    return true;
}

// ---- Screen changes -----------------------------------------------------------------------------

void FPHomeMenuScene::repositionElementsAsHomeWithAnimation(bool animated) { changeScreen(FPHomeMenuStateHome, animated); }

void FPHomeMenuScene::repositionElementsAsNewWithAnimation(bool animated) { changeScreen(FPHomeMenuStateNew, animated); }

void FPHomeMenuScene::repositionElementsAsEditWithAnimation(bool animated) { changeScreen(FPHomeMenuStateEdit, animated); }

// state_ is set first because the slider and every placement call below read it. The old slider is
// always faded out, so entering the edit screen again builds a fresh one from storage.
void FPHomeMenuScene::changeScreen(FPHomeMenuState state, bool animated)
{
    state_ = state;
    removeSliderIfRequired();
    if (state == FPHomeMenuStateEdit)
        addSlider();
    // Without animation, any running moves and fades are stopped first, so none of them can later
    // override the positions set here.
    if (!animated)
        removeAllMenuPaths();
    CGSize view = SHDirector::sharedDirector().winSize();
    // Re-sized to the current window width, since windowResizeDetected reaches here.
    blackLineSprite_->premade_scaleToWidth(view.width, 2);
    blackLineSprite_->setAnchorPointWithoutChangingNodePosition({0.5, 0.5});
    bringElementsToTargets(state == FPHomeMenuStateHome  ? ElementTarget::Home
                           : state == FPHomeMenuStateNew ? ElementTarget::New
                                                         : ElementTarget::Edit,
                           animated);
}

// moveNode places each node's given anchor on the target point. So on the new and edit screens the
// chosen title's top edge sits on the menu line, while the unused choice goes back below the
// screen.
void FPHomeMenuScene::bringElementsToTargets(ElementTarget target, bool animated)
{
    bool home = target == ElementTarget::Home;
    bool isNew = target == ElementTarget::New;
    double lineY = home ? kHomeLineY : kMenuLineY;
    moveNode(*blackLineSprite_, {0.5, 0.5}, {0.5, lineY}, animated);

    if (home) {
        moveNode(*topActionLabel_, {0.5, 0.5}, {0.5, 0.44}, animated);
        moveNode(*bottomActionLabel_, {0.5, 0.5}, {0.5, 0.32}, animated);
    } else if (isNew) {
        moveNode(*topActionLabel_, {0.5, 1}, {0.5, kMenuLineY}, animated);
        moveNode(*bottomActionLabel_, {0.5, 0.5}, {0.5, -0.68}, animated);
    } else {
        moveNode(*topActionLabel_, {0.5, 0.5}, {0.5, -0.56}, animated);
        moveNode(*bottomActionLabel_, {0.5, 1}, {0.5, kMenuLineY}, animated);
    }
    fadeNode(*topActionLabel_, home || isNew ? 1 : 0, animated, kFadeDuration);
    fadeNode(*bottomActionLabel_, isNew ? 0 : 1, animated, kFadeDuration);

    moveNode(*plansSprite_, {0.8, 0.2}, {0.5, kHomeLineY}, animated);
    // The picture fades in over 0.5 s on the home screen but leaves faster, in 0.25 s.
    fadeNode(*plansSprite_, home ? 1 : 0, animated, home ? kFadeDuration : kPictureFadeDuration);
    if (home)
        moveNode(*logoSprite_, {0.2, 0.5}, {0.5, kHomeLineY}, animated);
    else
        moveNode(*logoSprite_, {0.5, 0}, {0.5, kMenuLineY}, animated);

    // The navigation labels are re-placed each time, because a resize or a cut-short pulse may
    // have changed their positions or scale.
    positionBackLabel();
    positionAboutLabel();
    positionProjectNewNameLabel();
    positionCreateNewProjectLabel();
    fadeNode(*backLabel_, home ? 0 : 1, animated, kFadeDuration);
    fadeNode(*aboutLabel_, home ? 1 : 0, animated, kFadeDuration);
    fadeNode(*projectNewNameLabel_, isNew ? 1 : 0, animated, kFadeDuration);
    fadeNode(*createNewProjectLabel_, isNew ? 1 : 0, animated, kFadeDuration);
    positionRenameLabelWithAnimation(animated);
    positionDuplicateLabelWithAnimation(animated);
    positionDeleteLabelWithAnimation(animated);
    positionNoExistingProjectsLabelWithAnimation(animated);
}

// Goes around changeScreen: the slider is kept and stays visible while everything else fades, and
// the central preview pulses as the one being opened.
void FPHomeMenuScene::repositionElementsAsLoadingWithAnimation(bool animated)
{
    state_ = FPHomeMenuStateLoading;
    if (!animated)
        removeAllMenuPaths();
    auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
    if (animated && central)
        central->premade_pulseSpriteFromCurrentScaleWithScaler(kPulseScaler, kPreviewPulseDuration,
                                                               KTPathFinishedActionRemove);
    positionAboutLabel();
    for (KTNode* node : {static_cast<KTNode*>(blackLineSprite_.get()), static_cast<KTNode*>(logoSprite_.get()),
                         static_cast<KTNode*>(topActionLabel_.get()), static_cast<KTNode*>(bottomActionLabel_.get()),
                         static_cast<KTNode*>(backLabel_.get()), static_cast<KTNode*>(aboutLabel_.get()),
                         static_cast<KTNode*>(projectNewNameLabel_.get()), static_cast<KTNode*>(createNewProjectLabel_.get()),
                         static_cast<KTNode*>(renameProjectLabel_.get()), static_cast<KTNode*>(duplicateProjectLabel_.get()),
                         static_cast<KTNode*>(deleteProjectLabel_.get())})
        fadeNode(*node, 0, animated, kFadeDuration);
    fadeNode(*plansSprite_, 0, animated, kPictureFadeDuration);
    // The empty-slider notice is hidden at once, without a fade.
    hideKTNode(*noExistingProjectsLabel_, false);
}

// ---- Actions ------------------------------------------------------------------------------------

void FPHomeMenuScene::renameButtonWasPressed()
{
    auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
    if (!central || !central->project())
        return;
    const std::string& name = central->project()->projectName();
    // Kept so goBack can put the old name back if the rename is never confirmed.
    nameBeforeRename_ = name;
    // Whole selected, so the first key replaces the name, as a desktop rename does.
    AppManager::sharedInstance().keyInput().showKeyboardAndLoadText(name, true, true);
    showTypingField();
}

void FPHomeMenuScene::duplicateButtonWasPressed()
{
    auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
    std::shared_ptr<FPProject> project = central ? central->project() : nullptr;
    // With no project to copy, the edit screen is simply rebuilt from storage.
    if (!project) {
        repositionElementsAsEditWithAnimation(true);
        return;
    }
    // Copying a plan with pictures takes a moment: the busy box is drawn first, and no tap can
    // reach the menu until the copy is done.
    KTActivityIndicator::shared().showAcitivityIndicatorWithMessage("Duplicating");
    SHDirector::setNeedsRedraw();
    disableTouch();
    std::weak_ptr<FPHomeMenuScene> weakSelf = std::static_pointer_cast<FPHomeMenuScene>(shared_from_this());
    // The copy runs after a short delay, once the busy box has been drawn. The weak pointer lets a
    // scene destroyed in the meantime be skipped, while the copy and the hiding of the box still
    // happen.
    FPCodeUtils::runOnMainThreadAfterDelay(kDuplicateDelay, [weakSelf, project] {
        FPStorage::createSaveNewProjectAsDuplicateOfProject(*project);
        KTActivityIndicator::shared().hideActivityIndictor();
        if (auto self = weakSelf.lock()) {
            self->enableTouch();
            // The screen is rebuilt only if still on the edit screen; rebuilding rereads all
            // projects, so the copy appears in the slider.
            if (self->state_ == FPHomeMenuStateEdit)
                self->repositionElementsAsEditWithAnimation(true);
        }
    });
}

void FPHomeMenuScene::deleteButtonWasPressed()
{
    auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
    std::shared_ptr<FPProject> project = central ? central->project() : nullptr;
    // The title shows an empty name when there is no central project; confirming then does
    // nothing.
    std::string name = project ? project->projectName() : "";
    std::weak_ptr<FPHomeMenuScene> weakSelf = std::static_pointer_cast<FPHomeMenuScene>(shared_from_this());
    FPPopupManager::presentActionSheetWithTitle(
        "Are you sure you want to delete project '" + name + "'?", "", std::string("Delete Project"),
        [weakSelf, project] {
            if (!project)
                return;
            auto removal = FPStorage::deleteProjectAndAssociatedFiles(*project);
            // The project's picture is removed unless the removal reported a failure.
            if (removal != KTDesktop::Removal::failed)
                FPProjectPicture::removePictureOfProject(*project);
            if (auto self = weakSelf.lock()) {
                // Rebuilding the edit screen rereads the projects, so a deleted one drops out of
                // the slider.
                self->repositionElementsAsEditWithAnimation(true);
                // The notice appears only when a removal result came back. It is centred across
                // the window at the height of the DELETE label.
                if (removal)
                    FPNotice::show(*self->nodeManagerTop(), deletionNotice(project->projectName(), *removal),
                                   {SHDirector::sharedDirector().winSize().width / 2,
                                    self->deleteProjectLabel_->position().y});
            }
        },
        nullptr);
}

void FPHomeMenuScene::keyboardEditingFinished(bool hideKeyboard)
{
    KTKeyInput& keyInput = AppManager::sharedInstance().keyInput();
    std::string name = keyInput.text();
    // An empty name becomes the placeholder, so a project is never named or created with no name.
    if (name.empty())
        name = FPUtilities::placeholderStringForProjectName();
    if (hideKeyboard)
        keyInput.hideKeyboardIfShowing();
    // Cleared first, so a later BACK does not undo a rename that has now been confirmed.
    nameBeforeRename_.reset();
    if (state_ == FPHomeMenuStateEdit) {
        auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
        if (central && central->project()) {
            central->project()->setProjectName(name, true);
            central->redrawNameLabelFromProjectName();
        }
    } else if (state_ == FPHomeMenuStateNew) {
        // The project is created straight away with the typed name.
        AppManager::sharedInstance().createAndLoadNewProjectWithName(name);
    }
}

void FPHomeMenuScene::goBack()
{
    backLabel_->premade_pulseSpriteFromCurrentScaleWithScaler(kPulseScaler, kLabelPulseDuration,
                                                              KTPathFinishedActionRemove);
    AppManager::sharedInstance().keyInput().hideKeyboardIfShowing();
    // BACK leaves without committing, as it does on the new screen: a rename typed but not
    // confirmed is given up, and the name on screen goes back to the one in the library.
    if (nameBeforeRename_) {
        auto central = projectSlider_ ? projectSlider_->centralProjectPreview() : nullptr;
        if (central && central->project()) {
            central->project()->setProjectName(*nameBeforeRename_, false);
            central->redrawNameLabelFromProjectName();
        }
        nameBeforeRename_.reset();
    }
    repositionElementsAsHomeWithAnimation(true);
}

void FPHomeMenuScene::openCentralProject()
{
    // Re-arms update()'s loading branch and sets its time 0.21 s ahead.
    changingScene_ = false;
    timeToChangeScene_ = timeInExistance() + kLoadingDelay;
    repositionElementsAsLoadingWithAnimation(true);
}

void FPHomeMenuScene::slideByPreviews(std::int64_t step)
{
    if (!sliderHasPreviews())
        return;
    const auto& previews = projectSlider_->projectPreviews();
    // While an easing is running, the step counts from the preview being eased to, not from the
    // one central at the moment. So two quick presses move two previews.
    auto central = sliderOffsetPath_ && sliderOffsetTarget_ ? projectSlider_->nearestProjectPreviewToOffset(*sliderOffsetTarget_)
                                                            : projectSlider_->centralProjectPreview();
    auto at = std::find(previews.begin(), previews.end(), central);
    // A central preview not in the list counts as index 0, and the result is clamped to the list.
    // Stepping −1 from index 0 stays at 0.
    std::int64_t index = at == previews.end() ? 0 : at - previews.begin();
    index = std::clamp<std::int64_t>(index + step, 0, static_cast<std::int64_t>(previews.size()) - 1);
    // A key step replaces any pending wheel settle, so the settle does not later snap to a
    // different preview.
    wheelSettleTime_.reset();
    slideSliderToOffset(previews[static_cast<std::size_t>(index)]->snappingOffset());
}

// ---- Slider -------------------------------------------------------------------------------------

void FPHomeMenuScene::addSlider()
{
    // Always clears the old slider first, even when changeScreen already did.
    removeSliderIfRequired();
    // The plan pictures stand between the previews' names and the edit screen's title.
    double spacing = universal(280);
    double titleBottom = KTUtilities::positionOfNormalisedScreenY(kMenuLineY) - bottomActionLabel_->scaledContentSize().height;
    // For example, on a window 1000 high with the menu line at 800, a title 48 high and
    // universal(8) taken as 8, pictures get 800 − 48 − 360 − 8 = 384. Negative room becomes 0.
    double pictureHeight = titleBottom - KTUtilities::positionOfNormalisedScreenY(kSliderY) - universal(8);
    projectSlider_ = std::make_shared<FPProjectSlider>(FPStorage::readAndInitAllProjects(), spacing * 0.85,
                                                       std::max(0.0, pictureHeight));
    // The slider flies in from the right edge along the slider line while fading in;
    // sliderOffsetHasChanged leaves its position to this path until the path ends.
    projectSlider_->setPositionPath(straightPath(screenPoint(1, kSliderY), screenPoint(0.5, kSliderY), kMoveDuration,
                                                 KTPathPlaybackEaseInOut, KTPathFinishedActionRemove));
    projectSlider_->setAlpha(0);
    projectSlider_->premade_fadeToAlpha(1, kFadeDuration, KTPathPlaybackLinear, KTPathFinishedActionRemove);
    sliderBasePosition_ = KTVector2(screenPoint(0.5, kSliderY));
    sliderOffset_ = KTVector2(0, 0);
    // A new slider starts centred on offset 0 with no pan, easing or wheel settle carried over
    // from the old one.
    prePanSliderOffsetBackup_.reset();
    sliderOffsetPath_.reset();
    wheelSettleTime_.reset();
    nodeManagerTop()->addKTNode(projectSlider_, kSliderZ);
    sliderOffsetHasChanged();
}

void FPHomeMenuScene::removeSliderIfRequired()
{
    // The old slider fades out and destroys its own node at the end; the fields are cleared at
    // once, so the rest of the menu treats the slider as gone.
    if (projectSlider_)
        projectSlider_->premade_fadeToAlpha(0, kFadeDuration, KTPathPlaybackLinear, KTPathFinishedActionDestroyNode);
    projectSlider_.reset();
    sliderBasePosition_.reset();
    sliderOffset_.reset();
    prePanSliderOffsetBackup_.reset();
    sliderOffsetPath_.reset();
}

void FPHomeMenuScene::sliderOffsetHasChanged()
{
    if (!projectSlider_ || !sliderBasePosition_ || !sliderOffset_)
        return;
    // While the slider flies in, its position path places it; afterwards the offset does.
    if (!projectSlider_->positionPath())
        projectSlider_->setPosition({sliderBasePosition_->x() + sliderOffset_->x(), sliderBasePosition_->y() + sliderOffset_->y()});
    double largest = projectSlider_->sliderHasNewCurrentOffset(*sliderOffset_);
    // The slider's return value sets the project actions' alpha: 0.5 or less hides them, 0.75
    // gives 0.5, and 1 or more shows them fully.
    double alpha = KTUtilities::imposeLimitsOnValue((largest - 0.5) / 0.5, 0, 1);
    for (KTLabelTTF* label : {renameProjectLabel_.get(), duplicateProjectLabel_.get(), deleteProjectLabel_.get()})
        label->setAlpha(alpha);
}

void FPHomeMenuScene::slideSliderToOffset(const KTVector2& offset)
{
    // Does nothing without a slider offset, which is to say without a slider.
    if (!sliderOffset_)
        return;
    // Kept for slideByPreviews, which counts steps from this target while the easing runs.
    sliderOffsetTarget_ = offset;
    sliderOffsetPath_ = std::make_unique<KTPath>(
        KTPath::initFromPoint(sliderOffset_->vector2(), offset.vector2(), kSliderEaseDuration, KTPathPlaybackEaseOut));
}

// ---- Placement ----------------------------------------------------------------------------------

void FPHomeMenuScene::positionBackLabel()
{
    // Scale is reset to 1 so the height measured is not that of a pulse cut short.
    backLabel_->setScale(1);
    backLabel_->setAnchorPoint({0, 1});
    double h = backLabel_->scaledContentSize().height;
    CGPoint corner = screenPoint(0, 1);
    // The label's top-left corner is set in from the screen's corner by its own height in both
    // directions.
    backLabel_->setPosition({corner.x + h, corner.y - h});
    // The anchor is centred afterwards so a pulse grows from the label's middle.
    backLabel_->setAnchorPointWithoutChangingNodePosition({0.5, 0.5});
}

void FPHomeMenuScene::positionAboutLabel()
{
    aboutLabel_->setScale(1);
    aboutLabel_->setAnchorPoint({0.5, 0});
    CGPoint bottom = screenPoint(0.5, 0);
    // Raised above the bottom edge by its own height, with its anchor then centred for pulses.
    aboutLabel_->setPosition({bottom.x, bottom.y + aboutLabel_->scaledContentSize().height});
    aboutLabel_->setAnchorPointWithoutChangingNodePosition({0.5, 0.5});
}

void FPHomeMenuScene::positionProjectNewNameLabel()
{
    projectNewNameLabel_->setAnchorPoint({0.5, 0.5});
    projectNewNameLabel_->setPosition(screenPoint(0.5, 0.6));
}

void FPHomeMenuScene::positionCreateNewProjectLabel()
{
    createNewProjectLabel_->setAnchorPoint({1, 0.5});
    createNewProjectLabel_->setPosition(screenPoint(1, 0.6));
    CGRect padded = FPUtilities::viewPortSafeAreaPadded();
    // The y comes from the screen point; the x moves the label's right edge to the padded safe
    // area's right edge.
    createNewProjectLabel_->setPositionX(padded.origin.x + padded.size.width);
}

void FPHomeMenuScene::placeActionLabel(KTLabelTTF& label, CGPoint anchor, double screenX, bool animated)
{
    label.setAnchorPoint(anchor);
    label.setPosition(screenPoint(screenX, kActionLabelsY));
    // The three project actions appear only on the edit screen and only when there are previews;
    // sliderOffsetHasChanged then adjusts their alpha.
    if (state_ == FPHomeMenuStateEdit && sliderHasPreviews())
        showKTNode(label, animated);
    else
        hideKTNode(label, animated);
}

void FPHomeMenuScene::positionRenameLabelWithAnimation(bool animated)
{
    // RENAME ends at 0.35 and DELETE starts at 0.65 across the screen, flanking DUPLICATE, which
    // is centred at 0.5.
    placeActionLabel(*renameProjectLabel_, {1, 0.5}, 0.35, animated);
}

void FPHomeMenuScene::positionDuplicateLabelWithAnimation(bool animated)
{
    placeActionLabel(*duplicateProjectLabel_, {0.5, 0.5}, 0.5, animated);
}

void FPHomeMenuScene::positionDeleteLabelWithAnimation(bool animated)
{
    placeActionLabel(*deleteProjectLabel_, {0, 0.5}, 0.65, animated);
}

void FPHomeMenuScene::positionNoExistingProjectsLabelWithAnimation(bool animated)
{
    noExistingProjectsLabel_->setAnchorPoint({0.5, 0.5});
    noExistingProjectsLabel_->setPosition(screenPoint(0.5, 0.5));
    // The opposite of the project actions: shown only on an edit screen whose slider has no
    // previews.
    if (state_ == FPHomeMenuStateEdit && !sliderHasPreviews())
        showKTNode(*noExistingProjectsLabel_, animated);
    else
        hideKTNode(*noExistingProjectsLabel_, animated);
}

void FPHomeMenuScene::setProjectNewNameLabelString(const std::string& text)
{
    double alpha = projectNewNameLabel_->alpha();
    // The label is replaced, not re-texted: the old node is removed and a new one is added at the
    // same z.
    nodeManagerTop()->removeKTNode(projectNewNameLabel_.get());
    projectNewNameLabel_ = menuLabel(text, kActionTextSize);
    // The new label carries on the old one's fade.
    projectNewNameLabel_->setAlpha(alpha);
    // When a tap on "New Project" sets the placeholder, state_ is still home, so the carried alpha
    // (0) is kept and the screen change that follows fades the label in.
    if (state_ == FPHomeMenuStateNew)
        projectNewNameLabel_->setAlpha(1);
    nodeManagerTop()->addKTNode(projectNewNameLabel_, kNewNameZ);
    positionProjectNewNameLabel();
}

void FPHomeMenuScene::removeAllMenuPaths()
{
    // Stops every move, fade and pulse on the menu's own elements, so positions and alphas set
    // straight after land as set. The slider is not in this list.
    for (KTNode* node :
         {static_cast<KTNode*>(plansSprite_.get()), static_cast<KTNode*>(logoSprite_.get()),
          static_cast<KTNode*>(whiteFillSprite_.get()), static_cast<KTNode*>(blackLineSprite_.get()),
          static_cast<KTNode*>(topActionLabel_.get()), static_cast<KTNode*>(bottomActionLabel_.get()),
          static_cast<KTNode*>(backLabel_.get()), static_cast<KTNode*>(aboutLabel_.get()),
          static_cast<KTNode*>(projectNewNameLabel_.get()), static_cast<KTNode*>(createNewProjectLabel_.get()),
          static_cast<KTNode*>(renameProjectLabel_.get()), static_cast<KTNode*>(duplicateProjectLabel_.get()),
          static_cast<KTNode*>(deleteProjectLabel_.get()), static_cast<KTNode*>(noExistingProjectsLabel_.get())})
        node->removeAllPaths();
    // A pulse cut short leaves its scale behind.
    for (KTNode* node : {static_cast<KTNode*>(topActionLabel_.get()), static_cast<KTNode*>(bottomActionLabel_.get()),
                         static_cast<KTNode*>(backLabel_.get()), static_cast<KTNode*>(aboutLabel_.get())})
        node->setScale(1);
}

void FPHomeMenuScene::showKTNode(KTNode& node, bool animated) { fadeNode(node, 1, animated, kFadeDuration); }

void FPHomeMenuScene::hideKTNode(KTNode& node, bool animated) { fadeNode(node, 0, animated, kFadeDuration); }

void FPHomeMenuScene::moveNode(KTNode& node, CGPoint anchor, CGPoint target, bool animated)
{
    // The anchor moves without moving the node, so the path starts where the node is and ends with
    // that anchor on the target.
    node.setAnchorPointWithoutChangingNodePosition(anchor);
    CGPoint to = screenPoint(target.x, target.y);
    if (animated)
        node.setPositionPath(straightPath(node.position(), to, kMoveDuration, KTPathPlaybackEaseInOut,
                                          KTPathFinishedActionRemove));
    else
        node.setPosition(to);
}

void FPHomeMenuScene::fadeNode(KTNode& node, double alpha, bool animated, double duration)
{
    if (animated)
        node.premade_fadeToAlpha(alpha, duration, KTPathPlaybackLinear, KTPathFinishedActionRemove);
    else
        node.setAlpha(alpha);
}

bool FPHomeMenuScene::keyboardIsShowing() const { return AppManager::sharedInstance().keyInput().isShowing(); }

bool FPHomeMenuScene::sliderHasPreviews() const
{
    return projectSlider_ && !projectSlider_->projectPreviews().empty();
}

// A drop is always reported as handled. It is ignored while touch is disabled or a popup is up,
// and a picture that fails to load only raises an alert giving its problem.
bool FPHomeMenuScene::fileWasDropped(const std::string& path, CGPoint)
{
    if (touchDisabled() || FPPopupManager::popupIsShowing())
        return true;
    const FPPictureImport::Result picture = FPPictureImport::loadPictureAtPath(path);
    if (!picture.image) {
        FPPopupManager::showAlertWithTitle(FPPictureImport::kAlertTitle, picture.problem);
        return true;
    }
    // Touch stays off while the new project built from the dropped picture loads.
    disableTouch();
    AppManager::sharedInstance().createAndLoadNewProjectWithName(FPPictureImport::projectNameForPictureAtPath(path),
                                                                 *picture.image);
    return true;
}
