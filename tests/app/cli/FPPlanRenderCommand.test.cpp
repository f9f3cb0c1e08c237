#include "app/AppTestSupport.hpp"
#include "plan/FPBlock.hpp"
#include "rendering/SHImage.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

using PlanRenderTest = TestHome;

std::string flatFixture() { return std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/two-bedroom-flat.plist"; }
std::string houseFixture() { return std::string(TESSALY_TEST_FIXTURES_DIR) + "/plans/l-shaped-house.plist"; }

// What the probes look for: the black of walls, line art and text; any mark, the half-tone swing
// arcs included; and the faint grid lines on the ground (242).
bool ink(const SHPixel& p) { return p.r < 100; }
bool mark(const SHPixel& p) { return p.r < 200; }
bool gridLine(const SHPixel& p) { return p.r < 232; }
bool light(const SHPixel& p) { return p.r >= 220; }
bool ground(const SHPixel& p) { return std::abs(p.r - 242) <= 4; }

struct Rect {
    double left, bottom, right, top;
};

// A rendered page with the command's framing: the floors' rectangle padded by the external wall
// (0.23 m), then by 12 % of its larger side, the longer side of the picture across it.
class Page {
public:
    Page(std::shared_ptr<SHImage> image, const Rect& floors) : image_(std::move(image))
    {
        double width = floors.right - floors.left + 2 * kWall;
        double height = floors.top - floors.bottom + 2 * kWall;
        double margin = 0.12 * std::max(width, height);
        centreX_ = (floors.left + floors.right) / 2;
        centreY_ = (floors.bottom + floors.top) / 2;
        zoom_ = image_->pixelsWide() / (width + 2 * margin);
    }

    SHPixel at(double x, double y) const
    {
        auto column = static_cast<int>(std::floor((x - centreX_) * zoom_ + image_->pixelsWide() / 2.0));
        auto row = static_cast<int>(std::floor((y - centreY_) * zoom_ + image_->pixelsHigh() / 2.0));
        return image_->pixelAt(column, image_->pixelsHigh() - 1 - row);
    }
    // Whether a pixel within the radius (in pixels) of the point is of the kind.
    bool near(double x, double y, int radius, const std::function<bool(const SHPixel&)>& kind) const
    {
        for (int dx = -radius; dx <= radius; ++dx)
            for (int dy = -radius; dy <= radius; ++dy)
                if (kind(at(x + dx / zoom_, y + dy / zoom_)))
                    return true;
        return false;
    }
    // The share of the rectangle's pixels that are of the kind, and how many.
    std::pair<double, int> share(const Rect& rect, const std::function<bool(const SHPixel&)>& kind) const
    {
        int total = 0, found = 0;
        for (double x = rect.left; x < rect.right; x += 1 / zoom_)
            for (double y = rect.bottom; y < rect.top; y += 1 / zoom_) {
                ++total;
                found += kind(at(x, y)) ? 1 : 0;
            }
        return {total ? static_cast<double>(found) / total : 0.0, found};
    }
    // The lengths in metres of the runs of ink met going from a to b pixel by pixel.
    std::vector<double> inkRuns(double ax, double ay, double bx, double by) const
    {
        double length = std::hypot(bx - ax, by - ay);
        int steps = static_cast<int>(length * zoom_);
        std::vector<double> runs;
        int run = 0;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            if (ink(at(ax + t * (bx - ax), ay + t * (by - ay))))
                ++run;
            else if (run) {
                runs.push_back(run / zoom_);
                run = 0;
            }
        }
        if (run)
            runs.push_back(run / zoom_);
        return runs;
    }

private:
    static constexpr double kWall = 0.23;
    std::shared_ptr<SHImage> image_;
    double centreX_ = 0, centreY_ = 0, zoom_ = 1;
};

// Renders a fixture through the program; the page is empty when it failed. A plan that loads
// cleanly prints nothing: an opening off its wall, say, would print a warning.
struct Rendered {
    std::shared_ptr<SHImage> image;
    std::string problems;
};

