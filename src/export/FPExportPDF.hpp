#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SHImage;

// PDF files of the export's pages. Each page's media box is its image's size in points, so a page
// prints at the size it was composed for; the image keeps all its pixels, compressed losslessly.
// A page's picture is compressed once (PagePicture) and the same bytes go into its own PDF and into
// the document joining every page: compressing a 3600-pixel page is most of the cost of its PDF.
// Every write is checked: a file that could not be written whole is not left behind and is
// reported false.
class FPExportPDF {
public:
    // A page's picture ready for PDF: its pixels over white (paper has no transparency) as RGB rows,
    // each with the PNG "Up" predictor, deflated.
    struct PagePicture {
        int pixelsWide = 0;
        int pixelsHigh = 0;
        // Its size in points: the media box.
        double pointsWide = 0;
        double pointsHigh = 0;
        std::vector<std::uint8_t> deflated;
    };
    // None for an empty image or one that cannot be compressed.
    static std::shared_ptr<const PagePicture> pagePictureOfImage(const SHImage& image);

    // A document at the path; pages are added one by one and the document is written whole by
    // close (nothing is on the disk before).
    explicit FPExportPDF(std::string path);
    ~FPExportPDF();
    FPExportPDF(const FPExportPDF&) = delete;
    FPExportPDF& operator=(const FPExportPDF&) = delete;

    bool addPageWithPicture(const PagePicture& picture);
    bool addPageWithImage(const SHImage& image);
    // True when the document holds at least one page and was written whole.
    bool close();
    int numberOfPages() const { return numberOfPages_; }

    // A one-page document of the picture.
    static bool createNewPDFAtFilePath(const std::string& path, const PagePicture& picture);
    static bool createNewPDFAtFilePath(const std::string& path, const SHImage& image);

private:
    // Starts object n at the current end of the file's bytes.
    void beginObject(int number);

    std::string path_;
    std::string bytes_;
    std::vector<std::size_t> objectOffsets_;
    std::vector<int> pageObjects_;
    int numberOfPages_ = 0;
    bool failed_ = false;
    bool closed_ = false;
};
