// The pump branches' flows from the balance of their nodes.
#include "engine/calc/hydraulics/pump_flows.h"

#include "engine/calc/hydraulics/known_head_pumps.h"

#include <cmath>
#include <vector>

namespace netcalc {
namespace {

// A pump branch whose flow is its node's balance: one taken out of the matrix
// as a known head difference, or one left in it whose law cannot resolve a
// flow.
bool flowFromBalance(const PassNetwork& net, int k)
{
    return k != net.closure() &&
           (net.excludedFlag(k) == branch_flag::kKnownHead || (net.inMatrix(k) && pumpWithoutCharacteristic(net, k)));
}

float resistanceWithPump(const PassNetwork& net, int k)
{
    return net.resistance(k) + std::fabs(at1(net.pumps.S, net.pumpOf(k)));
}

// What enters node j through branch k when its flow is G (a branch's flow
// runs from its end node to its begin node).
double entering(const PassNetwork& net, int k, int16_t j, double G)
{
    return net.B(k) == j ? G : -G;
}

float conductance(const PassNetwork& net, int k)
{
    const float Sb = resistanceWithPump(net, k);
    return Sb > 0 ? 1.0f / std::sqrt(Sb) : 1.0f;
}

} // namespace

void balancePumpFlows(PassNetwork& net, std::span<const float> q, int16_t nodes, int16_t root)
{
    // What enters each node from its nodal flow and the other branches.
    std::vector<double> inflow(static_cast<size_t>(nodes) + 1, 0.0);
    std::vector<int> open; // pump branches of the matrix not yet balanced
    for (int16_t j = 1; j <= nodes; ++j)
        inflow[static_cast<size_t>(j)] = at1(q, j);
    for (int k = 1; k < net.regular; ++k) {
        if (flowFromBalance(net, k)) {
            // A branch out of the matrix has no flow of its law to keep.
            if (net.excludedFlag(k) == branch_flag::kKnownHead)
                net.G(k) = 0;
            open.push_back(k);
            continue;
        }
        if (!net.inMatrix(k))
            continue;
        inflow[static_cast<size_t>(net.B(k))] += net.G(k);
        inflow[static_cast<size_t>(net.E(k))] -= net.G(k);
    }
    // Peel a node whose open pump branches all lead to one other node.
    auto otherEnd = [&](int k, int16_t j) { return net.B(k) == j ? net.E(k) : net.B(k); };
    for (bool peeled = true; peeled && !open.empty();) {
        peeled = false;
        for (int16_t j = 1; j <= nodes && !peeled; ++j) {
            if (j == root)
                continue;
            int16_t neighbour = 0;
            bool single = true;
            std::vector<int> group;
            for (int k : open) {
                if (net.B(k) != j && net.E(k) != j)
                    continue;
                const int16_t other = otherEnd(k, j);
                if (neighbour != 0 && other != neighbour)
                    single = false;
                neighbour = other;
                group.push_back(k);
            }
            if (group.empty() || !single)
                continue;
            double through = 0, conductances = 0;
            for (int k : group) {
                through += entering(net, k, j, net.G(k));
                conductances += conductance(net, k);
            }
            // The group must bring what the node lacks: -inflow(j) in all.
            const double missing = -inflow[static_cast<size_t>(j)] - through;
            for (int k : group) {
                const double share = missing * conductance(net, k) / conductances;
                const double G = net.G(k) + entering(net, k, j, share);
                net.G(k) = static_cast<float>(G);
                inflow[static_cast<size_t>(neighbour)] += entering(net, k, neighbour, net.G(k));
                std::erase(open, k);
            }
            peeled = true;
        }
    }
}

} // namespace netcalc
