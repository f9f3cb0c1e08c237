#include "export/FPExportPDF.hpp"

#include "library/base/KTLog.hpp"
#include "rendering/SHImage.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

struct FPExportPDF::Document {
    cairo_surface_t* surface = nullptr;
    ~Document()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace {

bool succeeded(cairo_surface_t* surface) { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }

// Cairo's images are premultiplied ARGB in native-endian 32-bit words.
cairo_surface_t* newCairoImage(const SHImage& image)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelsWide(), image.pixelsHigh());
    if (!succeeded(surface))
        return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto& pixels = image.pixels();
    for (int y = 0; y < image.pixelsHigh(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.pixelsWide(); ++x) {
            const SHPixel& p = pixels[static_cast<std::size_t>(y) * image.pixelsWide() + x];
            const auto premultiplied = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p.a + 127) / 255); };
            row[x] = (std::uint32_t {p.a} << 24) | (premultiplied(p.r) << 16) | (premultiplied(p.g) << 8) |
                     premultiplied(p.b);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

FPExportPDF::FPExportPDF(const std::string& path) : path_(path), document_(std::make_unique<Document>())
{
    // The first page sets its own size; this one is never used.
    document_->surface = cairo_pdf_surface_create(path.c_str(), 1, 1);
    failed_ = !succeeded(document_->surface);
}

// A document never closed is finished by cairo when its surface goes.
FPExportPDF::~FPExportPDF() = default;

bool FPExportPDF::addPageWithImage(const SHImage& image)
{
    if (failed_ || image.pixelsWide() < 1 || image.pixelsHigh() < 1)
        return false;
    const CGSize size = image.size();
    cairo_pdf_surface_set_size(document_->surface, size.width, size.height);
    cairo_surface_t* picture = newCairoImage(image);
    cairo_t* context = cairo_create(document_->surface);
    cairo_scale(context, size.width / image.pixelsWide(), size.height / image.pixelsHigh());
    cairo_set_source_surface(context, picture, 0, 0);
    cairo_paint(context);
    cairo_show_page(context);
    const bool drawn = cairo_status(context) == CAIRO_STATUS_SUCCESS && succeeded(picture);
    cairo_destroy(context);
    cairo_surface_destroy(picture);
    if (!drawn || !succeeded(document_->surface)) {
        failed_ = true;
        return false;
    }
    ++numberOfPages_;
    return true;
}

bool FPExportPDF::close()
{
    if (!document_->surface)
        return false;
    if (!failed_)
        cairo_surface_finish(document_->surface);
    const bool written = !failed_ && succeeded(document_->surface) && numberOfPages_ > 0;
    cairo_surface_destroy(document_->surface);
    document_->surface = nullptr;
    if (!written) {
        KTLog::print("WARNING: Cannot write the PDF '" + path_ + "'.\n");
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    failed_ = true;
    return written;
}

bool FPExportPDF::createNewPDFAtFilePath(const std::string& path, const SHImage& image)
{
    FPExportPDF document(path);
    document.addPageWithImage(image);
    return document.close();
}
