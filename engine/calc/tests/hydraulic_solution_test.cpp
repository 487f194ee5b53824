// Hand calculations of the hydraulic stage: a tree with one source, one pipe
// pair and one consumer; two parallel pipes; n equal pumps in parallel; a
// regulator in a tree; a symmetric ring; a loop with parallel sections behind
// a simplified source; the relaxation schedule; and the guard against a zero
// head difference.
#include "engine/calc/elements/element_characteristics.h"
#include "engine/calc/tests/hydraulic_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace netcalc {
namespace {

using testing::HydraulicRig;

// Source nodes 1 (supply) and 2 (return), pump branch 1 -> 2 with its row
// sucking at 2; a consumer at 3 (supply) and 4 (return) taking 100 t/h.
TEST(HydraulicSolution, TreeHeadsFollowFromTheBranchLaw)
{
    HydraulicRig rig(4, {{1, 2, 0.001f, 1}, {1, 3, 0.004f}, {2, 4, 0.003f}}, {{0.002f, 60, 2, 1}});
    rig.NODE_Q = {0, 0, -100, 100};
    ASSERT_TRUE(rig.solve());
    EXPECT_EQ(rig.reducedNodes, 0); // no mesh: no matrix
    EXPECT_DOUBLE_EQ(rig.head(2), 100.0);
    EXPECT_NEAR(rig.head(1), 100 + 60 - 0.003 * 100 * 100, 1e-3); // 130
    EXPECT_NEAR(rig.head(3), 130 - 0.004 * 100 * 100, 1e-3);      // 90
    EXPECT_NEAR(rig.head(4), 100 + 0.003 * 100 * 100, 1e-3);      // 130
    EXPECT_FLOAT_EQ(rig.flow(1), 100);                            // from node 2 through the pump to node 1
    EXPECT_FLOAT_EQ(rig.flow(2), -100);                           // from begin 1 to end 3
    EXPECT_FLOAT_EQ(rig.flow(3), 100);                            // from end 4 to begin 2
    EXPECT_FLOAT_EQ(rig.NODE_Q[1], 1.5f);                         // the return node takes the closure flow
}

TEST(HydraulicSolution, ParallelPipesSplitAsTheRootsOfTheirResistances)
{
    HydraulicRig rig(4, {{1, 2, 0.001f, 1}, {1, 3, 0.004f}, {1, 3, 0.016f}, {2, 4, 0.003f}}, {{0.002f, 60, 2, 1}});
    rig.NODE_Q = {0, 0, -150, 150};
    ASSERT_TRUE(rig.solve());
    EXPECT_EQ(rig.reducedNodes, 3);
    const float a = -rig.flow(2), b = -rig.flow(3);
    EXPECT_NEAR(a / b, 2.0, 1e-4); // sqrt(0.016 / 0.004)
    EXPECT_NEAR(a + b, 150, 0.5);  // the balance rule
    EXPECT_NEAR(rig.head(1) - rig.head(3), 0.004 * a * a, 1e-3);
    EXPECT_NEAR(rig.head(1), rig.head(2) + 60 - 0.003 * rig.flow(1) * rig.flow(1), 1e-3);
    EXPECT_NEAR(rig.head(2), 100, 1e-6);
    for (float r : rig.residualAtEnd)
        EXPECT_LE(std::fabs(r), 0.5f);
}

TEST(HydraulicSolution, EqualPumpsInParallelActAsOneGroupOfQuarterResistance)
{
    // Two groups of one pump (S 0.008, H0 60) against one group of two pumps
    // with S = 0.008 / 2^2.
    HydraulicRig two(4, {{1, 2, 1e-15f, 1}, {1, 2, 1e-15f, 2}, {1, 3, 0.004f}, {2, 4, 0.003f}},
                     {{0.008f, 60, 2, 1}, {0.008f, 60, 2, 1}});
    two.NODE_Q = {0, 0, -100, 100};
    ASSERT_TRUE(two.solve());
    EXPECT_NEAR(two.flow(1), two.flow(2), 1e-3);
    EXPECT_NEAR(two.flow(1) + two.flow(2), 100, 0.5);
    const double G = two.flow(1) + two.flow(2);
    EXPECT_NEAR(two.head(1), 100 + 60 - 0.002 * G * G, 1e-2);

    HydraulicRig one(4, {{1, 2, 1e-15f, 1}, {1, 3, 0.004f}, {2, 4, 0.003f}}, {{0.002f, 60, 2, 1}});
    one.NODE_Q = {0, 0, -100, 100};
    ASSERT_TRUE(one.solve());
    EXPECT_NEAR(two.head(1), one.head(1), 0.5 * 2 * 0.002 * 100); // within the balance rule
    EXPECT_NEAR(one.head(1), 140, 1e-2);
}

// Source 1/2, regulator inlet 3 -> outlet 5 on the supply line holding 70 m
// at its outlet, consumer 7/8 behind it; the return pipe runs 2 -> 8.
TEST(HydraulicSolution, RegulatorInATreeHoldsItsSetHead)
{
    HydraulicRig rig(8, {{1, 2, 0.001f, 1}, {1, 3, 0.004f}, {3, 5, 0.0001f, 0, 1}, {5, 7, 0.001f}, {2, 8, 0.003f}},
                     {{0.002f, 60, 2, 1}}, {{70, 1, 3, 5, 0}});
    rig.NODE_Q = std::vector<float>(8, 0.0f);
    rig.NODE_Q[6] = -100;
    rig.NODE_Q[7] = 100;
    ASSERT_TRUE(rig.solve());
    EXPECT_NEAR(rig.head(3), 90, 1e-3);
    EXPECT_DOUBLE_EQ(rig.head(5), 70);
    EXPECT_NEAR(rig.throttle(1), 20, 1e-3); // inlet head less the target
    EXPECT_NEAR(rig.head(7), 70 - 0.001 * 100 * 100, 1e-3);

    // A target above what the inlet offers: no throttling, the plain law.
    HydraulicRig open(8, {{1, 2, 0.001f, 1}, {1, 3, 0.004f}, {3, 5, 0.0001f, 0, 1}, {5, 7, 0.001f}, {2, 8, 0.003f}},
                      {{0.002f, 60, 2, 1}}, {{95, 1, 3, 5, 0}});
    open.NODE_Q = rig.NODE_Q;
    ASSERT_TRUE(open.solve());
    EXPECT_NEAR(open.head(5), 89, 1e-3);
    EXPECT_FLOAT_EQ(open.throttle(1), 0);
}

// Supply ring 1 - 3 - 5 - 1 with equal consumers at 3 and 5.
TEST(HydraulicSolution, SymmetricRingStaysFiniteAndBalanced)
{
    HydraulicRig rig(
        6, {{1, 2, 0.001f, 1}, {1, 3, 0.004f}, {1, 5, 0.004f}, {3, 5, 0.002f}, {2, 4, 0.003f}, {2, 6, 0.003f}},
        {{0.002f, 60, 2, 1}});
    rig.NODE_Q = {0, 0, -50, 50, -50, 50};
    ASSERT_TRUE(rig.solve());
    for (int16_t node = 1; node <= 6; ++node)
        EXPECT_TRUE(std::isfinite(rig.head(node)));
    EXPECT_NEAR(rig.flow(4), 0, 0.5);
    EXPECT_NEAR(rig.head(3), rig.head(5), 1e-3);
    EXPECT_NEAR(-rig.flow(2) - rig.flow(4), 50, 0.5);
}

float pipeS(int16_t layingYear, float growth, float zeta, float length)
{
    float S = 0;
    EXPECT_EQ(SOPR_TR(layingYear, 2026, 0.5f, zeta, length, S, 100, growth), ElementFault::None);
    return S;
}

// A simplified source (nodes 1/2: its pump branch of resistance 1e-15 with a
// pump row of 40 m and no slope, inlet head 145 m), a chamber (3/4) and a
// consumer (5/6) taking 5.625 t/h: the sections source - consumer (100 m,
// laid 1995), source - chamber (50 m) and two parallel ones chamber -
// consumer (50 m and 60 m), all 108x4, in the order the table readers give.
// The source's pump branch lies in the mesh: its head difference (1e-15 G^2)
// is below the spacing of heads near 185 m, so its two nodes share one
// unknown, the supply node 40 m above the return node.
HydraulicRig loopBehindASimplifiedSource()
{
    const float direct = pipeS(1995, 0.01f, 3, 100), toChamber = pipeS(0, 0, 0, 50);
    const float parallel50 = pipeS(0, 0, 0, 50), parallel60 = pipeS(0, 0, 0, 60);
    HydraulicRig rig(6,
                     {{1, 2, 1e-15f, 1},
                      {1, 5, direct},
                      {2, 6, direct},
                      {1, 3, toChamber},
                      {2, 4, toChamber},
                      {3, 5, parallel50},
                      {4, 6, parallel50},
                      {3, 5, parallel60},
                      {4, 6, parallel60}},
                     {{0, 40, 2, 1}});
    rig.sourceHead = 145;
    rig.NODE_Q = {0, 0, 0, 0, -5.625f, 5.625f};
    return rig;
}

TEST(HydraulicSolution, LoopWithParallelSectionsBehindASimplifiedSource)
{
    const float direct = pipeS(1995, 0.01f, 3, 100), toChamber = pipeS(0, 0, 0, 50);
    const float parallel50 = pipeS(0, 0, 0, 50), parallel60 = pipeS(0, 0, 0, 60);
    // The solution the iteration converges to, against the hand calculation:
    // the parallel pair has the conductance 1/sqrt(S) of both together, in
    // series with the pipe to the chamber, and that path in parallel with
    // the direct section; the flows split as the conductances at the one
    // head difference source - consumer.
    HydraulicRig rig = loopBehindASimplifiedSource();
    rig.settleBelow = 1e-4f;
    ASSERT_TRUE(rig.solve()) << "pivot row " << rig.failure.row;
    EXPECT_EQ(rig.reducedNodes, 5); // the source's two nodes are one unknown
    EXPECT_EQ(rig.mergedNodes, 1);
    const double pairConductance = 1 / std::sqrt(double{parallel50}) + 1 / std::sqrt(double{parallel60});
    const double pathS = toChamber + 1 / (pairConductance * pairConductance);
    const double directConductance = 1 / std::sqrt(double{direct}), pathConductance = 1 / std::sqrt(pathS);
    const double drop = std::pow(5.625 / (directConductance + pathConductance), 2);
    const double viaChamber = pathConductance * std::sqrt(drop);
    const double pairDrop = std::pow(viaChamber / pairConductance, 2);
    const struct {
        int supply;
        double flow;
    } expected[] = {{2, directConductance * std::sqrt(drop)},
                    {4, viaChamber},
                    {6, std::sqrt(pairDrop / parallel50)},
                    {8, std::sqrt(pairDrop / parallel60)}};
    for (const auto& [branch, flow] : expected) {
        EXPECT_NEAR(-rig.flow(branch), flow, 1e-3) << "supply branch " << branch;
        EXPECT_NEAR(rig.flow(branch + 1), flow, 1e-3) << "return branch " << branch + 1;
    }
    EXPECT_NEAR(rig.head(2), 145, 1e-6);
    EXPECT_NEAR(rig.head(1), 185, 1e-6);
    EXPECT_NEAR(rig.head(5), 185 - drop, 1e-4);
    EXPECT_NEAR(rig.head(6), 145 + drop, 1e-4);
    EXPECT_NEAR(rig.head(3), rig.head(5) + pairDrop, 1e-4);
    // The source's pump branch carries what the consumer takes, from the
    // return node to the supply node: the balance of its node.
    EXPECT_NEAR(rig.flow(1), 5.625f, 1e-3f);
    // Every node was calculated: none is reported like a dead end.
    EXPECT_EQ(rig.NODE_STATE, std::vector<int16_t>(6, 0));

    // The loop as the engine runs it stops at its rule, long before its limit.
    HydraulicRig engine = loopBehindASimplifiedSource();
    ASSERT_TRUE(engine.solve());
    EXPECT_LE(engine.largestLoop, 40);
    for (float r : engine.residualAtEnd)
        EXPECT_LE(std::fabs(r), kBalanceTolerance);
    // What leaves the supply node is what the pump brings to it.
    EXPECT_NEAR(engine.flow(1), -engine.flow(2) - engine.flow(4), 1e-4f);
    for (const auto& [branch, flow] : expected)
        EXPECT_NEAR(-engine.flow(branch), flow, kBalanceTolerance) << "supply branch " << branch;
}

TEST(HydraulicSolution, ZeroHeadDifferenceAddsNoNewtonTermAndMarksBothNodes)
{
    // Band numbering 1..3 = initial 1..3; branch 2-3 with equal heads.
    HydraulicRig rig(3, {{1, 2, 0.004f}, {1, 3, 0.004f}, {2, 3, 0.004f}});
    PassNetwork net = rig.view();
    net.B(net.closure()) = 1;
    std::vector<double> matrix(3 * 3), b(3), h{100, 90, 90};
    std::vector<float> q{0, -10, -10}, residual(3);
    const BandMatrix Y{matrix, 3, 2};
    const NodalSystem system{Y, b, h, q, residual, 100, {}, {}};
    const std::vector<int16_t> identity{1, 2, 3};
    const NumberingChain chain{identity, identity, identity};
    std::vector<int16_t> states(3, 0);
    std::vector<float> saved(5, 0.0f);
    const RegulatorStepState regulators{0, saved};
    formIterationSystem(net, system, 1, regulators, chain, states);
    EXPECT_EQ(states, (std::vector<int16_t>{2, 2, 2})); // the closure branch too: H_s = h(1)
    EXPECT_EQ(Y.element(3, 2), 0.0);
    for (double v : matrix)
        EXPECT_TRUE(std::isfinite(v));
    for (double v : b)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_FLOAT_EQ(net.G(3), 0);
}

// The head rise across the source's pump branch equals its pump head
// exactly: the branch still joins the supply line (1, 3) to the return line
// (2, 4), which holds the source head, so the matrix stays regular and the
// next heads keep the pump head between nodes 1 and 2.
TEST(HydraulicSolution, PumpBranchWithoutHeadDifferenceStaysInTheMatrix)
{
    HydraulicRig rig(4, {{1, 2, 1e-15f, 1}, {1, 3, 0.004f}, {2, 4, 0.004f}}, {{0, 40, 2, 1}});
    PassNetwork net = rig.view();
    std::vector<double> matrix(4 * 3), b(4), h{185.5, 145.5, 185, 146}, next(4);
    std::vector<float> q{0, 1.5f, -5, 5}, residual(4);
    const BandMatrix Y{matrix, 4, 2};
    const NodalSystem system{Y, b, h, q, residual, 145, {}, {}};
    const std::vector<int16_t> identity{1, 2, 3, 4};
    const NumberingChain chain{identity, identity, identity};
    std::vector<int16_t> states(4, 0);
    std::vector<float> saved(5, 0.0f);
    formIterationSystem(net, system, 1, RegulatorStepState{0, saved}, chain, states);
    EXPECT_FLOAT_EQ(net.G(1), 0);
    EXPECT_LT(Y.element(2, 1), 0.0);
    EXPECT_EQ(states, std::vector<int16_t>(4, 0));
    PivotFailure failure;
    ASSERT_TRUE(solveBand(Y, b, next, failure)) << "pivot row " << failure.row;
    EXPECT_NEAR(next[0] - next[1], 40, 1e-6);
    EXPECT_NEAR(next[1], 145, 1);
}

TEST(HydraulicSolution, RelaxationSchedule)
{
    const std::vector<std::pair<int, float>> cases = {{1, 0.5f}, {4, 0.5f},  {5, 0.7f},  {7, 0.7f},  {8, 0.9f},
                                                      {9, 0.9f}, {10, 1.0f}, {12, 1.0f}, {13, 0.5f}, {54, 0.5f}};
    for (const auto& [k, f] : cases)
        EXPECT_FLOAT_EQ(relaxationFactor(k), f) << k;
}

TEST(HydraulicSolution, LoopWithoutLoadOnOneNodeDegeneratesTheMatrix)
{
    // Nodes 5 and 7 form a loop with node 1 that carries no water: after the
    // first matrix their heads equal node 1's exactly, so the following
    // matrix has no term in their rows.
    HydraulicRig rig(
        8, {{1, 2, 0.001f, 1}, {1, 3, 0.004f}, {2, 4, 0.003f}, {1, 5, 0.004f}, {1, 7, 0.004f}, {5, 7, 0.004f}},
        {{0.002f, 60, 2, 1}});
    rig.NODE_Q = {0, 0, -100, 100, 0, 0, 0, 0};
    EXPECT_FALSE(rig.solve());
    EXPECT_GT(rig.failure.row, 0);
    EXPECT_EQ(rig.NODE_STATE[4], 2); // node 5 lay at a branch without head difference
    EXPECT_EQ(rig.NODE_STATE[6], 2);
}

} // namespace
} // namespace netcalc
