#pragma once

#include "library/geometry/KTVector2.hpp"
#include "plan/FPRoomLabel.hpp"
#include "plan/FPFaceSnap.hpp"
#include "plan/FPStretchablePolygon.hpp"
#include "plan/FPWall.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPFitout;
class FPOpening;
class FPFreedraw;

// A room: its polygon is the outline on the centre-lines of its walls. It has one wall per edge
// (edge i from vertex i to vertex i + 1), each of which can be hidden, a name, a surface, a ceiling
// height and a label.
//
// The room's width value is its ceiling height (1 to 4 metres). Surface types: 0 white (filled
// with the primary colour), 1 tiled (floor textured with "tile_texture.png").
class FPRoom : public FPStretchablePolygon {
public:
    // pi/36: 5 degrees.
    static constexpr double kRoomSnapAngle = 0.08726646259971647;

    FPRoom(KTPolygon polygon, FPFloor* parentFloor, const std::string& name);
    FPRoom(const CGRect& rect, FPFloor* parentFloor, const std::string& name);
    // The copy starts with no walls and none of the source's openings, fitouts or freedraws.
    explicit FPRoom(const FPRoom& other);
    FPRoom(const KTPlistDictionary& dictionary, FPFloor* parentFloor);
    ~FPRoom() override;

    KTPlistDictionary dictionaryCopy() const override;

    // ---- Fields -----------------------------------------------------------------------------
    const std::vector<std::shared_ptr<FPWall>>& walls() const { return walls_; }
    const std::vector<bool>& wallVisibilityBoolArray() const { return wallVisibilityBoolArray_; }
    // Empty outside a stretch.
    const std::vector<bool>& preStretchVisibilityBackup() const { return editStateOrNone().preStretchVisibilityBackup_; }
    const std::vector<std::shared_ptr<FPFitout>>& fitouts() const { return fitouts_; }
    const std::vector<std::shared_ptr<FPOpening>>& openings() const { return openings_; }
    const std::vector<std::shared_ptr<FPFreedraw>>& freedraws() const { return freedraws_; }
    double ceilingHeight() const { return ceilingHeight_; }
    const KTVector2& roomLabelOffset() const { return roomLabelOffset_; }
    // None outside a move of the label.
    const std::optional<KTVector2>& preMoveRoomLabelOffsetBackup() const
    {
        return editStateOrNone().preMoveRoomLabelOffsetBackup_;
    }
    bool moveRoomLabelInProgress() const { return moveRoomLabelInProgress_; }
    bool showLabelName() const { return showLabelName_; }
    bool showLabelDimensions() const { return showLabelDimensions_; }
    // Made when first asked for: a plan that is only read never needs its labels.
    FPRoomLabel& roomLabel() { return labelOfRoom(); }
    const FPRoomLabel& roomLabel() const { return labelOfRoom(); }
    const std::string& name() const { return name_; }
    std::int64_t roomSurfaceType() const { return roomSurfaceType_; }
    double timeSinceSelected() const { return timeSinceSelected_; }

    // ---- Operations -------------------------------------------------------------------------
    bool splittable() const override { return true; }
    void generatePrimaryVerts() override;
    // Called every frame with the elapsed seconds.
    void update(double deltaSeconds);
    // As long ago as a room that was never selected (a loaded room).
    void resetTimeSinceSelected() { timeSinceSelected_ = kNeverSelectedTime; }

    // One wall per edge with the visibility of its entry; the floor's generation then shapes them.
    void createWalls();
    // A visibility array of the wrong length becomes all visible, one entry per vertex.
    void enforceVisibilityBoolArrayMatchesPolygonVertices();
    void generateFPPolygonVerts() override;
    // The visibility array from the walls' flags, in wall order.
    void visibilityHasChanged();
    void implementSecondaryColour() override;

    void setShowLabelName(bool show);
    void setShowLabelDimensions(bool show);
    void toggleLabelNameVisibility() { setShowLabelName(!showLabelName_); }
    void toggleLabelDimensionsVisibility() { setShowLabelDimensions(!showLabelDimensions_); }
    // The label menu offers what the label shows; the surface button names the surface.
    void updateRelevantButtonsWithButtonManger(FPItemButtons& buttonManager) override;

