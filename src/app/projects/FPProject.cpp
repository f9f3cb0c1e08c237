/*
 * Keeps one project's record and the files it owns in the documents folder. Each constructor sets
 * the identifier, name and dates, then writes the plan file: empty for a new project, copied from
 * the source's plan for a duplicate, or taken from an outside plan whose sketch pictures are
 * copied in from a folder. New pictures are written by
 * generateUniqueProjectImageNameAndCopySupportingImage, which saves a PNG under the next free
 * numbered name and appends that name to supportingImageFilenames_, where deleteAllAssociatedFiles
 * later finds it. Dates come from one clock shared by every instance. Records round-trip through
 * dictionaryCopy and the dictionary constructor.
 */
#include "app/projects/FPProject.hpp"

#include "app/projects/FPStorage.hpp"
#include "library/base/KTLog.hpp"
#include "library/storage/KTAtomicFile.hpp"
#include "library/storage/KTStorage.hpp"
#include "library/strings/KTStringUtilities.hpp"
#include "plan/FPBlock.hpp"
#include "plan/FPFloor.hpp"
#include "plan/FPSketch.hpp"
#include "rendering/SHImage.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

namespace {

// Keys of a project record: dictionaryCopy writes all five and the dictionary constructor reads
// them back, so renaming one makes records already on disk read that field as missing.
constexpr const char* kProjectIDKey = "ProjectID";
constexpr const char* kProjectNameKey = "ProjectName";
constexpr const char* kSupportingImageFilenamesKey = "SupportingImageFilenames";
constexpr const char* kCreatedDateKey = "CreatedDate";
constexpr const char* kModifiedDateKey = "ModifiedDate";

KTPlistDate systemNow() { return std::chrono::system_clock::now(); }

// Shared by every FPProject; now() reads it at each call, so a clock set with setClock affects
// only dates taken afterwards.
FPProject::Clock currentClock = systemNow;

KTPlistDate now() { return currentClock(); }

// Answers the stored date, or a default-constructed date when the key is missing or holds another
// kind of value.
KTPlistDate dateOrEpoch(const KTPlistDictionary& dictionary, const char* key)
{
    const KTPlistValue* value = dictionary.find(key);
    const KTPlistDate* date = value ? value->asDate() : nullptr;
    return date ? *date : KTPlistDate{};
}

// The path of the picture of that name in the folder; none for a name that is not a plain file
// name (a plan's names are outside input) or for anything there but a regular file.
std::optional<std::string> pictureInFolder(const std::string& folder, const std::string& name)
{
    // An empty folder would make the path "/name" at the filesystem root, so it is refused along
    // with names that are not plain.
    if (folder.empty() || !KTStorage::isSafeFilename(name)) {
        KTLog::print("WARNING: Refusing the picture name '" + name + "' - it must be a plain name inside its folder.\n");
        return std::nullopt;
    }
    std::string path = folder + "/" + name;
    std::error_code error;
    // symlink_status does not follow links, so a link to a regular file is refused too; a missing
    // file or a failed query also gives a type other than regular.
    if (std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::regular)
        return std::nullopt;
    return path;
}

// Visits the picture name of every sketch of the plan as stored, building floors first, then the
// land and the sketch floor; the visitor answers the name to keep, or none to leave the sketch
// without a picture. Names are read from the dictionary itself: loading the plan would already have
// replaced names of pictures that are not (yet) in the documents folder.
void forEachSketchPictureName(KTPlistDictionary& plan,
                              const std::function<std::optional<std::string>(const std::string&)>& visit)
{
    // Entries of BuildingFloors that are not dictionaries are skipped, as are missing or wrongly
    // typed land and sketch floors.
    std::vector<KTPlistDictionary*> floors;
    if (KTPlistArray* building = plan.array("BuildingFloors"))
        for (KTPlistValue& floor : *building)
            if (KTPlistDictionary* dictionary = floor.asDictionary())
                floors.push_back(dictionary);
    for (const char* key : {"LandFloor", "SketchFloor"})
        if (KTPlistDictionary* floor = plan.dictionary(key))
            floors.push_back(floor);
    for (KTPlistDictionary* floor : floors)
        if (KTPlistArray* sketches = floor->array("Sketches"))
            for (KTPlistValue& value : *sketches) {
                // Sketches that are not dictionaries, or have no string TextureFilename, are not
                // visited and stay as they are.
                KTPlistDictionary* sketch = value.asDictionary();
                const std::string* name = sketch ? sketch->string("TextureFilename") : nullptr;
                if (!name)
                    continue;
                // Changes the caller's dictionary in place; a sketch loses its picture by removing
                // the key rather than by storing an empty name.
                if (auto kept = visit(*name))
                    sketch->set("TextureFilename", KTPlistValue(*kept));
                else
                    sketch->remove("TextureFilename");
            }
}

} // namespace

