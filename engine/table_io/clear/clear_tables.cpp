// Clearing of the object tables pos, ctp, zdv, tk, obp, nas, krd and of the
// section table uch. Each table is described by a plan: whether it has node
// outputs, its pump groups, its own output fields in locating order, the
// order in which they are cleared, and the inputs it reads from live records.
#include "engine/table_io/clear/output_clearing.h"
#include "engine/tables/engine_messages.h"

#include <span>
#include <string_view>
#include <vector>

namespace netcalc {
namespace {

// The plans are constant tables, made when the program is built: a plan of
// vectors would be filled at every start of the program.
struct ClearingPlan {
    bool nodeOutputs;
    std::string_view pumpTotal;           // pump groups 1-3 with this total; empty = none
    std::span<const FieldSpec> ownFields; // in locating order
    std::span<const size_t> clearOrder;   // indexes into ownFields; empty = all in order
    std::span<const FieldSpec> inputs;    // input fields read from live records
};

constexpr FieldKind C = FieldKind::C;
constexpr FieldKind I = FieldKind::I;
constexpr FieldKind R = FieldKind::R;

constexpr FieldSpec kPosOwn[] = {{"RASH_WATER", R}, {"TEPL_MOCSN", R}};
constexpr ClearingPlan kPosPlan{true, "SUM_RASH", kPosOwn, {}, {}};
constexpr ClearingPlan kCtpPlan{true, "SUM_RASH", {}, {}, {}};
constexpr FieldSpec kZdvOwn[] = {{"RASH_WATER", R}, {"SKOR", R}};
constexpr ClearingPlan kZdvPlan{true, {}, kZdvOwn, {}, {}};
constexpr ClearingPlan kTkPlan{true, {}, {}, {}, {}};

constexpr FieldSpec kObpOwn[] = {{"N_OTOPL", R},    {"R_OTOPL", R},  {"R_GVS", R},      {"N_VENT", R},
                                 {"R_VENT", R},     {"SUM_RASH", R}, {"KOL_D_OT", I},   {"DIAM_D_OT", R},
                                 {"POT_D_OTOP", R}, {"OPR_CIRK", I}, {"UNLIM_PROC", I}, {"OPOR_SYS", I},
                                 {"NEDOS_NAP", I}};
constexpr FieldSpec kObpInputs[] = {{"SHEMA_GVS", C}};
constexpr ClearingPlan kObpPlan{true, {}, kObpOwn, {}, kObpInputs};

// Located side by side; `SOST_P1_` and `SOST_P2_` must exist but keep their values.
constexpr FieldSpec kKrdOwn[] = {{"POD_SOPR", C},  {"POD_POT_N", R}, {"POD_RASH", R},   {"SOST_R_F", R},
                                 {"SOST_P1_F", R}, {"SOST_P2_F", R}, {"PRESS_KT_F", R}, {"OBR_SOPR", C},
                                 {"OBR_POT_N", R}, {"OBR_RASH", R},  {"SOST_R_B", R},   {"SOST_P1_B", R},
                                 {"SOST_P2_B", R}, {"PRESS_KT_B", R}};
constexpr size_t kKrdClearOrder[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 13};
constexpr ClearingPlan kKrdPlan{true, {}, kKrdOwn, kKrdClearOrder, {}};

constexpr FieldSpec kUchOwn[] = {
    {"F_NUM", I},      {"F_RASH", R},   {"F_SKOR", R},   {"F_RAZN_T", R}, {"F_POT", R},    {"F_POT_MS", R},
    {"F_POT_DIAF", R}, {"F_POT_UD", R}, {"F_PROC", I},   {"F_PODSOS", I}, {"F_SCKIP", I},  {"B_NUM", I},
    {"B_RASH", R},     {"B_SKOR", R},   {"B_RAZN_T", R}, {"B_POT", R},    {"B_POT_MS", R}, {"B_POT_DIAF", R},
    {"B_POT_UD", R},   {"B_PROC", I},   {"B_PODSOS", I}, {"B_SCKIP", I}};
// F_NUM..F_POT, B_NUM..B_POT, the F_ and B_ flags, then the F_ and B_ losses.
constexpr size_t kUchClearOrder[] = {0, 1, 2, 3, 4, 11, 12, 13, 14, 15, 8, 9, 10, 19, 20, 21, 5, 6, 7, 16, 17, 18};
constexpr ClearingPlan kUchPlan{false, {}, kUchOwn, kUchClearOrder, {}};

struct LocatedPlan {
    NodeOutputs node;
    PumpOutputs pumps;
    std::vector<FLD_LOC> own;
    std::vector<FLD_LOC> inputs;
};

int locatePlan(TableContext& context, const TableHeader& header, const ClearingPlan& plan, LocatedPlan& located)
{
    if (plan.nodeOutputs && LOC_NODEOUT(context, header, located.node) != 0)
        return 1;
    if (!plan.pumpTotal.empty() &&
        LOC_PUMPOUT(context, header, kPumpGroupsPerSide, 0, plan.pumpTotal, located.pumps) != 0)
        return 1;
    located.own.resize(plan.ownFields.size());
    if (locateOutputs(context, header, plan.ownFields, located.own) != 0)
        return 1;
    located.inputs.resize(plan.inputs.size());
    return locateInputs(context, header, plan.inputs, located.inputs);
}

RecordClearing recordClearing(const ClearingPlan& plan, const LocatedPlan& located)
{
    RecordClearing clearing;
    if (plan.nodeOutputs)
        CLR_NODEOUT(clearing, located.node);
    if (!plan.pumpTotal.empty())
        CLR_PUMPOUT(clearing, located.pumps, kPumpGroupsPerSide, 0);
    if (plan.clearOrder.empty()) {
        clearing.addBlanks(located.own);
    } else {
        for (size_t index : plan.clearOrder)
            clearing.addBlank(located.own[index]);
    }
    return clearing;
}

// Common steps of every clearing routine but oid's and pot's; `onLive` sees
// each live record before it is cleared.
template <typename OnLive>
int clearTable(TableContext& context, TableId id, const ClearingPlan& plan, LocatedPlan& located, OnLive onLive)
{
    Table& table = context.table(id);
    table.live.records.clear();
    if (table.header.recordCount <= 0)
        return 0;
    if (locatePlan(context, table.header, plan, located) != 0)
        return 1;
    RecordClearing clearing = recordClearing(plan, located);
    walkAndClear(context, id, [&](ByteFile& channel, int64_t position, bool live) {
        if (live)
            onLive(channel, position, located);
        clearing.clear(channel, position);
    });
    return 0;
}

int clearPlainTable(TableContext& context, TableId id, const ClearingPlan& plan)
{
    LocatedPlan located;
    return clearTable(context, id, plan, located, [](ByteFile&, int64_t, const LocatedPlan&) {});
}

} // namespace

int CLEAR_POS(TableContext& context)
{
    return clearPlainTable(context, TableId::pos, kPosPlan);
}
int CLEAR_CTP(TableContext& context)
{
    return clearPlainTable(context, TableId::ctp, kCtpPlan);
}
int CLEAR_ZDV(TableContext& context)
{
    return clearPlainTable(context, TableId::zdv, kZdvPlan);
}
int CLEAR_TK(TableContext& context)
{
    return clearPlainTable(context, TableId::tk, kTkPlan);
}
int CLEAR_KRD(TableContext& context)
{
    return clearPlainTable(context, TableId::krd, kKrdPlan);
}
int CLEAR_UCH(TableContext& context)
{
    return clearPlainTable(context, TableId::uch, kUchPlan);
}

int CLEAR_NAS(TableContext& context)
{
    // Groups 1-3 on the supply line with `SUM_RASH_F`, groups 4-6 on the return line with `SUM_RASH_B`.
    Table& table = context.table(TableId::nas);
    table.live.records.clear();
    if (table.header.recordCount <= 0)
        return 0;
    NodeOutputs node;
    PumpOutputs supply, ret;
    if (LOC_NODEOUT(context, table.header, node) != 0 ||
        LOC_PUMPOUT(context, table.header, kPumpGroupsPerSide, 0, "SUM_RASH_F", supply) != 0 ||
        LOC_PUMPOUT(context, table.header, kPumpGroupsPerSide, kPumpGroupsPerSide, "SUM_RASH_B", ret) != 0)
        return 1;
    RecordClearing clearing;
    CLR_NODEOUT(clearing, node);
    CLR_PUMPOUT(clearing, supply, kPumpGroupsPerSide, 0);
    CLR_PUMPOUT(clearing, ret, kPumpGroupsPerSide, kPumpGroupsPerSide);
    walkAndClear(context, TableId::nas,
                 [&](ByteFile& channel, int64_t position, bool) { clearing.clear(channel, position); });
    return 0;
}

int CLEAR_OBP(TableContext& context, int32_t& openHotWater)
{
    openHotWater = 0;
    LocatedPlan located;
    return clearTable(context, TableId::obp, kObpPlan, located,
                      [&](ByteFile& channel, int64_t position, const LocatedPlan& fields) {
                          const std::string_view scheme = DBF_GETC(channel, position, fields.inputs[0]);
                          if (beginsWith(scheme, text_code::kOpenLetter))
                              ++openHotWater;
                      });
}

} // namespace netcalc
