// Chart interpolation on both sides of each chart point.
#include "engine/calc/elements/temperature_chart.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

// NO_ +8: 70/42, IG_ +2: 70/44, SR_ -10: 110/60, KT_ -26: 150/70.
const TemperatureChart kChart{
    {8.0f, 2.0f, -10.0f, -26.0f}, {70.0f, 70.0f, 110.0f, 150.0f}, {42.0f, 44.0f, 60.0f, 70.0f}};

TEST(TempGraf, BothSidesOfEachChartPoint)
{
    struct Case {
        float t;
        float supply;
        float ret;
    };
    const Case cases[] = {
        {8.5f, 70.0f, 44.0f}, // above point 1: its supply, the return of point 2
        {8.0f, 70.0f, 42.0f}, // at point 1: interpolated from points 1-2, so point 1
        {7.9f, 70.0f, 42.0f + 2.0f * 0.1f / 6.0f},
        {2.1f, 70.0f, 42.0f + 2.0f * 5.9f / 6.0f},
        {2.0f, 70.0f, 44.0f}, // at point 2: from points 2-3
        {1.9f, 70.0f + 40.0f * 0.1f / 12.0f, 44.0f + 16.0f * 0.1f / 12.0f},
        {-9.9f, 70.0f + 40.0f * 11.9f / 12.0f, 44.0f + 16.0f * 11.9f / 12.0f},
        {-10.0f, 110.0f, 60.0f}, // at point 3 and below: point 3
        {-10.1f, 110.0f, 60.0f},
        {-26.0f, 110.0f, 60.0f}, // point 4 is never reached
        {-30.0f, 110.0f, 60.0f},
    };
    for (const Case& c : cases) {
        float supply = 0, ret = 0;
        TEMP_GRAF(kChart, c.t, supply, ret);
        EXPECT_NEAR(supply, c.supply, 1e-4) << "t " << c.t;
        EXPECT_NEAR(ret, c.ret, 1e-4) << "t " << c.t;
    }
}

TEST(TempGraf, FlatSecondSegmentDoesNotDivideByZero)
{
    // Points 2 and 3 share their outdoor temperature: any t between 1 and 3
    // falls between points 1 and 2 or at point 3.
    const TemperatureChart chart{
        {8.0f, 2.0f, 2.0f, -26.0f}, {70.0f, 80.0f, 90.0f, 150.0f}, {40.0f, 45.0f, 50.0f, 70.0f}};
    float supply = 0, ret = 0;
    TEMP_GRAF(chart, 2.0f, supply, ret);
    EXPECT_FLOAT_EQ(supply, 90.0f);
    EXPECT_FLOAT_EQ(ret, 50.0f);
    TEMP_GRAF(chart, 5.0f, supply, ret);
    EXPECT_FLOAT_EQ(supply, 75.0f);
    EXPECT_FLOAT_EQ(ret, 42.5f);
}

} // namespace
} // namespace netcalc
