/*
 * Implements the share sheet's services by forwarding opening, showing and printing straight to
 * KTDesktop, and by asking the shared KTFileChooser for a place to save a copy and turning its
 * answer into the share services' own outcome.
 */
#include "app/services/FPDesktopShareServices.hpp"

#include "app/services/KTDesktop.hpp"
#include "app/services/KTFileChooser.hpp"

bool FPDesktopShareServices::openFiles(const std::vector<std::string>& paths) { return KTDesktop::openFiles(paths); }

bool FPDesktopShareServices::showFilesInFolder(const std::vector<std::string>& paths)
{
    return KTDesktop::showFilesInFolder(paths);
}

bool FPDesktopShareServices::canPrint() { return KTDesktop::canPrint(); }

bool FPDesktopShareServices::printFiles(const std::vector<std::string>& paths) { return KTDesktop::printFiles(paths); }

void FPDesktopShareServices::chooseCopyDestination(const std::string& title, const std::string& suggestedName,
                                                   Completion completion)
{
    KTFileChooser::Request request;
    request.purpose = KTFileChooser::Purpose::saveCopy;
    request.title = title;
    request.suggestedName = suggestedName;
    // The caller's completion moves into this callback, which runs later when the chooser answers;
    // any outcome other than chosen or unavailable becomes cancelled, and the path and reason pass
    // through unchanged.
    auto answered = [completion = std::move(completion)](const KTFileChooser::Answer& answer) {
        Outcome outcome = Outcome::cancelled;
        if (answer.outcome == KTFileChooser::Outcome::chosen)
            outcome = Outcome::chosen;
        else if (answer.outcome == KTFileChooser::Outcome::unavailable)
            outcome = Outcome::unavailable;
        completion({outcome, answer.path, answer.reason});
    };
    KTFileChooser::shared().chooseFile(request, std::move(answered));
}
