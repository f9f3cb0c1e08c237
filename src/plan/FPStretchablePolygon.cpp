/*
 * Adds stretching of a corner, an edge or a locked-aspect corner to a rotatable item, optionally
 * dragging along slave items that share the grabbed vertex or edge. A begin method takes two
 * snapshots: a backup for cancelling, and a working copy that may gain extra vertices. Each
 * progress step rebuilds the outline from that working copy plus the current translation.
 * endStretch or cancelStretch tidies up and frees the per-stretch StretchState. The master
 * computes the translation, with optional snapping and projection onto a stretch line, and slaves
 * copy it; the master and all its slaves are judged valid or invalid together.
 */
#include "plan/FPStretchablePolygon.hpp"

#include "library/base/KTLog.hpp"
#include "library/geometry/KTSpline.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTStorage.hpp"
#include "measurement/FPUnits.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

FPStretchablePolygon::FPStretchablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPRotatablePolygon(std::move(polygon), shouldDrawPolygon, parentFloor)
{
    setClassString("FPStretchablePolygon");
}

FPStretchablePolygon::FPStretchablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor)
    : FPRotatablePolygon(rect, shouldDrawPolygon, parentFloor)
{
    setClassString("FPStretchablePolygon");
}

// Only the three settings are copied; no stretch state or in-progress flag is taken across.
FPStretchablePolygon::FPStretchablePolygon(const FPStretchablePolygon& other)
    : FPRotatablePolygon(other),
      snapDuringStretch_(other.snapDuringStretch_),
      showOutlineDuringInvalidStretch_(other.showOutlineDuringInvalidStretch_),
      removeDuplicateVerticesOnStretchEnd_(other.removeDuplicateVerticesOnStretchEnd_)
{
}

// Missing keys give no snapping, an outline shown during an invalid stretch, and duplicate removal
// on.
FPStretchablePolygon::FPStretchablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor)
    : FPRotatablePolygon(dictionary, parentFloor),
      snapDuringStretch_(KTStorage::loadBoolFromDictionary(&dictionary, "SnapDuringStretch", false)),
      showOutlineDuringInvalidStretch_(
          KTStorage::loadBoolFromDictionary(&dictionary, "ShowOutlineDuringInvalidStretch", true)),
      removeDuplicateVerticesOnStretchEnd_(
          KTStorage::loadBoolFromDictionary(&dictionary, "RemoveDuplicateVerticesOnStretchEnd", true))
{
    setClassString("FPStretchablePolygon");
}

KTPlistDictionary FPStretchablePolygon::dictionaryCopy() const
{
    KTPlistDictionary d = FPRotatablePolygon::dictionaryCopy();
    d.set("SnapDuringStretch", snapDuringStretch_);
    d.set("ShowOutlineDuringInvalidStretch", showOutlineDuringInvalidStretch_);
    d.set("RemoveDuplicateVerticesOnStretchEnd", removeDuplicateVerticesOnStretchEnd_);
    return d;
}

void FPStretchablePolygon::toggleSnap()
{
    FPRotatablePolygon::toggleSnap();
    // Read after the base toggles, so stretch snapping follows move snapping.
    snapDuringStretch_ = snapDuringMove();
}

void FPStretchablePolygon::setSnapDuringStretch(bool snap)
{
    snapDuringStretch_ = snap;
    // The buttons are refreshed so a shown snap setting matches the new value.
    refreshRelevantButtons();
}

// ---- Stretch ------------------------------------------------------------------------------------

void FPStretchablePolygon::keepCopyOf(const KTPolygon& polygon, std::unique_ptr<KTPolygon>& copy)
{
    // An existing copy is overwritten in place rather than reallocated.
    if (copy)
        *copy = polygon;
    else
        copy = std::make_unique<KTPolygon>(polygon);
}

