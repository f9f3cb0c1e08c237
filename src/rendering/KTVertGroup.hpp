#pragma once

#include "rendering/KTVerts.hpp"

#include <memory>
#include <vector>

// An ordered list of vertex arrays drawn together, first to last.
class KTVertGroup {
public:
    KTVertGroup() = default;
    explicit KTVertGroup(std::unique_ptr<KTVerts> verts);
    explicit KTVertGroup(std::vector<std::unique_ptr<KTVerts>> vertsArray);

    void addVerts(std::unique_ptr<KTVerts> verts);
    void addVertsFromArray(std::vector<std::unique_ptr<KTVerts>> vertsArray);
    void removeVertsAtIndex(std::size_t index);
    void removeAllVerts() { verts_.clear(); }
    const std::vector<std::unique_ptr<KTVerts>>& verts() const { return verts_; }
    void drawVerts();

    // One line per curve of the spline. With rounded ends every curve gets a back cap, and a front
    // cap when it is the first curve or the curves are not connected.
    void addLineVertsWithBeziersFromSpline(const KTSpline& spline, double lineRadius, std::int64_t stepsPerBezier,
                                           bool roundedEnds, bool beziersAreConnected, std::int64_t semiCircleSteps,
                                           const KTColour& uniformColour);
    void addLineVertsWithBeziersFromSpline(const KTSpline& spline, double lineRadius, std::int64_t stepsPerBezier,
                                           const KTColour& uniformColour);
    // Two straight lines from the tip (the spline at arrowHeadT) to the spline's normal points at
    // arrowTailT, each capped at the tip only.
    void addArrowHeadLineVertsWithSpline(const KTSpline& spline, double lineRadius, double arrowHeadT,
                                         double arrowTailT, double arrowTailOffsetRadius, std::int64_t semiCircleSteps,
                                         const KTColour& uniformColour);
    // The spline's line, an arrow head, and with the mirror flag a second head at the other end.
    void addArrowLineVertsWithSpline(const KTSpline& spline, double lineRadius, std::int64_t stepsPerBezier,
                                     double arrowHeadT, double arrowTailT, double arrowTailOffsetRadius,
                                     std::int64_t semiCircleSteps, bool addMirrorArrowHead,
                                     const KTColour& uniformColour);

private:
    std::vector<std::unique_ptr<KTVerts>> verts_;
};
