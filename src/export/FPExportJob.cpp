/*
 * Runs one export into a folder. begin prepares the folder and lists the floors, exportNextPage
 * makes and writes one page per call, and finish settles which files can be shared and what the
 * problem text says. finish is reached after the last page, or at once when begin fails or finds
 * no floors. Each picture comes from the PageMaker and is written as a PNG; for PDF exports it is
 * also written as its own PDF and appended to the joined document when every floor is exported.
 * Paths written whole collect in writtenFiles_, and failed page numbers collect in failedPages_
 * and are reported together by finish.
 */
#include "export/FPExportJob.hpp"

#include "export/FPExportPDF.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHImage.hpp"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPagePrefix = "ExportedProjectPage";
constexpr const char* kAllPagesName = "ExportedProject.pdf";

// "ExportedProject.pdf", or "ExportedProjectPage" with a page number and ".png" or ".pdf": names
// of the person's own ("ExportedProjectPageDraft.png") are not ours.
bool isFileOfAnExport(const fs::path& path)
{
    const std::string name = path.filename().string();
    if (name == kAllPagesName)
        return true;
    const std::string extension = path.extension().string();
    const std::string prefix = kPagePrefix;
    if (name.rfind(prefix, 0) != 0 || (extension != ".png" && extension != ".pdf"))
        return false;
    // The text between the prefix and the extension must be all digits:
    // "ExportedProjectPage12.pdf" gives "12" and matches, while "ExportedProjectPage.png" gives
    // nothing and does not. The extension test is case-sensitive, so a ".PNG" file is kept.
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
    return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

FPExportJob::FPExportJob(FPBlock& block, const FPExportOptions& options, std::string folder, Folder preparation,
                         PageMaker makePage)
    : block_(block), options_(options), folder_(std::move(folder)), preparation_(preparation),
      makePage_(std::move(makePage))
{
}

FPExportJob::~FPExportJob() = default;

std::string FPExportJob::filePathOfPNGWithPageNumber(const std::string& folder, std::size_t pageNumber)
{
    return (fs::path(folder) / (kPagePrefix + std::to_string(pageNumber) + ".png")).string();
}

std::string FPExportJob::filePathOfPDFWithPageNumber(const std::string& folder, std::size_t pageNumber)
{
    return (fs::path(folder) / (kPagePrefix + std::to_string(pageNumber) + ".pdf")).string();
}

std::string FPExportJob::filePathOfPDFAllPages(const std::string& folder)
{
    return (fs::path(folder) / kAllPagesName).string();
}

bool FPExportJob::begin()
{
    // Set first so that exportNextPage and exportAllPages never prepare the folder a second time,
    // even after this call fails.
    begun_ = true;
    std::error_code error;
    if (preparation_ == Folder::emptiedWhole) {
        // Removes the folder and everything in it; a folder that does not exist yet gives no
        // error.
        fs::remove_all(folder_, error);
    } else if (std::error_code missing; fs::is_directory(folder_, missing)) {
        // Stepped without exceptions: a file that vanishes meanwhile is no failure, one that
        // cannot be removed is.
        for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
            std::error_code kind;
            // Directories are left alone, as are files not named like an export.
            if (!isFileOfAnExport(it->path()) || it->is_directory(kind))
                continue;
            std::error_code removal;
            // remove returns false with no error for a file that is already gone; only a real
            // error ends the loop, and the remaining files stay.
            if (!fs::remove(it->path(), removal) && removal)
                error = removal;
        }
    }
    // Recreates the folder after emptying it, or makes it when it never existed.
    if (!error)
        fs::create_directories(folder_, error);
    if (error || !fs::is_directory(folder_)) {
        addProblem("Cannot prepare the folder '" + folder_ + "': " + (error ? error.message() : "not a folder") + ".");
        // finish runs with no pages written; its only problem text is this folder message, because
        // the problem is no longer empty.
        finish();
        return false;
    }

    // With no floor being edited the list stays empty, and the job finishes at once below.
    if (options_.currentFloorOnly()) {
        if (FPFloor* floor = block_.floorBeingEdited())
            floors_.push_back(floor);
    } else {
        floors_ = block_.allFloorsInBlockIncludingEmptyFloors();
    }
    // The joined PDF exists only when every floor is exported; a single-floor PDF export shares
    // its page PDFs instead.
    if (options_.exportAsPDF() && !options_.currentFloorOnly())
        joined_ = std::make_unique<FPExportPDF>(filePathOfPDFAllPages(folder_));
    if (floors_.empty())
        finish();
    return true;
}

