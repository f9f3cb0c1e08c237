#pragma once

#include "app/input/KTKeyInput.hpp"
#include "measurement/FPUnits.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class FPProject;
class FPScene;
class KTImage;
class KTOpenGLCamera;
class SHInputListener;

// The application-wide state, one instance for the whole run: settings, the open project, the
// current scene (which receives input, keyboard and lifecycle calls), the gesture input and the
// invisible key input, and the switching between scenes.
class AppManager : public KTKeyInputDelegate {
public:
    // The fade of every scene switch between the home menu and the editor.
    static constexpr double kSceneFadeDuration = 0.3;

    static AppManager& sharedInstance();

    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;
    ~AppManager() override;

    // ---- Hints setting ----------------------------------------------------------------------
    bool hintsDisabled() const { return hintsDisabled_; }
    // Does nothing when the value is unchanged; otherwise stores it and writes the user defaults.
    void setHintsDisabled(bool hintsDisabled);
    void toggleHintsDisabled() { setHintsDisabled(!hintsDisabled_); }
    static bool readHintsDisabledFromDefaults();
    static void writeHintsDisabledToDefaults(bool hintsDisabled);

    // ---- Open project -----------------------------------------------------------------------
    const std::shared_ptr<FPProject>& menuSelectedProject() const { return menuSelectedProject_; }
    void setMenuSelectedProject(std::shared_ptr<FPProject> project) { menuSelectedProject_ = std::move(project); }
    const std::optional<std::string>& menuSelectedSketchFilename() const { return menuSelectedSketchFilename_; }
    void setMenuSelectedSketchFilename(std::optional<std::string> filename)
    {
        menuSelectedSketchFilename_ = std::move(filename);
    }

    // ---- Save-and-close flag ----------------------------------------------------------------
    void userSavedAndClosedProject() { userRecentlySavedAndClosedProject_ = true; }
    // Answers the flag and clears it: true at most once per save-and-close.
    bool hasUserRecentlySavedAndClosedProject();

    // ---- Units ------------------------------------------------------------------------------
    // 0 metric, 1 imperial (FPUnits). The manager is the source of the user's units for the plan
    // model's texts (FPUserUnits).
    std::int64_t units() const { return units_; }
    bool unitsAreMetric() const { return units_ == FPUnitsMetric; }
    // Nothing when unchanged; otherwise stores the units, writes the user defaults and tells the
    // current scene, which redraws every label that shows a measurement.
    void setUnits(std::int64_t units);
    void toggleUnits();
    // The stored setting when it is a number (1 imperial, anything else metric); else the locale's.
    static std::int64_t readUserUnitsFromDefaults();
    static void writeUserUnitsToDefaults(std::int64_t units);
    double standardUnitsInMetres(double value) const { return FPUserUnits::standardUnitsInMetres(units_, value); }

    std::string lengthInSmallUserUnits(double length, bool force25mm) const
    {
        return FPUserUnits::lengthInSmallUserUnits(units_, length, force25mm);
    }
    std::string lengthInLargeUserUnits(double length, bool showUnits) const
    {
        return FPUserUnits::lengthInLargeUserUnits(units_, length, showUnits);
    }
    std::string lengthInWholeUserUnits(double length, bool showUnits) const
    {
        return FPUserUnits::lengthInWholeUserUnits(units_, length, showUnits);
    }
    std::string blockDimensionsInUserUnitsWithBlockWidth(double blockWidth, double blockHeight) const
    {
        return FPUserUnits::blockDimensionsInUserUnitsWithBlockWidth(units_, blockWidth, blockHeight);
    }
    std::string ceilingHeightInUserUnits(double height) const
    {
        return FPUserUnits::ceilingHeightInUserUnits(units_, height);
    }
    std::string areaInUserUnits(double area) const { return FPUserUnits::areaInUserUnits(units_, area); }
    std::string wallThicknessInUserUnits(double thickness) const
    {
        return FPUserUnits::wallThicknessInUserUnits(units_, thickness);
    }

    // ---- Current scene ----------------------------------------------------------------------
    // Every scene sets itself as current when it is made; the manager never keeps it alive.
    std::shared_ptr<FPScene> currentScene() const { return currentScene_.lock(); }
    void setCurrentScene(const std::shared_ptr<FPScene>& scene) { currentScene_ = scene; }
    // The current scene's screen camera, or none (no scene, or a scene without a plan).
    KTOpenGLCamera* currentScreenCamera() const;

    // ---- Scene switching --------------------------------------------------------------------
    // How the plan editor is made: the editor registers its scene here. Until one is registered,
    // opening a project prints a warning and stays on the current scene.
    using SceneFactory = std::function<std::shared_ptr<FPScene>()>;
    void setDesignSceneFactory(SceneFactory factory) { designSceneFactory_ = std::move(factory); }
    const SceneFactory& designSceneFactory() const { return designSceneFactory_; }
    void goToEditDesignSceneWithProject(std::shared_ptr<FPProject> project);
    void createAndLoadNewProjectWithName(const std::string& name);
    void createAndLoadNewProjectWithName(const std::string& name, const KTImage& sketchImageToCopy);
    void goToHomeMenu();
    // Opens the library's most recent project of that name in the editor, or creates one.
    void goToEditDesignSceneWithProjectNamed(const std::string& name);
    // A project to open instead of showing the home menu when the splash ends (the command line's
    // --project); taking it clears it.
    void setStartupProjectName(std::optional<std::string> name) { startupProjectName_ = std::move(name); }
    std::optional<std::string> takeStartupProjectName() { return std::exchange(startupProjectName_, std::nullopt); }
    // The same for a project already made (a plan file given on the command line).
    void setStartupProject(std::shared_ptr<FPProject> project) { startupProject_ = std::move(project); }
    std::shared_ptr<FPProject> takeStartupProject() { return std::exchange(startupProject_, nullptr); }

    // ---- Input ------------------------------------------------------------------------------
    // The gesture recognisers, which turn pointer and finger events into the scenes' taps, pans
    // and pinches; none until they are set.
    SHInputListener* touchManager() const { return touchManager_.get(); }
    void setTouchManager(std::unique_ptr<SHInputListener> touchManager);
    KTKeyInput& keyInput() { return *keyInput_; }
    // Whether the last pointer input came from a mouse (or touchpad) rather than a finger: hints
    // then name the mouse's way of doing things too.
    bool lastPointerWasMouse() const { return lastPointerWasMouse_; }
    void setLastPointerWasMouse(bool mouse) { lastPointerWasMouse_ = mouse; }

    // ---- Keyboard relays to the current scene -------------------------------------------------
    void keyboardTextHasChanged(const std::string& text) override;
    void keyboardWillDismiss(const std::string& text) override;
    void keyboardReturnKeyWasPressed() override;

private:
    AppManager();
    void replaceSceneWithDesignScene();

    bool hintsDisabled_ = false;
    bool userRecentlySavedAndClosedProject_ = false;
    std::shared_ptr<FPProject> menuSelectedProject_;
    std::optional<std::string> menuSelectedSketchFilename_;
    std::int64_t units_ = 0;
    std::unique_ptr<SHInputListener> touchManager_;
    std::weak_ptr<FPScene> currentScene_;
    std::unique_ptr<KTKeyInput> keyInput_;
    SceneFactory designSceneFactory_;
    std::optional<std::string> startupProjectName_;
    std::shared_ptr<FPProject> startupProject_;
    bool lastPointerWasMouse_ = false;
};
