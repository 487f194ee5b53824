// The computations of the result writers: saturation heads and node checks,
// pump-group modes, the exponent form of a regulator's resistance, its
// state, and the split of a pipe's head loss.
#include "engine/table_io/write/write_node_results.h"
#include "engine/table_io/write/write_regulator_results.h"
#include "engine/table_io/write/write_section_results.h"
#include "engine/table_io/write/write_source_results.h"

#include <gtest/gtest.h>

#include <cmath>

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
