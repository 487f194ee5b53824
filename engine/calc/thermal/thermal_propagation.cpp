// Cooling, mixing and the flow-directed settling of the thermal stage.
#include "engine/calc/thermal/thermal_propagation.h"

#include "engine/calc/thermal/thermal_band.h"
#include "engine/tables/engine_messages.h"
#include "platform/bytes/NumberText.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

// Scales a flow in t/h by one thousand; every heat sum pairs temperature with this scaled flow, so
// settleNode divides Qtmp by Gtmp × 1000 to get a temperature back.
constexpr double kThousand = 1000.0;
// Turns the nodal heat term Q (Gcal/h) into the kcal/h of Qtmp.
constexpr double kGcalToKcal = 1000000.0;
// Below this absolute inflow a node counts as having none and gets kAssumedInflow instead.
constexpr float kNoInflow = 0.00001f;

// Maps a 1-based node number to its 0-based slot; n must lie in 1..size, since span indexing does
// no checking.
template <typename T>
T& node(std::span<T> values, int16_t n)
{
    return values[static_cast<size_t>(n - 1)];
}

// The sources' pump branches fix the source nodes.
void settleSources(const ThermalGraph& graph, std::span<const SourceTemperatures> sources, ThermalNodes& nodes,
                   std::span<int16_t> processed, int16_t& settledCount)
{
    // Counts a node only when it first becomes settled, so a node shared by several pump branches
    // adds to settledCount once.
    const auto settle = [&](int16_t n, double t) {
        if (node(nodes.settled, n) == 0)
            ++settledCount;
        node(nodes.settled, n) = 1;
        node(nodes.temperature, n) = t;
    };
    // Stops below `regular`, so the closure branch is never treated as a pump.
    for (int j = 1; j < graph.regular; ++j) {
        if (!graph.inPass(j) || !graph.isPump(j))
            continue;
        const int e = graph.element[static_cast<size_t>(j - 1)];
        // Pump groups take three elements per source: element 1..3 maps to source index 0, 4..6 to
        // index 1 (e = 5: (5 + 2) / 3 - 1 = 1).
        const SourceTemperatures& source = sources[static_cast<size_t>((e + 2) / 3 - 1)];
        settle(graph.B(j), source.supply);
        // The end node takes the make-up temperature only when no inflow is counted there, so
        // inflowCount must already hold the counts of countInflows.
        if (node(nodes.inflowCount, graph.E(j)) <= 0)
            settle(graph.E(j), source.makeUp);
        processed[static_cast<size_t>(j - 1)] = 1;
    }
    // Marking the closure branch processed keeps it from ever passing water in either pass
    // function.
    processed[static_cast<size_t>(graph.regular - 1)] = 1; // the closure branch
}

// A regular branch whose upstream node is settled passes its water on to
// the node downstream; the node it reached, or 0.
int16_t passPipe(const ThermalGraph& graph, std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                 std::span<int16_t> processed, int j)
{
    int16_t& done = processed[static_cast<size_t>(j - 1)];
    // Pump branches are skipped because settleSources has already fixed both their nodes.
    if (done != 0 || !graph.inPass(j) || graph.isPump(j))
        return 0;
    const int16_t up = graph.upstream(j), down = graph.downstream(j);
    // A pipe waits until its upstream node's temperature is known; the caller's next round retries
    // it.
    if (node(nodes.settled, up) == 0)
        return 0;
    const double tUp = node(nodes.temperature, up);
    const double g = kThousand * std::fabs(graph.G(j));
    const double c = coolingFactor(graph.C2(j), g);
    const double ts = graph.surroundings(j);
    const int16_t code = node(nodes.igos, down);
    if (code < 0) {
        // A negative code names consumer -code of a marked draw: code -3 uses consumers[2].
        const BranchTerms t = GALLO_COEF1(consumers[static_cast<size_t>(-code - 1)].draw, std::fabs(graph.G(j)), c, ts);
        // The term's diagonal is in the scaled-flow units, so dividing by one thousand keeps Gtmp
        // in t/h for settleNode.
        node(nodes.Gtmp, down) += static_cast<float>(std::fabs(t.diag) / kThousand);
        node(nodes.Qtmp, down) += static_cast<float>(tUp * t.off - t.rhs);
    } else {
        node(nodes.Gtmp, down) += std::fabs(graph.G(j));
        // This equals g times the outlet temperature of T_OHLAD. For example, with tUp 100, ts 10,
        // c 0.1 and G 2, g is 2000 and the sum is 200000 - 18000 = 182000, which is 2000 × 91.
        node(nodes.Qtmp, down) += static_cast<float>(tUp * g - g * (tUp - ts) * c);
    }
    // One unknown inflow fewer; setting `done` keeps the branch from being counted twice.
    --node(nodes.inflowCount, down);
    done = 1;
    return down;
}

