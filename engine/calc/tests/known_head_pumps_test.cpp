// Pump branches without a characteristic in a mesh or in series with one:
// their nodes share one unknown, the matrix loop balances within its rule
// long before its limit, the heads across them are their pump heads, their
// flows what their nodes need, and the head losses close around every loop.
#include "engine/calc/hydraulics/known_head_pumps.h"
#include "hydraulic_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace netcalc {
namespace {

using testing::HydraulicRig;
using testing::RigBranch;
using testing::RigPump;

// A loop of branches, each with the direction it is walked in (+1 from its
// begin to its end).
struct LoopStep {
    int branch;
    int direction;
};

struct Case {
    std::string name;
    int16_t nodes;
    std::vector<RigBranch> branches;
    std::vector<RigPump> pumps;
    std::vector<float> NODE_Q;
    int16_t merged;                // nodes joined to another's unknown
    std::vector<int> pumpBranches; // the source's groups, from its return node 2 to its supply node 1
    std::vector<LoopStep> loop;    // a loop of pipes to close
};

// Source 1 (supply) / 2 (return) with a pump head of 40 m; chambers 3/4,
// 5/6 and 7/8; consumers take 10 t/h at 3/4 and 8 t/h at 5/6 (and 6 t/h at
// 7/8 where there is a chamber 7/8).
std::vector<Case> cases()
{
    const std::vector<float> twoChambers{0, 0, -10, 10, -8, 8};
    const std::vector<float> threeChambers{0, 0, -10, 10, -8, 8, -6, 6};
    return {
        {"ring at the source",
         6,
         {{1, 2, 1e-15f, 1},
          {1, 3, 0.004f},
          {2, 4, 0.004f},
          {1, 5, 0.005f},
          {2, 6, 0.005f},
          {3, 5, 0.006f},
          {4, 6, 0.006f}},
         {{0, 40, 2, 1}},
         twoChambers,
         1,
         {1},
         {{2, +1}, {6, +1}, {4, -1}}},
        {"source in series with a ring",
         8,
         {{1, 2, 1e-15f, 1},
          {1, 3, 0.002f},
          {2, 4, 0.002f},
          {3, 5, 0.005f},
          {4, 6, 0.005f},
          {5, 7, 0.006f},
          {6, 8, 0.006f},
          {7, 3, 0.004f},
          {8, 4, 0.004f}},
         {{0, 40, 2, 1}},
         threeChambers,
         1,
         {1},
         {{4, +1}, {6, +1}, {8, +1}}},
        {"a station's groups in parallel",
         6,
         {{1, 2, 1e-15f, 1},
          {1, 2, 4e-15f, 2},
          {1, 3, 0.004f},
          {2, 4, 0.004f},
          {1, 5, 0.005f},
          {2, 6, 0.005f},
          {3, 5, 0.006f},
          {4, 6, 0.006f}},
         {{0, 40, 2, 1}, {0, 40, 2, 1}},
         twoChambers,
         1,
         {1, 2},
         {{3, +1}, {7, +1}, {5, -1}}},
    };
}

TEST(KnownHeadPumps, TheLoopBalancesWithinItsRuleAndTheHeadsAndLossesHold)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        HydraulicRig rig(c.nodes, c.branches, c.pumps);
        rig.sourceHead = 145;
        rig.NODE_Q = c.NODE_Q;
        ASSERT_TRUE(rig.solve());
        EXPECT_EQ(rig.mergedNodes, c.merged);
        EXPECT_LE(rig.largestLoop, 40);
        for (float r : rig.residualAtEnd)
            EXPECT_LE(std::fabs(r), kBalanceTolerance);
        // The supply node stands the pump head above the return node.
        EXPECT_NEAR(rig.head(1) - rig.head(2), 40.0, 1e-9);
        EXPECT_NEAR(rig.head(2), 145.0, 1e-6);
        // The groups bring the supply node exactly what leaves it.
        double pumped = 0, leaving = 0;
        for (int k : c.pumpBranches)
            pumped += rig.flow(k);
        for (size_t k = 1; k <= c.branches.size(); ++k) {
            const RigBranch& b = c.branches[k - 1];
            if (b.pump == 0 && b.begin == 1)
                leaving -= rig.flow(static_cast<int>(k));
        }
        EXPECT_NEAR(pumped, leaving, 1e-4);
        EXPECT_EQ(rig.NODE_STATE, std::vector<int16_t>(static_cast<size_t>(c.nodes), 0));

        // Settled past the rule, the head losses close around the loop.
        HydraulicRig settled(c.nodes, c.branches, c.pumps);
        settled.sourceHead = 145;
        settled.NODE_Q = c.NODE_Q;
        settled.settleBelow = 1e-4f;
        ASSERT_TRUE(settled.solve());
        double around = 0, scale = 0;
        for (const LoopStep& step : c.loop) {
            const float S = c.branches[static_cast<size_t>(step.branch - 1)].S;
            const double G = settled.flow(step.branch); // from the end to the begin
            // Walked from begin to end, the head falls by -S G |G|.
            around += -step.direction * S * G * std::fabs(G);
            scale += S * G * G;
        }
        EXPECT_NEAR(around, 0.0, 1e-4 * scale + 1e-6);
    }
}

