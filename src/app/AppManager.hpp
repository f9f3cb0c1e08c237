#pragma once

#include <memory>
#include <optional>
#include <string>

class FPProject;

// The application-wide state, one instance for the whole run.
//
// This holds the state that the project library and the settings need. The scene switching, the
// current scene, the touch manager and the key input join when the scene host is in place.
class AppManager {
public:
    static AppManager& sharedInstance();

    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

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

private:
    AppManager();

    bool hintsDisabled_ = false;
    bool userRecentlySavedAndClosedProject_ = false;
    std::shared_ptr<FPProject> menuSelectedProject_;
    std::optional<std::string> menuSelectedSketchFilename_;
};