// A consumer branch passes water from a settled node to the other; the node
// it reached, or 0.
int16_t passConsumer(const ThermalGraph& graph, std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                     std::span<int16_t> processed, int j)
{
    int16_t& done = processed[static_cast<size_t>(j - 1)];
    if (done != 0 || !graph.inPass(j))
        return 0;
    const int16_t u = graph.B(j), v = graph.E(j);
    // A return node without withdrawal closes the branch with nothing passed on.
    if (node(nodes.G, v) == 0.0f) {
        done = 1;
        return 0;
    }
    int16_t down = 0, up = 0;
    // Water goes towards an end with positive withdrawal from a settled other end; the begin node
    // is tried as the upstream side first.
    if (node(nodes.settled, u) != 0 && node(nodes.G, v) > 0.0f) {
        down = v;
        up = u;
    } else if (node(nodes.settled, v) != 0 && node(nodes.G, u) > 0.0f) {
        down = u;
        up = v;
    } else {
        return 0;
    }
    const ConsumerThermalTerms& consumer =
        consumers[static_cast<size_t>(graph.consumerOfBranch[static_cast<size_t>(j - graph.regular - 1)] - 1)];
    const double tUp = node(nodes.temperature, up);
    const int16_t code = node(nodes.igos, down);
    bool delivered = false;
    BranchTerms t;
    // An uncoded node skips the rules, so `delivered` stays false and the branch takes the
    // unmarked-consumer terms.
    if (code != 0)
        t = GALLO_COEF2(code, consumer, graph.T_NV, delivered);
    if (delivered) {
        node(nodes.Gtmp, down) += static_cast<float>(std::fabs(t.diag) / kThousand);
        node(nodes.Qtmp, down) += static_cast<float>(tUp * t.off - t.rhs);
    } else {
        // The node's own withdrawal is added rather than a branch flow. Only a pot consumer adds
        // heat: with phi 0.4, G_OT 10 and tUp 70, the pass-through is 6 t/h and 420000 kcal/h is
        // added.
        node(nodes.Gtmp, down) += node(nodes.G, down);
        if (consumer.pot)
            node(nodes.Qtmp, down) += static_cast<float>(consumer.passThrough() * tUp * kThousand);
    }
    --node(nodes.inflowCount, down);
    done = 1;
    return down;
}

// The closure branch (j == regular) falls to passConsumer, where its processed flag makes it
// return 0.
int16_t passBranch(const ThermalGraph& graph, std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                   std::span<int16_t> processed, int j)
{
    return j < graph.regular ? passPipe(graph, consumers, nodes, processed, j)
                             : passConsumer(graph, consumers, nodes, processed, j);
}

// A node whose inflows are all passed on gets its mixing temperature.
inline void settleNode(ThermalNodes& nodes, int16_t n, ObrezResult& result)
{
    // A settled node, or one still waiting for an inflow, is left as it is.
    if (node(nodes.settled, n) != 0 || node(nodes.inflowCount, n) > 0)
        return;
    if (std::fabs(node(nodes.Gtmp, n)) < kNoInflow) {
        node(nodes.Gtmp, n) = kAssumedInflow;
        result.withoutInflow.push_back(n);
    }
    // For example, Qtmp 182000 with Gtmp 2 gives 182000 / 2000 = 91.
    node(nodes.temperature, n) = node(nodes.Qtmp, n) / (node(nodes.Gtmp, n) * kThousand);
    node(nodes.settled, n) = 1;
    ++result.settled;
}

