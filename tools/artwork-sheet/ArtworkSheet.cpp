// artwork-sheet [--cell=PIXELS] RESOURCES_DIR OUT.png
// Draws every SVG of RESOURCES_DIR/artwork (or of RESOURCES_DIR itself when it holds the SVGs) onto one
// PNG grid, each image on a light checkerboard so that transparency shows, with its name under it.
#include "ArtworkRaster.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxColumns = 8;
// Unlike its neighbours, this is mutable: main rescales it together with kCellHeight and
// kPixelsPerMetre before any layout is computed.
double kCellWidth = 240.0;   // set once from --cell
double kCellHeight = 230.0;
constexpr double kMargin = 12.0;       // around each image box inside its cell
constexpr double kLabelHeight = 34.0;  // below each image box
constexpr double kHeaderHeight = 48.0;
constexpr double kCheckSize = 8.0;

// Paints white, then grey squares on alternating parity per row, all filled at once. The clip
// trims squares that overrun the rectangle's right and bottom edges, and save/restore removes the
// clip afterwards.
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
    // Steps down by 0.5 from 13 until the text fits. At 7 it stops and draws even if the text is
    // still too wide.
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

// Prefers the nested artwork folder; otherwise the given folder is taken to hold the SVGs itself.
std::string artworkFolder(const std::string& resources) {
    const std::filesystem::path nested = std::filesystem::path(resources) / "artwork";
    if (std::filesystem::is_directory(nested)) {
        return nested.string();
    }
    return resources;
}

// One row of catalogue.tsv: a plan symbol and the size of the item it is stretched over.
struct CatalogueItem {
    std::string name;
    double width = 0.0;  // metres
    double depth = 0.0;
    bool opening = false;
};

// A missing file leaves the stream failed, so the result is empty and the at-scale section is not
// drawn.
std::vector<CatalogueItem> readCatalogue(const std::string& folder) {
    std::vector<CatalogueItem> items;
    std::ifstream file(std::filesystem::path(folder) / "catalogue.tsv");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        CatalogueItem item;
        std::string kind;
        // A row needs four whitespace-separated fields with positive sizes, and extra fields are
        // ignored. Any kind other than "opening" counts as a plain symbol.
        if (fields >> item.name >> item.width >> item.depth >> kind && item.width > 0.0 && item.depth > 0.0) {
            item.opening = kind == "opening";
            items.push_back(item);
        }
    }
    return items;
}

// The plan symbols at one common scale, as they sit on a plan: openings in a grey wall blanked by their
// white fill, every symbol tinted the way the symbol shader does it (colour added to black line art).
double kPixelsPerMetre = 56.0;  // grows with --cell
// Wall thicknesses and the other constants here are in metres or pixels as used below; the walls
// are multiplied by kPixelsPerMetre when drawn.
constexpr double kWallThickness = 0.23;
constexpr double kCavityWallThickness = 0.09;
constexpr double kScaleGap = 26.0;
constexpr double kScaleLabel = 22.0;

// Points into the items vector passed to layoutAtScale, so that vector must outlive and not
// reallocate under the placements.
struct Placed {
    const CatalogueItem* item;
    double x;
    double y;
};

// Positions of the items, flowing in rows across the page; answers the height used.
double layoutAtScale(const std::vector<CatalogueItem>& items, double pageWidth, std::vector<Placed>& placed) {
    // y is relative to the section top that drawAtScale receives, so one layout serves both
    // drawings.
    double x = kMargin;
    double y = 0.0;
    double rowHeight = 0.0;
    for (const auto& item : items) {
        // Openings reserve 0.3 m of wall on each side. At 56 px/m, a 0.9 m door takes 50.4 + 33.6
        // = 84 px.
        const double w = item.width * kPixelsPerMetre + (item.opening ? 0.6 * kPixelsPerMetre : 0.0);
        const double h = item.depth * kPixelsPerMetre;
        // Wraps only when the row already holds an item, so an item wider than the page still gets
        // a row of its own.
        if (x + w > pageWidth - kMargin && x > kMargin) {
            x = kMargin;
            y += rowHeight + kScaleLabel + kScaleGap;
            rowHeight = 0.0;
        }
        placed.push_back({&item, x, y});
        // Each slot advances at least 100 px so that short names have room. The 84 px door above
        // advances 100 + 26 = 126 px.
        x += std::max(w, 100.0) + kScaleGap;
        rowHeight = std::max(rowHeight, h);
    }
    return y + rowHeight + kScaleLabel + kScaleGap;
}

void drawAtScale(cairo_t* cr, const std::string& folder, const std::vector<Placed>& placed, double top, double red,
                 double green, double blue) {
    for (const auto& p : placed) {
        const CatalogueItem& item = *p.item;
        const double w = item.width * kPixelsPerMetre;
        const double h = item.depth * kPixelsPerMetre;
        // Shifts the symbol past the 0.3 m of wall that layoutAtScale reserved on its left.
        const double x = p.x + (item.opening ? 0.3 * kPixelsPerMetre : 0.0);
        const double y = top + p.y;
        if (item.opening) {
            // The wall spans the whole reserved width, centred in the item's depth. The white
            // strip then blanks the opening itself.
            const double wall = (item.name == "door-cavity" ? kCavityWallThickness : kWallThickness) * kPixelsPerMetre;
            cairo_set_source_rgb(cr, 0.45, 0.47, 0.5);
            cairo_rectangle(cr, p.x, y + (h - wall) / 2.0, w + 0.6 * kPixelsPerMetre, wall);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
            cairo_rectangle(cr, x, y + (h - wall) / 2.0, w, wall);
            cairo_fill(cr);
        }
        // The symbol is rendered into a group and used only as a mask, so wherever the artwork has
        // alpha it is painted in the given colour, whatever its own colours are.
        cairo_push_group(cr);
        ArtworkRaster::renderFitted(cr, (std::filesystem::path(folder) / (item.name + ".svg")).string(), x, y, w, h);
        cairo_pattern_t* symbol = cairo_pop_group(cr);
        cairo_set_source_rgb(cr, red, green, blue);
        cairo_mask(cr, symbol);
        cairo_pattern_destroy(symbol);
        // Centres the label across the reserved slot width, which is the same width layoutAtScale
        // advanced by.
        drawLabel(cr, item.name, p.x + std::max(w + (item.opening ? 0.6 * kPixelsPerMetre : 0.0), 100.0) / 2.0,
                  y + h + 15.0, std::max(w, 100.0) + kScaleGap - 4.0);
    }
}

