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

} // namespace KTDesktop