Rendered renderFixture(const std::string& plan, const std::string& out, std::vector<std::string> options,
                       int longSide = 1600)
{
    std::vector<std::string> arguments{"render", plan, "-o", out, "--long-side", std::to_string(longSide)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    ProgramRun run = runTessaly(arguments, {}, 120);
    if (run.exitStatus != 0 || !run.standardError.empty())
        return {nullptr, "exit " + std::to_string(run.exitStatus) + ": " + run.standardError};
    return {SHImage::imageWithContentsOfFile(out), ""};
}

// The flat: 8 x 8.6 m; the house's lower floor is framed with the site (24 x 28 m) below it.
constexpr Rect kFlat{0, 0, 8, 8.6};
constexpr Rect kSite{-4, -6, 20, 22};

// Across a wall: a doorway shows no ink (the opening blanks the wall, the door stands open in the
// room), a window its thin reveal and sash lines, a plain wall one thick band.
enum class Across { Doorway, Window, Wall };

struct WallProbe {
    const char* name;
    // On the wall's centre line: internal walls are centred on the rooms' outlines, external ones
    // reach 0.045 m into the room and 0.185 m out, so their centre is 0.07 m out.
    double x, y;
    bool runsNorth;
    Across expected;
};

void expectAcross(const Page& page, const WallProbe& probe)
{
    constexpr double kReach = 0.25;
    double dx = probe.runsNorth ? kReach : 0, dy = probe.runsNorth ? 0 : kReach;
    std::vector<double> runs = page.inkRuns(probe.x - dx, probe.y - dy, probe.x + dx, probe.y + dy);
    double longest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    switch (probe.expected) {
    case Across::Doorway:
        EXPECT_TRUE(runs.empty()) << probe.name << ": " << runs.size() << " bands of ink, the longest " << longest;
        break;
    case Across::Window:
        EXPECT_GE(runs.size(), 3u) << probe.name << ": reveals and sashes";
        // A fitout standing against the window (the kitchen's sink) may join its inner line by a
        // pixel; the thinnest wall is still far thicker.
        EXPECT_LT(longest, 0.065) << probe.name << ": thin lines, not the wall";
        break;
    case Across::Wall:
        EXPECT_GT(longest, 0.07) << probe.name << ": the wall";
        break;
    }
}

TEST_F(PlanRenderTest, DrawsTheFloorFramedWithThePagePadding)
{
    std::string out = home() + "/flat.png";
    ProgramRun run = runTessaly({"render", flatFixture(), "-o", out, "--long-side", "600"}, {}, 120);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    auto image = SHImage::imageWithContentsOfFile(out);
    ASSERT_NE(image, nullptr);
    // The flat is 8 m x 8.6 m; with the walls and 12 % padding the page is taller than wide.
    EXPECT_EQ(image->pixelsHigh(), 600);
    EXPECT_LT(image->pixelsWide(), 600);
    EXPECT_GT(image->pixelsWide(), 520);

    // The page maps plan metres to pixels: the page rectangle is the flat padded by the external
    // wall (0.23 m) and then by 12 % of the larger side.
    double padded = 8.6 + 2 * 0.23;
    double g = 0.12 * padded;
    double metres = padded + 2 * g;
    double zoom = 600 / metres;
    auto pixelAt = [&](double x, double y) {
        double left = -0.23 - g, bottom = -0.23 - g;
        int px = static_cast<int>((x - left) * zoom);
        int py = image->pixelsHigh() - 1 - static_cast<int>((y - bottom) * zoom);
        return image->pixelAt(px, py);
    };
    SHPixel livingFloor = pixelAt(1.0, 0.6);
    SHPixel externalWall = pixelAt(-0.1, 2.0);
    SHPixel ground = pixelAt(8.7, 2.0); // right of the plan: the scale bar stands at the left
    EXPECT_EQ(livingFloor.r, 255) << "room fill";
    EXPECT_LT(externalWall.r, 30) << "wall";
    EXPECT_NEAR(ground.r, 242, 3) << "ground";
}

TEST_F(PlanRenderTest, DrawsTheFlatsDoorsWindowsFurnitureAndTexts)
{
    Rendered rendered = renderFixture(flatFixture(), home() + "/flat.png", {});
    ASSERT_NE(rendered.image, nullptr) << rendered.problems;
    Page page(rendered.image, kFlat);

    const WallProbe walls[] = {
        {"entry door", -0.07, 4.6, true, Across::Doorway},
        {"living room door", 4.4, 4, false, Across::Doorway},
        {"kitchen door", 5.55, 4, false, Across::Doorway},
        {"bedroom 1 door", 3.45, 5.2, false, Across::Doorway},
        {"bedroom 2 door", 4.55, 5.2, false, Across::Doorway},
        {"bathroom door", 7.1, 5.2, false, Across::Doorway},
        {"living room window", 2.5, -0.07, false, Across::Window},
        {"kitchen window", 6.6, -0.07, false, Across::Window},
        {"bedroom 1 window", 2.0, 8.67, false, Across::Window},
        {"bedroom 2 window", 5.3, 8.67, false, Across::Window},
        {"bathroom window", 8.07, 8.0, true, Across::Window},
        {"west wall", -0.07, 3.0, true, Across::Wall},
        {"kitchen's wall to the hall", 7.0, 4, false, Across::Wall},
    };
    for (const WallProbe& probe : walls)
        expectAcross(page, probe);

    // Doors open into their rooms: the middle of the swing arc is marked on the room's side of the
    // wall, and nothing mirrors it on the other side.
    struct Swing {
        const char* name;
        double insideX, insideY, outsideX, outsideY;
    } swings[] = {
        {"entry door", 0.496, 4.434, -0.636, 4.434},
        {"living room door", 4.234, 3.434, 4.234, 4.566},
    };
    for (const Swing& swing : swings) {
        EXPECT_TRUE(page.near(swing.insideX, swing.insideY, 3, mark)) << swing.name << ": swing in its room";
        EXPECT_FALSE(page.near(swing.outsideX, swing.outsideY, 3, mark)) << swing.name << ": nothing across the wall";
    }

    // Each piece's line art within its place, kept clear of the walls (they reach 0.045 m into
    // the rooms).
    struct Piece {
        const char* name;
        Rect place;
    } pieces[] = {
        {"bed", {0.07, 5.95, 2.05, 8.53}},
        {"sofa", {0.07, 1.3, 0.95, 3.3}},
        {"kitchen sink", {6.14, 0.07, 7.06, 0.54}},
        {"toilet", {6.67, 6.61, 7.3, 6.99}},
    };
    for (const Piece& piece : pieces)
        EXPECT_GT(page.share(piece.place, ink).second, 100) << piece.name;

    // Texts: black letters with the room's white between them, not a filled box.
    struct Text {
        const char* text;
        Rect box;
    } texts[] = {
        {"ENTRY", {1.05, 4.78, 1.55, 4.92}},
        {"ROBE", {0.75, 5.45, 1.05, 5.55}},
        {"REF", {7.55, 3.48, 7.75, 3.57}},
    };
    for (const Text& text : texts) {
        EXPECT_GT(page.share(text.box, ink).second, 20) << text.text << ": letters";
        EXPECT_GT(page.share(text.box, light).first, 0.25) << text.text << ": white between the letters";
    }

    // The entry arrow: its shaft, and a head at its front end only.
    EXPECT_TRUE(page.near(1.3, 4.4, 2, ink)) << "shaft";
    EXPECT_TRUE(page.near(1.55, 4.45, 2, ink)) << "arrowhead";
    EXPECT_FALSE(page.near(1.05, 4.45, 2, ink)) << "no head at the back";
}

TEST_F(PlanRenderTest, DrawsTheHousesGarageAndItsSite)
{
    // The lower floor is framed with the site, the floor below it.
    Rendered lower = renderFixture(houseFixture(), home() + "/lower.png", {"--floor", "1"}, 3000);
    ASSERT_NE(lower.image, nullptr) << lower.problems;
    Page page(lower.image, kSite);
    const WallProbe walls[] = {
        {"garage door, west end", 1.0, 15.07, false, Across::Doorway},
        {"garage door, middle", 3.0, 15.07, false, Across::Doorway},
        {"garage door, east end", 5.0, 15.07, false, Across::Doorway},
        {"garage wall beside its door", 0.3, 15.07, false, Across::Wall},
        {"door from the garage", 5.5, 9, false, Across::Doorway},
        {"front door", 6.07, 6.0, true, Across::Doorway},
        {"lounge window", 3.0, -0.07, false, Across::Window},
        {"garage window", -0.07, 11.0, true, Across::Window},
    };
    for (const WallProbe& probe : walls)
        expectAcross(page, probe);
    EXPECT_GT(page.share({0.7, 10.3, 2.6, 14.7}, ink).second, 100) << "a car in the garage";

    // The site on its own page: the boundary, with its area in the middle and its side lengths
    // along the sides, inside.
    Rendered land = renderFixture(houseFixture(), home() + "/land.png", {"--floor", "land"});
    ASSERT_NE(land.image, nullptr) << land.problems;
    Page site(land.image, kSite);
    EXPECT_TRUE(site.near(-4, 0, 2, ink)) << "west boundary";
    EXPECT_TRUE(site.near(10, 22, 2, ink)) << "north boundary";
    EXPECT_FALSE(site.near(-3.5, 0, 2, mark)) << "ground inside the boundary";
    EXPECT_FALSE(site.near(3, 10, 2, mark)) << "the house is not on the site's page";
    // A visitor's car on the driveway: line art over the ground, not a white card.
    const Rect car{2.1, 15.5, 3.9, 19.7};
    EXPECT_GT(site.share(car, ink).second, 100) << "the car";
    EXPECT_GT(site.share(car, ground).first, 0.5) << "the ground under the car";
    struct Label {
        const char* name;
        Rect box;
    } labels[] = {
        {"area", {7.4, 7.85, 8.6, 8.15}},
        {"south side", {7.6, -5.9, 8.4, -5.7}},
        {"west side", {-3.9, 7.6, -3.7, 8.4}},
    };
    for (const Label& label : labels)
        EXPECT_GT(site.share(label.box, ink).second, 20) << label.name;
}

TEST_F(PlanRenderTest, KeepsThinLinesOnSmallPages)
{
    // At 600 pixels the site is 17 pixels a metre: the driveway's 2 cm sides and the 5 cm
    // boundary are a fraction of a pixel wide, and still show all along.
    Rendered small = renderFixture(houseFixture(), home() + "/small.png", {"--floor", "1"}, 600);
    ASSERT_NE(small.image, nullptr) << small.problems;
    Page page(small.image, kSite);
    auto faint = [](const SHPixel& p) { return p.r < 236; };
    for (double y : {16.0, 17.5, 19.0, 20.0}) {
        EXPECT_TRUE(page.near(0.6, y, 1, faint)) << "driveway's west side at " << y;
        EXPECT_TRUE(page.near(5.4, y, 1, faint)) << "driveway's east side at " << y;
        EXPECT_TRUE(page.near(-4, y, 1, faint)) << "site's west boundary at " << y;
    }
    EXPECT_FALSE(page.near(3, 17.0, 1, faint) && page.near(3, 16.0, 1, faint)) << "the ground between stays plain";
}

TEST_F(PlanRenderTest, DrawsTheGridOnTheGroundWhenAsked)
{
    Rendered plain = renderFixture(flatFixture(), home() + "/plain.png", {});
    Rendered gridded = renderFixture(flatFixture(), home() + "/grid.png", {"--grid"});
    ASSERT_NE(plain.image, nullptr) << plain.problems;
    ASSERT_NE(gridded.image, nullptr) << gridded.problems;
    Page without(plain.image, kFlat), with(gridded.image, kFlat);
    // The flat's page is 11 m across: major lines every 5 m, through the plan's origin. They show
    // on the ground around the flat, above it and beside it (the title block fills the band below).
    struct Probe {
        const char* name;
        double x, y;
        bool line;
    } probes[] = {
        {"x = 0 above the flat", 0, 9.5, true},
        {"x = 5 above the flat", 5, 9.5, true},
        {"y = 5 beside the flat", 8.8, 5, true},
        {"between x = 2 and 3", 2.5, 9.5, false},
        {"between y = 4 and 5", 8.8, 4.5, false},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(with.near(probe.x, probe.y, 2, gridLine), probe.line) << probe.name;
        EXPECT_FALSE(without.near(probe.x, probe.y, 2, gridLine)) << probe.name << " without --grid";
    }
}

TEST_F(PlanRenderTest, ShowsThePlanThroughASketch)
{
    // A 4 m room with a sketch of a bedside table over its west wall, saved with only the keys it
    // needs (a sketch is saved unfilled); the picture is line art, clear between its lines.
    std::string plan = home() + "/sketched.plist";
    writeText(plan, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>BuildingFloors</key><array><dict><key>Rooms</key><array><dict>
    <key>ClassString</key><string>FPRoom</string>
    <key>Polygon</key><dict><key>PolygonVertices</key><array>
      <dict><key>x</key><real>0</real><key>y</key><real>0</real></dict>
      <dict><key>x</key><real>4</real><key>y</key><real>0</real></dict>
      <dict><key>x</key><real>4</real><key>y</key><real>4</real></dict>
      <dict><key>x</key><real>0</real><key>y</key><real>4</real></dict></array></dict>
  </dict></array></dict></array>
  <key>SketchFloor</key><dict><key>Sketches</key><array><dict>
    <key>ClassString</key><string>FPSketch</string>
    <key>ShouldDrawPolygon</key><false/>
    <key>TextureFilename</key><string>bedroom-bedside.png</string>
    <key>Thickness</key><real>0.5</real>
    <key>Polygon</key><dict><key>PolygonVertices</key><array>
      <dict><key>x</key><real>-1</real><key>y</key><real>1</real></dict>
      <dict><key>x</key><real>1</real><key>y</key><real>1</real></dict>
      <dict><key>x</key><real>1</real><key>y</key><real>3</real></dict>
      <dict><key>x</key><real>-1</real><key>y</key><real>3</real></dict></array></dict>
  </dict></array></dict>
</dict></plist>
)");
    Rendered rendered = renderFixture(plan, home() + "/sketched.png", {"--sketches", "--no-scale-bar"}, 800);
    ASSERT_NE(rendered.image, nullptr) << rendered.problems;
    // The page takes in the sketch, which reaches 1 m west of the room.
    Page page(rendered.image, {-1, 0, 4, 4});
    EXPECT_TRUE(page.near(-0.95, 2, 2, mark)) << "the sketch's picture: the table's edge";
    EXPECT_TRUE(page.near(-0.07, 1.3, 1, ink)) << "the wall under the clear part of the picture";
    EXPECT_TRUE(page.near(-0.07, 3.5, 1, ink)) << "the wall beyond the sketch";
}

// Corners 1e36 m out are finite numbers, yet no size derived from them can be made: the room, the
// text in it and a text as far out are left out with a warning each, and the page frames what is
// left (a 4 x 3 m room at the origin), grid and all; with nothing left, the empty page.
TEST_F(PlanRenderTest, LeavesOutItemsFarBeyondAnyPlan)
{
    const std::string square = "<dict><key>x</key><real>%X0</real><key>y</key><real>%Y0</real></dict>"
                               "<dict><key>x</key><real>%X1</real><key>y</key><real>%Y0</real></dict>"
                               "<dict><key>x</key><real>%X1</real><key>y</key><real>%Y1</real></dict>"
                               "<dict><key>x</key><real>%X0</real><key>y</key><real>%Y1</real></dict>";
    auto outline = [&](const std::string& x0, const std::string& y0, const std::string& x1, const std::string& y1) {
        std::string text = square;
        for (auto [key, value] : {std::pair{"%X0", x0}, {"%Y0", y0}, {"%X1", x1}, {"%Y1", y1}})
            for (std::size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, 3, value);
        return "<key>Polygon</key><dict><key>PolygonVertices</key><array>" + text + "</array></dict>";
    };
    const std::string text = "<dict><key>ClassString</key><string>FPFreedrawText</string><key>Text</key><string>FAR</string>" +
                             outline("1e35", "1e35", "1.00001e35", "1.00001e35") + "</dict>";
    const std::string huge = "<dict><key>ClassString</key><string>FPRoom</string><key>Name</key><string>HUGE</string>" +
                             outline("0", "0", "1e36", "1e36") + "<key>Freedraws</key><array>" + text + "</array></dict>";
    const std::string small = "<dict><key>ClassString</key><string>FPRoom</string><key>Name</key><string>SMALL</string>" +
                              outline("0", "0", "4", "3") + "</dict>";
    auto plan = [&](const std::string& rooms) {
        return "<plist><dict><key>BuildingFloors</key><array><dict><key>Rooms</key><array>" + rooms +
               "</array><key>FloorFreedraws</key><array>" + text + "</array></dict></array></dict></plist>";
    };
    const struct {
        const char* name;
        std::string plan;
        bool withSmallRoom;
    } rows[] = {
        {"beside a small room", plan(huge + small), true},
        {"alone", plan(huge), false},
    };
    for (const auto& row : rows) {
        writeText(home() + "/far.plist", row.plan);
        const std::string out = home() + "/far.png";
        ProgramRun run = runTessaly({"render", home() + "/far.plist", "-o", out, "--long-side", "400", "--grid"}, {}, 120);
        ASSERT_EQ(run.exitStatus, 0) << row.name << ": " << run.standardError;
        EXPECT_NE(run.standardError.find("WARNING: Dropped FPRoom 'HUGE' on FLOOR 1 while loading - corners more than "
                                         "100 km from the origin."),
                  std::string::npos)
            << row.name << ": " << run.standardError;
        EXPECT_NE(run.standardError.find("WARNING: Dropped FPFreedrawText on FLOOR 1 while loading - corners more than "
                                         "100 km from the origin."),
                  std::string::npos)
            << row.name << ": " << run.standardError;
        auto image = SHImage::imageWithContentsOfFile(out);
        ASSERT_NE(image, nullptr) << row.name;
        EXPECT_EQ(std::max(image->pixelsWide(), image->pixelsHigh()), 400) << row.name;
        if (row.withSmallRoom) {
            Page page(image, {0, 0, 4, 3});
            EXPECT_TRUE(page.near(-0.07, 1.5, 1, ink)) << "the small room's west wall";
            EXPECT_EQ(page.at(2, 1.5).r, 255) << "the small room's floor";
        }
    }
}

// A floor with more rooms and items than a floor can hold is refused before anything is built,
// by every command that reads a plan, with the count; the plan file is only read.
TEST_F(PlanRenderTest, RefusesAPlanTooLargeToLoad)
{
    const std::size_t rooms = FPBlock::kMaximumItemsPerFloor + 1;
    std::string plan = "<plist><dict><key>BuildingFloors</key><array><dict><key>Rooms</key><array>";
    for (std::size_t i = 0; i < rooms; ++i)
        plan += "<dict/>";
    plan += "</array></dict></array></dict></plist>";
    const std::string planPath = home() + "/dense.plist", out = home() + "/dense.png";
    writeText(planPath, plan);
    const std::string why = "cannot load the plan '" + planPath + "': FLOOR 1 holds " + std::to_string(rooms) +
                            " rooms and items, more than the " + std::to_string(FPBlock::kMaximumItemsPerFloor) +
                            " a floor can hold";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"render", planPath, "-o", out}, std::vector<std::string>{"info", planPath}}) {
        ProgramRun run = runTessaly(arguments, {}, 60);
        EXPECT_EQ(run.exitStatus, 2) << arguments[0];
        EXPECT_EQ(run.standardError, "tessaly " + arguments[0] + ": " + why + "\n") << arguments[0];
    }
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(readText(planPath), plan);
}

