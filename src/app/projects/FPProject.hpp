#pragma once

#include "app/services/KTDesktop.hpp"
#include "library/image/KTImage.hpp"
#include "library/storage/KTPlistValue.hpp"

#include <optional>
#include <string>
#include <vector>

// One project's record in "Projects.plist", and the owner of the project's files in the
// documents folder: its plan file "<id>_block.plist" and its supporting images "<id>_image_<n>.png".
class FPProject {
public:
    // A new project: no supporting images, both dates now; its empty plan file is written.
    FPProject(std::string projectID, std::string projectName);
    // A copy of another project under a new identifier: the name by the trailing-number rule, the
    // plan copied, and the pictures of its sketches copied into images of the new project.
    FPProject(std::string projectID, const FPProject& projectToDuplicate);
    // A new project holding a plan from outside the library: the plan written as its plan file, and
    // the pictures its sketches name copied in from the folder. Only a plain file name of a regular
    // file in that folder is read: a name that leads elsewhere, or a picture that cannot be read,
    // leaves its sketch without one.
    FPProject(std::string projectID, std::string projectName, const KTPlistDictionary& plan,
              const std::string& pictureFolder);
    // A record read from the project list. A record edited by hand or by an older version may lack
    // keys or hold the wrong kinds: a missing name reads as "", missing images as none, a missing
    // date as the start of 1970. Records without an identifier are skipped by the list reader.
    explicit FPProject(const KTPlistDictionary& dictionary);

    // The record of a plan file already in the documents folder under the identifier, adopted as a
    // project without touching any file: both dates now, and as its images those its sketches name
    // that are the identifier's own files there.
    static FPProject recordOfExistingFiles(const std::string& projectID, const std::string& projectName,
                                           const KTPlistDictionary& plan);

    KTPlistDictionary dictionaryCopy() const;
    static std::optional<std::string> projectIDFromProjectDictionary(const KTPlistDictionary& dictionary);

    void setProjectName(const std::string& projectName, bool writeToFile);
    std::string blockPlistFilename() const;
    void projectWasModified();
    bool supportingImageFilenameAlreadyExists(const std::string& filename) const;
    // Stores the image as the project's next free "<id>_image_<n>.png" and answers that name, or
    // none (changing nothing) when the image cannot be encoded or written.
    std::optional<std::string> generateUniqueProjectImageNameAndCopySupportingImage(const KTImage& image);
    // Moves the plan file and then the images to the desktop's Trash (a plain delete where there is
    // none) and answers what became of the plan file; the images go as well as they can.
    KTDesktop::Removal deleteAllAssociatedFiles();

    const std::string& projectID() const { return projectID_; }
    const std::string& projectName() const { return projectName_; }
    const std::vector<std::string>& supportingImageFilenames() const { return supportingImageFilenames_; }
    KTPlistDate createdDate() const { return createdDate_; }
    KTPlistDate modifiedDate() const { return modifiedDate_; }

    // The clock that dates new and modified projects; nullptr puts back the system clock. Tests
    // set their own so that dates move on without waiting.
    using Clock = KTPlistDate (*)();
    static void setClock(Clock clock);

private:
    void createAllAssociatedFiles();
    void createAllAssociatedFilesByDuplicatingProject(const FPProject& projectToDuplicate);
    // Writes the plan as this project's plan file, with the pictures of its sketches copied from the
    // folder into this project and the sketches pointed at the copies.
    void createAllAssociatedFilesFromPlan(KTPlistDictionary planDictionary, const std::string& pictureFolder);
    // Copies the pictures of the duplicated plan's sketches into this project and points the
    // sketches at the copies (a picture that cannot be copied leaves its sketch without one). The
    // caller shows the "Duplicating" busy box before the copy starts. Answers whether the plan changed: a plan without sketches
    // stays as it is.
    bool copySketchImagesIntoDuplicatedPlan(KTPlistDictionary& planDictionary);

    std::string projectID_;
    std::string projectName_;
    std::vector<std::string> supportingImageFilenames_;
    KTPlistDate createdDate_;
    KTPlistDate modifiedDate_;
};
