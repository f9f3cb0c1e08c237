#pragma once

#include "controls/FPButton.hpp"
#include "controls/FPButtonGroup.hpp"
#include "controls/FPHintConfig.hpp"
#include "controls/KTNodeManager.hpp"
#include "plan/FPItemButtons.hpp"
#include "rendering/KTPath.hpp"
#include "rendering/KTVerts.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPBlock;
class FPButtonSceneInterface;
class FPFreedrawShapeBox;
class FPMoveablePolygon;
class FPSelectablePolygon;

// Builds the three button trees of "ButtonsData.plist" (the main menu, the floor edit menu and
// undo and redo), lays them out on the view's edges and in grids, steps their animations, dims the
// plan with a mask while a catalogue menu is open and decides which trees show.
//
// Positions are view points, origin bottom left. The manager holds every button as one of its
// nodes; the design scene owns the manager.
class FPButtonManager : public KTNodeManager, public FPItemButtons {
public:
    static constexpr const char* kButtonsDataFilename = "ButtonsData.plist";
    // The mask's alpha while a catalogue menu is open, and the seconds it takes to get there.
    static constexpr double kMaskAlpha = 0.666;
    static constexpr double kMaskDuration = 0.25;

    // The scene may be none (a bare scene); it outlives the manager.
    static std::shared_ptr<FPButtonManager> withDesignScene(FPButtonSceneInterface* designScene);
    // As above, from a dictionary already read (tests; the file's content otherwise).
    static std::shared_ptr<FPButtonManager> withDesignScene(FPButtonSceneInterface* designScene,
                                                            const std::optional<KTPlistDictionary>& buttonsData);

    // Use withDesignScene; public only for std::make_shared.
    explicit FPButtonManager(FPButtonSceneInterface* designScene);

    void update(double deltaSeconds) override;
    // Lays out the three trees for the current view size (also after every resize).
    void refreshButtonManagerPositions();
    // After every handled tap: mask, selectors, floor edit tree, undo tree, floor information, hint.
    void evaluateButtonLogic();
    void evaluateUndoRedoButtonLogic();

    // ---- Mask -----------------------------------------------------------------------------
    bool shouldEnableMask() const;
    void updateMaskAsEnabled(bool enabled);
    void enableMask();
    void disableMask();
    bool maskIsEnabled() const;
    void calculateMaskVerts();
    KTVerts* globalMaskVerts() const { return globalMaskVerts_.get(); }
    double globalMaskAlpha() const { return globalMaskAlpha_; }

    // ---- Lookup ---------------------------------------------------------------------------
    // Main tree, then the floor edit tree, then the undo tree; none when absent.
    FPButton* getButtonWithID(std::int64_t buttonID) const;
    std::int64_t getStateOfButtonWithID(std::int64_t buttonID) const;
    bool buttonIsSelectedWithID(std::int64_t buttonID) const override;
    void setState(std::int64_t state, std::int64_t buttonID);
    std::vector<std::shared_ptr<FPButton>> getChildrenButtonsOfButtonID(std::int64_t buttonID) const;

    // ---- Input (view points) --------------------------------------------------------------
    // The first button, in the order they were added, that takes the tap; none when none does.
    FPButton* attemptToUseTouchAtPoint(CGPoint point);
    // The pannable button under the point, else the nearest within 50 points; none otherwise.
    FPButton* attemptToUsePanAtPoint(CGPoint point);
    CGPoint mostRecentTouchPoint() const;
    // The buttons on offer (state not 0, resting on the view), in the order they take taps, one a line:
    // "ID STATE X Y TEXT", X and Y the resting place in view points from the top left.
    std::string describeShownButtons() const;

    // ---- Targets of the plan's refreshes --------------------------------------------------
    // The floor menus, the home catalogue menus and the floor edit menu for the block's floors.
    void updateFloorButtons(FPBlock& block);
    // The selected item's menu follows its flags (labels, snapping, fill, arrowheads): the item
    // says which, through FPItemButtons.
    void updateRelevantButtonsWithItem(FPSelectablePolygon& item);
    void showAlternateTextOfButtonWithID(std::int64_t buttonID, bool alternate) override;
    void setLabelTextOfButtonWithID(std::int64_t buttonID, const std::string& text) override;
    void setActivatedOfButtonWithID(std::int64_t buttonID, bool activated) override;
    void distributeChildrenOfButtonWithID(std::int64_t buttonID) override;