TEST_F(PlanRenderTest, RefusesBadInputAndWritesNothing)
{
    writeText(home() + "/list.plist", "<plist><array/></plist>");
    std::string out = home() + "/never.png";
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } rows[] = {
        {"missing plan", {"render", home() + "/nowhere.plist", "-o", out}, "cannot read the plan"},
        {"not a plan", {"render", home() + "/list.plist", "-o", out}, "is not a plan"},
        {"no such floor", {"render", flatFixture(), "-o", out, "--floor", "3"}, "has no floor '3'"},
        {"no output", {"render", flatFixture()}, "no output file"},
        {"bad size", {"render", flatFixture(), "-o", out, "--long-side", "huge"}, "--long-side"},
        {"unknown picture format", {"render", flatFixture(), "-o", home() + "/plan.tiff"}, "name it .png, .jpg or .jpeg"},
        {"bad quality", {"render", flatFixture(), "-o", home() + "/plan.jpg", "--quality", "0"}, "--quality"},
        {"missing folder", {"render", flatFixture(), "-o", home() + "/nowhere/plan.png"},
         "the folder '" + home() + "/nowhere' does not exist"},
        {"one building floor", {"render", flatFixture(), "-o", out, "--floor", "2"}, "(it has 1 building floor;"},
    };
    for (const Row& row : rows) {
        ProgramRun run = runTessaly(row.arguments, {}, 60);
        EXPECT_EQ(run.exitStatus, 2) << row.name;
        EXPECT_NE(run.standardError.find(row.message), std::string::npos) << row.name << ": " << run.standardError;
        EXPECT_FALSE(std::filesystem::exists(out)) << row.name;
    }
    EXPECT_FALSE(std::filesystem::exists(home() + "/plan.tiff"));
    EXPECT_FALSE(std::filesystem::exists(home() + "/plan.jpg"));
}

