/*
 * Loads pictures from files or memory into RGBA pixel images, rasterises SVG drawings, and encodes
 * images back to PNG or JPEG bytes. A raster file is opened once. Its header is read and checked
 * against the decoding limits, then the file goes to the one SDL2_image decoder for the format
 * that header names, and the decoded size is compared with the size the header gave. SVG files are
 * drawn by librsvg into a cairo surface, and the premultiplied ARGB pixels are converted to
 * straight RGBA SHPixels. Failures are logged as warnings through `refused` or directly. PNG
 * output uses libpng with a fast setting, JPEG output uses SDL2_image writing into a preallocated
 * buffer, and files are written through KTAtomicFile.
 */
#include "rendering/SHImage.hpp"

#include "library/base/KTLog.hpp"
#include "library/image/KTImageHeader.hpp"
#include "library/storage/KTAtomicFile.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest width or height a rasterised SVG may have; raster files are held to the limits their
// header checks instead.
constexpr int kMaxImageSide = static_cast<int>(KTImageHeader::kMaximumSide);

// Compares the extension ignoring case, so "Plan.SVG" matches ".svg"; `extension()` keeps the dot,
// and a path without one gives an empty string that matches no dotted extension.
bool hasExtension(const std::string& path, const char* extension)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == extension;
}

// Takes ownership of `surface`, which is freed once converted, even if conversion fails. RGBA32
// makes each pixel's bytes match SHPixel, and rows are copied one by one because the pitch can
// exceed width times 4: a 3-pixel row copies 12 bytes even when the pitch is 16.
std::shared_ptr<SHImage> imageFromSurface(SDL_Surface* surface)
{
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return nullptr;
    std::vector<SHPixel> pixels(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w], static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto image = std::make_shared<SHImage>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return image;
}

// Returns nullptr for a format not listed; it never closes the stream, which the caller does.
SDL_Surface* decodeAs(KTImageFormat format, SDL_RWops* rw)
{
    switch (format) {
    case KTImageFormat::PNG: return IMG_LoadPNG_RW(rw);
    case KTImageFormat::JPEG: return IMG_LoadJPG_RW(rw);
    case KTImageFormat::GIF: return IMG_LoadGIF_RW(rw);
    case KTImageFormat::BMP: return IMG_LoadBMP_RW(rw);
    case KTImageFormat::WebP: return IMG_LoadWEBP_RW(rw);
    case KTImageFormat::TIFF: return IMG_LoadTIF_RW(rw);
    }
    return nullptr;
}

// Logs the warning and returns a result with no image, the failure kind and the reason for callers
// that report it.
SHImageLoadResult refused(SHImageLoadFailure failure, const std::string& what, std::string reason)
{
    KTLog::print("WARNING: Cannot load image " + what + " - " + reason + ".\n");
    return {nullptr, failure, std::move(reason)};
}

// Decodes with the one decoder the header names, so that the size checked is the size decoded:
// SDL2_image's own detection would hand a file that merely ends in ".png" to any decoder it has.
// Takes the stream and closes it.
SHImageLoadResult decodeChecked(const KTImageHeader& header, SDL_RWops* rw, const std::string& what)
{
    // The limits are checked before any decoding, so a header claiming a huge picture is refused
    // without allocating for it.
    if (!header.isWithinDecodingLimits()) {
        SDL_RWclose(rw);
        return refused(SHImageLoadFailure::overTheLimits, what, "it claims " + header.describeLimitBreach());
    }
    SDL_Surface* surface = decodeAs(header.format, rw);
    SDL_RWclose(rw);
    // A surface smaller than the header says is accepted; only one larger is refused.
    if (surface && (surface->w > header.pixelsWide || surface->h > header.pixelsHigh)) {
        // Never seen with the decoders we use; a picture that grew past its header is not trusted.
        SDL_FreeSurface(surface);
        return refused(SHImageLoadFailure::undecodable, what, "it decoded larger than its header says");
    }
    // The decoder's error text is read now, before the conversion's SDL calls can overwrite it.
    std::string error = surface ? "" : IMG_GetError();
    auto image = imageFromSurface(surface);
    if (!image)
        return refused(SHImageLoadFailure::undecodable, what, error.empty() ? "it cannot be decoded" : error);
    return {std::move(image), SHImageLoadFailure::none, {}};
}