    // ---- Hint -----------------------------------------------------------------------------
    // The hint for the buttons' state (first rule that matches), or none: with hints disabled,
    // when nothing needs explaining, or when the one explanation would not fit the view.
    std::optional<FPHintConfig> currentHintLabelConfigWithMaskEnabled(bool maskEnabled) const;

    // ---- Catalogue ------------------------------------------------------------------------
    // A new item, not inserted, for a catalogue button, at the scene's initial pan point on the
    // floor being edited (FPItemCatalogue); none for any other ID.
    std::shared_ptr<FPMoveablePolygon> newItemFromButtonID(std::int64_t buttonID) const;
    // No catalogue button makes more than one item: always none.
    std::vector<std::shared_ptr<FPMoveablePolygon>> newSecondaryItemsFromButtonID(
        std::int64_t buttonID, const FPMoveablePolygon* primaryItem) const;
    std::shared_ptr<FPFreedrawShapeBox> kitchenBenchWithButtonID(std::int64_t buttonID) const;

    // ---- Layout (class operations) --------------------------------------------------------
    // Places the buttons by their parent's childrenDistributionMethod.
    static void distributeChildren(const std::vector<std::shared_ptr<FPButton>>& children, FPButton& parent);
    static void distribution_offScreen(const std::vector<std::shared_ptr<FPButton>>& buttons);
    static void distribution_homeButtons(const std::vector<std::shared_ptr<FPButton>>& buttons);
    static void distribution_centredOneColumnGrid(const std::vector<std::shared_ptr<FPButton>>& buttons,
                                                  bool reversedY);
    static void distribution_grid(const std::vector<std::shared_ptr<FPButton>>& buttons, bool autoGridPositions,
                                  bool cameFromLeftEdge, bool cameFromTopEdge, const FPButton& parentButton);
    static void distribution_placeButtonsOnLeftEdge(const std::vector<std::shared_ptr<FPButton>>& buttons,
                                                    bool twoColumn, bool stagger);
    static void distribution_placeButtonsRelative(const std::vector<std::shared_ptr<FPButton>>& buttons,
                                                  bool twoColumn, bool stagger, const FPButton& referenceButton);
    static void distribution_stackButtons(const std::vector<std::shared_ptr<FPButton>>& buttons,
                                          CGPoint referencePosition, bool relative, bool twoColumn, bool stagger,
                                          bool useSlideOriginPosition, CGPoint slideOriginPosition);
    static void distribution_alignAlongHorizontalEdge(const std::vector<std::shared_ptr<FPButton>>& buttons,
                                                      bool reversed, bool bottomEdge);
    static void distribution_alignVertical(const std::vector<std::shared_ptr<FPButton>>& buttons,
                                           const FPButton& referenceButton);
    static void distribution_alignHorizontal(const std::vector<std::shared_ptr<FPButton>>& buttons, bool leftToRight,
                                             const FPButton& referenceButton);
    static void distribution_specialDistributionMethodButton(FPButton& button);

