#include "drawing/FPFloorDrawing.hpp"

#include "library/geometry/KTSpline.hpp"
#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFitout.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPFreedrawLine.hpp"
#include "plan/FPFreedrawShapeBox.hpp"
#include "plan/FPFreedrawShapeCircle.hpp"
#include "plan/FPFreedrawText.hpp"
#include "plan/FPOpening.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPRoomLabel.hpp"
#include "plan/FPUtilities.hpp"

#include <filesystem>
#include <unordered_set>

namespace {

// Plan metres per label point: the screen lays labels out in points and shows them at this size.
constexpr double kLabelScale = FPDesignSceneInterface::kZoomForScreenScaler;
// A line of text centred on a point has its baseline this many font heights below it (the middle
// of a capital letter of the plan's fonts).
constexpr double kBaselineBelowCentre = 0.35;
// Samples per curve, as the screen's line vertex data takes them.
constexpr std::int64_t kLineSamplesPerCurve = 40;
constexpr std::int64_t kEllipseSamplesPerCurve = 15;

std::vector<QVVector2> pointsOf(const KTPolygon& polygon)
{
    return {polygon.polygonVertices().begin(), polygon.polygonVertices().end()};
}

// The curve's points at samplesPerCurve even steps of each curve, both ends included.
std::vector<QVVector2> samplesOf(const KTSpline& spline, std::int64_t samplesPerCurve)
{
    std::vector<QVVector2> points;
    const std::int64_t steps = spline.numberOfBeziers() * samplesPerCurve;
    for (std::int64_t step = 0; steps > 0 && step <= steps; ++step)
        points.push_back(spline.interpolatedValueDiscreteWithStepNumber(step, steps));
    return points;
}

// "door-single" for "door-single.png"; empty without a picture.
std::string pictureName(const FPPolygon& item)
{
    const auto& filename = item.textureFilename();
    return filename ? std::filesystem::path(*filename).stem().string() : std::string();
}

class Producer {
public:
    explicit Producer(FPDrawingList& list) : list_(list) {}

    // In the colours of a room at rest (FPRoom::setColourEnumsFromState sets them only as it draws):
    // the palette's room fill, and the room's own wall colour.
    void room(const FPRoom& room)
    {
        if (room.shouldDrawPolygon())
            list_.addPath({FPDrawingLayer::Rooms, pointsOf(room.polygon()), true,
                           FPUtilities::staticColourRGBAWithFPColourEnumValue(FPColourRoomFill)->rgba(), std::nullopt,
                           0, {}, std::nullopt});
        for (const auto& wall : room.walls())
            this->wall(*wall, room.customSecondaryColourHSLA().rgba());
        for (const auto& fitout : room.fitouts())
            this->fitout(*fitout);
    }

    void openingsAndFreedrawsOfRoom(const FPRoom& room)
    {
        for (const auto& opening : room.openings())
            this->opening(*opening);
        for (const auto& freedraw : room.freedraws())
            this->freedraw(*freedraw);
    }

    // Name, dimensions and ceiling height, one under the other, centred on the label point.
    void roomLabel(const FPRoom& room)
    {
        if (!room.showLabelName() && !room.showLabelDimensions())
            return;
        const FPRoomLabel& label = room.roomLabel();
        const QVVector2 centre = room.coordsOfLabelOpenGL();
        double top = label.overallSize().height / 2;
        auto addLine = [&](const std::shared_ptr<SHLabel>& line, CGSize size) {
            if (!line)
                return;
            const double middle = top - size.height / 2;
            top -= size.height;
            const double height = line->fontSize() * kLabelScale;
            list_.addText({FPDrawingLayer::Text, line->string(),
                           {centre.x, centre.y + middle * kLabelScale - kBaselineBelowCentre * height}, height, 0,
                           QVColour {0, 0, 0, 1}});
        };
        if (room.showLabelName())
            addLine(label.nameLabel(), label.nameLabelSize());
        if (room.showLabelDimensions()) {
            addLine(label.dimensionsLabel(), label.dimensionsLabelSize());
            addLine(label.ceilingLabel(), label.ceilingLabelSize());
        }
    }

    void fitout(const FPFitout& fitout)
    {
        list_.addPath({FPDrawingLayer::Furniture, pointsOf(fitout.polygon()), true, std::nullopt,
                       fitout.secondaryColourHSLA().rgba(), FPFloorDrawing::kFitoutOutlineWidth, pictureName(fitout),
                       std::nullopt});
    }

