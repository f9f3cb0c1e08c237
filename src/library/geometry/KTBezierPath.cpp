/*
 * Each builder call appends one element to the end of the list, so the path replays in call order;
 * point slots that an element's kind does not use stay default-constructed.
 */
#include "library/geometry/KTBezierPath.hpp"

void KTBezierPath::moveToPoint(const QVVector2& point) { elements_.push_back({ElementKind::MoveTo, point, {}, {}}); }

void KTBezierPath::addLineToPoint(const QVVector2& point) { elements_.push_back({ElementKind::LineTo, point, {}, {}}); }

void KTBezierPath::addCurveToPoint(const QVVector2& point, const QVVector2& controlPoint1,
                                   const QVVector2& controlPoint2)
{
    elements_.push_back({ElementKind::CurveTo, point, controlPoint1, controlPoint2});
}

void KTBezierPath::closePath() { elements_.push_back({ElementKind::Close, {}, {}, {}}); }
