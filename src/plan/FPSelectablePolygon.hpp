#pragma once

#include "plan/FPPolygon.hpp"

class FPItemButtons;

// An item the user can select. Selection is never saved: every construction starts unselected.
class FPSelectablePolygon : public FPPolygon {
public:
    // Selects, then lets the editor's buttons show this item's settings.
    virtual void selectObject();
    virtual void unselectObject();
    // Items that show settings on buttons override this: on selection, after each of their edits,
    // after undo and redo, and when the units change, the editor asks them to show their state.
    virtual void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) {}
    bool selected() const { return selected_; }

protected:
    FPSelectablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPSelectablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    explicit FPSelectablePolygon(const FPSelectablePolygon& other);
    FPSelectablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // Asks the editor's buttons, when there are any, to show this item's settings.
    void refreshRelevantButtons();

private:
    bool selected_ = false;
};
