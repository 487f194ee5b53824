// Laying out the work pools stage by stage (see pool_layout.h for the sums).
#include "engine/run/pool_layout.h"

namespace netcalc {

// Example: nobp 2, nkrd 1, nnas 0, nzdv 1, npot 3, nctp 1, ntk 0, npos 1, nuch 4 give NN2 = 2 x 10
// = 20, NPUMP = 3 x 2 = 6, NB = 6 + 2 + 1 + 8 + 1 = 18 and NBALL = 18 + 3 + 2 = 23.
DerivedSizes deriveSizes(const TableCounts& c)
{
    DerivedSizes s;
    s.NN2 = 2 * (c.nobp + 2 * (c.nkrd + c.nnas) + c.nzdv + c.npot + c.nctp + c.ntk + c.npos);
    s.NOBJ = c.nobp + c.nzdv + c.nkrd + c.npot + c.nctp + c.nnas + c.ntk + c.npos;
    s.NPUMP = 3 * (c.nctp + 2 * c.nnas + c.npos);
    // The final 1 is the closure branch that NB includes.
    s.NB = s.NPUMP + 2 * c.nkrd + c.nzdv + 2 * c.nuch + 1;
    s.NBALL = s.NB + c.npot + c.nobp;
    return s;
}

// ROM2 is reported only from numbering on; before that it counts as 0 at the check.
PoolPositions PoolLayout::positions(bool withRom2) const
{
    return {irom_.next(), rom_.next(), withRom2 ? rom2_.next() : 0};
}

PoolPositions PoolLayout::layTableData(const TableCounts& c, const DerivedSizes& s)
{
    TableDataSlices& t = tableData;
    // Pool positions start at 1, which gives the leading 1 of I1; each take lays its slice at the
    // cursor and moves the cursor past it.
    irom_.restartAt(1);
    t.liveListRoom = irom_.take(c.recordsTotal);
    // Nine integer node arrays of NN2 each, the 9 NN2 term of I1.
    for (Slice& slice : t.nodeInts)
        slice = irom_.take(s.NN2);
    t.pumpNodes = irom_.take(2 * s.NPUMP);
    t.pumpWorking = irom_.take(s.NPUMP);
    t.branchEnds = irom_.take(2 * s.NBALL);
    t.branchExcluded = irom_.take(s.NBALL);
    t.elementNumber = irom_.take(s.NB);
    t.pumpRow = irom_.take(s.NB);
    t.regulatorRow = irom_.take(s.NB);
    t.closedFlag = irom_.take(s.NB);
    t.branchMark = irom_.take(s.NB);
    t.regulatorNodes = irom_.take(4 * c.nkrd);
    t.regulatorLinks = irom_.take(2 * c.nkrd);
    t.regulatorSideRows = irom_.take(2 * c.nkrd);
    t.boosterSidePumps = irom_.take(2 * c.nnas);
    t.groupWorkingPumps = irom_.take(kPumpGroupsPerStation);
    // Each later stage restarts at the saved end of the stage before it, so laying a stage again,
    // as for each subscheme or pass, reuses the same space instead of growing the pool.
    iromAfterTableData_ = irom_.next();

    rom_.restartAt(1);
    // Ten groups of six reals fill positions 1 to 60, so the ROM sum starts at 61.
    for (Slice& slice : t.groupWork)
        slice = rom_.take(kPumpGroupsPerStation);
    for (Slice& slice : t.nodeReals)
        slice = rom_.take(s.NN2);
    const int64_t consumers = c.npot + c.nobp;
    t.G_OT = rom_.take(consumers);
    t.G_GVS = rom_.take(consumers);
    t.G_VEN = rom_.take(consumers);
    t.C1 = rom_.take(s.NB);
    t.C2 = rom_.take(s.NB);
    t.C3 = rom_.take(s.NB);
    t.pumpValues = rom_.take(kPumpValueColumns * s.NPUMP);
    t.regulatorValues = rom_.take(kRegulatorValueColumns * 2 * c.nkrd);
    t.regulatorThrottle = rom_.take(2 * c.nkrd);
    // Laid last in ROM so that layMasterCopy can shrink it to the node count in place and lay the
    // master coefficients right behind it.
    t.objectLevels = rom_.take(s.NN2);
    return positions(false);
}

PoolPositions PoolLayout::layAfterReading(int64_t nodeCount)
{
    irom_.restartAt(iromAfterTableData_);
    reading.nodeWork = irom_.take(nodeCount);
    // One entry per object, N0 div 2 + 1: with 7 nodes this is 4.
    reading.SERV_NODE = irom_.take(nodeCount / 2 + 1);
    iromAfterReading_ = irom_.next();
    return positions(false);
}

PoolPositions PoolLayout::layMasterCopy(int64_t totalBranches, const TableCounts& c, const DerivedSizes& s)
{
    irom_.restartAt(iromAfterReading_);
    master.branchEnds = irom_.take(2 * totalBranches);
    master.elementNumber = irom_.take(s.NB);
    master.pumpRow = irom_.take(s.NB);
    master.regulatorRow = irom_.take(s.NB);
    master.pumpNodes = irom_.take(2 * s.NPUMP);
    master.regulatorNodes = irom_.take(4 * c.nkrd);
    iromAfterMaster_ = irom_.next();
    // The level array keeps its start and contents and shrinks to the node count.
    const int64_t nodeCount = reading.nodeWork.count;
    // Restarting at the level array's own start keeps its position and data while dropping its
    // tail: with NN2 20 and N0 14, six positions are freed, hence R4 = R1p - NN2 + N0 + 3 NB.
    rom_.restartAt(tableData.objectLevels.start);
    tableData.objectLevels = rom_.take(nodeCount);
    master.C1 = rom_.take(s.NB);
    master.C2 = rom_.take(s.NB);
    master.C3 = rom_.take(s.NB);
    romAfterMaster_ = rom_.next();
    return positions(false);
}

PoolPositions PoolLayout::laySubscheme(int64_t totalBranches, int64_t regularBranches, const TableCounts& c,
                                       const DerivedSizes& s)
{
    // The subscheme copy sits behind the master copy, whose per-branch arrays have NB entries
    // while these have only the regular branches of the subscheme.
    irom_.restartAt(iromAfterMaster_);
    subscheme.branchEnds = irom_.take(2 * totalBranches);
    subscheme.elementNumber = irom_.take(regularBranches);
    subscheme.pumpRow = irom_.take(regularBranches);
    subscheme.regulatorRow = irom_.take(regularBranches);
    subscheme.pumpNodes = irom_.take(2 * s.NPUMP);
    subscheme.regulatorNodes = irom_.take(4 * c.nkrd);
    iromAfterSubscheme_ = irom_.next();
    rom_.restartAt(romAfterMaster_);
    subscheme.C1 = rom_.take(regularBranches);
    subscheme.C2 = rom_.take(regularBranches);
    subscheme.C3 = rom_.take(regularBranches);
    romAfterSubscheme_ = rom_.next();
    return positions(false);
}

PoolPositions PoolLayout::layPass(int64_t totalBranches, int64_t regularBranches, int64_t nodeCount,
                                  const TableCounts& c)
{
    // Both pools restart behind the subscheme, so every pass of a subscheme lays its arrays in the
    // same place.
    irom_.restartAt(iromAfterSubscheme_);
    pass.branchEnds = irom_.take(2 * totalBranches);
    rom_.restartAt(romAfterSubscheme_);
    // Residuals for every node of the subscheme, so a later, larger compact
    // node count stays inside this part of the pool.
    for (Slice& slice : pass.nodeResiduals)
        slice = rom_.take(nodeCount);
    pass.branchFlows = rom_.take(regularBranches);
    pass.savedFlows = rom_.take(regularBranches);
    pass.regulatorThrottle = rom_.take(2 * c.nkrd);
    return positions(false);
}

PoolPositions PoolLayout::layIncidence(int64_t nodeCount)
{
    // No restart here: the incidence continues from where layPass left IROM, so it must follow
    // layPass directly.
    numbering.incidence = irom_.take(2 * nodeCount);
    iromAfterIncidence_ = irom_.next();
    return positions(false);
}

PoolPositions PoolLayout::layNumbering(int64_t nodeCount, int64_t largestDegree, int64_t compactNodes)
{
    // Restarting behind the incidence lets the numbering be laid again with other node and degree
    // counts.
    irom_.restartAt(iromAfterIncidence_);
    for (Slice& slice : numbering.nodeMaps)
        slice = irom_.take(nodeCount);
    numbering.neighboursA = irom_.take(largestDegree + 2);
    numbering.neighboursB = irom_.take(largestDegree + 2);
    numbering.compactNodes = irom_.take(compactNodes);
    // ROM2 is used only from here on and starts at 1, the trailing 1 of 2 N1 + 1.
    rom2_.restartAt(1);
    numbering.compactHeads = rom2_.take(compactNodes);
    numbering.solution = rom2_.take(compactNodes);
    rom2AfterNumbering_ = rom2_.next();
    return positions(true);
}

PoolPositions PoolLayout::layHydraulicMatrix(int64_t n, int64_t m)
{
    rom2_.restartAt(rom2AfterNumbering_);
    // A band of n rows and m + 1 columns: n 100 and m 5 take 600 reals; multipliers and solution
    // are emptied so no thermal slices stay behind.
    band.matrix = rom2_.take(n * (m + 1));
    band.rightHandSide = rom2_.take(n);
    band.multipliers = Slice{};
    band.solution = Slice{};
    return positions(true);
}

PoolPositions PoolLayout::layThermalMatrix(int64_t nt, int64_t ml, int64_t mu)
{
    // The thermal system reuses the space from the hydraulic matrix on.
    rom2_.restartAt(rom2AfterNumbering_);
    // Example: nt 50, ml 3, mu 3 take 350 + 50 + 3 + 50 = 453 positions behind the numbering.
    band.matrix = rom2_.take((ml + mu + 1) * nt);
    band.rightHandSide = rom2_.take(nt);
    band.multipliers = rom2_.take(ml);
    band.solution = rom2_.take(nt);
    return positions(true);
}

} // namespace netcalc
