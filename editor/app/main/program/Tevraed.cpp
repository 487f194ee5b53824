// The editor program: start-up steps, the main window, the message loop.
#include "editor/app/main/program/EditorApplication.h"
#include "editor/app/main/program/LauncherProtocol.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/app/main/program/SharedIconStyle.h"
#include "editor/app/main/program/Startup.h"
#include "editor/common/ProgramDir.h"

#include "gui/protocol/LauncherServer.h"
#include "gui/protocol/ProtocolMessages.h"
#include "gui/qtsupport/QuitAfterFirstPaint.h"
#include "gui/ui/QtUiServices.h"
#include "platform/process/FileSizeSignal.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    using namespace tevra::app;
    EditorApplication application(argc, argv);
    RestoreNumericLocale();
    // Before any widget, so that every tool bar and window shares the style's standard icons.
    InstallSharedIconStyle();
    // With TEVRAED_QUIT_AFTER_FIRST_PAINT set the process ends once an editor window's drawing has
    // been painted for the first time (the start-up benchmark's switch).
    const tevra::gui::QuitAfterFirstPaint quitAfterFirstPaint(
        "TEVRAED_QUIT_AFTER_FIRST_PAINT",
        [](const QObject* painted) { return qobject_cast<const TPaintBox*>(painted) != nullptr; });

    tevra::protocol::RegisterProtocolMessages();
    InitialiseEditorUnits(EditorProgramDirectory(tevra::programDirectory()));
    tevra::QtUiServices& messages = ProgramUiServices();
    tevra::installUiServices(&messages);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::unique_ptr<TfrmMain> main(CreateMainWindow(arguments));
    messages.setParent(main.get());

    // The controller reaches the editor at the endpoint numbered with its thread id; the editor
    // runs on without it when the endpoint cannot be opened.
    const uint32_t self = tevra::protocol::OwnThreadId();
    EditorLauncher launcher(*main, self, self);
    tevra::protocol::LauncherServer endpoint(
        self, launcher.Link(),
        [&launcher](const tevra::ipc::Message& message) { return launcher.HandleLauncherMessage(message); },
        [&launcher](const tevra::ipc::Message& message) { return launcher.AnswerFor(message); });
    endpoint.Listen();
    ShowMainWindow(*main);
    const int status = application.exec();
    tevra::installUiServices(nullptr);
    return status;
}