// Counts the nodes with an inflow still unknown; the rounds stop once this is 0.
int16_t waitingNodes(const ThermalNodes& nodes)
{
    int16_t waiting = 0;
    for (int16_t n = 1; n <= nodes.count(); ++n)
        if (node(nodes.inflowCount, n) > 0)
            ++waiting;
    return waiting;
}

// The branches whose water a node's settling may let pass: the regular
// branches leaving it and the consumer branches at either end, in branch
// order.
class BranchesAtNodes {
public:
    // Builds a compressed index: the counts go to slot n + 1, and the prefix sums make first_[n]
    // the start of node n's list. Slot 0 stays empty because nodes start at 1.
    BranchesAtNodes(const ThermalGraph& graph, int16_t nodeCount) : first_(static_cast<size_t>(nodeCount) + 2, 0)
    {
        forEach(graph, [&](int16_t n, int) { ++first_[static_cast<size_t>(n) + 1]; });
        for (size_t n = 1; n < first_.size(); ++n)
            first_[n] += first_[n - 1];
        branches_.resize(static_cast<size_t>(first_.back()));
        // The insertion cursors; the second visit runs in the same order as the first, so each
        // node's list stays in branch order.
        std::vector<int32_t> next(first_.begin(), first_.end() - 1);
        forEach(graph, [&](int16_t n, int j) {
            branches_[static_cast<size_t>(next[static_cast<size_t>(n)]++)] = static_cast<int16_t>(j);
        });
    }
    // n must lie in 1..nodeCount.
    std::span<const int16_t> of(int16_t n) const
    {
        const auto begin = static_cast<size_t>(first_[static_cast<size_t>(n)]);
        const auto end = static_cast<size_t>(first_[static_cast<size_t>(n) + 1]);
        return std::span<const int16_t>(branches_).subspan(begin, end - begin);
    }

private:
    template <typename Visit>
    static void forEach(const ThermalGraph& graph, Visit visit)
    {
        // A pipe is listed only at its upstream node, because only that node's settling lets it
        // pass.
        for (int j = 1; j < graph.regular; ++j)
            if (graph.inPass(j) && !graph.isPump(j))
                visit(graph.upstream(j), j);
        // A consumer branch is listed at both ends because either end may turn out to be upstream.
        // A branch whose ends coincide is listed once.
        for (int j = graph.regular + 1; j <= graph.total; ++j) {
            if (!graph.inPass(j))
                continue;
            visit(graph.B(j), j);
            if (graph.E(j) != graph.B(j))
                visit(graph.E(j), j);
        }
    }
    std::vector<int32_t> first_; // per node from 1, and one past the last
    std::vector<int16_t> branches_;
};

