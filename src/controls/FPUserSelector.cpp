/*
 * Base of the touch selectors: tracks whether a pan runs, draws around its screen position and
 * holds its delegate weakly. A pan is on only when the subclass's startPanAtPoint accepts it, and
 * cancelPan lets the subclass restore before the flag drops. Drawing puts the subclass's raw verts
 * between a push-and-translate and a pop of the shared matrix stack, so those verts are in local
 * coordinates.
 */
#include "controls/FPUserSelector.hpp"

#include "library/colour/KTColourHSLA.hpp"
#include "rendering/SHMatrixStack.hpp"

FPUserSelector::FPUserSelector() = default;

FPUserSelector::~FPUserSelector() = default;

bool FPUserSelector::attemptToUsePanAtPoint(const KTVector2& point)
{
    // A refused start also clears the flag, so an earlier pan never outlives a new attempt.
    panInProgress_ = startPanAtPoint(point);
    return panInProgress_;
}

void FPUserSelector::endPan() { panInProgress_ = false; }

void FPUserSelector::cancelPan()
{
    if (!panInProgress_)
        return;
    restoreFromCancelledPan();
    panInProgress_ = false;
}

void FPUserSelector::openglDrawUserSelector()
{
    openglSetUpForDraw();
    openglDrawUserSelectorVertsRaw();
    openglPullDownAfterDraw();
}

void FPUserSelector::openglSetUpForDraw()
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    stack.translate(static_cast<float>(position_.x()), static_cast<float>(position_.y()));
}

void FPUserSelector::openglPullDownAfterDraw() { SHMatrixStack::shared().pop(); }

void FPUserSelector::setDelegate(FPUserSelectorDelegate* delegate)
{
    delegate_ = delegate ? delegate->weakSelectorDelegate() : std::weak_ptr<FPUserSelectorDelegate>();
}

void FPUserSelector::setDelegate(FPUserSelectorDelegate* delegate, std::int64_t tag)
{
    // The tag is stored first so an overriding setDelegate, which may query the delegate, already
    // sees it.
    tag_ = tag;
    setDelegate(delegate);
}

void FPUserSelector::removeDelegate() { delegate_.reset(); }

std::unique_ptr<KTVertGroup> FPUserSelector::createMarkerVertGroupWithRadius(double radius, std::int64_t sectors)
{
    auto group = std::make_unique<KTVertGroup>();
    auto ring = [&](double inner, double outer, double white) {
        auto verts = std::make_unique<KTVerts>();
        KTColourHSLA colour = KTColourHSLA::initWithWhite(white, 1);
        verts->generateRingWithInnerRadius(inner * radius, outer * radius, QVVector2 {0, 0}, sectors, colour, colour);
        group->addVerts(std::move(verts));
    };
    // The black ring is added before the white; with radius 12 the black spans 7.2 to 16.8 and the
    // white 9.6 to 14.4, leaving black borders 2.4 points wide.
    ring(0.6, 1.4, 0);
    ring(0.8, 1.2, 1);
    return group;
}

void FPUserSelector::drawMarkerAtPoint(const QVVector2& point)
{
    // Nothing is drawn until a subclass sets a marker group.
    if (!markerVertGroup_)
        return;
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.push();
    stack.translate(static_cast<float>(point.x), static_cast<float>(point.y));
    markerVertGroup_->drawVerts();
    stack.pop();
}