// A null clock restores systemNow, so currentClock is never null when now() calls it.
void FPProject::setClock(Clock clock) { currentClock = clock ? clock : systemNow; }

// modifiedDate_ is initialised from createdDate_, which is declared before it, so both dates are
// the same instant from one clock read.
FPProject::FPProject(std::string projectID, std::string projectName)
    : projectID_(std::move(projectID)), projectName_(std::move(projectName)), createdDate_(now()),
      modifiedDate_(createdDate_)
{
    createAllAssociatedFiles();
}

FPProject::FPProject(std::string projectID, const FPProject& projectToDuplicate)
    : projectID_(std::move(projectID)),
      projectName_(KTStringUtilities::incrementTrailingNumberInString(projectToDuplicate.projectName())),
      createdDate_(now()), modifiedDate_(createdDate_)
{
    createAllAssociatedFilesByDuplicatingProject(projectToDuplicate);
}

FPProject::FPProject(std::string projectID, std::string projectName, const KTPlistDictionary& plan,
                     const std::string& pictureFolder)
    : projectID_(std::move(projectID)), projectName_(std::move(projectName)), createdDate_(now()),
      modifiedDate_(createdDate_)
{
    createAllAssociatedFilesFromPlan(plan, pictureFolder);
}

// A missing identifier reads as ""; the list reader skips such records before constructing a
// project from them.
FPProject::FPProject(const KTPlistDictionary& dictionary)
    : projectID_(projectIDFromProjectDictionary(dictionary).value_or("")),
      projectName_(KTStorage::loadStringFromDictionary(&dictionary, kProjectNameKey, "")),
      createdDate_(dateOrEpoch(dictionary, kCreatedDateKey)), modifiedDate_(dateOrEpoch(dictionary, kModifiedDateKey))
{
    // Entries that are not strings are dropped, so they never become names that
    // deleteAllAssociatedFiles would trash.
    if (const KTPlistArray* images = dictionary.array(kSupportingImageFilenamesKey))
        for (const KTPlistValue& image : *images)
            if (const std::string* name = image.asString())
                supportingImageFilenames_.push_back(*name);
}

FPProject FPProject::recordOfExistingFiles(const std::string& projectID, const std::string& projectName,
                                           const KTPlistDictionary& plan)
{
    KTPlistDictionary record;
    record.set(kProjectIDKey, KTPlistValue(projectID));
    record.set(kProjectNameKey, KTPlistValue(projectName));
    record.set(kCreatedDateKey, KTPlistValue(now()));
    record.set(kModifiedDateKey, KTPlistValue(now()));
    // Only the identifier's own pictures: deleting the project later must not take another's.
    KTPlistArray images;
    // The underscore ends the identifier: for "abc_7" the prefix is "abc_7_", so
    // "abc_7_image_0.png" counts but "abc_70_image_0.png" does not.
    const std::string prefix = projectID + "_";
    // The visitor changes no name, but forEachSketchPictureName needs a mutable dictionary, so it
    // works on a copy and the caller's plan stays untouched.
    KTPlistDictionary names = plan;
    forEachSketchPictureName(names, [&](const std::string& name) {
        // A picture shared by several sketches is listed once.
        if (name.rfind(prefix, 0) == 0 && KTStorage::isSafeFilename(name) &&
            KTStorage::fileExistsWithFilename(name, KTStorageDirectoryDocuments) &&
            std::find(images.begin(), images.end(), KTPlistValue(name)) == images.end())
            images.emplace_back(name);
        return std::optional<std::string>(name);
    });
    record.set(kSupportingImageFilenamesKey, KTPlistValue(std::move(images)));
    // Built through the dictionary constructor, so the result has exactly the form a record read
    // from the list file would have.
    return FPProject(record);
}