    QVVector2 coordsOfLabelOpenGL() const;
    bool wallIsVisibileAtIndex(std::int64_t index);
    // None beyond the end.
    std::shared_ptr<FPWall> wallAtIndex(std::int64_t index) const;
    // The area of the visible external walls.
    double areaOfExternalWalls() const;
    void selectObject() override;

    // Removes the vertex equal to the point, merging the visibility of its two walls (the merged
    // wall is visible when either was). Refused when the room would keep fewer than three corners
    // or cross itself; the flags change only once the outline has. Walls and vertex data are rebuilt
    // by the caller.
    bool attemptToRemoveVertexAtPoint(const QVVector2& point) override;

    // ---- Items placed in the room ------------------------------------------------------------
    // A fitout fits when every corner where it is shown lies within or on the room's outline.
    bool roomIsAbleToInsertFitout(const FPFitout& fitout) const;
    bool attemptToInsertFitout(const std::shared_ptr<FPFitout>& fitout);
    bool attemptToRemoveFitout(const FPFitout* fitout);
    // A freedraw fits when its reference point (a line's vertex 1, otherwise the centroid) lies
    // within or on the outline.
    bool roomIsAbleToInsertFreedraw(const FPFreedraw& freedraw) const;
    bool attemptToInsertFreedraw(const std::shared_ptr<FPFreedraw>& freedraw);
    bool attemptToRemoveFreedraw(const FPFreedraw* freedraw);
    // An opening fits when its centre and both its ends (half its width either way along the wall
    // it touches) lie on the outline; an end may reach round a corner onto the next wall. Only on
    // success are the wall's direction and index stored.
    bool roomIsAbleToInsertOpening(const FPOpening& opening, double& wallTangentAngleStorage,
                                   std::int64_t& wallIndexStorage) const;
    // On success the opening joins the room and takes its place on the wall.
    bool attemptToInsertOpening(const std::shared_ptr<FPOpening>& opening);
    bool attemptToRemoveOpening(const FPOpening* opening);
    // Every freedraw of this room and of the floor is placed again, each into whichever room now
    // holds it, else into the floor.
    void reinsertRoomAndBlockFreedrawsIntoBlock();
    // The room carries its fitouts, openings and freedraws with it.
    void moveFPPolygon(const QVVector2& translation) override;
    // Puts an item that left this room (a drag called off) back at its place in the room's list
    // for its kind, unchanged: an opening keeps its edge coordinates.
    bool restoreItemAtIndex(const std::shared_ptr<FPPolygon>& item, std::size_t index);

    // ---- Move -------------------------------------------------------------------------------
    // The room's walls stand apart from its neighbours' while it moves. Rooms snap only to rooms
    // and may not overlap another room by interior; touching along walls or at corners is allowed.
    void beginMove() override;
    std::vector<KTVector2> getAllReferenceVerticesInBlockForMeToSnapTo() const override;
    // After the corners' snapping: an edge facing a neighbour's across less than the external wall
    // thickness plus the snap distance is pulled onto it, so the two rooms share one wall; the
    // stretch they will share is highlighted while the room is dragged.
    void calculateMoveTranslationFromUserTranslation(const QVVector2& userTranslation) override;
    void calculateMoveValidity() override;
    // A move called off leaves the floor exactly as it was when the move began: every room's
    // outline, wall visibility and openings. A new room deleted on cancel edits no neighbour.
    void cancelMove() override;
    void endMove() override;

    // The label is dragged on its own, by a whole translation since the drag began.
    void beginMoveOfRoomLabel();
    void progressMoveOfRoomLabelWithUserTranslation(const QVVector2& userTranslation);
    void cancelMoveOfRoomLabel();
    void endMoveOfRoomLabel();

    // Wherever a corner of this room lies inside a wall of another room of the floor (end points
    // excluded), that wall gains a vertex there; and the other way round.
    void addRequiredVerticesToParentLand();
    // Inserts a vertex where the point lies inside an edge (end points excluded); both halves keep
    // the visibility of the wall split. Walls and vertex data are rebuilt by the caller.
    bool attemptToInsertVertexAtPoint(const QVVector2& point) override;

