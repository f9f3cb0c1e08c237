/*
 * Builds the menu buttons from plist dictionaries and runs their three states: hidden (0), shown
 * (1) and selected (2). withDictionary builds a tree of buttons depth first and puts each one in
 * its hidden place. From then on, every setState records the new state and calls
 * buttonStateWasChangedFromState, which picks the texture, slides and fades the button, and
 * carries the change up to the parent and across to siblings and children. The layout setters
 * rerun that transition in place, distributeActivatedChildren hands positions down the tree
 * through the button manager, and touches toggle a shown button between states 1 and 2.
 */
#include "controls/FPButton.hpp"

#include "controls/FPButtonManager.hpp"
#include "library/base/KTLog.hpp"
#include "library/device/KTDevice.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHLabel.hpp"
#include "rendering/SHSprite.hpp"
#include "rendering/SHTextureCache.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Bools are written as "yes" and "no" in the file; real booleans are taken as they are.
bool boolForKey(const KTPlistDictionary& dictionary, std::string_view key, bool absent)
{
    // A missing key, a value that is neither boolean nor string, or an unrecognised string all
    // answer the caller's default; strings are matched without regard to case, so "YES" and
    // "False" both count.
    const KTPlistValue* value = dictionary.find(key);
    if (!value)
        return absent;
    if (const bool* flag = value->asBoolean())
        return *flag;
    if (const std::string* text = value->asString()) {
        std::string lower;
        for (char c : *text)
            lower += char(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "yes" || lower == "true")
            return true;
        if (lower == "no" || lower == "false")
            return false;
    }
    return absent;
}

// A value stored as a number wins; otherwise a string must be a whole base-10 integer, so "12"
// gives 12 while "12px" gives the default.
std::int64_t integerForKey(const KTPlistDictionary& dictionary, std::string_view key, std::int64_t absent)
{
    const KTPlistValue* value = dictionary.find(key);
    std::int64_t number = absent;
    if (value && value->numberAsInteger(number))
        return number;
    if (value)
        if (const std::string* text = value->asString()) {
            char* end = nullptr;
            // strtoll skips leading white space, so " 7" still parses as 7.
            long long parsed = std::strtoll(text->c_str(), &end, 10);
            if (end && end != text->c_str() && *end == '\0')
                return parsed;
        }
    return absent;
}

std::string stringForKey(const KTPlistDictionary& dictionary, std::string_view key)
{
    const std::string* text = dictionary.string(key);
    return text ? *text : std::string();
}

// Any text other than the five known names, a misspelling included, makes a popup button.
std::int64_t buttonTypeFromString(const std::string& text)
{
    if (text == "home")
        return FPButtonTypeHome;
    if (text == "vertical")
        return FPButtonTypeVertical;
    if (text == "floor")
        return FPButtonTypeFloor;
    if (text == "title_popup")
        return FPButtonTypeTitlePopup;
    if (text == "double_popup")
        return FPButtonTypeDoublePopup;
    return FPButtonTypePopup;
}

// "large" is 3, "small" is 1, and any other text is 2, the same medium size the constructor uses
// when the key is missing.
std::int64_t fontSizeTypeFromString(const std::string& text)
{
    if (text == "large")
        return 3;
    if (text == "small")
        return 1;
    return 2;
}

// The type is passed as long to match %ld, and snprintf cuts anything past 63 characters; for
// example "button_%ld.png" with type 3 gives "button_3.png".
std::string formatted(const char* format, std::int64_t type)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<long>(type));
    return buffer;
}

// Counts every entry of the array, dictionary or not, so a texture can be chosen before any child
// button exists.
std::size_t numberOfChildDictionaries(const KTPlistDictionary& dictionary)
{
    const KTPlistArray* children = dictionary.array("ChildrenButtons");
    return children ? children->size() : 0;
}

