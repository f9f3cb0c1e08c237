/*
 * Keeps the project library in the documents directory: "Projects.plist" holds an "AllProjects"
 * array of project records, and "UserData.plist" holds the counter that numbers new identifiers.
 * Each list operation reads the list with readProjectList, finds a record by identifier with
 * indexOfRecord, edits the array and writes the whole list back. insertRecordAtFront is the only
 * way records are added, so a project that was just created, duplicated or written stands first.
 * New identifiers come from the counter and are retried until none in the list matches. The open
 * project is the AppManager's menu-selected one; saving its plan also moves its record to the
 * front.
 */
#include "app/FPStorage.hpp"

#include "app/AppManager.hpp"
#include "app/FPProject.hpp"
#include "library/base/KTLog.hpp"
#include "library/storage/KTStorage.hpp"
#include "plan/FPItemFactory.hpp"

namespace {

constexpr const char* kProjectsFilename = "Projects.plist";
constexpr const char* kUserDataFilename = "UserData.plist";
// "AllProjects" is the array of records in the list file; "AppIncrementer" is the counter's key in
// the user-data file.
constexpr const char* kAllProjectsKey = "AllProjects";
constexpr const char* kAppIncrementerKey = "AppIncrementer";

// The list's records; a list file whose "AllProjects" is missing or is not an array holds none.
KTPlistArray& recordsOf(KTPlistDictionary& list)
{
    // Puts an empty array in place of a missing or non-array value so callers can always insert or
    // erase; the change reaches disk only if the caller then writes the list.
    if (!list.array(kAllProjectsKey))
        list.set(kAllProjectsKey, KTPlistValue(KTPlistArray()));
    return *list.array(kAllProjectsKey);
}

// The position of the first record with the identifier, or -1.
std::ptrdiff_t indexOfRecord(const KTPlistArray& records, const std::string& projectID)
{
    // A linear scan that skips entries that are not dictionaries and records without an identifier
    // (a missing identifier never equals a string). With duplicate identifiers only the first is
    // found, so writing and deleting touch only that one.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (const KTPlistDictionary* record = records[i].asDictionary())
            if (FPProject::projectIDFromProjectDictionary(*record) == projectID)
                return static_cast<std::ptrdiff_t>(i);
    return -1;
}

} // namespace

std::optional<KTPlistDictionary> FPStorage::readProjectList()
{
    // A missing or unreadable list answers none; every caller then leaves the list file as it is.
    return KTStorage::readPlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, true);
}

void FPStorage::insertRecordAtFront(KTPlistDictionary& list, const FPProject& project)
{
    KTPlistArray& records = recordsOf(list);
    // Inserting at begin() is what keeps the newest record first; the record is the project's
    // dictionaryCopy.
    records.insert(records.begin(), KTPlistValue(project.dictionaryCopy()));
}

std::int64_t FPStorage::readAndIncrementAppIncrementer()
{
    // An unreadable counter file starts over from an empty one rather than stopping project
    // creation for good; identifiers stay unique because each is checked against the list.
    KTPlistDictionary userData =
        KTStorage::readPlistWithFilename(kUserDataFilename, KTStorageDirectoryDocuments, true).value_or(KTPlistDictionary());
    // An absent counter reads as 0, so the first identifier is "tessaly_id_0". The incremented
    // value is saved before returning, so a number is used up even when its identifier turns out
    // to be taken.
    std::int64_t value = KTStorage::loadIntegerFromDictionary(&userData, kAppIncrementerKey, 0);
    KTStorage::saveInteger(value + 1, userData, kAppIncrementerKey);
    KTStorage::writePlistWithFilename(kUserDataFilename, KTStorageDirectoryDocuments, userData);
    return value;
}

std::string FPStorage::generateNewUniqueProjectID()
{
    while (true) {
        // For example, a counter of 7 gives "tessaly_id_7" and leaves 8 in the file; if that
        // identifier is in the list, the next pass tries "tessaly_id_8".
        std::string projectID = "tessaly_id_" + std::to_string(readAndIncrementAppIncrementer());
        if (!doesProjectIDExist(projectID))
            return projectID;
    }
}

bool FPStorage::doesProjectIDExist(const std::string& projectID)
{
    // With no readable list, every identifier counts as free.
    auto list = readProjectList();
    if (!list)
        return false;
    const KTPlistArray* records = list->array(kAllProjectsKey);
    return records && indexOfRecord(*records, projectID) >= 0;
}

// The projects come back in the list file's order, newest first.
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
    // The project is selected before it is recorded; if the list cannot be read, it is still
    // returned and selected but is not added to the list.
    auto project = std::make_shared<FPProject>(generateNewUniqueProjectID(), name);
    AppManager::sharedInstance().setMenuSelectedProject(project);
    if (auto list = readProjectList()) {
        insertRecordAtFront(*list, *project);
        KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    }
    return project;
}

std::shared_ptr<FPProject> FPStorage::createSaveNewProjectAsDuplicateOfProject(const FPProject& source)
{
    // Unlike a new project, the duplicate is not made the menu-selected project.
    auto project = std::make_shared<FPProject>(generateNewUniqueProjectID(), source);
    if (auto list = readProjectList()) {
        insertRecordAtFront(*list, *project);
        KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
    }
    return project;
}

// Replaces the project's record with its current contents at the front of the list; a project that
// has no record is not added.
void FPStorage::writeProjectToFile(const FPProject& project)
{
    auto list = readProjectList();
    if (!list)
        return;
    KTPlistArray& records = recordsOf(*list);
    auto index = indexOfRecord(records, project.projectID());
    if (index < 0)
        return;
    // The old record is erased before the new one is inserted, so the project still appears once.
    records.erase(records.begin() + index);
    insertRecordAtFront(*list, project);
    KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
}

void FPStorage::deleteProjectAndAssociatedFiles(FPProject& project)
{
    auto list = readProjectList();
    if (!list)
        return;
    KTPlistArray& records = recordsOf(*list);
    auto index = indexOfRecord(records, project.projectID());
    if (index < 0)
        return;
    // The project's files are deleted only when its record was found, and before the list without
    // it is written.
    project.deleteAllAssociatedFiles();
    records.erase(records.begin() + index);
    KTStorage::writePlistWithFilename(kProjectsFilename, KTStorageDirectoryDocuments, *list);
}

std::optional<KTPlistDictionary> FPStorage::loadMenuSelectedProjectBlockDictionary()
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    if (!project) {
        KTLog::print("WARNING: No menu selected project exits - cannot load the block dictionary.");
        return std::nullopt;
    }
    return KTStorage::readPlistWithFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments);
}

bool FPStorage::saveMenuSelectedProjectBlockWithDictionary(const KTPlistDictionary& dictionary)
{
    const auto& project = AppManager::sharedInstance().menuSelectedProject();
    if (!project) {
        KTLog::print("WARNING: No menu selected project exits - cannot save the block dictionary.");
        return false;
    }
    // Marking the project modified first means the record that writeProjectToFile moves to the
    // front carries the new modification state.
    project->projectWasModified();
    writeProjectToFile(*project);
    // The plan is what matters: the list only dates it.
    return KTStorage::writePlistWithFilename(project->blockPlistFilename(), KTStorageDirectoryDocuments, dictionary);
}

std::shared_ptr<FPPolygon> FPStorage::loadFPObjectFromDictionary(const KTPlistDictionary* dictionary,
                                                                 FPFloor* parentFloor)
{
    // Hands the dictionary and its floor to FPItemFactory unchanged.
    return FPItemFactory::loadFPObjectFromDictionary(dictionary, parentFloor);
}
