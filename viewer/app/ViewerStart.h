// The viewer's start-up after the hand-off check said "start here": the
// settings object, the program's directory as the current directory, the
// main window (which makes the open dialog and the page set-up), the
// hand-off socket and the launcher endpoint, and the command line. main()
// makes one RunningViewer and runs the message loop; the tests make one the
// same way.
#pragma once

#include "MainWindow.h"
#include "gui/protocol/LauncherServer.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/settings/KwDefault.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;

namespace tevra {
class UiServices;
namespace ipc {
class SingleInstance;
enum class HandOffResult;
} // namespace ipc
} // namespace tevra

namespace viewer {

// What the application object needs before any window: numbers keep '.',
// the program's names, Qt's own dialogs and buttons in Russian, and the
// program's emblem as every window's icon.
void PrepareViewerApplication(QApplication& application);

// What a start does after handing its command line to a running viewer (`result`, from
// `instance`): the exit status when it ends here (0 once the running viewer has it; 1 when the
// running viewer was too busy to take it, said in a box, since the start did nothing), or nothing
// when it runs by itself (after the box of a hand-off that broke off).
std::optional<int> StatusAfterHandOff(tevra::ipc::HandOffResult result, const tevra::ipc::SingleInstance& instance,
                                      tevra::UiServices& ui);

class RunningViewer {
public:
    // `program` is the program file (its directory holds the settings files
    // and becomes the current directory); `instance`, when given, serves
    // later starts of the program. Messages go to `ui`. The windows open
    // graphs and reports through `hooks` and share `services`, whose
    // settings object this viewer sets for its lifetime; both must outlive
    // the viewer.
    RunningViewer(const QString& program, tevra::ipc::SingleInstance* instance, tevra::UiServices& ui,
                  const ViewerHooks& hooks, ViewerServices& services);
    ~RunningViewer();
    RunningViewer(const RunningViewer&) = delete;
    RunningViewer& operator=(const RunningViewer&) = delete;

    // Opens what the command line asks (nothing, or prefix and title). False
    // when that scheme could not be opened: the main window has closed and
    // the program ends.
    bool OpenCommandLine(const std::vector<std::string>& parameters);

    TMainForm& MainWindow() { return *mainWindow_; }
    TKwDefault& Settings() { return *settings_; }

private:
    tevra::UiServices& ui_;
    ViewerServices& services_;
    std::vector<std::string> settingsMessages_;
    std::unique_ptr<TKwDefault> settings_;
    std::unique_ptr<TMainForm> mainWindow_;
    std::unique_ptr<tevra::protocol::LauncherServer> endpoint_;
};

} // namespace viewer
