// The calculated demo network in the viewer: the object choice window with a
// way search from the boiler house, and its way list window, rendered to
// test-output/viewer for a person to look at. The demo is a tree, so the
// ways from the boiler house are one per consumer.
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "MainWindow.h"
#include "WayListWindow.h"
#include "viewer/printing/ViewerServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QTableWidget>

#include <fstream>
#include <set>

namespace viewer {
namespace {

QString PicturePath(const QString& name)
{
    QDir dir(TEVRA_BINARY_DIR);
    dir.mkpath("test-output/viewer");
    return dir.filePath("test-output/viewer/" + name);
}

// The consumers the demo description lists, read from the file itself.
int ConsumersInDescription(const std::string& path)
{
    std::ifstream in(path);
    std::string word;
    std::string line;
    int consumers = 0;
    while (std::getline(in, line)) {
        if (line.rfind("consumer ", 0) == 0)
            ++consumers;
    }
    return consumers;
}

int DistinctColours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

TEST(DemoPicture, ChoiceWindowOnTheCalculatedDemoNetwork)
{
    test::EnsureApplication();
    tevra::testing::TempDir dir;
    const QString prefix = QString::fromStdString((dir.path() / "DEMO").string());
    const std::string description = TEVRA_SOURCE_DIR "/product/demo/demo.net";
    const QString bin = TEVRA_BINARY_DIR "/bin/";
    ASSERT_EQ(QProcess::execute(bin + "netfixture", {QString::fromStdString(description), prefix}), 0);
    QProcess netcalc;
    netcalc.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    netcalc.start(bin + "netcalc", {prefix});
    ASSERT_TRUE(netcalc.waitForFinished(300000));
    ASSERT_EQ(netcalc.exitCode(), 0);

    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope(ui);
    const ViewerHooks hooks;
    ViewerServices services;
    TMainForm main(hooks, services);
    main.resize(900, 560);
    main.show();
    TChoiceObjects* choice = main.LoadScheme(false, "выбранная схема", prefix, "Демонстрационная сеть");
    ASSERT_NE(choice, nullptr);
    const auto boiler = choice->Grid()->findItems("Котельная", Qt::MatchExactly);
    ASSERT_EQ(boiler.size(), 1);
    choice->SelectCell(boiler[0]->row(), boiler[0]->column());
    choice->ChooseStart();
    choice->FindWays();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    TSelectWays* ways = choice->WayWindows()[0];
    EXPECT_EQ(ways->Lines().size(), ConsumersInDescription(description));
    for (const QString& line : ways->Lines())
        EXPECT_TRUE(line.startsWith("Котельная ; ТК-1 ; ")) << line.toStdString();
    EXPECT_TRUE(ui.shown().empty());
    QApplication::processEvents();

    const QImage mainPicture = main.grab().toImage();
    const QImage waysPicture = ways->grab().toImage();
    EXPECT_TRUE(mainPicture.save(PicturePath("choice-window-demo.png")));
    EXPECT_TRUE(waysPicture.save(PicturePath("way-list-demo.png")));
    EXPECT_GT(DistinctColours(mainPicture), 4) << "the window was drawn";
    EXPECT_GT(DistinctColours(waysPicture), 4) << "the window was drawn";
}

} // namespace
} // namespace viewer
