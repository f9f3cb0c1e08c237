#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "plan/FPPolygonWeakReference.hpp"
#include "plan/FPRotatablePolygon.hpp"
#include "plan/FPStretchPoint.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// An item the user can stretch by a corner, by an edge (along the edge's normal), or by a corner
// with its proportions kept (scaled about the opposite corner), and whose corners can be split.
//
// A stretch runs begin, progress (once per pan update, with the whole translation since the drag
// began), then end or cancel. Every update rebuilds the outline from the copy taken at the begin,
// so the result depends only on the current translation. The item under the finger is the master;
// items that share the dragged corner or edge (rooms sharing a wall) are its slaves: they begin,
// progress, end and cancel inside the master's calls, with the master's translation. The master
// holds its slaves weakly; a slave holds its master weakly.
//
// Vertex indices: edge i runs from vertex i to vertex i + 1 (mod n). Every vertex the stretch adds
// to or removes from the outline is reported through the two extra-vertex hooks, so that data
// indexed like the vertices (a room's wall visibility) stays in step.
class FPStretchablePolygon : public FPRotatablePolygon {
public:
    static constexpr std::int64_t kStretchTypeCorner = FPStretchPoint::kCorner;
    static constexpr std::int64_t kStretchTypeEdge = FPStretchPoint::kEdge;
    static constexpr std::int64_t kStretchTypeLockedAspectCorner = FPStretchPoint::kLockedAspectCorner;
    // Metres: the rounding steps of the bounding size (25 mm, one inch).
    static constexpr double kMetricRoundingFactor = 0.025;
    static constexpr double kImperialRoundingFactor = 0.0254;
    // The stretch line runs this far from the origin in the direction of the constraint.
    static constexpr double kStretchLineLength = 100;

    // Which of the two walls meeting at a removed vertex the merged wall continues: the one ending
    // there, the one starting there, or neither (a new wall, visible when either was).
    enum class MergedWall { Previous, Next, Either };

    using StretchCandidates = std::vector<std::shared_ptr<FPStretchablePolygon>>;

    KTPlistDictionary dictionaryCopy() const override;

    // None outside a stretch.
    const KTPolygon* polygonBeforeStretchTranslation() const
    {
        return stretchState_ ? stretchState_->polygonBeforeStretchTranslation_.get() : nullptr;
    }
    const KTPolygon* preStretchPolygonBackup() const
    {
        return stretchState_ ? stretchState_->preStretchPolygonBackup_.get() : nullptr;
    }
    bool stretchInProgress() const { return stretchInProgress_; }
    bool validStretch() const { return validStretch_; }
    // The state of the stretch that runs; outside a stretch, that of no stretch (no translation, no
    // vertex, no line, no slaves and no master).
    const QVVector2& stretchTranslation() const { return stretchStateOrNone().stretchTranslation_; }
    bool snapDuringStretch() const { return snapDuringStretch_; }
    bool showOutlineDuringInvalidStretch() const { return showOutlineDuringInvalidStretch_; }
    void setShowOutlineDuringInvalidStretch(bool value) { showOutlineDuringInvalidStretch_ = value; }
    std::int64_t indexOfStretchingVertex() const { return stretchStateOrNone().indexOfStretchingVertex_; }
    double angleOfEdgeNormal() const { return stretchStateOrNone().angleOfEdgeNormal_; }
    const std::optional<KTPointLine>& stretchLine() const { return stretchStateOrNone().stretchLine_; }
    std::int64_t stretchType() const { return stretchStateOrNone().stretchType_; }
    bool removeDuplicateVerticesOnStretchEnd() const { return removeDuplicateVerticesOnStretchEnd_; }
    const std::vector<FPPolygonWeakReference>& slaveWeakReferencePolygons() const
    {
        return stretchStateOrNone().slaveWeakReferencePolygons_;
    }
    std::shared_ptr<FPStretchablePolygon> masterStretchablePolygon() const
    {
        return stretchStateOrNone().masterStretchablePolygon_.lock();
    }
    bool master() const { return master_; }

