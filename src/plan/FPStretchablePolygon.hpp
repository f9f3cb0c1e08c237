#pragma once

#include "library/geometry/KTPointLine.hpp"
#include "plan/FPPolygonWeakReference.hpp"
#include "plan/FPRotatablePolygon.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The stored state of stretching an item by a corner or an edge. The stretch, split and snap
// operations join with the editing of stretches.
class FPStretchablePolygon : public FPRotatablePolygon {
public:
    KTPlistDictionary dictionaryCopy() const override;

    const std::optional<KTPolygon>& polygonBeforeStretchTranslation() const { return polygonBeforeStretchTranslation_; }
    const std::optional<KTPolygon>& preStretchPolygonBackup() const { return preStretchPolygonBackup_; }
    bool stretchInProgress() const { return stretchInProgress_; }
    bool validStretch() const { return validStretch_; }
    const QVVector2& stretchTranslation() const { return stretchTranslation_; }
    bool snapDuringStretch() const { return snapDuringStretch_; }
    bool showOutlineDuringInvalidStretch() const { return showOutlineDuringInvalidStretch_; }
    void setShowOutlineDuringInvalidStretch(bool value) { showOutlineDuringInvalidStretch_ = value; }
    std::int64_t indexOfStretchingVertex() const { return indexOfStretchingVertex_; }
    double angleOfEdgeNormal() const { return angleOfEdgeNormal_; }
    const std::optional<KTPointLine>& stretchLine() const { return stretchLine_; }
    std::int64_t stretchType() const { return stretchType_; }
    bool removeDuplicateVerticesOnStretchEnd() const { return removeDuplicateVerticesOnStretchEnd_; }
    const std::vector<FPPolygonWeakReference>& slaveWeakReferencePolygons() const { return slaveWeakReferencePolygons_; }
    std::shared_ptr<FPStretchablePolygon> masterStretchablePolygon() const { return masterStretchablePolygon_.lock(); }
    bool master() const { return master_; }

    // The move and stretch snap flags switch together.
    void toggleSnap() override;

protected:
    FPStretchablePolygon(KTPolygon polygon, bool shouldDrawPolygon, FPFloor* parentFloor);
    FPStretchablePolygon(const CGRect& rect, bool shouldDrawPolygon, FPFloor* parentFloor);
    // Takes the three stretch flags of the item copied.
    explicit FPStretchablePolygon(const FPStretchablePolygon& other);
    FPStretchablePolygon(const KTPlistDictionary& dictionary, FPFloor* parentFloor);

    // For subclasses whose new items snap by default.
    void initialiseSnapDuringStretch(bool snap) { snapDuringStretch_ = snap; }
    void initialiseRemoveDuplicateVerticesOnStretchEnd(bool value) { removeDuplicateVerticesOnStretchEnd_ = value; }

private:
    std::optional<KTPolygon> polygonBeforeStretchTranslation_;
    std::optional<KTPolygon> preStretchPolygonBackup_;
    bool stretchInProgress_ = false;
    bool validStretch_ = false;
    QVVector2 stretchTranslation_;
    bool snapDuringStretch_ = false;
    bool showOutlineDuringInvalidStretch_ = true;
    std::int64_t indexOfStretchingVertex_ = -1;
    double angleOfEdgeNormal_ = 0;
    std::optional<KTPointLine> stretchLine_;
    std::int64_t stretchType_ = 0;
    bool removeDuplicateVerticesOnStretchEnd_ = true;
    std::vector<FPPolygonWeakReference> slaveWeakReferencePolygons_;
    std::weak_ptr<FPStretchablePolygon> masterStretchablePolygon_;
    bool master_ = true;
};