// Parallel groups without a characteristic share their node's balance by
// their conductances (1 / sqrt(1e-15) against 1 / sqrt(4e-15): 2 : 1).
TEST(KnownHeadPumps, ParallelGroupsShareTheBalanceByConductance)
{
    const Case c = cases()[2];
    HydraulicRig rig(c.nodes, c.branches, c.pumps);
    rig.sourceHead = 145;
    rig.NODE_Q = c.NODE_Q;
    ASSERT_TRUE(rig.solve());
    EXPECT_NEAR(rig.flow(1) / rig.flow(2), 2.0, 1e-4);
}

// A group with a characteristic (H0 50 m, S 0.001) beside a group without
// one (40 m): the second fixes the head difference, so the first runs at
// 40 m, where its characteristic gives (50 - 40) / 0.001 = 100^2; the
// group without a characteristic brings the rest, here taking water back.
TEST(KnownHeadPumps, AGroupWithACharacteristicRunsAtTheHeadTheOtherFixes)
{
    Case c = cases()[0];
    c.branches.insert(c.branches.begin() + 1, RigBranch{1, 2, 1e-15f, 2});
    c.pumps.push_back({0.001f, 50, 2, 1});
    HydraulicRig rig(c.nodes, c.branches, c.pumps);
    rig.sourceHead = 145;
    rig.NODE_Q = c.NODE_Q;
    ASSERT_TRUE(rig.solve());
    EXPECT_EQ(rig.mergedNodes, 1);
    EXPECT_LE(rig.largestLoop, 40);
    EXPECT_NEAR(rig.flow(2), 100.0, 1e-3);
    EXPECT_NEAR(rig.head(1) - rig.head(2), 40.0, 1e-9);
    const double leaving = -rig.flow(3) - rig.flow(5);
    EXPECT_NEAR(rig.flow(1) + rig.flow(2), leaving, 1e-3);
    EXPECT_LT(rig.flow(1), 0);
}

// Two groups without a characteristic whose heads contradict each other (40
// and 41 m) fix no head difference: neither is taken out, and every node
// keeps its own unknown.
TEST(KnownHeadPumps, GroupsWhoseHeadsContradictStayInTheMatrix)
{
    Case c = cases()[2];
    c.pumps[1].H0 = 41;
    HydraulicRig rig(c.nodes, c.branches, c.pumps);
    PassNetwork net = rig.view();
    std::vector<int16_t> degrees{4, 4, 2, 2, 2, 2}, reduced(6, 0);
    net.B(net.closure()) = 2;
    const KnownHeadMerge merge = mergeKnownHeadPumps(net, 6, 2, degrees, reduced);
    EXPECT_FALSE(merge.any());
    EXPECT_EQ(net.excludedFlag(1), branch_flag::kInMatrix);
    EXPECT_EQ(net.excludedFlag(2), branch_flag::kInMatrix);
    EXPECT_EQ(degrees, (std::vector<int16_t>{4, 4, 2, 2, 2, 2}));
    EXPECT_EQ(reduced, std::vector<int16_t>(6, 0));
}

// The source's group (40 m) beside a path of two groups in series through
// node 7 (12.3 m and 27.7 m). As 32-bit reals the path's heads add up to
// 40.00000095 m, not 40: within their precision that is one head, so all
// three are taken out and the loop balances. A path of 12.3 m and 27.71 m
// contradicts the group and nothing is taken out.
TEST(KnownHeadPumps, TwoWaysGiveOneHeadWithinTheHeadsPrecision)
{
    struct Path {
        float second;
        int16_t merged;
    };
    for (const Path& path : {Path{27.7f, 2}, Path{27.71f, 0}}) {
        SCOPED_TRACE(path.second);
        Case c = cases()[0];
        c.branches.push_back({7, 2, 1e-15f, 2});
        c.branches.push_back({1, 7, 1e-15f, 3});
        c.pumps.push_back({0, 12.3f, 2, 7});
        c.pumps.push_back({0, path.second, 7, 1});
        HydraulicRig rig(7, c.branches, c.pumps);
        PassNetwork net = rig.view();
        std::vector<int16_t> degrees{4, 4, 2, 2, 2, 2, 2}, reduced(7, 0);
        net.B(net.closure()) = 2;
        const KnownHeadMerge merge = mergeKnownHeadPumps(net, 7, 2, degrees, reduced);
        EXPECT_EQ(merge.mergedNodes, path.merged);
        if (path.merged == 0)
            continue;

        HydraulicRig solved(7, c.branches, c.pumps);
        solved.sourceHead = 145;
        solved.NODE_Q = {0, 0, -10, 10, -8, 8, 0};
        ASSERT_TRUE(solved.solve());
        EXPECT_EQ(solved.mergedNodes, 2);
        EXPECT_LE(solved.largestLoop, 40);
        EXPECT_NEAR(solved.head(1) - solved.head(2), 40.0, 1e-4);
        EXPECT_NEAR(solved.head(7) - solved.head(2), 12.3, 1e-4);
        for (float r : solved.residualAtEnd)
            EXPECT_LE(std::fabs(r), kBalanceTolerance);
    }
}

} // namespace
} // namespace netcalc
