// Settling in flow order by the nodes each round settled gives what the
// straightforward rounds give (every branch swept, every node looked at),
// bit for bit: on a chain, a mesh, a tree with consumers and on seeded
// random graphs with flows either way, branches out of the pass, consumer
// branches, marked draws and nodes without inflow.
#include "engine/calc/thermal/thermal_propagation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace netcalc {
namespace {

struct GraphBranch {
    int16_t begin, end;
    float flow, X;
    int16_t element; // regular branches; the consumer index of a consumer branch
};

// A thermal graph and its node inputs; the closure branch (ending at node
// 0) follows the regular branches, the consumer branches come last.
struct GraphNetwork {
    int16_t nodes = 0;
    std::vector<GraphBranch> regular, consumerBranches;
    std::vector<ConsumerThermalTerms> consumers;
    std::vector<float> G, Q;
    std::vector<int16_t> igos;
    std::string name;
};

// Everything a settling leaves behind.
struct Settled {
    ObrezResult result;
    std::vector<float> Gtmp, Qtmp;
    std::vector<int16_t> counts, settled, processed;
    std::vector<double> temperature;
};

Settled settle(const GraphNetwork& net, SettleScan scan)
{
    std::vector<int16_t> begin, end, element, consumerOf;
    std::vector<float> flow, X;
    for (const GraphBranch& b : net.regular) {
        begin.push_back(b.begin);
        end.push_back(b.end);
        flow.push_back(b.flow);
        X.push_back(b.X);
        element.push_back(b.element);
    }
    begin.push_back(1); // the closure branch
    end.push_back(0);
    flow.push_back(0);
    X.push_back(0);
    element.push_back(999);
    for (const GraphBranch& b : net.consumerBranches) {
        begin.push_back(b.begin);
        end.push_back(b.end);
        consumerOf.push_back(b.element);
    }
    ThermalGraph graph;
    graph.begin = begin;
    graph.end = end;
    graph.regular = static_cast<int16_t>(net.regular.size() + 1);
    graph.total = static_cast<int16_t>(begin.size());
    graph.flow = flow;
    graph.X = X;
    graph.element = element;
    graph.sourceElements = 6; // two sources
    graph.consumerOfBranch = consumerOf;
    graph.T_NV = -10;
    graph.groundTemperature = 5;
    const size_t n = static_cast<size_t>(net.nodes);
    Settled s;
    s.Gtmp.assign(n, 0);
    s.Qtmp.assign(n, 0);
    s.counts.assign(n, 0);
    s.settled.assign(n, 0);
    s.temperature.assign(n, 0);
    s.processed.assign(begin.size(), 0);
    ThermalNodes nodes{net.G, net.Q, net.igos, s.Gtmp, s.Qtmp, s.counts, s.settled, s.temperature};
    countInflows(graph, net.G, s.counts);
    const std::vector<SourceTemperatures> sources{{90, 5}, {70, 6}};
    s.result = settleInFlowOrder(graph, sources, net.consumers, nodes, s.processed, scan);
    return s;
}

template <typename T>
void expectSameBits(const std::vector<T>& a, const std::vector<T>& b, const std::string& what)
{
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::bit_cast<Bits>(a[i]), std::bit_cast<Bits>(b[i])) << what << " of node " << i + 1;
}

GraphNetwork emptyNetwork(std::string name, int16_t nodes)
{
    GraphNetwork net;
    net.name = std::move(name);
    net.nodes = nodes;
    net.G.assign(static_cast<size_t>(nodes), 0);
    net.Q.assign(static_cast<size_t>(nodes), 0);
    net.igos.assign(static_cast<size_t>(nodes), 0);
    return net;
}

// Source 1 → chamber 3 → chamber 4 → ... with a pipe branching off to a
// dead end at every chamber; the pipes listed from the far end first, so a
// sweep settles one chamber a round.
GraphNetwork chain(int16_t chambers)
{
    GraphNetwork net = emptyNetwork("chain", static_cast<int16_t>(2 + 2 * chambers));
    net.regular.push_back({1, 2, 40, 0, 1});
    for (int16_t i = chambers; i >= 1; --i) {
        const int16_t here = static_cast<int16_t>(2 + i), previous = i == 1 ? int16_t{1} : static_cast<int16_t>(1 + i);
        net.regular.push_back({here, previous, static_cast<float>(40 - i), -2000.0f * i, static_cast<int16_t>(6 + i)});
        net.regular.push_back({static_cast<int16_t>(2 + chambers + i), here, 1, 1500, static_cast<int16_t>(40 + i)});
    }
    return net;
}

// Chambers in rows, each fed from its left and upper neighbours, source at
// the first: nodes with several inflows settle only when all have passed.
GraphNetwork mesh(int16_t width, int16_t rows)
{
    const int16_t chambers = static_cast<int16_t>(width * rows);
    GraphNetwork net = emptyNetwork("mesh", static_cast<int16_t>(2 + chambers));
    net.regular.push_back({1, 2, 50, 0, 4});
    net.regular.push_back({3, 1, 50, -1000, 7});
    int16_t element = 8;
    for (int16_t i = chambers; i >= 1; --i) {
        const int16_t node = static_cast<int16_t>(2 + i);
        if ((i - 1) % width != 0)
            net.regular.push_back({node, static_cast<int16_t>(node - 1), 3.5f, -700, element++});
        if (i > width)
            net.regular.push_back({static_cast<int16_t>(node - width), node, -2.25f, 900, element++});
    }
    return net;
}

