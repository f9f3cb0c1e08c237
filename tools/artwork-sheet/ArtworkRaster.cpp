/*
 * Loads each SVG through a librsvg handle that lives only for one public call and reads the
 * document's size from its width and height, or else from its viewBox. It then draws the SVG
 * through cairo. intrinsicSize, renderFitted and rasterise each open and parse the file again, so
 * a caller that first sizes and then renders an image parses it twice. rasterise renders into a
 * fresh ARGB32 surface and copies that surface into an Image, while svgFilesIn lists the files to
 * pass in.
 */
#include "ArtworkRaster.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace ArtworkRaster {
namespace {

// Owns one librsvg handle for the length of a call.
class Handle {
public:
    // librsvg returns a null handle when loading fails, so the error is only freed here; sizeOf
    // turns the null handle into an empty result.
    explicit Handle(const std::string& path) {
        GError* error = nullptr;
        handle_ = rsvg_handle_new_from_file(path.c_str(), &error);
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    ~Handle() {
        if (handle_ != nullptr) {
            g_object_unref(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    RsvgHandle* get() const { return handle_; }

private:
    RsvgHandle* handle_ = nullptr;
};

std::optional<Size> sizeOf(RsvgHandle* handle) {
    if (handle == nullptr) {
        return std::nullopt;
    }
    gdouble width = 0.0;
    gdouble height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        // No width and height attributes: fall back to the viewBox.
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength lengthW{};
        RsvgLength lengthH{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lengthW, &hasHeight, &lengthH, &hasViewBox, &viewBox);
        // Without a viewBox there is nothing to size by, so the file counts as unusable.
        if (!hasViewBox) {
            return std::nullopt;
        }
        width = viewBox.width;
        height = viewBox.height;
    }
    // The negated comparisons also reject NaN. Zero, negative or infinite sizes would otherwise
    // give zero or infinite scales in the callers.
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) {
        return std::nullopt;
    }
    return Size{width, height};
}

bool render(RsvgHandle* handle, cairo_t* cr, double x, double y, double width, double height) {
    RsvgRectangle viewport{x, y, width, height};
    GError* error = nullptr;
    const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return ok != FALSE;
}

}  // namespace

std::optional<Size> intrinsicSize(const std::string& path) {
    Handle handle(path);
    return sizeOf(handle.get());
}

bool renderFitted(cairo_t* cr, const std::string& path, double x, double y, double width, double height) {
    Handle handle(path);
    const auto size = sizeOf(handle.get());
    if (!size) {
        return false;
    }
    // The smaller ratio keeps the whole image inside the box. A 200x100 SVG in a 100x100 box gets
    // scale 0.5 and is drawn 100x50 at y + 25.
    const double scale = std::min(width / size->width, height / size->height);
    const double drawnWidth = size->width * scale;
    const double drawnHeight = size->height * scale;
    return render(handle.get(), cr, x + (width - drawnWidth) / 2.0, y + (height - drawnHeight) / 2.0, drawnWidth, drawnHeight);
}

std::optional<Image> rasterise(const std::string& path, int longSide) {
    Handle handle(path);
    const auto size = sizeOf(handle.get());
    if (!size || longSide <= 0) {
        return std::nullopt;
    }
    // For a 300x150 SVG with longSide 64, scale = 64/300, giving 64x32. The max(1, ...) keeps a
    // very thin side, such as 1000x1 giving 0.064, from rounding to a zero-sized surface.
    const double scale = longSide / std::max(size->width, size->height);
    const int width = std::max(1, static_cast<int>(std::lround(size->width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(size->height * scale)));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const bool ok = render(handle.get(), cr, 0.0, 0.0, width, height);
    cairo_destroy(cr);
    // Pending drawing must be flushed before the raw surface data is read.
    cairo_surface_flush(surface);

    std::optional<Image> image;
    if (ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        image.emplace();
        image->width = width;
        image->height = height;
        image->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Rows are copied one by one because cairo's stride may be padded beyond width * 4 bytes,
        // whereas Image rows are packed.
        for (int row = 0; row < height; ++row) {
            std::memcpy(&image->pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width)], data + static_cast<std::ptrdiff_t>(row) * stride,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

std::vector<std::string> svgFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder yields no entries instead of
    // throwing. The extension match is case-sensitive, so ".SVG" files are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Sorting gives a stable order, because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ArtworkRaster
