// The pump branches' flows from the balance of their nodes.
#include "engine/calc/hydraulics/pump_flows.h"
#include "hydraulic_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace netcalc {
namespace {

using testing::HydraulicRig;

// A source's supply node 1 and return node 2 (the root), two pump groups
// between them without a characteristic (conductances 1 / sqrt(1e-12) = 1e6
// and 1 / sqrt(4e-12) = 5e5),
// pipes 1-3 and 2-4 carrying 30 t/h out and back, the pipes 3-4 a consumer's
// place. Whatever flows the groups' law gave, they bring node 1 its 30 t/h
// together, sharing what their law flows lack as 2 : 1.
TEST(PumpFlows, ParallelGroupsBringTheBalanceOfTheirNodeSharedByConductance)
{
    struct Case {
        float law1, law2;
    };
    for (const Case c : {Case{0, 0}, Case{20, 4}, Case{-3, 40}}) {
        HydraulicRig rig(4, {{1, 2, 1e-12f, 1}, {1, 2, 4e-12f, 2}, {1, 3, 0.004f}, {2, 4, 0.004f}},
                         {{0, 40, 2, 1}, {0, 40, 2, 1}});
        PassNetwork net = rig.view();
        net.G(1) = c.law1;
        net.G(2) = c.law2;
        net.G(3) = -30; // from node 1 to node 3
        net.G(4) = 30;  // from node 4 to node 2
        const std::vector<float> q{0, 1.5f, -30, 30};
        balancePumpFlows(net, q, 4, 2);
        const float missing = 30 - c.law1 - c.law2;
        EXPECT_NEAR(net.G(1) + net.G(2), 30, 1e-4) << c.law1 << " " << c.law2;
        EXPECT_NEAR(net.G(1) - c.law1, missing * 2 / 3, 1e-4);
        EXPECT_NEAR(net.G(2) - c.law2, missing * 1 / 3, 1e-4);
        EXPECT_FLOAT_EQ(net.G(3), -30); // other branches keep their flows
    }
}

// Pumps without a characteristic in series along a line (a source's and a
// booster's), one folded branch (excluded, its flow already in q) and the
// closure branch: each pump gets the balance of the node it is peeled from;
// nothing else changes.
TEST(PumpFlows, PumpsInSeriesArePeeledFromTheirEndsNeverFromTheRoot)
{
    // 1 supply, 2 return (root), 3 booster inlet, 5 booster outlet, 4 and 6
    // return nodes; pump 1-2 (source), pump 3-5 (booster, its suction 3).
    HydraulicRig rig(
        6, {{1, 2, 1e-15f, 1}, {1, 3, 0.004f}, {3, 5, 1e-15f, 2}, {5, 6, 0.5f}, {6, 4, 0.004f}, {4, 2, 0.004f}},
        {{0, 40, 2, 1}, {0, 20, 3, 5}});
    PassNetwork net = rig.view();
    net.G(1) = 7.5f; // at the head spacing: a multiple of a step
    net.G(2) = -12;  // 12 t/h from node 1 to node 3
    net.G(3) = 0;    // the booster's law at zero
    net.G(4) = 0;    // folded consumer branch: excluded
    net.excludedFlag(4) = branch_flag::kFolded;
    net.G(5) = 12;
    net.G(6) = 12;
    // Node 5's q holds what the folded part beyond it takes (12 t/h).
    const std::vector<float> q{0, 1.5f, 0, 0, -12, 12};
    balancePumpFlows(net, q, 6, 2);
    EXPECT_NEAR(net.G(1), 12, 1e-5);  // into node 1 from node 2
    EXPECT_NEAR(net.G(3), -12, 1e-5); // from node 3 to node 5
    EXPECT_FLOAT_EQ(net.G(4), 0);
    EXPECT_FLOAT_EQ(net.G(2), -12);
}

// A pump group with a characteristic resolves its flow from its head
// difference: its law's flow, consistent with the head it writes, stays.
TEST(PumpFlows, APumpWithACharacteristicKeepsTheFlowOfItsLaw)
{
    HydraulicRig rig(4, {{1, 2, 1e-15f, 1}, {1, 3, 0.004f}, {2, 4, 0.004f}}, {{0.002f, 60, 2, 1}});
    PassNetwork net = rig.view();
    net.G(1) = 29.8f;
    net.G(2) = -30;
    net.G(3) = 30;
    const std::vector<float> q{0, 1.5f, -30, 30};
    balancePumpFlows(net, q, 4, 2);
    EXPECT_FLOAT_EQ(net.G(1), 29.8f);
}

} // namespace
} // namespace netcalc
