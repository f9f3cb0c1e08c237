#pragma once

#include "controls/KTSpriteLabelTTF.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "rendering/SHColour.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FPButtonManager;

enum FPButtonType : std::int64_t {
    FPButtonTypePopup = 1,
    FPButtonTypeHome = 2,
    FPButtonTypeVertical = 3,
    FPButtonTypeFloor = 4,
    FPButtonTypeTitlePopup = 5,
    FPButtonTypeDoublePopup = 6,
};

enum FPButtonState : std::int64_t {
    FPButtonStateDisabled = 0, // hidden
    FPButtonStateEnabled = 1,  // shown, not selected
    FPButtonStateSelected = 2,
};

// A button of the data-driven menus: a picture with a label, built from one dictionary of
// "ButtonsData.plist" with its children. A button shows while its parent is selected; selecting
// it unselects (or hides) its siblings and shows its children, so the trees work as nested menus.
// Every change of state slides and fades the button to where that state puts it.
//
// Positions are view points, origin bottom left. The button manager holds every button (the
// buttons are its nodes) and outlives them; a button holds its children and observes its parent.
class FPButton : public KTSpriteLabelTTF, public std::enable_shared_from_this<FPButton> {
public:
    // Seconds for a slide or fade, and the extra per place in a staggered list.
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kStaggerStep = 0.04;

    // Builds the button and its children from the dictionary, in its state 0 without animation,
    // and adds each to the manager (children first) with its ID as z order.
    static std::shared_ptr<FPButton> withDictionary(const KTPlistDictionary& dictionary,
                                                    const std::shared_ptr<FPButton>& parentButton,
                                                    FPButtonManager* buttonManager);

    // Use withDictionary; public only for std::make_shared.
    struct ConstructionKey {
    private:
        ConstructionKey() = default;
        friend class FPButton;
    };
    FPButton(ConstructionKey, const KTPlistDictionary& dictionary, const std::shared_ptr<FPButton>& parentButton,
             FPButtonManager* buttonManager);

    // ---- State ----------------------------------------------------------------------------
    // A deactivated button is always 0; a change runs the transition, animated.
    void setState(std::int64_t state);
    void enableButton();
    void disableButton();
    void unselectIfSelected();
    void setActivated(bool activated);
    void activate() { setActivated(true); }
    void deactivate() { setActivated(false); }

    // ---- Family ---------------------------------------------------------------------------
    FPButton* familyMemberButtonWithButtonID(std::int64_t buttonID);
    bool anyChildrenAreSelected() const;
    void unselectChildren();
    void enableAllChildren();
    void disableAllChildren();
    void disableAllFamilyMembers();
    void unselectAllSiblingButtons();
    void disableAllSiblingButtons();
    void enableAllSiblingButtons();
    std::vector<std::shared_ptr<FPButton>> activatedChildrenButtons() const;

    // ---- Layout ---------------------------------------------------------------------------
    // Each setter moves the button to its new place (the transition from its state to itself).
    void setDisplayPosition(CGPoint position);
    void setDisplayPositionSelected(CGPoint position);
    void setDisplayPositionUnselected(CGPoint position);
    void setSlideOriginPosition(CGPoint position);
    // All three places at once, moving the button once (for the layouts).
    void setDisplayPositionSelected(CGPoint selected, CGPoint unselected, CGPoint slideOrigin);
    void updateSlideDurationAsStaggerButtonWithIndex(std::int64_t index);
    void distributeActivatedChildren();
    // Removes the buttons placed by their own rule from the list and answers them, in order.
    static std::vector<std::shared_ptr<FPButton>> extractSpecialDistributionButtonsFromArray(
        std::vector<std::shared_ptr<FPButton>>& buttons);
    CGPoint slideStartPosition() const;
    CGPoint slideEndPosition() const;

    // ---- Text -----------------------------------------------------------------------------
    void setLabelText(const std::string& text);
    void setAlternateText(const std::string& text);
    void showAlternateLabelText(bool alternate);
    bool showsAlternateText() const { return showsAlternateText_; }

