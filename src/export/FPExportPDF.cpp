/*
 * Builds a PDF in memory and writes it in one go. pagePictureOfImage turns an image into deflated
 * RGB rows over white. addPageWithPicture appends three objects per page and records where each
 * object starts in the byte buffer. close appends the catalogue and page tree, then the
 * cross-reference table built from those offsets, and hands the whole buffer to KTAtomicFile.
 * Object numbers are fixed ahead of time, so each page can name the page tree (object 2) before
 * that object is written. A failed picture marks the document failed, and close then writes
 * nothing.
 */
#include "export/FPExportPDF.hpp"

#include "library/base/KTLog.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "rendering/SHImage.hpp"

#include <zlib.h>

#include <cstdio>

namespace {

// Objects 1 and 2 are the catalogue and the page tree; each page then takes three: the page, its
// drawing and its picture.
constexpr int kCatalogueObject = 1;
constexpr int kPageTreeObject = 2;
constexpr int kFirstPageObject = 3;
constexpr int kObjectsPerPage = 3;
// Plans are plain ground and straight lines: a low level compresses them nearly as well as the
// default, several times faster.
constexpr int kCompressionLevel = 2;
constexpr std::uint8_t kUpPredictor = 2;

// Points always get four decimals, e.g. 841.89 becomes "841.8900".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Blends onto white with rounding: colour·alpha/255 + (255 − alpha). E.g. colour 0, alpha 128
// gives (0 + 32385 + 127)/255 = 127. Alpha 255 keeps the colour and alpha 0 gives 255.
std::uint8_t overWhite(std::uint8_t colour, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>((colour * alpha + 255 * (255 - alpha) + 127) / 255);
}

} // namespace

std::shared_ptr<const FPExportPDF::PagePicture> FPExportPDF::pagePictureOfImage(const SHImage& image)
{
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    if (w < 1 || h < 1)
        return nullptr;
    auto picture = std::make_shared<PagePicture>();
    picture->pixelsWide = w;
    picture->pixelsHigh = h;
    picture->pointsWide = image.size().width;
    picture->pointsHigh = image.size().height;

    // The zeroed stream leaves zalloc, zfree and opaque null, which deflateInit takes as its
    // default allocator.
    z_stream stream{};
    if (deflateInit(&stream, kCompressionLevel) != Z_OK)
        return nullptr;
    // A row is one filter-type byte followed by three bytes per pixel; alpha is dropped here.
    const std::size_t rowBytes = 1 + 3 * std::size_t(w);
    // previous starts as zeros, the row PNG assumes above the first, so the first row's
    // differences equal its own bytes.
    std::vector<std::uint8_t> previous(rowBytes, 0), row(rowBytes), predicted(rowBytes);
    // The output buffer is sized by deflateBound for the whole image plus slack, so every row
    // compresses into this one buffer.
    picture->deflated.resize(deflateBound(&stream, static_cast<uLong>(rowBytes * std::size_t(h))) + 64);
    stream.next_out = picture->deflated.data();
    stream.avail_out = static_cast<uInt>(picture->deflated.size());
    const auto& pixels = image.pixels();
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        // Pixels are read as w per row, one row after another, with no padding between rows.
        const SHPixel* source = pixels.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const SHPixel& p = source[x];
            row[1 + 3 * x] = overWhite(p.r, p.a);
            row[2 + 3 * x] = overWhite(p.g, p.a);
            row[3 + 3 * x] = overWhite(p.b, p.a);
        }
        // Every row is tagged "Up"; /Predictor 15 in the image dictionary tells the reader to
        // honour each row's tag.
        predicted[0] = kUpPredictor;
        for (std::size_t i = 1; i < rowBytes; ++i)
            predicted[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        // The current row becomes the one above; the old buffer is fully rewritten next row,
        // except byte 0, which is never read.
        std::swap(previous, row);
        stream.next_in = predicted.data();
        stream.avail_in = static_cast<uInt>(rowBytes);
        // The last row must end the stream with Z_STREAM_END, the others return Z_OK. Any input
        // left unconsumed means the buffer ran out, and that stops the loop.
        ok = deflate(&stream, y + 1 == h ? Z_FINISH : Z_NO_FLUSH) == (y + 1 == h ? Z_STREAM_END : Z_OK) &&
             stream.avail_in == 0;
    }
    // total_out must be read before deflateEnd releases the stream.
    picture->deflated.resize(stream.total_out);
    deflateEnd(&stream);
    if (!ok)
        return nullptr;
    return picture;
}

FPExportPDF::FPExportPDF(std::string path) : path_(std::move(path))
{
    // The header, and a comment of bytes above 127 that marks the file as binary.
    bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Slots 0 to 2 are reserved: 0 is the cross-reference free entry, and 1 and 2 are filled by
    // close.
    objectOffsets_.assign(kFirstPageObject, 0);
}

FPExportPDF::~FPExportPDF() = default;