// A seeded random graph: regular branches between random nodes with flows
// either way (some 0, some out of the pass), consumer branches with random
// node flows, marked draws at some nodes, heat terms at every node.
GraphNetwork randomNetwork(unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const int16_t nodes = static_cast<int16_t>(pick(3, 40));
    GraphNetwork net = emptyNetwork("random " + std::to_string(seed), nodes);
    net.regular.push_back({1, 2, real(10, 60), 0, 1});
    if (nodes > 4 && pick(0, 1) == 1)
        net.regular.push_back({3, 4, real(5, 30), 0, 4});
    const int pipes = pick(nodes - 2, 2 * nodes);
    for (int k = 0; k < pipes; ++k) {
        GraphBranch b{static_cast<int16_t>(pick(1, nodes)), static_cast<int16_t>(pick(1, nodes)), real(-30, 30),
                      real(-3000, 3000), static_cast<int16_t>(7 + k)};
        if (pick(0, 9) == 0)
            b.flow = 0;
        if (pick(0, 12) == 0)
            b.end = 0; // out of the pass
        if (pick(0, 6) == 0)
            b.X = 0;
        net.regular.push_back(b);
    }
    const int consumers = pick(0, nodes / 2);
    for (int k = 1; k <= consumers; ++k) {
        ConsumerThermalTerms c;
        c.pot = pick(0, 1) == 1;
        c.G_OT = real(0, 20);
        c.G_VEN = real(0, 3);
        c.G_GVS = real(0, 4);
        c.phi = real(0, 1);
        c.phiV = real(0, 1);
        c.draw = {pick(0, 2) == 0 ? 'N' : (pick(0, 1) == 0 ? 'Y' : ' '), real(0, 1), real(0, 8), real(1, 50),
                  real(0, 2)};
        net.consumers.push_back(c);
        net.consumerBranches.push_back({static_cast<int16_t>(pick(1, nodes)),
                                        static_cast<int16_t>(pick(0, 6) == 0 ? 0 : pick(1, nodes)), 0, 0,
                                        static_cast<int16_t>(k)});
    }
    for (int16_t n = 0; n < nodes; ++n) {
        const size_t i = static_cast<size_t>(n);
        net.G[i] = pick(0, 3) == 0 ? 0.0f : real(-25, 25);
        net.Q[i] = real(-0.5f, 0.5f);
        if (consumers > 0 && pick(0, 7) == 0)
            net.igos[i] = static_cast<int16_t>((pick(0, 1) == 0 ? -1 : 1) * pick(1, consumers));
    }
    return net;
}

TEST(SettleOrder, NewlySettledNodesGiveTheRoundsOfEverySweepBitForBit)
{
    std::vector<GraphNetwork> cases{chain(1), chain(17), mesh(4, 4), mesh(6, 3)};
    for (unsigned seed = 1; seed <= 300; ++seed)
        cases.push_back(randomNetwork(seed));
    int severalRounds = 0, withoutInflow = 0, leftOpen = 0;
    for (const GraphNetwork& net : cases) {
        SCOPED_TRACE(net.name);
        const Settled plain = settle(net, SettleScan::everyRound);
        const Settled fast = settle(net, SettleScan::newlySettled);
        EXPECT_EQ(fast.result.settled, plain.result.settled);
        EXPECT_EQ(fast.result.withoutInflow, plain.result.withoutInflow);
        expectSameBits(fast.temperature, plain.temperature, "temperature");
        expectSameBits(fast.Gtmp, plain.Gtmp, "inflow");
        expectSameBits(fast.Qtmp, plain.Qtmp, "heat");
        EXPECT_EQ(fast.counts, plain.counts);
        EXPECT_EQ(fast.settled, plain.settled);
        EXPECT_EQ(fast.processed, plain.processed);
        severalRounds += plain.result.settled > 4 ? 1 : 0;
        withoutInflow += plain.result.withoutInflow.empty() ? 0 : 1;
        leftOpen += plain.result.settled < net.nodes ? 1 : 0;
    }
    // The table reaches every way a settling can go.
    EXPECT_GT(severalRounds, 20);
    EXPECT_GT(withoutInflow, 20);
    EXPECT_GT(leftOpen, 20);
}

TEST(SettleOrder, ChainAndMeshSettleEveryNode)
{
    for (const GraphNetwork& net : {chain(17), mesh(4, 4)}) {
        const Settled s = settle(net, SettleScan::newlySettled);
        EXPECT_EQ(s.result.settled, net.nodes) << net.name;
        EXPECT_TRUE(s.result.withoutInflow.empty()) << net.name;
    }
}

} // namespace
} // namespace netcalc
