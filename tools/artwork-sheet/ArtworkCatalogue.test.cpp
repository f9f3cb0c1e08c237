// Every image the program asks for by name is drawn as an SVG under resources/artwork, rasterises with
// librsvg, and (for openings and fitouts) has the proportions of the item it is stretched over.
#include "ArtworkRaster.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The artwork folder comes from a macro defined at build time.
const std::string kArtworkDir = TESSALY_ARTWORK_DIR;

// The artwork of an image name: "door-single.png" and "tsly_plans.jpg" resolve to "<name>.svg".
std::string artworkPathFor(const std::string& imageName) {
    // Only the stem survives, so any folder in the name and any extension are dropped:
    // "door-single.png" and "door-single.jpg" map to the same SVG.
    const std::filesystem::path name(imageName);
    return (std::filesystem::path(kArtworkDir) / name.stem()).string() + ".svg";
}

// One catalogue item, whose tests use only the ratio width / depth, never the absolute metres.
struct SizedImage {
    const char* name;
    double width;  // metres along the item's width (x)
    double depth;  // metres across it (y)
};

// googletest calls this to print a parameter in failure messages instead of dumping its raw bytes.
void PrintTo(const SizedImage& item, std::ostream* os) {
    *os << item.name << " " << item.width << " x " << item.depth;
}

// Test names may contain only letters, digits and underscores, so "door-single.png" becomes
// "door_single".
std::string testName(const char* imageName) {
    std::string name = std::filesystem::path(imageName).stem().string();
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Openings: texture sizes of the opening catalogue.
const SizedImage kOpenings[] = {
    {"door-single.png", 0.82, 1.64},   {"door-double.png", 1.64, 1.64},   {"door-sliding.png", 1.5, 0.75},
    {"door-bifold.png", 1.5, 1.5},     {"door-opening.png", 1.5, 0.75},   {"door-stacking.png", 1.5, 0.75},
    {"door-cavity.png", 1.536, 0.096}, {"window-single.png", 1.0, 0.5},   {"window-double.png", 2.0, 0.5},
    {"window-bifold.png", 1.0, 1.0},
};

// Fitouts: the rectangles the catalogue creates them on, width by depth.
const SizedImage kFitouts[] = {
    {"bedroom-kingBed.png", 2.08, 1.88},     {"bedroom-queenBed.png", 2.08, 1.58},
    {"bedroom-doubleBed.png", 1.93, 1.43},   {"bedroom-singleBed.png", 1.93, 0.97},
    {"bedroom-kingBed1.png", 2.08, 2.44},    {"bedroom-kingBed2.png", 2.08, 3.0},
    {"bedroom-queenBed1.png", 2.08, 2.14},   {"bedroom-queenBed2.png", 2.08, 2.7},
    {"bedroom-doubleBed1.png", 1.93, 1.99},  {"bedroom-doubleBed2.png", 1.93, 2.55},
    {"bedroom-singleBed1.png", 1.93, 1.53},  {"bedroom-singleBed2.png", 1.93, 2.09},
    {"bedroom-bedside.png", 0.45, 0.55},     {"living-armchair.png", 0.96, 0.98},
    {"living-2seater.png", 1.7, 0.98},       {"living-3seater.png", 2.1, 0.98},
    {"living-corner.png", 2.1, 2.1},         {"living-modularLH.png", 3.425, 2.1},
    {"living-modularRH.png", 3.425, 2.1},    {"dining-round4.png", 1.39, 1.39},
    {"dining-round8.png", 1.79, 1.79},       {"dining-square4.png", 1.29, 1.29},
    {"dining-square8.png", 1.79, 1.79},      {"dining-rect6.png", 1.89, 1.19},
    {"dining-rect8.png", 2.09, 1.19},        {"dining-rect10.png", 2.29, 1.19},
    {"kitchen-sink-single.png", 0.55, 0.55}, {"kitchen-sink-double.png", 0.975, 0.55},
    {"kitchen-hotplate.png", 0.95, 0.55},    {"wetAreas-bath.png", 1.55, 0.8},
    {"wetAreas-shower.png", 1.05, 1.05},     {"wetAreas-toilet.png", 0.73, 0.43},
    {"wetAreas-basin.png", 0.55, 0.35},      {"wetAreas-ovalBasin.png", 0.55, 0.35},
    {"outdoor-vehicle.png", 2.05, 4.55},     {"stairs-straight.png", 1.03, 2.83},
    {"stairs-narrowU.png", 2.03, 2.03},      {"stairs-wideL.png", 2.23, 2.23},
    {"stairs-half.png", 1.03, 1.43},
};

// Button texture names: popups and double popups have A (no children) and B (children) forms in both
// states, home and floor buttons both states, vertical and title popups one image.
std::vector<std::string> buttonImageNames() {
    // Produces 2 types × 2 variants × 2 states = 8 names, such as button_1_A_unselected.png, then
    // 4 more from types 2 and 4 and the two single images: 14 in all.
    std::vector<std::string> names;
    for (const long type : {1L, 6L}) {
        for (const char* variant : {"A", "B"}) {
            for (const char* state : {"unselected", "selected"}) {
                names.push_back("button_" + std::to_string(type) + "_" + variant + "_" + state + ".png");
            }
        }
    }
    for (const long type : {2L, 4L}) {
        for (const char* state : {"selected", "unselected"}) {
            names.push_back("button_" + std::to_string(type) + "_" + state + ".png");
        }
    }
    names.push_back("button_3.png");
    names.push_back("button_5.png");
    return names;
}

std::vector<std::string> interfaceImageNames() {
    // Adds nine interface images to the 14 button names, 23 names in total.
    std::vector<std::string> names = buttonImageNames();
    for (const char* name : {"tsly_logo.png", "tsly_plans.jpg", "pixelWhite.png", "pixelBlack.png", "hand_pointer.png",
                             "appStoreBadge.png", "imageNotFound.png", "tile_texture.png", "checks.png"}) {
        names.emplace_back(name);
    }
    return names;
}

// Long side of the raster checked for proportion, in pixels; at 512 the rounding to whole pixels
// moves a ratio by well under the tolerance.
constexpr int kLongSide = 512;
// Relative tolerance: 2 percent of the expected ratio, so door-single at 0.82 / 1.64 = 0.5 may
// range from 0.49 to 0.51.
constexpr double kAspectTolerance = 0.02;

// Filled by coverageOf: covered plus transparent is every pixel, and tinted is a subset of
// covered.
struct Coverage {
    long covered = 0;      // pixels with any alpha
    long transparent = 0;  // pixels with none
    long tinted = 0;       // covered pixels whose colour is not black
};

Coverage coverageOf(const ArtworkRaster::Image& image) {
    Coverage coverage;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.argbAt(x, y);
            // The top 8 bits are alpha, and zero there means fully transparent.
            if ((argb >> 24) == 0) {
                ++coverage.transparent;
            } else {
                ++coverage.covered;
                // The low 24 bits are the colour, and any bit set there counts as not black.
                if ((argb & 0x00ffffffu) != 0) {
                    ++coverage.tinted;
                }
            }
        }
    }
    return coverage;
}

