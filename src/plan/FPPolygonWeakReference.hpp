#pragma once

#include <memory>

class FPPolygon;

// Refers to an item without owning it; fpPolygon() is none once the item's owner let it go.
class FPPolygonWeakReference {
public:
    explicit FPPolygonWeakReference(const std::shared_ptr<FPPolygon>& fpPolygon) : fpPolygon_(fpPolygon) {}
    std::shared_ptr<FPPolygon> fpPolygon() const { return fpPolygon_.lock(); }

private:
    std::weak_ptr<FPPolygon> fpPolygon_;
};
