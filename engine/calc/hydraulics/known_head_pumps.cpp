// Pump branches without a characteristic joined into one unknown.
#include "engine/calc/hydraulics/known_head_pumps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace netcalc {
namespace {

constexpr float kUnresolvedResistance = 1e-9f;

// Pump heads are 32-bit reals, each within half a unit in its last place of
// the head it stands for; a head reached along a path of several of them
// carries their errors. Two ways to one node give one head when they differ
// by no more than a few such units of the larger head (1 m at least): about
// 4e-5 m at 40 m, far below any difference of heads the tables can hold.
constexpr double kSameHeadUnits = 8;

bool sameHead(double a, double b)
{
    const double size = std::max({std::fabs(a), std::fabs(b), 1.0});
    return std::fabs(a - b) <= kSameHeadUnits * std::numeric_limits<float>::epsilon() * size;
}

// Nodes joined by known head differences: each node hangs under a parent,
// `rise` its head above the parent's; a node that is its own parent keeps
// the unknown of its set.
class HeadSets {
public:
    explicit HeadSets(int16_t nodes) : parent_(static_cast<size_t>(nodes) + 1), rise_(static_cast<size_t>(nodes) + 1)
    {
        for (size_t j = 0; j < parent_.size(); ++j)
            parent_[j] = static_cast<int16_t>(j);
    }

    struct Place {
        int16_t top = 0;
        double rise = 0; // head above `top`
    };

    Place find(int16_t node) const
    {
        Place p{node, 0.0};
        while (parent_[static_cast<size_t>(p.top)] != p.top) {
            p.rise += rise_[static_cast<size_t>(p.top)];
            p.top = parent_[static_cast<size_t>(p.top)];
        }
        return p;
    }

    // Hangs the set of `child` under `top` so that `child`'s head is
    // `rise` above `top`'s.
    void hang(Place child, int16_t top, double rise)
    {
        parent_[static_cast<size_t>(child.top)] = top;
        rise_[static_cast<size_t>(child.top)] = rise - child.rise;
    }

private:
    std::vector<int16_t> parent_;
    std::vector<double> rise_;
};

// Joins the nodes of pump branch k so that its discharge node stands the
// pump head above its suction node. False when they are joined already
// with another difference (the branch then stays in the matrix); the same
// difference reached another way is the same head (`sameHead`).
bool joinAcross(HeadSets& sets, const PassNetwork& net, int k, int16_t root)
{
    const int16_t p = net.pumpOf(k);
    const HeadSets::Place suction = sets.find(at1(net.pumps.suction, p));
    const HeadSets::Place discharge = sets.find(at1(net.pumps.discharge, p));
    const double H = at1(net.pumps.H0, p);
    if (suction.top == discharge.top)
        return sameHead(discharge.rise - suction.rise, H);
    // The source's return node keeps its unknown (the closure branch ends
    // there); otherwise the suction side does, so that a regulator coupled to
    // the pump reads its suction head from the unknown itself.
    const bool dischargeKeeps = discharge.top == root;
    if (dischargeKeeps)
        sets.hang(suction, discharge.top, discharge.rise - H);
    else
        sets.hang(discharge, suction.top, suction.rise + H);
    return true;
}

// The head difference from the end to the begin of a branch whose ends
// share one unknown, its pump's head included (the pump raises the head
// from its suction to its discharge node).
double differenceWithin(const PassNetwork& net, int k, double lift)
{
    double d = lift;
    if (const int16_t p = net.pumpOf(k); p != 0)
        d += at1(net.pumps.suction, p) == net.E(k) ? double{at1(net.pumps.H0, p)} : -double{at1(net.pumps.H0, p)};
    return d;
}

} // namespace

bool pumpWithoutCharacteristic(const PassNetwork& net, int k)
{
    const int16_t p = net.pumpOf(k);
    return p != 0 && net.resistance(k) + std::fabs(at1(net.pumps.S, p)) < kUnresolvedResistance;
}

