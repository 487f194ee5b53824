// Cut-off, second main source, consumer working state, dead ends.
#include "engine/calc/network/topology.h"

#include "engine/tables/engine_messages.h"
#include "engine/tables/run_errors.h"

#include <vector>

namespace netcalc {
namespace {

constexpr int16_t kRemoved = -1;

int16_t& at(std::span<int16_t> values, int k)
{
    return values[static_cast<size_t>(k - 1)];
}
int16_t at(std::span<const int16_t> values, int k)
{
    return values[static_cast<size_t>(k - 1)];
}

bool isRemoved(const TopologyBranches& t, int k)
{
    return at(t.begin, k) == kRemoved && at(t.end, k) == kRemoved;
}

void removeBranch(const TopologyBranches& t, int k)
{
    at(t.begin, k) = kRemoved;
    at(t.end, k) = kRemoved;
}

// Moves every kept branch down over the removed ones, regular branches with
// their values, then the consumer branches.
Removal closeUp(const TopologyBranches& t)
{
    Removal removed;
    for (int k = 1; k <= t.total; ++k) {
        if (isRemoved(t, k)) {
            ++removed.total;
            if (k <= t.regular)
                ++removed.regular;
            continue;
        }
        const int to = k - removed.total;
        if (to == k)
            continue;
        at(t.begin, to) = at(t.begin, k);
        at(t.end, to) = at(t.end, k);
        if (k <= t.regular) {
            at(t.element, to) = at(t.element, k);
            at(t.pumpRow, to) = at(t.pumpRow, k);
            at(t.regulatorRow, to) = at(t.regulatorRow, k);
            t.C1[static_cast<size_t>(to - 1)] = t.C1[static_cast<size_t>(k - 1)];
            t.C2[static_cast<size_t>(to - 1)] = t.C2[static_cast<size_t>(k - 1)];
            t.C3[static_cast<size_t>(to - 1)] = t.C3[static_cast<size_t>(k - 1)];
        }
    }
    return removed;
}

// Spreads the reached mark along the regular branches whose two ends are
// both of the given parity (1 supply line, 0 return line).
void spread(const TopologyBranches& t, int parity, std::span<int16_t> state)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 1; k <= t.regular; ++k) {
            const int16_t a = at(t.begin, k), b = at(t.end, k);
            if (a == 0 || b == 0 || at(t.closed, k) == 1 || a % 2 != parity || b % 2 != parity)
                continue;
            int16_t& sa = at(state, a);
            int16_t& sb = at(state, b);
            if ((sa == node_state::kCalculated) != (sb == node_state::kCalculated)) {
                sa = sb = node_state::kCalculated;
                changed = true;
            }
        }
    }
}

// True when the two nodes have no branch left but the ones joining them:
// one branch of degree 1 at both ends, or the parallel pump groups of a
// source whose pipes have all gone.
bool joinedOnlyToEachOther(const TopologyBranches& t, int16_t a, int16_t b, const std::vector<int16_t>& degree)
{
    const int16_t degreeA = degree[static_cast<size_t>(a)];
    if (degreeA != degree[static_cast<size_t>(b)])
        return false;
    int16_t between = 0;
    for (int k = 1; k < t.regular; ++k) {
        const int16_t u = at(t.begin, k), v = at(t.end, k);
        if ((u == a && v == b) || (u == b && v == a))
            ++between;
    }
    return between == degreeA;
}

} // namespace

Removal cutOffByValves(const TopologyBranches& t, int16_t nodeCount, int16_t isrc, std::span<int16_t> state)
{
    at(t.begin, t.regular) = static_cast<int16_t>(2 * isrc);
    at(t.end, t.regular) = 0;
    std::fill_n(state.begin(), nodeCount, node_state::kNotConnected);
    at(state, 2 * isrc - 1) = node_state::kCalculated;
    spread(t, 1, state);
    at(state, 2 * isrc) = node_state::kCalculated;
    spread(t, 0, state);
    bool any = false;
    for (int k = 1; k <= t.total; ++k) {
        const int16_t a = at(t.begin, k), b = at(t.end, k);
        const bool cut =
            a != 0 && b != 0 && (at(state, a) != node_state::kCalculated || at(state, b) != node_state::kCalculated);
        const bool closedValve = k < t.regular && at(t.closed, k) == 1;
        if (cut || closedValve) {
            removeBranch(t, k);
            any = true;
        }
    }
    return any ? closeUp(t) : Removal{};
}

SecondSource findSecondMainSource(const TopologyBranches& t, int16_t isrc, int16_t npos,
                                  std::span<const SourceRecord> ist)
{
    const char mainLetter = text_code::kMainSourceLetter.view()[0];
    for (int k = 1; k < t.regular; ++k) {
        for (int16_t node : {at(t.begin, k), at(t.end, k)}) {
            if (node < 1 || node > 2 * npos)
                continue;
            const int16_t source = static_cast<int16_t>(node % 2 != 0 ? (node + 1) / 2 : node / 2);
            if (source != isrc && ist[static_cast<size_t>(source - 1)].kind[0] == mainLetter)
                return {true, source};
        }
    }
    return {};
}