// ---------------------------------------------------------------------------------------------------
// Openings and fitouts: the symbols drawn over the items' rectangles.
// ---------------------------------------------------------------------------------------------------

class PlanSymbolArtwork : public testing::TestWithParam<SizedImage> {};

TEST_P(PlanSymbolArtwork, IsBlackLineArtInTheItemsProportions) {
    const SizedImage item = GetParam();
    const std::string path = artworkPathFor(item.name);
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;

    // Width over depth; door-cavity gives 1.536 / 0.096 = 16.
    const double expected = item.width / item.depth;
    // The document's own size is checked first, so a wrong width or height in the SVG is reported
    // apart from any problem with the raster.
    const auto size = ArtworkRaster::intrinsicSize(path);
    ASSERT_TRUE(size.has_value()) << path << " has no size";
    EXPECT_NEAR(size->width / size->height, expected, expected * kAspectTolerance) << "document size of " << path;

    // The raster is asked for by its long side and must keep the same ratio, within the tolerance,
    // after rounding to whole pixels.
    const auto image = ArtworkRaster::rasterise(path, kLongSide);
    ASSERT_TRUE(image.has_value()) << path << " does not rasterise";
    EXPECT_NEAR(static_cast<double>(image->width) / image->height, expected, expected * kAspectTolerance)
        << image->width << "x" << image->height << " raster of " << path;

    // The tint is added to the symbol's colour, so every mark must be black; lighter marks use alpha.
    const Coverage coverage = coverageOf(*image);
    // The product is taken as long before it is divided.
    const long total = static_cast<long>(image->width) * image->height;
    // At least 1 percent of pixels must carry ink: for a 512 by 256 raster, more than 1310 of its
    // 131072 pixels.
    EXPECT_GT(coverage.covered, total / 100) << path << " is (nearly) empty";
    EXPECT_EQ(coverage.tinted, 0) << path << " has marks that are not black";
    // More than a quarter must stay clear, over 32768 of the same 131072 pixels, so the plan
    // beneath shows through.
    EXPECT_GT(coverage.transparent, total / 4) << path << " does not leave its background transparent";
}

