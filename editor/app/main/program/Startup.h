// The editor's start-up: the program directory, the settings, the command line, and the
// program body that makes the main window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tevra {
class QtUiServices;
}

namespace tevra::app {

class TfrmMain;

// The UI services the program installs at start-up (message boxes and input boxes shown with
// Qt, gui/ui), one instance for the whole run; main() makes the main window their owner.
tevra::QtUiServices& ProgramUiServices();

// The directory the editor runs on: the program's own directory when it holds the settings
// file; in the build tree, where the programs stand in bin/ beside the product directory
// product/, that product directory.
std::filesystem::path EditorProgramDirectory(const std::filesystem::path& executableDir);

// The command line as one scheme path: the arguments joined with one blank (a path may arrive
// split at its blanks), with the program directory put in front when the text, trimmed, is
// not absolute (no leading '/', no drive letter with a colon, no "\\server" share). Empty
// without arguments.
std::string SchemePathFromArguments(const std::vector<std::string>& arguments, const std::string& exeDir);

// Qt takes the process locale from the environment when the application object is made; numbers
// are always written with '.', so the numeric part goes back to "C" right after.
void RestoreNumericLocale();

// The steps before the program body: the settings file of the program directory.
void InitialiseEditorUnits(const std::filesystem::path& programDir);

// The program body after the application object exists: the title, the main window in
// standalone mode, and the command line handed over as an open-scheme message. The caller
// runs the message loop.
TfrmMain* CreateMainWindow(const std::vector<std::string>& arguments);

// Shows the main window maximised over the primary screen's free area. Without a window manager
// a maximised window keeps the size it has, so it is given that area first, less the frame the
// platform puts around it: the window is laid out once, at the size it is shown at.
void ShowMainWindow(TfrmMain& main);

} // namespace tevra::app
