#pragma once

#include "library/base/CGTypes.hpp"
#include "library/geometry/KTVector2.hpp"
#include "controls/KTNodeManager.hpp"
#include "rendering/SHInputEvent.hpp"
#include "rendering/SHScene.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class FPAboutNode;
class KTOpenGLCamera;

// The desktop's shortcuts, in the scene's own terms: the application delegate turns keys into
// these, after an open popup and the key input have had their turn.
enum class FPDesktopCommand {
    Undo,            // Ctrl+Z
    Redo,            // Ctrl+Shift+Z, Ctrl+Y
    DeleteSelection, // Delete, Backspace: asks first
    Cancel,          // Escape: the gesture in progress, else an open selector, else the selection
    Save,            // Ctrl+S
    ShowWholePlan,   // Ctrl+0, Home
    ZoomIn,          // Ctrl+plus
    ZoomOut,         // Ctrl+minus
};

// The base of every scene of the application: the two node layers the controls live in, the
// touch entry points the gesture recognisers call, the keyboard and lifecycle hooks, and the
// per-frame watch for window resizes.
//
// Scenes are made only through FPScene::create<T>(...), which sets the new scene as the
// application's current scene the moment it exists, so input and lifecycle calls go to it from
// then on (also while a fade still shows the outgoing scene).
//
// Points: screen points are view points with the origin at the bottom left; plan points are in
// metres as the screen camera maps them (the same as screen points on scenes without a camera).
class FPScene : public SHScene {
protected:
    // Only create() can make one, so no scene escapes registration.
    struct ConstructionKey {
    private:
        ConstructionKey() = default;
        friend class FPScene;
    };

public:
    explicit FPScene(ConstructionKey key);

    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args)
    {
        auto scene = std::make_shared<T>(ConstructionKey{}, std::forward<Args>(args)...);
        scene->didFinishConstruction();
        return scene;
    }

    // ---- Touch entry points (from the gesture recognisers) --------------------------------------
    // Answers whether the tap was used. The base swallows taps while touch is disabled.
    // Subclasses call the base first and stop when it answers true.
    virtual bool singleTapOneFingerAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint);
    virtual bool doubleTapOneFinger() { return touchDisabled_; }
    virtual bool singleTapTwoFingers() { return touchDisabled_; }
    virtual void panStartedAtScreenPoint(CGPoint screenPoint, CGPoint openGLPoint) { panActive_ = true; }
    // The translation since the pan began, in screen points and in plan units.
    virtual void setPanTranslationScreen(const KTVector2& panTranslationScreen, const KTVector2& panTranslationOpenGL) {}
    virtual void panEnded() { panActive_ = false; }
    virtual void pinchBegan() { pinchActive_ = true; }
    virtual void pinchEnded() { pinchActive_ = false; }
    void enableTouch() { touchDisabled_ = false; }

    // ---- Desktop input --------------------------------------------------------------------------
    // The camera that maps screen points to plan points, or none (scenes without a plan). The
    // gesture recognisers zoom and move it directly for the wheel, the pinch and the middle button.
    virtual KTOpenGLCamera* screenCamera() { return nullptr; }
    // After the camera's zoom changed: the range its centre may take follows the visible size.
    virtual void calculateCameraCentreBoundingRect() {}
    // A shortcut key; answers whether the scene used it.
    virtual bool desktopCommand(FPDesktopCommand command) { return false; }
    // A file dropped onto the window at the screen point; answers whether the scene took it.
    virtual bool fileWasDropped(const std::string& path, CGPoint screenPoint) { return false; }
    // A key, after an open popup has had its turn and before the key input gets it; answers
    // whether the scene used it (then nothing else sees it).
    virtual bool keyDown(SHKey key, SHKeyModifiers modifiers) { return false; }
    // A wheel or touchpad scroll over the screen point (precise steps, positive x to the right and
    // positive y away from the user), before it becomes a zoom; answers whether the scene used it.
    virtual bool scrollWheel(double wheelX, double wheelY, CGPoint screenPoint) { return false; }
    void disableTouch() { touchDisabled_ = true; }

    // ---- Hooks for subclasses -------------------------------------------------------------------
    virtual void userTextHasChanged(const std::string& text) {}
    virtual void returnKeyWasPressed() {}
    virtual void keyboardWillDismiss() {}
    virtual void unitsHaveChanged() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidEnterBackground() {}
    // The window is closing, after "will resign active": a scene with work that could not be kept
    // answers false and asks the person first, then calls quit to close after all.
    virtual bool applicationShouldTerminate(std::function<void()> quit) { return true; }
    // 0.01 seconds after the window's size changed; subclasses lay themselves out again and call
    // the base, which makes the scene cover the new view size.
    virtual void windowResizeDetected();

    // ---- About page ---------------------------------------------------------------------------
    // Replaces any about page by a new one above everything in the top layer, fading in.
    void addAboutNode();
    // Fades the about page out (it destroys itself when faded) and forgets it at once.
    void removeAboutNode();

    // Whether the scene hides the status bar: on phones, unless a scene says otherwise.
    virtual bool hidesStatusBar() const;
    // The buttons on offer, for input scripts and tests (FPReplayScript's "buttons"); none here.
    virtual std::string shownButtonsDescription() const { return {}; }
    // Applies hidesStatusBar(). A desktop window has no status bar, so this only remembers it.
    void updateStatusBarVisibility();
    bool statusBarHidden() const { return statusBarHidden_; }

    // Adds the elapsed time and watches the window's size (see the source).
    void update(double deltaSeconds) override;

    // ---- Accessors ------------------------------------------------------------------------------
    double timeInExistance() const { return timeInExistance_; }
    // The layers of the controls: below everything else at z 0, above at z 1000.
    const std::shared_ptr<KTNodeManager>& nodeManagerBottom() const { return nodeManagerBottom_; }
    const std::shared_ptr<KTNodeManager>& nodeManagerTop() const { return nodeManagerTop_; }
    bool panActive() const { return panActive_; }
    bool pinchActive() const { return pinchActive_; }
    bool touchDisabled() const { return touchDisabled_; }
    CGSize lastWindowSize() const { return lastWindowSize_; }
    bool hasSetWindowSize() const { return hasSetWindowSize_; }
    const std::shared_ptr<FPAboutNode>& aboutNode() const { return aboutNode_; }

protected:
    // The scene exists as a shared object: register it, then apply the status bar.
    virtual void didFinishConstruction();

private:
    double timeInExistance_ = 0;
    std::shared_ptr<KTNodeManager> nodeManagerBottom_;
    std::shared_ptr<KTNodeManager> nodeManagerTop_;
    bool panActive_ = false;
    bool pinchActive_ = false;
    bool touchDisabled_ = false;
    std::shared_ptr<FPAboutNode> aboutNode_;
    CGSize lastWindowSize_;
    bool hasSetWindowSize_ = false;
    bool statusBarHidden_ = false;
};
