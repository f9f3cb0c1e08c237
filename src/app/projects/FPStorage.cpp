/*
 * Keeps the project list file and a counter file in the documents folder, and carries out each
 * project operation as read the list, change it, write it back. Identifiers come from the
 * persistent counter and are skipped while a record or any file already uses them. New,
 * duplicated, imported and adopted projects go to the front of the list, and writing a project's
 * record moves it there too, so the list runs from the most recently created or written. The
 * menu-selected project's plan is loaded and saved through AppManager.
 */
#include "app/projects/FPStorage.hpp"

#include "app/AppManager.hpp"
#include "app/projects/FPProject.hpp"
#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPItemFactory.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProjectsFilename = "Projects.plist";
constexpr const char* kUserDataFilename = "UserData.plist";
constexpr const char* kAllProjectsKey = "AllProjects";
constexpr const char* kAppIncrementerKey = "AppIncrementer";
// Stripped from a plan file's name to recover its identifier: "abc_block.plist" gives "abc".
constexpr std::string_view kPlanFileSuffix = "_block.plist";

// The list's records; a list file whose "AllProjects" is missing or is not an array holds none.
KTPlistArray& recordsOf(KTPlistDictionary& list)
{
    // Replaces a missing or wrongly typed value in place with an empty array, so the dereference
    // below always finds an array.
    if (!list.array(kAllProjectsKey))
        list.set(kAllProjectsKey, KTPlistValue(KTPlistArray()));
    return *list.array(kAllProjectsKey);
}

// The position of the first record with the identifier, or -1.
std::ptrdiff_t indexOfRecord(const KTPlistArray& records, const std::string& projectID)
{
    // Records that are not dictionaries, or lack an identifier, never match: an empty optional
    // never equals a string.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (const KTPlistDictionary* record = records[i].asDictionary())
            if (FPProject::projectIDFromProjectDictionary(*record) == projectID)
                return static_cast<std::ptrdiff_t>(i);
    return -1;
}

} // namespace

std::optional<KTPlistDictionary> FPStorage::readProjectList()
{
    return KTStorage::readPlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, true);
}

void FPStorage::insertRecordAtFront(KTPlistDictionary& list, const FPProject& project)
{
    KTPlistArray& records = recordsOf(list);
    // Index 0 puts the record first.
    records.insert(records.begin(), KTPlistValue(project.dictionaryCopy()));
}

std::int64_t FPStorage::readAndIncrementAppIncrementer()
{
    // An unreadable counter file starts over from an empty one rather than stopping project
    // creation for good; identifiers stay unique because each is checked against the list.
    KTPlistDictionary userData =
        KTStorage::readPlistWithFilename(kUserDataFilename, KTStorageDirectoryDocuments, true).value_or(KTPlistDictionary());
    // A missing counter starts at 0; the next value is written back before returning, so a value
    // whose identifier is later rejected is not handed out again.
    std::int64_t value = KTStorage::loadIntegerFromDictionary(&userData, kAppIncrementerKey, 0);
    KTStorage::saveInteger(value + 1, userData, kAppIncrementerKey);
    KTStorage::writePlistWithFilename(kUserDataFilename, KTStorageDirectoryDocuments, userData);
    return value;
}

std::string FPStorage::generateNewUniqueProjectID()
{
    while (true) {
        // Each try takes a fresh counter value; the loop ends with an identifier that is neither
        // in the list nor the prefix of any file in the documents folder.
        std::string projectID = "tessaly_id_" + std::to_string(readAndIncrementAppIncrementer());
        if (!doesProjectIDExist(projectID) && !doProjectFilesExist(projectID))
            return projectID;
    }
}

bool FPStorage::doesProjectIDExist(const std::string& projectID)
{
    auto list = readProjectList();
    // An unreadable list counts every identifier as free.
    if (!list)
        return false;
    const KTPlistArray* records = list->array(kAllProjectsKey);
    return records && indexOfRecord(*records, projectID) >= 0;
}

bool FPStorage::doProjectFilesExist(const std::string& projectID)
{
    auto folder = KTStorage::pathOfDirectory(KTStorageDirectoryDocuments);
    if (!folder)
        return false;
    // The underscore keeps one identifier from matching a longer one: "x_1_" matches
    // "x_1_block.plist" but not "x_12_block.plist".
    const std::string prefix = projectID + "_";
    std::error_code error;
    // A folder that cannot be listed, or an error while listing, ends the search with false.
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(prefix, 0) == 0)
            return true;
    return false;
}

std::vector<std::shared_ptr<FPProject>> FPStorage::readAndInitAllProjects()
{
    std::vector<std::shared_ptr<FPProject>> projects;
    auto list = readProjectList();
    const KTPlistArray* records = list ? list->array(kAllProjectsKey) : nullptr;
    if (!records)
        return projects;
    for (const KTPlistValue& value : *records) {
        const KTPlistDictionary* record = value.asDictionary();
        // A record without an identifier names no files and cannot be opened; it stays in the
        // list file untouched, but is not shown.
        if (!record || !FPProject::projectIDFromProjectDictionary(*record)) {
            KTLog::print("WARNING: Skipping a project record without a ProjectID in Projects.plist.\n");
            continue;
        }
        projects.push_back(std::make_shared<FPProject>(*record));
    }
    return projects;
}

std::shared_ptr<FPProject> FPStorage::createSaveSelectNewProjectWithName(const std::string& name)
{
    auto project = std::make_shared<FPProject>(generateNewUniqueProjectID(), name);
    // Selected before the list is read, so the project is answered and selected even when the list
    // cannot be read and it gets no record.
    AppManager::sharedInstance().setMenuSelectedProject(project);
    if (auto list = readProjectList()) {
        insertRecordAtFront(*list, *project);
        KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    }
    return project;
}