// The phone's button pictures are the tablet's at half size (their labels are half size too),
// rasterised sharp at that size from the same artwork.
std::shared_ptr<SHTexture> buttonTexture(const std::string& filename)
{
    SHTextureCache& cache = SHTextureCache::shared();
    std::shared_ptr<SHTexture> texture = cache.addImage(filename);
    // On a tablet, or when loading failed and the placeholder came back, the cached texture is
    // used as it is.
    if (!KTDevice::isPhone() || SHTextureCache::isPlaceholder(texture))
        return texture;
    double scale = SHDirector::sharedDirector().contentScaleFactor();
    CGSize size = texture->contentSize();
    // Example: a 200 by 100 point picture at content scale 2 is rasterised at 200 by 100 pixels,
    // which is 100 by 50 points; std::max keeps at least one pixel per side.
    int wide = std::max(1, int(std::lround(size.width / 2 * scale)));
    int high = std::max(1, int(std::lround(size.height / 2 * scale)));
    return cache.addSVGImage(filename, wide, high);
}

} // namespace

std::shared_ptr<FPButton> FPButton::withDictionary(const KTPlistDictionary& dictionary,
                                                   const std::shared_ptr<FPButton>& parentButton,
                                                   FPButtonManager* buttonManager)
{
    // Children are built only after the parent exists, because each child keeps a weak pointer to
    // it; each child is added to the manager inside its own call, before its parent.
    auto button = std::make_shared<FPButton>(ConstructionKey(), dictionary, parentButton, buttonManager);
    if (const KTPlistArray* children = dictionary.array("ChildrenButtons"))
        for (const KTPlistValue& child : *children)
            if (const KTPlistDictionary* childDictionary = child.asDictionary())
                button->childrenButtons_.push_back(withDictionary(*childDictionary, button, buttonManager));
    // This first, unanimated transition to 0 sets alpha 0, moves the button to its slide end
    // position and disables its children, which are complete by now.
    button->buttonStateWasChangedFromState(FPButtonStateDisabled, FPButtonStateDisabled, false);
    if (buttonManager)
        buttonManager->addKTNode(button, int(std::clamp<std::int64_t>(button->buttonID_, INT32_MIN, INT32_MAX)));
    return button;
}

FPButton::FPButton(ConstructionKey, const KTPlistDictionary& dictionary, const std::shared_ptr<FPButton>& parentButton,
                   FPButtonManager* buttonManager)
    : KTSpriteLabelTTF(SHSprite::spriteWithTexture(SHTextureCache::shared().placeholderTexture()))
{
    // Missing keys take the same defaults as the fields: a popup, activated, medium font,
    // staggered children.
    const std::string* typeText = dictionary.string("ButtonType");
    type_ = typeText ? buttonTypeFromString(*typeText) : FPButtonTypePopup;
    activated_ = boolForKey(dictionary, "Activated", true);
    labelText_ = stringForKey(dictionary, "LabelText");
    alternateText_ = stringForKey(dictionary, "AlternateText");
    buttonID_ = integerForKey(dictionary, "ButtonID", 0);
    pannable_ = boolForKey(dictionary, "Pannable", false);
    const std::string* sizeText = dictionary.string("FontSizeType");
    fontSizeType_ = sizeText ? fontSizeTypeFromString(*sizeText) : 2;
    slideFromRecentTouchPoint_ = boolForKey(dictionary, "SlideFromRecentTouchPoint", false);
    disableSiblings_ = boolForKey(dictionary, "DisableSiblings", false);
    specialDistributionMethod_ = boolForKey(dictionary, "SpecialDistributionMethod", false);
    childrenDistributionMethod_ = integerForKey(dictionary, "ChildrenDistributionMethod", 0);
    reverseChildren_ = boolForKey(dictionary, "ReverseChildren", false);
    staggerChildren_ = boolForKey(dictionary, "StaggerChildren", true);
    gridX_ = integerForKey(dictionary, "GridX", 0);
    gridY_ = integerForKey(dictionary, "GridY", 0);
    parentButton_ = parentButton;
    buttonManager_ = buttonManager;
    setFittedTextureScaleX(1);
    setFittedTextureScaleY(1);
    state_ = FPButtonStateDisabled;
    // Needed because childrenButtons_ is still empty here: withDictionary fills it only after this
    // constructor returns, yet setSpriteTexture must already choose between the with-children and
    // without-children pictures.
    childrenCountForTexture_ = numberOfChildDictionaries(dictionary);

    // The real texture must be in place before labelDimensionsSize reads the sprite's content
    // size; otherwise the label would take the placeholder's size.
    setSpriteTexture();
    hostSprite().setAnchorPoint({0.5, 0.5});
    hostSprite().setPosition({0, 0});

    CGSize dimensions = labelDimensionsSize();
    auto label = SHLabel::labelWithString(labelText_, getFontName(), getFontSize(), dimensions);
    label->setColour(getButtonTextCCColor());
    setLabel(label);

    setScale(getUniversalScaleForType());
    // Starts hidden; the overridden setAlpha also hides the sprite, so a hidden button takes no
    // touches.
    setAlpha(0);
    slideDuration_ = kSlideDuration;
}

