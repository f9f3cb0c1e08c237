#pragma once

#include "plan/FPFreedraw.hpp"

#include <cstdint>

class FPItemButtons;

// A drawn shape with an outline and a fill that can be hidden. Its width value is the outline's
// width; new shapes start with the block's internal wall thickness, a light see-through fill and
// a black outline.
class FPFreedrawShape : public FPFreedraw {
public:
    KTPlistDictionary dictionaryCopy() const override;

    bool filled() const { return filled_; }
    void toggleFilled();

    double minimumWidth() const override { return 0.02; }
    double maximumWidth() const override { return 0.5; }
    void setThickness(double thickness) override;

    // The fill shows only while the shape is filled.
    void openglDrawPrimaryVertsRaw() override;

protected:
    FPFreedrawShape(const KTPolygon& polygon, bool shouldDrawPolygon, bool filled, FPFloor* parentFloor);
    explicit FPFreedrawShape(const FPFreedrawShape& other);
    FPFreedrawShape(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // A shape's menu shows its state: snap, fill, and the fill colour offered only while filled.
    struct MenuButtonIDs {
        std::int64_t menu, snap, fill, fillColour;
    };
    void showStateInMenu(FPItemButtons& buttons, const MenuButtonIDs& ids);

private:
    bool filled_ = true;
};
