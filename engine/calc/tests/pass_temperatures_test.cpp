// The thermal stage on small graphs: the cooling law, mixing at a node, a
// tree settled by flow order alone, a loop through a mixing pump solved by
// the band system and checked against an independent heat-balance solve, a
// node without inflow, a singular loop, and the coefficient rules.
#include "engine/calc/tests/thermal_rig.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <bit>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace netcalc {
namespace {

using testing::Branch;
using testing::ThermalRig;

// Outlet of a pipe by the exponential law, written out independently.
double cooled(double t, double X, double G, double ts)
{
    return ts + (t - ts) * std::exp(-std::fabs(X) / (1000 * G));
}

TEST(ThermalStage, PipeCoolingFollowsTheExponentialLaw)
{
    struct Case {
        float X;
        double surroundings;
    };
    for (const Case c : {Case{3000, -10}, Case{-3000, 5}, Case{0, 5}}) {
        // Source 1 feeds node 3 through one pipe of 20 t/h.
        ThermalRig rig(4, {{1, 2, 20, 0, 1}, {3, 1, 20, c.X, 7}});
        const ThermalStageResult r = rig.run();
        EXPECT_EQ(r.openNodes, 0);
        EXPECT_NEAR(rig.T(3), cooled(90, c.X, 20, c.surroundings), 1e-5);
        if (c.X == 0) {
            EXPECT_DOUBLE_EQ(rig.T(3), 90); // no loss: the ground, factor 0
        }
    }
}

TEST(ThermalStage, OneAndThreeUnitsAtSeventyAndNinetyMixToEightyFive)
{
    // Source 1 (90 °C) sends 3 t/h, source 2 (70 °C) 1 t/h into node 5.
    ThermalRig rig(6, {{1, 3, 3, 0, 1}, {2, 4, 1, 0, 4}, {5, 1, 3, 0, 7}, {5, 2, 1, 0, 8}});
    rig.run();
    EXPECT_DOUBLE_EQ(rig.T(5), 85);
    double inflow = 0;
    EXPECT_DOUBLE_EQ(T_SMES(rig.graph, 5, rig.temperature, inflow), 85);
    EXPECT_DOUBLE_EQ(inflow, 4);
}

TEST(ThermalStage, MixingOverTheInflowIndexIsTheSweepBitForBit)
{
    // Cooling pipes with flows either way: every node's mixing over its
    // indexed inflows is the sweep's, to the last bit, without inflow too.
    ThermalRig rig(6,
                   {{1, 3, 3, 0.4f, 1}, {2, 4, -1.5f, 0, 4}, {5, 1, 3, 0.7f, 7}, {5, 2, 1, 0, 8}, {4, 5, -2, 0.2f, 9}});
    rig.run();
    const InflowIndex inflows(rig.graph);
    for (int16_t n = 1; n <= 7; ++n) {
        double sweptInflow = -1, indexedInflow = -2;
        const double swept = T_SMES(rig.graph, n, rig.temperature, sweptInflow);
        const double indexed = T_SMES(rig.graph, inflows, n, rig.temperature, indexedInflow);
        EXPECT_EQ(std::bit_cast<uint64_t>(indexed), std::bit_cast<uint64_t>(swept)) << n;
        EXPECT_EQ(std::bit_cast<uint64_t>(indexedInflow), std::bit_cast<uint64_t>(sweptInflow)) << n;
    }
    double inflow = 0;
    EXPECT_DOUBLE_EQ(T_SMES(rig.graph, inflows, 5, rig.temperature, inflow),
                     T_SMES(rig.graph, 5, rig.temperature, inflow));
    EXPECT_GT(inflow, 0);
}

TEST(ThermalStage, TreeIsSettledInFlowOrderWithoutABandSystem)
{
    // Source 1 → 3 → {4, 5}; a consumer 4 → 6 (pot, heating factor 0.6,
    // indoor 18 °C) returns to 6 → 2.
    ThermalRig rig(
        6, {{1, 2, 30, 0, 1}, {3, 1, 30, -2000, 7}, {4, 3, 20, -2000, 8}, {5, 3, 10, 1000, 9}, {2, 6, 20, -2000, 10}},
        {{4, 6, 0, 0, 1}}, 1);
    ConsumerThermalTerms consumer;
    consumer.pot = true;
    consumer.G_OT = 20;
    consumer.phi = 0.6f;
    rig.consumers = {consumer};
    rig.G[3] = -20;
    rig.G[5] = 20;
    rig.Q[5] = -20 * 0.6f * 18 * 0.001f; // the consumer's constant term
    const ThermalStageResult r = rig.run();
    EXPECT_EQ(r.openNodes, 0);
    EXPECT_EQ(r.settledByFlow, 6);
    const double t3 = cooled(90, 2000, 30, 5), t4 = cooled(t3, 2000, 20, 5);
    EXPECT_NEAR(rig.T(4), t4, 1e-5);
    EXPECT_NEAR(rig.T(5), cooled(t3, 1000, 10, -10), 1e-5);
    // The heating connection identity: the consumer returns at (1 - φ) τ + φ T_VN.
    EXPECT_NEAR(rig.T(6), 0.4 * t4 + 0.6 * 18, 1e-3);
    EXPECT_NEAR(rig.T(2), cooled(rig.T(6), 2000, 20, 5), 1e-3);
}

// Two sources feed a ring A → B → C whose mixing pump returns 4 t/h from C
// to A; C feeds a generalised consumer returning at 40 °C.
std::unique_ptr<ThermalRig> loopFixture()
{
    auto rig = std::make_unique<ThermalRig>(int16_t{8},
                                            std::vector<Branch>{{1, 7, 10, 0, 1},
                                                                {2, 8, 5, 0, 4},
                                                                {3, 1, 10, -2000, 7},
                                                                {4, 2, 5, 1500, 8},
                                                                {4, 3, 14, -3000, 9},
                                                                {5, 4, 19, -1000, 10},
                                                                {3, 5, 4, 0, 11},
                                                                {7, 6, 15, -2500, 12}},
                                            std::vector<Branch>{{5, 6, 0, 0, 1}});
    rig->consumers = {ConsumerThermalTerms{}};
    rig->G[4] = -15;
    rig->G[5] = 15;
    rig->Q[5] = -15 * 40 * 0.001f;
    return rig;
}

TEST(ThermalStage, LoopIsSolvedByTheBandSystemAsAnIndependentBalanceGives)
{
    const auto fixture = loopFixture();
    ThermalRig& rig = *fixture;
    const ThermalStageResult r = rig.run();
    EXPECT_GT(r.openNodes, 0);
    EXPECT_TRUE(r.bandSolved);
    // Independent solve: every pipe outlet is affine in its inlet, so the
    // ring's three balances reduce to one equation in T(A).
    const auto affine = [](double X, double G, double ts) {
        const double a = std::exp(-std::fabs(X) / (1000 * G));
        return std::pair<double, double>{a, (1 - a) * ts};
    };
    const auto [a3, b3] = affine(2000, 10, 5);
    const auto [a4, b4] = affine(1500, 5, -10);
    const auto [a5, b5] = affine(3000, 14, 5);
    const auto [a6, b6] = affine(1000, 19, 5);
    // T_A = (10 (a3 90 + b3) + 4 T_C) / 14; T_B = (5 (a4 70 + b4) + 14 (a5 T_A + b5)) / 19; T_C = a6 T_B + b6
    const double p = 10 * (a3 * 90 + b3) / 14, q = 4.0 / 14;
    const double rB = (5 * (a4 * 70 + b4) + 14 * b5) / 19, sB = 14 * a5 / 19;
    const double tA = (p + q * (b6 + a6 * rB)) / (1 - q * a6 * sB);
    const double tB = rB + sB * tA, tC = a6 * tB + b6;
    EXPECT_NEAR(rig.T(3), tA, 1e-6 * tA);
    EXPECT_NEAR(rig.T(4), tB, 1e-6 * tB);
    EXPECT_NEAR(rig.T(5), tC, 1e-6 * tC);
    EXPECT_NEAR(rig.T(6), 40, 1e-4);
    EXPECT_NEAR(rig.T(7), cooled(40, 2500, 15, 5), 1e-4);
    EXPECT_DOUBLE_EQ(rig.T(8), 5); // source 2's return without inflow: make-up water
    // The mixing node's balance: what enters equals what leaves.
    const double in = 19 * (a6 * tB + b6);
    EXPECT_NEAR(in, 19 * tC, 1e-6 * in);
}

TEST(ThermalStage, NodeWithoutInflowGetsTheConsoleLine)
{
    // Node 4 is fed by nothing: it is computed with an inflow of 100.
    ThermalRig rig(4, {{1, 2, 10, 0, 1}, {3, 1, 10, 0, 7}});
    const ThermalStageResult r = rig.run();
    ASSERT_EQ(r.consoleLines.size(), 1u);
    EXPECT_EQ(r.consoleLines[0], " nold=4 gt(i)=100");
    EXPECT_DOUBLE_EQ(rig.T(4), 0);
}

TEST(ThermalStage, ZeroPivotLeavesTheLoopNotCalculated)
{
    // A pure circulation between nodes 3 and 4 with nothing entering: the
    // balances are singular.
    ThermalRig rig(4, {{1, 2, 10, 0, 1}, {3, 4, 5, 0, 7}, {4, 3, 5, 0, 8}});
    const ThermalStageResult r = rig.run();
    EXPECT_FALSE(r.bandSolved);
    EXPECT_FALSE(rig.isSettled(3));
    EXPECT_FALSE(rig.isSettled(4));
    EXPECT_EQ(rig.T(3), 0.0);
    EXPECT_TRUE(rig.log.written().find(text::kThermalZeroPivot.view()) != std::string::npos);
    EXPECT_TRUE(rig.log.written().find(text::kThermalNodesNotCalculated.view()) != std::string::npos);
}

TEST(ThermalStage, PipeIntoAMarkedCentralPointTakesItsShareOfTheFlow)
{
    const double c = 0.1, ts = 5;
    OpenDrawTerms y;
    y.mark = 'Y';
    for (const float F : {-12.0f, 12.0f}) {
        const BranchTerms t = GALLO_COEF1(y, F, c, ts);
        EXPECT_DOUBLE_EQ(t.off, 12000 * (1 - c)); // the plain pipe terms for either sign
        EXPECT_DOUBLE_EQ(t.diag, -12000);
        EXPECT_DOUBLE_EQ(t.rhs, -12000 * c * ts);
    }
    OpenDrawTerms n;
    n.supplyShare = 0.25f;
    n.hotWaterFlow = 8;
    n.summedFlow = 40;
    const BranchTerms t = GALLO_COEF1(n, 20, c, ts);
    const double e = 1000 * (20 - 0.75 * 8 * 20 / 40.0);
    EXPECT_DOUBLE_EQ(t.off, (1 - c) * e);
    EXPECT_DOUBLE_EQ(t.diag, -e);
    EXPECT_DOUBLE_EQ(t.rhs, -c * ts * e); // its own surroundings term
}

TEST(ThermalStage, MarkedConsumerTermsComeFromTheirOwnInputs)
{
    ConsumerThermalTerms k;
    k.pot = true;
    k.G_OT = 10;
    k.G_VEN = 2;
    k.phi = 0.5f;
    k.draw = {'N', 0.5f, 4, 0, 1};
    bool delivered = false;
    const BranchTerms marked = GALLO_COEF2(3, k, -10, delivered);
    ASSERT_TRUE(delivered);
    const double F0 = 2, psi = 10.0 / 12;
    EXPECT_NEAR(marked.diag, -(0.5 + 12 - F0) * 1000, 1e-9);
    EXPECT_NEAR(marked.rhs, 8000 + 1000 * F0 * (1 - psi) * -10 * 0 + 18000 * 0.5 * psi * F0, 1e-6);
    // Not 'N' with more water than the draw: no terms of its own.
    k.draw.mark = ' ';
    GALLO_COEF2(3, k, -10, delivered);
    EXPECT_FALSE(delivered);
    const BranchTerms negative = GALLO_COEF2(-3, k, -10, delivered);
    EXPECT_TRUE(delivered);
    EXPECT_DOUBLE_EQ(negative.off, 500);
    EXPECT_DOUBLE_EQ(negative.rhs, 8000);
}

} // namespace
} // namespace netcalc
