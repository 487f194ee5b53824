// Moves the main window's tool bars about, closes the window (which writes the layout file) and
// writes a JSON description of where the bars stood, read from the widgets themselves, for an
// independent decoder. It then opens a second window on the file and records where the bars
// came back, so the decoder can check the round trip too.
//   layout_file_writer <layout file> <json file>
#include "editor/app/main/windows/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStatusBar>
#include <QToolBar>

#include <cstdio>
#include <map>

using namespace tevra::app;

namespace {

int areaIndex(Qt::ToolBarArea area)
{
    static const std::map<Qt::ToolBarArea, int> index = {
        {Qt::TopToolBarArea, 0}, {Qt::BottomToolBarArea, 1}, {Qt::LeftToolBarArea, 2}, {Qt::RightToolBarArea, 3}};
    return index.at(area);
}

QJsonArray describeBars(TfrmMain& window)
{
    QJsonArray bars;
    for (QToolBar* bar : window.ToolBars()) {
        QJsonObject entry;
        entry["name"] = bar->objectName();
        entry["floating"] = bar->isWindow();
        entry["visible"] = !bar->isHidden();
        if (bar->isWindow()) {
            const QRect frame = bar->geometry();
            entry["left"] = frame.left();
            entry["top"] = frame.top();
            entry["right"] = frame.left() + frame.width();
            entry["bottom"] = frame.top() + frame.height();
        } else {
            entry["area"] = areaIndex(window.toolBarArea(bar));
            entry["x"] = bar->geometry().x();
            entry["y"] = bar->geometry().y();
            entry["width"] = bar->width();
            entry["height"] = bar->height();
        }
        bars.append(entry);
    }
    return bars;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: layout_file_writer <layout file> <json file>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QJsonObject result;
    {
        TfrmMain window(argv[1]);
        window.resize(1200, 800);
        window.SetStandaloneMode();
        window.show();
        QApplication::processEvents();
        const auto& bars = window.ToolBars();
        window.addToolBar(Qt::BottomToolBarArea, bars[2]);
        window.addToolBar(Qt::LeftToolBarArea, bars[6]);
        window.addToolBarBreak(Qt::TopToolBarArea);
        window.addToolBar(Qt::TopToolBarArea, bars[7]);
        bars[3]->hide();
        BarPlacement floating;
        floating.floating = true;
        floating.left = 300;
        floating.top = 200;
        floating.width = 300 + bars[4]->sizeHint().width();
        floating.height = 200 + bars[4]->sizeHint().height();
        const auto captured = window.CaptureBarPlacements();
        std::vector<BarPlacement> placed(captured.begin(), captured.end());
        placed[4] = floating;
        window.PlaceBars(placed);
        window.SetCurrentColor(0x00336699);
        window.SetBarsFixed(true);
        window.StatusBar()->hide();
        for (int round = 0; round < 5; ++round) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        result["before"] = describeBars(window);
        window.close();
    }
    {
        // The second window reads a copy, so that its own close leaves the first file alone.
        const QString copy = QString::fromLocal8Bit(argv[1]) + ".copy";
        QFile::remove(copy);
        QFile::copy(QString::fromLocal8Bit(argv[1]), copy);
        TfrmMain window(copy.toStdString());
        window.resize(1200, 800);
        window.show();
        QApplication::processEvents();
        result["after"] = describeBars(window);
        result["colour"] = window.CurrentColor();
        result["barsFixed"] = window.BarsFixed();
        result["statusBarVisible"] = !window.StatusBar()->isHidden();
        window.close();
    }
    QFile json(argv[2]);
    if (!json.open(QIODevice::WriteOnly)) {
        return 1;
    }
    json.write(QJsonDocument(result).toJson());
    return 0;
}
