// Rasterising the SVG artwork with librsvg onto cairo image surfaces.
// Shared by the contact sheet and the artwork check; independent of the scene host.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ArtworkRaster {

// The document's own size in pixels (its width and height attributes, or its viewBox).
struct Size {
    double width = 0.0;
    double height = 0.0;
};

// A rasterised image: cairo ARGB32 pixels, premultiplied, one uint32 per pixel, row after row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint8_t alphaAt(int x, int y) const { return static_cast<std::uint8_t>(pixels[index(x, y)] >> 24); }
    std::uint32_t argbAt(int x, int y) const { return pixels[index(x, y)]; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); }
};

// Size of the SVG at path; none when it cannot be read or has no usable size.
std::optional<Size> intrinsicSize(const std::string& path);

// Renders the SVG scaled uniformly into the rectangle (x, y, width, height) of cr, centred in it.
// Answers false when the file cannot be read or rendered.
bool renderFitted(cairo_t* cr, const std::string& path, double x, double y, double width, double height);

// Rasterises the SVG so that its longer side is longSide pixels, keeping its aspect ratio.
std::optional<Image> rasterise(const std::string& path, int longSide);

// The *.svg files of a folder, sorted by name (file names only).
std::vector<std::string> svgFilesIn(const std::string& folder);

}  // namespace ArtworkRaster
