/*
 * Garage room built through FPRoom's subclass constructors, each of which ends in
 * finishConstruction to generate the room's polygon vertices and the single pier mesh. Pier
 * positions are not stored. pierPositions recomputes them from the current outline and wall
 * visibility on every draw, so moves, stretches and visibility toggles need no extra bookkeeping.
 * Drawing reuses the one pier mesh, placed and turned for each pier on the matrix stack.
 */
#include "plan/FPRoomGarage.hpp"

#include "rendering/SHMatrixStack.hpp"

#include <numbers>

FPRoomGarage::FPRoomGarage(KTPolygon polygon, FPFloor* parentFloor, const std::string& name)
    : FPRoom(std::move(polygon), parentFloor, name, AsBaseOfSubclass())
{
    setClassString("FPRoomGarage");
    setExtraOpeningThickness(kPierDepth);
    finishConstruction();
}

FPRoomGarage::FPRoomGarage(const CGRect& rect, FPFloor* parentFloor, const std::string& name)
    : FPRoomGarage(KTPolygon(rect), parentFloor, name)
{
}

FPRoomGarage::FPRoomGarage(const FPRoomGarage& other) : FPRoom(other, AsBaseOfSubclass()) { finishConstruction(); }

FPRoomGarage::FPRoomGarage(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPRoom(dictionary, parentFloor, kPierDepth, AsBaseOfSubclass())
{
    setClassString("FPRoomGarage");
    finishConstruction();
}

void FPRoomGarage::finishConstruction()
{
    generateFPPolygonVerts();
    createPierVerts();
}

void FPRoomGarage::createPierVerts()
{
    garagePierVerts_ = std::make_unique<KTVerts>();
    garagePierVerts_->generateWithRect(CGRect {{-0.12, 0}, {0.24, 0.12}}, secondaryColourHSLA());
}

std::vector<FPRoomGarage::Pier> FPRoomGarage::pierPositions() const
{
    std::vector<Pier> piers;
    KTPolygon outline = polygon();
    outline.removeAllStraightVertices();
    const std::int64_t sides = outline.numberOfSides();
    for (std::int64_t i = 0; i < sides; ++i) {
        double lengthSquared = outline.lengthSquaredOfEdgeAtStartingIndex(i);
        // 2.25 is 1.5 squared, so edges shorter than 1.5 m get no pier; the negated test also
        // skips a NaN length.
        if (!(lengthSquared >= 2.25))
            continue;
        // 7.84 is 2.8 squared. A 2 m edge (4) gets 2 divisions, one pier at its midpoint; a 3 m
        // edge (9) gets 4, piers at 0.25, 0.5 and 0.75 of its length.
        int divisions = lengthSquared < 7.84 ? 2 : 4;
        double angle = outline.angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(i);
        for (int k = 1; k < divisions; ++k) {
            KTVector2 point = outline.normalisedEdgePoint(static_cast<double>(k) / divisions, i);
            // The simplified outline may merge walls of different visibility: ask the room's own.
            std::int64_t wall = polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point, true);
            // An index of -1, or one past the walls created so far, keeps the pier.
            if (wall >= 0 && static_cast<std::size_t>(wall) < walls().size() &&
                !walls()[static_cast<std::size_t>(wall)]->visible())
                continue;
            piers.push_back({point.vector2(), angle});
        }
    }
    return piers;
}

void FPRoomGarage::implementSecondaryColour()
{
    FPRoom::implementSecondaryColour();
    // The pier mesh is absent until createPierVerts runs, so there is nothing to recolour before
    // then.
    if (garagePierVerts_)
        garagePierVerts_->setUniformColour(secondaryColourHSLA());
}

void FPRoomGarage::openglDrawPrimaryVertsRaw()
{
    FPRoom::openglDrawPrimaryVertsRaw();
    if (!garagePierVerts_)
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    for (const Pier& pier : pierPositions()) {
        stack.push();
        stack.translate(static_cast<float>(pier.position.x), static_cast<float>(pier.position.y));
        // The pier's angle is in radians; the matrix stack takes degrees.
        stack.rotateZ(static_cast<float>(pier.angle * 180.0 / std::numbers::pi));
        garagePierVerts_->drawVerts();
        stack.pop();
    }
}