KTPlistDictionary FPProject::dictionaryCopy() const
{
    KTPlistDictionary dictionary;
    dictionary.set(kProjectIDKey, KTPlistValue(projectID_));
    dictionary.set(kProjectNameKey, KTPlistValue(projectName_));
    KTPlistArray images;
    images.reserve(supportingImageFilenames_.size());
    for (const std::string& name : supportingImageFilenames_)
        images.emplace_back(name);
    dictionary.set(kSupportingImageFilenamesKey, KTPlistValue(std::move(images)));
    dictionary.set(kCreatedDateKey, KTPlistValue(createdDate_));
    dictionary.set(kModifiedDateKey, KTPlistValue(modifiedDate_));
    return dictionary;
}

std::optional<std::string> FPProject::projectIDFromProjectDictionary(const KTPlistDictionary& dictionary)
{
    const std::string* projectID = dictionary.string(kProjectIDKey);
    if (!projectID)
        return std::nullopt;
    return *projectID;
}

// With writeToFile, FPStorage moves this project's record to the front of the list; a project not
// in the list is not written.
void FPProject::setProjectName(const std::string& projectName, bool writeToFile)
{
    projectName_ = projectName;
    if (writeToFile)
        FPStorage::writeProjectToFile(*this);
}

// The plan file's name depends on the identifier alone, so renaming a project moves no file.
std::string FPProject::blockPlistFilename() const { return projectID_ + "_block.plist"; }

// Changes only the in-memory date; saveMenuSelectedProjectBlockWithDictionary follows it with
// writeProjectToFile to store it.
void FPProject::projectWasModified() { modifiedDate_ = now(); }

bool FPProject::supportingImageFilenameAlreadyExists(const std::string& filename) const
{
    for (const std::string& name : supportingImageFilenames_)
        if (name == filename)
            return true;
    return false;
}

std::optional<std::string> FPProject::generateUniqueProjectImageNameAndCopySupportingImage(const KTImage& image)
{
    // Encoding comes first, so an image that cannot become a PNG leaves neither a file nor a name
    // behind.
    auto png = image.pngRepresentation();
    if (!png)
        return std::nullopt;
    std::string filename;
    // Tries n = 0, 1, 2, ... against this project's list only: with _image_0 and _image_1
    // recorded, the name is "<id>_image_2.png", and a gap left by a removed name is reused.
    for (long n = 0;; ++n) {
        filename = projectID_ + "_image_" + std::to_string(n) + ".png";
        if (!supportingImageFilenameAlreadyExists(filename))
            break;
    }
    auto path = KTStorage::pathOfFilename(filename, KTStorageDirectoryDocuments);
    if (!path)
        return std::nullopt;
    // Makes sure the documents folder exists before the write.
    KTStorage::createDirectoryAtPath(*KTStorage::pathOfDirectory(KTStorageDirectoryDocuments));
    std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    // On a failed write the name is not recorded, so the list holds only names whose write
    // succeeded.
    if (!KTAtomicFile::write(*path, bytes))
        return std::nullopt;
    supportingImageFilenames_.push_back(filename);
    return filename;
}

