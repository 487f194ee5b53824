// graphshow: opens one graph window of the results viewer for the longest
// way from a start object of a calculated table set, without the viewer's
// main window. For looking at graphs while developing them and for
// screenshots:
//
//     graphshow <table prefix> <start object> [pressure|temperature|speed]
//               [--screenshot <file.png>]
//
// With --screenshot the whole screen is saved once the window is shown and
// the program ends.
#include "Data.h"
#include "GraphForm.h"
#include "KwDefault.h"
#include "PageSetup.h"
#include "ViewerPrinter.h"

#include "platform/codepage/CodePage.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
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
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "temperature") kind = viewer::kTemperatureGraph;
        if (arg == "speed") kind = viewer::kSpeedGraph;
        if (arg == "--screenshot" && i + 1 < argc) screenshot = QString::fromLocal8Bit(argv[++i]);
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
    viewer::TCross cross;
    viewer::FindWays(network, startNode, "", cross);
    const viewer::TWay* way = nullptr;
    for (std::size_t i = 0; i < cross.Count(); ++i) {
        if (way == nullptr || cross.At(i)->Length() > way->Length()) way = cross.At(i);
    }
    if (way == nullptr) {
        std::cerr << "graphshow: no way from " << argv[2] << "\n";
        return 1;
    }

    // The settings a first start of the viewer has, with the curves and
    // their labels switched on.
    viewer::SettingsValues settings;
    for (viewer::GraphResolution& r : settings.resolution) r = {viewer::kDefaultDotsPerInch, viewer::kDefaultResolutionStep, 0};
    settings.scaleIndex = {5, 5, 5};
    settings.pressure.MenuNapF = settings.pressure.MenuNapB = settings.pressure.MenuGeoOtm = 1;
    settings.pressure.MenuHeightBuildings = settings.pressure.NRestrictF = settings.pressure.NRestrictB = 1;
    settings.pressure.N6 = 1;
    settings.temperature.MenuNapF = settings.temperature.MenuNapB = 1;
    settings.speed.MenuNapF = settings.speed.MenuNapB = settings.speed.NRestrictF = 1;
    settings.pageLeft = settings.pageTop = viewer::kDefaultPageOffset;
    settings.colourPrinting = 1;
    viewer::TParamPage pageSetup(viewer::ViewerPrinter(), settings);
    viewer::SetPageSetupInstance(&pageSetup);

    viewer::TGraphForm* form = nullptr;
    switch (kind) {
    case viewer::kPressureGraph:
        form = viewer::TGraphForm::CreatePressure(network, *way, network.MaxTop(), &settings);
        break;
    case viewer::kTemperatureGraph: form = viewer::TGraphForm::CreateTemperature(network, *way, &settings); break;
    default: form = viewer::TGraphForm::CreateSpeed(network, *way, &settings); break;
    }
    form->showMaximized();
    // Without a window manager (a bare X server) nothing maximises it.
    form->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    form->activateWindow();
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &app, [&] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot);
            form->close();
            app.quit();
        });
    }
    const int status = app.exec();
    viewer::SetPageSetupInstance(nullptr);
    return status;
}
