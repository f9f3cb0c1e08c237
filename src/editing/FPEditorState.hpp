#pragma once

#include "plan/FPDesignSceneInterface.hpp"
#include "plan/FPFloor.hpp"

#include <memory>
#include <optional>
#include <vector>

class FPMoveablePolygon;
class FPPolygon;
class KTOpenGLCamera;

// The editor's state that the plan model reaches through FPDesignSceneInterface while items are
// edited: the items in transit (taken out of their floor while they are dragged, drawn after the
// floor) and the construction tolerance of snapping. The design scene owns one and forwards to it.
//
// The transit list owns the items in it (a dragged item is on no floor). Each keeps the place it
// left, so that a drag called off puts it back in the same list at the same index. The camera is
// borrowed: whoever sets it keeps it alive until it is set again or the state is gone.
class FPEditorState : public FPDesignSceneInterface {
public:
    static constexpr double kDefaultConstructionTolerance = kConstructionTolerance;

    FPEditorState() = default;
    FPEditorState(const FPEditorState&) = delete;
    FPEditorState& operator=(const FPEditorState&) = delete;

    // ---- Transit ----------------------------------------------------------------------------
    // Takes the item out of its floor by its kind and lists it; none, an item not owned through a
    // shared pointer and an item already listed are ignored.
    void putObjectIntoTransit(FPPolygon* item) override;
    // Inserts the item into its floor by its kind (where it now fits) and unlists it; a room goes
    // back to its place in the floor's list of rooms.
    void removeObjectFromTransit(FPPolygon* item) override;
    // Puts the item back where it was taken from, unchanged, and unlists it.
    void putObjectBackFromTransit(FPPolygon* item) override;
    bool objectsAreInTransit() const override { return !objectsInTransit_.empty(); }
    // In the order they were taken, for drawing.
    std::vector<std::shared_ptr<FPPolygon>> objectsInTransit() const;

    // ---- Snapping ---------------------------------------------------------------------------
    double constructionTolerance() const override { return constructionTolerance_; }
    void calculateConstructionLineTolerance() { constructionTolerance_ = kDefaultConstructionTolerance; }
    void setCamera(const KTOpenGLCamera* camera) { camera_ = camera; }
    std::optional<QVVector2> viewportPointFromOpenGLPoint(const QVVector2& point) const override;

    // ---- Items ------------------------------------------------------------------------------
    // From the transit list (without going back to the floor) or from its floor; the floor's
    // bounds follow.
    void deleteItem(FPPolygon* item) override;
    // The copy tool: a copy of the item on the item's floor, selected alone, lying exactly on the
    // item and already moving (it follows the drag from there). Dropped where it may not go, it is
    // deleted. None for an item that cannot be copied.
    std::shared_ptr<FPMoveablePolygon> beginMoveOfCopyOfItem(const FPMoveablePolygon& item);

private:
    struct TransitEntry {
        std::shared_ptr<FPPolygon> item;
        std::optional<FPFloor::ItemPlace> place;
    };
    std::optional<TransitEntry> takeFromTransit(const FPPolygon* item);
    static bool removeFromFloor(FPFloor& floor, FPPolygon& item);
    static bool insertIntoFloorByKind(FPFloor& floor, const std::shared_ptr<FPPolygon>& item);

    std::vector<TransitEntry> objectsInTransit_;
    double constructionTolerance_ = kDefaultConstructionTolerance;
    const KTOpenGLCamera* camera_ = nullptr;
};
