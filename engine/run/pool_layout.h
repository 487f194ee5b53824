// The layout of the work pools at the ten check points of a run. Each
// stage lays its slices behind the previous stage's end, so the next free
// positions at the checks are exactly:
//   1  after the common data  IROM I1 = 1 + L + 9 NN2 + 3 NPUMP + 3 NBALL + 5 NB + 8 nkrd + 2 nnas + 6
//                              ROM R1p = 61 + 5 NN2 + 3 (npot + nobp) + 3 NB + 6 NPUMP + 12 nkrd
//   2  after reading tk        as 1
//   3  after reading           I3 = I1 + N0 + N0 div 2 + 1
//   4  master copy             I4 = I3 + 2 T0 + 3 NB + 2 NPUMP + 4 nkrd,  R4 = R1p - NN2 + N0 + 3 NB
//   5  subscheme               I5 = I4 + 2 T1 + 3 R1 + 2 NPUMP + 4 nkrd,  R5 = R4 + 3 R1
//   6  pass                    I6 = I5 + 2 T2,  R6 = R5 + 4 N0 + 2 R2 + 2 nkrd
//   7  after FORKBU            I7 = I6 + 2 N0
//   8  after DYRA              I7 + 6 N0 + 2 D + 4 + N1;  ROM2 2 N1 + 1
//   9  after FORMG             ROM2 2 N1 + 1 + (m + 1) n + n
//   10 thermal system          ROM2 2 N1 + 1 + (ml + mu + 1) nt + 2 nt + ml
// (ROM2 counts as 0 at checks 1 to 7.) All sums are 64-bit.
#pragma once

#include "engine/run/work_pools.h"

#include <array>
#include <cstdint>