// A branch at two newly settled nodes is gathered twice; sorting and removing duplicates leaves it
// once, in branch order.
void sortUnique(std::vector<int16_t>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Every round, the straightforward way: sweep every regular branch, then
// every consumer branch, and look at every node.
ObrezResult settleBySweeps(const ThermalGraph& graph, std::span<const ConsumerThermalTerms> consumers,
                           ThermalNodes& nodes, std::span<int16_t> processed, ObrezResult result)
{
    for (;;) {
        const int16_t before = result.settled;
        for (int j = 1; j < graph.regular; ++j)
            passPipe(graph, consumers, nodes, processed, j);
        for (int j = graph.regular + 1; j <= graph.total; ++j)
            passConsumer(graph, consumers, nodes, processed, j);
        const int16_t waiting = waitingNodes(nodes);
        for (int16_t n = 1; n <= nodes.count(); ++n)
            settleNode(nodes, n, result);
        // The round stops when every node is settled, when no node still waits (counted after this
        // round's passes), or when the round settled nothing new.
        if (result.settled == nodes.count() || waiting == 0 || result.settled == before)
            return result;
    }
}

// The same rounds, each after the first looking only where something can
// have changed. A branch can pass its water only once a node at it is
// settled, and settled nodes stay settled, so a round after the first
// passes exactly the branches at the nodes the round before settled (in
// branch order: regular ones below the closure, then consumer ones, as a
// sweep meets them). A node can be settled only in the round its last
// inflow is passed (the first round looks at every node), so a later round
// looks only at the nodes whose last inflow it passed (in node order).
// Every sum takes its terms in the order the sweeps give them.
ObrezResult settleByNewlySettled(const ThermalGraph& graph, std::span<const ConsumerThermalTerms> consumers,
                                 ThermalNodes& nodes, std::span<int16_t> processed, ObrezResult result)
{
    const BranchesAtNodes branchesAt(graph, nodes.count());
    std::vector<int16_t> branches, ready;
    // The first round passes every branch but the closure, in sweep order: regular branches, then
    // consumer branches.
    branches.reserve(static_cast<size_t>(graph.total));
    for (int j = 1; j <= graph.total; ++j)
        if (j != graph.regular)
            branches.push_back(static_cast<int16_t>(j));
    // Kept in step with waitingNodes by subtracting each node whose count reaches 0 in a pass.
    int16_t waiting = waitingNodes(nodes);
    for (bool firstRound = true;; firstRound = false) {
        const int16_t before = result.settled;
        ready.clear();
        for (const int16_t j : branches) {
            const int16_t down = passBranch(graph, consumers, nodes, processed, j);
            if (down != 0 && node(nodes.inflowCount, down) == 0) {
                ready.push_back(down);
                --waiting;
            }
        }
        branches.clear();
        // A node is queued only when settleNode really settled it, because only then can its
        // branches pass on the next round.
        const auto settleAndCollect = [&](int16_t n) {
            const int16_t count = result.settled;
            settleNode(nodes, n, result);
            if (result.settled != count) {
                const std::span<const int16_t> at = branchesAt.of(n);
                branches.insert(branches.end(), at.begin(), at.end());
            }
        };
        // The first round looks at every node, because a node with no counted inflow from the
        // start is never reached by a pass.
        if (firstRound) {
            for (int16_t n = 1; n <= nodes.count(); ++n)
                settleAndCollect(n);
        } else {
            std::sort(ready.begin(), ready.end()); // each node reaches 0 once
            for (const int16_t n : ready)
                settleAndCollect(n);
        }
        if (result.settled == nodes.count() || waiting == 0 || result.settled == before)
            return result;
        // Numeric order puts regular branches before consumer branches, since consumer numbers
        // exceed `regular`, so this matches a sweep.
        sortUnique(branches);
    }
}

} // namespace

double coolingFactor(float X, double g)
{
    // The negated test also returns 0 for a NaN flow. For example, X 200 with g 2000 gives 1 -
    // e^-0.1 ≈ 0.095.
    if (!(g > 0.0))
        return 0.0;
    return 1.0 - std::exp(-std::fabs(static_cast<double>(X)) / g);
}

double T_OHLAD(const ThermalGraph& graph, int j, double t, float G)
{
    const double ts = graph.surroundings(j);
    // For example, t 100 with surroundings 10 and factor 0.095 gives about 91.4.
    return t - (t - ts) * coolingFactor(graph.C2(j), kThousand * std::fabs(G));
}

namespace {

// One inflow branch's part of the mixing sums.
void addInflow(const ThermalGraph& graph, int j, std::span<const double> temperature, double& weighted,
               double& inflowSum)
{
    const double g = std::fabs(graph.G(j));
    // Each inflow is weighted by |G| at its cooled outlet temperature, read 0-based from the
    // upstream node.
    weighted += g * T_OHLAD(graph, j, temperature[static_cast<size_t>(graph.upstream(j) - 1)], graph.G(j));
    inflowSum += g;
}

double mixedTemperature(double weighted, double& inflowSum)
{
    // With no positive inflow, the result and inflowSum are both 0.
    if (!(inflowSum > 0.0)) {
        inflowSum = 0;
        return 0;
    }
    return weighted / inflowSum;
}

} // namespace

double T_SMES(const ThermalGraph& graph, int16_t n, std::span<const double> temperature, double& inflowSum)
{
    double weighted = 0;
    inflowSum = 0;
    // Pump branches are included here, unlike countInflows; only the closure is left out.
    for (int j = 1; j < graph.regular; ++j)
        if (graph.inPass(j) && graph.downstream(j) == n)
            addInflow(graph, j, temperature, weighted, inflowSum);
    return mixedTemperature(weighted, inflowSum);
}