    // The move and stretch snap flags switch together.
    void toggleSnap() override;
    void setSnapDuringStretch(bool snap);

    // ---- Stretch ----------------------------------------------------------------------------
    // The vertex nearest to the point follows the drag. A master (masterPolygon is this item)
    // takes as slaves the candidates with a vertex at the point.
    virtual void beginStretchOfVertexNearestToPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                                    const StretchCandidates* possibleSlaves);
    // The edge through the point (ends excluded) moves along its normal. A master takes as slaves
    // the candidates with an edge through the point. A point on no edge begins nothing.
    virtual void beginStretchOfEdgeThatContainsPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                                     const StretchCandidates* possibleSlaves);
    // The item scales about the corner two vertices on from the one nearest to the point.
    void beginStretchLockedAspectOfVertexNearestToPoint(const KTVector2& point);
    // The whole translation since the drag began (plan metres).
    virtual void progressStretchWithUserTranslation(const QVVector2& userTranslation);
    void calculateStretchTranslationFromUserTranslation(const QVVector2& userTranslation);
    virtual void calculateStretchValidity();
    void forceStretchInvalid() { validStretch_ = false; }
    virtual void cancelStretch();
    // An invalid stretch is cancelled.
    virtual void endStretch();

    // ---- Stretch hooks ----------------------------------------------------------------------
    virtual void backupBeforeStretch();
    virtual void restoreDueToCancelledStretch();
    virtual void editVerticesDuringStretch();
    virtual void editVerticesAfterStretch();
    // A vertex was inserted into the pre-stretch copy at the index.
    virtual void extraStretchVerticeWasAddedAtIndex(std::int64_t index) {}
    // The vertex at the index (of the outline before the removal) was removed; the walls ending and
    // starting there became one, which continues the wall named by `merged`.
    virtual void extraStretchVerticeWasRemovedAtIndex(std::int64_t index, MergedWall merged) {}

    // The clean-up of a stretched outline: adjacent duplicates, then spikes (the outline turning
    // straight back), then any duplicates, reporting each removal. One walk per pass, so it always
    // ends. Answers whether anything was removed.
    bool removeRedundantStretchVertices();

    // ---- Snapping inputs --------------------------------------------------------------------
    // The dragged vertices of the pre-stretch copy: the corner; the edge's two ends; the locked
    // corner and its two neighbours.
    std::vector<KTVector2> verticesToSnapInStretchingPolygon() const;
    std::vector<KTVector2> verticesNotToSnapInStretchingPolygonGivenVerticesToSnap(
        std::span<const KTVector2> verticesToSnap) const;
    virtual bool shouldQuantiseBoundingRectSize() const { return false; }
    // 25 mm in metric units, one inch in imperial units.
    virtual double quantiseBoundingRectRoundingFactor() const;
    // While its own stretch runs, an item offers only the vertices it is not dragging.
    std::vector<KTVector2> getMySnappingReferenceVertices() const override;

    // ---- Markers ----------------------------------------------------------------------------
    // Empties the array and fills it with this item's markers: for each vertex in order, a corner
    // marker (when corners are stretchable) and an edge marker at the middle of its edge.
    virtual void updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const;
    virtual bool cornersStretchable() const { return true; }
    virtual bool showStretchDistanceAnnotations() const { return true; }

    // ---- Corners and splits -----------------------------------------------------------------
    virtual bool splittable() const { return false; }
    // Plan metres, before scaling by symbolsSizeScalingFactor: how near a tap must be to a split
    // marker to remove it, and to an edge to add a corner.
    virtual double splitPointTouchRadiusUnscaled() const { return 0.5; }
    virtual double splitTouchMaxErrorDistanceUnscaled() const { return 1; }
    double splitPointTouchRadiusScaled() const { return splitPointTouchRadiusUnscaled() * symbolsSizeScalingFactor(); }
    double splitTouchMaxErrorDistanceScaled() const
    {
        return splitTouchMaxErrorDistanceUnscaled() * symbolsSizeScalingFactor();
    }
    // A corner inside an edge (ends excluded). The vertex data is not rebuilt here.
    virtual bool attemptToInsertVertexAtPoint(const QVVector2& point);
    virtual bool attemptToRemoveVertexAtPoint(const QVVector2& point);
    // The item has the vertex and its outline runs straight through it.
    virtual bool splitVertexIsRemoveable(const QVVector2& point) const;
    virtual bool userWantsToInsertSplitVertex(const QVVector2& point);
    virtual bool userWantsToRemoveSplitVertex(const QVVector2& point);

    // ---- Drawing ----------------------------------------------------------------------------
    // While a stretch is invalid the fill is not drawn, and the outline is replaced by a red line
    // through the vertices (when the item shows one).
    void openglDrawPrimaryVertsRaw() override;
    void openglDrawSecondaryVertsRaw() override;
    bool stretchIsInvalid() const { return stretchInProgress_ && !validStretch_; }
    // The red line of an invalid stretch, built for each frame (none when the item shows none).
    std::unique_ptr<KTVertGroup> invalidStretchOutlineVerts() const;