namespace {

// Radians: how near to a half turn two edge directions must be for the outline to turn back.
constexpr double kSpikeAngleTolerance = 0.001;

bool isFinite(const QVVector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

// Created on first use; finishStretch frees it, so each stretch starts from default state.
FPStretchablePolygon::StretchState& FPStretchablePolygon::stretchState()
{
    if (!stretchState_)
        stretchState_ = std::make_unique<StretchState>();
    return *stretchState_;
}

// Const readers get a shared empty state instead of allocating one.
const FPStretchablePolygon::StretchState& FPStretchablePolygon::stretchStateOrNone() const
{
    static const StretchState none;
    return stretchState_ ? *stretchState_ : none;
}

FPStretchablePolygon* FPStretchablePolygon::stretchMaster() const
{
    // A master, or an item that never joined a stretch, has no master to follow.
    if (master_ || !stretchState_)
        return nullptr;
    // The shared-owned master is preferred; the raw pointer covers a master not held by a
    // shared_ptr, for which weak_from_this locks empty.
    if (auto locked = stretchState_->masterStretchablePolygon_.lock())
        return locked.get();
    return stretchState_->masterObserver_;
}

// Expired references and polygons that are not stretchable are skipped.
std::vector<std::shared_ptr<FPStretchablePolygon>> FPStretchablePolygon::liveSlaves() const
{
    std::vector<std::shared_ptr<FPStretchablePolygon>> slaves;
    const auto& references = stretchStateOrNone().slaveWeakReferencePolygons_;
    slaves.reserve(references.size());
    for (const auto& reference : references)
        if (auto slave = std::dynamic_pointer_cast<FPStretchablePolygon>(reference.fpPolygon()))
            slaves.push_back(std::move(slave));
    return slaves;
}

void FPStretchablePolygon::takeSlaves(FPStretchablePolygon& masterPolygon, const StretchCandidates* possibleSlaves,
                                      bool byEdge, const KTVector2& point)
{
    StretchState& state = stretchState();
    state.slaveWeakReferencePolygons_.clear();
    // The lock yields null when the master is not owned by a shared_ptr, which is why the raw
    // pointer is kept as well.
    state.masterStretchablePolygon_ =
        std::dynamic_pointer_cast<FPStretchablePolygon>(masterPolygon.weak_from_this().lock());
    state.masterObserver_ = &masterPolygon;
    // Slaves are begun with the master as masterPolygon and no candidates, so they stop at the
    // next check and gather no slaves of their own.
    master_ = &masterPolygon == this;
    if (!master_ || !possibleSlaves)
        return;
    for (const auto& candidate : *possibleSlaves) {
        // Items already stretching are skipped, which also keeps one listed twice from being taken
        // twice.
        if (!candidate || candidate.get() == this || candidate->stretchInProgress())
            continue;
        const KTPolygon& outline = candidate->polygon();
        // By edge, the point must lie on one of the candidate's edges; by vertex, the candidate
        // must have a vertex at exactly that point.
        const bool shares = byEdge ? outline.indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point.vector2(), false) >= 0
                                   : outline.containsVertex(point.vector2());
        if (!shares)
            continue;
        // The slave is recorded before its own stretch begins, under this item as its master.
        state.slaveWeakReferencePolygons_.emplace_back(std::static_pointer_cast<FPPolygon>(candidate));
        if (byEdge)
            candidate->beginStretchOfEdgeThatContainsPoint(point, *this, nullptr);
        else
            candidate->beginStretchOfVertexNearestToPoint(point, *this, nullptr);
    }
}

void FPStretchablePolygon::startStretch(std::int64_t type, std::int64_t index)
{
    // The backup is taken before any state changes; cancelStretch restores from it.
    backupBeforeStretch();
    StretchState& state = stretchState();
    state.stretchType_ = type;
    stretchInProgress_ = true;
    // A stretch starts valid; progress steps recompute validity.
    validStretch_ = true;
    state.stretchTranslation_ = {0, 0};
    state.indexOfStretchingVertex_ = index;
}

// The line runs from the origin in the given direction; translations are later projected onto it,
// which fixes the direction of motion. At angle pi/2 the line is the +y axis, so a translation of
// (3, 4) becomes (0, 4).
void FPStretchablePolygon::setStretchLineWithAngle(double angle)
{
    StretchState& state = stretchState();
    state.angleOfEdgeNormal_ = angle;
    state.stretchLine_ = KTPointLine(KTVector2(0.0, 0.0),
                               KTVector2(kStretchLineLength * std::cos(angle), kStretchLineLength * std::sin(angle)));
}

void FPStretchablePolygon::beginStretchOfVertexNearestToPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                                              const StretchCandidates* possibleSlaves)
{
    // Non-finite points, empty outlines and a stretch already under way are ignored.
    if (stretchInProgress_ || !isFinite(point.vector2()) || polygon().numberOfSides() == 0)
        return;
    const std::int64_t index = polygon().indexOfNearestVertexToPoint(point.vector2());
    // Slaves are taken first, so each has begun its own stretch before this item's references are
    // gathered.
    takeSlaves(masterPolygon, possibleSlaves, false, point);
    startStretch(kStretchTypeCorner, index);
    // The working copy every progress step rebuilds from.
    keepCopyOf(polygon(), stretchState().polygonBeforeStretchTranslation_);
    // Gathered after the slaves began, so they offer only the vertices they are not dragging.
    if (master_)
        setSnappingReferenceVertices(getAllReferenceVerticesInBlockForMeToSnapTo());
}

