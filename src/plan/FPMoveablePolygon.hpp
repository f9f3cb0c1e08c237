#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "plan/FPSelectablePolygon.hpp"

#include <cstdint>

// An item the user can drag, mirror and flip.
//
// A move runs begin, progress (once per pan update, with the whole translation since the drag
// began), then end or cancel. While it runs the item is in the editor's transit list, out of its
// floor; its geometry, walls and saved form stay as they were and only its displayed position
// (moveTranslation) changes. The end applies the translation when the move is valid and is a cancel
// otherwise; a cancel gives the item back unmoved, or deletes it when it was new
// (deleteOnMoveCancel).
class FPMoveablePolygon : public FPSelectablePolygon {
public:
    // Mirroring methods: turn the shape over, or move it to its mirrored place unturned.
    static constexpr std::int64_t kMirrorMethodReflect = 100;
    static constexpr std::int64_t kMirrorMethodMoveCentroid = 101;
    // Metres: a vertex this far or nearer from a reference takes part in snapping during a move.
    static constexpr double kMoveVertexSnapDistance = 4;

    KTPlistDictionary dictionaryCopy() const override;

    bool moveInProgress() const { return moveInProgress_; }
    bool validMove() const { return validMove_; }
    const QVVector2& moveTranslation() const { return moveTranslation_; }
    bool snapDuringMove() const { return snapDuringMove_; }
    bool deleteOnMoveCancel() const { return deleteOnMoveCancel_; }
    void setDeleteOnMoveCancel(bool value) { deleteOnMoveCancel_ = value; }

    // ---- Move -------------------------------------------------------------------------------
    virtual void beginMove();
    void progressMoveWithUserTranslation(const QVVector2& userTranslation);
    virtual void calculateMoveTranslationFromUserTranslation(const QVVector2& userTranslation);
    virtual void calculateMoveValidity();
    virtual void cancelMove();
    virtual void endMove();

    // Translates the outline and regenerates the vertex data.
    virtual void moveFPPolygon(const QVVector2& translation);
    // The outline where it is shown: shifted by the move translation while a move is in progress.
    virtual KTPolygon polygonCurrentDisplayPosition() const;
    QVVector2 coordsOfCentreOpenGL() const override;

    // Stores the flag and lets the editor's buttons show it.
    void setSnapDuringMove(bool snap);
    virtual void toggleSnap()
    {
        setSnapDuringMove(!snapDuringMove_);
        refreshRelevantButtons();
    }

    // A moving item offers nothing to snap to, so it never snaps to itself or to items moved with it.
    void addMyReferenceVerticesForSnappingToArray(std::vector<KTVector2>& array) const override;

    // ---- Mirror -----------------------------------------------------------------------------
    virtual std::int64_t mirrorMethod() const { return kMirrorMethodReflect; }
    // A line to mirror about has two distinct finite points; any other changes nothing.
    static bool isMirrorLine(const KTPointLine& line);
    // By the item's mirroring method. Each of the reflecting operations refuses (with a warning)
    // while the item is being moved.
    virtual void mirrorAboutLine(const KTPointLine& line);
    void reflectFPPolygonAboutLine(const KTPointLine& line);
    void moveByReflectingCentroidAboutLine(const KTPointLine& line);
    // Always turns the shape over, about the line through the centroid in the direction (radians).
    void flipPolygonAboutCentroidWithAngle(double angle);

    // ---- Drawing ----------------------------------------------------------------------------
    // While moving, drawn through a matrix translated by the move translation.
    void openglSetUpForDraw() override;
    void openglPullDownAfterDraw() override;

protected:
    FPMoveablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPMoveablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    // Takes the snap flag of the item copied.
    explicit FPMoveablePolygon(const FPMoveablePolygon& other);
    FPMoveablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // Called once a move, a turn or a stretch has been applied to the item (never when one is called
    // off): items held by whatever they lie in go where they now lie. Nothing by default.
    virtual void editWasApplied() {}

    // For subclasses whose new items snap by default.
    void initialiseSnapDuringMove(bool snap) { snapDuringMove_ = snap; }
    void setMoveTranslation(const QVVector2& translation) { moveTranslation_ = translation; }
    void setValidMove(bool valid) { validMove_ = valid; }
    // The offset at which the item is shown: the move translation while moving, else none.
    QVVector2 displayOffset() const { return moveInProgress_ ? moveTranslation_ : QVVector2 {0, 0}; }
    // Refuses with the warning while a move is in progress.
    bool refuseReflectionWhileMoving() const;

    void clearConstructionGuides();

private:
    bool moveInProgress_ = false;
    bool validMove_ = false;
    QVVector2 moveTranslation_;
    bool snapDuringMove_ = false;
    bool deleteOnMoveCancel_ = false;
};
