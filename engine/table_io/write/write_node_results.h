// Node results shared by every node table: the node states (`WR_PRIZN`),
// heads, temperatures and saturation heads with the node checks
// (`WR_NODEOUT`, `NODE_CHECK`), the per-table writing frame, and the two
// simplest node writers, plain nodes (`WRITE_TK`) and nodes with a jumper
// (`WRITE_ZDV`).
#pragma once

#include "engine/table_io/clear/output_clearing.h"
#include "engine/table_io/write/subscheme_results.h"
#include "engine/tables/table_context.h"

#include <cstdint>

namespace netcalc {

struct NodeCheck {
    float saturationHead = 0;
    int16_t strength = 0, suction = 0, boiling = 0;
};

// Checks the pressure head H - z of a node against `PROC_NORM`, the suction
// limit of 5 m and the saturation head at temperature T; counts findings.
NodeCheck NODE_CHECK(float level, double H, double T, float PROC_NORM, RunStatistics& statistics);
// The strength and suction checks alone (no temperature known).
NodeCheck pressureChecks(float level, double H, float PROC_NORM, RunStatistics& statistics);

// The saturation head (m) of water at T degrees Celsius.
double saturationHead(double T);

// One record of a node table as the writing frame hands it on.
struct NodeRecord {
    int64_t index = 0;    // place in the live list
    int64_t position = 0; // record position
    int16_t pair = 0;     // pair index J of its first pair
    float level = 0;      // the object's level
    int16_t supplyState = 1, returnState = 1;
    double supplyHead = 0, returnHead = 0;
    double supplyTemperature = 0, returnTemperature = 0;
    bool valuesWritten = false; // `WR_NODEOUT` ran (the error code is 0)
};

void WR_PRIZN(ByteFile& channel, const NodeOutputs& outputs, int64_t position, int16_t supplyNode,
              const SubschemeResults& results);

// Where a table's records sit among the objects and node pairs.
struct TablePlace {
    TableId id;
    int16_t pairBase = 0; // pairs before the table's first record
    int pairsPerRecord = 1;
    int16_t objectBase = 0; // objects before the table's first record
};

// The node results of one live record (index i of the table's live list):
// its states, and its heads and temperatures when the error code is 0.
// True when the record's own results are to follow (`valuesWritten`).
bool writeNodeRecord(ByteFile& channel, const NodeOutputs& outputs, const Table& table, const TablePlace& place,
                     SubschemeResults& results, int64_t i, NodeRecord& record);

// The frame: locate the 14 node fields and the table's own (`locateOwn`),
// open the file and hand every live record to `writeOwn` after its node
// results. Returns 1 when a locator failed. A template, so that the table's
// own steps are called directly, not through a function object per record.
template <typename LocateOwn, typename WriteOwn>
int writeNodeTable(TableContext& context, const TablePlace& place, SubschemeResults& results, LocateOwn&& locateOwn,
                   WriteOwn&& writeOwn)
{
    const Table& table = context.table(place.id);
    if (table.live.count() == 0)
        return 0;
    NodeOutputs outputs;
    if (LOC_NODEOUT(context, table.header, outputs) != 0 || locateOwn(context, table.header) != 0)
        return 1;
    const auto channel = context.openTable(place.id, FileAccess::ReadWrite);
    for (int64_t i = 1; i <= table.live.count(); ++i) {
        NodeRecord record;
        if (writeNodeRecord(*channel, outputs, table, place, results, i, record))
            writeOwn(*channel, record);
    }
    channel->flush();
    return 0;
}

int writePlainNodeResults(TableContext& context, SubschemeResults& results);
int writeJumperNodeResults(TableContext& context, SubschemeResults& results);

// Speed of water (m/s) at flow G (t/h) in a pipe of inner diameter d (mm); 0 when d is not above 0.
float waterSpeed(float G, float d);

} // namespace netcalc
