#pragma once

#include "plan/FPMoveablePolygon.hpp"

// The stored state of rotating an item. The rotation operations join with the editing of
// rotations.
class FPRotatablePolygon : public FPMoveablePolygon {
public:
    // pi/24: 7.5 degrees.
    static constexpr double kDefaultSnapAngle = 0.1308996938995747;

    KTPlistDictionary dictionaryCopy() const override;

    bool rotationInProgress() const { return rotationInProgress_; }
    bool validRotation() const { return validRotation_; }
    double rotationAngle() const { return rotationAngle_; }
    double snapAngle() const { return snapAngle_; }

    // ---- Rotation ---------------------------------------------------------------------------
    // Turns about the item's centre in whole steps of the snap angle; the geometry changes only at
    // the end, and only when the rotation is valid.
    virtual void beginRotation();
    // The whole turn since the rotation began (radians, counter-clockwise).
    void progressRotationWithUserRotation(double userRotation);
    virtual void calculateRotationValidity();
    virtual void cancelRotation();
    virtual void endRotation();
    virtual void rotateFPPolygon(double angle, const QVVector2& pivot);
    // While rotating, the moved outline turned by the rotation angle about the centre.
    KTPolygon polygonCurrentDisplayPosition() const override;

    void openglSetUpForDraw() override;
    void openglPullDownAfterDraw() override;

protected:
    FPRotatablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPRotatablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    // A copy takes the default snap angle, not the source's.
    explicit FPRotatablePolygon(const FPRotatablePolygon& other);
    FPRotatablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    void setSnapAngle(double snapAngle) { snapAngle_ = snapAngle; }
    void setValidRotation(bool valid) { validRotation_ = valid; }

private:
    bool rotationInProgress_ = false;
    bool validRotation_ = false;
    double rotationAngle_ = 0;
    double snapAngle_ = kDefaultSnapAngle;
};
