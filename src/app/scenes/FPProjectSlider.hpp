#pragma once

#include "controls/KTNodeManagerNode.hpp"
#include "library/geometry/KTVector2.hpp"

#include <memory>
#include <vector>

class FPProject;
class FPProjectPreview;

// The home menu's horizontal row of project previews, in the order of the project list. Preview i
// stands at (spacing x i, 0) and is centred when the slider's offset is its snapping offset
// (-spacing x i, 0). The slider fades as one.
class FPProjectSlider : public KTNodeManagerNode {
public:
    // The picture room each preview has above its name (see FPProjectPreview); 0 shows none.
    explicit FPProjectSlider(const std::vector<std::shared_ptr<FPProject>>& projects, double pictureWidth = 0,
                             double pictureHeight = 0);

    // Redraws every preview for the offset and answers the largest selection value (0 without
    // previews); the central preview becomes the nearest one.
    double sliderHasNewCurrentOffset(const KTVector2& offset);
    // The preview whose snapping offset is nearest, the first in list order on ties; none when
    // there are no previews.
    std::shared_ptr<FPProjectPreview> nearestProjectPreviewToOffset(const KTVector2& offset) const;
    // The first preview in list order with a visible label under the point (scene points).
    std::shared_ptr<FPProjectPreview> projectPreviewThatContainsScreenPoint(CGPoint point) const;

    std::shared_ptr<FPProjectPreview> centralProjectPreview() const { return centralProjectPreview_.lock(); }
    const std::vector<std::shared_ptr<FPProjectPreview>>& projectPreviews() const { return projectPreviews_; }
    double previewSpacing() const { return previewSpacing_; }

private:
    std::vector<std::shared_ptr<FPProjectPreview>> projectPreviews_;
    std::weak_ptr<FPProjectPreview> centralProjectPreview_;
    double previewSpacing_;
};
