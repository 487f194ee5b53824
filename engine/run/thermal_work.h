// What the thermal stage keeps of one pass in the run context: the thermal
// graph of the pass over the nodes it uses (numbered 1..n in the order of
// their initial numbers), the node temperatures by initial node for the
// result writers, and the consumer codes of marked open draws.
#pragma once

#include "engine/calc/thermal/thermal_propagation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netcalc {

struct ThermalWork {
    // The graph of the last thermal stage, in local node numbers.
    std::vector<int16_t> begin, end, element, consumerOfBranch;
    std::vector<float> flow, X;
    int16_t regular = 0, total = 0;
    std::vector<int16_t> localOf;    // initial node → local node (0 = not in the pass)
    std::vector<int16_t> initialOf;  // local node → initial node
    std::vector<double> temperature; // local nodes
    std::vector<int16_t> settled;    // local nodes

    std::vector<int16_t> igos;            // by initial node
    std::vector<double> nodeTemperatures; // by initial node; empty before the first thermal stage
    // By initial node: 1 for a node of the stage left without a temperature
    // (a band system with a zero leading element); the writers report it as
    // not calculated.
    std::vector<char> temperatureMissing;
    std::string bandReport; // log lines of a failed band system, written after its progress line
    ThermalGraph graph(float T_NV, float ground, int16_t sourceElements) const;
};

} // namespace netcalc