KnownHeadMerge mergeKnownHeadPumps(PassNetwork& net, int16_t compactNodes, int16_t root, std::span<int16_t> degrees,
                                   std::span<int16_t> reducedFlags)
{
    KnownHeadMerge merge;
    HeadSets sets(compactNodes);
    std::vector<int> joined;
    for (int k = 1; k < net.regular; ++k) {
        if (!net.inMatrix(k) || !pumpWithoutCharacteristic(net, k))
            continue;
        // Groups without a characteristic whose heads contradict each other
        // (in parallel with different heads) fix no head difference: the
        // network is left to the matrix as it is, which shows that it cannot
        // balance.
        if (!joinAcross(sets, net, k, root))
            return merge;
        joined.push_back(k);
    }
    if (joined.empty())
        return merge;
    for (int k : joined)
        net.excludedFlag(k) = branch_flag::kKnownHead;

    merge.representative.assign(static_cast<size_t>(compactNodes) + 1, 0);
    merge.rise.assign(static_cast<size_t>(compactNodes) + 1, 0.0);
    for (int16_t j = 1; j <= compactNodes; ++j) {
        const HeadSets::Place place = sets.find(j);
        merge.representative[static_cast<size_t>(j)] = place.top;
        merge.rise[static_cast<size_t>(j)] = place.rise;
        if (place.top == j)
            continue;
        at1(degrees, place.top) = static_cast<int16_t>(at1(degrees, place.top) + at1(degrees, j));
        at1(degrees, j) = 0;
        at1(reducedFlags, j) = 1;
        ++merge.mergedNodes;
    }
    const size_t branches = static_cast<size_t>(net.regular) + 1;
    merge.lift.assign(branches, 0.0);
    merge.withinUnknown.assign(branches, 0);
    for (int k = 1; k < net.regular; ++k) {
        const auto b = static_cast<size_t>(net.B(k)), e = static_cast<size_t>(net.E(k));
        if (net.excludedFlag(k) == branch_flag::kKnownHead) {
            // Both its ends were counted at the node that keeps the unknown.
            int16_t& degree = at1(degrees, merge.representative[b]);
            degree = static_cast<int16_t>(degree - 2);
            continue;
        }
        if (!net.inMatrix(k))
            continue;
        const double lift = merge.rise[e] - merge.rise[b];
        const bool within = merge.representative[b] == merge.representative[e];
        merge.withinUnknown[static_cast<size_t>(k)] = within ? 1 : 0;
        merge.lift[static_cast<size_t>(k)] = within ? differenceWithin(net, k, lift) : lift;
    }
    // A source whose pumps were all that was left keeps nothing to solve.
    if (root >= 1 && at1(degrees, root) == 0)
        at1(reducedFlags, root) = 1;

    merge.begin.assign(net.begin.begin(), net.begin.begin() + net.regular);
    merge.end.assign(net.end.begin(), net.end.begin() + net.regular);
    merge.suction.assign(net.pumps.suction.begin(), net.pumps.suction.end());
    merge.discharge.assign(net.pumps.discharge.begin(), net.pumps.discharge.end());
    return merge;
}

void shareMergedNumbers(const KnownHeadMerge& merge, std::span<int16_t> reducedOfCompact)
{
    for (size_t j = 1; j < merge.representative.size(); ++j) {
        const int16_t top = merge.representative[j];
        if (top != static_cast<int16_t>(j))
            reducedOfCompact[j - 1] = at1(reducedOfCompact, top);
    }
}

void addMergedFlows(const KnownHeadMerge& merge, std::span<const float> compactFlows,
                    std::span<const int16_t> reducedOfCompact, std::span<const int16_t> bandOfReduced,
                    std::span<float> bandFlows)
{
    for (size_t j = 1; j < merge.representative.size(); ++j) {
        if (merge.representative[j] == static_cast<int16_t>(j))
            continue;
        const int16_t band = at1(bandOfReduced, reducedOfCompact[j - 1]);
        at1(bandFlows, band) += compactFlows[j - 1];
    }
}

void mapMergedPumpRows(PassNetwork& net, std::span<const int16_t> newOf)
{
    for (int k = 1; k < net.regular; ++k) {
        if (net.excludedFlag(k) != branch_flag::kKnownHead)
            continue;
        const int16_t p = net.pumpOf(k);
        at1(net.pumps.suction, p) = at1(newOf, at1(net.pumps.suction, p));
        at1(net.pumps.discharge, p) = at1(newOf, at1(net.pumps.discharge, p));
    }
}

void restoreMergedEnds(const KnownHeadMerge& merge, PassNetwork& net)
{
    std::copy(merge.begin.begin(), merge.begin.end(), net.begin.begin());
    std::copy(merge.end.begin(), merge.end.end(), net.end.begin());
    std::copy(merge.suction.begin(), merge.suction.end(), net.pumps.suction.begin());
    std::copy(merge.discharge.begin(), merge.discharge.end(), net.pumps.discharge.begin());
}

} // namespace netcalc
