// The value axis rounding as a table of cases worked out by hand.
#include "AxisStep.h"

#include <gtest/gtest.h>

#include <limits>

namespace viewer {
namespace {

struct AxisCase {
    float min, max;
    float low, high, step;
};

class AxisStepCases : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisStepCases, RoundsToWholeSteps)
{
    const AxisCase& c = GetParam();
    const AxisRange axis = CalcAxisStep(c.min, c.max);
    EXPECT_NEAR(axis.step, c.step, 1e-6) << c.min << " .. " << c.max;
    EXPECT_NEAR(axis.low, c.low, 1e-5) << c.min << " .. " << c.max;
    EXPECT_NEAR(axis.high, c.high, 1e-5) << c.min << " .. " << c.max;
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisStepCases,
                         ::testing::Values(
                             // log10(85) = 1.929: f above 0.698 gives the power itself.
                             AxisCase{12, 97, 10, 100, 10},
                             // log10(47) = 1.672 -> step 5; low -17 is cut to -10 and stays (-5 > -7).
                             AxisCase{-7, 40, -10, 45, 5},
                             // log10(0.5) = -0.301: k = -1, f = 0.699 -> step 0.1.
                             AxisCase{0, 0.5f, 0, 0.6f, 0.1f},
                             // An empty range at 0 becomes -0.5 .. 0.5: log10(1) = 0, f = 0 -> 0.1
                             // of the power; low -1.5 is cut to -1 and stepped up to -0.6 (one
                             // more step would reach -0.5, which is not below it); high 0.6.
                             AxisCase{0, 0, -0.6f, 0.6f, 0.1f},
                             // An empty range at 40 becomes 20 .. 60: log10(40) = 1.602 -> 5.
                             AxisCase{40, 40, 20, 65, 5},
                             // A power of ten exactly: log10(100) = 2, f = 0 -> step 10; the high
                             // bound lies strictly above the maximum.
                             AxisCase{100, 200, 100, 210, 10},
                             // f = log10(2) = 0.30103 > 0.301 -> step 5 of p = 1.
                             AxisCase{3, 5, 3, 5.5f, 0.5f},
                             // f = log10(1.9) = 0.279 -> step 0.2 of p = 1; -2.7 is cut to -2,
                             // -1.8 is still below -1.7, -1.6 is not: low -1.8; 0.2 is not above
                             // the maximum, so high is 0.4.
                             AxisCase{-1.7f, 0.2f, -1.8f, 0.4f, 0.2f},
                             // A negative empty range: -8 becomes -12 .. -4, log10(8) = 0.903 -> 1;
                             // -13 stays (-12 is not below -12).
                             AxisCase{-8, -8, -13, -3, 1}));

TEST(WidenEmptyRange, ZeroAndNonZero)
{
    float a = 0, b = 0;
    WidenEmptyRange(a, b);
    EXPECT_FLOAT_EQ(a, -0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    float c = -6, d = -6;
    WidenEmptyRange(c, d);
    EXPECT_FLOAT_EQ(c, -9);
    EXPECT_FLOAT_EQ(d, -3);
    float e = 1, f = 2;
    WidenEmptyRange(e, f);
    EXPECT_FLOAT_EQ(e, 1);
    EXPECT_FLOAT_EQ(f, 2);
}

TEST(CalcAxisStep, ValuesThatAreNotNumbersGiveAFiniteAxis)
{
    const AxisRange axis = CalcAxisStep(std::numeric_limits<float>::quiet_NaN(), 3);
    EXPECT_LT(axis.low, axis.high);
    EXPECT_GT(axis.step, 0);
}

} // namespace
} // namespace viewer
