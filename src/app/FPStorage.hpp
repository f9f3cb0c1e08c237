#pragma once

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
    static bool doesProjectIDExist(const std::string& projectID);
    static std::vector<std::shared_ptr<FPProject>> readAndInitAllProjects();
    static std::shared_ptr<FPProject> createSaveSelectNewProjectWithName(const std::string& name);
    static std::shared_ptr<FPProject> createSaveNewProjectAsDuplicateOfProject(const FPProject& project);
    static void writeProjectToFile(const FPProject& project);
    static void deleteProjectAndAssociatedFiles(FPProject& project);
    static std::optional<KTPlistDictionary> loadMenuSelectedProjectBlockDictionary();
    // Answers whether the plan file was written.
    static bool saveMenuSelectedProjectBlockWithDictionary(const KTPlistDictionary& dictionary);
    static std::shared_ptr<FPPolygon> loadFPObjectFromDictionary(const KTPlistDictionary* dictionary,
                                                                 FPFloor* parentFloor);

private:
    static std::optional<KTPlistDictionary> readProjectList();
    static void insertRecordAtFront(KTPlistDictionary& list, const FPProject& project);
};
