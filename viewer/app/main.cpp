// QvPv, the results viewer: hands its command line to a viewer already
// running from the same program file, or starts the main window, answers
// the controller's launcher messages and serves later starts.
#include "KwDefault.h"
#include "MainWindow.h"
#include "ProcessLocale.h"
#include "ViewerMessages.h"
#include "gui/protocol/ProtocolMessages.h"
#include "gui/ui/QtUiServices.h"
#include "platform/ipc/HandOff.h"
#include "platform/ipc/MessageEndpoint.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// The parameters after the program name. A relative table path prefix is
// made absolute first: the running viewer works in its own directory.
std::vector<std::string> Parameters(const QStringList& arguments) {
    std::vector<std::string> parameters;
    for (qsizetype i = 1; i < arguments.size(); ++i) parameters.push_back(arguments[i].toStdString());
    if (!parameters.empty() && !parameters[0].empty()) {
        parameters[0] = QFileInfo(QString::fromStdString(parameters[0])).absoluteFilePath().toStdString();
    }
    return parameters;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    viewer::ResetNumericLocale();
    application.setApplicationName("QvPv");
    application.setApplicationDisplayName(viewer::kApplicationTitle);

    tevra::QtUiServices ui;
    tevra::installUiServices(&ui);
    tevra::protocol::RegisterProtocolMessages();

    const QString program = QCoreApplication::applicationFilePath();
    const std::vector<std::string> parameters = Parameters(QCoreApplication::arguments());

    tevra::ipc::SingleInstance instance(program, viewer::kHandOffSuffix,
                                        {viewer::kRestoreAppMessage, viewer::kOpenSharedMessage});
    switch (instance.HandOff(parameters)) {
    case tevra::ipc::HandOffResult::HandedOff: return 0;
    case tevra::ipc::HandOffResult::Failed: ui.showError(viewer::kApplicationTitle, "Ошибка доступа к файлу памяти"); break;
    case tevra::ipc::HandOffResult::NoRunningInstance: break;
    }

    // The settings' complaints (a first start has no settings file yet) are
    // shown once the viewer is up, so that it already serves later starts and
    // opens what its command line asks while the box is on screen.
    std::vector<std::string> settingsMessages;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    viewer::TKwDefault settings(viewer::SettingsPaths::ForProgram(program.toStdString()),
                                viewer::ScreenSize{screen.width(), screen.height()},
                                [&settingsMessages](const std::string& message) { settingsMessages.push_back(message); });
    viewer::SetKwDefault(&settings);
    settings.SetErrorBox([&ui](const std::string& message) { ui.showError(viewer::kApplicationTitle, message); });

    viewer::TMainForm mainWindow;
    mainWindow.show();

    // Later starts and the controller reach this window from now on; a
    // failure only means the viewer runs without them.
    const std::uint32_t self = tevra::protocol::OwnThreadId();
    instance.Listen(self, [&mainWindow](const tevra::ipc::Message& m) { return mainWindow.HandleHandOffMessage(m); });
    tevra::ipc::MessageEndpoint endpoint(self);
    endpoint.SetHandler([&mainWindow](const tevra::ipc::Message& m) { return mainWindow.HandleLauncherMessage(m); });
    endpoint.Listen();

    QDir::setCurrent(QFileInfo(program).absolutePath());
    if (!mainWindow.OpenFromCommandLine(parameters)) {
        mainWindow.close();
        viewer::SetKwDefault(nullptr);
        return 1;
    }
    QTimer::singleShot(0, &mainWindow, [&ui, &settingsMessages] {
        for (const std::string& message : settingsMessages) ui.showError(viewer::kApplicationTitle, message);
    });
    const int status = application.exec();
    instance.Close();
    viewer::SetKwDefault(nullptr);
    return status;
}
