/*
 * A full-screen page that runs an export over several frames and then offers the result. A white
 * fill sits at z 0, and above it a stack of top nodes: the logo, the loading or finished message,
 * and the share and back choices. The stack is placed again down the middle whenever a label's
 * text changes. After kStartDelay the update loop starts an FPExportJob on the editor's block and
 * writes one page per frame, updating the progress text. When the job finishes, finishExport shows
 * the outcome, hands the sharable paths to the editor and, in autosharing mode, opens an action
 * sheet that saves copies of the files or opens, shows or prints them through FPShareServices.
 */
#include "export/FPExportNode.hpp"

#include "controls/FPPopupManager.hpp"
#include "controls/KTLabelTTF.hpp"
#include "controls/KTSprite.hpp"
#include "export/FPExportJob.hpp"
#include "export/FPExportPage.hpp"
#include "export/FPShareServices.hpp"
#include "library/base/KTLog.hpp"
#include "library/geometry/KTUtilities.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPUtilities.hpp"
#include "rendering/KTScenicUtilities.hpp"
#include "rendering/SHDirector.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr double kMessageTextSize = 36;
constexpr double kChoiceTextSize = 48;
constexpr double kMessagePadding = 20;
// Space between the stacked top nodes, given in iPad points and converted through
// universalSizeFromiPadSize like every size here.
constexpr double kTopNodeSpacing = 90;
// The fill lies beneath every top node, since those take z from 1 upward.
constexpr int kWhiteFillZ = 0;
// A saved copy is read whole before it is written; no page of ours comes near this.
constexpr std::size_t kLargestCopiedFile = std::size_t(1) << 30;

const SHColour kWarningColour{0.8, 0.3, 0.0, 1.0};
const SHColour kErrorColour{0.8, 0.3, 0.3, 1.0};

// Centre-aligned text built from runs, so one message can mix colours.
SHAttributedString messageText(std::vector<SHTextRun> runs)
{
    SHAttributedString text;
    text.runs = std::move(runs);
    text.alignment = SHTextAlignment::Center;
    return text;
}

SHTextRun messageRun(const std::string& text, SHColour colour)
{
    return {text, FPUtilities::TTFFontName(), FPUtilities::universalSizeFromiPadSize(kMessageTextSize), colour, false};
}

CGSize messagePadding()
{
    const double padding = FPUtilities::universalSizeFromiPadSize(kMessagePadding);
    return {padding, padding};
}

// Message labels wrap at universalTextWrapSize and are padded equally on both axes.
std::shared_ptr<KTLabelTTF> messageLabel(const std::string& text)
{
    return std::make_shared<KTLabelTTF>(messageText({messageRun(text, SHColour::black())}),
                                        FPUtilities::universalTextWrapSize(), messagePadding());
}

// Choice labels are made from plain text with no wrap size or padding, unlike message labels.
std::shared_ptr<KTLabelTTF> choiceLabel(const std::string& text)
{
    return std::make_shared<KTLabelTTF>(text, FPUtilities::TTFFontName(),
                                        FPUtilities::universalSizeFromiPadSize(kChoiceTextSize), SHColour::black());
}

// Where the copy of the file at index i of n goes, for the path the person chose: one file goes
// exactly there; several are numbered after it ("Plan 1.png", "Plan 2.png"...), each keeping its
// own extension.
std::string copyPathForChosenPath(const std::string& chosen, const std::string& source, std::size_t index,
                                  std::size_t count)
{
    fs::path target(chosen);
    const std::string extension = fs::path(source).extension().string();
    if (count == 1) {
        // With one file, a chosen name without an extension takes the source's: "/x/Plan" for a
        // PDF becomes "/x/Plan.pdf". An extension the person typed is kept as given.
        if (target.extension().empty())
            target += extension;
        return target.string();
    }
    // With several files the chosen extension is dropped: "/x/Plan.png" for the first of two
    // sources gives "/x/Plan 1.png", numbering from 1.
    fs::path stem = target.parent_path() / target.stem();
    return stem.string() + " " + std::to_string(index + 1) + extension;
}

} // namespace

// The page starts fully transparent (alpha 0) until fadeIn and shows the logo and loading message.
// The finished label and the choices are made now but shown only after the export.
FPExportNode::FPExportNode(std::weak_ptr<FPExportNodeDelegate> designScene, bool autosharingMode)
    : KTNodeManagerNode(std::make_shared<KTNodeManager>()), autosharingMode_(autosharingMode),
      designScene_(std::move(designScene))
{
    whiteFillSprite_ = std::make_shared<KTSprite>("pixelWhite.png");
    ktNodeManager().addKTNode(whiteFillSprite_, kWhiteFillZ);
    logoSprite_ = std::make_shared<KTSprite>(FPUtilities::logoFilename());
    logoSprite_->setScale(1);
    loadingMessageLabel_ = messageLabel(kLoadingMessage);
    finishedMessageLabel_ = messageLabel("...");
    shareLabel_ = choiceLabel(kShareLabelText);
    backLabel_ = choiceLabel(kBackLabelText);
    setAlpha(0);
    updateDisplayedTopNodes({logoSprite_, loadingMessageLabel_});
    repositionElements();
}

