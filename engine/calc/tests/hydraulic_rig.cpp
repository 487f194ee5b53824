// The module sequence of one hydraulic block, for tests.
#include "engine/calc/tests/hydraulic_rig.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace netcalc::testing {

// Copies the branch, pump and regulator tables into parallel vectors, one entry per row in the
// given order; every node starts with zero load and zero state.
HydraulicRig::HydraulicRig(int16_t nodes, std::vector<RigBranch> branches, std::vector<RigPump> pumps,
                           std::vector<RigRegulator> regulators)
    : nodeCount(nodes), NODE_Q(static_cast<size_t>(nodes), 0.0f), NODE_STATE(static_cast<size_t>(nodes), 0)
{
    // The closure branch is appended last, so regular branches keep their 1-based indices for
    // flow() and the closure takes the highest one; its begin of 2 is overwritten with
    // sourceReturn in solve().
    branches.push_back({2, 0, 1e-10f});
    int16_t element = 0;
    for (const RigBranch& b : branches) {
        begin_.push_back(b.begin);
        end_.push_back(b.end);
        S_.push_back(b.S);
        pumpRow_.push_back(b.pump);
        regulatorRow_.push_back(b.regulator);
        // Element numbers run 1, 2, … in table order, the closure included.
        element_.push_back(++element);
    }
    excluded_.assign(branches.size(), 0);
    flows_.assign(branches.size(), 0.0f);
    for (const RigPump& p : pumps) {
        pumpS_.push_back(p.S);
        pumpH0_.push_back(p.H0);
        pumpSuction_.push_back(p.suction);
        pumpDischarge_.push_back(p.discharge);
    }
    for (const RigRegulator& r : regulators) {
        setHead_.push_back(r.setHead);
        zone_.push_back(r.zone);
        // Each regulator's maximum drop starts at zero.
        maxDrop_.push_back(0);
        nodeA_.push_back(r.nodeA);
        nodeB_.push_back(r.nodeB);
        link_.push_back(r.link);
    }
    throttle_.assign(regulators.size(), 0.0f);
    reported_.assign(regulators.size(), 0.0f);
    // One slot more than there are branches, so the 1-based element numbers index it directly.
    savedByElement_.assign(branches.size() + 1, 0.0f);
    // Three numberings are kept: index 0 compact, 1 reduced, 2 band; each maps new to old and old
    // to new per node.
    for (auto& map : mapNew_)
        map.assign(static_cast<size_t>(nodes), 0);
    for (auto& map : mapOld_)
        map.assign(static_cast<size_t>(nodes), 0);
    compactHeads_.assign(static_cast<size_t>(nodes), 0.0);
}

// Assembles the pass view from the rig's vectors; regular and total both count the closure branch,
// since it is already in begin_.
PassNetwork HydraulicRig::view()
{
    PassNetwork net;
    net.begin = begin_;
    net.end = end_;
    net.regular = static_cast<int16_t>(begin_.size());
    net.total = net.regular;
    net.S = S_;
    net.element = element_;
    net.pumpRow = pumpRow_;
    net.regulatorRow = regulatorRow_;
    net.excluded = excluded_;
    net.flow = flows_;
    net.pumps = {pumpS_, pumpH0_, pumpSuction_, pumpDischarge_};
    net.regulators = {setHead_, zone_, maxDrop_, nodeA_, nodeB_, link_, throttle_, reported_};
    return net;
}