void markWorkingConsumers(const ConsumerNodes& c, std::span<const int16_t> state, std::span<ConsumerRecord> pab,
                          std::span<const HotWaterRecord> infgvs, std::span<const OpenHotWaterRecord> gvso,
                          std::span<float> G_OT, std::span<float> G_GVS, std::span<float> G_VEN)
{
    const char open = text_code::kOpenSystemLetter.view()[0];
    const char intakeSupply = text_code::kIntakeSupply.view()[0];
    const char intakeReturn = text_code::kIntakeReturn.view()[0];
    const char switchedOff = text_code::kValveClosed.view()[0];
    for (int k = 1; k <= c.consumers; ++k) {
        ConsumerRecord& consumer = pab[static_cast<size_t>(k - 1)];
        const HotWaterRecord& hotWater = infgvs[static_cast<size_t>(k - 1)];
        const int16_t supply = static_cast<int16_t>(c.firstSupplyNode + 2 * (k - 1));
        const bool supplyReached = at(state, supply) == node_state::kCalculated;
        const bool returnReached = at(state, supply + 1) == node_state::kCalculated;
        const float W = consumer.meanHotWaterLoad;
        const bool openSystem = hotWater.schemeCode[0] == open;
        char intake = ' ';
        if (openSystem && W > 0 && hotWater.gvsoIndex >= 1)
            intake = gvso[static_cast<size_t>(hotWater.gvsoIndex - 1)].intake;
        const float H = c.heatingFlag == 1 ? consumer.heatingLoad + consumer.ventilationLoad : 0.0f;
        const bool onlyHotWater = openSystem && W > 0 && H == 0;
        bool works = H + W != 0 && consumer.switchLetter != switchedOff && (supplyReached || returnReached);
        works =
            works && ((supplyReached && returnReached) || (returnReached && onlyHotWater && intake == intakeReturn) ||
                      (supplyReached && onlyHotWater && intake == intakeSupply));
        consumer.working = works ? 1 : 0;
        const bool flows = works && c.heatingFlag == 1;
        G_OT[static_cast<size_t>(k - 1)] = flows ? consumer.heatingFlow : 0.0f;
        G_VEN[static_cast<size_t>(k - 1)] = flows ? consumer.ventilationFlow : 0.0f;
        G_GVS[static_cast<size_t>(k - 1)] = 0;
    }
}

Removal removeDeadEnds(const TopologyBranches& t, int16_t nodeCount, int16_t isrc, std::span<const float> NODE_Q,
                       std::span<int16_t> state)
{
    const int16_t sourceSupply = static_cast<int16_t>(2 * isrc - 1);
    const int16_t sourceReturn = static_cast<int16_t>(2 * isrc);
    std::vector<int16_t> degree(static_cast<size_t>(nodeCount) + 1, 0);
    for (int k = 1; k < t.regular; ++k)
        if (!isRemoved(t, k))
            for (int16_t node : {at(t.begin, k), at(t.end, k)})
                ++degree[static_cast<size_t>(node)];
    // The source's own two nodes are never dead ends: a network without load
    // must shrink to the source's pump branch and stop the run, not vanish.
    auto deadEnd = [&](int16_t node) {
        return degree[static_cast<size_t>(node)] == 1 && node != sourceReturn && node != sourceSupply &&
               NODE_Q[static_cast<size_t>(node - 1)] == 0.0f;
    };
    bool any = false;
    for (bool removed = true; removed;) {
        removed = false;
        for (int k = 1; k < t.regular; ++k) {
            if (isRemoved(t, k))
                continue;
            const int16_t a = at(t.begin, k), b = at(t.end, k);
            const int16_t dead = deadEnd(a) ? a : (deadEnd(b) ? b : int16_t{0});
            if (dead != 0) {
                removeBranch(t, k);
                at(state, dead) = node_state::kDeadEnd;
                --degree[static_cast<size_t>(a)];
                --degree[static_cast<size_t>(b)];
                removed = any = true;
                continue;
            }
            const bool sourceAlone = (a == sourceReturn || b == sourceReturn) && joinedOnlyToEachOther(t, a, b, degree);
            if (sourceAlone)
                throw RunStop(std::string(text::kNoLoadInNetwork.view()));
        }
    }
    for (int k = t.regular + 1; k <= t.total; ++k) {
        const int16_t a = at(t.begin, k), b = at(t.end, k);
        if (a >= 1 && b >= 1 && (at(state, a) == node_state::kDeadEnd || at(state, b) == node_state::kDeadEnd)) {
            removeBranch(t, k);
            any = true;
        }
    }
    return any ? closeUp(t) : Removal{};
}

int16_t countRegulatorBranches(const TopologyBranches& t)
{
    int16_t count = 0;
    for (int k = 1; k <= t.regular; ++k)
        if (at(t.regulatorRow, k) != 0)
            ++count;
    return count;
}

} // namespace netcalc