void FPStretchablePolygon::beginStretchOfEdgeThatContainsPoint(const KTVector2& point, FPStretchablePolygon& masterPolygon,
                                                               const StretchCandidates* possibleSlaves)
{
    if (stretchInProgress_)
        return;
    // A non-finite point is treated as one that is not on the outline.
    const std::int64_t edge =
        isFinite(point.vector2()) ? polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point.vector2(), false) : -1;
    if (edge < 0) {
        KTLog::print("WARNING: Cannot begin stretch - point doesn't lie on polygon");
        return;
    }
    takeSlaves(masterPolygon, possibleSlaves, true, point);
    startStretch(kStretchTypeEdge, edge);
    // The edge's counter-clockwise tangent, in double precision so that an axis-aligned edge moves
    // exactly along its axis.
    const QVVector2 from = polygon().vertexPositionAtUnregulatedIndex(edge);
    const QVVector2 to = polygon().vertexPositionAtUnregulatedIndex(edge + 1);
    // For a counter-clockwise outline, an edge from (0,0) to (4,0) has tangent 0; adding pi/2
    // gives a normal of pi/2, so the edge moves only along y.
    double tangent = std::atan2(to.y - from.y, to.x - from.x);
    // On a clockwise outline the tangent is reversed, so that adding pi/2 still gives the
    // same-side normal.
    if (!polygon().verticesHaveCounterClockwiseDirection())
        tangent += std::numbers::pi;
    setStretchLineWithAngle(tangent + std::numbers::pi / 2);
    keepCopyOf(polygon(), stretchState().polygonBeforeStretchTranslation_);
    KTPolygon& copy = *stretchState().polygonBeforeStretchTranslation_;
    // An end of the edge that lies straight between its neighbours is doubled, so the dragged edge
    // leaves the edge that continued it in a straight line instead of bending it.
    std::int64_t index = edge;
    // Only the working copy gains vertices; the outline itself changes at the first progress step.
    if (copy.angleAtVertexIsPI(copy.vertexPositionAtUnregulatedIndex(index))) {
        // After inserting a duplicate at index, the first copy stays with the previous edge, and
        // index is moved onto the second copy, which starts the dragged edge.
        copy.forcedInsertOfVertex(copy.vertexPositionAtUnregulatedIndex(index), index);
        extraStretchVerticeWasAddedAtIndex(index);
        index += 1;
    }
    // Wraps to the first vertex for the last edge, e.g. index 3 of four vertices gives 0.
    const std::int64_t end = (index + 1) % copy.numberOfSides();
    if (copy.angleAtVertexIsPI(copy.vertexPositionAtUnregulatedIndex(end))) {
        // The duplicate at index + 1 ends the dragged edge; the original end vertex stays with the
        // following edge.
        copy.forcedInsertOfVertex(copy.vertexPositionAtUnregulatedIndex(end), index + 1);
        extraStretchVerticeWasAddedAtIndex(index + 1);
    }
    // Replaces the index startStretch stored, since insertions may have shifted the edge.
    stretchState().indexOfStretchingVertex_ = index;
    // Only the master gathers snapping references.
    if (master_)
        setSnappingReferenceVertices(getAllReferenceVerticesInBlockForMeToSnapTo());
}