    // ---- Fields ---------------------------------------------------------------------------
    FPButtonSceneInterface* parentDesignScene() const { return parentDesignScene_; }
    FPButton* masterButton() const { return masterButton_.get(); }
    FPButton* masterFloorEditButton() const { return masterFloorEditButton_.get(); }
    FPButton* masterUndoRedo() const { return masterUndoRedo_.get(); }
    FPButton* cachedHomeMasterButton() const { return cachedHomeMasterButton_; }
    FPButton* cachedRoomEditMasterButton() const { return cachedRoomEditMasterButton_; }
    FPButton* cachedFitoutEditMasterButton() const { return cachedFitoutEditMasterButton_; }
    FPButton* cachedOpeningEditMasterButton() const { return cachedOpeningEditMasterButton_; }
    FPButton* cachedFreedrawShapeBoxEditMasterButton() const { return cachedFreedrawShapeBoxEditMasterButton_; }
    FPButton* cachedFreedrawShapeCircleEditMasterButton() const { return cachedFreedrawShapeCircleEditMasterButton_; }
    FPButton* cachedFreedrawLineEditMasterButton() const { return cachedFreedrawLineEditMasterButton_; }
    FPButton* cachedFreedrawTextEditMasterButton() const { return cachedFreedrawTextEditMasterButton_; }
    FPButton* cachedSketchEditMasterButton() const { return cachedSketchEditMasterButton_; }
    const FPButtonGroup& buttonGroupCOPY() const { return buttonGroupCOPY_; }
    const FPButtonGroup& buttonGroupROTATE() const { return buttonGroupROTATE_; }
    const FPButtonGroup& buttonGroupSTRETCH() const { return buttonGroupSTRETCH_; }
    const FPButtonGroup& buttonGroupSPLIT() const { return buttonGroupSPLIT_; }
    const FPButtonGroup& buttonGroupROOMLABELMOVE() const { return buttonGroupROOMLABELMOVE_; }
    const FPButtonGroup& buttonGroupVISIBILITY() const { return buttonGroupVISIBILITY_; }
    const FPButtonGroup& buttonGroupDELETE() const { return buttonGroupDELETE_; }
    const FPButtonGroup& buttonGroupTHICKNESS() const { return buttonGroupTHICKNESS_; }
    const FPButtonGroup& buttonGroupCOLOUR() const { return buttonGroupCOLOUR_; }
    const FPButtonGroup& buttonGroupFLIPHORIZONTAL() const { return buttonGroupFLIPHORIZONTAL_; }
    const FPButtonGroup& buttonGroupFLIPVERTICAL() const { return buttonGroupFLIPVERTICAL_; }
    const FPButtonGroup& buttonGroupSNAP() const { return buttonGroupSNAP_; }
    const FPButtonGroup& buttonGroupTEXT() const { return buttonGroupTEXT_; }
    const FPButtonGroup& buttonGroupEXPORT() const { return buttonGroupEXPORT_; }
    const FPButtonGroup& buttonGroupFLOORSELECTION() const { return buttonGroupFLOORSELECTION_; }
    const FPButtonGroup& buttonGroupFLOORINFO() const { return buttonGroupFLOORINFO_; }
    const FPButtonGroup& buttonGroupHINTLABEL() const { return buttonGroupHINTLABEL_; }
    const FPButtonGroup& buttonGroupEnablesUndoRedo() const { return buttonGroupEnablesUndoRedo_; }
    const FPButtonGroup& buttonGroupDisablesUndoRedo() const { return buttonGroupDisablesUndoRedo_; }

private:
    // An item took a button of its menu away or offered it again since its menu was last laid out.
    bool itemMenuNeedsDistributing_ = false;
    void buildTrees(const std::optional<KTPlistDictionary>& buttonsData);
    void buildGroups();
    std::vector<std::shared_ptr<FPButton>> buttonsInOrderAdded() const;

    FPButtonSceneInterface* parentDesignScene_ = nullptr;
    std::shared_ptr<FPButton> masterButton_;
    std::shared_ptr<FPButton> masterFloorEditButton_;
    std::shared_ptr<FPButton> masterUndoRedo_;
    double globalMaskAlpha_ = 0;
    std::unique_ptr<KTPath> globalMaskAlphaPath_;
    std::unique_ptr<KTVerts> globalMaskVerts_;
    FPButton* cachedHomeMasterButton_ = nullptr;
    FPButton* cachedRoomEditMasterButton_ = nullptr;
    FPButton* cachedFitoutEditMasterButton_ = nullptr;
    FPButton* cachedOpeningEditMasterButton_ = nullptr;
    FPButton* cachedFreedrawShapeBoxEditMasterButton_ = nullptr;
    FPButton* cachedFreedrawShapeCircleEditMasterButton_ = nullptr;
    FPButton* cachedFreedrawLineEditMasterButton_ = nullptr;
    FPButton* cachedFreedrawTextEditMasterButton_ = nullptr;
    FPButton* cachedSketchEditMasterButton_ = nullptr;
    FPButtonGroup buttonGroupCOPY_{this};
    FPButtonGroup buttonGroupROTATE_{this};
    FPButtonGroup buttonGroupSTRETCH_{this};
    FPButtonGroup buttonGroupSPLIT_{this};
    FPButtonGroup buttonGroupROOMLABELMOVE_{this};
    FPButtonGroup buttonGroupVISIBILITY_{this};
    FPButtonGroup buttonGroupDELETE_{this};
    FPButtonGroup buttonGroupTHICKNESS_{this};
    FPButtonGroup buttonGroupCOLOUR_{this};
    FPButtonGroup buttonGroupFLIPHORIZONTAL_{this};
    FPButtonGroup buttonGroupFLIPVERTICAL_{this};
    FPButtonGroup buttonGroupSNAP_{this};
    FPButtonGroup buttonGroupTEXT_{this};
    FPButtonGroup buttonGroupEXPORT_{this};
    FPButtonGroup buttonGroupFLOORSELECTION_{this};
    FPButtonGroup buttonGroupFLOORINFO_{this};
    FPButtonGroup buttonGroupHINTLABEL_{this};
    FPButtonGroup buttonGroupEnablesUndoRedo_{this};
    FPButtonGroup buttonGroupDisablesUndoRedo_{this};
};