std::shared_ptr<FPProject> FPStorage::createSaveNewProjectAsDuplicateOfProject(const FPProject& source)
{
    // Unlike createSaveSelectNewProjectWithName, the duplicate is not selected.
    auto project = std::make_shared<FPProject>(generateNewUniqueProjectID(), source);
    if (auto list = readProjectList()) {
        insertRecordAtFront(*list, *project);
        KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    }
    return project;
}

std::vector<std::shared_ptr<FPProject>> FPStorage::adoptStrayPlanFiles()
{
    std::vector<std::shared_ptr<FPProject>> adopted;
    auto folder = KTStorage::pathOfDirectory(KTStorageDirectoryDocuments);
    auto list = readProjectList();
    if (!folder || !list)
        return adopted;
    std::vector<std::string> planFiles;
    std::error_code error;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A name must be longer than the suffix, so a file named just "_block.plist" is never
        // taken as a plan with an empty identifier.
        if (name.size() > kPlanFileSuffix.size() && name.ends_with(kPlanFileSuffix) && it->is_regular_file(error))
            planFiles.push_back(name);
    }
    // Sorted so the result does not depend on directory order; since each adoption goes to the
    // front, the last name in sort order ends up first.
    std::sort(planFiles.begin(), planFiles.end());
    for (const std::string& name : planFiles) {
        const std::string projectID = name.substr(0, name.size() - kPlanFileSuffix.size());
        // Checked against the list being built, which also holds the records adopted earlier in
        // this loop.
        if (indexOfRecord(recordsOf(*list), projectID) >= 0)
            continue;
        auto plan = KTStorage::readPlistAtFilePath(*folder + "/" + name);
        if (!plan)
            continue;
        // A file named by the library's own numbered identifiers has no title and becomes
        // "Recovered Plan".
        const std::string title = planTitleOfPath(name);
        auto project = std::make_shared<FPProject>(
            FPProject::recordOfExistingFiles(projectID, title.empty() ? "Recovered Plan" : title, *plan));
        insertRecordAtFront(*list, *project);
        KTLog::print("Adopted the plan file " + name + " as the project '" + project->projectName() + "'.\n");
        adopted.push_back(std::move(project));
    }
    // The list is written once, and only when something was adopted.
    if (!adopted.empty())
        KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    return adopted;
}

std::shared_ptr<FPProject> FPStorage::createSaveNewProjectFromPlanFileAtPath(const std::string& path)
{
    auto plan = KTStorage::readPlistAtFilePath(path);
    if (!plan)
        return nullptr;
    const std::string title = planTitleOfPath(path);
    auto project = std::make_shared<FPProject>(generateNewUniqueProjectID(), title.empty() ? "Imported Plan" : title,
                                               *plan, fs::absolute(path).parent_path().string());
    if (auto list = readProjectList()) {
        insertRecordAtFront(*list, *project);
        KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    }
    return project;
}

std::string FPStorage::planTitleOfPath(const std::string& path)
{
    std::string stem = fs::path(path).stem().string();
    // Example: "/x/Garden_block.plist" has the stem "Garden_block", trimmed to "Garden"; 6 is the
    // length of "_block".
    if (stem.ends_with("_block"))
        stem.resize(stem.size() - 6);
    // The library's own files are named by number, not by anyone: those have no title.
    return stem.rfind("tessaly_id_", 0) == 0 ? std::string() : stem;
}

void FPStorage::writeProjectToFile(const FPProject& project)
{
    auto list = readProjectList();
    if (!list)
        return;
    KTPlistArray& records = recordsOf(*list);
    auto index = indexOfRecord(records, project.projectID());
    // Only a listed project is written; an unknown identifier is ignored, never added.
    if (index < 0)
        return;
    // Erase then insert moves the record to the front with the project's current fields.
    records.erase(records.begin() + index);
    insertRecordAtFront(*list, project);
    KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
}

std::optional<KTDesktop::Removal> FPStorage::deleteProjectAndAssociatedFiles(FPProject& project)
{
    auto list = readProjectList();
    if (!list)
        return std::nullopt;
    KTPlistArray& records = recordsOf(*list);
    auto index = indexOfRecord(records, project.projectID());
    if (index < 0)
        return std::nullopt;
    // Files go before the record: when the plan file stays, the record stays too and the project
    // is still listed.
    const KTDesktop::Removal removal = project.deleteAllAssociatedFiles();
    if (removal == KTDesktop::Removal::failed)
        return removal;
    records.erase(records.begin() + index);
    KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    return removal;
}

std::optional<KTPlistDictionary> FPStorage::loadMenuSelectedProjectBlockDictionary()
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    if (!project) {
        KTLog::print("WARNING: No menu selected project exits - cannot load the block dictionary.");
        return std::nullopt;
    }
    // None also when the selected project's plan file cannot be read.
    return KTStorage::readPlistWithFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments);
}

bool FPStorage::saveMenuSelectedProjectBlockWithDictionary(const KTPlistDictionary& dictionary)
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    if (!project) {
        KTLog::print("WARNING: No menu selected project exits - cannot save the block dictionary.");
        return false;
    }
    // The date is taken and the record rewritten before the plan is written, so the record is
    // redated whatever the plan write answers.
    project->projectWasModified();
    writeProjectToFile(*project);
    // The plan is what matters: the list only dates it.
    return KTStorage::writePlistWithFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments, dictionary);
}

std::shared_ptr<FPPolygon> FPStorage::loadFPObjectFromDictionary(const KTPlistDictionary* dictionary,
                                                                 FPFloor* parentFloor)
{
    // Hands the dictionary and parent floor straight to FPItemFactory.
    return FPItemFactory::loadFPObjectFromDictionary(dictionary, parentFloor);
}
