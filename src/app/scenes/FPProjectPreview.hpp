#pragma once

#include "controls/KTNodeManagerNode.hpp"
#include "library/geometry/KTVector2.hpp"

#include <memory>
#include <string>

class FPProject;
class KTLabelTTF;
class KTSprite;

// One project on the home menu's slider: its name standing on the preview's origin, the created and
// modified dates hanging below it, and a small picture of its plan above the name when it has one.
// Everything grows and fades in as the preview nears the slider's centre.
class FPProjectPreview : public KTNodeManagerNode {
public:
    // The picture's room above the name, in points at full size: pictureHeight 0 shows none. Names
    // are kept to widths at full size (0: no limit): away from the centre cut to nameWidth on one
    // line, ending in an ellipsis, so they never run into each other; centred, whole, on one line
    // made smaller where it is wider than centredNameWidth.
    FPProjectPreview(std::shared_ptr<FPProject> project, const KTVector2& snappingOffset, double pictureWidth = 0,
                     double pictureHeight = 0, double nameWidth = 0, double centredNameWidth = 0);

    // v from 0 (a spacing or more away) to 1 (centred).
    void redrawWithNormalisedSelectionValue(double value);
    // A new name label with the project's current name, drawn fully selected.
    void redrawNameLabelFromProjectName();
    // Whether a visible label (scale above 0.01) covers the point (in the scene's points).
    bool containsScreenPoint(CGPoint point) const;

    const std::shared_ptr<FPProject>& project() const { return project_; }
    const KTVector2& snappingOffset() const { return snappingOffset_; }
    // The plan picture, or none.
    const std::shared_ptr<KTSprite>& pictureSprite() const { return pictureSprite_; }
    const std::shared_ptr<KTLabelTTF>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<KTLabelTTF>& createdDateLabel() const { return createdDateLabel_; }
    const std::shared_ptr<KTLabelTTF>& modifiedDateLabel() const { return modifiedDateLabel_; }

    // A date in the locale's short date and time styles.
    static std::string shortDateAndTimeText(std::chrono::system_clock::time_point date);
    // The text cut to the longest start that, with an ellipsis after it, fits the width on one line
    // (measured at the size in the names' font); the whole text when it fits.
    static std::string textFittingWidth(const std::string& text, double fontSize, double width);

private:
    void addPictureIfDrawn(double pictureWidth, double pictureHeight);
    void replaceNameLabel(bool whole);
    // The picture's scale at the centre: as large as fits its room above the name.
    void fitPictureAboveName();

    std::shared_ptr<FPProject> project_;
    KTVector2 snappingOffset_;
    std::shared_ptr<KTLabelTTF> nameLabel_;
    std::shared_ptr<KTLabelTTF> createdDateLabel_;
    std::shared_ptr<KTLabelTTF> modifiedDateLabel_;
    std::shared_ptr<KTSprite> pictureSprite_;
    // The picture's scale when the preview is centred.
    double pictureFullScale_ = 0;
    double selectionValue_ = 0;
    double nameWidth_ = 0;
    double centredNameWidth_ = 0;
    CGSize pictureRoom_{};
    bool nameShownWhole_ = false;
    // The name label's scale at the centre.
    double nameFitScale_ = 1;
};
