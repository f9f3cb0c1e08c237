/*
 * Keeps one process-wide queue of popups: at most one is shown, the rest wait in order.
 * presentPopup appends and calls showNextWaiting, which adds the front popup to its source view
 * only when none is shown, skipping those whose source view has been destroyed. Taps and keys
 * reach the shown popup through presentedPopup(), which also notices a shown popup whose source
 * has gone and moves on. answerWithActionAtIndex closes the shown popup before running its
 * handler, then shows the next.
 */
#include "controls/FPPopupManager.hpp"

#include "library/base/KTLog.hpp"
#include "rendering/SHDirector.hpp"

#include <deque>
#include <utility>

namespace {

struct Presentation {
    std::shared_ptr<FPPopup> popup;
    // Held weakly so a waiting popup does not keep its scene alive; an expired pointer means the
    // scene has gone.
    std::weak_ptr<SHNode> sourceView;
};

struct State {
    std::optional<Presentation> shown;
    std::deque<Presentation> waiting;
};

State& state()
{
    // Built on first use and shared by every static method of the manager.
    static State s;
    return s;
}

// A popover points at the middle of its source view, wherever that is now.
void layoutIn(FPPopup& popup, SHNode& source)
{
    if (popup.presentsAsPopover()) {
        CGSize size = source.contentSize();
        // Converted to world space so the anchor is in view points wherever the source sits in the
        // scene.
        popup.setPopoverAnchor(source.convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    popup.layout();
}

void showNextWaiting()
{
    State& s = state();
    // Loops so that popups whose source view has expired are dropped one after another until one
    // shows or the queue is empty.
    while (!s.shown && !s.waiting.empty()) {
        Presentation next = std::move(s.waiting.front());
        s.waiting.pop_front();
        std::shared_ptr<SHNode> source = next.sourceView.lock();
        if (!source)
            continue; // its scene has gone; nothing left to ask about
        layoutIn(*next.popup, *source);
        source->addChild(next.popup, FPPopupManager::kPopupZ);
        s.shown = std::move(next);
        SHDirector::setNeedsRedraw();
    }
}

} // namespace

std::shared_ptr<FPPopup> FPPopupManager::alertControllerWithTitle(const std::string& title, const std::string& message,
                                                                  FPPopupStyle style, SHNode* sourceView)
{
    if (!sourceView) {
        KTLog::print("WARNING: Cannot find a source view to present the alert controller on - aborting...");
        return nullptr;
    }
    auto popup = std::make_shared<FPPopup>(title, message, style);
    // Laid out here against the source's current centre; showNextWaiting lays it out again when it
    // is actually shown.
    layoutIn(*popup, *sourceView);
    return popup;
}

void FPPopupManager::showAlertWithTitle(const std::string& title, const std::string& message)
{
    SHNode* source = SHDirector::sharedDirector().runningScene().get();
    auto popup = alertControllerWithTitle(title, message, FPPopupStyleAlert, source);
    if (!popup)
        return;
    popup->addAction({"OK", FPPopupActionStyle::Default, nullptr});
    presentPopup(popup, *source);
}

void FPPopupManager::presentActionSheetWithTitle(const std::string& title, const std::string& message,
                                                 const std::optional<std::string>& destructiveActionTitle,
                                                 std::function<void()> destructiveAction,
                                                 std::function<void()> cancelAction)
{
    SHNode* source = SHDirector::sharedDirector().runningScene().get();
    auto popup = alertControllerWithTitle(title, message, FPPopupStyleActionSheet, source);
    if (!popup)
        return;
    // An absent title gives a destructive choice with empty text; Cancel is added last so it sits
    // at the bottom of the sheet.
    popup->addAction({destructiveActionTitle.value_or(""), FPPopupActionStyle::Destructive, std::move(destructiveAction)});
    popup->addAction({"Cancel", FPPopupActionStyle::Cancel, std::move(cancelAction)});
    presentPopup(popup, *source);
}

void FPPopupManager::presentPopup(const std::shared_ptr<FPPopup>& popup, SHNode& sourceView)
{
    if (!popup)
        return;
    // Queued even when nothing is showing; showNextWaiting then shows it straight away.
    state().waiting.push_back({popup, sourceView.weak_from_this()});
    showNextWaiting();
}

FPPopup* FPPopupManager::presentedPopup()
{
    State& s = state();
    if (s.shown && s.shown->sourceView.expired()) {
        // Its scene has gone, and the popup with it.
        s.shown.reset();
        showNextWaiting();
    }
    return s.shown ? s.shown->popup.get() : nullptr;
}

std::size_t FPPopupManager::numberOfWaitingPopups() { return state().waiting.size(); }

bool FPPopupManager::attemptToUseTapAtPoint(CGPoint point)
{
    FPPopup* popup = presentedPopup();
    if (!popup)
        return false;
    std::int64_t index = popup->indexOfActionAtPoint(point);
    if (index >= 0)
        answerWithActionAtIndex(index);
    return true;
}

bool FPPopupManager::keyDown(SHKey key)
{
    FPPopup* popup = presentedPopup();
    if (!popup)
        return false;
    if (key == SHKey::Return)
        answerWithActionAtIndex(popup->indexOfDefaultAction());
    else if (key == SHKey::Escape) {
        std::int64_t cancel = popup->indexOfCancelAction();
        // An alert with no cancel choice falls back to its default, so Escape closes a plain OK
        // alert.
        answerWithActionAtIndex(cancel >= 0 ? cancel : popup->indexOfDefaultAction());
    }
    return true;
}

void FPPopupManager::answerWithActionAtIndex(std::int64_t index)
{
    State& s = state();
    // Out-of-range indices, including the -1 of a missed tap or a popup without a default, are
    // ignored and leave the popup showing.
    if (!s.shown || index < 0 || std::size_t(index) >= s.shown->popup->actions().size())
        return;
    // Close first: the closure may present the next popup.
    std::shared_ptr<FPPopup> popup = std::move(s.shown->popup);
    s.shown.reset();
    popup->removeFromParent();
    SHDirector::setNeedsRedraw();
    // Runs with no popup shown, so a popup the handler presents shows at once and the
    // showNextWaiting below finds nothing to do.
    if (const auto& handler = popup->actions()[std::size_t(index)].handler)
        handler();
    showNextWaiting();
}

void FPPopupManager::windowResizeDetected()
{
    if (FPPopup* popup = presentedPopup()) {
        // lock() gives a strong reference for the layout; presentedPopup has already dropped a
        // popup whose source expired.
        if (auto source = state().shown->sourceView.lock())
            layoutIn(*popup, *source);
        SHDirector::setNeedsRedraw();
    }
}

void FPPopupManager::reset()
{
    State& s = state();
    // Only the shown popup is in the scene; waiting popups were never added to a node, so clearing
    // the queue drops them.
    if (s.shown)
        s.shown->popup->removeFromParent();
    s.shown.reset();
    s.waiting.clear();
}
