#pragma once

#include "library/geometry/GeometryExpect.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"
#include "plan/FPStretchablePolygon.hpp"
#include "plan/FPWall.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A block with nothing on it but what the test adds to its floor being edited.
struct PlanFixture {
    std::unique_ptr<FPBlock> block = std::make_unique<FPBlock>(nullptr);
    FPFloor& floor() const { return *block->floorBeingEdited(); }

    std::shared_ptr<FPRoom> addRoom(std::vector<KTVector2> vertices, const std::string& name = "ROOM")
    {
        auto room = std::make_shared<FPRoom>(KTPolygon(std::move(vertices)), &floor(), name);
        floor().rooms().push_back(room);
        return room;
    }
    std::shared_ptr<FPRoom> addRect(double x, double y, double w, double h, const std::string& name = "ROOM")
    {
        return addRoom({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, name);
    }
};

// An item of the base classes alone (its class string is theirs), complete with its vertex data,
// for tests of what every item does.
class PlainItem final : public FPStretchablePolygon {
public:
    PlainItem(const CGRect& rect, bool shouldDrawPolygon) : FPStretchablePolygon(rect, shouldDrawPolygon, nullptr)
    {
        generateFPPolygonVerts();
    }
    PlainItem(KTPolygon polygon, bool shouldDrawPolygon)
        : FPStretchablePolygon(std::move(polygon), shouldDrawPolygon, nullptr)
    {
        generateFPPolygonVerts();
    }
    explicit PlainItem(const PlainItem& other) : FPStretchablePolygon(other) { generateFPPolygonVerts(); }
    explicit PlainItem(const KTPlistDictionary& dictionary) : FPStretchablePolygon(dictionary, nullptr)
    {
        generateFPPolygonVerts();
    }
};

// The wall polygon's six points: right corner, point 1, left corner at point 1; left corner, point 2,
// right corner at point 2 (sides as seen walking from point 1 to point 2).
inline std::vector<QVVector2> wallOutline(const FPWall& wall)
{
    std::vector<QVVector2> points;
    for (const KTVector2& v : wall.wallPolygon().polygonVertices())
        points.push_back(v.vector2());
    return points;
}
