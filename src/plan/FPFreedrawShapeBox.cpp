/*
 * Draws a box or polygon shape with a closed rounded outline. Each public constructor delegates to
 * a tagged constructor that only builds the base and sets the class string, then generates the
 * verts itself. A subclass can use the tagged constructors and do its own generation after its own
 * setup. While a base constructor runs, virtual calls reach only that class's overrides.
 */
#include "plan/FPFreedrawShapeBox.hpp"

#include "library/geometry/KTSpline.hpp"
#include "plan/FPButtonIDs.hpp"
#include "rendering/KTVertGroup.hpp"

FPFreedrawShapeBox::FPFreedrawShapeBox(const KTPolygon& polygon, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeBox(polygon, filled, parentFloor, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeBox::FPFreedrawShapeBox(const CGRect& rect, bool filled, FPFloor* parentFloor)
    : FPFreedrawShapeBox(KTPolygon(rect), filled, parentFloor)
{
}

FPFreedrawShapeBox::FPFreedrawShapeBox(const FPFreedrawShapeBox& other)
    : FPFreedrawShapeBox(other, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeBox::FPFreedrawShapeBox(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPFreedrawShapeBox(dictionary, parentFloor, AsBaseOfSubclass())
{
    generateFPPolygonVerts();
}

FPFreedrawShapeBox::FPFreedrawShapeBox(const KTPolygon& polygon, bool filled, FPFloor* parentFloor, AsBaseOfSubclass)
    : FPFreedrawShape(polygon, true, filled, parentFloor)
{
    setClassString("FPFreedrawShapeBox");
}

FPFreedrawShapeBox::FPFreedrawShapeBox(const FPFreedrawShapeBox& other, AsBaseOfSubclass) : FPFreedrawShape(other) {}

FPFreedrawShapeBox::FPFreedrawShapeBox(const KTPlistDictionary& dictionary, FPFloor* parentFloor, AsBaseOfSubclass)
    : FPFreedrawShape(dictionary, parentFloor)
{
    setClassString("FPFreedrawShapeBox");
}

void FPFreedrawShapeBox::generateSecondaryVerts()
{
    FPFreedrawShape::generateSecondaryVerts();
    // A closed chain: the last vertex joins back to the first.
    const KTSpline outline = KTSpline::asLineWithKTVector2Array(polygon().polygonVertices());
    // With no edges, the group built by the base pass is kept.
    if (outline.numberOfBeziers() == 0)
        return;
    auto group = std::make_unique<KTVertGroup>();
    // The stroke radius is half the outline width, so the stroke is centred on each edge.
    group->addLineVertsWithBeziersFromSpline(outline, thickness() / 2, 2, true, true, 20, secondaryColourHSLA());
    secondaryVertGroupStorage() = std::move(group);
}

void FPFreedrawShapeBox::updateRelevantButtonsWithButtonManger(FPItemButtons& buttons)
{
    FPFreedrawShape::updateRelevantButtonsWithButtonManger(buttons);
    // The box's own menu button IDs.
    showStateInMenu(buttons, {FPButtonID::kBoxMenu, FPButtonID::kBoxSnap, FPButtonID::kBoxFill, FPButtonID::kBoxFillColour});
}
