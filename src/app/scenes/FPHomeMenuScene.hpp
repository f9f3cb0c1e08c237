#pragma once

#include "app/scenes/FPScene.hpp"
#include "library/geometry/KTVector2.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class FPProjectPreview;
class FPProjectSlider;
class FPTextField;
class KTLabelTTF;
class KTNode;
class KTPath;
class KTSprite;
class SHColourLayer;

enum FPHomeMenuState : std::int64_t {
    FPHomeMenuStateHome = 0,
    FPHomeMenuStateNew = 1,
    FPHomeMenuStateEdit = 2,
    FPHomeMenuStateLoading = 3,
};

// The home menu: one scene whose elements serve all its screens and are moved, faded and pulsed
// between them. Home shows the logo, the picture and the two choices; new takes the name of a new
// project from the key input; edit shows the projects on a slider with rename, duplicate and
// delete; loading opens the chosen project in the editor. The about page opens from home.
//
// Besides touch: the wheel and the arrow keys move the slider, Return opens the centred project,
// F2 renames it, Delete asks to delete it and Escape goes back a screen (or closes the about page).
//
// Positions below are screen fractions of the view (x times its width, y times its height).
class FPHomeMenuScene : public FPScene {
public:
    explicit FPHomeMenuScene(ConstructionKey key);
    ~FPHomeMenuScene() override;

    void update(double deltaSeconds) override;
    bool singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override;
    void panStartedAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) override;
    void setPanTranslationScreen(const KTVector2& panTranslationScreen, const KTVector2& panTranslationOpenGL) override;
    void panEnded() override;
    void userTextHasChanged(const std::string& text) override;
    void returnKeyWasPressed() override;
    void keyboardWillDismiss() override;
    void windowResizeDetected() override;
    bool keyDown(SHKey key, SHKeyModifiers modifiers) override;
    // The desktop's Escape and Delete, when they come as commands: as the keys above.
    bool desktopCommand(FPDesktopCommand command) override;
    bool scrollWheel(double wheelX, double wheelY, CGPoint screenPoint) override;
    // A picture dropped onto the menu starts a new project named after the file, with the picture
    // to trace; a file that cannot be imported is refused with the reason.
    bool fileWasDropped(const std::string& path, CGPoint screenPoint) override;

    // ---- Screen changes ---------------------------------------------------------------------
    void repositionElementsAsHomeWithAnimation(bool animated);
    void repositionElementsAsNewWithAnimation(bool animated);
    void repositionElementsAsEditWithAnimation(bool animated);
    void repositionElementsAsLoadingWithAnimation(bool animated);

    // ---- Actions ----------------------------------------------------------------------------
    void renameButtonWasPressed();
    // Shows "Duplicating" first; the copy runs on a later turn of the main loop, after that frame.
    void duplicateButtonWasPressed();
    void deleteButtonWasPressed();
    void keyboardEditingFinished(bool hideKeyboard);

    // ---- Slider -----------------------------------------------------------------------------
    void addSlider();
    void removeSliderIfRequired();
    void sliderOffsetHasChanged();
    void slideSliderToOffset(const KTVector2& offset);

    // ---- Placement --------------------------------------------------------------------------
    void positionBackLabel();
    void positionAboutLabel();
    void positionProjectNewNameLabel();
    void positionCreateNewProjectLabel();
    void positionRenameLabelWithAnimation(bool animated);
    void positionDuplicateLabelWithAnimation(bool animated);
    void positionDeleteLabelWithAnimation(bool animated);
    void positionNoExistingProjectsLabelWithAnimation(bool animated);
    void setProjectNewNameLabelString(const std::string& text);
    void removeAllMenuPaths();
    void showKTNode(KTNode& node, bool animated);
    void hideKTNode(KTNode& node, bool animated);

    // The next home menu to be shown opens the editor on a new project at once ("My Project"), as
    // the desktop entry's "New Project" action asks.
    static void openNewProjectWhenNextShown() { opensNewProjectWhenShown_ = true; }
    // True from the request until the new project's editor has been asked for.
    static bool willOpenNewProject() { return opensNewProjectWhenShown_; }

    // The home menu shows the status bar on every device.
    bool hidesStatusBar() const override { return false; }

    // ---- Accessors --------------------------------------------------------------------------
    FPHomeMenuState state() const { return state_; }
    bool menuIsActive() const { return menuIsActive_; }
    // The intro is over and the home screen has come to rest (screenshots wait for it).
    bool introHasSettled() const;
    double timeToChangeScene() const { return timeToChangeScene_; }
    bool changingScene() const { return changingScene_; }
    const std::shared_ptr<KTSprite>& plansSprite() const { return plansSprite_; }
    const std::shared_ptr<KTSprite>& logoSprite() const { return logoSprite_; }
    const std::shared_ptr<KTSprite>& whiteFillSprite() const { return whiteFillSprite_; }
    const std::shared_ptr<KTSprite>& blackLineSprite() const { return blackLineSprite_; }
    const std::shared_ptr<KTLabelTTF>& topActionLabel() const { return topActionLabel_; }
    const std::shared_ptr<KTLabelTTF>& bottomActionLabel() const { return bottomActionLabel_; }
    const std::shared_ptr<KTLabelTTF>& backLabel() const { return backLabel_; }
    const std::shared_ptr<KTLabelTTF>& aboutLabel() const { return aboutLabel_; }
    const std::shared_ptr<KTLabelTTF>& projectNewNameLabel() const { return projectNewNameLabel_; }
    const std::shared_ptr<KTLabelTTF>& createNewProjectLabel() const { return createNewProjectLabel_; }
    const std::shared_ptr<KTLabelTTF>& renameProjectLabel() const { return renameProjectLabel_; }
    const std::shared_ptr<KTLabelTTF>& duplicateProjectLabel() const { return duplicateProjectLabel_; }
    const std::shared_ptr<KTLabelTTF>& deleteProjectLabel() const { return deleteProjectLabel_; }
    const std::shared_ptr<KTLabelTTF>& noExistingProjectsLabel() const { return noExistingProjectsLabel_; }
    const std::shared_ptr<FPProjectSlider>& projectSlider() const { return projectSlider_; }
    const std::optional<KTVector2>& sliderBasePosition() const { return sliderBasePosition_; }
    const std::optional<KTVector2>& sliderOffset() const { return sliderOffset_; }
    const std::optional<KTVector2>& prePanSliderOffsetBackup() const { return prePanSliderOffsetBackup_; }
    const KTPath* sliderOffsetPath() const { return sliderOffsetPath_.get(); }

