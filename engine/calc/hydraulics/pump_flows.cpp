// The pump branches' flows from the balance of their nodes.
#include "engine/calc/hydraulics/pump_flows.h"

#include <cmath>
#include <vector>

namespace netcalc {
namespace {

// Below this resistance (S + |Sp|, m per (t/h)^2) a step of the heads'
// spacing (some 1e-13 m at heads of a few hundred metres) moves the flow the
// branch law gives by more than 0.01 t/h: the law cannot resolve the flow.
// A pump with a characteristic lies far above it.
constexpr float kUnresolvedResistance = 1e-9f;

bool inMatrix(const PassNetwork& net, int k)
{
    return k != net.closure() && net.excludedFlag(k) == 0;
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

void balancePumpFlows(const PassNetwork& net, std::span<const float> q, int16_t nodes, int16_t root)
{
    // What enters each node from its nodal flow and the other branches.
    std::vector<double> inflow(static_cast<size_t>(nodes) + 1, 0.0);
    std::vector<int> open; // pump branches of the matrix not yet balanced
    for (int16_t j = 1; j <= nodes; ++j)
        inflow[static_cast<size_t>(j)] = at1(q, j);
    for (int k = 1; k < net.regular; ++k) {
        if (!inMatrix(net, k))
            continue;
        if (net.pumpOf(k) != 0 && resistanceWithPump(net, k) < kUnresolvedResistance) {
            open.push_back(k);
            continue;
        }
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
