#pragma once

#include "plan/FPSelectablePolygon.hpp"

// The stored state of moving an item. The move, reflect and mirror operations join with the
// editing of moves.
class FPMoveablePolygon : public FPSelectablePolygon {
public:
    KTPlistDictionary dictionaryCopy() const override;

    bool moveInProgress() const { return moveInProgress_; }
    bool validMove() const { return validMove_; }
    const QVVector2& moveTranslation() const { return moveTranslation_; }
    bool snapDuringMove() const { return snapDuringMove_; }
    bool deleteOnMoveCancel() const { return deleteOnMoveCancel_; }
    void setDeleteOnMoveCancel(bool value) { deleteOnMoveCancel_ = value; }

    // Translates the outline and regenerates the vertex data.
    virtual void moveFPPolygon(const QVVector2& translation);
    // The outline where it is shown: shifted by the move translation while a move is in progress.
    KTPolygon polygonCurrentDisplayPosition() const;

    // Stores the flag and lets the editor's buttons show it.
    void setSnapDuringMove(bool snap);
    void toggleSnap() { setSnapDuringMove(!snapDuringMove_); }

protected:
    FPMoveablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPMoveablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    // Takes the snap flag of the item copied.
    explicit FPMoveablePolygon(const FPMoveablePolygon& other);
    FPMoveablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // For subclasses whose new items snap by default.
    void initialiseSnapDuringMove(bool snap) { snapDuringMove_ = snap; }

private:
    bool moveInProgress_ = false;
    bool validMove_ = false;
    QVVector2 moveTranslation_;
    bool snapDuringMove_ = false;
    bool deleteOnMoveCancel_ = false;
};