void FPExportJob::exportNextPage()
{
    if (finished_)
        return;
    // begin can leave the job finished, either by failing or by finding no floors, hence the
    // second test.
    if (!begun_ && !begin())
        return;
    if (finished_)
        return;
    // next_ counts the pages started, so page k comes from floors_[k - 1].
    const std::size_t pageNumber = ++next_;
    FPFloor& floor = *floors_[pageNumber - 1];
    std::shared_ptr<SHImage> image = makePage_(floor);
    // A missing picture counts as a failed page only when floorHasPage_ is given and says the
    // floor has content. Otherwise the number is used up and no file is written.
    if (!image && floorHasPage_ && floorHasPage_(floor))
        failedPages_.push_back(pageNumber);
    if (image) {
        bool pageWritten = false;
        const std::string png = filePathOfPNGWithPageNumber(folder_, pageNumber);
        if (image->writePNGToFile(png)) {
            pagePNGs_.push_back(png);
            writtenFiles_.push_back(png);
            pageWritten = true;
        }
        if (options_.exportAsPDF()) {
            const std::string pdf = filePathOfPDFWithPageNumber(folder_, pageNumber);
            // Compressed once for the page's own document and the joined one.
            const auto picture = FPExportPDF::pagePictureOfImage(*image);
            bool pdfWritten = picture && FPExportPDF::createNewPDFAtFilePath(pdf, *picture);
            if (pdfWritten) {
                pagePDFs_.push_back(pdf);
                writtenFiles_.push_back(pdf);
                // The joined document takes the pages whose own PDF was written.
                if (joined_ && !joined_->addPageWithPicture(*picture))
                    pdfWritten = false;
            }
            // For PDF exports a page counts as written only when its PNG, its own PDF and, if
            // there is one, its place in the joined PDF all succeeded.
            pageWritten = pageWritten && pdfWritten;
        }
        if (!pageWritten)
            failedPages_.push_back(pageNumber);
    }
    // The last floor finishes the job on the same call.
    if (next_ == floors_.size())
        finish();
}

void FPExportJob::exportAllPages()
{
    // A failed begin also sets finished_, so the loop would not run either way.
    if (!begun_ && !begin())
        return;
    while (!finished_)
        exportNextPage();
}

void FPExportJob::finish()
{
    finished_ = true;
    if (joined_) {
        // Taken before close, so a joined document that never got a page and then fails to close
        // adds no problem of its own.
        const bool hadPages = joined_->numberOfPages() > 0;
        if (joined_->close()) {
            writtenFiles_.push_back(filePathOfPDFAllPages(folder_));
            // When a joined document exists, only it is shared, not the page PDFs.
            sharableFiles_.push_back(filePathOfPDFAllPages(folder_));
        } else if (hadPages) {
            addProblem("Cannot write '" + std::string(kAllPagesName) + "'.");
        }
        joined_.reset();
    } else if (options_.exportAsPDF()) {
        sharableFiles_ = pagePDFs_;
    } else {
        sharableFiles_ = pagePNGs_;
    }
    if (!failedPages_.empty()) {
        std::string pages;
        for (std::size_t page : failedPages_)
            pages += (pages.empty() ? "" : ", ") + std::to_string(page);
        // For example, failed pages 2 and 5 give "Pages 2, 5 could not be written."
        addProblem((failedPages_.size() == 1 ? "Page " : "Pages ") + pages + " could not be written.");
    }
    // Added only when nothing else has explained the empty result.
    if (sharableFiles_.empty() && problem_.empty())
        addProblem("There was nothing to export.");
}

// Reasons are joined with single spaces in the order they were found.
void FPExportJob::addProblem(const std::string& text) { problem_ += (problem_.empty() ? "" : " ") + text; }

std::string FPExportJob::outcomeMessage() const
{
    // Success depends only on there being files to share, so a job with some failed pages still
    // reports success.
    return succeeded() ? "Export completed successfully." : "Export failed.";
}