FPExportNode::~FPExportNode() = default;

// ---- The export ----------------------------------------------------------------------------------

void FPExportNode::update(double deltaSeconds)
{
    // The base update runs first so that timeInExistance advances. The export starts only after
    // the page has existed longer than kStartDelay, and from then on one page is made per frame
    // until the export completes.
    KTNodeManagerNode::update(deltaSeconds);
    if (!exportHasBegun_) {
        if (timeInExistance() > kStartDelay)
            doExport();
        return;
    }
    if (job_ && !exportHasCompleted_)
        exportNextPage();
}

void FPExportNode::doExport()
{
    if (exportHasBegun_)
        return;
    // Set before anything can fail, so neither a second call nor the next frame starts another
    // export.
    exportHasBegun_ = true;
    auto scene = designScene_.lock();
    const auto workspace = exportWorkspacePath();
    // Without the editor or a documents folder no job is made, so finishExport shows this message
    // and offers nothing to share.
    if (!scene || !workspace) {
        sharableActivityItems_.clear();
        updateFinishedMessageLabelWithErrorMessage("Export failed. The documents folder has no place for the export.");
        finishExport();
        return;
    }
    FPBlock& block = scene->exportBlock();
    std::weak_ptr<FPExportNodeDelegate> weakScene = designScene_;
    // Holds the editor weakly so the job does not keep it alive; once the editor has gone, every
    // page comes back empty.
    auto makePage = [weakScene](FPFloor& baseFloor) -> std::shared_ptr<SHImage> {
        auto owner = weakScene.lock();
        if (!owner)
            return nullptr;
        auto target = owner->exportBaseFloorToRenderTexture(&baseFloor);
        return target ? target->newImage() : nullptr;
    };
    // The workspace folder belongs to the export and is removed whole before the first page.
    job_ = std::make_unique<FPExportJob>(block, block.exportOptions(), *workspace, FPExportJob::Folder::emptiedWhole,
                                         makePage);
    // Lets the job tell an empty floor from a page whose picture could not be made. The block is
    // captured by reference, which the job already requires to outlive it.
    job_->setFloorHasPage([&block](FPFloor& baseFloor) {
        return !FPExportPage::floorsToExportForBaseFloor(block, &baseFloor, block.exportOptions().showSketches()).empty();
    });
    // The result goes unchecked because a failed begin leaves the job finished, which the next
    // test catches.
    job_->begin();
    if (job_->isFinished()) {
        finishExport();
        return;
    }
    // The count includes floors that will make no page, since every floor uses up a number.
    updateLoadingMessage("Exporting page 1 of " + std::to_string(job_->numberOfPages()) + "...");
}

void FPExportNode::exportNextPage()
{
    if (!job_ || exportHasCompleted_)
        return;
    // The editor that makes the pages has gone: nothing more can be made.
    if (designScene_.expired()) {
        // The job is dropped first, so finishExport shows only this message and shares nothing.
        job_.reset();
        updateFinishedMessageLabelWithErrorMessage("Export failed.");
        finishExport();
        return;
    }
    job_->exportNextPage();
    if (job_->isFinished()) {
        finishExport();
        return;
    }
    // nextPageNumber is the page the following frame will make.
    updateLoadingMessage("Exporting page " + std::to_string(job_->nextPageNumber()) + " of " +
                         std::to_string(job_->numberOfPages()) + "...");
}

void FPExportNode::updateLoadingMessage(const std::string& text)
{
    loadingMessageLabel_->updateAttributedString(messageText({messageRun(text, SHColour::black())}),
                                                 FPUtilities::universalTextWrapSize(), messagePadding());
    repositionTopNodes();
    SHDirector::setNeedsRedraw();
}

