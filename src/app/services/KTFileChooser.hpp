#pragma once

#include <functional>
#include <memory>
#include <string>

// Asks the person for a file with the desktop's own file dialog, without ever blocking the frame
// loop: the request is sent, the frame loop calls pollForAnswer once a turn, and the completion runs
// on the main thread once the dialog closes.
//
// The desktop's file chooser portal is asked first (the dialog of the person's own desktop, also
// from inside a sandbox); where no portal answers, zenity or kdialog when one is installed;
// otherwise the answer is "unavailable" and the caller says what else can be done (drop a file
// onto the window). Tests replace the shared chooser through setShared.
class KTFileChooser {
public:
    enum class Purpose {
        // An existing picture: PNG, JPEG, WebP, GIF, BMP or TIFF.
        openImage,
        // A place to save a copy of a file; the dialog asks before replacing a file.
        saveCopy,
    };
    struct Request {
        Purpose purpose = Purpose::openImage;
        std::string title;
        // saveCopy: the file name offered, and the folder the dialog starts in (may be empty).
        std::string suggestedName;
        std::string suggestedFolder;
    };
    enum class Outcome { chosen, cancelled, unavailable };
    struct Answer {
        Outcome outcome = Outcome::cancelled;
        // The chosen file's full path (chosen only).
        std::string path;
        // Why no dialog could be shown (unavailable only).
        std::string reason;
    };
    using Completion = std::function<void(const Answer&)>;

    virtual ~KTFileChooser() = default;

    // Opens a dialog for the request. One dialog at a time: while one is open a new request is
    // answered cancelled at once.
    virtual void chooseFile(const Request& request, Completion completion) = 0;
    virtual bool isChoosing() const = 0;
    // Runs the completion of a dialog that has closed. Cheap when nothing is pending.
    virtual void pollForAnswer() {}

    // The image file extensions the open dialog offers, lower case, without dots.
    static const char* const* imageExtensions();

    static KTFileChooser& shared();
    // Replaces the shared chooser (none restores the desktop's).
    static void setShared(std::unique_ptr<KTFileChooser> chooser);
};
