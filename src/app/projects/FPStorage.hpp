#pragma once

#include "app/services/KTDesktop.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FPProject;
class FPPolygon;
class FPFloor;

// The project library: the list file "Projects.plist", the identifier counter in "UserData.plist",
// and the plan file of the open project. Every operation reads the list afresh, changes it and
// writes it whole before returning, so there is no cached list to go stale.
class FPStorage {
public:
    FPStorage() = delete;

    static std::int64_t readAndIncrementAppIncrementer();
    static std::string generateNewUniqueProjectID();
    // Whether a record of the list has the identifier.
    static bool doesProjectIDExist(const std::string& projectID);
    // Whether a file of the identifier ("<id>_...") lies in the documents folder, listed or not:
    // new identifiers never take one, so no stray file is ever written over.
    static bool doProjectFilesExist(const std::string& projectID);
    static std::vector<std::shared_ptr<FPProject>> readAndInitAllProjects();
    static std::shared_ptr<FPProject> createSaveSelectNewProjectWithName(const std::string& name);
    static std::shared_ptr<FPProject> createSaveNewProjectAsDuplicateOfProject(const FPProject& project);
    // Plan files "<id>_block.plist" in the documents folder that no record names (copied there by
    // hand, or restored from the Trash) become projects at the front of the list, their files left
    // as they are: named after the plan's title, else "Recovered Plan", with the pictures of their
    // sketches that lie there. A file that is not a readable plan is left alone. Answers those adopted.
    static std::vector<std::shared_ptr<FPProject>> adoptStrayPlanFiles();
    // A new project, first in the list, holding a copy of the plan file at the path and of the
    // pictures its sketches name that lie beside it; named after the plan's title, else "Imported
    // Plan". None, and nothing made, when the file is not a readable plan.
    static std::shared_ptr<FPProject> createSaveNewProjectFromPlanFileAtPath(const std::string& path);
    // The name a plan file gives its project: its own file name, none for the library's numbered files.
    static std::string planTitleOfPath(const std::string& path);
    static void writeProjectToFile(const FPProject& project);
    // Sends the project's files to the Trash and drops its record; answers what became of the plan
    // file, or none when the project is not listed (nothing changes). A plan file that cannot be
    // removed keeps its record, so the project stays in the list.
    static std::optional<KTDesktop::Removal> deleteProjectAndAssociatedFiles(FPProject& project);
    static std::optional<KTPlistDictionary> loadMenuSelectedProjectBlockDictionary();
    // Answers whether the plan file was written.
    static bool saveMenuSelectedProjectBlockWithDictionary(const KTPlistDictionary& dictionary);
    static std::shared_ptr<FPPolygon> loadFPObjectFromDictionary(const KTPlistDictionary* dictionary,
                                                                 FPFloor* parentFloor);

private:
    static std::optional<KTPlistDictionary> readProjectList();
    static void insertRecordAtFront(KTPlistDictionary& list, const FPProject& project);
};
