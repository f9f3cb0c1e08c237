#pragma once

#include <functional>
#include <string>
#include <vector>

// What the desktop does with files of ours: open them in the person's default application, show
// them in the file manager, print them. Each asks the desktop and returns at once; false when the
// desktop could not be asked. Programs are started with their arguments as they are, never
// through a shell.
namespace KTDesktop {

enum class Action { open, showInFolder, print };

// Opens each file with the default application for its type.
bool openFiles(const std::vector<std::string>& paths);
// Shows the files selected in the file manager, else opens the folder of the first.
bool showFilesInFolder(const std::vector<std::string>& paths);
// Whether a print system is installed (its "lp" command).
bool canPrint();
// Sends the files to the default printer.
bool printFiles(const std::vector<std::string>& paths);

// Tests replace what is done with every action (none restores the desktop).
using Handler = std::function<bool(Action action, const std::vector<std::string>& paths)>;
void setHandler(Handler handler);

// What became of a file sent to the Trash.
enum class Removal {
    trashed, // in the desktop's Trash, where the file manager can restore it
    deleted, // removed for good: there is no Trash for it (or it was already gone)
    failed,  // still in place
};
// Moves the file to the desktop's Trash (the home Trash under the data folder, XDG_DATA_HOME,
// or its disk's own), deleting it plainly only where no Trash can take it.
Removal moveToTrash(const std::string& path);
// Tests replace the Trash (none restores the desktop's); the handler answers as moveToTrash does.
using TrashHandler = std::function<Removal(const std::string& path)>;
void setTrashHandler(TrashHandler handler);

} // namespace KTDesktop