    // ---- Appearance -----------------------------------------------------------------------
    std::string getFontName() const;
    SHColour getButtonTextCCColor() const;
    double getFontSize() const;
    static double getUniversalFontSize(double tabletSize);
    double getUniversalScaleForType() const;
    std::string getButtonTextureFilenameWithNumberOfChildrenButtons(std::size_t numberOfChildren) const;
    void setSpriteTexture();
    CGSize labelDimensionsSize() const;
    // The base alpha; the picture shows only while the alpha exceeds 0.01.
    void setAlpha(double alpha) override;

    // ---- Animation ------------------------------------------------------------------------
    void fadeButtonIn();
    void fadeButtonOut();
    void fadeButtonToAlpha(double alpha);
    void slideButtonFromStartPosition(CGPoint start, CGPoint end);

    // ---- Input ----------------------------------------------------------------------------
    // Toggles between enabled and selected when the point (view points) is on the picture.
    bool attemptTouchAtScreenPoint(CGPoint point);
    bool canAttemptPan() const;

    // ---- Fields ---------------------------------------------------------------------------
    bool activated() const { return activated_; }
    bool reverseChildren() const { return reverseChildren_; }
    bool staggerChildren() const { return staggerChildren_; }
    bool pannable() const { return pannable_; }
    bool slideFromRecentTouchPoint() const { return slideFromRecentTouchPoint_; }
    bool disableSiblings() const { return disableSiblings_; }
    bool specialDistributionMethod() const { return specialDistributionMethod_; }
    const std::string& labelText() const { return labelText_; }
    const std::string& alternateText() const { return alternateText_; }
    std::int64_t state() const { return state_; }
    std::int64_t type() const { return type_; }
    std::int64_t fontSizeType() const { return fontSizeType_; }
    std::int64_t buttonID() const { return buttonID_; }
    std::int64_t childrenDistributionMethod() const { return childrenDistributionMethod_; }
    std::int64_t gridX() const { return gridX_; }
    std::int64_t gridY() const { return gridY_; }
    void setGridX(std::int64_t gridX) { gridX_ = gridX; }
    void setGridY(std::int64_t gridY) { gridY_ = gridY; }
    double slideDuration() const { return slideDuration_; }
    void setSlideDuration(double duration) { slideDuration_ = duration; }
    const std::vector<std::shared_ptr<FPButton>>& childrenButtons() const { return childrenButtons_; }
    std::shared_ptr<FPButton> parentButton() const { return parentButton_.lock(); }
    FPButtonManager* buttonManager() const { return buttonManager_; }
    CGPoint displayPositionSelected() const { return displayPositionSelected_; }
    CGPoint displayPositionUnselected() const { return displayPositionUnselected_; }
    CGPoint slideOriginPosition() const { return slideOriginPosition_; }

    // The sprite's size on the screen (its picture times its scale).
    double scaledWidth() const { return scaledContentSize().width; }
    double scaledHeight() const { return scaledContentSize().height; }

private:
    void buttonStateWasChangedFromState(std::int64_t oldState, std::int64_t newState, bool animated);
    void rerunTransition() { buttonStateWasChangedFromState(state_, state_, true); }
    template <class Operation>
    void forEachSibling(Operation operation);
    void showText(const std::string& text);

    bool activated_ = true;
    bool reverseChildren_ = false;
    bool staggerChildren_ = true;
    bool pannable_ = false;
    bool slideFromRecentTouchPoint_ = false;
    bool disableSiblings_ = false;
    bool specialDistributionMethod_ = false;
    std::string labelText_;
    std::string alternateText_;
    std::int64_t state_ = FPButtonStateDisabled;
    std::int64_t type_ = FPButtonTypePopup;
    std::int64_t fontSizeType_ = 2;
    std::int64_t buttonID_ = 0;
    std::int64_t childrenDistributionMethod_ = 0;
    std::int64_t gridX_ = 0;
    std::int64_t gridY_ = 0;
    double slideDuration_ = kSlideDuration;
    std::vector<std::shared_ptr<FPButton>> childrenButtons_;
    std::weak_ptr<FPButton> parentButton_;
    FPButtonManager* buttonManager_ = nullptr;
    CGPoint displayPositionSelected_;
    CGPoint displayPositionUnselected_;
    CGPoint slideOriginPosition_;
    // Not in the file: which of the two texts the label shows.
    bool showsAlternateText_ = false;
    std::size_t childrenCountForTexture_ = 0;
};