void FPStretchablePolygon::beginStretchLockedAspectOfVertexNearestToPoint(const KTVector2& point)
{
    // At least three vertices are needed, because the opposite corner is read two places on.
    if (stretchInProgress_ || !isFinite(point.vector2()) || polygon().numberOfSides() < 3)
        return;
    // A locked-aspect stretch always has this item as its own master and takes no slaves.
    takeSlaves(*this, nullptr, false, point);
    const std::int64_t index = polygon().indexOfNearestVertexToPoint(point.vector2());
    startStretch(kStretchTypeLockedAspectCorner, index);
    // The diagonal runs from the opposite corner to the grabbed one. For (0,0),(4,0),(4,3),(0,3),
    // grabbing (0,0) uses the pivot (4,3) and the direction atan2(-3, -4).
    const QVVector2 from = polygon().vertexPositionAtUnregulatedIndex(index + 2);
    const QVVector2 to = polygon().vertexPositionAtUnregulatedIndex(index);
    setStretchLineWithAngle(std::atan2(to.y - from.y, to.x - from.x));
    keepCopyOf(polygon(), stretchState().polygonBeforeStretchTranslation_);
    setSnappingReferenceVertices(getAllReferenceVerticesInBlockForMeToSnapTo());
}

std::vector<KTVector2> FPStretchablePolygon::verticesToSnapInStretchingPolygon() const
{
    std::vector<KTVector2> vertices;
    const KTPolygon* before = polygonBeforeStretchTranslation();
    // Empty when no stretch copy exists or it has no vertices.
    if (!before || before->numberOfSides() == 0)
        return vertices;
    const KTPolygon& copy = *before;
    // The dragged vertices: one for a corner, both ends for an edge, and for a locked corner the
    // corner with both of its neighbours.
    const std::int64_t i = stretchState_->indexOfStretchingVertex_;
    switch (stretchState_->stretchType_) {
    case kStretchTypeCorner:
        vertices.emplace_back(copy.vertexPositionAtUnregulatedIndex(i));
        break;
    case kStretchTypeEdge:
        vertices.emplace_back(copy.vertexPositionAtUnregulatedIndex(i));
        vertices.emplace_back(copy.vertexPositionAtUnregulatedIndex(i + 1));
        break;
    case kStretchTypeLockedAspectCorner:
        vertices.emplace_back(copy.vertexPositionAtUnregulatedIndex(i));
        vertices.emplace_back(copy.vertexPositionAtUnregulatedIndex(i + 1));
        vertices.emplace_back(copy.vertexPositionAtUnregulatedIndex(i - 1));
        break;
    default:
        break;
    }
    return vertices;
}

// Positions are compared rather than indices, so a duplicate of a dragged vertex is also left out.
std::vector<KTVector2> FPStretchablePolygon::verticesNotToSnapInStretchingPolygonGivenVerticesToSnap(
    std::span<const KTVector2> verticesToSnap) const
{
    std::vector<KTVector2> others;
    const KTPolygon* before = polygonBeforeStretchTranslation();
    if (!before)
        return others;
    for (const KTVector2& vertex : before->polygonVertices())
        if (std::none_of(verticesToSnap.begin(), verticesToSnap.end(),
                         [&](const KTVector2& snap) { return snap.equalToPoint(vertex.vector2()); }))
            others.push_back(vertex);
    return others;
}

double FPStretchablePolygon::quantiseBoundingRectRoundingFactor() const
{
    // Unknown units log a warning and fall back to the metric factor.
    switch (FPUserUnits::units()) {
    case FPUnitsMetric:
        return kMetricRoundingFactor;
    case FPUnitsImperial:
        return kImperialRoundingFactor;
    default:
        KTLog::print("WARNING: Unknown user units");
        return kMetricRoundingFactor;
    }
}

