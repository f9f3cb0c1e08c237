/*
 * Adds a snapped, two-phase rotation to a moveable item. beginRotation arms it.
 * progressRotationWithUserRotation turns the user's whole angle into a whole number of snap steps.
 * endRotation either applies that angle to the outline about its centre or, when invalid, drops
 * it. Until the end, the turn lives only in rotationAngle_. It is shown through
 * polygonCurrentDisplayPosition and through the matrix that openglSetUpForDraw pushes and
 * openglPullDownAfterDraw pops. The snap angle is saved and loaded under "SnapAngle".
 */
#include "plan/FPRotatablePolygon.hpp"

#include "library/storage/KTStorage.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHMatrixStack.hpp"

#include <numbers>

#include <cmath>

FPRotatablePolygon::FPRotatablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPMoveablePolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPRotatablePolygon");
}

FPRotatablePolygon::FPRotatablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPMoveablePolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPRotatablePolygon");
}

FPRotatablePolygon::FPRotatablePolygon(const FPRotatablePolygon& other) : FPMoveablePolygon(other) {}

FPRotatablePolygon::FPRotatablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPMoveablePolygon(dictionary, parentFloor)
{
    setClassString("FPRotatablePolygon");
    double angle = KTStorage::loadCGFloatFromDictionary(&dictionary, "SnapAngle", kDefaultSnapAngle);
    // A snap step must turn the item: anything else from a file takes the default.
    snapAngle_ = std::isfinite(angle) && angle > 0 ? angle : kDefaultSnapAngle;
}

KTPlistDictionary FPRotatablePolygon::dictionaryCopy() const
{
    KTPlistDictionary d = FPMoveablePolygon::dictionaryCopy();
    // Stored as a float, so a reloaded snap angle can differ from the held double in its last
    // digits.
    d.set("SnapAngle", static_cast<float>(snapAngle_));
    return d;
}

// ---- Rotation -----------------------------------------------------------------------------------

void FPRotatablePolygon::beginRotation()
{
    rotationInProgress_ = true;
    // validRotation_ is not reset here; it is recomputed by each progress step.
    rotationAngle_ = 0;
}

void FPRotatablePolygon::progressRotationWithUserRotation(double userRotation)
{
    // Outside a rotation, or for a non-finite input, the angle stays as it was. Example with the
    // default step of 0.1309 rad: 0.2 rad gives a quotient of 1.53, rounded to 2, so the angle
    // becomes 0.2618 rad (15 degrees); 0.19 rad gives 1.45, rounded to 1.
    if (!rotationInProgress_ || !std::isfinite(userRotation))
        return;
    // Whole steps only; the quotient is rounded in single precision, halves away from zero.
    rotationAngle_ = snapAngle_ * std::roundf(static_cast<float>(userRotation / snapAngle_));
    // Validity follows every step, so endRotation judges the latest snapped angle.
    calculateRotationValidity();
}

// The base accepts every angle; subclasses override this to refuse some.
void FPRotatablePolygon::calculateRotationValidity() { validRotation_ = true; }

void FPRotatablePolygon::cancelRotation()
{
    if (!rotationInProgress_)
        return;
    // Only the pending angle is dropped; the outline was never touched during the rotation.
    rotationInProgress_ = false;
    rotationAngle_ = 0;
}

void FPRotatablePolygon::endRotation()
{
    if (!rotationInProgress_)
        return;
    // An invalid rotation ends exactly as a cancel does.
    if (!validRotation_) {
        cancelRotation();
        return;
    }
    // The pivot is the same centre the preview turned about, so the result matches what was shown.
    rotateFPPolygon(rotationAngle_, coordsOfCentreOpenGL());
    rotationInProgress_ = false;
    rotationAngle_ = 0;
    // The floor is told because the item's bounds changed with its outline.
    if (FPFloor* floor = parentFloor())
        floor->sourceBoundingRectsHaveChanged();
    editWasApplied();
}

void FPRotatablePolygon::rotateFPPolygon(double angle, const QVVector2& pivot)
{
    // A non-finite angle or pivot leaves the outline and its verts untouched.
    if (!std::isfinite(angle) || !std::isfinite(pivot.x) || !std::isfinite(pivot.y))
        return;
    polygon().rotate(angle, pivot);
    // The drawn verts are rebuilt from the rotated outline.
    generateFPPolygonVerts();
}

KTPolygon FPRotatablePolygon::polygonCurrentDisplayPosition() const
{
    KTPolygon shown = FPMoveablePolygon::polygonCurrentDisplayPosition();
    // Only a copy is turned for display; the stored outline stays unrotated until endRotation.
    if (rotationInProgress_)
        shown.rotate(rotationAngle_, coordsOfCentreOpenGL());
    return shown;
}

void FPRotatablePolygon::openglSetUpForDraw()
{
    FPMoveablePolygon::openglSetUpForDraw();
    if (!rotationInProgress_)
        return;
    const QVVector2 centre = coordsOfCentreOpenGL();
    SHMatrixStack& stack = SHMatrixStack::shared();
    // Read right to left for the vertices: move the centre to the origin, turn, move back, so the
    // item turns about its centre.
    stack.push();
    stack.translate(static_cast<float>(centre.x), static_cast<float>(centre.y));
    // Radians become degrees here, e.g. 0.2618 rad gives 15.
    stack.rotateZ(static_cast<float>(rotationAngle_ * 180.0 / std::numbers::pi));
    stack.translate(static_cast<float>(-centre.x), static_cast<float>(-centre.y));
}

void FPRotatablePolygon::openglPullDownAfterDraw()
{
    // The pop pairs with the push in openglSetUpForDraw, so rotationInProgress_ must not change
    // between the two calls.
    if (rotationInProgress_)
        SHMatrixStack::shared().pop();
    // The base is pulled down after this class's pop, reversing the set-up order.
    FPMoveablePolygon::openglPullDownAfterDraw();
}