void FPExportPDF::beginObject(int number)
{
    // Page p (counting from 0) uses objects 3+3p, 4+3p and 5+3p; the second page takes 6, 7 and 8.
    if (objectOffsets_.size() <= std::size_t(number))
        objectOffsets_.resize(std::size_t(number) + 1, 0);
    // The offset of the "n 0 obj" line is exactly what the cross-reference table lists.
    objectOffsets_[std::size_t(number)] = bytes_.size();
    bytes_ += std::to_string(number) + " 0 obj\n";
}

bool FPExportPDF::addPageWithPicture(const PagePicture& picture)
{
    // An invalid picture is refused without marking the document failed.
    if (failed_ || closed_ || picture.pixelsWide < 1 || picture.pixelsHigh < 1 || picture.deflated.empty())
        return false;
    const int page = kFirstPageObject + kObjectsPerPage * numberOfPages_;
    const int drawing = page + 1, image = page + 2;
    const std::string width = number(picture.pointsWide), height = number(picture.pointsHigh);

    beginObject(page);
    bytes_ += "<< /Type /Page /Parent " + std::to_string(kPageTreeObject) + " 0 R /MediaBox [0 0 " + width + " " + height +
              "] /Resources << /XObject << /Page " + std::to_string(image) + " 0 R >> >> /Contents " +
              std::to_string(drawing) + " 0 R >>\nendobj\n";

    // The picture fills the page.
    const std::string draw = "q " + width + " 0 0 " + height + " 0 0 cm /Page Do Q\n";
    beginObject(drawing);
    // Length counts only the drawing's bytes, not the stream keywords around them.
    bytes_ += "<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "endstream\nendobj\n";

    beginObject(image);
    bytes_ += "<< /Type /XObject /Subtype /Image /Width " + std::to_string(picture.pixelsWide) + " /Height " +
              std::to_string(picture.pixelsHigh) +
              " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << /Predictor 15 "
              "/Colors 3 /BitsPerComponent 8 /Columns " +
              std::to_string(picture.pixelsWide) + " >> /Length " + std::to_string(picture.deflated.size()) +
              " >>\nstream\n";
    // The compressed bytes go in raw; std::string keeps zero bytes.
    bytes_.append(reinterpret_cast<const char*>(picture.deflated.data()), picture.deflated.size());
    bytes_ += "\nendstream\nendobj\n";

    // The page tree lists pages in the order they were added.
    pageObjects_.push_back(page);
    ++numberOfPages_;
    return true;
}

bool FPExportPDF::addPageWithImage(const SHImage& image)
{
    auto picture = pagePictureOfImage(image);
    if (!picture) {
        // One bad image spoils the document, so close will write nothing.
        failed_ = true;
        return false;
    }
    return addPageWithPicture(*picture);
}

bool FPExportPDF::close()
{
    // A second close writes nothing and returns false.
    if (closed_)
        return false;
    closed_ = true;
    bool written = false;
    // This message is reported only when nothing was attempted; KTAtomicFile replaces it with its
    // own error when a write fails.
    std::string error = "it has no pages";
    if (!failed_ && numberOfPages_ > 0) {
        // Written last but numbered 1 and 2, they fill the offset slots reserved by the
        // constructor.
        beginObject(kCatalogueObject);
        bytes_ += "<< /Type /Catalog /Pages " + std::to_string(kPageTreeObject) + " 0 R >>\nendobj\n";
        beginObject(kPageTreeObject);
        bytes_ += "<< /Type /Pages /Kids [";
        for (int page : pageObjects_)
            bytes_ += std::to_string(page) + " 0 R ";
        bytes_ += "] /Count " + std::to_string(numberOfPages_) + " >>\nendobj\n";
        // The cross-reference table: every object's offset, in entries of exactly 20 bytes.
        const std::size_t table = bytes_.size();
        // The count includes object 0, whose free entry uses generation 65535.
        bytes_ += "xref\n0 " + std::to_string(objectOffsets_.size()) + "\n0000000000 65535 f \n";
        for (std::size_t i = 1; i < objectOffsets_.size(); ++i) {
            // Ten digits, space, five digits, space, 'n', space and newline make 20 bytes; the
            // 21st holds the terminator.
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectOffsets_[i]);
            bytes_ += entry;
        }
        bytes_ += "trailer\n<< /Size " + std::to_string(objectOffsets_.size()) + " /Root " +
                  std::to_string(kCatalogueObject) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
        written = KTAtomicFile::write(path_, bytes_, &error);
    }
    // The buffer is freed whether or not the write succeeded, since large pages make it big.
    bytes_.clear();
    bytes_.shrink_to_fit();
    if (!written)
        KTLog::print("WARNING: Cannot write the PDF '" + path_ + "' - " + error + ".\n");
    return written;
}

bool FPExportPDF::createNewPDFAtFilePath(const std::string& path, const PagePicture& picture)
{
    FPExportPDF document(path);
    // The result is ignored: a refused page leaves the document empty or failed, so close reports
    // false.
    document.addPageWithPicture(picture);
    return document.close();
}

bool FPExportPDF::createNewPDFAtFilePath(const std::string& path, const SHImage& image)
{
    FPExportPDF document(path);
    document.addPageWithImage(image);
    return document.close();
}
