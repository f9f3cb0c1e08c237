#include "app/scenes/FPProjectSlider.hpp"

#include "app/scenes/FPProjectPreview.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "plan/FPUtilities.hpp"

#include <algorithm>

namespace {

constexpr double kPreviewSpacing = 280;
constexpr double kNameWidthInSpacings = 1;
// Between the centred name and its neighbours', in tablet points.
constexpr double kNameGap = 24;

} // namespace

FPProjectSlider::FPProjectSlider(const std::vector<std::shared_ptr<FPProject>>& projects, double pictureWidth,
                                 double pictureHeight)
    : KTNodeManagerNode(std::make_shared<KTNodeManager>()),
      previewSpacing_(FPUtilities::universalSizeFromiPadSize(kPreviewSpacing))
{
    for (std::size_t i = 0; i < projects.size(); ++i) {
        double x = previewSpacing_ * static_cast<double>(i);
        // Names away from the centre are cut to a spacing at full size: shown there at half size they
        // reach a quarter spacing either side, which leaves the centred name the rest.
        const double nameWidth = previewSpacing_ * kNameWidthInSpacings;
        const double centredNameWidth = 2 * (previewSpacing_ - nameWidth / 4) - FPUtilities::universalSizeFromiPadSize(kNameGap);
        auto preview = std::make_shared<FPProjectPreview>(projects[i], KTVector2(-x, 0.0), pictureWidth, pictureHeight,
                                                          nameWidth, centredNameWidth);
        preview->setPosition({x, 0});
        ktNodeManager().addKTNode(preview);
        projectPreviews_.push_back(std::move(preview));
    }
    if (!projectPreviews_.empty())
        centralProjectPreview_ = projectPreviews_.front();
}

double FPProjectSlider::sliderHasNewCurrentOffset(const KTVector2& offset)
{
    double largest = 0;
    for (const auto& preview : projectPreviews_) {
        double distance = preview->snappingOffset().distanceToPoint(offset);
        double value = 1 - KTUtilities::normaliseDenormalisedValue(distance, 0, previewSpacing_, true);
        preview->redrawWithNormalisedSelectionValue(value);
        largest = std::max(largest, value);
    }
    centralProjectPreview_ = nearestProjectPreviewToOffset(offset);
    return largest;
}

std::shared_ptr<FPProjectPreview> FPProjectSlider::nearestProjectPreviewToOffset(const KTVector2& offset) const
{
    std::shared_ptr<FPProjectPreview> nearest;
    double nearestDistanceSquared = 0;
    for (const auto& preview : projectPreviews_) {
        double distanceSquared = preview->snappingOffset().distanceSquaredToPoint(offset);
        // Strictly nearer only, so the first of equally near previews stays.
        if (!nearest || distanceSquared < nearestDistanceSquared) {
            nearest = preview;
            nearestDistanceSquared = distanceSquared;
        }
    }
    return nearest;
}

std::shared_ptr<FPProjectPreview> FPProjectSlider::projectPreviewThatContainsScreenPoint(CGPoint point) const
{
    for (const auto& preview : projectPreviews_)
        if (preview->containsScreenPoint(point))
            return preview;
    return nullptr;
}
