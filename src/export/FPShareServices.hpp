#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the export's share sheet asks of the desktop: open, show or print the exported files, and
// ask where to save a copy. The application sets the desktop's own at startup; until then every
// request answers that the desktop could not be asked.
class FPShareServices {
public:
    enum class Outcome { chosen, cancelled, unavailable };
    struct Answer {
        Outcome outcome = Outcome::cancelled;
        // The chosen file's full path (chosen only).
        std::string path;
        // Why no dialog could be shown (unavailable only).
        std::string reason;
    };
    using Completion = std::function<void(const Answer&)>;

    virtual ~FPShareServices() = default;

    // Each asks the desktop and returns at once; false when the desktop could not be asked.
    virtual bool openFiles(const std::vector<std::string>& paths) = 0;
    virtual bool showFilesInFolder(const std::vector<std::string>& paths) = 0;
    virtual bool canPrint() = 0;
    virtual bool printFiles(const std::vector<std::string>& paths) = 0;
    // Asks for a place to save a copy, offering the name; the completion runs on the main thread
    // once the person has answered.
    virtual void chooseCopyDestination(const std::string& title, const std::string& suggestedName,
                                       Completion completion) = 0;

    static FPShareServices& shared();
    // Replaces the shared services (none restores the ones that cannot ask).
    static void setShared(std::unique_ptr<FPShareServices> services);
};