    void freedraw(const FPFreedraw& freedraw)
    {
        if (const auto* line = dynamic_cast<const FPFreedrawLine*>(&freedraw))
            this->line(*line);
        else if (const auto* circle = dynamic_cast<const FPFreedrawShapeCircle*>(&freedraw))
            this->circle(*circle);
        else if (const auto* box = dynamic_cast<const FPFreedrawShapeBox*>(&freedraw))
            this->box(*box);
        else if (const auto* text = dynamic_cast<const FPFreedrawText*>(&freedraw))
            this->text(*text);
    }

private:
    // A wall shared by two rooms is drawn once.
    void wall(const FPWall& wall, const QVColour& colour)
    {
        if (!wall.visible() || wall.wallPolygonArea() <= 0)
            return;
        const auto coincident = wall.coincidentWall();
        if (coincident && coincident->equal(wall) && wallsDrawn_.contains(coincident.get()))
            return;
        wallsDrawn_.insert(&wall);
        list_.addPath({FPDrawingLayer::Walls, pointsOf(wall.wallPolygon()), true, colour, std::nullopt, 0, {},
                       std::nullopt});
    }

    // The rectangle across the wall, in the rooms' fill so that it blanks the wall out. Like the
    // screen it stands on the wall's centre-line, which an external wall has off the room's edge.
    void opening(const FPOpening& opening)
    {
        std::vector<QVVector2> points = pointsOf(opening.polygon());
        const QVVector2 offset = opening.openingWallOffset();
        for (QVVector2& point : points)
            point = point + offset;
        list_.addPath({FPDrawingLayer::Openings, std::move(points), true, opening.primaryColourHSLA().rgba(),
                       opening.secondaryColourHSLA().rgba(), FPFloorDrawing::kOpeningOutlineWidth,
                       pictureName(opening), std::nullopt});
    }

    void line(const FPFreedrawLine& line)
    {
        const QVColour colour = line.secondaryColourHSLA().rgba();
        const double width = line.thickness();
        auto addCurve = [&](const KTSpline& spline, std::int64_t samplesPerCurve) {
            if (spline.numberOfBeziers() > 0)
                list_.addPath({FPDrawingLayer::Drawings, samplesOf(spline, samplesPerCurve), false, std::nullopt,
                               colour, width, {}, std::nullopt});
        };
        const KTSpline& spline = line.lineSpline();
        if (spline.numberOfBeziers() == 0)
            return;
        addCurve(spline, line.curvable() ? kLineSamplesPerCurve : 1);
        // Arrowheads as the screen makes them: two straight strokes meeting at the tip.
        if (line.arrowheadFront())
            addCurve(spline.createArrowtipSplineWithArrowHeadT(1.0, 3 * width, 1.5 * width, true), 1);
        if (line.arrowheadBack())
            addCurve(spline.createArrowtipSplineWithArrowHeadT(0.0, 3 * width, 1.5 * width, false), 1);
    }

    void circle(const FPFreedrawShapeCircle& circle)
    {
        std::vector<QVVector2> points = samplesOf(circle.ellipse().splineRepresentation(), kEllipseSamplesPerCurve);
        if (!points.empty())
            points.pop_back(); // the last sample closes onto the first
        list_.addPath({FPDrawingLayer::Drawings, std::move(points), true, shapeFill(circle),
                       circle.secondaryColourHSLA().rgba(), circle.thickness(), {}, circle.ellipse()});
    }

    void box(const FPFreedrawShapeBox& box)
    {
        list_.addPath({FPDrawingLayer::Drawings, pointsOf(box.polygon()), true, shapeFill(box),
                       box.secondaryColourHSLA().rgba(), box.thickness(), {}, std::nullopt});
    }

    // The text keeps its size in points, shown at label scale, centred in its rectangle.
    void text(const FPFreedrawText& text)
    {
        if (text.polygon().numberOfSides() == 0)
            return;
        const QVVector2 centre = text.polygon().centroid();
        const double height = text.thickness() * kLabelScale;
        list_.addText({FPDrawingLayer::Text, text.text(), {centre.x, centre.y - kBaselineBelowCentre * height}, height, 0,
                       text.primaryColourHSLA().rgba()});
    }

    static std::optional<QVColour> shapeFill(const FPFreedrawShape& shape)
    {
        if (!shape.filled() || !shape.shouldDrawPolygon())
            return std::nullopt;
        return shape.primaryColourHSLA().rgba();
    }

    FPDrawingList& list_;
    std::unordered_set<const FPWall*> wallsDrawn_;
};

} // namespace

FPDrawingList FPFloorDrawing::drawingOfFloor(const FPFloor& floor)
{
    FPDrawingList list;
    Producer producer(list);
    // The renderer's passes: fills, walls and fitouts; openings and freedraws; labels over all.
    for (const auto& room : floor.rooms())
        producer.room(*room);
    for (const auto& room : floor.rooms())
        producer.openingsAndFreedrawsOfRoom(*room);
    for (const auto& fitout : floor.floorFitouts())
        producer.fitout(*fitout);
    for (const auto& freedraw : floor.floorFreedraws())
        producer.freedraw(*freedraw);
    for (const auto& room : floor.rooms())
        producer.roomLabel(*room);
    return list;
}