// ---- State ---------------------------------------------------------------------------------

void FPButton::setState(std::int64_t state)
{
    // Deactivation overrides any request, so a deactivated button can only go to, or stay in, 0.
    if (!activated_)
        state = FPButtonStateDisabled;
    // Asking for the current state runs no transition; rerunTransition is the way to replay one.
    if (state == state_)
        return;
    if (state != FPButtonStateDisabled && state != FPButtonStateEnabled && state != FPButtonStateSelected) {
        // An impossible state is refused whole: the button keeps a state it can show.
        KTLog::print("WARNING: Unknown FPButton state...");
        return;
    }
    // state_ is set before the transition because the transition reaches back here: selecting the
    // parent enables all its children, this button included, and that call must see the new state
    // and return early.
    std::int64_t old = state_;
    state_ = state;
    buttonStateWasChangedFromState(old, state, true);
}

// A selected button stays selected; a hidden or shown one becomes shown.
void FPButton::enableButton() { setState(state_ == FPButtonStateSelected ? FPButtonStateSelected : FPButtonStateEnabled); }

void FPButton::disableButton() { setState(FPButtonStateDisabled); }

void FPButton::unselectIfSelected()
{
    if (state_ == FPButtonStateSelected)
        setState(FPButtonStateEnabled);
}

void FPButton::setActivated(bool activated)
{
    if (activated == activated_)
        return;
    if (activated) {
        // The flag is set first, because setState turns every request from a deactivated button
        // into 0.
        activated_ = true;
        // Shown only where its parent shows its children: activating a button of a closed menu
        // must not open that menu.
        std::shared_ptr<FPButton> parent = parentButton();
        if (!parent || parent->state() == FPButtonStateSelected)
            setState(FPButtonStateEnabled);
    } else {
        setState(FPButtonStateDisabled);
        activated_ = false;
    }
}

void FPButton::buttonStateWasChangedFromState(std::int64_t oldState, std::int64_t newState, bool animated)
{
    // Any running slide or fade is dropped, so the new paths start from where the button is now.
    removeAllPaths();
    // A button that was showing slides from its current place; one coming out of hiding starts at
    // the recent touch point or, without that flag, where it already stands.
    CGPoint start = oldState != FPButtonStateDisabled ? position() : slideStartPosition();
    std::shared_ptr<FPButton> parent = parentButton();
    switch (newState) {
    case FPButtonStateSelected:
    case FPButtonStateEnabled: {
        // The picture depends on whether the button is selected, so it is picked again on each
        // showing transition.
        setSpriteTexture();
        CGPoint target = newState == FPButtonStateSelected ? displayPositionSelected_ : displayPositionUnselected_;
        if (animated) {
            fadeButtonIn();
            slideButtonFromStartPosition(start, target);
        } else {
            setAlpha(1);
            setPosition(target);
        }
        // A shown button makes its parent selected, which in turn shows the parent's parent, so
        // the whole chain up to the root opens.
        if (parent)
            parent->setState(FPButtonStateSelected);
        // Example: selecting B while its sibling A is selected turns A back to shown, and A hides
        // its own children. If B has DisableSiblings, A and every other sibling are hidden
        // instead. B's children are shown after that.
        if (newState == FPButtonStateSelected) {
            if (disableSiblings_)
                disableAllSiblingButtons();
            else
                unselectAllSiblingButtons();
            enableAllChildren();
        } else {
            disableAllChildren();
            // Unselecting a DisableSiblings button brings back the siblings that its selection
            // hid.
            if (oldState == FPButtonStateSelected && disableSiblings_)
                enableAllSiblingButtons();
        }
        return;
    }
    case FPButtonStateDisabled:
        if (animated) {
            fadeButtonOut();
            // Hiding always slides from the current place to the touch point or to the slide
            // origin.
            slideButtonFromStartPosition(position(), slideEndPosition());
        } else {
            setAlpha(0);
            setPosition(slideEndPosition());
        }
        // The children hide too, and each hides its own, so the whole subtree below goes to 0.
        disableAllChildren();
        return;
    default:
        KTLog::print("WARNING: Unknown FPButton state...");
        return;
    }
}

