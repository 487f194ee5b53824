// The computations of the result writers: saturation heads and node checks,
// pump-group modes, the exponent form of a regulator's resistance, its
// state, and the split of a pipe's head loss.
#include "engine/table_io/write/write_node_results.h"
#include "engine/table_io/write/write_regulator_results.h"
#include "engine/table_io/write/write_section_results.h"
#include "engine/table_io/write/write_source_results.h"

#include "platform/bytes/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace netcalc {
namespace {

TEST(NodeCheck, SaturationHeadOnBothSidesOf100Degrees)
{
    const std::vector<std::pair<double, double>> cases = {
        {70, -6.69}, {99.9, 0.29}, {100, 0.33}, {130, 17.2}, {150, 37.8}};
    for (const auto& [T, S] : cases)
        EXPECT_NEAR(saturationHead(T), S, 0.05) << T;
    // Above the critical point the head stays finite.
    EXPECT_TRUE(std::isfinite(saturationHead(400)));
}

TEST(NodeCheck, LimitsAreStrictWhereThePartSaysSo)
{
    struct Case {
        double head;
        double temperature;
        int16_t strength, suction, boiling;
    };
    // Level 100, PROC_NORM 60.
    const std::vector<Case> cases = {
        {105, 70, 0, 1, 0},                        // p exactly 5: suction
        {105.01, 70, 0, 0, 0}, {160, 70, 0, 0, 0}, // p exactly PROC_NORM: no strength finding
        {160.5, 70, 1, 0, 0},  {100 + saturationHead(150) + 0.01, 150, 0, 0, 0},
        {110, 150, 0, 0, 1}, // p = 10 below the saturation head of 37.8
    };
    for (const Case& c : cases) {
        RunStatistics statistics;
        const NodeCheck check = NODE_CHECK(100, c.head, c.temperature, 60, statistics);
        EXPECT_EQ(check.strength, c.strength) << c.head;
        EXPECT_EQ(check.suction, c.suction) << c.head;
        EXPECT_EQ(check.boiling, c.boiling) << c.head;
        EXPECT_EQ(statistics.MODE_PROCH + statistics.MODE_PODS + statistics.MODE_SCKIP,
                  c.strength + c.suction + c.boiling);
    }
}

TEST(PumpModes, CodesAndFindings)
{
    struct Case {
        double pressure;
        float perPump;
        int sign;
        int mode;
        int findings;
    };
    // G1 100, G2 300, KAVIT 10, W_PRESS 80.
    const std::
        vector<Case>
            cases =
                {
                    {50, 200, 1, 0, 0},  {50, 50, 1, 1, 1}, {50, 400, 1, 2, 1},  {50, -20, 1, 3, 1},
                    {90, 200, 1, 4, 1},  {5, 200, 1, 5, 1}, {90, 50, 1, 6, 2},   {5, 50, 1, 7, 2},
                    {90, 400, 1, 8, 2},  {5, 400, 1, 9, 2}, {90, -20, 1, 10, 2}, {5, -20, 1, 11, 2},
                    {50, 200, -1, 3, 1}, // a booster group with positive flow runs backwards
                };
    for (const Case& c : cases) {
        int16_t findings = 0;
        EXPECT_EQ(pumpGroupMode(c.pressure, c.perPump, c.sign, 100, 300, 10, 80, findings), c.mode)
            << c.pressure << " " << c.perPump;
        EXPECT_EQ(findings, c.findings) << c.pressure << " " << c.perPump;
    }
}

TEST(RegulatorResults, ExponentFormAndState)
{
    EXPECT_EQ(exponentForm(0, 14), "  0.000000E+00");
    EXPECT_EQ(exponentForm(123.4567, 14), "  0.123457E+03");
    EXPECT_EQ(exponentForm(0.00123, 14), "  0.123000E-02");
    EXPECT_EQ(exponentForm(999999.7, 14), "  0.100000E+07");
    EXPECT_EQ(exponentForm(-2.5, 14), " -0.250000E+01");
    EXPECT_EQ(exponentForm(1.0, 10), "**********");
    EXPECT_EQ(regulatorState(0), 1);
    EXPECT_EQ(regulatorState(100), 0);
    EXPECT_EQ(regulatorState(100.5f), 2);
}

// The exponent form put together with the general number formatting and
// string concatenation, the way the writers once made it: the writers' text
// must stay the same byte for byte.
std::string plainExponentForm(double value, int width)
{
    int exponent = 0;
    double scaled = 0;
    if (value != 0) {
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
        scaled = std::fabs(value) / std::pow(10.0, exponent);
        if (std::nearbyint(scaled * 1e6) >= 1e6) {
            scaled /= 10;
            ++exponent;
        }
    }
    std::string digits = tevra::formatNumber(std::nearbyint(scaled * 1e6), tevra::NumberFormat::Fixed, 0);
    digits.insert(0, digits.size() < 6 ? 6 - digits.size() : 0, '0');
    std::string exponentDigits = std::to_string(std::abs(exponent));
    exponentDigits.insert(0, exponentDigits.size() < 2 ? 2 - exponentDigits.size() : 0, '0');
    const std::string result =
        std::string(value < 0 ? "-" : "") + "0." + digits + "E" + (exponent < 0 ? '-' : '+') + exponentDigits;
    if (static_cast<int>(result.size()) > width || std::abs(exponent) > 99)
        return std::string(static_cast<size_t>(width), '*');
    return std::string(static_cast<size_t>(width) - result.size(), ' ') + result;
}

TEST(RegulatorResults, ExponentFormIsThePlainFormattingByteForByte)
{
    std::vector<double> values = {0,       1,        -1,       0.1,      0.09999995, 0.099999949, 9.9999995,
                                  9.99999, 999999.5, 1e-99,    9.9e-100, 1e-100,     1e99,        9.999999e98,
                                  1e100,   -4.25e-7, 123.4567, 3e-5,     7.77e15,    -1.0000005,  2.5e-308};
    // A sweep over every decade the form can show, with mantissas that round
    // up, down and to the next power of ten.
    for (int e = -101; e <= 101; e += 3)
        for (double m : {0.1, 0.1234565, 0.5, 0.9999994, 0.9999995, 0.99999999})
            values.push_back((e % 2 == 0 ? -m : m) * std::pow(10.0, e));
    for (const double value : values)
        for (const int width : {10, 12, 13, 14, 20})
            EXPECT_EQ(exponentForm(value, width), plainExponentForm(value, width)) << value << " " << width;
}

TEST(SectionResults, LossSplitAndZeroFlow)
{
    CommonData common;
    common.T_NV = -26;
    common.RAZN_T_W_G = 5;
    ElementResult pipe;
    pipe.flow = -50;
    pipe.C1 = 0.002f;
    pipe.C2 = -40; // ground laying
    pipe.C3 = 100;
    const PipeInputs inputs{200, 0, 0, 20, 3};
    const PipeResult r = pipeResult(pipe, inputs, 130, common);
    EXPECT_NEAR(r.speed, 353.857 * 50 / 1e4, 1e-4);
    EXPECT_NEAR(r.loss, 0.002 * 2500, 1e-5);
    EXPECT_NEAR(r.orificeLoss, 10000.0 / (20.0 * 20 * 20 * 20) * 2500, 1e-3);
    EXPECT_NEAR(r.localLoss, 3 * 0.6375 / 1e4 * 2500, 1e-5);
    EXPECT_NEAR(r.specificLoss, (r.loss - r.orificeLoss - r.localLoss) * 1000 / 200, 1e-3);
    EXPECT_NEAR(r.temperatureDrop, (130 - 5) * (1 - std::exp(-0.04 / 50)), 1e-4);

    // With a design orifice flow the design loss scaled by the flow ratio wins.
    const PipeResult designed = pipeResult(pipe, {200, 100, 4, 20, 3}, 130, common);
    EXPECT_NEAR(designed.orificeLoss, 4.0 * 2500 / 10000, 1e-5);

    pipe.flow = 0;
    const PipeResult still = pipeResult(pipe, inputs, 130, common);
    EXPECT_EQ(still.speed, 0);
    EXPECT_EQ(still.temperatureDrop, 0);
    EXPECT_EQ(still.loss, 0);
    EXPECT_EQ(still.specificLoss, 0);
}

} // namespace
} // namespace netcalc
