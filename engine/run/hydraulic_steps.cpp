// The topology, numbering and hydraulic modules as the driver calls them:
// each routine takes its arrays from the run context (the working branch
// arrays, the per-node slices of the pools, the numbering maps, the band
// matrix) and hands them to the module on its plain views.
//
// The per-node slices are named in node_slices.h. The map reduced -> band
// and its inverse lie in the first two numbering slices of the pass; the pass
// slices hold the residuals and the nodal flows in the band numbering.
#include "engine/calc/hydraulics/hydraulic_solution.h"
#include "engine/calc/hydraulics/known_head_pumps.h"
#include "engine/calc/hydraulics/outer_iterations.h"
#include "engine/calc/hydraulics/pump_flows.h"
#include "engine/calc/network/renumbering.h"
#include "engine/calc/network/topology.h"
#include "engine/run/driver.h"
#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/node_slices.h"
#include "engine/run/pool_views.h"
#include "engine/tables/engine_messages.h"
#include "platform/bytes/NumberText.h"

#include <algorithm>
#include <numeric>

namespace netcalc {
namespace {

// Indexes into the pass's `nodeResiduals` slices: slot 0 holds the residuals and slot 1 the nodal
// flows in the band numbering. `nodalSystem` hands both slices to the solver.
enum PassReal { kResidual = 0, kBandQ = 1 };

std::span<float> passReals(RunContext& c, PassReal which)
{
    return c.pools.reals(c.layout.pass.nodeResiduals[static_cast<size_t>(which)]);
}

// Map 0: initial -> compact, 1: compact -> reduced, 2: reduced -> band.
NodeMap numberingMap(RunContext& c, int which)
{
    // Maps 0 and 1 lie in per-node integer slices. Any other value, 2 included, takes the band
    // maps from the numbering layout. Each map pairs the forward direction with its inverse.
    if (which == 0)
        return {nodeInts(c, NodeInt::compactOfInitial), nodeInts(c, NodeInt::initialOfCompact)};
    if (which == 1)
        return {nodeInts(c, NodeInt::reducedOfCompact), nodeInts(c, NodeInt::compactOfReduced)};
    const auto& maps = c.layout.numbering.nodeMaps;
    return {c.pools.ints(maps[0]), c.pools.ints(maps[1])};
}

// The caller chooses the branch counts. `ZADVIG` passes the full counts, `CHK_ISTOCH` and `TUPIC`
// the counts after the cut-off, and `KOLREG` those left after the dead ends are removed. The ends
// array holds the begin nodes in its first half and the end nodes in its second.
TopologyBranches topologyView(RunContext& c, int16_t regular, int16_t total)
{
    const BranchArrays w = workingBranchArrays(c);
    return {half(w.ends, 0),
            half(w.ends, 1),
            regular,
            total,
            w.elementNumber,
            w.pumpRow,
            w.regulatorRow,
            w.C1,
            w.C2,
            w.C3,
            c.pools.ints(c.layout.tableData.closedFlag)};
}

// Builds fresh views over the same pools on every call, so what one step writes through its view
// is seen by the next. It covers the regular and total branches left after the dead ends are
// removed.
PassNetwork passView(RunContext& c)
{
    const BranchArrays w = workingBranchArrays(c);
    const TableDataSlices& t = c.layout.tableData;
    PassNetwork net;
    net.begin = half(w.ends, 0);
    net.end = half(w.ends, 1);
    net.regular = c.subscheme.regularAfterDeadEnds;
    net.total = c.subscheme.totalAfterDeadEnds;
    net.S = w.C1;
    net.element = w.elementNumber;
    net.pumpRow = w.pumpRow;
    net.regulatorRow = w.regulatorRow;
    net.excluded = c.pools.ints(t.branchExcluded);
    net.flow = c.pools.reals(c.layout.pass.branchFlows);
    // The pump table has `NPUMP` rows, and columns 0 and 1 are taken from it.
    const std::span<float> pumpValues = c.pools.reals(t.pumpValues);
    net.pumps = {column(pumpValues, c.sizes.NPUMP, 0), column(pumpValues, c.sizes.NPUMP, 1), half(w.pumpNodes, 0),
                 half(w.pumpNodes, 1)};
    // The regulator table has two rows per regulator and is computed in 64 bits: `nkrd` = 3 gives
    // 6 rows, of which columns 0, 3 and 4 are taken.
    const int64_t rows = 2 * int64_t{c.counts.nkrd};
    const std::span<float> regulatorValues = c.pools.reals(t.regulatorValues);
    net.regulators = {column(regulatorValues, rows, 0),   column(regulatorValues, rows, 3),
                      column(regulatorValues, rows, 4),   half(w.regulatorNodes, 0),
                      half(w.regulatorNodes, 1),          c.pools.ints(t.regulatorLinks),
                      c.pools.reals(t.regulatorThrottle), c.pools.reals(c.layout.pass.regulatorThrottle)};
    return net;
}

// Consumer pairs come after the `npos`, `nctp`, `nzdv` and `ntk` pairs. With 2, 1, 3 and 0 of
// them, the first consumer pair is 7, and `AB_RAB` turns it into node 2*7-1 = 13.
int16_t firstConsumerPair(const RunContext& c)
{
    const LiveCounts& n = c.counts;
    return static_cast<int16_t>(n.npos + n.nctp + n.nzdv + n.ntk + 1);
}

// A new subscheme starts with no regulator history: the saved flows, the
// throttles and the step counter belong to the branches of one subscheme.
void startSubscheme(RunContext& c)
{
    HydraulicWork& w = c.hydraulics;
    c.loops.regulatorStepsTotal = 0;
    const BranchArrays master = masterBranchArrays(c);
    // Sizes the saved flows from the largest element number of the master copy, so any element of
    // any subscheme indexes them directly. With 40 as the largest there are 41 entries; with an
    // empty or all-negative list there is one.
    const int16_t largest = master.elementNumber.empty()
                                ? int16_t{0}
                                : *std::max_element(master.elementNumber.begin(), master.elementNumber.end());
    w.savedByElement.assign(static_cast<size_t>(std::max<int16_t>(largest, 0)) + 1, 0.0f);
    // Both throttle slices, from the table data and from the pass, start the subscheme at zero.
    for (const Slice& s : {c.layout.tableData.regulatorThrottle, c.layout.pass.regulatorThrottle}) {
        const auto values = c.pools.reals(s);
        std::fill(values.begin(), values.end(), 0.0f);
    }
}

NodalSystem nodalSystem(RunContext& c)
{
    // The band system has one row per unknown left after the folding, and the solution view is
    // trimmed to those same n entries.
    const int16_t n = c.subscheme.reducedNodes;
    const BandMatrix Y{c.pools.doubles(c.layout.band.matrix), n, c.subscheme.bandWidth};
    const auto h = c.pools.doubles(c.layout.numbering.solution).subspan(0, static_cast<size_t>(n));
    const KnownHeadMerge& merge = c.hydraulics.knownHeads;
    return {Y,
            c.pools.doubles(c.layout.band.rightHandSide),
            h,
            passReals(c, kBandQ),
            passReals(c, kResidual),
            c.subscheme.sourceHead,
            merge.lift,
            merge.withinUnknown};
}

std::string formatReal(float value)
{
    // Writes fixed notation with three decimals. It is used for the residual in `FORM_YK`'s log
    // line.
    return tevra::formatNumber(value, tevra::NumberFormat::Fixed, 3);
}

// Joins the nodes of the pump branches without a characteristic that the
// folding left in the mesh; returns the unknowns left. This and the steps
// below that follow merged nodes through the numberings are kept out of
// line: a tree never calls them, and inlined they would only make the
// hydraulic block larger for it.
[[gnu::noinline]] int16_t mergeKnownHeads(RunContext& c)
{
    const SubschemeState& s = c.subscheme;
    const std::span<int16_t> reducedFlags = nodeInts(c, NodeInt::reducedFlags);
    PassNetwork net = passView(c);
    c.hydraulics.knownHeads = mergeKnownHeadPumps(net, s.compactNodes, c.hydraulics.sourceReturnCompact,
                                                  nodeInts(c, NodeInt::degrees), reducedFlags);
    // Unknowns are the compact nodes that carry no reduced flag after the merge. For example, 10
    // compact nodes with 4 flagged leave 6.
    const auto flagged = std::count_if(reducedFlags.begin(), reducedFlags.begin() + s.compactNodes,
                                       [](int16_t flag) { return flag != 0; });
    return static_cast<int16_t>(s.compactNodes - flagged);
}

[[gnu::noinline]] void shareMergedNumbers(RunContext& c, std::span<int16_t> reducedOfCompact)
{
    // Calls the module's overload that takes the merge record, not itself: the argument types
    // differ.
    shareMergedNumbers(c.hydraulics.knownHeads, reducedOfCompact);
}

// Takes the run context only to keep the shape of the other out-of-line wrappers.
[[gnu::noinline]] void mapMergedPumpRows(RunContext&, PassNetwork& net, std::span<const int16_t> newOf)
{
    mapMergedPumpRows(net, newOf);
}

[[gnu::noinline]] void restoreMergedEnds(RunContext& c, PassNetwork& net)
{
    restoreMergedEnds(c.hydraulics.knownHeads, net);
}

[[gnu::noinline]] void addMergedFlows(RunContext& c)
{
    // Carries the merged nodes' compact flows through the compact-to-reduced and reduced-to-band
    // maps into the band flows.
    addMergedFlows(c.hydraulics.knownHeads, nodeReals(c, NodeReal::compactFlows), numberingMap(c, 1).newOf,
                   numberingMap(c, 2).newOf, passReals(c, kBandQ));
}

void identity(std::span<int16_t> map)
{
    // Numbers are 1-based, so a map of 3 entries becomes 1, 2, 3.
    std::iota(map.begin(), map.end(), int16_t{1});
}

} // namespace

void ZADVIG(RunContext& c)
{
    // The regulator history is cleared before the cut-off, so nothing from the previous subscheme
    // reaches its branches.
    startSubscheme(c);
    const TopologyBranches t = topologyView(c, c.regularBranches, c.totalBranches);
    const Removal removed = cutOffByValves(t, c.nodeCount, c.subscheme.isrc, nodeInts(c, NodeInt::state));
    c.subscheme.removedRegular = removed.regular;
    // These removed counts are overwritten by `TUPIC`, and `KOLREG` subtracts the later ones.
    c.subscheme.removedTotal = removed.total;
}

void CHK_ISTOCH(RunContext& c)
{
    SubschemeState& s = c.subscheme;
    const TopologyBranches t = topologyView(c, s.regularAfterCutoff, s.totalAfterCutoff);
    const SecondSource other = findSecondMainSource(t, s.isrc, c.counts.npos, c.arrays.ist.records);
    // The other source's name is copied only when one is found.
    s.secondMainSource = other.found ? 1 : 0;
    if (other.found)
        s.otherSourceName = c.arrays.ist(other.source).name;
}

void AB_RAB(RunContext& c)
{
    const TableDataSlices& t = c.layout.tableData;
    // The consumer nodes start at the first node of the first consumer pair, and their count
    // covers both the `npot` and the `nobp` entries.
    const ConsumerNodes consumers{static_cast<int16_t>(2 * firstConsumerPair(c) - 1),
                                  static_cast<int16_t>(c.counts.npot + c.counts.nobp), c.reading.heatingFlag};
    markWorkingConsumers(consumers, nodeInts(c, NodeInt::state), c.arrays.pab.records, c.arrays.infgvs.records,
                         c.arrays.gvso.records, c.pools.reals(t.G_OT), c.pools.reals(t.G_GVS), c.pools.reals(t.G_VEN));
}

void TUPIC(RunContext& c)
{
    SubschemeState& s = c.subscheme;
    const TopologyBranches t = topologyView(c, s.regularAfterCutoff, s.totalAfterCutoff);
    const Removal removed =
        removeDeadEnds(t, c.nodeCount, s.isrc, nodeReals(c, NodeReal::NODE_Q), nodeInts(c, NodeInt::state));
    s.removedRegular = removed.regular;
    s.removedTotal = removed.total;
}

void KOLREG(RunContext& c)
{
    const SubschemeState& s = c.subscheme;
    // The count is not used by the rest of the calculation.
    (void)countRegulatorBranches(topologyView(c, static_cast<int16_t>(s.regularAfterCutoff - s.removedRegular),
                                              static_cast<int16_t>(s.totalAfterCutoff - s.removedTotal)));
}

void INDZER(RunContext& c)
{
    PassNetwork net = passView(c);
    clearReducedFlags(net, nodeInts(c, NodeInt::reducedFlags));
}

void FORKBU(RunContext& c)
{
    // Counts each node's degree over all `nodeCount` nodes. `DYRA`, `FORNIB`, `OPTBAN` and `SKRUT`
    // all read these degrees.
    countDegrees(passView(c), c.nodeCount, nodeInts(c, NodeInt::degrees));
}

void DYRA(RunContext& c, NumberingStage stage)
{
    SubschemeState& s = c.subscheme;
    HydraulicWork& w = c.hydraulics;
    // A thermal call leaves the queued renumbering and the numbering summary unchanged.
    if (stage == NumberingStage::thermal)
        return; // the thermal stage numbers its open nodes itself
    const bool pass = stage == NumberingStage::pass;
    // The pass numbers initial nodes into compact ones over all `nodeCount` nodes. The reduced
    // scheme numbers compact nodes into reduced ones over `compactNodes`.
    const NodeMap map = numberingMap(c, pass ? 0 : 1);
    const int16_t nodes = pass ? c.nodeCount : s.compactNodes;
    const DyraResult r = compactNumbering(nodes, s.regularAfterDeadEnds, nodeInts(c, NodeInt::degrees), map);
    s.numbering = {r.nodesBefore, r.nodesAfter, r.branches, r.smallestBand, r.largestDegree, r.startNode};
    if (!pass && w.knownHeads.any())
        shareMergedNumbers(c, map.newOf);
    if (pass) {
        s.compactNodes = r.nodesAfter;
        // The source's return node is initial node 2*`isrc` (`isrc` = 3 gives node 6). It is
        // recorded in the compact numbering so that `SKRUT` and `RASKRU` can find it after the
        // renumbering.
        w.sourceReturnCompact = map.newNumber(2 * s.isrc);
        w.nextRenum = PendingRenum::compact;
    } else {
        w.nextRenum = PendingRenum::reduced;
    }
}

void RENUM(RunContext& c)
{
    HydraulicWork& w = c.hydraulics;
    PassNetwork net = passView(c);
    // Applies the renumbering that `DYRA` or `OPTBAN` queued. The band step queues the two steps
    // back, so three calls after `OPTBAN` take the branches to the band numbering and back to the
    // compact one. Only the forward steps update `bandWidth`.
    switch (w.nextRenum) {
    case PendingRenum::compact:
        c.subscheme.bandWidth = renumberBranches(net, numberingMap(c, 0).newOf);
        w.nextRenum = PendingRenum::none;
        break;
    case PendingRenum::reduced:
        c.subscheme.bandWidth = renumberBranches(net, numberingMap(c, 1).newOf);
        if (w.knownHeads.any())
            mapMergedPumpRows(c, net, numberingMap(c, 1).newOf);
        w.nextRenum = PendingRenum::none;
        break;
    case PendingRenum::band:
        c.subscheme.bandWidth = renumberBranches(net, numberingMap(c, 2).newOf);
        if (w.knownHeads.any())
            mapMergedPumpRows(c, net, numberingMap(c, 2).newOf);
        w.nextRenum = PendingRenum::backFromBand;
        break;
    case PendingRenum::backFromBand:
        // The result is dropped: the width of the band numbering must survive for `nodalSystem`.
        renumberBranches(net, numberingMap(c, 2).oldOf);
        w.nextRenum = PendingRenum::backToCompact;
        break;
    case PendingRenum::backToCompact:
        renumberBranches(net, numberingMap(c, 1).oldOf);
        if (w.knownHeads.any())
            restoreMergedEnds(c, net);
        w.nextRenum = PendingRenum::none;
        break;
    case PendingRenum::none:
        break;
    }
}

void FORNIB(RunContext& c)
{
    PassNetwork net = passView(c);
    HydraulicWork& w = c.hydraulics;
    // The starts take one entry beyond the last node, which a per-node slice
    // may not have room for.
    w.starts.assign(static_cast<size_t>(c.subscheme.reducedNodes) + 1, 0);
    w.neighbours.assign(2 * static_cast<size_t>(net.regular) + 2, 0);
    buildIncidence(net, c.subscheme.reducedNodes, nodeInts(c, NodeInt::degrees), w.starts, w.neighbours);
    // Lets the next `OPTBAN` know the lists are fresh. `OPTBAN` clears the flag again, so it acts
    // once per `FORNIB`.
    c.hydraulics.hydraulicIncidence = true;
}

void OPTBAN(RunContext& c)
{
    if (!c.hydraulics.hydraulicIncidence)
        return; // the thermal stage numbers its open nodes itself
    c.hydraulics.hydraulicIncidence = false;
    // Writes map 2 by levels from the start node `DYRA` found, then queues the band renumbering.
    levelNumbering(c.subscheme.reducedNodes, c.subscheme.numbering.startNode, nodeInts(c, NodeInt::degrees),
                   c.hydraulics.starts, c.hydraulics.neighbours, numberingMap(c, 2));
    c.hydraulics.nextRenum = PendingRenum::band;
}

void FORMG(RunContext& c)
{
    // Takes each band node back through the band and reduced inverse maps to its compact flow.
    permuteNodeValues(c.subscheme.reducedNodes, nodeReals(c, NodeReal::compactFlows), numberingMap(c, 1).oldOf,
                      numberingMap(c, 2).oldOf, passReals(c, kBandQ));
    if (c.hydraulics.knownHeads.any())
        addMergedFlows(c);
}

void SKRUT(RunContext& c)
{
    SubschemeState& s = c.subscheme;
    const NodeMap compact = numberingMap(c, 0);
    const int16_t sourceReturn = static_cast<int16_t>(2 * s.isrc);
    const SkrutInput in{s.compactNodes, nodeReals(c, NodeReal::NODE_Q), compact.oldOf, sourceReturn,
                        c.hydraulics.sourceReturnCompact};
    PassNetwork net = passView(c);
    // The return value counts the nodes folded away. With 12 compact nodes and 9 folded, 3
    // unknowns are left before the known-head merge recounts them.
    const int16_t reduced = foldTreeBranches(net, in, nodeReals(c, NodeReal::NODE_Q), nodeInts(c, NodeInt::degrees),
                                             nodeReals(c, NodeReal::compactFlows), nodeInts(c, NodeInt::reducedFlags));
    s.reducedNodes = static_cast<int16_t>(s.compactNodes - reduced);
    // A full tree leaves no unknowns, so any merge record from an earlier block is dropped rather
    // than carried into `RENUM` or `RASKRU`.
    if (s.reducedNodes > 0)
        s.reducedNodes = mergeKnownHeads(c);
    else if (c.hydraulics.knownHeads.any())
        c.hydraulics.knownHeads = {}; // nothing left to merge in this block
}

void FORM_Y0(RunContext& c)
{
    formStartingSystem(passView(c), nodalSystem(c));
}

void FORM_YK(RunContext& c)
{
    // Passes the three inverse maps, so `formIterationSystem` can trace a band row back to its
    // initial node.
    const NumberingChain chain{numberingMap(c, 0).oldOf, numberingMap(c, 1).oldOf, numberingMap(c, 2).oldOf};
    const RegulatorStepState regulators{c.loops.regulatorStepsTotal, c.hydraulics.savedByElement};
    PassNetwork net = passView(c);
    // Iteration `k` and the running regulator step count reach `formIterationSystem`, which also
    // sets how many equations are balanced.
    const FormYkResult r =
        formIterationSystem(net, nodalSystem(c), c.loops.k, regulators, chain, nodeInts(c, NodeInt::state));
    c.loops.balancedEquations = r.balanced;
    c.log().line(
        {text::kLargestResidual.view(), r.worstNode, text::kResidualValue.view(), formatReal(r.worstResidual)});
}

void UNDAMP_Y(RunContext& c)
{
    undampSystem(nodalSystem(c), c.loops.k);
}

int SOLVE_Y(RunContext& c)
{
    const NodalSystem s = nodalSystem(c);
    // On success the heads of the n unknowns are left in the solution slice. On a zero pivot the
    // row and column are logged, the run's error code is set, and 1 is returned.
    const auto h = c.pools.doubles(c.layout.numbering.solution).subspan(0, static_cast<size_t>(s.Y.n));
    PivotFailure failure;
    if (solveBand(s.Y, s.b, h, failure))
        return 0;
    c.log().line({text::kDegenerateMatrix.view(), failure.row, failure.column});
    c.IERR() = error_code::kDegenerateMatrix;
    return 1;
}

void EPSRD(RunContext& c)
{
    const auto h = c.pools.doubles(c.layout.numbering.solution);
    PassNetwork net = passView(c);
    // Receives the whole solution slice, not the first n entries, and shares the saved flows and
    // step count with `FORM_YK`.
    const BalanceCount count = balanceRegulators(net, h, c.loops.regulatorStepsTotal, c.hydraulics.savedByElement);
    c.loops.regulatorsBalanced = count.balanced;
    c.loops.regulatorsAll = count.all;
}

void RASKRU(RunContext& c)
{
    const SubschemeState& s = c.subscheme;
    c.log().line({text::kFoldedNodes.view(), s.compactNodes, text::kFoldedReduced.view(), s.reducedNodes});
    const NodeMap reduced = numberingMap(c, 1), band = numberingMap(c, 2);
    const RaskruInput in{s.compactNodes,
                         s.reducedNodes,
                         s.sourceHead,
                         c.hydraulics.sourceReturnCompact,
                         reduced.oldOf,
                         band.oldOf,
                         c.pools.doubles(c.layout.numbering.solution)};
    // The folded branches still carry their exclusion flags here, and the
    // compact nodal flows what the folding left at each node.
    PassNetwork net = passView(c);
    // Pump flows are balanced only when unknowns remain or heads were merged. Heads are then
    // unfolded into the compact heads in every case.
    if (s.reducedNodes > 0 || c.hydraulics.knownHeads.any())
        balancePumpFlows(net, nodeReals(c, NodeReal::compactFlows), s.compactNodes, c.hydraulics.sourceReturnCompact);
    unfoldHeads(net, in, c.pools.doubles(c.layout.numbering.compactHeads));
    // Resets the reduced and band maps to the identity, so they leave numbers unchanged until
    // `DYRA` and `OPTBAN` rebuild them.
    for (const NodeMap& map : {reduced, band}) {
        identity(map.newOf);
        identity(map.oldOf);
    }
    const NodeMap compact = numberingMap(c, 0);
    const auto q = nodeReals(c, NodeReal::compactFlows);
    const auto NODE_Q = nodeReals(c, NodeReal::NODE_Q);
    // Refills the compact flows from the initial node flows: for example, j = 2 with old number 5
    // takes NODE_Q[5].
    for (int16_t j = 1; j <= s.compactNodes; ++j)
        at1(q, j) = at1(NODE_Q, compact.oldNumber(j));
}

void CHECK_SOPR1(RunContext& c)
{
    const int16_t consumers = static_cast<int16_t>(c.counts.npot + c.counts.nobp);
    // Without consumers the balanced counts of the last call stay as they were.
    if (consumers <= 0)
        return;
    const ConsumerPlacement place{firstConsumerPair(c), consumers};
    const BalanceCount count = correctResistanceFlows(
        place, numberingMap(c, 0).newOf, c.pools.doubles(c.layout.numbering.compactHeads), c.arrays.pab.records,
        c.pools.reals(c.layout.tableData.G_OT), nodeReals(c, NodeReal::NODE_Q));
    c.loops.resistancesBalanced = count.balanced;
    c.loops.resistancesAll = count.all;
}

} // namespace netcalc