// ---- Family --------------------------------------------------------------------------------

FPButton* FPButton::familyMemberButtonWithButtonID(std::int64_t buttonID)
{
    // Searches depth first, self before children in their order; with duplicate IDs the first one
    // found in that order is answered, and nullptr when nothing matches.
    if (buttonID_ == buttonID)
        return this;
    for (const auto& child : childrenButtons_)
        if (FPButton* found = child->familyMemberButtonWithButtonID(buttonID))
            return found;
    return nullptr;
}

bool FPButton::anyChildrenAreSelected() const
{
    // Looks only at direct children.
    return std::any_of(childrenButtons_.begin(), childrenButtons_.end(),
                       [](const auto& child) { return child->state() == FPButtonStateSelected; });
}

void FPButton::unselectChildren()
{
    for (const auto& child : childrenButtons_)
        child->unselectIfSelected();
}

void FPButton::enableAllChildren()
{
    for (const auto& child : childrenButtons_)
        child->enableButton();
}

void FPButton::disableAllChildren()
{
    for (const auto& child : childrenButtons_)
        child->disableButton();
}

void FPButton::disableAllFamilyMembers()
{
    // Self first, then every descendant depth first; descendants already hidden by the cascade
    // return at once from setState.
    disableButton();
    for (const auto& child : childrenButtons_)
        child->disableAllFamilyMembers();
}

template <class Operation>
void FPButton::forEachSibling(Operation operation)
{
    std::shared_ptr<FPButton> parent = parentButton();
    // A root button has no siblings, so nothing is done.
    if (!parent)
        return;
    // A copy: a sibling's change may reach back into the parent's list only through states.
    std::vector<std::shared_ptr<FPButton>> siblings = parent->childrenButtons_;
    // The button itself is skipped by comparing addresses.
    for (const auto& sibling : siblings)
        if (sibling.get() != this)
            operation(*sibling);
}

void FPButton::unselectAllSiblingButtons()
{
    forEachSibling([](FPButton& sibling) { sibling.unselectIfSelected(); });
}

void FPButton::disableAllSiblingButtons()
{
    forEachSibling([](FPButton& sibling) { sibling.disableButton(); });
}

void FPButton::enableAllSiblingButtons()
{
    forEachSibling([](FPButton& sibling) { sibling.enableButton(); });
}

std::vector<std::shared_ptr<FPButton>> FPButton::activatedChildrenButtons() const
{
    // Keeps the children's order and includes activated children that are currently hidden.
    std::vector<std::shared_ptr<FPButton>> activated;
    for (const auto& child : childrenButtons_)
        if (child->activated())
            activated.push_back(child);
    return activated;
}

// ---- Layout --------------------------------------------------------------------------------

void FPButton::setDisplayPosition(CGPoint position)
{
    displayPositionSelected_ = position;
    displayPositionUnselected_ = position;
    // Moves the button, with an animated slide, to the place of its present state; a hidden button
    // slides to its slide end.
    rerunTransition();
}

void FPButton::setDisplayPositionSelected(CGPoint position)
{
    displayPositionSelected_ = position;
    rerunTransition();
}

void FPButton::setDisplayPositionUnselected(CGPoint position)
{
    displayPositionUnselected_ = position;
    rerunTransition();
}

void FPButton::setSlideOriginPosition(CGPoint position)
{
    slideOriginPosition_ = position;
    rerunTransition();
}

void FPButton::setDisplayPositionSelected(CGPoint selected, CGPoint unselected, CGPoint slideOrigin)
{
    displayPositionSelected_ = selected;
    displayPositionUnselected_ = unselected;
    slideOriginPosition_ = slideOrigin;
    rerunTransition();
}

void FPButton::updateSlideDurationAsStaggerButtonWithIndex(std::int64_t index)
{
    // Example: index 3 gives 0.25 + 3 × 0.04 = 0.37 seconds, so buttons later in the list arrive
    // later.
    slideDuration_ = kSlideDuration + kStaggerStep * double(index);
}