std::vector<KTVector2> FPStretchablePolygon::getMySnappingReferenceVertices() const
{
    // While stretching, the item offers only its vertices that are not being dragged, so a dragged
    // vertex cannot snap to itself.
    if (!stretchInProgress_)
        return FPRotatablePolygon::getMySnappingReferenceVertices();
    return verticesNotToSnapInStretchingPolygonGivenVerticesToSnap(verticesToSnapInStretchingPolygon());
}

void FPStretchablePolygon::calculateStretchTranslationFromUserTranslation(const QVVector2& userTranslation)
{
    // Guides are cleared at every step and redrawn only if this step's snapping adds them.
    clearConstructionGuides();
    StretchState& state = stretchState();
    // An unknown stretch type leaves the previous translation in place.
    if (state.stretchType_ < kStretchTypeCorner || state.stretchType_ > kStretchTypeLockedAspectCorner)
        return;
    QVVector2 translation = userTranslation;
    if (snapDuringStretch_) {
        const std::vector<KTVector2> snap = verticesToSnapInStretchingPolygon();
        const std::vector<KTVector2> others = verticesNotToSnapInStretchingPolygonGivenVerticesToSnap(snap);
        const FPFloor* floor = parentFloor();
        // Without a floor, the snap reach is 10.
        const double reach = floor ? floor->vertexSnapDistanceStretch() : 10;
        const bool quantise = shouldQuantiseBoundingRectSize();
        // The user's translation is pulled so that dragged vertices meet the references gathered
        // at begin, within reach. When quantising is on, the bounding rect size is rounded by the
        // units' factor.
        translation = adjustUserTranslation(userTranslation, snap, snappingReferenceVertices(), reach, quantise, others,
                                            quantise ? quantiseBoundingRectRoundingFactor() : 0);
    }
    // An edge moves along its normal and a locked corner along its diagonal, whatever the finger does.
    if (state.stretchType_ != kStretchTypeCorner && state.stretchLine_)
        translation = KTVector2::projectPointOntoLinePassingThroughPoint1Point2(
                          translation, state.stretchLine_->point1().vector2(), state.stretchLine_->point2().vector2())
                          .vector2();
    // Slaves read this value through stretchTranslation() in their own progress steps.
    state.stretchTranslation_ = translation;
}

void FPStretchablePolygon::progressStretchWithUserTranslation(const QVVector2& userTranslation)
{
    if (!stretchInProgress_ || !polygonBeforeStretchTranslation() || !isFinite(userTranslation))
        return;
    StretchState& state = *stretchState_;
    FPStretchablePolygon* master = stretchMaster();
    // The master, or a slave whose master is gone, computes its own translation; a live slave
    // copies its master's and otherwise ignores userTranslation.
    if (master_ || !master)
        calculateStretchTranslationFromUserTranslation(userTranslation);
    else
        state.stretchTranslation_ = master->stretchTranslation();

    // Each step rebuilds the outline from the working copy, so the translation is the total since
    // begin and never accumulates.
    polygon() = *state.polygonBeforeStretchTranslation_;
    const std::int64_t i = state.indexOfStretchingVertex_;
    const QVVector2& translation = state.stretchTranslation_;
    switch (state.stretchType_) {
    case kStretchTypeCorner:
        polygon().moveVertexAtUnregulatedIndex(i, translation);
        break;
    case kStretchTypeEdge:
        polygon().moveVertexAtUnregulatedIndex(i, translation);
        polygon().moveVertexAtUnregulatedIndex(i + 1, translation);
        break;
    case kStretchTypeLockedAspectCorner: {
        // Scales about the opposite corner by the ratio of distances. With pivot (4,3) and corner
        // (0,0), d0 = 5; a translation of (-4,-3) gives d1 = 10 and a scale of 2.
        const QVVector2 pivot = polygon().vertexPositionAtUnregulatedIndex(i + 2);
        const QVVector2 corner = polygon().vertexPositionAtUnregulatedIndex(i);
        const double d0 = std::hypot(corner.x - pivot.x, corner.y - pivot.y);
        const QVVector2 moved = corner + translation;
        const double d1 = std::hypot(moved.x - pivot.x, moved.y - pivot.y);
        // A zero-length diagonal leaves the outline unscaled.
        if (d0 > 0)
            polygon().scale(d1 / d0, pivot);
        break;
    }
    default:
        break;
    }
    // Runs after the move, on the rebuilt outline, so any vertex removal here does not compound
    // across steps.
    editVerticesDuringStretch();
    generateFPPolygonVerts();

    // Only the master drives slaves; a slave gets an empty list.
    const auto slaves = master_ ? liveSlaves() : std::vector<std::shared_ptr<FPStretchablePolygon>>();
    if (slaves.empty()) {
        calculateStretchValidity();
        return;
    }
    // Slaves step after the master, so they copy this step's translation.
    for (const auto& slave : slaves)
        slave->progressStretchWithUserTranslation(userTranslation);
    // Validity is recomputed once every slave has moved.
    calculateStretchValidity();
    bool invalid = !validStretch_;
    // The group fails if the master or any slave is invalid, or if the master overlaps a slave
    // beyond their shared edges.
    for (const auto& slave : slaves)
        invalid = invalid || !slave->validStretch() ||
                  polygon().simplePolygonOverlapsOtherSimplePolygonExcludingEdges(slave->polygon());
    if (!invalid)
        return;
    // All items are marked invalid together, so ending the master cancels the whole group.
    forceStretchInvalid();
    for (const auto& slave : slaves)
        slave->forceStretchInvalid();
}

