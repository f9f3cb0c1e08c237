/*
 * Keeps an item's selected flag. On selection, it asks the design scene's item buttons to show
 * this item's settings through the updateRelevantButtonsWithButtonManger hook.
 */
#include "plan/FPSelectablePolygon.hpp"

#include "plan/FPDesignSceneInterface.hpp"

FPSelectablePolygon::FPSelectablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPPolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPSelectablePolygon");
}

FPSelectablePolygon::FPSelectablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPPolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPSelectablePolygon");
}

FPSelectablePolygon::FPSelectablePolygon(const FPSelectablePolygon& other) : FPPolygon(other) {}

FPSelectablePolygon::FPSelectablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPPolygon(dictionary, parentFloor)
{
    setClassString("FPSelectablePolygon");
}

void FPSelectablePolygon::selectObject()
{
    selected_ = true;
    // The refresh runs after the flag is set, so an override that reads selected() sees true.
    refreshRelevantButtons();
}

// Unselecting does not refresh the buttons.
void FPSelectablePolygon::unselectObject() { selected_ = false; }

void FPSelectablePolygon::refreshRelevantButtons()
{
    // When there is no design scene, or it has no button manager, nothing is refreshed.
    if (FPDesignSceneInterface* scene = designScene())
        if (FPItemButtons* buttons = scene->itemButtons())
            updateRelevantButtonsWithButtonManger(*buttons);
}
