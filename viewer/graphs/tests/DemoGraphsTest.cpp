// The three graphs of the demo network after a calculation: the fixture
// builder writes product/demo/demo.net, netcalc calculates it, the viewer's
// loader reads the results. The graphs of the longest way from the boiler
// house are rendered to PNG for a person to look at
// (build/test-output/viewer), and checked where the calculation gives an
// independent answer: the supply head stays above the return head along the
// way, so no crossing is marked; the consumer at the way's end gets its
// building.
#include "PaintPressure.h"
#include "PaintSpeed.h"
#include "PaintTemperature.h"
#include "QtGraphCanvas.h"
#include "RecordingCanvas.h"
#include "viewer/data/Data.h"

#include "platform/codepage/CodePage.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace viewer {
namespace {

std::string DemoAnsi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

QString OutputPath(const QString& name)
{
    QDir dir(TEVRA_BINARY_DIR);
    dir.mkpath("test-output/viewer");
    return dir.filePath("test-output/viewer/" + name);
}

class DemoGraphsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        const std::string dir = scratch.path().string();
        const std::string prefix = dir + "/DEMO";
        const std::string make = std::string(TEVRA_BINARY_DIR "/bin/netfixture ") + TEVRA_SOURCE_DIR +
                                 "/product/demo/demo.net " + prefix + " > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
        const std::string calculate = "cd " + dir + " && " TEVRA_BINARY_DIR "/bin/netcalc " + prefix + " > /dev/null";
        ASSERT_EQ(std::system(calculate.c_str()), 0);
        ASSERT_TRUE(TData(prefix).LoadNetwork(net));
        net.SortByName();
        FindWays(net, net.FindNode(DemoAnsi("Котельная")), "", cross);
        ASSERT_GT(cross.Count(), 0u);
        for (std::size_t i = 0; i < cross.Count(); ++i) {
            const TWay* w = cross.At(i);
            if (way == nullptr || w->Length() > way->Length())
                way = w;
        }
    }

    // Draws a painter at 1000 dots per inch and the largest scale that shows
    // the whole way into a PNG.
    void Render(TPaint& paint, const QString& name, float staticLevel)
    {
        QImage image(1200, 560, QImage::Format_RGB32);
        image.fill(Qt::white);
        QImage bitmap(1100, 430, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        QPainter window(&image);
        QPainter graph(&bitmap);
        QtGraphCanvas windowCanvas(window), graphCanvas(graph);
        paint.canvas = &graphCanvas;
        paint.windowCanvas = &windowCanvas;
        paint.paintBoxLeft = 48;
        paint.paintBoxTop = 10;
        paint.width = 1100;
        paint.scaleIndex = 0;
        while (paint.scaleIndex < kScaleCount - 1 && paint.LengthToPixels(way->Length()) > paint.width - 40) {
            ++paint.scaleIndex;
        }
        paint.height = 430;
        paint.Paint(staticLevel);
        graph.end();
        window.drawImage(48, 10, bitmap);
        // The node table as the window's header shows it, drawn below.
        paint.BuildHeaderTexts(windowCanvas);
        window.setPen(Qt::black);
        int x = 0;
        const auto widths = paint.SectionWidths();
        for (std::size_t i = 0; i < widths.size(); ++i) {
            if (widths[i] <= 0)
                continue;
            window.drawRect(x, 460, widths[i] - 1, 90);
            for (std::size_t row = 0; row < 4; ++row) {
                window.drawText(x + 2, 475 + static_cast<int>(row) * 20,
                                QString::fromStdString(paint.HeaderTexts()[i].rows[row]));
            }
            x += widths[i];
        }
        window.end();
        paint.canvas = nullptr;
        paint.windowCanvas = nullptr;
        ASSERT_TRUE(image.save(OutputPath(name)));
    }

    tevra::testing::TempDir scratch;
    TStructure net;
    TCross cross;
    const TWay* way = nullptr;
};

TEST_F(DemoGraphsTest, PressureGraphOfTheLongestWay)
{
    TPaintPressure paint(net, *way);
    paint.ComputeLossProfiles();
    paint.groundSwitch = true;
    paint.buildingHeightsSwitch = true;
    paint.supplyLimitSwitch = true;
    paint.returnLimitSwitch = true;
    Render(paint, "demo_pressure.png", net.MaxTop());

    // Supply above return at every node and along every pipe.
    for (int i = 0; i < paint.NodeCount(); ++i) {
        EXPECT_GT(paint.Node(i).supplyHead, paint.Node(i).returnHead) << i;
    }
    test::RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.violationsSwitch = true;
    paint.Paint(net.MaxTop());
    EXPECT_TRUE(paint.consumerMarks.empty());
    // The last node of the longest way is a consumer with an open inlet.
    const NodeRecord& last = paint.Node(paint.NodeCount() - 1);
    ASSERT_EQ(last.kind, NodeKindCode::Consumer);
    EXPECT_EQ(canvas.LinesOf(kScreenPalette[kBuildingColour], 3).size(), 2u);
}

TEST_F(DemoGraphsTest, TemperatureAndSpeedGraphsOfTheLongestWay)
{
    TPaintTemperature temperature(net, *way);
    Render(temperature, "demo_temperature.png", 0);
    EXPECT_GT(temperature.Axis().high, temperature.Node(0).supplyTemperature);
    EXPECT_LT(temperature.Axis().low, temperature.Node(0).returnTemperature);

    TPaintSpeed speed(net, *way);
    speed.supplyLimitSwitch = true;
    Render(speed, "demo_speed.png", 0);
    EXPECT_GE(speed.Axis().high, LargestAdmissibleSpeed(speed.Section(0, WaySectionValue::SupplyDiameter)));
}

} // namespace
} // namespace viewer
