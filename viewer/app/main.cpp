// QvPv, the results viewer: hands its command line to a viewer already
// running from the same program file, or starts here (ViewerStart.h) and
// runs the message loop. The graph and report windows plug into the shell
// here, through the one hooks object the shell's windows are given.
#include "ChoiceWindow.h"
#include "ViewerMessages.h"
#include "ViewerStart.h"
#include "gui/protocol/ProtocolMessages.h"
#include "gui/qtsupport/QuitAfterFirstPaint.h"
#include "gui/ui/QtUiServices.h"
#include "platform/ipc/HandOff.h"
#include "viewer/graphs/GraphHooks.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/reportwindow/ReportHooks.h"
#include "platform/process/FileSizeSignal.h"

#include <QApplication>
#include <QFileInfo>
#include <QTableWidget>

#include <optional>
#include <string>
#include <vector>

namespace {

// The parameters after the program name. A relative table path prefix is
// made absolute first: the running viewer works in its own directory.
std::vector<std::string> Parameters(const QStringList& arguments)
{
    std::vector<std::string> parameters;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        parameters.push_back(arguments[i].toStdString());
    if (!parameters.empty() && !parameters[0].empty()) {
        parameters[0] = QFileInfo(QString::fromStdString(parameters[0])).absoluteFilePath().toStdString();
    }
    return parameters;
}

// The viewer's content: the name grid of a scheme's object choice window.
bool IsSchemeGrid(const QObject* painted)
{
    for (const QObject* owner = painted; owner != nullptr; owner = owner->parent()) {
        if (const auto* choice = dynamic_cast<const viewer::TChoiceObjects*>(owner))
            return painted == choice->Grid()->viewport();
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    QApplication application(argc, argv);
    viewer::PrepareViewerApplication(application);
    // With QVPV_QUIT_AFTER_FIRST_PAINT set the process ends once the names of
    // the scheme of its command line have been painted for the first time
    // (the start-up benchmark's switch).
    const tevra::gui::QuitAfterFirstPaint quitAfterFirstPaint("QVPV_QUIT_AFTER_FIRST_PAINT", &IsSchemeGrid);

    tevra::QtUiServices ui;
    tevra::installUiServices(&ui);
    tevra::protocol::RegisterProtocolMessages();

    const QString program = QCoreApplication::applicationFilePath();
    const std::vector<std::string> parameters = Parameters(QCoreApplication::arguments());

    tevra::ipc::SingleInstance instance(program, viewer::kHandOffSuffix,
                                        {viewer::kRestoreAppMessage, viewer::kOpenSharedMessage});
    // Handed over, the start ends; one the running viewer was too busy to take says so and ends
    // with a failure status; one that broke off runs by itself.
    if (const std::optional<int> status = viewer::StatusAfterHandOff(instance.HandOff(parameters), instance, ui))
        return *status;

    // What the windows share for the run (the settings object, the page
    // set-up, the print dialogs) and the hooks they open graphs and reports
    // through: both live here, longer than every window.
    viewer::ViewerServices services;
    viewer::ViewerHooks hooks;
    viewer::InstallGraphHooks(hooks, services);
    viewer::InstallReportHooks(hooks, services);
    int status = 1;
    {
        viewer::RunningViewer viewer(program, &instance, ui, hooks, services);
        if (viewer.OpenCommandLine(parameters))
            status = application.exec();
    }
    instance.Close();
    return status;
}