void FPStretchablePolygon::calculateStretchValidity()
{
    // Valid means at least three vertices and a simple outline.
    validStretch_ = polygon().numberOfSides() > 2 && polygon().polygonIsSimple();
}

void FPStretchablePolygon::finishStretch()
{
    // Only the master clears guides, since only it snaps.
    if (master_)
        clearConstructionGuides();
    releaseSnappingReferenceVertices();
    // The state is freed; any later stretchState() call starts a fresh default.
    stretchState_.reset();
}

void FPStretchablePolygon::cancelStretch()
{
    if (!stretchInProgress_)
        return;
    // Slaves are cancelled first, while the slave list still exists.
    if (master_)
        for (const auto& slave : liveSlaves())
            slave->cancelStretch();
    stretchInProgress_ = false;
    StretchState& state = stretchState();
    state.stretchTranslation_ = {0, 0};
    state.stretchLine_.reset();
    // This must run before the backup is reset below, since it reads the backup.
    restoreDueToCancelledStretch();
    state.preStretchPolygonBackup_.reset();
    state.polygonBeforeStretchTranslation_.reset();
    generateFPPolygonVerts();
    finishStretch();
}

void FPStretchablePolygon::endStretch()
{
    if (!stretchInProgress_)
        return;
    // An invalid stretch is cancelled instead, which also cancels the master's slaves.
    if (!validStretch_) {
        cancelStretch();
        return;
    }
    stretchInProgress_ = false;
    StretchState& state = stretchState();
    state.stretchLine_.reset();
    state.preStretchPolygonBackup_.reset();
    state.polygonBeforeStretchTranslation_.reset();
    // Vertex tidying runs on the final outline, after the copies are dropped.
    editVerticesAfterStretch();
    // Slaves are ended before finishStretch frees the state that lists them.
    if (master_)
        for (const auto& slave : liveSlaves())
            slave->endStretch();
    generateFPPolygonVerts();
    // Only the master notifies the floor.
    if (master_)
        if (FPFloor* floor = parentFloor())
            floor->sourceBoundingRectsHaveChanged();
    finishStretch();
    editWasApplied();
}

// ---- Stretch hooks ------------------------------------------------------------------------------

void FPStretchablePolygon::backupBeforeStretch() { keepCopyOf(polygon(), stretchState().preStretchPolygonBackup_); }

void FPStretchablePolygon::restoreDueToCancelledStretch()
{
    // Without a backup, the outline stays as it is.
    if (const KTPolygon* backup = preStretchPolygonBackup())
        polygon() = *backup;
}

