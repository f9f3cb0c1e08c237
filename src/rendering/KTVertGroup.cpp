/*
 * Owns a list of vertex sets and draws them in the order they were added; the builders make one
 * KTVerts per bezier of a spline, two for an arrow head, or a shaft with one or two heads, and
 * append them. Every add goes through addVerts, which drops null pointers, so drawVerts can use
 * each element without a check. Ownership passes in through unique_ptr and stays with the group.
 */
#include "rendering/KTVertGroup.hpp"

KTVertGroup::KTVertGroup(std::unique_ptr<KTVerts> verts) { addVerts(std::move(verts)); }

KTVertGroup::KTVertGroup(std::vector<std::unique_ptr<KTVerts>> vertsArray) { addVertsFromArray(std::move(vertsArray)); }

void KTVertGroup::addVerts(std::unique_ptr<KTVerts> verts)
{
    // Null pointers are dropped here, which is what lets drawVerts skip the null check.
    if (verts)
        verts_.push_back(std::move(verts));
}

void KTVertGroup::addVertsFromArray(std::vector<std::unique_ptr<KTVerts>> vertsArray)
{
    for (auto& verts : vertsArray)
        addVerts(std::move(verts));
}

void KTVertGroup::removeVertsAtIndex(std::size_t index)
{
    // An index out of range is ignored; later entries each move down by one.
    if (index < verts_.size())
        verts_.erase(verts_.begin() + static_cast<std::ptrdiff_t>(index));
}

void KTVertGroup::drawVerts()
{
    // Drawn in insertion order, so later entries are drawn after earlier ones.
    for (auto& verts : verts_)
        verts->drawVerts();
}

void KTVertGroup::addLineVertsWithBeziersFromSpline(const KTSpline& spline, double lineRadius,
                                                    std::int64_t stepsPerBezier, bool roundedEnds,
                                                    bool beziersAreConnected, std::int64_t semiCircleSteps,
                                                    const KTColour& uniformColour)
{
    const auto& beziers = spline.beziers();
    for (std::size_t i = 0; i < beziers.size(); ++i) {
        // Only the first bezier gets a rounded front when the beziers are connected; with rounded
        // ends each bezier gets a rounded back. Three connected beziers thus get caps at front and
        // back on the first and at the back only on the other two.
        bool front = roundedEnds && (i == 0 || !beziersAreConnected);
        auto verts = std::make_unique<KTVerts>();
        verts->generateLineWithKTBezier(beziers[i], lineRadius, stepsPerBezier, front, roundedEnds, semiCircleSteps,
                                        uniformColour);
        addVerts(std::move(verts));
    }
}

void KTVertGroup::addLineVertsWithBeziersFromSpline(const KTSpline& spline, double lineRadius,
                                                    std::int64_t stepsPerBezier, const KTColour& uniformColour)
{
    // No rounded ends, connected beziers and one semicircle step.
    addLineVertsWithBeziersFromSpline(spline, lineRadius, stepsPerBezier, false, true, 1, uniformColour);
}

void KTVertGroup::addArrowHeadLineVertsWithSpline(const KTSpline& spline, double lineRadius, double arrowHeadT,
                                                  double arrowTailT, double arrowTailOffsetRadius,
                                                  std::int64_t semiCircleSteps, const KTColour& uniformColour)
{
    // With no beziers nothing is added, and the spline is never evaluated.
    if (spline.numberOfBeziers() == 0)
        return;
    QVVector2 tip = spline.interpolatedValueContinuousAtT(arrowHeadT);
    QVVector2 left, right;
    // The two tail points lie either side of the spline at arrowTailT, arrowTailOffsetRadius away;
    // a stroke from the tip to each makes the two arms of the head.
    spline.interpolatedNormalPointsContinuousAtT(arrowTailT, arrowTailOffsetRadius, left, right);
    for (const QVVector2& tail : {left, right}) {
        auto verts = std::make_unique<KTVerts>();
        verts->generateLineWithStartPoint(tip, tail, lineRadius, true, false, semiCircleSteps, uniformColour);
        addVerts(std::move(verts));
    }
}

void KTVertGroup::addArrowLineVertsWithSpline(const KTSpline& spline, double lineRadius, std::int64_t stepsPerBezier,
                                              double arrowHeadT, double arrowTailT, double arrowTailOffsetRadius,
                                              std::int64_t semiCircleSteps, bool addMirrorArrowHead,
                                              const KTColour& uniformColour)
{
    // The shaft is added first, then the heads.
    auto line = std::make_unique<KTVerts>();
    line->generateLineWithKTSpline(spline, lineRadius, stepsPerBezier, uniformColour);
    addVerts(std::move(line));
    addArrowHeadLineVertsWithSpline(spline, lineRadius, arrowHeadT, arrowTailT, arrowTailOffsetRadius, semiCircleSteps,
                                    uniformColour);
    // The mirrored head uses 1 - T, so a head at 1 with its tail at 0.9 gets a twin at 0 with its
    // tail at 0.1.
    if (addMirrorArrowHead)
        addArrowHeadLineVertsWithSpline(spline, lineRadius, 1 - arrowHeadT, 1 - arrowTailT, arrowTailOffsetRadius,
                                        semiCircleSteps, uniformColour);
}
