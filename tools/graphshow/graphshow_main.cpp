// graphshow: opens one graph window of the results viewer for the longest
// way from a start object of a calculated table set, without the viewer's
// main window. For looking at graphs while developing them and for
// screenshots:
//
//     graphshow <table prefix> <start object> [pressure|temperature|speed]
//               [--waylist] [--preview] [--screenshot <file.png>]
//
// With --waylist the viewer's way list window ("Выбор пути") is opened with
// the ways from the start object and the graph is opened from it, as the
// viewer does. With --preview the graph's print preview is opened. With --screenshot the whole screen is saved once the window
// is shown and the program ends.
#include "Data.h"
#include "GraphForm.h"
#include "GraphHooks.h"
#include "WayListWindow.h"
#include "KwDefault.h"
#include "PageSetup.h"
#include "ViewerPrinter.h"
#include "ViewerServices.h"

#include "platform/bytes/AtomicFile.h"
#include "platform/codepage/CodePage.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

#include <QApplication>
#include <QBuffer>
#include <QScreen>
#include <QTimer>

#include <QAction>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: graphshow <table prefix> <start object> [pressure|temperature|speed]"
                     " [--screenshot file.png]\n";
        return 2;
    }
    const std::string prefix = argv[1];
    const std::string start = tevra::fromUtf8(tevra::CodePage::Ansi1251, argv[2]);
    viewer::GraphKind kind = viewer::kPressureGraph;
    QString screenshot;
    bool wayList = false;
    bool preview = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "temperature")
            kind = viewer::kTemperatureGraph;
        if (arg == "speed")
            kind = viewer::kSpeedGraph;
        if (arg == "--screenshot" && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        if (arg == "--waylist")
            wayList = true;
        if (arg == "--preview")
            preview = true;
    }

    viewer::TStructure network;
    if (!viewer::TData(prefix).LoadNetwork(network)) {
        std::cerr << "graphshow: cannot load the table set " << prefix << "\n";
        return 1;
    }
    network.SortByName();
    viewer::TNode* startNode = network.FindNode(start);
    if (startNode == nullptr) {
        std::cerr << "graphshow: no object " << argv[2] << "\n";
        return 1;
    }
    auto ways = std::make_unique<viewer::TCross>();
    viewer::TCross& cross = *ways;
    viewer::FindWays(network, startNode, "", cross);
    const viewer::TWay* way = nullptr;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < cross.Count(); ++i) {
        if (way == nullptr || cross.At(i)->Length() > way->Length()) {
            way = cross.At(i);
            longest = i;
        }
    }
    if (way == nullptr) {
        std::cerr << "graphshow: no way from " << argv[2] << "\n";
        return 1;
    }

    // The settings a first start of the viewer has, with the curves and
    // their labels switched on.
    viewer::SettingsValues settings;
    for (viewer::GraphResolution& r : settings.resolution)
        r = {viewer::kDefaultDotsPerInch, viewer::kDefaultResolutionStep, 0};
    settings.scaleIndex = {5, 5, 5};
    settings.pressure.MenuNapF = settings.pressure.MenuNapB = settings.pressure.MenuGeoOtm = 1;
    settings.pressure.MenuHeightBuildings = settings.pressure.NRestrictF = settings.pressure.NRestrictB = 1;
    settings.pressure.N6 = 1;
    settings.temperature.MenuNapF = settings.temperature.MenuNapB = 1;
    settings.speed.MenuNapF = settings.speed.MenuNapB = settings.speed.NRestrictF = 1;
    settings.pageLeft = settings.pageTop = viewer::kDefaultPageOffset;
    settings.colourPrinting = 1;
    viewer::TParamPage pageSetup(viewer::ViewerPrinter(), settings);
    // The windows' shared services: this page set-up, no settings object.
    viewer::ViewerServices services;
    services.SetPageSetup(&pageSetup);

    viewer::TGraphForm* form = nullptr;
    viewer::ViewerHooks hooks;
    std::unique_ptr<viewer::TSelectWays> list;
    if (wayList) {
        // As the viewer does it: the way list's "P", "T", "V" through the hook.
        viewer::InstallGraphHooks(hooks, services);
        const int startIndex = network.IndexOf(startNode);
        list = std::make_unique<viewer::TSelectWays>(nullptr, QString::fromUtf8(argv[2]), prefix, network, startIndex,
                                                     -1, std::move(ways), hooks);
        list->setGeometry(20, 40, 700, 300);
        list->show();
        list->FindLongestWay();
        list->GraphAction(kind)->trigger();
        form = list->findChild<viewer::TGraphForm*>();
        (void)longest;
        if (form != nullptr) {
            // What an engineer switches on from the pop-up menu of a first start.
            for (const char* name :
                 {"MenuNapF", "MenuNapB", "MenuGeoOtm", "MenuHeightBuildings", "NRestrictF", "NRestrictB"}) {
                QAction* item = form->Item(name);
                if (item != nullptr && item->isVisible() && !item->isChecked())
                    item->trigger();
            }
            form->SetScale(5);
        }
    }
    if (form == nullptr)
        switch (kind) {
        case viewer::kPressureGraph:
            form = viewer::TGraphForm::CreatePressure(network, *way, network.MaxTop(),
                                                      {.viewer = &services, .settings = &settings});
            break;
        case viewer::kTemperatureGraph:
            form = viewer::TGraphForm::CreateTemperature(network, *way, {.viewer = &services, .settings = &settings});
            break;
        default:
            form = viewer::TGraphForm::CreateSpeed(network, *way, {.viewer = &services, .settings = &settings});
            break;
        }
    form->showMaximized();
    // Without a window manager (a bare X server) nothing maximises it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form->setGeometry(wayList ? screen.adjusted(0, 360, 0, 0) : screen);
    form->activateWindow();
    int status = 0;
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(preview ? 3000 : 1500, &app, [&] {
            // The picture replaces an earlier one only when it is whole on disk; a failure is said.
            QByteArray png;
            QBuffer buffer(&png);
            std::string error = "cannot make the picture";
            if (!buffer.open(QIODevice::WriteOnly) ||
                !QGuiApplication::primaryScreen()->grabWindow(0).save(&buffer, "PNG") ||
                !tevra::writeFileAtomically(std::filesystem::path(screenshot.toStdU16String()),
                                            std::string_view(png.constData(), static_cast<size_t>(png.size())),
                                            error)) {
                std::cerr << "graphshow: " << screenshot.toStdString() << ": " << error << "\n";
                status = 1;
            }
            QApplication::exit(0);
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
        });
    }
    if (preview)
        QTimer::singleShot(800, form, [form] { form->Preview(); });
    const int ended = app.exec();
    return tevra::FinishStandardOutput("graphshow", ended != 0 ? ended : status);
}