// The file holds the format its name says: JPEG data under .jpg and .JPEG, whatever the quality.
TEST_F(PlanRenderTest, WritesTheFormatItsFileNameSays)
{
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string magic;
    } rows[] = {
        {"plan.png", {}, "\x89PNG"},
        {"plan.jpg", {}, "\xFF\xD8\xFF"},
        {"plan.JPEG", {"--quality", "40"}, "\xFF\xD8\xFF"},
    };
    for (const auto& row : rows) {
        const std::string out = home() + "/" + row.name;
        std::vector<std::string> arguments{"render", flatFixture(), "-o", out, "--long-side", "256"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        ProgramRun run = runTessaly(arguments, {}, 60);
        ASSERT_EQ(run.exitStatus, 0) << row.name << ": " << run.standardError;
        std::string bytes = readText(out);
        EXPECT_EQ(bytes.substr(0, row.magic.size()), row.magic) << row.name;
        auto image = SHImage::imageWithContentsOfFile(out);
        ASSERT_TRUE(image) << row.name;
        EXPECT_EQ(std::max(image->pixelsWide(), image->pixelsHigh()), 256) << row.name;
    }
}

// The picture is never renamed over something that is not a regular file: a device node would
// become a PNG, a FIFO would vanish. A link to a regular file is written through, a link stays.
TEST_F(PlanRenderTest, RefusesOutputsThatAreNotRegularFiles)
{
    namespace fs = std::filesystem;
    const std::string fifo = home() + "/pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = home() + "/folder.png";
    fs::create_directory(folder);
    const std::string toDevice = home() + "/full.png";
    fs::create_symlink("/dev/full", toDevice);
    const struct {
        const char* name;
        std::string path;
        fs::file_type type;
    } rows[] = {
        {"FIFO", fifo, fs::file_type::fifo},
        {"folder", folder, fs::file_type::directory},
        {"link to a device", toDevice, fs::file_type::symlink},
    };
    for (const auto& row : rows) {
        ProgramRun run = runTessaly({"render", flatFixture(), "-o", row.path, "--long-side", "64"}, {}, 60);
        EXPECT_EQ(run.exitStatus, 2) << row.name;
        EXPECT_NE(run.standardError.find("cannot write '" + row.path + "': "), std::string::npos) << row.name << ": "
                                                                                                 << run.standardError;
        EXPECT_EQ(fs::symlink_status(row.path).type(), row.type) << row.name;
    }
    EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);

    const std::string target = home() + "/pages/page.png";
    writeText(target, "old");
    const std::string link = home() + "/page-link.png";
    fs::create_symlink(target, link);
    ProgramRun run = runTessaly({"render", flatFixture(), "-o", link, "--long-side", "64"}, {}, 60);
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    auto image = SHImage::imageWithContentsOfFile(target);
    ASSERT_TRUE(image);
    EXPECT_EQ(std::max(image->pixelsWide(), image->pixelsHigh()), 64);
}

} // namespace
