// The viewer's start-up (see ViewerStart.h).
#include "ViewerStart.h"

#include "ProcessLocale.h"
#include "ProgramEmblem.h"
#include "ViewerMessages.h"
#include "gui/protocol/LauncherServer.h"
#include "gui/protocol/ProtocolMessages.h"
#include "gui/qtsupport/QtTranslations.h"
#include "platform/ipc/HandOff.h"
#include "platform/ui/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QTimer>

namespace viewer {

void PrepareViewerApplication(QApplication& application)
{
    ResetNumericLocale();
    application.setApplicationName("QvPv");
    // No display name: on X11 Qt adds it to every title that does not end with it, so the main
    // window's "<title> - [<scheme> - <window>]" would carry the title twice and a window manager
    // that shortens long titles would cut out the scheme's name. The titles name the program
    // themselves, and a box without a caption of its own is given the program's title.
    tevra::gui::LoadQtTranslations(application);
    // Every window, the graph and report windows too, shows the program's emblem, not Qt's logo.
    application.setWindowIcon(QIcon(ProgramEmblem()));
}

std::optional<int> StatusAfterHandOff(tevra::ipc::HandOffResult result, const tevra::ipc::SingleInstance& instance,
                                      tevra::UiServices& ui)
{
    switch (result) {
    case tevra::ipc::HandOffResult::HandedOff:
        return 0;
    case tevra::ipc::HandOffResult::Busy:
        ui.showError(kApplicationTitle, kHandOffBusyMessage);
        return 1;
    case tevra::ipc::HandOffResult::Failed:
        ui.showError(kApplicationTitle, "Ошибка доступа к файлу памяти");
        return std::nullopt;
    case tevra::ipc::HandOffResult::NameRefused:
        // The running viewer cannot be told this name; this start opens it itself.
        ui.showError(kApplicationTitle, instance.Refusal());
        return std::nullopt;
    case tevra::ipc::HandOffResult::NoRunningInstance:
        break;
    }
    return std::nullopt;
}

RunningViewer::RunningViewer(const QString& program, tevra::ipc::SingleInstance* instance, tevra::UiServices& ui,
                             const ViewerHooks& hooks, ViewerServices& services)
    : ui_(ui), services_(services)
{
    // The settings' complaints (a first start without a settings file) are
    // shown once the viewer is up, so that it already serves later starts
    // and opens what its command line asks while the box is on screen.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    settings_ = std::make_unique<TKwDefault>(
        SettingsPaths::ForProgram(program.toStdString()), ScreenSize{screen.width(), screen.height()},
        [this](const std::string& message) { settingsMessages_.push_back(message); });
    services_.SetSettings(settings_.get());
    settings_->SetErrorBox([&ui](const std::string& message) { ui.showError(kApplicationTitle, message); });

    // The program's directory is the working directory from the start, so
    // that the dialogs the main window makes (the open dialog first) start
    // there and not where the viewer happened to be launched from.
    QDir::setCurrent(QFileInfo(program).absolutePath());
    mainWindow_ = std::make_unique<TMainForm>(hooks, services_);
    mainWindow_->show();

    // Later starts and the controller reach this window from now on; a
    // failure only means the viewer runs without them.
    const std::uint32_t self = tevra::protocol::OwnThreadId();
    TMainForm* window = mainWindow_.get();
    if (instance != nullptr) {
        // The schemes the window keeps until a dialog closes count toward the bound of what may
        // wait, so that a start past it is told so rather than dropped later without a word.
        instance->Listen(
            self, [window](const tevra::ipc::Message& m) { return window->HandleHandOffMessage(m); },
            [window] { return window->WaitingHandOffs(); });
    }
    // Every frame is answered at once (the viewer's answer is always 0); what a message does
    // follows from the event loop, one message at a time.
    endpoint_ = std::make_unique<tevra::protocol::LauncherServer>(
        self, window->LauncherLink(),
        [window](const tevra::ipc::Message& m) { return window->HandleLauncherMessage(m); },
        [](const tevra::ipc::Message&) { return 0u; });
    endpoint_->Listen();
}

RunningViewer::~RunningViewer()
{
    endpoint_.reset();
    mainWindow_.reset();
    services_.SetSettings(nullptr);
}

bool RunningViewer::OpenCommandLine(const std::vector<std::string>& parameters)
{
    if (!mainWindow_->OpenFromCommandLine(parameters)) {
        mainWindow_->close();
        return false;
    }
    QTimer::singleShot(0, mainWindow_.get(), [this] {
        for (const std::string& message : settingsMessages_)
            ui_.showError(kApplicationTitle, message);
        settingsMessages_.clear();
    });
    return true;
}

} // namespace viewer
