#pragma once

#include "controls/FPHintConfig.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTNode.hpp"
#include "rendering/SHAttributedString.hpp"

#include <memory>
#include <optional>

class FPBlock;
class FPButtonManager;
class KTNodeManager;

// The passive texts of the design scene over the plan: the hint that explains the current tool
// (with a soft backdrop, pulsing gently) and the floor information of a selected floor slot. The
// design scene owns one and calls it after every evaluation of the buttons and after a resize.
//
// The three nodes live in the scene's bottom node manager, which must outlive this object; they
// are faded rather than removed. Positions are view points, origin bottom left.
class FPHintAndFloorInfo {
public:
    // What the texts are made from; the design scene answers. Every answer may be none.
    class Host {
    public:
        virtual ~Host() = default;
        virtual const FPButtonManager* hintButtonManager() const { return nullptr; }
        virtual const FPBlock* hintBlock() const { return nullptr; }
        // A colour wheel or a width slider is open over the plan.
        virtual bool colourOrWidthSelectorIsShown() const { return false; }
        // The last pointer input came from a mouse: hints name its actions beside the fingers'.
        virtual bool lastPointerWasMouse() const { return false; }
    };

    static constexpr int kFloorInfoZ = 10000;
    static constexpr int kHintBackdropZ = 10001;
    static constexpr int kHintLabelZ = 10002;
    static constexpr double kFadeDuration = 0.25;
    static constexpr double kHintBackdropAlpha = 0.75;
    // Every pulse period the hint swells for a quarter of it, pulled towards this scale (the swell's
    // control points), to 1.0375 at its middle.
    static constexpr double kPulsePeriod = 3;
    static constexpr double kPulseControlScale = 1.05;
    // A new hint pulses this many times, then stays still.
    static constexpr int kPulseRepeats = 3;

    // The host outlives this object.
    FPHintAndFloorInfo(KTNodeManager& bottomNodeManager, const Host& host);

    // ---- Hint -------------------------------------------------------------------------------
    // Keeps the hint when the new configuration is equal to it (or both are none), so a tap that
    // does not change the hint restarts neither fade nor pulse. The animated flag has no effect.
    void updateHintConfigLazily(const std::optional<FPHintConfig>& config, bool animated);
    void updateHintUI();
    void updateHintLabelText(const std::string& text);
    // The hint with the mouse's way beside each finger action ("Drag & drop (or click and drag)",
    // "pinching or scrolling", "tap or click").
    static std::string wordedForMouse(const std::string& hint);
    void positionHintLabel();
    void updateHintLabelPulseScaleAsShowing(bool showing);

    // ---- Floor information ------------------------------------------------------------------
    bool showFloorInfo() const;
    // The floor being edited's name, areas and size in the user's units; none without a floor.
    std::optional<SHAttributedString> currentEditingFloorInfoText() const;
    void updateFloorInfoUI();
    void updateFloorInfoWithText(const std::optional<SHAttributedString>& text);

    // ---- Fades (a missing node is ignored) ----------------------------------------------------
    static void fadeInNode(KTNode* node, double alpha, bool animated);
    static void fadeOutNode(KTNode* node, bool animated);

    // ---- Fields -----------------------------------------------------------------------------
    KTLabelTTF& floorInfoLabel() const { return *floorInfoLabel_; }
    KTNode& hintBackdrop() const { return *hintBackdrop_; }
    KTLabelTTF& hintLabel() const { return *hintLabel_; }
    const std::optional<FPHintConfig>& hintConfig() const { return hintConfig_; }

private:
    const Host& host_;
    std::shared_ptr<KTLabelTTF> floorInfoLabel_;
    std::shared_ptr<KTNode> hintBackdrop_;
    std::shared_ptr<KTLabelTTF> hintLabel_;
    std::optional<FPHintConfig> hintConfig_;
};