void drawHeading(cairo_t* cr, const std::string& text, double y) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20.0);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    cairo_move_to(cr, kMargin, y + 32.0);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // --cell is recognised only as the first argument. A value below 100 is ignored, but the
    // argument is still consumed.
    if (!args.empty() && args[0].rfind("--cell=", 0) == 0) {
        // Larger cells for looking at details; the image box keeps the default proportions.
        const double cell = std::atof(args[0].c_str() + 7);
        if (cell >= 100.0) {
            // This must happen before kCellWidth changes, since it uses the old width. --cell=480
            // gives 56 * 2 = 112 px/m and cells of 480x470.
            kPixelsPerMetre *= cell / kCellWidth;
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

    // Never more columns than images. For example, 19 images give 8 columns and (19 + 7) / 8 = 3
    // rows.
    const int kColumns = std::min(kMaxColumns, static_cast<int>(names.size()));
    const int rows = (static_cast<int>(names.size()) + kColumns - 1) / kColumns;
    const int width = static_cast<int>(kColumns * kCellWidth);
    const double gridHeight = kHeaderHeight + rows * kCellHeight;
    const std::vector<CatalogueItem> catalogue = readCatalogue(folder);
    std::vector<Placed> placed;
    const double scaleHeight = catalogue.empty() ? 0.0 : layoutAtScale(catalogue, width, placed);
    // The at-scale section appears twice, in black and then tinted, and both use the same layout,
    // hence the doubling.
    const int height = static_cast<int>(gridHeight + (catalogue.empty() ? 0.0 : 2.0 * (kHeaderHeight + scaleHeight)));
    // RGB24 has no alpha, so the page is painted opaque first.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.98);
    cairo_paint(cr);

    drawHeading(cr, "Tessaly artwork: " + std::to_string(names.size()) + " images from " + folder, 0.0);

    int failures = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Images fill the grid row by row, below the header.
        const double cellX = static_cast<double>(i % static_cast<std::size_t>(kColumns)) * kCellWidth;
        const double cellY = kHeaderHeight + static_cast<double>(i / static_cast<std::size_t>(kColumns)) * kCellHeight;
        const double boxX = cellX + kMargin;
        const double boxY = cellY + kMargin;
        const double boxWidth = kCellWidth - 2.0 * kMargin;
        // With the default cell this leaves a 216x172 box above the label area.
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
            // renderFitted sizes the file again and fits it into exactly this rectangle, so it
            // lands on the checkerboard. save/restore keeps any state changes made by librsvg out
            // of the later drawing.
            if (!ArtworkRaster::renderFitted(cr, path, x, y, drawnWidth, drawnHeight)) {
                ++failures;
            }
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.55, 0.65, 0.85, 0.8);
            cairo_set_line_width(cr, 1.0);
            // The half-pixel offset puts the 1 px outline on whole pixels just outside the image.
            cairo_rectangle(cr, x - 0.5, y - 0.5, drawnWidth + 1.0, drawnHeight + 1.0);
            cairo_stroke(cr);
        } else {
            ++failures;
            cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
            cairo_rectangle(cr, boxX, boxY, boxWidth, boxHeight);
            cairo_stroke(cr);
        }
        // Strips ".svg", which every name from svgFilesIn ends with.
        std::string label = names[i].substr(0, names[i].size() - 4);
        if (size) {
            char dims[48];
            std::snprintf(dims, sizeof dims, "  %.0fx%.0f", size->width, size->height);
            label += dims;
        }
        drawLabel(cr, label, cellX + kCellWidth / 2.0, cellY + kCellHeight - kMargin - 12.0, kCellWidth - 8.0);
    }

    if (!catalogue.empty()) {
        // The same symbols at one plan scale, in black and tinted, white page behind them.
        double top = gridHeight;
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_rectangle(cr, 0.0, top, width, height - top);
        cairo_fill(cr);
        char heading[96];
        std::snprintf(heading, sizeof heading, "At plan scale (%.0f pixels per metre), black", kPixelsPerMetre);
        drawHeading(cr, heading, top);
        drawAtScale(cr, folder, placed, top + kHeaderHeight, 0.0, 0.0, 0.0);
        // The tinted copy starts below the black section's header and laid-out height.
        top += kHeaderHeight + scaleHeight;
        drawHeading(cr, "Tinted as the symbol shader does (colour added to the artwork)", top);
        drawAtScale(cr, folder, placed, top + kHeaderHeight, 0.13, 0.42, 0.75);
    }

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, args[1].c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artwork-sheet: cannot write %s: %s\n", args[1].c_str(), cairo_status_to_string(status));
        return 1;
    }
    std::printf("artwork-sheet: %zu images, %d unreadable, written to %s\n", names.size(), failures, args[1].c_str());
    // An unreadable image still produces the PNG, but the exit status is 1 so scripts notice.
    return failures == 0 ? 0 : 1;
}
