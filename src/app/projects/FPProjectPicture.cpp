/*
 * Finds or draws the preview picture of a project's plan, kept in the private documents folder.
 * upToDatePicturePathOfProject compares the modification times of the plan file and the picture,
 * answers the picture when it is at least as new, and otherwise removes it and draws it again
 * through drawPicture. Each failure on the redraw path ends with no picture file left.
 */
#include "app/projects/FPProjectPicture.hpp"

#include "app/projects/FPProject.hpp"
#include "drawing/FPPlanRenderer.hpp"
#include "export/FPExportPage.hpp"
#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "rendering/SHRenderTarget.hpp"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// None when the file is missing or its time cannot be read, which the caller treats as out of
// date.
std::optional<fs::file_time_type> modificationTime(const std::string& path)
{
    std::error_code error;
    auto time = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return time;
}

// Building floors are searched in their stored order, so the first with rooms is the one drawn;
// land and sketch floors are never considered.
FPFloor* firstBuildingFloorWithRooms(const FPBlock& block)
{
    for (const auto& floor : block.buildingFloors())
        if (!floor->rooms().empty())
            return floor.get();
    return nullptr;
}

// Draws the plan's picture into the file; false when there is nothing to draw or no way to draw.
bool drawPicture(const std::string& planPath, const std::string& picturePath)
{
    auto root = KTPlistXML::readFile(planPath);
    // A plan too large to load has no picture, as it has no editor.
    if (!root || !root->asDictionary() || FPBlock::whyPlanCannotBeLoaded(*root->asDictionary()))
        return false;
    // The parsed root is moved into the block, as it is not read again.
    FPBlock block(std::move(*root->asDictionary()), nullptr);
    FPFloor* floor = firstBuildingFloorWithRooms(block);
    if (!floor)
        return false;
    // Lays out the chosen floor together with the floors floorsToExportForBaseFloor adds to it,
    // sized by kPictureLongSide.
    auto layout = FPExportPage::layoutForFloors(block, FPExportPage::floorsToExportForBaseFloor(block, floor, false),
                                                FPProjectPicture::kPictureLongSide, 1.0);
    if (!layout)
        return false;
    SHRenderTarget target(layout->pixelsWide, layout->pixelsHigh, 1.0);
    if (!target.isValid())
        return false;
    FPPlanRenderer renderer(block);
    // Drawing happens between begin and end, and the file is saved only after end.
    target.begin();
    renderer.drawBaseFloorForExport(*floor, layout->camera(), false, false, false);
    target.end();
    return target.saveToFile(picturePath);
}

} // namespace

std::string FPProjectPicture::pictureFilenameOfProject(const FPProject& project)
{
    return project.projectID() + "_picture.png";
}

std::optional<std::string> FPProjectPicture::upToDatePicturePathOfProject(const FPProject& project)
{
    auto planPath = KTStorage::pathOfFilename(project.blockPlistFilename(), KTStorageDirectoryDocuments);
    auto folder = KTStorage::pathOfDirectory(KTStorageDirectoryPrivateDocuments);
    if (!planPath || !folder)
        return std::nullopt;
    std::string picturePath = *folder + "/" + pictureFilenameOfProject(project);
    auto planTime = modificationTime(*planPath);
    auto pictureTime = modificationTime(picturePath);
    // Equal times count as up to date, so a picture written in the same clock tick as the plan is
    // kept.
    if (planTime && pictureTime && *pictureTime >= *planTime)
        return picturePath;
    // Out of date or never drawn: an old picture must not outlive the plan it showed.
    removePictureOfProject(project);
    // A missing plan file stops here after the old picture is gone; the second removal clears any
    // file a failed draw left.
    if (!planTime || !KTStorage::createDirectoryAtPath(*folder) || !drawPicture(*planPath, picturePath)) {
        removePictureOfProject(project);
        return std::nullopt;
    }
    return picturePath;
}

void FPProjectPicture::removePictureOfProject(const FPProject& project)
{
    if (auto folder = KTStorage::pathOfDirectory(KTStorageDirectoryPrivateDocuments)) {
        std::error_code error;
        fs::remove(*folder + "/" + pictureFilenameOfProject(project), error);
    }
}
