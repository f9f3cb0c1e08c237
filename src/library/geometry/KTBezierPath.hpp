#pragma once

#include "library/geometry/QVVector2.hpp"

#include <vector>

// A drawable outline: the path the platform would stroke or fill, kept as a list of elements so
// that the renderer and the exporters can replay it. Coordinates are plan or screen units as given.
class KTBezierPath {
public:
    enum class ElementKind { MoveTo, LineTo, CurveTo, Close };

    struct Element {
        ElementKind kind = ElementKind::MoveTo;
        QVVector2 point;    // the end point (unused by Close)
        QVVector2 control1; // CurveTo only
        QVVector2 control2; // CurveTo only
        bool operator==(const Element&) const = default;
    };

    void moveToPoint(const QVVector2& point);
    void addLineToPoint(const QVVector2& point);
    void addCurveToPoint(const QVVector2& point, const QVVector2& controlPoint1, const QVVector2& controlPoint2);
    void closePath();

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }

    bool operator==(const KTBezierPath&) const = default;

private:
    std::vector<Element> elements_;
};
