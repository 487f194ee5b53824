// All the state of one engine run, in one object that the driver passes to
// every routine: the table exchange (log, tables, `IERR`), the work pools
// and their layout, the counts, the running numbers of the readers, the
// allocated arrays, the loop counters and the result counters.
#pragma once

#include "engine/calc/network/run_records.h"
#include "engine/run/hydraulic_work.h"
#include "engine/run/pool_layout.h"
#include "engine/run/result_writing.h"
#include "engine/run/thermal_work.h"
#include "engine/run/work_pools.h"
#include "engine/table_io/read/object_record_readers.h"
#include "engine/table_io/read/network_description.h"
#include "engine/table_io/clear/oid_outputs.h"
#include "engine/table_io/clear/output_clearing.h"
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/table_context.h"

#include <cstdint>
#include <optional>
#include <string>

namespace netcalc {

// Live counts of the nine object tables as the clearing returned them
// (the writers use these copies).
struct LiveCounts {
    int16_t npos = 0, nctp = 0, nzdv = 0, ntk = 0, npot = 0, nobp = 0, nnas = 0, nkrd = 0, nuch = 0;
};

struct NetworkSizes {
    int16_t NN2 = 0, NOBJ = 0, NPUMP = 0, NB = 0, NBALL = 0;
};

// The running numbers the readers advance (`RunningNumbers`) are declared
// with the network description.

// The six values of a numbering report (after every `DYRA`).
struct NumberingReport {
    int16_t nodesBefore = 0, nodesAfter = 0, branches = 0, smallestBand = 0, largestDegree = 0, startNode = 0;
};

// Counts of one subscheme and pass.
struct SubschemeState {
    int16_t isrc = 0;
    int16_t regularAfterCutoff = 0, totalAfterCutoff = 0;     // R1, T1
    int16_t regularAfterDeadEnds = 0, totalAfterDeadEnds = 0; // R2, T2
    int16_t removedRegular = 0, removedTotal = 0;             // by `ZADVIG` or `TUPIC`
    int16_t secondMainSource = 0;                             // `CHK_ISTOCH`: 1 when connected
    std::string sourceName, otherSourceName;                  // 10 characters each
    float sourceHead = 0;                                     // from the source's `ist` record
    int16_t compactNodes = 0;                                 // N1, after `DYRA`
    int16_t reducedNodes = 0;                                 // n, after `SKRUT`
    int16_t bandWidth = 0;                                    // m
    int16_t openNodes = 0;                                    // nt, left by `OBREZ`
    int16_t lowerWidth = 0, upperWidth = 0;                   // ml, mu of the thermal system
    int16_t settledNodes = 0;
    NumberingReport numbering;
};

struct LoopCounters {
    int16_t pass = 0;
    int16_t s = 0;                   // flow-correction step
    int16_t k = 0;                   // matrix iteration
    int16_t r = 0;                   // regulator iteration
    int16_t i = 0;                   // resistance iteration
    int32_t regulatorStepsTotal = 0; // never reset during a run
    int16_t balancedEquations = 0;   // as the last `FORM_YK` left it
    int16_t regulatorsBalanced = 0, regulatorsAll = 0;
    int16_t resistancesBalanced = 0, resistancesAll = 0;
    int16_t nall = 0, ngood = 0;
};

struct RunContext {
    TableContext tables;
    WorkPools pools;
    PoolLayout layout;

    std::optional<std::string> prefix; // none: the bare table names
    TableCounts wideCounts;
    DerivedSizes wideSizes;
    LiveCounts counts;
    NetworkSizes sizes;
    ConsumerCounts potCounts;
    int32_t obpOpenHotWater = 0;
    CommonData common;

    RunningNumbers numbers;
    int16_t nodeCount = 0;       // N0
    int16_t regularBranches = 0; // with the closure branch
    int16_t totalBranches = 0;   // T0
    int16_t firstConsumerObject = 0;
    ReadingResults reading;

    RunArrays arrays;
    SubschemeState subscheme;
    LoopCounters loops;
    RunStatistics statistics;
    HydraulicWork hydraulics;
    ResultWriting writing;
    ThermalWork thermal;

    int16_t& IERR() { return tables.IERR; }
    Protocol& log() { return tables.log; }
};

} // namespace netcalc
