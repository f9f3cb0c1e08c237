#pragma once

#include "plan/FPExportOptions.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FPBlock;
class FPFloor;
class FPExportPDF;
class SHImage;

// The files of one export: one page per exported floor, numbered from 1 in the block's floor order
// (a floor with nothing to export makes no page but uses up its number), written as PNG and, for
// PDF exports, as one PDF per page and, for every floor, one PDF joining them. Pages are made one
// at a time (exportNextPage), so a caller can show progress between them.
//
// Only files written whole are remembered; the outcome says "Export failed." with the reason when
// nothing could be shared, and names every page that failed.
class FPExportJob {
public:
    // Makes the picture of a base floor's page, or none when the floor has nothing to export.
    using PageMaker = std::function<std::shared_ptr<SHImage>(FPFloor& baseFloor)>;
    // Whether a base floor has something to export. Given, a floor that has but whose picture
    // could not be made is a page that failed, not an empty floor.
    using PageTest = std::function<bool(FPFloor& baseFloor)>;

    // How the folder is prepared: the editor's workspace is the export's own and is emptied
    // whole; a folder the user names keeps everything but the files of an earlier export.
    enum class Folder { emptiedWhole, earlierExportRemoved };

    // The block outlives the job.
    FPExportJob(FPBlock& block, const FPExportOptions& options, std::string folder, Folder preparation,
                PageMaker makePage);
    ~FPExportJob();
    FPExportJob(const FPExportJob&) = delete;
    FPExportJob& operator=(const FPExportJob&) = delete;

    static constexpr const char* exportWorkspaceSubdirectory() { return "ExportWorkspace"; }
    void setFloorHasPage(PageTest floorHasPage) { floorHasPage_ = std::move(floorHasPage); }
    static std::string filePathOfPNGWithPageNumber(const std::string& folder, std::size_t pageNumber);
    static std::string filePathOfPDFWithPageNumber(const std::string& folder, std::size_t pageNumber);
    static std::string filePathOfPDFAllPages(const std::string& folder);

    // Prepares the folder and lists the floors; false (with the reason in the outcome) when the
    // folder cannot be made ready.
    bool begin();
    std::size_t numberOfPages() const { return floors_.size(); }
    std::size_t nextPageNumber() const { return next_ + 1; }
    bool isFinished() const { return finished_; }
    // Makes and writes the next page; after the last one, finishes the export.
    void exportNextPage();
    // begin, then every page.
    void exportAllPages();

    // The files to share: the page PDFs (one floor), the joined PDF (every floor) or the PNG pages.
    const std::vector<std::string>& sharableFiles() const { return sharableFiles_; }
    // Every file written whole, in the order written.
    const std::vector<std::string>& writtenFiles() const { return writtenFiles_; }
    bool succeeded() const { return !sharableFiles_.empty(); }
    // "Export completed successfully." or "Export failed."
    std::string outcomeMessage() const;
    // What went wrong: the reason of a failure, or the pages that could not be written.
    const std::string& problem() const { return problem_; }

private:
    void finish();
    void addProblem(const std::string& text);

    FPBlock& block_;
    FPExportOptions options_;
    std::string folder_;
    Folder preparation_;
    PageMaker makePage_;
    PageTest floorHasPage_;
    std::vector<FPFloor*> floors_;
    std::size_t next_ = 0;
    bool begun_ = false;
    bool finished_ = false;
    std::unique_ptr<FPExportPDF> joined_;
    std::vector<std::string> pagePNGs_;
    std::vector<std::string> pagePDFs_;
    std::vector<std::string> writtenFiles_;
    std::vector<std::string> sharableFiles_;
    std::vector<std::size_t> failedPages_;
    std::string problem_;
};