InflowIndex::InflowIndex(const ThermalGraph& graph)
{
    int16_t last = 0;
    for (int j = 1; j < graph.regular; ++j)
        if (graph.inPass(j))
            last = std::max(last, graph.downstream(j));
    // Sized by the largest node any branch enters, so of() returns an empty list for a higher
    // node.
    first_.assign(static_cast<size_t>(last) + 2, 0);
    for (int j = 1; j < graph.regular; ++j)
        if (graph.inPass(j))
            ++first_[static_cast<size_t>(graph.downstream(j)) + 1];
    for (size_t n = 1; n < first_.size(); ++n)
        first_[n] += first_[n - 1];
    branches_.resize(static_cast<size_t>(first_.back()));
    std::vector<int32_t> next(first_.begin(), first_.end() - 1);
    for (int j = 1; j < graph.regular; ++j)
        if (graph.inPass(j))
            branches_[static_cast<size_t>(next[static_cast<size_t>(graph.downstream(j))]++)] = static_cast<int16_t>(j);
}

std::span<const int16_t> InflowIndex::of(int16_t node) const
{
    // An empty list makes T_SMES give 0, just as a full sweep would for a node no branch enters.
    if (node < 0 || static_cast<size_t>(node) + 1 >= first_.size())
        return {};
    const auto begin = static_cast<size_t>(first_[static_cast<size_t>(node)]);
    const auto end = static_cast<size_t>(first_[static_cast<size_t>(node) + 1]);
    return std::span<const int16_t>(branches_).subspan(begin, end - begin);
}

double T_SMES(const ThermalGraph& graph, const InflowIndex& inflows, int16_t n, std::span<const double> temperature,
              double& inflowSum)
{
    double weighted = 0;
    inflowSum = 0;
    // The same branches are taken in the same order as the full sweep, so the floating-point sums
    // agree exactly.
    for (const int16_t j : inflows.of(n))
        addInflow(graph, j, temperature, weighted, inflowSum);
    return mixedTemperature(weighted, inflowSum);
}

void countInflows(const ThermalGraph& graph, std::span<const float> G, std::span<int16_t> counts)
{
    std::fill(counts.begin(), counts.end(), int16_t{0});
    // Pump branches are not counted, because the sources settle their nodes directly.
    for (int j = 1; j < graph.regular; ++j)
        if (graph.inPass(j) && !graph.isPump(j))
            ++node(counts, graph.downstream(j));
    for (int j = graph.regular + 1; j <= graph.total; ++j) {
        if (!graph.inPass(j))
            continue;
        for (const int16_t n : {graph.B(j), graph.E(j)})
            if (node(G, n) > 0.0f)
                ++node(counts, n);
    }
}

ObrezResult settleInFlowOrder(const ThermalGraph& graph, std::span<const SourceTemperatures> sources,
                              std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                              std::span<int16_t> processed, SettleScan scan)
{
    ObrezResult result;
    for (int16_t n = 1; n <= nodes.count(); ++n) {
        node(nodes.settled, n) = 0;
        node(nodes.Gtmp, n) = 0;
        // Qtmp starts at minus the node's heat term in kcal/h. inflowCount is not reset, so
        // countInflows must have run before this.
        node(nodes.Qtmp, n) = static_cast<float>(-kGcalToKcal * node(nodes.Q, n));
    }
    // `processed` needs one entry per branch up to `total`.
    std::fill(processed.begin(), processed.end(), int16_t{0});
    settleSources(graph, sources, nodes, processed, result.settled);
    if (scan == SettleScan::everyRound)
        return settleBySweeps(graph, consumers, nodes, processed, std::move(result));
    return settleByNewlySettled(graph, consumers, nodes, processed, std::move(result));
}

std::string nodeWithoutInflowLine(int16_t initialNode, float assumedInflow)
{
    // Joins the two message texts with the node number and the value, written with 7 significant
    // digits.
    return std::string(text::kNodeWithoutInflow.view()) + std::to_string(initialNode) +
           std::string(text::kNodeInflowValue.view()) +
           tevra::formatNumber(assumedInflow, tevra::NumberFormat::General, 7);
}

} // namespace netcalc
