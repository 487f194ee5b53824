// Node renumbering and band reduction of the hydraulic stage.
#include "engine/calc/network/renumbering.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace netcalc {
namespace {

constexpr int16_t kStartDegreeBound = 100;

} // namespace

void clearReducedFlags(PassNetwork& net, std::span<int16_t> reducedFlags)
{
    std::fill(reducedFlags.begin(), reducedFlags.end(), int16_t{0});
    for (int k = 1; k < net.regular; ++k)
        net.excludedFlag(k) = branch_flag::kInMatrix;
}

void countDegrees(const PassNetwork& net, int16_t nodeCount, std::span<int16_t> degrees)
{
    std::fill_n(degrees.begin(), nodeCount, int16_t{0});
    for (int k = 1; k < net.regular; ++k) {
        if (!net.inMatrix(k))
            continue;
        for (int node : {int{net.B(k)}, int{net.E(k)}})
            if (node >= 1 && node <= nodeCount)
                ++at1(degrees, node);
    }
}

DyraResult compactNumbering(int16_t nodeCount, int16_t branchCount, std::span<int16_t> degrees, const NodeMap& map)
{
    DyraResult r;
    r.nodesBefore = nodeCount;
    r.branches = branchCount;
    r.largestDegree = 1;
    int16_t smallest = kStartDegreeBound;
    int16_t next = 0;
    for (int old = 1; old <= nodeCount; ++old) {
        const int16_t degree = at1(degrees, old);
        if (degree == 0) {
            at1(map.newOf, old) = 0;
            continue;
        }
        ++next;
        at1(map.newOf, old) = next;
        at1(map.oldOf, next) = static_cast<int16_t>(old);
        at1(degrees, next) = degree;
        r.largestDegree = std::max(r.largestDegree, degree);
        if (degree < smallest) {
            smallest = degree;
            r.startNode = next;
        }
    }
    r.nodesAfter = next;
    const int16_t byBranches = next > 0 ? static_cast<int16_t>(branchCount / next) : int16_t{0};
    r.smallestBand = std::max(static_cast<int16_t>(r.largestDegree / 2), byBranches);
    return r;
}

int16_t renumberBranches(PassNetwork& net, std::span<const int16_t> newOf)
{
    auto mapped = [&](int16_t node) { return node >= 1 ? newOf[static_cast<size_t>(node - 1)] : node; };
    int16_t width = 0;
    for (int k = 1; k < net.regular; ++k) {
        if (!net.inMatrix(k))
            continue;
        net.B(k) = mapped(net.B(k));
        net.E(k) = mapped(net.E(k));
        width = std::max<int16_t>(width, static_cast<int16_t>(std::abs(net.B(k) - net.E(k))));
    }
    net.B(net.closure()) = mapped(net.B(net.closure()));
    for (int k = 1; k < net.regular; ++k) {
        if (!net.inMatrix(k))
            continue;
        if (const int16_t p = net.pumpOf(k); p != 0) {
            at1(net.pumps.suction, p) = mapped(at1(net.pumps.suction, p));
            at1(net.pumps.discharge, p) = mapped(at1(net.pumps.discharge, p));
        }
        if (const int16_t q = net.regulatorOf(k); q != 0) {
            at1(net.regulators.nodeA, q) = mapped(at1(net.regulators.nodeA, q));
            at1(net.regulators.nodeB, q) = mapped(at1(net.regulators.nodeB, q));
        }
    }
    return width;
}

void buildIncidence(const PassNetwork& net, int16_t nodeCount, std::span<const int16_t> degrees,
                    std::span<int16_t> starts, std::span<int16_t> neighbours)
{
    // starts(j) is where node j's list begins; fill positions run along.
    std::vector<int16_t> fill(static_cast<size_t>(nodeCount) + 1);
    at1(starts, 1) = 1;
    for (int j = 2; j <= nodeCount + 1; ++j)
        at1(starts, j) = static_cast<int16_t>(at1(starts, j - 1) + degrees[static_cast<size_t>(j - 2)]);
    for (int j = 1; j <= nodeCount; ++j)
        fill[static_cast<size_t>(j)] = at1(starts, j);
    for (int k = 1; k < net.regular; ++k) {
        if (!net.inMatrix(k))
            continue;
        const int16_t a = net.B(k), b = net.E(k);
        at1(neighbours, fill[static_cast<size_t>(a)]++) = b;
        at1(neighbours, fill[static_cast<size_t>(b)]++) = a;
    }
}

namespace {

// Neighbours of `node` in list order, without repeats and without numbered ones.
std::vector<int16_t> candidates(int16_t node, std::span<const int16_t> starts, std::span<const int16_t> neighbours,
                                std::span<const int16_t> newOf)
{
    std::vector<int16_t> found;
    const int first = starts[static_cast<size_t>(node - 1)];
    const int last = starts[static_cast<size_t>(node)]; // exclusive
    for (int p = first; p < last; ++p) {
        const int16_t next = neighbours[static_cast<size_t>(p - 1)];
        const bool repeated = std::find(neighbours.begin() + (first - 1), neighbours.begin() + (p - 1), next) !=
                              neighbours.begin() + (p - 1);
        if (!repeated && newOf[static_cast<size_t>(next - 1)] == 0)
            found.push_back(next);
    }
    return found;
}

// Selection sort by ascending degree: the first smallest among i..end is
// swapped into position i.
void sortByDegree(std::vector<int16_t>& nodes, std::span<const int16_t> degrees)
{
    auto degree = [&](int16_t node) { return degrees[static_cast<size_t>(node - 1)]; };
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        size_t smallest = i;
        for (size_t j = i + 1; j < nodes.size(); ++j)
            if (degree(nodes[j]) < degree(nodes[smallest]))
                smallest = j;
        std::swap(nodes[i], nodes[smallest]);
    }
}

int16_t unnumberedOfSmallestDegree(int16_t n, std::span<const int16_t> degrees, std::span<const int16_t> newOf)
{
    int16_t best = 0;
    for (int16_t j = 1; j <= n; ++j)
        if (newOf[static_cast<size_t>(j - 1)] == 0 &&
            (best == 0 || degrees[static_cast<size_t>(j - 1)] < degrees[static_cast<size_t>(best - 1)]))
            best = j;
    return best;
}

} // namespace

void levelNumbering(int16_t n, int16_t startNode, std::span<const int16_t> degrees, std::span<const int16_t> starts,
                    std::span<const int16_t> neighbours, const NodeMap& map)
{
    if (n <= 0)
        return;
    std::fill_n(map.newOf.begin(), n, int16_t{0});
    int16_t numberedCount = 0;
    auto give = [&](int16_t node) {
        ++numberedCount;
        at1(map.newOf, node) = numberedCount;
        at1(map.oldOf, numberedCount) = node;
    };
    give(startNode);
    int16_t position = 0;
    while (numberedCount < n) {
        if (position == numberedCount) // the order list ran out: a part not connected
            give(unnumberedOfSmallestDegree(n, degrees, map.newOf));
        const int16_t node = at1(map.oldOf, ++position);
        std::vector<int16_t> found = candidates(node, starts, neighbours, map.newOf);
        sortByDegree(found, degrees);
        for (int16_t next : found)
            give(next);
    }
}

void permuteNodeValues(int16_t n, std::span<const float> source, std::span<const int16_t> firstOld,
                       std::span<const int16_t> secondOld, std::span<float> result)
{
    for (int j = 1; j <= n; ++j)
        at1(result, j) = source[static_cast<size_t>(firstOld[static_cast<size_t>(at1(secondOld, j) - 1)] - 1)];
}

} // namespace netcalc