void FPStretchablePolygon::editVerticesDuringStretch()
{
    // During a drag, the outline is rebuilt from the working copy each step, so this removal is
    // redone every step rather than built up.
    if (removeDuplicateVerticesOnStretchEnd_)
        removeRedundantStretchVertices();
}

void FPStretchablePolygon::editVerticesAfterStretch()
{
    if (removeDuplicateVerticesOnStretchEnd_)
        removeRedundantStretchVertices();
}

void FPStretchablePolygon::removeStretchVertex(std::int64_t index, MergedWall merged)
{
    // The hook learns which neighbouring wall absorbed the removed vertex.
    polygon().forcedRemovalOfVertexAtIndex(index);
    extraStretchVerticeWasRemovedAtIndex(index, merged);
}

bool FPStretchablePolygon::removeRedundantStretchVertices()
{
    KTPolygon& outline = polygon();
    const auto count = [&] { return outline.numberOfSides(); };
    const auto same = [&](std::int64_t a, std::int64_t b) {
        return outline.polygonVertices()[static_cast<std::size_t>(a)].equalToPoint(
            outline.polygonVertices()[static_cast<std::size_t>(b)].vector2());
    };
    bool removed = false;
    // 1. Adjacent duplicates: the zero-length wall between them goes; the wall after it stays.
    std::int64_t i = 0;
    // The loop stops at one vertex.
    while (i < count() && count() > 1) {
        // The last vertex is compared with the first.
        const std::int64_t next = (i + 1) % count();
        if (!same(i, next)) {
            ++i;
            continue;
        }
        removeStretchVertex(next, MergedWall::Next);
        removed = true;
        // When the first vertex is removed from behind, the others shift down one place, so i
        // shifts with them. With four vertices and v3 equal to v0: i = 3, next = 0, v0 is removed
        // and i becomes 2.
        if (next < i)
            --i;
    }
    // 2. Spikes, in one walk that stops when fewer than three vertices remain: the remainder of
    // the longer of the two walls stays.
    std::int64_t j = 0;
    while (count() >= 3 && j < count()) {
        const double a = outline.angleOfLineToNextVertexFromVertexWithIndex(j);
        const double b = outline.angleOfLineToNextVertexFromVertexWithIndex(j + 1);
        // The directions into and out of vertex j + 1 differ by nearly pi. An edge heading east
        // (0) followed by one heading west (pi) differs by pi, so j + 1 is a spike tip.
        if (std::abs(KTUtilities::angleInRangeZeroToTwoPi(std::abs(a - b)) - std::numbers::pi) > kSpikeAngleTolerance) {
            ++j;
            continue;
        }
        const std::int64_t tip = (j + 1) % count();
        // Compares the edge into the tip with the edge out of it.
        const bool previousIsLonger =
            outline.lengthSquaredOfEdgeAtStartingIndex(j) >= outline.lengthSquaredOfEdgeAtStartingIndex(tip);
        removeStretchVertex(tip, previousIsLonger ? MergedWall::Previous : MergedWall::Next);
        removed = true;
        // Same index shift as in step 1 when the tip wrapped to the front.
        if (tip < j)
            --j;
    }
    // 3. Any duplicates: where the outline meets itself.
    for (std::int64_t k = 0; k < count(); ++k) {
        std::int64_t l = k + 1;
        while (l < count()) {
            // On a removal, l is not advanced, because the next vertex slides into place l.
            if (same(k, l)) {
                removeStretchVertex(l, MergedWall::Either);
                removed = true;
            } else {
                ++l;
            }
        }
    }
    // Reports whether any vertex was removed, by any of the three steps.
    return removed;
}

// ---- Markers ------------------------------------------------------------------------------------

void FPStretchablePolygon::updateStretchPointsInArray(std::vector<FPStretchPoint>& array) const
{
    // The array is rebuilt from scratch.
    array.clear();
    const KTPolygon& outline = polygon();
    for (std::int64_t i = 0; i < outline.numberOfSides(); ++i) {
        // Each vertex gives a corner marker only when corners are stretchable. Each edge always
        // gets a midpoint marker, so n vertices give 2n or n markers.
        if (cornersStretchable())
            array.push_back(FPStretchPoint::stretchCornerWithPosition(outline.polygonVertices()[static_cast<std::size_t>(i)], false));
        array.push_back(FPStretchPoint::stretchEdgeWithPosition(
            outline.midpointOfEdgeAtStartingIndex(i), outline.angleOfEdgeTangentWithCounterClockwiseDirectionAtStartingIndex(i)));
    }
}

