// One pass of the thermal stage over a thermal graph.
#include "engine/calc/thermal/pass_temperatures.h"

#include "engine/tables/engine_messages.h"

#include <algorithm>

namespace netcalc {

// Builds inflow counts from the node flows, then settles every node it can in flow order. It lists
// each node found without inflow by its initial number. Only the nodes left unsettled go to the
// band system.
ThermalStageResult solveTemperatures(const ThermalGraph& graph, std::span<const SourceTemperatures> sources,
                                     std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                                     std::span<int16_t> processed, Protocol& log,
                                     std::span<const int16_t> initialNumber)
{
    ThermalStageResult result;
    countInflows(graph, nodes.G, nodes.inflowCount);
    const ObrezResult settled = settleInFlowOrder(graph, sources, consumers, nodes, processed);
    result.settledByFlow = settled.settled;
    for (const int16_t n : settled.withoutInflow) {
        const int16_t initial = initialNumber.empty() ? n : initialNumber[static_cast<size_t>(n - 1)];
        result.consoleLines.push_back(nodeWithoutInflowLine(initial, kAssumedInflow));
    }
    // When flow-order settling covers every node, no band system is formed.
    if (settled.settled >= nodes.count())
        return result;
    const ThermalNumbering numbering = numberOpenNodes(graph, nodes, processed);
    result.openNodes = numbering.n;
    result.lowerWidth = numbering.ml;
    result.upperWidth = numbering.mu;
    result.largestDegree = numbering.largestDegree;
    result.startNode = numbering.startNode;
    // The band is sized by the open-node count and by the widths the numbering found.
    ThermalBand band(numbering.n, numbering.ml, numbering.mu);
    formBandBalances(graph, sources, consumers, nodes, processed, numbering, band);
    int64_t failedRow = 0;
    // On a zero or non-finite leading element, all band nodes get temperature 0 and settled flag
    // 0. No partial solution is written.
    if (!solveBandSystem(band, failedRow)) {
        result.bandSolved = false;
        log.line({text::kThermalZeroPivot.view(), failedRow});
        log.line({text::kThermalNodesNotCalculated.view(), numbering.n});
        for (int16_t i = 1; i <= numbering.n; ++i) {
            const int16_t n = numbering.nodeOf[static_cast<size_t>(i)];
            nodes.temperature[static_cast<size_t>(n - 1)] = 0;
            nodes.settled[static_cast<size_t>(n - 1)] = 0;
        }
        return result;
    }
    writeBandSolution(numbering, band, nodes);
    return result;
}

} // namespace netcalc