    // ---- Corners and splits (on every room of the floor that has the spot) ------------------
    // Every room of the floor that has the vertex runs straight through it, and at least one has it.
    bool splitVertexIsRemoveable(const QVVector2& point) const override;
    bool userWantsToInsertSplitVertex(const QVVector2& point) override;
    bool userWantsToRemoveSplitVertex(const QVVector2& point) override;
    // Toggles each wall whose segment passes through the point (ends excluded), with its coincident
    // wall. Answers whether any wall changed: a point on a corner toggles nothing.
    bool toggleVisibilityOfWallThatContainsPoint(const QVVector2& point);

    // ---- Stretch ----------------------------------------------------------------------------
    // The master keeps the floor as it was, so that a stretch called off leaves every room as it
    // found it; it stands itself and its slaves apart from the other rooms' walls while it runs.
    void beginStretchOfVertexNearestToPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                            const StretchCandidates* possibleSlaves) override;
    void beginStretchOfEdgeThatContainsPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                             const StretchCandidates* possibleSlaves) override;
    bool shouldQuantiseBoundingRectSize() const override { return true; }
    // The master also shapes the walls of itself and its slaves (thin all round, apart from the
    // other rooms) for every update, so the stretched rooms show their walls as they go.
    void progressStretchWithUserTranslation(const QVVector2& userTranslation) override;
    // Also invalid when the room overlaps a room that is not being stretched, or a fitout or an
    // opening of the room could no longer be placed where it is.
    void calculateStretchValidity() override;
    void cancelStretch() override;
    void endStretch() override;
    void backupBeforeStretch() override;
    void restoreDueToCancelledStretch() override;
    void editVerticesDuringStretch() override;
    void extraStretchVerticeWasAddedAtIndex(std::int64_t index) override;
    void extraStretchVerticeWasRemovedAtIndex(std::int64_t index, MergedWall merged) override;
    // The outline that openings' edge coordinates refer to: while a stretch runs, the stretched
    // outline before its clean-up (numbered like the copy taken at the begin); else the outline.
    const KTPolygon& polygonOfOpeningEdgeCoordinates() const;
    // The rooms of the floor, as candidates to follow a stretch.
    StretchCandidates roomsOfFloorAsStretchCandidates() const;

    // ---- Rotation and mirror ----------------------------------------------------------------
    // Carries the fitouts and freedraws round the pivot; openings keep their place on their wall.
    void rotateFPPolygon(double angle, const QVVector2& pivot) override;
    // Turns the room over with its label, fitouts, freedraws and openings (whose swings turn over).
    void mirrorAboutLine(const KTPointLine& line) override;
    void beginRotation() override;
    void calculateRotationValidity() override;
    // A rotation called off or refused leaves the floor as it was.
    void cancelRotation() override;
    void endRotation() override;

    // What a move may change of a room and is put back when the move is called off.
    struct OutlineBackup {
        KTPolygon polygon;
        std::vector<bool> wallVisibility;
        std::vector<FPOpening*> openings;
        std::vector<KTPolygon> openingPolygons;
        std::vector<std::int64_t> openingEdgeIndices;
        std::vector<double> openingEdgePositions;
        std::vector<double> openingEdgeAngles;
    };
    OutlineBackup outlineBackup() const;
    bool matchesOutlineBackup(const OutlineBackup& backup) const;
    void restoreOutlineBackup(const OutlineBackup& backup);

    void setName(const std::string& name);
    void cycleRoomSurfaceType();
    std::string surfaceButtonTitle() const;
    FPColour labelHazeColourEnum() const;
    // The block's opening thickness, plus the extra depth of this kind of room (a garage's piers).
    double openingThickness() const;

    double minimumWidth() const override { return 1.0; }
    double maximumWidth() const override { return 4.0; }
    // The width slider edits the ceiling height.
    double getResetWidth(const FPUserSelectorInterface& selector) override { return ceilingHeight(); }
    double getResetWidth() const { return ceilingHeight_; }
    // Also the ceiling height.
    void setThickness(double thickness) override;
    void unitsHaveChanged() override;

    // The colour state shown while drawing: moving, rotating and stretching (valid or not, master
    // or slave), selected, or plain with the custom wall colour.
    void setColourEnumsFromState();
    // Fill, walls, then the room's fitouts.
    void openglDrawPrimaryVertsRaw() override;
    // Drawn by the plan renderer inside the room's set-up and pull-down, after every room's walls.
    void openglDrawAllOpenings();
    void openglDrawAllFreedraws();

