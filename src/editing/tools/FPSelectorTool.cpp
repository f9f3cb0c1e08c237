/*
 * Forwards a pan to the open user selector, passing the screen-space translation rather than the
 * plan one. Began asks the selector to take the pan at the start's screen point. Moved, ended and
 * cancelled act only while that selector reports a pan in progress, so a refused or closed
 * selector is left alone.
 */
#include "editing/tools/FPSelectorTool.hpp"

#include "controls/FPUserSelector.hpp"
#include "editing/tools/FPEditorHost.hpp"

namespace {

// The open selector while a pan on it is in progress, or none.
FPUserSelector* panning(FPEditorHost& host)
{
    FPUserSelector* selector = host.currentUserSelector();
    return selector && selector->panInProgress() ? selector : nullptr;
}

} // namespace

bool FPSelectorTool::began(const FPPanStart& start)
{
    FPUserSelector* selector = host_.currentUserSelector();
    return selector && selector->attemptToUsePanAtPoint(KTVector2(start.screenPoint.x, start.screenPoint.y));
}

void FPSelectorTool::moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL)
{
    if (FPUserSelector* selector = panning(host_))
        selector->progressPanWithUserTranslation(translationScreen);
}

void FPSelectorTool::ended()
{
    if (FPUserSelector* selector = panning(host_))
        selector->endPan();
}

void FPSelectorTool::cancelled()
{
    if (FPUserSelector* selector = panning(host_))
        selector->cancelPan();
}