// librsvg draws into a cairo surface, whose pixels are premultiplied and in native-endian ARGB.
// Without a requested size the drawing is rasterised at its own size times the scale (a point of
// the drawing is `scale` pixels), and the image keeps that scale.
std::shared_ptr<SHImage> rasteriseSVG(const std::string& path, std::optional<std::pair<int, int>> requestedSize, double scale = 1.0)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        KTLog::print("WARNING: Cannot read SVG image at path '" + path + "' - " + (error ? error->message : "unknown error") + "\n");
        if (error)
            g_error_free(error);
        return nullptr;
    }
    // When the intrinsic size is unavailable, the logical size of the whole document is used
    // instead; if that fails too the size stays zero, which without a requested size gives width 0
    // and a refusal below.
    double naturalWidth = 0, naturalHeight = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &naturalWidth, &naturalHeight)) {
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr)) {
            naturalWidth = logical.width;
            naturalHeight = logical.height;
        }
    }
    // The tiny subtraction stops a product that should be whole from rounding up: 100 x 1.1 is
    // 110.00000000000001 in doubles and gives 110, not 111.
    int width = requestedSize ? requestedSize->first : static_cast<int>(std::ceil(naturalWidth * scale - 1e-9));
    int height = requestedSize ? requestedSize->second : static_cast<int>(std::ceil(naturalHeight * scale - 1e-9));
    // The pixel count is multiplied in 64 bits so two large sides cannot overflow the comparison.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<std::int64_t>(width) * height > KTImageHeader::kMaximumPixels) {
        KTLog::print("WARNING: Cannot rasterise SVG image at path '" + path + "' - size " + std::to_string(width) + " x " +
                     std::to_string(height) + " is out of range.\n");
        g_object_unref(handle);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Without a natural size the document is laid into the whole surface unscaled.
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    // The drawing is stretched to the size asked, like a picture scaled to fill its rectangle.
    if (naturalWidth > 0 && naturalHeight > 0) {
        // For a 50 x 20 drawing asked at 100 x 100, x is scaled by 2 and y by 5, and the viewport
        // is given in drawing units.
        cairo_scale(cr, width / naturalWidth, height / naturalHeight);
        viewport = {0, 0, naturalWidth, naturalHeight};
    }
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        KTLog::print("WARNING: Cannot rasterise SVG image at path '" + path + "' - " + (error ? error->message : "unknown error") + "\n");
        if (error)
            g_error_free(error);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<SHPixel> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb;
            // Copying into a 32-bit word reads cairo's native-endian ARGB correctly on either byte
            // order; alpha is the top byte.
            std::memcpy(&argb, data + y * stride + x * 4, 4);
            std::uint8_t a = argb >> 24;
            auto unpremultiply = [a](std::uint32_t c) {
                // Divides out alpha with rounding: alpha 128 and stored 64 give (64 x 255 + 64) /
                // 128 = 128. Results clamp to 255, and a fully transparent pixel gives 0.
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            pixels[static_cast<std::size_t>(y) * width + x] = {unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF),
                                                               unpremultiply(argb & 0xFF), a};
        }
    cairo_surface_destroy(surface);
    // An image drawn at a requested size has scale 1; one drawn at its own size keeps the scale it
    // was drawn at.
    return std::make_shared<SHImage>(width, height, std::move(pixels), requestedSize ? 1.0 : scale);
}

} // namespace

// Negative sizes become 0 and a non-positive or non-finite scale becomes 1. The pixels are resized
// to exactly width times height, padding with default pixels or cutting, so `pixelAt` indexing
// stays within the vector.
SHImage::SHImage(int pixelsWide, int pixelsHigh, std::vector<SHPixel> pixels, double scale)
    : width_(std::max(0, pixelsWide)), height_(std::max(0, pixelsHigh)), scale_(scale > 0 && std::isfinite(scale) ? scale : 1.0),
      pixels_(std::move(pixels))
{
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
}

std::optional<KTImageHeader> SHImage::headerOfFile(const std::string& path)
{
    return KTImageHeader::readFromFile(path);
}

// A bad SVG scale falls back to 1; the error_code form of `is_regular_file` reports a failure as
// false instead of throwing.
SHImageLoadResult SHImage::loadCheckedFromFile(const std::string& path, double svgScale)
{
    if (!std::isfinite(svgScale) || svgScale <= 0)
        svgScale = 1;
    const std::string what = "at path '" + path + "'";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return refused(SHImageLoadFailure::missing, what, "file does not exist");
    // SVG is chosen by extension alone, without looking at the contents.
    if (hasExtension(path, ".svg")) {
        auto image = rasteriseSVG(path, std::nullopt, svgScale); // warns itself
        if (!image)
            return {nullptr, SHImageLoadFailure::undecodable, "it cannot be rasterised"};
        return {std::move(image), SHImageLoadFailure::none, {}};
    }
    // One open file for the header and the decoding, so the file checked is the file decoded.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    std::optional<KTImageHeader> header;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        header = KTImageHeader::readFromOpenFile(fd);
    // The descriptor is wrapped only once a header was read; after a successful fdopen the FILE
    // owns it.
    std::FILE* file = header ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        if (fd >= 0)
            ::close(fd);
        return refused(SHImageLoadFailure::notAPicture, what, "not a readable PNG, JPEG, GIF, BMP, WebP or TIFF file");
    }
    // With SDL_TRUE, closing the stream also closes the FILE and its descriptor, which
    // `decodeChecked` does.
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        // Closing the FILE closes the descriptor as well.
        std::fclose(file);
        return refused(SHImageLoadFailure::undecodable, what, "it cannot be read");
    }
    return decodeChecked(*header, rw, what);
}

