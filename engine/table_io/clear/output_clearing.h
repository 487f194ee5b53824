// Output clearing of the calculation tables: before any input is read, every
// output field of every record, deleted ones included, gets the letter N
// over its whole width and the node state fields the state 9, so that no
// result of an earlier run survives. Each clearing routine also builds its
// table's `LIVE_LIST`. A routine returns 0, or 1 when a locator failed
// (error code 3 is then already in oid); nothing of that table is cleared.
#pragma once

#include "engine/tables/field_locators.h"
#include "engine/tables/table_context.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace netcalc {

inline constexpr int kPumpGroupsPerSide = 3;
inline constexpr int kMaxPumpGroups = 6;
// The state a clearing leaves in `PRIZN_F` and `PRIZN_B`: no subscheme reached the node.
inline constexpr int32_t kNodeStateNotReached = 9;

// The 14 node output fields in the order `LOC_NODEOUT` locates them.
struct NodeOutputs {
    std::array<FLD_LOC, kNodeOutputCount> field{};
};

// Pump-group outputs of a station: per group `SUM_RASH_`g and `FACT_NAP_`g,
// `MODE_`g, and the station total.
struct PumpOutputs {
    std::array<std::array<FLD_LOC, 2>, kMaxPumpGroups> group{};
    std::array<FLD_LOC, kMaxPumpGroups> mode{};
    FLD_LOC total;
};

// `PRIZN_F` and `PRIZN_B`, the first node outputs, get the state; the others are blanked.
inline constexpr size_t kNodeStateFieldCount = 2;

int LOC_NODEOUT(TableContext& context, const TableHeader& header, NodeOutputs& outputs);
// Locates groups o+1 .. o+n and the total field named `totalName`.
int LOC_PUMPOUT(TableContext& context, const TableHeader& header, int n, int o, std::string_view totalName,
                PumpOutputs& outputs);

// The clearing of one table's records, gathered once: the node states and
// every field to blank. A table's output fields mostly lie side by side, so
// the blanked fields are merged into runs of adjacent bytes and each run is
// blanked at once; the fields of a table never share a byte, so a record
// ends as blanking the fields one by one, in any order, leaves it.
class RecordClearing {
public:
    // A field that gets the state `kNodeStateNotReached`, written before
    // the blanks.
    void addState(const FLD_LOC& field)
    {
        states_.push_back(field);
        merged_ = false;
    }
    void addBlank(const FLD_LOC& field);
    template <typename Fields>
    void addBlanks(const Fields& fields)
    {
        for (const FLD_LOC& field : fields)
            addBlank(field);
    }
    void clear(ByteFile& channel, int64_t recordPosition);

private:
    void merge();

    std::vector<FLD_LOC> states_;
    // The bytes each state field gets, made once at the merge: the same in
    // every record.
    std::vector<std::string> stateBytes_;
    std::vector<FLD_LOC> blanks_; // the runs once merged
    bool merged_ = false;
};

// The node outputs' clearing: the states, then the other node outputs blanked.
void CLR_NODEOUT(RecordClearing& clearing, const NodeOutputs& outputs);
// The clearing of pump groups o+1 .. o+n and the total.
void CLR_PUMPOUT(RecordClearing& clearing, const PumpOutputs& outputs, int n, int o);

// Shared walk of the clearing routines: opens the table for writing, reads
// each record's flag, adds live records to the `LIVE_LIST`, and hands every
// record, live or deleted, to `clearRecord`.
template <typename ClearRecord>
void walkAndClear(TableContext& context, TableId id, ClearRecord clearRecord)
{
    Table& table = context.table(id);
    const auto channel = context.openTable(id, FileAccess::ReadWrite);
    for (int64_t r = 1; r <= table.header.recordCount; ++r) {
        const int64_t position = table.header.recordPosition(r);
        const bool live = isLiveRecord(*channel, position);
        if (live)
            table.live.records.push_back(static_cast<int32_t>(r));
        clearRecord(*channel, position, live);
    }
    channel->flush();
}

// Counts the pot clearing hands to the driver (live consumers only).
struct ConsumerCounts {
    int32_t hotWaterOpen = 0;       // `SHEMA_GVS` begins with "О"
    int32_t hotWaterOther = 0;      // any other `SHEMA_GVS`, blank included
    int32_t independentHeating = 0; // `SHEMA_OTOP` begins with "Нез"
};

// `LOC_PODOG`: the 35 heater output cells of pot (stage 1, `T_OUT_OV`, `R_OUT_OV`, stage 2, stage 0).
int LOC_PODOG(TableContext& context, const TableHeader& header, std::array<FLD_LOC, kHeaterOutputCount>& cells);

int CLEAR_OID(TableContext& context);
int CLEAR_POS(TableContext& context);
int CLEAR_CTP(TableContext& context);
int CLEAR_ZDV(TableContext& context);
int CLEAR_TK(TableContext& context);
int CLEAR_POT(TableContext& context, ConsumerCounts& counts);
// `openHotWater`: live records whose `SHEMA_GVS` begins with "О".
int CLEAR_OBP(TableContext& context, int32_t& openHotWater);
int CLEAR_NAS(TableContext& context);
int CLEAR_KRD(TableContext& context);
int CLEAR_UCH(TableContext& context);

} // namespace netcalc
