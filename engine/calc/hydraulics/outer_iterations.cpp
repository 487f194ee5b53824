// EPSRD and CHECK_SOPR1.
#include "engine/calc/hydraulics/outer_iterations.h"

#include <cmath>

namespace netcalc {
namespace {

constexpr float kNearlyNoFlow = 0.5f;         // t/h
constexpr float kClosedThrottle = 100.0f;     // a throttle this large counts as shut
constexpr float kResistanceRelaxation = 0.1f; // alpha of the consumer step
constexpr float kResistanceTolerance = 0.01f;
constexpr float kReversedFlowShare = 0.1f; // a consumer without head keeps a tenth of its flow

} // namespace

// For each regulator branch still in the matrix, counts it and judges its balance, then stores its
// signed throttle loss and its saved flow.
BalanceCount balanceRegulators(PassNetwork& net, std::span<const double> h, int32_t stepsDone,
                               std::span<float> savedByElement)
{
    BalanceCount count;
    const RegulatorRowsView& r = net.regulators;
    for (int j = 1; j < net.regular; ++j) {
        const int16_t q = net.regulatorOf(j);
        if (q == 0 || !net.inMatrix(j))
            continue;
        ++count.all;
        const float G = net.G(j);
        const float R = at1(r.throttle, q);
        // The loss has the opposite sign of the flow: G = 10, R = 0.02 gives -2.
        const float loss = (G > 0 ? -1.0f : 1.0f) * R * G * G;
        const int16_t pump = r.link.empty() ? int16_t{0} : at1(r.link, q);
        // The controlled head is that of row q's node B, or the suction head of its coupled pump
        // when one is linked.
        const double controlled = pump == 0 ? at1(h, at1(r.nodeB, q)) : at1(h, at1(net.pumps.suction, pump));
        bool balanced;
        if (std::fabs(G) <= kNearlyNoFlow && R >= kClosedThrottle)
            balanced = true;
        else
            balanced = std::fabs(at1(r.setHead, q) - controlled) <= at1(r.zone, q) || (loss == 0 && stepsDone != 0);
        if (balanced)
            ++count.balanced;
        // R was read above, so the balance test still sees the throttle resistance before it is
        // overwritten with the loss.
        at1(r.throttle, q) = loss;
        float& saved = at1(savedByElement, at1(net.element, j));
        // The first step saves G; later steps average, so a saved 20 and G = 10 give 15.
        saved = stepsDone == 0 ? G : (saved + G) / 2;
    }
    return count;
}

BalanceCount correctResistanceFlows(const ConsumerPlacement& place, std::span<const int16_t> initialToCompact,
                                    std::span<const double> compactHeads, std::span<const ConsumerRecord> pab,
                                    std::span<float> G_OT, std::span<float> NODE_Q)
{
    BalanceCount count;
    for (int16_t k = 1; k <= place.consumers; ++k) {
        // Consumer k's supply and return nodes are consecutive initial numbers: firstPair 3, k 1
        // gives 5 and 6.
        const int16_t supply = static_cast<int16_t>(2 * (place.firstPair + k - 1) - 1);
        const int16_t back = static_cast<int16_t>(supply + 1);
        const int16_t cs = at1(initialToCompact, supply), cr = at1(initialToCompact, back);
        // A consumer with a node missing from the compact numbering is neither counted nor
        // changed.
        if (cs == 0 || cr == 0)
            continue;
        ++count.all;
        const double d = at1(compactHeads, cs) - at1(compactHeads, cr);
        const float G = at1(G_OT, k);
        const float S = at1(pab, k).resistance;
        float next;
        if (G <= 0 || S <= 0) {
            ++count.balanced;
            continue;
        }
        if (d <= 0) {
            next = std::fabs(G) * kReversedFlowShare;
            ++count.balanced;
        } else {
            const double actual = d / (double{G} * G);
            if (std::fabs(S - actual) / S <= kResistanceTolerance)
                ++count.balanced;
            // The next flow is relaxed towards S: d = 10, G = 10 give actual 0.1, and with S = 0.2
            // it is sqrt(10 / 0.11), about 9.53.
            next =
                static_cast<float>(std::sqrt(d / (kResistanceRelaxation * S + (1 - kResistanceRelaxation) * actual)));
        }
        // The change moves between the pair's nodal flows, so their sum stays the same.
        at1(NODE_Q, supply) += G - next;
        at1(NODE_Q, back) -= G - next;
        at1(G_OT, k) = next;
    }
    return count;
}

} // namespace netcalc