protected:
    FPRoom(KTPolygon polygon, FPFloor* parentFloor, const std::string& name, AsBaseOfSubclass);
    FPRoom(const FPRoom& other, AsBaseOfSubclass);
    // For kinds of room whose openings are deeper than the wall; the depth is known before the
    // room places the openings it loads.
    FPRoom(const KTPlistDictionary& dictionary, FPFloor* parentFloor, double extraOpeningThickness, AsBaseOfSubclass);
    void setExtraOpeningThickness(double extra) { extraOpeningThickness_ = extra; }
    // The plain fill, or the tiled floor.
    void makePrimaryVerts(KTVerts& verts) const override;

private:
    // What a move, a stretch or a move of the label keeps only while it runs, made when one begins
    // and dropped when none runs: every room would otherwise carry room for it.
    struct EditState {
        std::vector<bool> preStretchVisibilityBackup_;
        std::optional<KTVector2> preMoveRoomLabelOffsetBackup_;
        // The floor's rooms as they were when this room's move began.
        std::vector<std::pair<std::weak_ptr<FPRoom>, OutlineBackup>> preMoveFloorBackup_;
        // The floor's rooms as they were when this room's stretch (as master) began.
        std::vector<std::pair<std::weak_ptr<FPRoom>, OutlineBackup>> preStretchFloorBackup_;
        // While a stretch runs: the flags of the copy taken at the begin (extra vertices included),
        // and the stretched outline before its clean-up.
        std::vector<bool> stretchVisibilityBeforeTranslation_;
        std::unique_ptr<KTPolygon> polygonBeforeStretchCleanUp_;
        // While a move runs: the other rooms' edges, gathered once at its begin, to join face to face.
        std::vector<FPFaceSnap::Edge> neighbourEdges_;
    };
    // Made on first use.
    EditState& editState();
    const EditState& editStateOrNone() const;
    void releaseEditStateWhenIdle();

    // Every room starts unselected for long; new rooms and copies in the rooms' fill and wall colours.
    void startUnselected(bool inRoomColours = true);
    void redrawLabel();
    FPRoomLabel& labelOfRoom() const;
    void loadItemsFromDictionary(const KTPlistDictionary& dictionary);
    // This room as a member of a room group (not owning: the floor or the transit list owns it).
    std::shared_ptr<FPRoom> asGroupMember();
    bool overlapsAnyOtherRoom(const KTPolygon& shape) const;
    // The backups a master keeps, and the walls of itself and its slaves apart from the others.
    void prepareFloorForStretch();
    void standApartForStretch();
    std::vector<std::shared_ptr<FPRoom>> stretchGroup();
    void restoreFloorFromStretchBackup();
    // A master whose begin found nothing to stretch keeps no backup.
    void dropFloorBackupAfterFailedBegin();
    // Pass 1 and pass 2 of addRequiredVerticesToParentLand.
    void insertMyCornersIntoWallsOfRoom(FPRoom& other);
    void insertCornersOfRoomIntoMyWalls(const FPRoom& other);

    std::vector<std::shared_ptr<FPWall>> walls_;
    std::vector<bool> wallVisibilityBoolArray_;
    std::vector<std::shared_ptr<FPFitout>> fitouts_;
    std::vector<std::shared_ptr<FPOpening>> openings_;
    std::vector<std::shared_ptr<FPFreedraw>> freedraws_;
    double ceilingHeight_ = 2.8;
    KTVector2 roomLabelOffset_;
    bool moveRoomLabelInProgress_ = false;
    bool showLabelName_ = true;
    bool showLabelDimensions_ = true;
    mutable std::unique_ptr<FPRoomLabel> roomLabel_;
    std::string name_;
    std::int64_t roomSurfaceType_ = 0;
    static constexpr double kNeverSelectedTime = 36000;
    double timeSinceSelected_ = kNeverSelectedTime;
    double extraOpeningThickness_ = 0;
    std::unique_ptr<EditState> editState_;
};