// ---- Corners and splits -------------------------------------------------------------------------

bool FPStretchablePolygon::removalKeepsOutlineUsable(std::int64_t index) const
{
    const KTPolygon& outline = polygon();
    // Any index outside the outline is refused, as is any removal that would leave fewer than
    // three vertices.
    if (index < 0 || index >= outline.numberOfSides() || outline.numberOfSides() <= 3)
        return false;
    // The removal is tried on a copy, so a refusal leaves the outline untouched.
    KTPolygon candidate = outline;
    candidate.forcedRemovalOfVertexAtIndex(index);
    // An outline that was not simple before is not made the judge of its own corners.
    return candidate.polygonIsSimple() || !outline.polygonIsSimple();
}

bool FPStretchablePolygon::attemptToInsertVertexAtPoint(const QVVector2& point)
{
    // The point must be finite and lie on an edge.
    if (!isFinite(point) || polygon().indexOfVertexThatStartsTheEdgeThatPassesThroughPoint(point, false) < 0)
        return false;
    return polygon().attemptToInsertVertexOnPolygonEdge(point);
}

bool FPStretchablePolygon::attemptToRemoveVertexAtPoint(const QVVector2& point)
{
    const std::int64_t index = polygon().indexOfVertexThatEqualsPoint(point);
    // The same checks apply, so a point not found on the outline is refused.
    if (!removalKeepsOutlineUsable(index))
        return false;
    polygon().forcedRemovalOfVertexAtIndex(index);
    return true;
}

bool FPStretchablePolygon::splitVertexIsRemoveable(const QVVector2& point) const
{
    // Only a vertex lying straight between its neighbours counts as a split vertex.
    return polygon().containsVertex(point) && polygon().angleAtVertexIsPI(point);
}

bool FPStretchablePolygon::userWantsToInsertSplitVertex(const QVVector2& point) { return attemptToInsertVertexAtPoint(point); }

bool FPStretchablePolygon::userWantsToRemoveSplitVertex(const QVVector2& point)
{
    return splitVertexIsRemoveable(point) && attemptToRemoveVertexAtPoint(point);
}

// ---- Drawing ------------------------------------------------------------------------------------

void FPStretchablePolygon::openglDrawPrimaryVertsRaw()
{
    // Primary verts are hidden while the stretch is invalid.
    if (!stretchIsInvalid())
        FPRotatablePolygon::openglDrawPrimaryVertsRaw();
}

void FPStretchablePolygon::openglDrawSecondaryVertsRaw()
{
    if (!stretchIsInvalid()) {
        FPRotatablePolygon::openglDrawSecondaryVertsRaw();
        return;
    }
    // Nothing is drawn when no outline verts are available.
    if (auto outline = invalidStretchOutlineVerts())
        outline->drawVerts();
}

std::unique_ptr<KTVertGroup> FPStretchablePolygon::invalidStretchOutlineVerts() const
{
    // No outline is built when the setting is off or the outline has fewer than two vertices.
    if (!showOutlineDuringInvalidStretch_ || polygon().numberOfSides() < 2)
        return nullptr;
    const KTSpline spline(polygon());
    // The master draws a thicker line (0.1 against 0.05) with more cap steps (20 against 10), so
    // the grabbed item stands out from its slaves.
    const FPColour colour = master_ ? FPColourInvalidOutline : FPColourInvalidOutlineSlave;
    const double radius = master_ ? 0.1 : 0.05;
    const std::int64_t capSteps = master_ ? 20 : 10;
    auto group = std::make_unique<KTVertGroup>();
    group->addLineVertsWithBeziersFromSpline(spline, radius, 10, true, true, capSteps,
                                             KTColourHSLA(*FPUtilities::staticColourRGBAWithFPColourEnumValue(colour)));
    return group;
}
