// The chart controls: the value-to-pixel mapping against hand-worked values, the standard design
// point following the chart's, the outdoor axis falling from left to right, the pump curve left
// out for equal flows, and pictures of both charts for a person to look at.
#include "editor/cards/graph/ChartControls.h"
#include "editor/cards/testsupport/CardTestTables.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

TEST(ChartControlsTest, ValuesMapToPixelsLinearlyAndRoundHalvesToEven)
{
    tevra::testing::ensureApplication<QApplication>();
    DGraph graph;
    struct Case {
        double minimum, maximum;
        int pixelOfMinimum, pixelOfMaximum;
        double value;
        int pixel;
    };
    const Case cases[] = {
        {0, 100, 300, 100, 0, 300},   // the minimum's pixel
        {0, 100, 300, 100, 100, 100}, // the maximum's pixel
        {0, 100, 300, 100, 25, 250},  // 100 + 200 * 75 / 100
        {0, 100, 301, 100, 50, 200},  // 100 + round(100.5): halves to even
        {0, 100, 303, 100, 50, 202},  // 100 + round(101.5)
        {-28, 10, 420, 40, 2, 120},   // the temperature chart's outdoor axis: 40 + round(380 * 8 / 38) = 40 + 80
        {35, 150, 300, 60, 70, 227},  // 60 + round(240 * 80 / 115) = 60 + 167
        {20, 20, 300, 60, 20, 60},    // an empty range maps to the maximum's pixel
        {20, 20, 300, 60, -5, 60},    {0, 100, 300, 100, 150, 0}, // beyond the range the line goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        graph.verticalMin = graph.horizontalMin = c.minimum;
        graph.verticalMax = graph.horizontalMax = c.maximum;
        graph.pixelOfVerticalMin = graph.pixelOfHorizontalMin = c.pixelOfMinimum;
        graph.pixelOfVerticalMax = graph.pixelOfHorizontalMax = c.pixelOfMaximum;
        EXPECT_EQ(graph.ValueToY(c.value), c.pixel);
        EXPECT_EQ(graph.ValueToX(c.value), c.pixel);
    }
}

TEST(ChartControlsTest, TheTemperatureChartFallsFromLeftToRightWithItsStandardPoint)
{
    tevra::testing::ensureApplication<QApplication>();
    DTempGraph chart;
    // The 130-70 chart: 8/70/35, break 0/70/44.9, design -26/130/70.
    chart.SetValues({8, 35, 70, 0, 44.9, 70, -26, 70, 130});
    EXPECT_EQ(chart.GetValue(9), 70);
    EXPECT_EQ(chart.GetValue(10), 130);
    // A standard point set afterwards stays.
    chart.SetValue(10, 150);
    EXPECT_EQ(chart.GetValue(10), 150);
    QImage picture = chart.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LT(chart.ValueToX(8), chart.ValueToX(0));
    EXPECT_LT(chart.ValueToX(0), chart.ValueToX(-26));
    EXPECT_EQ(chart.verticalMax, 150); // the standard supply temperature is shown too
    EXPECT_EQ(chart.verticalMin, 35);
    EXPECT_EQ(chart.ValueToY(150), chart.pixelOfVerticalMax);
    EXPECT_EQ(chart.ValueToY(35), chart.pixelOfVerticalMin);
    EXPECT_GT(chart.pixelOfVerticalMax, chart.plotTop);
    EXPECT_LT(chart.pixelOfVerticalMin, chart.plotBottom);
    // The supply line is drawn in red through the design point.
    EXPECT_EQ(picture.pixelColor(chart.ValueToX(-26), chart.ValueToY(130)), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(chart.ValueToX(-26), chart.ValueToY(70)), QColor(Qt::blue));
    ASSERT_TRUE(picture.save(QString::fromStdString(testing::TestOutputPath("temperature-chart.png"))));
    chart.ShowOriginal = false;
    chart.grab();
    EXPECT_EQ(chart.verticalMax, 130);
}

TEST(ChartControlsTest, ThePumpCurveNeedsTwoDifferentFlows)
{
    tevra::testing::ensureApplication<QApplication>();
    DNasGraph chart;
    struct Case {
        double g1, g2;
        bool curve;
    };
    for (const Case& c : {Case{100, 200, true}, Case{200, 200, false}, Case{-200, 200, false}, Case{0, 200, true}}) {
        SCOPED_TRACE(c.g1);
        chart.SetValues({56, c.g1, 44, c.g2, 5, 100});
        chart.grab();
        EXPECT_EQ(chart.curveDrawn, c.curve);
        EXPECT_EQ(chart.ValueToX(0), chart.plotLeft);
        EXPECT_EQ(chart.ValueToY(0), chart.plotBottom);
    }
    // The curve through (100, 56) and (200, 44): H = 60 - 0.0004 G^2, so at G = 150 the head is 51.
    chart.SetValues({56, 100, 44, 200, 5, 100});
    QImage picture = chart.grab().toImage();
    EXPECT_EQ(picture.pixelColor(chart.ValueToX(150), chart.ValueToY(51)), QColor(Qt::cyan));
    EXPECT_EQ(picture.pixelColor(chart.ValueToX(100), chart.ValueToY(56)), QColor(Qt::cyan));
    ASSERT_TRUE(picture.save(QString::fromStdString(testing::TestOutputPath("pump-characteristic.png"))));
}

} // namespace
} // namespace tevra::cards