void FPExportNode::finishExport()
{
    if (job_) {
        // Copied before the job is dropped; the list may be empty.
        sharableActivityItems_ = job_->sharableFiles();
        if (job_->succeeded()) {
            // A page that failed while others were written is named after the success.
            std::string warning = warningMessageForSuccessfulExport();
            if (!job_->problem().empty())
                warning = job_->problem() + (warning.empty() ? "" : " " + warning);
            updateFinishedMessageLabelWithSuccessMessage(job_->outcomeMessage(), warning);
        } else {
            // The failure text is the outcome followed by the job's reason.
            updateFinishedMessageLabelWithErrorMessage(job_->outcomeMessage() + " " + job_->problem());
        }
        job_.reset();
    }
    // Set on every path so that update stops asking for pages.
    exportHasCompleted_ = true;
    // In autosharing mode the share sheet opens at once when there are files, and the share choice
    // stays on screen so the sheet can be opened again.
    if (autosharingMode_ && !sharableActivityItems_.empty()) {
        updateDisplayedTopNodes({logoSprite_, finishedMessageLabel_, shareLabel_, backLabel_});
        presentShareViewController();
    } else if (autosharingMode_) {
        // Nothing to share: only the way back.
        updateDisplayedTopNodes({logoSprite_, finishedMessageLabel_, backLabel_});
    } else {
        updateDisplayedTopNodes({logoSprite_, finishedMessageLabel_});
    }
    // The editor is told of the outcome even when the list is empty.
    if (auto scene = designScene_.lock())
        scene->exportNodeCompletedExportingWithFileURLs(sharableActivityItems_);
    SHDirector::setNeedsRedraw();
}

void FPExportNode::tapAtScreenPoint(CGPoint point)
{
    // The first displayed node for which the test holds takes the tap. A tap on the logo or a
    // message still ends the search and does nothing.
    for (const auto& node : currentTopNodes_) {
        if (!KTScenicUtilities::node(*node->node(), point))
            continue;
        if (node == shareLabel_) {
            presentShareViewController();
        } else if (node == backLabel_) {
            if (auto scene = designScene_.lock())
                scene->exportNodeTappedBack();
        }
        return;
    }
}

// ---- Showing -------------------------------------------------------------------------------------

void FPExportNode::fadeIn()
{
    // Lays the page out for the current window before it becomes visible.
    repositionElements();
    showing_ = true;
    premade_fadeToAlpha(1, kFadeDuration, KTPathPlaybackLinear, KTPathFinishedActionRemove);
}

void FPExportNode::fadeOutAndDestroySprite(bool destroy)
{
    showing_ = false;
    // destroy decides whether the node is destroyed or only removed when the fade ends.
    premade_fadeToAlpha(0, kFadeDuration, KTPathPlaybackLinear,
                        destroy ? KTPathFinishedActionDestroyNode : KTPathFinishedActionRemove);
}

void FPExportNode::repositionElements()
{
    // The white fill is scaled to cover the whole screen and centred on it.
    whiteFillSprite_->premade_scaleToFullScreen();
    whiteFillSprite_->setAnchorPoint({0.5, 0.5});
    whiteFillSprite_->setPosition(KTUtilities::positionOfNormalisedScreenX(0.5, 0.5));
    repositionTopNodes();
}

void FPExportNode::repositionTopNodes()
{
    // Stacks whichever nodes are shown down the middle of the window, with spacing and padding
    // scaled from iPad sizes.
    KTScenicUtilities::stackKTNodesDownTheMiddle(currentTopNodes_, SHDirector::sharedDirector().winSize(),
                                                 FPUtilities::universalSizeFromiPadSize(kTopNodeSpacing),
                                                 FPUtilities::universalSizeFromiPadSize(kMessagePadding));
}

void FPExportNode::updateDisplayedTopNodes(std::vector<std::shared_ptr<KTNode>> nodes)
{
    // The old nodes are removed from the manager first, so any node missing from the new list
    // disappears.
    for (const auto& node : currentTopNodes_)
        ktNodeManager().removeKTNode(node.get());
    currentTopNodes_ = std::move(nodes);
    // z counts up from 1 in list order, so later nodes lie above earlier ones and all of them lie
    // above the white fill.
    int z = 1;
    for (const auto& node : currentTopNodes_)
        ktNodeManager().addKTNode(node, z++);
    repositionTopNodes();
}

// ---- Messages ------------------------------------------------------------------------------------

void FPExportNode::updateFinishedMessageLabelWithMessage(const SHAttributedString& message)
{
    finishedMessageLabel_->updateAttributedString(message, FPUtilities::universalTextWrapSize(), messagePadding());
    repositionTopNodes();
}

void FPExportNode::updateFinishedMessageLabelWithSuccessMessage(const std::string& success, const std::string& warning)
{
    std::vector<SHTextRun> runs{messageRun(success, SHColour::black())};
    // The warning follows the success text on the same label, one space apart, in the warning
    // colour.
    if (!warning.empty())
        runs.push_back(messageRun(" " + warning, kWarningColour));
    updateFinishedMessageLabelWithMessage(messageText(std::move(runs)));
}

