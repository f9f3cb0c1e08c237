#pragma once

#include "plan/FPRoom.hpp"

#include <vector>

// A garage: a room that also draws piers along its long walls, and whose openings are deeper by
// the piers' depth.
class FPRoomGarage final : public FPRoom {
public:
    static constexpr double kPierDepth = 0.24;

    FPRoomGarage(KTPolygon polygon, FPFloor* parentFloor, const std::string& name);
    FPRoomGarage(const CGRect& rect, FPFloor* parentFloor, const std::string& name);
    explicit FPRoomGarage(const FPRoomGarage& other);
    FPRoomGarage(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // One pier: x from -0.12 to 0.12, y from 0 to 0.12, in the room's wall colour.
    const KTVerts* garagePierVerts() const { return garagePierVerts_.get(); }
    void createPierVerts();

    struct Pier {
        QVVector2 position;
        double angle = 0; // the edge's counter-clockwise tangent, radians
    };
    // Where piers stand: one at the middle of each straight run of the outline from 1.5 m long,
    // three at its quarter points from 2.8 m, and only where the room's own wall there is visible
    // (or where no edge of the room passes).
    std::vector<Pier> pierPositions() const;

    void implementSecondaryColour() override;
    void openglDrawPrimaryVertsRaw() override;

private:
    void finishConstruction();

    std::unique_ptr<KTVerts> garagePierVerts_;
};
