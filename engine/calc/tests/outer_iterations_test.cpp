// The regulator check between matrix loops and the consumer resistance step.
#include "engine/calc/hydraulics/outer_iterations.h"
#include "engine/calc/tests/hydraulic_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace netcalc {
namespace {

using testing::HydraulicRig;

// Branch 2 is a regulator (row 1, nodes A 3, B 5) with element number 2.
HydraulicRig regulatorRig(float setHead, float zone)
{
    return HydraulicRig(6, {{1, 2, 0.001f}, {3, 5, 0.0004f, 0, 1}}, {}, {{setHead, zone, 3, 5, 0}});
}

// The flow is saved under element number 2, not regulator row 1. The call with 0 steps done stores
// -40; the call with 1 step done stores the average (-40 + -20) / 2 = -30.
TEST(Epsrd, SavedFlowsAreKeyedByElementFirstCopiedThenAveraged)
{
    HydraulicRig rig = regulatorRig(70, 1);
    PassNetwork net = rig.view();
    std::vector<float> saved(8, 0.0f);
    // Node 3 stands at 90 m and node 5 at 75 m, so the controlled head is 5 m off the set head of
    // 70 m with a zone of 1.
    const std::vector<double> h{0, 0, 90, 0, 75, 0};
    net.G(2) = -40;
    balanceRegulators(net, h, 0, saved);
    EXPECT_FLOAT_EQ(at1(std::span<float>(saved), 2), -40); // the first step of the subscheme copies
    net.G(2) = -20;
    balanceRegulators(net, h, 1, saved);
    EXPECT_FLOAT_EQ(at1(std::span<float>(saved), 2), -30); // later steps average
}

TEST(Epsrd, BalanceRules)
{
    struct Case {
        const char* what;
        float flow, throttle;
        double controlledHead;
        int32_t stepsDone;
        int16_t balanced;
    };
    // 70.5 lies within 70 ± 1, so that case counts as balanced. The two zero-throttle cases differ
    // only in steps done: the case with 1 step done counts as balanced, the case with 0 does not.
    const std::vector<Case> cases = {
        {"outside the zone", -40, 0.01f, 75, 1, 0},
        {"inside the zone", -40, 0.01f, 70.5, 1, 1},
        {"nearly no flow and a large throttle", -0.4f, 150, 90, 1, 1},
        {"no throttle loss after the first step", -40, 0, 75, 1, 1},
        {"no throttle loss in the first step", -40, 0, 75, 0, 0},
    };
    for (const Case& c : cases) {
        HydraulicRig rig = regulatorRig(70, 1);
        PassNetwork net = rig.view();
        std::vector<float> saved(8, 0.0f);
        const std::vector<double> h{0, 0, 90, 0, c.controlledHead, 0};
        net.G(2) = c.flow;
        at1(net.regulators.throttle, 1) = c.throttle;
        // The single regulator is always counted in all; afterwards its throttle entry holds
        // throttle · G², for example 0.01 · 40² = 16.
        const BalanceCount count = balanceRegulators(net, h, c.stepsDone, saved);
        EXPECT_EQ(count.all, 1) << c.what;
        EXPECT_EQ(count.balanced, c.balanced) << c.what;
        // The throttle value becomes the loss, positive for a flow from A to B.
        EXPECT_FLOAT_EQ(at1(net.regulators.throttle, 1), c.throttle * c.flow * c.flow) << c.what;
    }
}

TEST(CheckSopr1, ConsumerResistanceStep)
{
    struct Case {
        const char* what;
        double supplyHead, returnHead;
        float flow, resistance;
        float newFlow;
        int16_t balanced;
    };
    // Actual resistance Sa = d / G^2; new flow (d / (0.1 S + 0.9 Sa))^0.5.
    const double d = 20;
    const float S = 0.08f;
    const float G = 20;
    // Worked values: Sa = 20 / 20² = 0.05, and the relaxed flow is sqrt(20 / (0.008 + 0.045)) ≈
    // 19.43.
    const double Sa = d / (G * G);
    const float relaxed = static_cast<float>(std::sqrt(d / (0.1 * S + 0.9 * Sa)));
    // A resistance 0.5 % above Sa still counts as balanced, yet its flow is recomputed by the
    // relaxed formula. With zero resistance the flow stays at 20.
    const std::vector<Case> cases = {
        {"no head across the consumer", 100, 100, 20, S, 2, 1},
        {"within 1 percent still relaxed", 100, 80, 20, static_cast<float>(Sa * 1.005), 0, 1},
        {"off by more", 100, 80, G, S, relaxed, 0},
        {"no resistance given", 100, 80, 20, 0, 20, 1},
    };
    for (const Case& c : cases) {
        std::vector<ConsumerRecord> pab(1);
        pab[0].resistance = c.resistance;
        std::vector<float> G_OT{c.flow}, NODE_Q{0, 0, -c.flow, c.flow};
        const std::vector<int16_t> toCompact{1, 2, 3, 4};
        const std::vector<double> heads{0, 0, c.supplyHead, c.returnHead};
        // The toCompact table maps each node to itself, and NODE_Q slots 2 and 3 hold nodes 3 and
        // 4.
        const BalanceCount count = correctResistanceFlows({2, 1}, toCompact, heads, pab, G_OT, NODE_Q);
        EXPECT_EQ(count.all, 1) << c.what;
        EXPECT_EQ(count.balanced, c.balanced) << c.what;
        const float expected =
            c.newFlow != 0 ? c.newFlow : static_cast<float>(std::sqrt(d / (0.1 * c.resistance + 0.9 * Sa)));
        EXPECT_NEAR(G_OT[0], expected, 1e-4) << c.what;
        EXPECT_NEAR(NODE_Q[2], -G_OT[0], 1e-4) << c.what; // the withdrawal moves with the flow
        EXPECT_NEAR(NODE_Q[3], G_OT[0], 1e-4) << c.what;
    }
}

} // namespace
} // namespace netcalc
