#pragma once

#include "controls/KTNodeManagerNode.hpp"
#include "library/base/CGTypes.hpp"
#include "rendering/SHAttributedString.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPBlock;
class FPExportJob;
class FPFloor;
class KTLabelTTF;
class KTSprite;
class SHRenderTarget;

// What the export page needs of the editor that opened it: the plan, the picture of a floor's
// page, and the answers to "Back" and to a finished export.
class FPExportNodeDelegate {
public:
    virtual ~FPExportNodeDelegate() = default;
    virtual FPBlock& exportBlock() = 0;
    // The base floor's page, or none when the floor has nothing to export.
    virtual std::unique_ptr<SHRenderTarget> exportBaseFloorToRenderTexture(FPFloor* floor) = 0;
    virtual void exportNodeTappedBack() = 0;
    virtual void exportNodeCompletedExportingWithFileURLs(const std::vector<std::string>& files) {}
};

// The export page: a white page over the editor with the logo and "Please wait while your project
// is exported...". A moment after it shows it makes one page per exported floor, one page a frame,
// saying "Exporting page N of M..." as it goes, into the workspace folder "ExportWorkspace" of the
// documents folder; then it shows the outcome with "Share Again" and "Back" and offers the files
// on the share sheet: "Save a Copy...", "Open", "Show in Folder" and, with a print system,
// "Print".
//
// The editor owns the page and the page holds the editor weakly: a page outliving its editor does
// nothing more.
class FPExportNode : public KTNodeManagerNode, public std::enable_shared_from_this<FPExportNode> {
public:
    static constexpr double kStartDelay = 0.35;
    static constexpr double kFadeDuration = 0.3;
    static constexpr const char* kLoadingMessage = "Please wait while your project is exported...";
    static constexpr const char* kShareLabelText = "Share Again";
    static constexpr const char* kBackLabelText = "Back";

    FPExportNode(std::weak_ptr<FPExportNodeDelegate> designScene, bool autosharingMode);
    ~FPExportNode() override;

    // Counts the page's time; the first time it has existed for more than kStartDelay the export
    // begins, and every later frame makes one page until the export is done.
    void update(double deltaSeconds) override;
    // Empties the workspace and starts the export; the pages follow in the frames after.
    void doExport();
    // Makes the next page; after the last, shows the outcome.
    void exportNextPage();
    // "Share Again" opens the share sheet, "Back" asks the editor to close the page.
    void tapAtScreenPoint(CGPoint point);

    void fadeIn();
    void fadeOutAndDestroySprite(bool destroy);
    void repositionElements();
    void repositionTopNodes();
    void updateDisplayedTopNodes(std::vector<std::shared_ptr<KTNode>> nodes);
    void updateFinishedMessageLabelWithMessage(const SHAttributedString& message);
    void updateFinishedMessageLabelWithSuccessMessage(const std::string& success, const std::string& warning);
    void updateFinishedMessageLabelWithErrorMessage(const std::string& error);
    // The photo library the phone saves to has no counterpart here: no warning is ever given.
    std::string warningMessageForSuccessfulExport() const { return {}; }

    // The workspace folder in the documents folder, or none when it has no place.
    static std::optional<std::string> exportWorkspacePath();

    // The share sheet with the files (nothing without files).
    void presentShareViewController();
    // "Save a Copy...": asks where, then copies the files there (several pages are numbered after
    // the chosen name).
    void saveCopyOfSharedFiles();

    // ---- Accessors --------------------------------------------------------------------------
    bool showing() const { return showing_; }
    bool autosharingMode() const { return autosharingMode_; }
    bool exportHasBegun() const { return exportHasBegun_; }
    bool exportHasCompleted() const { return exportHasCompleted_; }
    const std::vector<std::string>& sharableActivityItems() const { return sharableActivityItems_; }
    const std::vector<std::shared_ptr<KTNode>>& currentTopNodes() const { return currentTopNodes_; }
    KTLabelTTF& loadingMessageLabel() const { return *loadingMessageLabel_; }
    KTLabelTTF& finishedMessageLabel() const { return *finishedMessageLabel_; }
    KTLabelTTF& shareLabel() const { return *shareLabel_; }
    KTLabelTTF& backLabel() const { return *backLabel_; }

private:
    void updateLoadingMessage(const std::string& text);
    void finishExport();

    bool showing_ = false;
    bool autosharingMode_ = false;
    bool exportHasBegun_ = false;
    bool exportHasCompleted_ = false;
    std::weak_ptr<FPExportNodeDelegate> designScene_;
    std::vector<std::string> sharableActivityItems_;
    std::vector<std::shared_ptr<KTNode>> currentTopNodes_;
    std::shared_ptr<KTSprite> whiteFillSprite_;
    std::shared_ptr<KTSprite> logoSprite_;
    std::shared_ptr<KTLabelTTF> loadingMessageLabel_;
    std::shared_ptr<KTLabelTTF> finishedMessageLabel_;
    std::shared_ptr<KTLabelTTF> shareLabel_;
    std::shared_ptr<KTLabelTTF> backLabel_;
    std::unique_ptr<FPExportJob> job_;
};