void FPButton::distributeActivatedChildren()
{
    // Only activated children take part, hidden ones included.
    std::vector<std::shared_ptr<FPButton>> children = activatedChildrenButtons();
    // Special buttons leave the list, so the stagger indexes and the shared layout count only the
    // rest.
    std::vector<std::shared_ptr<FPButton>> special = extractSpecialDistributionButtonsFromArray(children);
    for (const auto& button : special)
        FPButtonManager::distribution_specialDistributionMethodButton(*button);
    if (!children.empty()) {
        if (staggerChildren_)
            for (std::size_t i = 0; i < children.size(); ++i)
                children[i]->updateSlideDurationAsStaggerButtonWithIndex(std::int64_t(i));
        FPButtonManager::distributeChildren(children, *this);
    }
    // Recursion visits the regular children first and then the special ones, so the whole
    // activated subtree is laid out.
    for (const auto& child : children)
        child->distributeActivatedChildren();
    for (const auto& button : special)
        button->distributeActivatedChildren();
}

std::vector<std::shared_ptr<FPButton>> FPButton::extractSpecialDistributionButtonsFromArray(
    std::vector<std::shared_ptr<FPButton>>& buttons)
{
    std::vector<std::shared_ptr<FPButton>> special;
    std::vector<std::shared_ptr<FPButton>> rest;
    for (auto& button : buttons)
        (button && button->specialDistributionMethod() ? special : rest).push_back(button);
    buttons = std::move(rest);
    return special;
}

CGPoint FPButton::slideStartPosition() const
{
    // Without the flag, or without a manager, a button that appears starts from its current place.
    if (slideFromRecentTouchPoint_ && buttonManager_)
        return buttonManager_->mostRecentTouchPoint();
    return position();
}

CGPoint FPButton::slideEndPosition() const
{
    // A hidden button waits at the slide origin unless it follows the touch point.
    if (slideFromRecentTouchPoint_ && buttonManager_)
        return buttonManager_->mostRecentTouchPoint();
    return slideOriginPosition_;
}

// ---- Text ----------------------------------------------------------------------------------

void FPButton::showText(const std::string& text)
{
    // Does nothing while no label has been set.
    if (label())
        label()->setString(text);
}

void FPButton::setLabelText(const std::string& text)
{
    labelText_ = text;
    // Setting either text also switches the label to show that text.
    showsAlternateText_ = false;
    showText(labelText_);
}

void FPButton::setAlternateText(const std::string& text)
{
    alternateText_ = text;
    showsAlternateText_ = true;
    showText(alternateText_);
}

void FPButton::showAlternateLabelText(bool alternate)
{
    // Switches which stored text is shown without changing either one.
    showsAlternateText_ = alternate;
    showText(alternate ? alternateText_ : labelText_);
}

// ---- Appearance ----------------------------------------------------------------------------

std::string FPButton::getFontName() const
{
    // Only title popups use the bold font; the text colour follows the same rule, white for title
    // popups and black for the rest.
    return type_ == FPButtonTypeTitlePopup ? FPUtilities::TTFFontNameBold() : FPUtilities::TTFFontName();
}

SHColour FPButton::getButtonTextCCColor() const
{
    return type_ == FPButtonTypeTitlePopup ? SHColour::white() : SHColour::black();
}

double FPButton::getFontSize() const
{
    // 1 is small (16), 3 is large (30) and anything else is 20, all halved on a phone, so medium
    // becomes 10.
    switch (fontSizeType_) {
    case 1: return getUniversalFontSize(16);
    case 3: return getUniversalFontSize(30);
    default: return getUniversalFontSize(20);
    }
}

double FPButton::getUniversalFontSize(double tabletSize) { return KTDevice::isPhone() ? tabletSize / 2 : tabletSize; }

double FPButton::getUniversalScaleForType() const
{
    // Example: a popup on a phone whose viewport's longest side is 480 gets 0.9, and at 481 or
    // more it gets 1; home, vertical and floor buttons are 1 on any phone.
    bool popupKind = type_ == FPButtonTypePopup || type_ == FPButtonTypeTitlePopup || type_ == FPButtonTypeDoublePopup;
    if (KTDevice::isPhone())
        return popupKind && FPUtilities::viewPortMaxLength() < 481 ? 0.9 : 1;
    return popupKind ? 0.75 : 0.8;
}