protected:
    // Copies of the outline are held on the heap, and only while a stretch runs: every room would
    // otherwise carry room for them.
    static void keepCopyOf(const KTPolygon& polygon, std::unique_ptr<KTPolygon>& copy);
    FPStretchablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPStretchablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    // Takes the three stretch flags of the item copied.
    explicit FPStretchablePolygon(const FPStretchablePolygon& other);
    FPStretchablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // For subclasses whose new items snap by default.
    void initialiseSnapDuringStretch(bool snap) { snapDuringStretch_ = snap; }
    void initialiseRemoveDuplicateVerticesOnStretchEnd(bool value) { removeDuplicateVerticesOnStretchEnd_ = value; }
    void setValidStretch(bool valid) { validStretch_ = valid; }
    // The master of a slave, none for a master or when the master is gone.
    FPStretchablePolygon* stretchMaster() const;
    // The slaves that are still there, in list order.
    std::vector<std::shared_ptr<FPStretchablePolygon>> liveSlaves() const;
    // Removing the vertex leaves at least three corners, and a simple outline simple.
    bool removalKeepsOutlineUsable(std::int64_t index) const;

private:
    // What only a running stretch needs, made when it begins and dropped when it ends: every item
    // would otherwise carry room for it while it is idle, as nearly all are.
    struct StretchState {
        std::unique_ptr<KTPolygon> polygonBeforeStretchTranslation_;
        std::unique_ptr<KTPolygon> preStretchPolygonBackup_;
        QVVector2 stretchTranslation_;
        std::int64_t indexOfStretchingVertex_ = -1;
        double angleOfEdgeNormal_ = 0;
        std::optional<KTPointLine> stretchLine_;
        std::int64_t stretchType_ = 0;
        std::vector<FPPolygonWeakReference> slaveWeakReferencePolygons_;
        std::weak_ptr<FPStretchablePolygon> masterStretchablePolygon_;
        // The master of this slave, when the master is not owned through a shared pointer.
        FPStretchablePolygon* masterObserver_ = nullptr;
    };
    // Made on first use.
    StretchState& stretchState();
    const StretchState& stretchStateOrNone() const;

    // The parts every begin shares: the master and slaves, then the backup and state.
    void takeSlaves(FPStretchablePolygon& masterPolygon, const StretchCandidates* possibleSlaves, bool byEdge,
                    const KTVector2& point);
    void startStretch(std::int64_t type, std::int64_t index);
    void setStretchLineWithAngle(double angle);
    void removeStretchVertex(std::int64_t index, MergedWall merged);
    void finishStretch();

    std::unique_ptr<StretchState> stretchState_;
    bool stretchInProgress_ = false;
    bool validStretch_ = false;
    bool snapDuringStretch_ = false;
    bool showOutlineDuringInvalidStretch_ = true;
    bool removeDuplicateVerticesOnStretchEnd_ = true;
    bool master_ = true;
};