namespace netcalc {

// The live counts of the nine object tables, wide, as the clearing found them.
struct TableCounts {
    int64_t npos = 0, nctp = 0, nzdv = 0, ntk = 0, npot = 0, nobp = 0, nnas = 0, nkrd = 0, nuch = 0;
    int64_t recordsTotal = 0; // L: record counts of the nine tables, deleted records included
};

// The derived sizes of the network arrays.
struct DerivedSizes {
    int64_t NN2 = 0;   // largest possible node count
    int64_t NOBJ = 0;  // objects
    int64_t NPUMP = 0; // pump group branches
    int64_t NB = 0;    // regular branches with the closure branch
    int64_t NBALL = 0; // all branches with the consumer branches
};

DerivedSizes deriveSizes(const TableCounts& counts);

// Next free positions of the three pools at a check.
struct PoolPositions {
    int64_t IROM = 0;
    int64_t ROM = 0;
    int64_t ROM2 = 0;
};

inline constexpr int kNodeIntArrays = 9;  // per-node integer arrays of the table data
inline constexpr int kNodeRealArrays = 4; // per-node real arrays besides the level array
inline constexpr int kPumpGroupWorkArrays = 10;
inline constexpr int kPumpGroupsPerStation = 6;
inline constexpr int kRegulatorValueColumns = 5;
inline constexpr int kPumpValueColumns = 6;
inline constexpr int kNodeResidualArrays = 4;

// Check 1: the network description as the readers fill it (also the
// working area that every subscheme and pass starts from).
struct TableDataSlices {
    Slice liveListRoom;                         // the live lists are kept apart; their room is still counted
    std::array<Slice, kNodeIntArrays> nodeInts; // `NODE_STATE`, degrees, incidence, numbering maps, `igos`, inflows
    Slice pumpNodes, pumpWorking;               // 2 NPUMP (suction, then discharge), NPUMP
    Slice branchEnds, branchExcluded;           // 2 NBALL (begin half, end half), NBALL
    Slice elementNumber, pumpRow, regulatorRow, closedFlag, branchMark; // NB each
    Slice regulatorNodes, regulatorLinks, regulatorSideRows;            // 4 nkrd, 2 nkrd, 2 nkrd
    Slice boosterSidePumps;                                             // 2 nnas
    Slice groupWorkingPumps;                                            // one per pump group of a station
    // ROM
    std::array<Slice, kPumpGroupWorkArrays> groupWork; // six reals each, positions 1-60
    std::array<Slice, kNodeRealArrays> nodeReals;      // `NODE_Q`, `NODE_HEAT`, ...
    Slice G_OT, G_GVS, G_VEN;                          // npot + nobp each
    Slice C1, C2, C3;                                  // NB each
    Slice pumpValues;                                  // six columns of NPUMP
    Slice regulatorValues;                             // five columns of 2 nkrd
    Slice regulatorThrottle;                           // 2 nkrd
    Slice objectLevels;                                // laid last: re-laid with the node count once reading is done
};

// Check 3: arrays sized by the node count after reading.
struct ReadingSlices {
    Slice nodeWork;  // N0
    Slice SERV_NODE; // one per object, N0 div 2 + 1
};

// Check 4 (and 5): a copy of the branch arrays.
struct BranchCopySlices {
    Slice branchEnds;                           // 2 x total branches
    Slice elementNumber, pumpRow, regulatorRow; // regular branches each
    Slice pumpNodes, regulatorNodes;            // 2 NPUMP, 4 nkrd
    Slice C1, C2, C3;                           // ROM, regular branches each
};

// Check 6: the arrays of one pass.
struct PassSlices {
    Slice branchEnds;                                     // 2 T2
    std::array<Slice, kNodeResidualArrays> nodeResiduals; // `G`, `Q`, `Gtmp`, `Qtmp`: N0 each
    Slice branchFlows, savedFlows;                        // R2 each
    Slice regulatorThrottle;                              // 2 nkrd
};

// Check 7 and 8: incidence and numbering of a pass.
struct NumberingSlices {
    Slice incidence;                // 2 N0 (check 7)
    std::array<Slice, 6> nodeMaps;  // N0 each
    Slice neighboursA, neighboursB; // D + 2 each
    Slice compactNodes;             // N1
    Slice compactHeads, solution;   // ROM2, N1 each
};

struct BandSlices {
    Slice matrix, rightHandSide, multipliers, solution; // ROM2
};

class PoolLayout {
public:
    PoolPositions layTableData(const TableCounts& counts, const DerivedSizes& sizes);
    PoolPositions layAfterReading(int64_t nodeCount);
    PoolPositions layMasterCopy(int64_t totalBranches, const TableCounts& counts, const DerivedSizes& sizes);
    PoolPositions laySubscheme(int64_t totalBranches, int64_t regularBranches, const TableCounts& counts,
                               const DerivedSizes& sizes);
    PoolPositions layPass(int64_t totalBranches, int64_t regularBranches, int64_t nodeCount, const TableCounts& counts);
    PoolPositions layIncidence(int64_t nodeCount);
    PoolPositions layNumbering(int64_t nodeCount, int64_t largestDegree, int64_t compactNodes);
    PoolPositions layHydraulicMatrix(int64_t n, int64_t m);
    PoolPositions layThermalMatrix(int64_t nt, int64_t ml, int64_t mu);

    TableDataSlices tableData;
    ReadingSlices reading;
    BranchCopySlices master;
    BranchCopySlices subscheme;
    PassSlices pass;
    NumberingSlices numbering;
    BandSlices band;

private:
    PoolPositions positions(bool withRom2) const;
    PoolCursor irom_, rom_, rom2_;
    int64_t iromAfterTableData_ = 1, iromAfterReading_ = 1, iromAfterMaster_ = 1, iromAfterSubscheme_ = 1;
    int64_t iromAfterIncidence_ = 1;
    int64_t romAfterMaster_ = 1, romAfterSubscheme_ = 1;
    int64_t rom2AfterNumbering_ = 1;
};

} // namespace netcalc