// The failure kind and reason are dropped; the warning has already been logged.
std::shared_ptr<SHImage> SHImage::imageWithContentsOfFile(const std::string& path, double svgScale)
{
    return loadCheckedFromFile(path, svgScale).image;
}

// The drawing is stretched to the given pixel size at scale 1; sizes out of range are refused
// inside `rasteriseSVG`.
std::shared_ptr<SHImage> SHImage::imageWithSVGFile(const std::string& path, int pixelsWide, int pixelsHigh)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        KTLog::print("WARNING: Cannot load image at path '" + path + "' - file does not exist.\n");
        return nullptr;
    }
    return rasteriseSVG(path, std::make_pair(pixelsWide, pixelsHigh));
}

std::shared_ptr<SHImage> SHImage::imageWithData(const std::vector<std::uint8_t>& bytes)
{
    auto header = KTImageHeader::readFromBytes(bytes);
    // SDL_RWFromConstMem takes an int length, so buffers over INT32_MAX bytes are refused.
    if (!header || bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The stream reads `bytes` in place and is closed by `decodeChecked` before returning.
    return rw ? decodeChecked(*header, rw, "from memory").image : nullptr;
}

std::shared_ptr<SHImage> SHImage::imageWithColour(int pixelsWide, int pixelsHigh, SHPixel colour)
{
    // Negative sides are clamped so the vector comes out empty rather than huge.
    std::vector<SHPixel> pixels(static_cast<std::size_t>(std::max(0, pixelsWide)) * std::max(0, pixelsHigh), colour);
    return std::make_shared<SHImage>(pixelsWide, pixelsHigh, std::move(pixels));
}

SHPixel SHImage::pixelAt(int x, int y) const
{
    // Points outside the image give a default pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

namespace {

// Encodes the pixels with one of SDL2_image's writers into memory. SDL2 has no growing memory
// stream, so the output goes to a buffer sized for the worst case and is then cut to length.
template <class Writer>
std::optional<std::vector<std::uint8_t>> encode(const std::vector<SHPixel>& pixels, int width, int height, Writer write)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // The surface borrows the pixel memory without copying; it is freed before returning, while
    // `pixels` is still alive.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<SHPixel*>(pixels.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return std::nullopt;
    // Room for the raw pixels plus 64 KiB plus 16 bytes a row: 100 x 50 gives 20000 + 65536 + 800
    // = 86336 bytes. The stream length is capped at INT32_MAX because SDL takes an int.
    std::size_t capacity = static_cast<std::size_t>(width) * height * 4 + 65536 + static_cast<std::size_t>(height) * 16;
    std::vector<std::uint8_t> out(capacity);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(std::min<std::size_t>(capacity, INT32_MAX)));
    bool ok = rw && write(surface, rw) == 0;
    // The stream's position after writing is the number of bytes written, which the buffer is cut
    // to.
    Sint64 written = rw ? SDL_RWtell(rw) : 0;
    if (rw)
        SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (!ok || written <= 0)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

} // namespace

namespace {

// PNG encoding with libpng itself: compression level 2 with the Up filter. Plans are mostly plain
// ground and long straight lines, which this compresses nearly as well as the default level with
// every filter tried, at a fifth of the time: a 3408 x 3600 page took 0.17 s (841 KB) against
// 0.93 s (697 KB) through SDL_image and 1.1 s (590 KB) at level 6 with all filters.
constexpr int kPNGCompressionLevel = 2;

// libpng's write callback appends each chunk to the vector passed as its io pointer.
void appendPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void flushPNGBytes(png_structp) {}

} // namespace

std::optional<std::vector<std::uint8_t>> SHImage::pngRepresentation() const
{
    // A pixel count that disagrees with the sides is refused rather than reading past the vector.
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != std::size_t(width_) * std::size_t(height_))
        return std::nullopt;
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return std::nullopt;
    }
    // libpng reports its errors by jumping back here; nothing with a destructor is made below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::nullopt;
    }
    png_set_write_fn(png, &out, appendPNGBytes, flushPNGBytes);
    png_set_compression_level(png, kPNGCompressionLevel);
    // Only the Up filter is allowed, so libpng does not try each filter on every row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    static_assert(sizeof(SHPixel) == 4, "rows are written as they are held");
    for (int y = 0; y < height_; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels_.data() + std::size_t(y) * std::size_t(width_)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::optional<std::vector<std::uint8_t>> SHImage::jpegRepresentation(int quality) const
{
    // Quality outside 0 to 100 is clamped rather than refused.
    quality = std::clamp(quality, 0, 100);
    return encode(pixels_, width_, height_, [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
}

bool SHImage::writePNGToFile(const std::string& path) const
{
    auto png = pngRepresentation();
    // When encoding fails the write is never reached, so this message is the one logged; otherwise
    // `error` is handed to the write for its own reason.
    std::string error = "cannot encode the image as PNG";
    if (png && KTAtomicFile::write(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()), &error))
        return true;
    KTLog::print("WARNING: Cannot write PNG image at path '" + path + "' - " + error + "\n");
    return false;
}