void FPExportNode::updateFinishedMessageLabelWithErrorMessage(const std::string& error)
{
    updateFinishedMessageLabelWithMessage(messageText({messageRun(error, kErrorColour)}));
}

std::optional<std::string> FPExportNode::exportWorkspacePath()
{
    // None when the platform gives no documents folder; otherwise the workspace is its
    // ExportWorkspace subfolder.
    auto documents = KTStorage::pathOfDirectory(KTStorageDirectoryDocuments);
    if (!documents)
        return std::nullopt;
    return (fs::path(*documents) / FPExportJob::exportWorkspaceSubdirectory()).string();
}

// ---- Sharing -------------------------------------------------------------------------------------

void FPExportNode::presentShareViewController()
{
    // With nothing to share, no sheet is shown.
    if (sharableActivityItems_.empty())
        return;
    SHNode* source = SHDirector::sharedDirector().runningScene().get();
    const std::size_t count = sharableActivityItems_.size();
    // One file is titled by its file name, several by their count, for example "3 pages".
    const std::string title = count == 1 ? fs::path(sharableActivityItems_.front()).filename().string()
                                         : std::to_string(count) + " pages";
    auto popup = FPPopupManager::alertControllerWithTitle(title, "", FPPopupStyleActionSheet, source);
    if (!popup)
        return;
    // The sheet may be answered after the page has gone.
    std::weak_ptr<FPExportNode> weakPage = weak_from_this();
    // Copied so that each action works on the files shared when the sheet was shown, even after
    // the page is gone.
    const std::vector<std::string> files = sharableActivityItems_;
    // Every sharable path is built from the job's one folder, so the first file's folder is the
    // one the failure alert names.
    const std::string folder = fs::path(files.front()).parent_path().string();
    auto failed = [folder](const std::string& what) {
        FPPopupManager::showAlertWithTitle("Cannot " + what, "The desktop did not answer. The files are in '" + folder + "'.");
    };
    popup->addAction({"Save a Copy...", FPPopupActionStyle::Default, [weakPage] {
                          if (auto page = weakPage.lock())
                              page->saveCopyOfSharedFiles();
                      }});
    popup->addAction({"Open", FPPopupActionStyle::Default, [files, failed] {
                          if (!FPShareServices::shared().openFiles(files))
                              failed("Open");
                      }});
    popup->addAction({"Show in Folder", FPPopupActionStyle::Default, [files, failed] {
                          if (!FPShareServices::shared().showFilesInFolder(files))
                              failed("Show in Folder");
                      }});
    // Print is offered only where FPShareServices reports that it can print.
    if (FPShareServices::shared().canPrint())
        popup->addAction({"Print", FPPopupActionStyle::Default, [files, failed] {
                              if (!FPShareServices::shared().printFiles(files))
                                  failed("Print");
                          }});
    popup->addAction({"Cancel", FPPopupActionStyle::Cancel, nullptr});
    const CGSize view = SHDirector::sharedDirector().winSize();
    // Anchors the action sheet one point below the top edge, just left of the middle.
    popup->setPopoverAnchor({view.width / 2 - 1, 1});
    FPPopupManager::presentPopup(popup, *source);
}

void FPExportNode::saveCopyOfSharedFiles()
{
    if (sharableActivityItems_.empty())
        return;
    // The first file's name is offered as the suggestion, and copyPathForChosenPath numbers it
    // when there are several files.
    const std::string suggestedName = fs::path(sharableActivityItems_.front()).filename().string();
    const std::vector<std::string> files = sharableActivityItems_;
    auto copy = [files](const FPShareServices::Answer& answer) {
        // An unavailable chooser shows its reason. Any outcome other than a chosen path, such as a
        // cancel, does nothing.
        if (answer.outcome == FPShareServices::Outcome::unavailable) {
            FPPopupManager::showAlertWithTitle("Cannot Save a Copy", answer.reason);
            return;
        }
        if (answer.outcome != FPShareServices::Outcome::chosen)
            return;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string target = copyPathForChosenPath(answer.path, files[i], i, files.size());
            std::string bytes, error;
            // Each file is read whole, up to kLargestCopiedFile bytes, then written to its target.
            // The first failure ends the loop with an alert, and the copies already written stay.
            if (!KTAtomicFile::read(files[i], bytes, kLargestCopiedFile, &error) ||
                !KTAtomicFile::write(target, bytes, &error)) {
                FPPopupManager::showAlertWithTitle("Cannot Save a Copy", "'" + target + "' could not be written: " + error);
                return;
            }
        }
    };
    FPShareServices::shared().chooseCopyDestination("Save a Copy", suggestedName, copy);
}
