#pragma once

#include "library/geometry/KTVector2.hpp"
#include "plan/FPUserSelectorDelegate.hpp"
#include "rendering/KTVertGroup.hpp"

#include <cstdint>
#include <memory>

// An on-screen control with which the user changes one value of the plan by touch: the colour
// wheel or the width slider. It does not know what it edits: it talks to its delegate, held
// weakly (the selector lives as long as the application, the edited object may be deleted at any
// time; then the selector reports nothing further).
//
// Conventions: points are screen points of the view port, y up. A selector works in local
// coordinates around its centre, which sits at `position` on the screen. Angles are atan2 of a
// local point: counter-clockwise from +x, from -pi to pi.
//
// A selector is idle or panning. The design scene offers it each tap and each pan start first;
// while panInProgress it sends every pan step and the pan's end (or its cancellation) here.
class FPUserSelector : public FPUserSelectorInterface {
public:
    FPUserSelector();
    ~FPUserSelector() override;
    FPUserSelector(const FPUserSelector&) = delete;
    FPUserSelector& operator=(const FPUserSelector&) = delete;

    virtual void repositionUserSelector() {}
    // Whether the selector used the tap (the screen point lay on it).
    virtual bool attemptToUseTapAtPoint(const KTVector2& point) { return false; }
    // Whether a pan starting at the screen point now runs on this selector.
    bool attemptToUsePanAtPoint(const KTVector2& point);
    virtual bool startPanAtPoint(const KTVector2& point) { return false; }
    // The translation since the pan began, in screen points.
    virtual void progressPanWithUserTranslation(const KTVector2& translation) {}
    // Subclasses call the base first.
    virtual void endPan();
    // A pan that was called off: restored first, then idle. Nothing when no pan runs.
    void cancelPan();
    virtual void restoreFromCancelledPan() {}

    // Drawing needs a GL context.
    void openglDrawUserSelector();
    void openglSetUpForDraw();
    virtual void openglDrawUserSelectorVertsRaw() {}
    void openglPullDownAfterDraw();

    // The edited object (held weakly), or none to edit nothing.
    virtual void setDelegate(FPUserSelectorDelegate* delegate);
    void setDelegate(FPUserSelectorDelegate* delegate, std::int64_t tag);
    void removeDelegate();

    // A white ring with black borders about (0, 0): black from 0.6 r to 1.4 r under white from
    // 0.8 r to 1.2 r, each with n sectors.
    static std::unique_ptr<KTVertGroup> createMarkerVertGroupWithRadius(double radius, std::int64_t sectors);

    // None when no delegate was set or the object is gone.
    FPUserSelectorDelegate* delegate() const { return delegate_.lock().get(); }
    const KTVector2& position() const { return position_; }
    std::int64_t tag() const override { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    bool panInProgress() const { return panInProgress_; }
    const KTVertGroup* markerVertGroup() const { return markerVertGroup_.get(); }

protected:
    void setPosition(const KTVector2& position) { position_ = position; }
    const QVVector2& prePanBackupPosition() const { return prePanBackupPosition_; }
    void setPrePanBackupPosition(const QVVector2& position) { prePanBackupPosition_ = position; }
    void setMarkerVertGroup(std::unique_ptr<KTVertGroup> group) { markerVertGroup_ = std::move(group); }
    // Draws the marker with its centre at the local point.
    void drawMarkerAtPoint(const QVVector2& point);

private:
    std::weak_ptr<FPUserSelectorDelegate> delegate_;
    KTVector2 position_;
    bool panInProgress_ = false;
    QVVector2 prePanBackupPosition_;
    std::int64_t tag_ = 0;
    std::unique_ptr<KTVertGroup> markerVertGroup_;
};
