#pragma once

#include "controls/FPPopup.hpp"
#include "rendering/SHInputEvent.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SHNode;

// Confirmations and error messages, drawn in the scene (FPPopup) so they work with touch, mouse and
// keyboard, on any desktop and offscreen. One popup shows at a time, above everything in its source
// view; popups asked for meanwhile wait their turn, so no message is lost. While one shows, the
// scene hands it every tap (taken whether or not it hits a choice) and the Return and Escape keys.
class FPPopupManager {
public:
    FPPopupManager() = delete;

    // Above every node of a scene.
    static constexpr int kPopupZ = 1000000;
    // A popover points at a rectangle of this side centred in its source view.
    static constexpr double kPopoverSourceSide = 10;

    // A popup to be presented in the source view (style: FPPopupStyleAlert or
    // FPPopupStyleActionSheet). Without a source view there is nowhere to show it: prints
    // "WARNING: Cannot find a source view to present the alert controller on - aborting..." and
    // answers none.
    static std::shared_ptr<FPPopup> alertControllerWithTitle(const std::string& title, const std::string& message,
                                                             FPPopupStyle style, SHNode* sourceView);
    // An alert with one button "OK" that only closes it, in the running scene.
    static void showAlertWithTitle(const std::string& title, const std::string& message);
    // An action sheet in the running scene with a destructive choice (the title, or the empty
    // string) and "Cancel"; either closure may be empty.
    static void presentActionSheetWithTitle(const std::string& title, const std::string& message,
                                            const std::optional<std::string>& destructiveActionTitle,
                                            std::function<void()> destructiveAction, std::function<void()> cancelAction);

    // Shows the popup in its source view now, or after the popups before it have been answered.
    static void presentPopup(const std::shared_ptr<FPPopup>& popup, SHNode& sourceView);
    static FPPopup* presentedPopup();
    static bool popupIsShowing() { return presentedPopup() != nullptr; }
    static std::size_t numberOfWaitingPopups();

    // ---- Input while a popup shows (view points) ------------------------------------------
    // True while a popup shows: a tap on a choice answers it, any other tap is swallowed.
    static bool attemptToUseTapAtPoint(CGPoint point);
    // Return (and the keypad's Enter) answers the default choice, which is never destructive;
    // Escape the cancel choice (an alert without one: its default). True when a popup took the key.
    static bool keyDown(SHKey key);
    // Answers the shown popup with its choice at the index: closes it, runs the choice's closure,
    // then shows the next waiting popup.
    static void answerWithActionAtIndex(std::int64_t index);
    // Lays the shown popup out for the new view size.
    static void windowResizeDetected();
    // Drops every popup without answering (tests, and leaving the application).
    static void reset();
};
