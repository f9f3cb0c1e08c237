#pragma once

#include <optional>
#include <string>

class FPProject;

// The small picture of a project's plan that the home menu shows on its preview: the first
// building floor that has rooms, drawn as an export page draws it, kept in the private documents
// as "<id>_picture.png" and drawn again whenever the plan file is newer than the picture. A plan
// without rooms, or one that is missing or cannot be read, has no picture (and any old picture is
// removed). Drawing needs a GL context; without one there is no new picture.
class FPProjectPicture {
public:
    FPProjectPicture() = delete;

    // The longer side of a picture in pixels.
    static constexpr int kPictureLongSide = 480;

    static std::string pictureFilenameOfProject(const FPProject& project);
    // The full path of an up-to-date picture, drawing it first when needed; none without one.
    static std::optional<std::string> upToDatePicturePathOfProject(const FPProject& project);
    static void removePictureOfProject(const FPProject& project);
};
