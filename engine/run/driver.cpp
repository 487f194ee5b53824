// The engine driver from the start to the master copy, and the finish: start, table headers,
// output clearing, reading with the pool checks and allocations, and the
// master copy of the network description.
#include "engine/run/driver.h"

#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/pool_checks.h"
#include "engine/table_io/read/reader_support.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"
#include "engine/tables/run_files.h"

#include <algorithm>
#include <array>

namespace netcalc {
namespace {

constexpr std::array<TableId, kTableCount> kClearingOrder = {TableId::oid, TableId::pos, TableId::ctp, TableId::zdv,
                                                             TableId::tk,  TableId::pot, TableId::obp, TableId::nas,
                                                             TableId::krd, TableId::uch};

constexpr std::array<TableId, 9> kObjectTables = {TableId::pos, TableId::ctp, TableId::zdv, TableId::tk, TableId::pot,
                                                  TableId::nas, TableId::krd, TableId::uch, TableId::obp};

constexpr size_t kReportLabelWidth = 42;
constexpr size_t kReportNumberWidth = 4;
constexpr int kStationGroupNames = 4; // extra names per booster station
constexpr int kRegulatorNames = 6;    // extra names per regulator

// The start: a clean error code, counters and pools.
void startRun(RunContext& c, const std::optional<std::string>& prefix)
{
    c.prefix = prefix;
    c.loops = LoopCounters{};
    c.IERR() = error_code::kNone;
    c.pools.clearInts(1);
    c.pools.clearReals(1);
}

int clearTable(RunContext& c, TableId id)
{
    switch (id) {
    case TableId::oid:
        return CLEAR_OID(c.tables);
    case TableId::pos:
        return CLEAR_POS(c.tables);
    case TableId::ctp:
        return CLEAR_CTP(c.tables);
    case TableId::zdv:
        return CLEAR_ZDV(c.tables);
    case TableId::tk:
        return CLEAR_TK(c.tables);
    case TableId::pot:
        return CLEAR_POT(c.tables, c.potCounts);
    case TableId::obp:
        return CLEAR_OBP(c.tables, c.obpOpenHotWater);
    case TableId::nas:
        return CLEAR_NAS(c.tables);
    case TableId::krd:
        return CLEAR_KRD(c.tables);
    case TableId::uch:
        return CLEAR_UCH(c.tables);
    }
    return 1;
}

// Clears every table in the driver's order and takes the live counts.
int clearOutputs(RunContext& c)
{
    for (TableId id : kClearingOrder) {
        tableLine(c, text::kClearingTable, id);
        if (clearTable(c, id) != 0)
            return 1;
    }
    TableCounts& w = c.wideCounts;
    auto live = [&](TableId id) { return c.tables.table(id).live.count(); };
    w.npos = live(TableId::pos);
    w.nctp = live(TableId::ctp);
    w.nzdv = live(TableId::zdv);
    w.ntk = live(TableId::tk);
    w.npot = live(TableId::pot);
    w.nobp = live(TableId::obp);
    w.nnas = live(TableId::nas);
    w.nkrd = live(TableId::krd);
    w.nuch = live(TableId::uch);
    w.recordsTotal = 0;
    for (TableId id : kObjectTables)
        w.recordsTotal += c.tables.table(id).header.recordCount;
    return 0;
}

// Once check 1 has passed, every count and size is far below 3200 and fits
// the engine's 16-bit counters.
void narrowCounts(RunContext& c)
{
    const TableCounts& w = c.wideCounts;
    auto n = [](int64_t value) { return static_cast<int16_t>(value); };
    c.counts = {n(w.npos), n(w.nctp), n(w.nzdv), n(w.ntk), n(w.npot), n(w.nobp), n(w.nnas), n(w.nkrd), n(w.nuch)};
    const DerivedSizes& s = c.wideSizes;
    c.sizes = {n(s.NN2), n(s.NOBJ), n(s.NPUMP), n(s.NB), n(s.NBALL)};
}

int readTable(RunContext& c, TableId id)
{
    tableLine(c, text::kReadingTable, id);
    switch (id) {
    case TableId::pos:
        return READ_POS(c);
    case TableId::ctp:
        return READ_CTP(c);
    case TableId::zdv:
        return READ_ZDV(c);
    case TableId::tk:
        return READ_TK(c.tables, c.arrays.romc.records, c.numbers.nextObject, c.numbers.nextNode,
                       c.pools.reals(c.layout.tableData.objectLevels));
    case TableId::obp:
        return READ_OBP(c);
    case TableId::nas:
        return READ_NAS(c);
    case TableId::krd:
        return READ_KRD(c);
    case TableId::uch:
        return READ_UCH(c);
    default:
        return 1;
    }
}

// Common data, the first pool layout, and the readers of sources, stations and nodes.
int readSourcesAndNodes(RunContext& c)
{
    tableLine(c, text::kReadingTable, TableId::oid);
    if (READ_OID(c.tables, c.common) != 0)
        return 1;
    c.wideSizes = deriveSizes(c.wideCounts);
    const PoolPositions tableData = c.layout.layTableData(c.wideCounts, c.wideSizes);
    if (CHK_POOLS(c.tables, tableData) != 0)
        return 1;
    narrowCounts(c);
    const int64_t names =
        int64_t{c.sizes.NOBJ} + 1 + kStationGroupNames * c.counts.nnas + kRegulatorNames * c.counts.nkrd;
    if (allocateArray(c.tables, c.arrays.romc, "romc", names) != 0)
        return 1;
    std::fill(c.arrays.romc.records.begin(), c.arrays.romc.records.end(), std::string(kObjectNameLength, ' '));
    if (allocateArray(c.tables, c.arrays.ist, "ist", c.counts.npos) != 0)
        return 1;
    for (TableId id : {TableId::pos, TableId::ctp, TableId::zdv, TableId::tk})
        if (readTable(c, id) != 0)
            return 1;
    return CHK_POOLS(c.tables, tableData);
}

// Consumer arrays, the consumer readers, and the remaining readers.
int readConsumersAndSections(RunContext& c)
{
    tableLine(c, text::kReadingTable, TableId::pot);
    const int64_t consumers = int64_t{c.counts.npot} + c.counts.nobp;
    const int64_t openSystems = int64_t{c.potCounts.hotWaterOpen} + c.obpOpenHotWater;
    RunArrays& a = c.arrays;
    if (allocateArray(c.tables, a.pab, "pab", consumers, 1) != 0)
        return 1;
    INIT_PAB(a.pab);
    if (allocateArray(c.tables, a.infot, "infot", c.counts.npot, 1) != 0)
        return 1;
    INIT_INFOT(a.infot);
    if (allocateArray(c.tables, a.infgvs, "infgvs", consumers, 1) != 0)
        return 1;
    INIT_INFGVS(a.infgvs);
    if (allocateArray(c.tables, a.tec, "tec", c.counts.npot, 1) != 0 ||
        allocateArray(c.tables, a.podot, "podot", c.potCounts.independentHeating, 1) != 0 ||
        allocateArray(c.tables, a.podgvs, "podgvs", c.potCounts.hotWaterOther, 1) != 0 ||
        allocateArray(c.tables, a.gvso, "gvso", openSystems, 1) != 0)
        return 1;
    if (READ_POT(c) != 0)
        return 1;
    if (allocateArray(c.tables, a.ctp_list, "ctp", c.reading.centralHeatingPoints, 1) != 0)
        return 1;
    for (TableId id : {TableId::obp, TableId::nas, TableId::krd, TableId::uch})
        if (readTable(c, id) != 0)
            return 1;
    return 0;
}

// The node and branch counts, the consumer branches moved behind the regular ones,
// and the master copy of the branch arrays.
int finishNetworkDescription(RunContext& c)
{
    c.nodeCount = static_cast<int16_t>(c.numbers.nextNode - 1);
    c.regularBranches = c.numbers.nextBranch;
    c.totalBranches = static_cast<int16_t>(c.regularBranches + c.reading.consumerBranches);
    const BranchArrays working = workingBranchArrays(c);
    moveConsumerBranches(working.ends, working.capacity, c.sizes.NB, c.regularBranches, c.reading.consumerBranches);
    if (CHK_POOLS(c.tables, c.layout.layAfterReading(c.nodeCount)) != 0)
        return 1;
    if (CHK_POOLS(c.tables, c.layout.layMasterCopy(c.totalBranches, c.wideCounts, c.wideSizes)) != 0)
        return 1;
    copyBranchArrays(working, masterBranchArrays(c), c.regularBranches, c.totalBranches);
    c.statistics = RunStatistics{};
    return 0;
}

void collectStatistics(RunContext& c)
{
    RunStatistics& s = c.statistics;
    s.O_KAM_TK = c.counts.ntk;
    s.O_KAM_POS = c.reading.mainSources;
    s.O_KAM_PK = c.reading.additionalSources;
    s.O_KAM_POT = c.counts.npot;
    s.O_KAM_CTP = c.counts.nctp;
    s.O_KAM_ZDV = c.counts.nzdv;
    s.O_KAM_NAS = c.counts.nnas;
    s.O_KAM_KRD = c.counts.nkrd;
    s.O_KAM_OBP = c.counts.nobp;
    s.O_KOL_Z_F = c.reading.closedSupplyPipes;
    s.O_KOL_Z_B = c.reading.closedReturnPipes;
}

void releaseArrays(RunArrays& a)
{
    // In the order the finish releases them; only arrays marked allocated.
    auto release = [](auto& array) {
        if (array.allocated)
            array.release();
    };
    release(a.romc);
    release(a.pab);
    release(a.infot);
    release(a.infgvs);
    release(a.tec);
    release(a.podot);
    release(a.podgvs);
    release(a.gvso);
    release(a.ctp_list);
    release(a.ist);
}

// The table of a consumer by its name: pot's consumers come first in `pab`.
TableId consumerTable(const RunContext& c, const std::string& name)
{
    const auto& records = c.arrays.pab.records;
    for (size_t k = 0; k < records.size(); ++k)
        if (records[k].name == name)
            return static_cast<int64_t>(k) < c.counts.npot ? TableId::pot : TableId::obp;
    return TableId::pot;
}

// A consumer whose heat model could not be computed from its inputs keeps
// its outputs cleared; the run must not end as a success then. Code 4 with
// one line per such consumer, unless an earlier error fixed the code.
void refuseConsumersNotComputable(RunContext& c)
{
    if (c.IERR() != error_code::kNone)
        return;
    for (const std::string& name : c.log().consumersNotComputable())
        refuseInput(c.tables, consumerTable(c, name), name, text::kConsumerNotComputable);
}

// The finish, also after a failure: the error code and the counters go to oid.
void finish(RunContext& c)
{
    refuseConsumersNotComputable(c);
    tableLine(c, text::kWritingTable, TableId::oid);
    collectStatistics(c);
    WRITE_OID(c.tables, c.IERR(), c.statistics);
    releaseArrays(c.arrays);
    c.log().close();
    c.tables.oidChannel.reset();
}

} // namespace

void moduleLine(RunContext& context, std::string_view moduleName)
{
    context.log().line({text::kModule.view(), moduleName});
}

void tableLine(RunContext& context, std::string_view action, TableId id)
{
    context.log().line({action, tableLogName(id)});
}

void numberingReport(RunContext& context, const NumberingReport& report)
{
    const std::array<std::pair<std::string_view, int16_t>, 6> lines = {{
        {text::kNodesBefore, report.nodesBefore},
        {text::kNodesAfter, report.nodesAfter},
        {text::kBranchCount, report.branches},
        {text::kSmallestBand, report.smallestBand},
        {text::kLargestDegree, report.largestDegree},
        {text::kStartNode, report.startNode},
    }};
    for (const auto& [label, value] : lines)
        reportLine(context, label, value);
}

void reportLine(RunContext& context, std::string_view label, int16_t value)
{
    // The label padded on the right to its column and the number
    // right-justified in its own, put together on the stack: the numbering
    // modules report six lines at every step.
    JustifiedNumber number;
    const size_t labelBlanks = label.size() < kReportLabelWidth ? kReportLabelWidth - label.size() : 0;
    std::array<char, kReportLabelWidth> blanks;
    blanks.fill(' ');
    context.log().line(
        {label, std::string_view(blanks.data(), labelBlanks), rightJustified(value, kReportNumberWidth, number)});
}

int readNetwork(RunContext& c, const std::optional<std::string>& prefix)
{
    startRun(c, prefix);
    c.log().line({text::kFormingTables.view()});
    DBF_HEADERS(c.tables, prefix);
    c.tables.oidChannel = c.tables.openTable(TableId::oid, FileAccess::ReadWrite);
    const bool failed = clearOutputs(c) != 0 || readSourcesAndNodes(c) != 0 || readConsumersAndSections(c) != 0 ||
                        finishNetworkDescription(c) != 0;
    return failed ? 1 : 0;
}

void RASCHET(RunContext& c, const std::optional<std::string>& prefix)
{
    c.log().open(kProtocolFileName);
    // "childs" too is made (or found) before a table is touched: a file the run may not open
    // ends it with every table as it was, and in a folder every user may write to the file is
    // then this user's own, which no other user can swap for a link before a subscheme opens it.
    touchChildsFile();
    const bool failed = readNetwork(c, prefix) != 0 || runSubschemes(c) != 0;
    (void)failed; // a failure has its error code in `IERR`; the finish stores it
    finish(c);
}

} // namespace netcalc
