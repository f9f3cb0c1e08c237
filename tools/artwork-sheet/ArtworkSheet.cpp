// artwork-sheet [--cell=PIXELS] RESOURCES_DIR OUT.png
// Draws every SVG of RESOURCES_DIR/artwork (or of RESOURCES_DIR itself when it holds the SVGs) onto one
// PNG grid, each image on a light checkerboard so that transparency shows, with its name under it.
#include "ArtworkRaster.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMaxColumns = 8;
double kCellWidth = 240.0;   // set once from --cell
double kCellHeight = 230.0;
constexpr double kMargin = 12.0;       // around each image box inside its cell
constexpr double kLabelHeight = 34.0;  // below each image box
constexpr double kHeaderHeight = 48.0;
constexpr double kCheckSize = 8.0;

void fillCheckerboard(cairo_t* cr, double x, double y, double width, double height) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.88, 0.89, 0.91);
    for (int row = 0; row * kCheckSize < height; ++row) {
        for (int column = row % 2; column * kCheckSize < width; column += 2) {
            cairo_rectangle(cr, x + column * kCheckSize, y + row * kCheckSize, kCheckSize, kCheckSize);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// The name, shrunk to fit the cell's width when it is long.
void drawLabel(cairo_t* cr, const std::string& text, double centreX, double baselineY, double maxWidth) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double fontSize = 13.0;
    cairo_text_extents_t extents;
    for (;;) {
        cairo_set_font_size(cr, fontSize);
        cairo_text_extents(cr, text.c_str(), &extents);
        if (extents.x_advance <= maxWidth || fontSize <= 7.0) {
            break;
        }
        fontSize -= 0.5;
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_move_to(cr, centreX - extents.x_advance / 2.0, baselineY);
    cairo_show_text(cr, text.c_str());
}

std::string artworkFolder(const std::string& resources) {
    const std::filesystem::path nested = std::filesystem::path(resources) / "artwork";
    if (std::filesystem::is_directory(nested)) {
        return nested.string();
    }
    return resources;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0].rfind("--cell=", 0) == 0) {
        // Larger cells for looking at details; the image box keeps the default proportions.
        const double cell = std::atof(args[0].c_str() + 7);
        if (cell >= 100.0) {
            kCellWidth = cell;
            kCellHeight = cell - 10.0;
        }
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: artwork-sheet [--cell=PIXELS] RESOURCES_DIR OUT.png\n");
        return 2;
    }
    const std::string folder = artworkFolder(args[0]);
    const std::vector<std::string> names = ArtworkRaster::svgFilesIn(folder);
    if (names.empty()) {
        std::fprintf(stderr, "artwork-sheet: no SVG files in %s\n", folder.c_str());
        return 1;
    }

    const int kColumns = std::min(kMaxColumns, static_cast<int>(names.size()));
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    const int width = static_cast<int>(kColumns * kCellWidth);
    const int height = static_cast<int>(kHeaderHeight + rows * kCellHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.98);
    cairo_paint(cr);

    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20.0);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_move_to(cr, kMargin, 32.0);
    const std::string title = "Tessaly artwork: " + std::to_string(names.size()) + " images from " + folder;
    cairo_show_text(cr, title.c_str());

    int failures = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double cellX = static_cast<double>(i % static_cast<std::size_t>(kColumns)) * kCellWidth;
        const double cellY = kHeaderHeight + static_cast<double>(i / static_cast<std::size_t>(kColumns)) * kCellHeight;
        const double boxX = cellX + kMargin;
        const double boxY = cellY + kMargin;
        const double boxWidth = kCellWidth - 2.0 * kMargin;
        const double boxHeight = kCellHeight - 2.0 * kMargin - kLabelHeight;
        const std::string path = (std::filesystem::path(folder) / names[i]).string();

        const auto size = ArtworkRaster::intrinsicSize(path);
        if (size) {
            // The checkerboard covers exactly the image's own rectangle, so its aspect and margins show.
            const double scale = std::min(boxWidth / size->width, boxHeight / size->height);
            const double drawnWidth = size->width * scale;
            const double drawnHeight = size->height * scale;
            const double x = boxX + (boxWidth - drawnWidth) / 2.0;
            const double y = boxY + (boxHeight - drawnHeight) / 2.0;
            fillCheckerboard(cr, x, y, drawnWidth, drawnHeight);
            cairo_save(cr);
            if (!ArtworkRaster::renderFitted(cr, path, x, y, drawnWidth, drawnHeight)) {
                ++failures;
            }
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.55, 0.65, 0.85, 0.8);
            cairo_set_line_width(cr, 1.0);
            cairo_rectangle(cr, x - 0.5, y - 0.5, drawnWidth + 1.0, drawnHeight + 1.0);
            cairo_stroke(cr);
        } else {
            ++failures;
            cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
            cairo_rectangle(cr, boxX, boxY, boxWidth, boxHeight);
            cairo_stroke(cr);
        }
        std::string label = names[i].substr(0, names[i].size() - 4);
        if (size) {
            char dims[48];
            std::snprintf(dims, sizeof dims, "  %.0fx%.0f", size->width, size->height);
            label += dims;
        }
        drawLabel(cr, label, cellX + kCellWidth / 2.0, cellY + kCellHeight - kMargin - 12.0, kCellWidth - 8.0);
    }

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, args[1].c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artwork-sheet: cannot write %s: %s\n", args[1].c_str(), cairo_status_to_string(status));
        return 1;
    }
    std::printf("artwork-sheet: %zu images, %d unreadable, written to %s\n", names.size(), failures, args[1].c_str());
    return failures == 0 ? 0 : 1;
}
