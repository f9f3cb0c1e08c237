/*
 * Builds the shared behaviour of freedraw items. Every constructor but the copy constructor tags
 * the class string and turns on the selection ring. Snap targets are the base's references plus
 * those of every freedraw in the floor's rooms and on the floor itself. After an edit the item
 * hands a shared pointer to itself to its floor so the floor can place it again.
 */
#include "plan/FPFreedraw.hpp"

#include "plan/FPFloor.hpp"
#include "plan/FPRoom.hpp"

FPFreedraw::FPFreedraw(const KTPolygon& polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPStretchablePolygon(polygon, shouldDrawPolygon, parentFloor)
{
    setClassString("FPFreedraw");
    initialiseUseSelectionDonut(true);
}

FPFreedraw::FPFreedraw(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPFreedraw(KTPolygon(rect), shouldDrawPolygon, parentFloor)
{
}

FPFreedraw::FPFreedraw(const FPFreedraw& other) : FPStretchablePolygon(other) {}

FPFreedraw::FPFreedraw(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPStretchablePolygon(dictionary, parentFloor)
{
    setClassString("FPFreedraw");
    initialiseUseSelectionDonut(true);
}

void FPFreedraw::openglDrawSelectionDonutVertsRaw()
{
    if (selected() && !moveInProgress() && !rotationInProgress() && !stretchInProgress())
        FPStretchablePolygon::openglDrawSelectionDonutVertsRaw();
}

std::vector<KTVector2> FPFreedraw::getAllReferenceVerticesInBlockForMeToSnapTo() const
{
    std::vector<KTVector2> references = FPStretchablePolygon::getAllReferenceVerticesInBlockForMeToSnapTo();
    const FPFloor* floor = parentFloor();
    // With no parent floor, only the base class's reference vertices are offered.
    if (!floor)
        return references;
    for (const auto& room : floor->rooms())
        for (const auto& freedraw : room->freedraws())
            freedraw->addMyReferenceVerticesForSnappingToArray(references);
    for (const auto& freedraw : floor->floorFreedraws())
        freedraw->addMyReferenceVerticesForSnappingToArray(references);
    return references;
}

void FPFreedraw::editWasApplied()
{
    // weak_from_this only yields an owner while the item is held by a shared_ptr. If it is not, or
    // the cast fails, the floor is not told.
    if (FPFloor* floor = parentFloor())
        if (auto self = std::dynamic_pointer_cast<FPFreedraw>(weak_from_this().lock()))
            floor->reinsertFreedrawIntoFloor(self);
}
