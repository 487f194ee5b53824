// The temperatures of one pass: inflow counts, the flow-directed settling
// (`OBREZ`) and, for the nodes on flow loops, the thermal band system
// (`GALLO`, `BANDET`, `FORMT`). A band system with a zero leading element is
// logged and its nodes are left not calculated (settled flag 0, temperature
// 0), never written as a result. The log gets only that failure; the
// driver writes the progress lines of the band system.
#pragma once

#include "engine/calc/thermal/thermal_band.h"
#include "engine/calc/thermal/thermal_propagation.h"
#include "engine/tables/protocol_log.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netcalc {

struct ThermalStageResult {
    int16_t settledByFlow = 0; // by `OBREZ`
    int16_t openNodes = 0;     // left to the band system
    int16_t lowerWidth = 0, upperWidth = 0;
    int16_t largestDegree = 0, startNode = 0; // of the open nodes' numbering
    bool bandSolved = true;                   // false after a zero leading element
    std::vector<std::string> consoleLines;    // one per node without inflow
};

// `initialNumber` gives a node's number in the initial numbering for the
// console line (node n itself when empty).
ThermalStageResult solveTemperatures(const ThermalGraph& graph, std::span<const SourceTemperatures> sources,
                                     std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                                     std::span<int16_t> processed, Protocol& log,
                                     std::span<const int16_t> initialNumber = {});

} // namespace netcalc
