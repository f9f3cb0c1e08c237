#pragma once

#include <memory>
#include <string>

class SHImage;

// PDF files of the export's pages, written with cairo. Each page's media box is its image's size
// in points, so a page prints at the size it was composed for; the image keeps all its pixels.
// Every write is checked: a file that could not be written whole is removed and reported false.
class FPExportPDF {
public:
    // Opens a document at the path; pages are added one by one and the document is written whole
    // by close. A document that cannot be opened answers false to every operation.
    explicit FPExportPDF(const std::string& path);
    ~FPExportPDF();
    FPExportPDF(const FPExportPDF&) = delete;
    FPExportPDF& operator=(const FPExportPDF&) = delete;

    bool addPageWithImage(const SHImage& image);
    // True when the document holds at least one page and was written without error.
    bool close();
    int numberOfPages() const { return numberOfPages_; }

    // A one-page document of the image.
    static bool createNewPDFAtFilePath(const std::string& path, const SHImage& image);

private:
    struct Document;
    std::string path_;
    std::unique_ptr<Document> document_;
    int numberOfPages_ = 0;
    bool failed_ = false;
};