std::string FPButton::getButtonTextureFilenameWithNumberOfChildrenButtons(std::size_t numberOfChildren) const
{
    bool selected = state_ == FPButtonStateSelected;
    // Example: a selected popup with two children gives "button_1_B_selected.png"; a vertical or
    // title popup button has one picture for all states.
    switch (type_) {
    case FPButtonTypePopup:
    case FPButtonTypeDoublePopup:
        if (numberOfChildren == 0)
            return formatted(selected ? "button_%ld_A_selected.png" : "button_%ld_A_unselected.png", type_);
        return formatted(selected ? "button_%ld_B_selected.png" : "button_%ld_B_unselected.png", type_);
    case FPButtonTypeVertical:
    case FPButtonTypeTitlePopup:
        return formatted("button_%ld.png", type_);
    default:
        return formatted(selected ? "button_%ld_selected.png" : "button_%ld_unselected.png", type_);
    }
}

void FPButton::setSpriteTexture()
{
    // Falls back to the count read from the file while the child buttons are not yet built.
    std::size_t children = childrenButtons_.empty() ? childrenCountForTexture_ : childrenButtons_.size();
    hostSprite().setTexture(buttonTexture(getButtonTextureFilenameWithNumberOfChildrenButtons(children)));
}

CGSize FPButton::labelDimensionsSize() const
{
    CGSize sprite = hostSprite().contentSize();
    // Example: a popup picture 200 wide gives a label 160 wide, leaving margins at the sides;
    // other types use the whole picture.
    if (type_ == FPButtonTypePopup)
        return {0.8 * sprite.width, sprite.height};
    if (type_ == FPButtonTypeDoublePopup)
        return {0.9 * sprite.width, sprite.height};
    return sprite;
}

void FPButton::setAlpha(double alpha)
{
    KTSpriteLabelTTF::setAlpha(alpha);
    // Visibility follows the alpha read back after the base call; invisible sprites are refused by
    // attemptTouchAtScreenPoint and canAttemptPan.
    hostSprite().setVisible(std::fabs(this->alpha()) > 0.01);
}

// ---- Animation -----------------------------------------------------------------------------

void FPButton::fadeButtonIn() { fadeButtonToAlpha(1); }

void FPButton::fadeButtonOut() { fadeButtonToAlpha(0); }

void FPButton::fadeButtonToAlpha(double alpha)
{
    // Fades use slideDuration_, so a staggered button fades over the same time it slides; the path
    // is removed when it finishes.
    premade_fadeToAlpha(alpha, slideDuration_, KTPathPlaybackEaseOut, KTPathFinishedActionRemove);
}

void FPButton::slideButtonFromStartPosition(CGPoint start, CGPoint end)
{
    // Eases out over slideDuration_ and is removed when done.
    auto path = std::make_unique<KTPath>(KTPath::initFromPoint({start.x, start.y}, {end.x, end.y}, slideDuration_,
                                                               KTPathPlaybackEaseOut, KTPathFinishedActionRemove));
    setPositionPath(std::move(path));
}

// ---- Input ---------------------------------------------------------------------------------

bool FPButton::attemptTouchAtScreenPoint(CGPoint point)
{
    // Hidden or invisible buttons, and every title popup, never take a touch, so a title works
    // only as a label.
    if (state_ == FPButtonStateDisabled || !hostSprite().isVisible() || type_ == FPButtonTypeTitlePopup)
        return false;
    CGRect box = boundingBox();
    // Points on the edges count as inside.
    bool inside = point.x >= box.origin.x && point.y >= box.origin.y && point.x <= box.origin.x + box.size.width &&
                  point.y <= box.origin.y + box.size.height;
    if (!inside)
        return false;
    // Shown becomes selected and selected becomes shown; any hit answers true.
    setState(state_ == FPButtonStateEnabled ? FPButtonStateSelected : FPButtonStateEnabled);
    return true;
}

bool FPButton::canAttemptPan() const
{
    // Needs the Pannable key, a shown or selected state and a visible sprite.
    return pannable_ && state_ != FPButtonStateDisabled && hostSprite().isVisible();
}