private:
    enum class ElementTarget { Home, New, Edit };
    void changeScreen(FPHomeMenuState state, bool animated);
    void bringElementsToTargets(ElementTarget target, bool animated);
    void moveNode(KTNode& node, CGPoint anchor, CGPoint screenPoint, bool animated);
    void fadeNode(KTNode& node, double alpha, bool animated, double duration);
    void placeActionLabel(KTLabelTTF& label, CGPoint anchor, double screenX, bool animated);
    bool keyboardIsShowing() const;
    // 0.9 on tablets and 0.75 on phones, smaller where the window is too short for the picture.
    double pictureAndLogoScale() const;
    bool sliderHasPreviews() const;
    // Back to the home screen from new or edit: a rename in progress is given up.
    void goBack();
    void openCentralProject();
    // Slides to the preview this many places from the central one (clamped to the row).
    void slideByPreviews(std::int64_t step);
    // The opening is over (played out, or skipped by a tap or a key): the home screen's choices come.
    void activateMenu();
    // The field over the name being typed (a new project's or the centred one's), with its caret.
    void showTypingField();
    std::optional<CGPoint> typingFieldCentre() const;

    FPHomeMenuState state_ = FPHomeMenuStateHome;
    bool menuIsActive_ = false;
    double menuActivationTime_ = 0;
    double timeToChangeScene_ = 0;
    bool changingScene_ = false;
    std::shared_ptr<SHColourLayer> whiteLayer_;
    std::shared_ptr<KTSprite> plansSprite_;
    std::shared_ptr<KTSprite> logoSprite_;
    std::shared_ptr<KTSprite> whiteFillSprite_;
    std::shared_ptr<KTSprite> blackLineSprite_;
    std::shared_ptr<KTLabelTTF> topActionLabel_;
    std::shared_ptr<KTLabelTTF> bottomActionLabel_;
    std::shared_ptr<KTLabelTTF> backLabel_;
    std::shared_ptr<KTLabelTTF> aboutLabel_;
    std::shared_ptr<KTLabelTTF> projectNewNameLabel_;
    std::shared_ptr<KTLabelTTF> createNewProjectLabel_;
    std::shared_ptr<KTLabelTTF> renameProjectLabel_;
    std::shared_ptr<KTLabelTTF> duplicateProjectLabel_;
    std::shared_ptr<KTLabelTTF> deleteProjectLabel_;
    std::shared_ptr<KTLabelTTF> noExistingProjectsLabel_;
    std::shared_ptr<FPProjectSlider> projectSlider_;
    std::shared_ptr<FPTextField> textField_;
    std::optional<KTVector2> sliderBasePosition_;
    std::optional<KTVector2> sliderOffset_;
    std::optional<KTVector2> prePanSliderOffsetBackup_;
    std::unique_ptr<KTPath> sliderOffsetPath_;
    // The name of the project being renamed, to put back when the rename is given up.
    std::optional<std::string> nameBeforeRename_;
    static inline bool opensNewProjectWhenShown_ = false;
    // Where the running slider offset path ends: keys step on from there, not from mid-slide.
    std::optional<KTVector2> sliderOffsetTarget_;
    // After a wheel scroll the slider settles on the nearest preview once the wheel rests.
    std::optional<double> wheelSettleTime_;
};
