// The result writers as the driver calls them: the first writer of a
// subscheme gathers what the writers read of the calculation (node states,
// heads by initial node, the element list in ascending element number, the
// pump and regulator rows, the source records); every writer then works on
// the same results and carries the element cursor on.
#include "engine/run/driver.h"
#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/node_slices.h"
#include "engine/run/pool_views.h"
#include "engine/table_io/write/write_consumer_results.h"
#include "engine/table_io/write/write_node_results.h"
#include "engine/table_io/write/write_regulator_results.h"
#include "engine/table_io/write/write_section_results.h"
#include "engine/table_io/write/write_source_results.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>

namespace netcalc {
namespace {

// Regular branches of the last pass (closure excepted) with their flows, in
// ascending element number; branch ends back to the initial numbers.
std::vector<ElementResult> elementList(RunContext& c, std::span<const int16_t> compactToInitial)
{
    const BranchArrays w = workingBranchArrays(c);
    const auto flows = c.pools.reals(c.layout.pass.branchFlows);
    const int16_t regular = c.subscheme.regularAfterDeadEnds;
    auto initial = [&](int16_t node) {
        return node >= 1 && static_cast<size_t>(node) <= compactToInitial.size()
                   ? compactToInitial[static_cast<size_t>(node - 1)]
                   : node;
    };
    std::vector<ElementResult> list;
    for (int k = 1; k < regular; ++k) {
        const auto b = static_cast<size_t>(k - 1);
        list.push_back({w.elementNumber[b], flows[b], w.C1[b], w.C2[b], w.C3[b], w.pumpRow[b], w.regulatorRow[b],
                        initial(w.ends[b]), initial(w.ends[static_cast<size_t>(w.capacity) + b])});
    }
    std::sort(list.begin(), list.end(),
              [](const ElementResult& a, const ElementResult& b) { return a.element < b.element; });
    return list;
}

void gatherResults(RunContext& c)
{
    ResultWriting& w = c.writing;
    SubschemeResults& r = w.results;
    const TableDataSlices& t = c.layout.tableData;
    r = SubschemeResults{};
    r.IERR = c.IERR();
    r.sourcePosition = c.subscheme.isrc;
    const LiveCounts& n = c.counts;
    r.counts = {n.npos, n.nctp, n.nzdv, n.ntk, n.npot, n.nobp, n.nnas, n.nkrd, n.nuch};
    r.NODE_STATE = nodeInts(c, NodeInt::state);
    r.NODE_Q = nodeReals(c, NodeReal::NODE_Q);
    r.levels = c.pools.reals(t.objectLevels);
    r.common = c.common;
    r.statistics = &c.statistics;

    w.makeUpTemperatures.clear();
    w.mainSource.clear();
    w.simplifiedSource.clear();
    for (const SourceRecord& source : c.arrays.ist.records) {
        w.makeUpTemperatures.push_back(source.makeUpTemperature);
        w.mainSource.push_back(source.kind[0] == text_code::kMainSourceLetter.view()[0] ? 1 : 0);
        w.simplifiedSource.push_back(source.letter == text_code::kSimplified.view()[0] ? 1 : 0);
    }
    r.makeUpTemperatures = w.makeUpTemperatures;
    r.mainSource = w.mainSource;
    r.simplifiedSource = w.simplifiedSource;
    r.pipeInputs = w.pipeInputs;
    if (r.IERR != 0)
        return; // only the node states are written

    r.initialToCompact = nodeInts(c, NodeInt::compactOfInitial);
    r.compactHeads = c.pools.doubles(c.layout.numbering.compactHeads);
    r.nodeTemperatures = c.thermal.nodeTemperatures;
    r.temperatureMissing = c.thermal.temperatureMissing;
    r.elements = elementList(c, nodeInts(c, NodeInt::initialOfCompact));

    const int64_t pumps = c.sizes.NPUMP;
    const std::span<float> pumpValues = c.pools.reals(t.pumpValues);
    r.pumps = {column(pumpValues, pumps, 0), column(pumpValues, pumps, 1), column(pumpValues, pumps, 2),
               column(pumpValues, pumps, 3), column(pumpValues, pumps, 4), column(pumpValues, pumps, 5),
               c.pools.ints(t.pumpWorking)};
    // The node numbers of the subscheme copy were never renumbered.
    const BranchArrays copy = subschemeBranchArrays(c);
    const std::span<const int16_t> regulatorB = half(copy.regulatorNodes, 1);
    const std::span<const int16_t> suction = half(copy.pumpNodes, 0);
    const std::span<const int16_t> links = c.pools.ints(t.regulatorLinks);
    const int64_t rows = 2 * int64_t{c.counts.nkrd};
    w.controlNodes.assign(static_cast<size_t>(rows), 0);
    for (size_t q = 0; q < w.controlNodes.size(); ++q)
        w.controlNodes[q] = links[q] != 0 ? suction[static_cast<size_t>(links[q] - 1)] : regulatorB[q];
    r.regulators = {column(c.pools.reals(t.regulatorValues), rows, 4), c.pools.reals(t.regulatorThrottle),
                    w.controlNodes};
}

// What the consumer writers read of the run besides the subscheme results.
ConsumerResultInputs consumerResultInputs(RunContext& c)
{
    const TableDataSlices& t = c.layout.tableData;
    const ConsumerFlowView flows(c.pools.reals(t.G_OT), c.pools.reals(t.G_VEN), c.pools.reals(t.G_GVS),
                                 c.pools.ints(c.layout.reading.SERV_NODE));
    return {c.common, c.reading.heatingFlag, c.counts.npot, c.arrays, flows, c.statistics};
}

} // namespace

void WRITE_POS(RunContext& c)
{
    gatherResults(c);
    writeSourceResults(c.tables, c.writing.results);
}

void WRITE_CTP(RunContext& c)
{
    writeMixingStationResults(c.tables, c.writing.results);
}
void WRITE_ZDV(RunContext& c)
{
    writeJumperNodeResults(c.tables, c.writing.results);
}
void WRITE_TK(RunContext& c)
{
    writePlainNodeResults(c.tables, c.writing.results);
}
void WRITE_POT(RunContext& c)
{
    writeConsumerResults(c.tables, c.writing.results, consumerResultInputs(c));
}
void WRITE_OBP(RunContext& c)
{
    writeGeneralConsumerResults(c.tables, c.writing.results, consumerResultInputs(c));
}
void WRITE_NAS(RunContext& c)
{
    writeBoosterStationResults(c.tables, c.writing.results);
}
void WRITE_KRD(RunContext& c)
{
    writeRegulatorResults(c.tables, c.writing.results);
}
void WRITE_UCH(RunContext& c)
{
    writeSectionResults(c.tables, c.writing.results);
}

} // namespace netcalc
