#pragma once

#include "export/FPShareServices.hpp"

// The share sheet's services on this desktop: KTDesktop opens, shows and prints the files, and the
// desktop's file dialog (KTFileChooser) asks where a copy goes.
class FPDesktopShareServices final : public FPShareServices {
public:
    bool openFiles(const std::vector<std::string>& paths) override;
    bool showFilesInFolder(const std::vector<std::string>& paths) override;
    bool canPrint() override;
    bool printFiles(const std::vector<std::string>& paths) override;
    void chooseCopyDestination(const std::string& title, const std::string& suggestedName, Completion completion) override;
};