// Each table gets its own instantiation, and each case is named by its image stem, for example
// Openings/PlanSymbolArtwork.IsBlackLineArtInTheItemsProportions/door_single.
INSTANTIATE_TEST_SUITE_P(Openings, PlanSymbolArtwork, testing::ValuesIn(kOpenings),
                         [](const testing::TestParamInfo<SizedImage>& info) { return testName(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Fitouts, PlanSymbolArtwork, testing::ValuesIn(kFitouts),
                         [](const testing::TestParamInfo<SizedImage>& info) { return testName(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// Buttons, home menu, hint, export footer, textures.
// ---------------------------------------------------------------------------------------------------

class InterfaceArtwork : public testing::TestWithParam<std::string> {};

TEST_P(InterfaceArtwork, RasterisesToAVisibleImage) {
    // Interface images may use any colour; they need only exist, rasterise at a long side of 128
    // pixels, and be more than 10 percent covered.
    const std::string path = artworkPathFor(GetParam());
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const auto image = ArtworkRaster::rasterise(path, 128);
    ASSERT_TRUE(image.has_value()) << path << " does not rasterise";
    const Coverage coverage = coverageOf(*image);
    EXPECT_GT(coverage.covered, static_cast<long>(image->width) * image->height / 10) << path << " is (nearly) empty";
}

INSTANTIATE_TEST_SUITE_P(Named, InterfaceArtwork, testing::ValuesIn(interfaceImageNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return testName(info.param.c_str()); });

TEST(ButtonArtwork, BothStatesOfAButtonHaveOneSize) {
    // A state change swaps the texture in place; the sprite and its label must not jump.
    for (const std::string stem : {"button_1_A", "button_1_B", "button_6_A", "button_6_B", "button_2", "button_4"}) {
        // Compared at document size rather than as rasters, so exact equality is fair.
        const auto unselected = ArtworkRaster::intrinsicSize(artworkPathFor(stem + "_unselected.png"));
        const auto selected = ArtworkRaster::intrinsicSize(artworkPathFor(stem + "_selected.png"));
        ASSERT_TRUE(unselected && selected) << stem;
        EXPECT_DOUBLE_EQ(unselected->width, selected->width) << stem;
        EXPECT_DOUBLE_EQ(unselected->height, selected->height) << stem;
    }
}

TEST(ButtonArtwork, SelectedAndUnselectedLookDifferent) {
    for (const std::string stem : {"button_1_A", "button_1_B", "button_6_A", "button_6_B", "button_2", "button_4"}) {
        const auto unselected = ArtworkRaster::rasterise(artworkPathFor(stem + "_unselected.png"), 128);
        const auto selected = ArtworkRaster::rasterise(artworkPathFor(stem + "_selected.png"), 128);
        ASSERT_TRUE(unselected && selected) << stem;
        // Equal document sizes give equal raster sizes, which the index-by-index comparison below
        // depends on.
        ASSERT_EQ(unselected->pixels.size(), selected->pixels.size()) << stem;
        long differing = 0;
        // Compares whole pixel words, so a change in colour or in alpha alone counts as a
        // difference.
        for (std::size_t i = 0; i < selected->pixels.size(); ++i) {
            differing += selected->pixels[i] != unselected->pixels[i] ? 1 : 0;
        }
        // More than a third of the pixels must differ between the two states.
        EXPECT_GT(differing, static_cast<long>(selected->pixels.size()) / 3) << stem << " states are hard to tell apart";
    }
}

TEST(HandPointerArtwork, FingertipIsAtTheDragHintsAnchor) {
    // The drag hint places the hand by the point (0.15, 0.85) of the image, measured from its bottom left.
    const auto image = ArtworkRaster::rasterise(artworkPathFor("hand_pointer.png"), 240);
    ASSERT_TRUE(image.has_value());
    // The anchor is converted to raster coordinates: 0.85 up from the bottom is 0.15 down from the
    // top, so in a raster 240 high anchorY is 36 and reach is 9.6 pixels.
    const double anchorX = 0.15 * image->width;
    const double anchorY = (1.0 - 0.85) * image->height;  // rows count from the top
    const double reach = 0.04 * image->height;
    bool inkAtAnchor = false;
    int topmostInkRow = image->height;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            // Only pixels at least half opaque count as ink.
            if (image->alphaAt(x, y) < 128) {
                continue;
            }
            topmostInkRow = std::min(topmostInkRow, y);
            // Distances are measured from each pixel's centre, hence the added 0.5.
            inkAtAnchor = inkAtAnchor || std::hypot(x + 0.5 - anchorX, y + 0.5 - anchorY) <= reach;
        }
    }
    EXPECT_TRUE(inkAtAnchor) << "no part of the hand within " << reach << " pixels of the anchor";
    // The topmost ink row must lie within reach of the anchor row, so no part of the hand rises
    // above the fingertip.
    EXPECT_NEAR(topmostInkRow, anchorY, reach) << "the fingertip is not the top of the hand";
}

// ---------------------------------------------------------------------------------------------------
// The folder and its size table.
// ---------------------------------------------------------------------------------------------------

TEST(ArtworkFolder, HoldsExactlyTheNamedImages) {
    // Expected file names from all three lists, passed through artworkPathFor so .png and .jpg
    // names map to their SVG; the set merges names that share a stem.
    std::set<std::string> expected;
    for (const auto& item : kOpenings) {
        expected.insert(std::filesystem::path(artworkPathFor(item.name)).filename().string());
    }
    for (const auto& item : kFitouts) {
        expected.insert(std::filesystem::path(artworkPathFor(item.name)).filename().string());
    }
    for (const auto& name : interfaceImageNames()) {
        expected.insert(std::filesystem::path(artworkPathFor(name)).filename().string());
    }
    const auto files = ArtworkRaster::svgFilesIn(kArtworkDir);
    const std::set<std::string> found(files.begin(), files.end());
    // Checked in both directions: files the lists name but the folder lacks, and files in the
    // folder that no list names.
    for (const auto& name : expected) {
        EXPECT_TRUE(found.count(name)) << "missing " << name;
    }
    for (const auto& name : found) {
        EXPECT_TRUE(expected.count(name)) << "no image of the program is named " << name;
    }
}

TEST(ArtworkFolder, CatalogueTableRecordsTheSizesDrawn) {
    // A table of stem, width and depth that has to agree with the size tables in this file.
    std::ifstream file(kArtworkDir + "/catalogue.tsv");
    ASSERT_TRUE(file) << "catalogue.tsv is missing";
    std::map<std::string, std::pair<double, double>> rows;
    std::string line;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with # are skipped.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string name;
        double width = 0.0;
        double depth = 0.0;
        // Fields are separated by whitespace; anything after the depth is ignored, and a row that
        // fails to parse ends the test.
        ASSERT_TRUE(fields >> name >> width >> depth) << "bad row: " << line;
        // A repeated name overwrites the earlier row, so duplicates shrink rows.size() and show up
        // in the final count.
        rows[name] = {width, depth};
    }
    std::size_t expectedRows = 0;
    // An ASSERT inside the lambda returns only from the lambda, so a missing row is reported and
    // the remaining items are still checked.
    auto check = [&](const SizedImage& item) {
        ++expectedRows;
        const std::string stem = std::filesystem::path(item.name).stem().string();
        const auto row = rows.find(stem);
        // Rows are keyed by stem, so the .png in the item's name is dropped before the lookup.
        ASSERT_NE(row, rows.end()) << stem << " is not in catalogue.tsv";
        EXPECT_DOUBLE_EQ(row->second.first, item.width) << stem;
        EXPECT_DOUBLE_EQ(row->second.second, item.depth) << stem;
    };
    for (const auto& item : kOpenings) {
        check(item);
    }
    for (const auto& item : kFitouts) {
        check(item);
    }
    // With every item found, equal counts mean the table holds no rows beyond the listed items.
    EXPECT_EQ(rows.size(), expectedRows);
}

}  // namespace
