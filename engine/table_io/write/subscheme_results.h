// What the result writers of one subscheme read of the calculation: node
// states, heads and temperatures by initial node number, object levels, the
// element list in ascending element number with flows and characteristic
// rows, and the run's counters. The calculation fills it after the last pass
// of a subscheme; the writers only read it, except the counters and the
// element cursor (`ELEM_CURSOR`), which they carry on from writer to writer.
#pragma once

#include "engine/table_io/clear/oid_outputs.h"
#include "engine/table_io/read/network_description.h"
#include "engine/table_io/read/table_readers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace netcalc {

struct ElementResult {
    int16_t element = 0;
    float flow = 0; // t/h, positive from the end node to the begin node
    float C1 = 0, C2 = 0, C3 = 0;
    int16_t pumpRow = 0, regulatorRow = 0;
    int16_t beginNode = 0, endNode = 0; // initial numbers
};

struct PumpRowResults {
    std::span<const float> S, H0, G1, G2, KAVIT, W_PRESS;
    std::span<const int16_t> workingPumps;
};

struct RegulatorRowResults {
    std::span<const float> MAX_PR;        // column 5 of the row
    std::span<const float> throttleLoss;  // the head the regulator throttles
    std::span<const int16_t> controlNode; // initial number of the node whose head it holds
};

// The pair-index bases of the node tables (pair J has supply node 2J-1 and
// return node 2J).
struct TableCountsForResults {
    int16_t npos = 0, nctp = 0, nzdv = 0, ntk = 0, npot = 0, nobp = 0, nnas = 0, nkrd = 0, nuch = 0;
    int16_t ctpBase() const { return npos; }
    int16_t zdvBase() const { return static_cast<int16_t>(npos + nctp); }
    int16_t tkBase() const { return static_cast<int16_t>(zdvBase() + nzdv); }
    int16_t potBase() const { return static_cast<int16_t>(tkBase() + ntk); }
    int16_t obpBase() const { return static_cast<int16_t>(potBase() + npot); }
    int16_t nasBase() const { return static_cast<int16_t>(obpBase() + nobp); }
    int16_t krdBase() const { return static_cast<int16_t>(nasBase() + 2 * nnas); }
};

struct SubschemeResults {
    int16_t IERR = 0;
    int16_t sourcePosition = 0; // place of the subscheme's source in the source list
    TableCountsForResults counts;
    std::span<const int16_t> NODE_STATE; // by initial node
    std::span<const int16_t> initialToCompact;
    std::span<const double> compactHeads;
    std::span<const double> nodeTemperatures; // by initial node; empty while no thermal result exists
    std::span<const char> temperatureMissing; // by initial node: 1 when the thermal stage could not calculate it
    std::span<const float> NODE_Q;            // by initial node
    std::span<const float> levels;            // by object (pair index)
    CommonData common;
    std::vector<ElementResult> elements; // ascending element number
    PumpRowResults pumps;
    RegulatorRowResults regulators;
    std::span<const float> makeUpTemperatures; // by source, `T_WATER`
    std::span<const char> mainSource;          // by source: 1 when its `PRIZN_IST` begins with "О"
    std::span<const char> simplifiedSource;    // by source: 1 when given by set heads
    // By live section record and side (2 (i - 1) for the supply pipe of
    // record i, one more for its return), as the section reader read them.
    std::span<const PipeInputs> pipeInputs;

    // `ELEM_CURSOR`: 0-based position in `elements`.
    size_t cursor = 0;
    RunStatistics* statistics = nullptr;

    // The node's `NODE_STATE`, except that a node the thermal stage left
    // without a temperature is reported as not calculated (2), so no writer
    // stores results for it.
    int16_t state(int node) const;
    // Whether a node of this state is one the subscheme does not reach and
    // an earlier subscheme may have written: its fields are left alone (the
    // subscheme of the first entry of the source list has no earlier one).
    bool keepsEarlierResults(int16_t state) const { return state == 1 && sourcePosition != 1; }
    // Whether the thermal stage gave the nodes their temperatures; without
    // them the temperature results (and what depends on them) are not written.
    bool hasTemperatures() const { return !nodeTemperatures.empty(); }
    // Whether this node has a calculated temperature.
    bool hasTemperature(int node) const;
    // The head of a node; false when the node has no calculated head.
    bool head(int node, double& value) const;
    double temperature(int node) const;
    // The element at the cursor when it carries the given number.
    const ElementResult* elementAtCursor(int element) const;
};

} // namespace netcalc