KTDesktop::Removal FPProject::deleteAllAssociatedFiles()
{
    // A name without a path in the documents folder counts as failed.
    auto trash = [](const std::string& filename) {
        auto path = KTStorage::pathOfFilename(filename, KTStorageDirectoryDocuments);
        return path ? KTDesktop::moveToTrash(*path) : KTDesktop::Removal::failed;
    };
    const KTDesktop::Removal plan = trash(blockPlistFilename());
    // A plan that stays keeps its pictures beside it.
    if (plan == KTDesktop::Removal::failed)
        return plan;
    // The pictures' results are ignored: the answer reports only the plan file.
    for (const std::string& name : supportingImageFilenames_)
        trash(name);
    return plan;
}

void FPProject::createAllAssociatedFiles()
{
    KTStorage::writePlistWithFilename(blockPlistFilename(), KTStorageDirectoryDocuments, KTPlistDictionary());
}

void FPProject::createAllAssociatedFilesByDuplicatingProject(const FPProject& projectToDuplicate)
{
    // An unreadable source plan gives the duplicate an empty plan instead of stopping
    // construction.
    auto plan = KTStorage::readPlistWithFilename(projectToDuplicate.blockPlistFilename(), KTStorageDirectoryDocuments);
    KTPlistDictionary planDictionary = plan ? std::move(*plan) : KTPlistDictionary();
    // The first write makes the new plan file exist before any picture is copied; the second runs
    // only when sketches were repointed at the copies.
    KTStorage::writePlistWithFilename(blockPlistFilename(), KTStorageDirectoryDocuments, planDictionary);
    if (copySketchImagesIntoDuplicatedPlan(planDictionary))
        KTStorage::writePlistWithFilename(blockPlistFilename(), KTStorageDirectoryDocuments, planDictionary);
}

void FPProject::createAllAssociatedFilesFromPlan(KTPlistDictionary planDictionary, const std::string& pictureFolder)
{
    // Each named picture is loaded from the outside folder and saved as a new numbered image of
    // this project; the sketch takes the new name, or loses its picture when the name is refused,
    // the file cannot be read or the copy cannot be written.
    forEachSketchPictureName(planDictionary, [&](const std::string& name) -> std::optional<std::string> {
        auto path = pictureInFolder(pictureFolder, name);
        auto image = path ? SHImage::imageWithContentsOfFile(*path) : nullptr;
        return image ? generateUniqueProjectImageNameAndCopySupportingImage(*image) : std::nullopt;
    });
    KTStorage::writePlistWithFilename(blockPlistFilename(), KTStorageDirectoryDocuments, planDictionary);
}

bool FPProject::copySketchImagesIntoDuplicatedPlan(KTPlistDictionary& planDictionary)
{
    // The plan is loaded as an FPBlock, so sketches on every floor, empty floors included, are
    // reached through the plan model rather than the raw dictionary.
    FPBlock plan(planDictionary, nullptr);
    std::vector<std::shared_ptr<FPSketch>> sketches;
    for (FPFloor* floor : plan.allFloorsInBlockIncludingEmptyFloors())
        sketches.insert(sketches.end(), floor->sketches().begin(), floor->sketches().end());
    // Without sketches the caller skips its second write, and the plan file keeps what was copied
    // from the source.
    if (sketches.empty())
        return false;

    for (const auto& sketch : sketches) {
        // The source's picture, read afresh from its file (never from the texture cache).
        std::shared_ptr<SHImage> image;
        // The source's pictures live in the same documents folder, so the source's file name
        // resolves there.
        if (const auto& name = sketch->textureFilename())
            if (auto path = KTStorage::pathOfFilename(*name, KTStorageDirectoryDocuments))
                image = SHImage::imageWithContentsOfFile(*path);
        std::optional<std::string> copy;
        if (image)
            copy = generateUniqueProjectImageNameAndCopySupportingImage(*image);
        // Set even when no copy was made, clearing the name, so no sketch of the duplicate still
        // names a file the source owns and may delete.
        sketch->setTextureFilename(copy);
    }
    // The dictionary is rebuilt from the model, so it holds the repointed names in the model's own
    // layout.
    planDictionary = plan.dictionaryCopy();
    return true;
}
