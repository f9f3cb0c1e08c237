/*
 * Keeps one process-wide FPShareServices behind a function-local static that starts as
 * UnavailableShareServices, so shared() answers before the application installs the desktop's own.
 * setShared swaps in a new instance, and a null argument puts back a fresh unavailable one, so the
 * held pointer is never null.
 */
#include "export/FPShareServices.hpp"

namespace {

// Without a desktop: nothing can be opened, shown or printed, and no dialog can be shown.
class UnavailableShareServices final : public FPShareServices {
public:
    bool openFiles(const std::vector<std::string>&) override { return false; }
    bool showFilesInFolder(const std::vector<std::string>&) override { return false; }
    bool canPrint() override { return false; }
    bool printFiles(const std::vector<std::string>&) override { return false; }
    void chooseCopyDestination(const std::string&, const std::string&, Completion completion) override
    {
        // The completion runs at once, before this call returns, with the unavailable outcome and
        // its reason.
        completion({Outcome::unavailable, {}, "No file dialog is available."});
    }
};

std::unique_ptr<FPShareServices>& sharedServices()
{
    static std::unique_ptr<FPShareServices> services = std::make_unique<UnavailableShareServices>();
    return services;
}

} // namespace

FPShareServices& FPShareServices::shared() { return *sharedServices(); }

void FPShareServices::setShared(std::unique_ptr<FPShareServices> services)
{
    sharedServices() = services ? std::move(services) : std::make_unique<UnavailableShareServices>();
}
