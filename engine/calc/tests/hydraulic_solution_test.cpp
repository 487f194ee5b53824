// Hand calculations of the hydraulic stage: a tree with one source, one pipe
// pair and one consumer; two parallel pipes; n equal pumps in parallel; a
// regulator in a tree; a symmetric ring; the relaxation schedule; and the
// guard against a zero head difference.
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

TEST(HydraulicSolution, ZeroHeadDifferenceAddsNoNewtonTermAndMarksBothNodes)
{
    // Band numbering 1..3 = initial 1..3; branch 2-3 with equal heads.
    HydraulicRig rig(3, {{1, 2, 0.004f}, {1, 3, 0.004f}, {2, 3, 0.004f}});
    const PassNetwork net = rig.view();
    net.B(net.closure()) = 1;
    std::vector<double> matrix(3 * 3), b(3), h{100, 90, 90};
    std::vector<float> q{0, -10, -10}, residual(3);
    const BandMatrix Y{matrix, 3, 2};
    const NodalSystem system{Y, b, h, q, residual, 100};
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