bool HydraulicRig::solve()
{
    PassNetwork net = view();
    // The closure branch starts at the source return node chosen at solve time.
    net.B(net.closure()) = sourceReturn;
    std::vector<int16_t> degrees(static_cast<size_t>(nodeCount), 0), reduced(static_cast<size_t>(nodeCount), 0);
    clearReducedFlags(net, reduced);
    countDegrees(net, nodeCount, degrees);
    const NodeMap compact{mapNew_[0], mapOld_[0]};
    compactNodes = compactNumbering(nodeCount, net.regular, degrees, compact).nodesAfter;
    renumberBranches(net, compact.newOf);
    std::vector<float> q(static_cast<size_t>(nodeCount), 0.0f);
    const int16_t srcCompact = compact.newNumber(sourceReturn);
    const SkrutInput skrut{compactNodes, NODE_Q, compact.oldOf, sourceReturn, srcCompact};
    // Folding removes the tree part; a network without a mesh folds completely, leaving zero nodes
    // and no matrix to solve.
    reducedNodes = static_cast<int16_t>(compactNodes - foldTreeBranches(net, skrut, NODE_Q, degrees, q, reduced));
    KnownHeadMerge merge;
    if (reducedNodes > 0) {
        merge = mergeKnownHeadPumps(net, compactNodes, srcCompact, degrees, reduced);
        // Recounted from the flags rather than taken from the fold, because merging known-head
        // pumps marks further nodes as reduced.
        reducedNodes = static_cast<int16_t>(compactNodes -
                                            std::count(reduced.begin(), reduced.begin() + compactNodes, int16_t{1}));
        mergedNodes = merge.mergedNodes;
    }
    const int16_t n = reducedNodes;
    const NodeMap reducedMap{mapNew_[1], mapOld_[1]};
    const NodeMap bandMap{mapNew_[2], mapOld_[2]};
    std::vector<double> h(static_cast<size_t>(n), 0.0), b(static_cast<size_t>(n), 0.0);
    if (n > 0) {
        // The reduced numbering also yields the start node for the level (band) numbering below.
        const DyraResult second = compactNumbering(compactNodes, net.regular, degrees, reducedMap);
        if (merge.any())
            shareMergedNumbers(merge, reducedMap.newOf);
        renumberBranches(net, reducedMap.newOf);
        if (merge.any())
            mapMergedPumpRows(net, reducedMap.newOf);
        std::vector<int16_t> starts(static_cast<size_t>(n) + 1), neighbours(2 * begin_.size() + 2);
        buildIncidence(net, n, degrees, starts, neighbours);
        levelNumbering(n, second.startNode, degrees, starts, neighbours, bandMap);
        bandWidth = renumberBranches(net, bandMap.newOf);
        if (merge.any())
            mapMergedPumpRows(net, bandMap.newOf);
        std::vector<float> qBand(static_cast<size_t>(n)), residual(static_cast<size_t>(n));
        permuteNodeValues(n, q, reducedMap.oldOf, bandMap.oldOf, qBand);
        if (merge.any())
            addMergedFlows(merge, q, reducedMap.newOf, bandMap.newOf, qBand);
        // The band matrix holds bandWidth + 1 entries per row for each of the n unknowns.
        std::vector<double> matrix(static_cast<size_t>(n * (bandWidth + 1)));
        const BandMatrix Y{matrix, n, bandWidth};
        const NodalSystem system{Y, b, h, qBand, residual, sourceHead, merge.lift, merge.withinUnknown};
        const NumberingChain chain{compact.oldOf, reducedMap.oldOf, bandMap.oldOf};
        int16_t balanced = 0;
        int k = 0;
        auto settled = [&] {
            return std::all_of(residual.begin(), residual.end(), [&](float r) { return std::fabs(r) < settleBelow; });
        };
        bool fullStep = false;
        for (int r = 0;; ++r) {
            for (int16_t formed = 1;; ++formed) {
                largestLoop = std::max(largestLoop, formed);
                // The first matrix of the block is the starting system; every later one, including
                // those after a regulator step, is the iteration system.
                if (k == 0) {
                    formStartingSystem(net, system);
                } else {
                    const RegulatorStepState state{regulatorSteps, savedByElement_};
                    balanced = formIterationSystem(net, system, k, state, chain, NODE_STATE).balanced;
                }
                const bool withinRule = k > 0 && balanced == n;
                // At the default settleBelow the loop ends once all nodes are balanced and the
                // last step was a full one; a finer settleBelow instead waits until every residual
                // is below it.
                const bool done = settleBelow >= kBalanceTolerance ? fullStep : settled();
                // k > 54 caps the matrix solutions of the block: k carries over between regulator
                // steps and restarts at 1 after each.
                if (k > 54 || (withinRule && done))
                    break;
                // Once the balance rule holds, damping is removed so that the next solution is a
                // full step.
                if (withinRule)
                    undampSystem(system, k);
                fullStep = k > 0 && (withinRule || relaxationFactor(k) == 1.0f);
                // A failed pivot stops the block with `failure` filled and leaves the heads
                // unfolded.
                if (!solveBand(Y, b, h, failure))
                    return false;
                ++k;
                ++matrixIterations;
            }
            const BalanceCount count = balanceRegulators(net, h, regulatorSteps, savedByElement_);
            k = 1;
            ++regulatorSteps;
            // Stops when every regulator is balanced, or after the 102nd regulator step (r runs
            // from 0).
            if (count.balanced == count.all || r > 100)
                break;
        }
        residualAtEnd = residual;
        std::vector<int16_t> back(static_cast<size_t>(nodeCount));
        // The numberings are undone in reverse order, band first, so branch ends return to compact
        // numbers.
        renumberBranches(net, bandMap.oldOf);
        renumberBranches(net, reducedMap.oldOf);
        if (merge.any())
            restoreMergedEnds(merge, net);
    }
    if (n > 0 || merge.any())
        balancePumpFlows(net, q, compactNodes, srcCompact);
    const RaskruInput raskru{compactNodes, n, sourceHead, srcCompact, reducedMap.oldOf, bandMap.oldOf, h};
    // Heads are spread back over the folded tree in compact numbering; a node left without a head
    // raises an exception rather than returning false.
    if (!unfoldHeads(net, raskru, compactHeads_))
        throw std::runtime_error("RASKRU left nodes without a head");
    return true;
}

double HydraulicRig::head(int16_t initialNode) const
{
    // Maps a 1-based initial node to its compact number; 0 means the node has no compact number,
    // which raises an exception.
    const int16_t compact = mapNew_[0].at(static_cast<size_t>(initialNode - 1));
    if (compact == 0)
        throw std::out_of_range("node not in the compact numbering");
    return compactHeads_.at(static_cast<size_t>(compact - 1));
}

} // namespace netcalc::testing
