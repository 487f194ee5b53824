// Clearing of the consumer table pot (`CLEAR_POT`): besides clearing and the
// live list it locates the consumer and heater output cells that the pot
// writers use for the whole run, and counts the consumers by their hot-water
// and heating schemes so the driver can size its consumer arrays.
#include "engine/table_io/clear/output_clearing.h"
#include "engine/tables/engine_messages.h"

#include <string>

namespace netcalc {
namespace {

// Short names for the field kinds used in the specs below.
constexpr FieldKind C = FieldKind::C;
constexpr FieldKind I = FieldKind::I;
constexpr FieldKind R = FieldKind::R;

// The 24 consumer outputs are located in this order into cells.POT_OUTLOC, and CLEAR_POT then
// blanks them in that same order.
constexpr std::array<FieldSpec, kConsumerOutputCount> kConsumerOutputs = {{
    {"N_OTOPL", R},    {"R_OTOPL", R},    {"R_OTOPL_R", R},  {"R_GVS", R},     {"N_VENT", R},     {"R_VENT", R},
    {"SUM_RASH", R},   {"KOL_D_OT", I},   {"DIAM_D_OT", R},  {"KOL_D_GVS", I}, {"DIAM_D_GVS", R}, {"KOL_D_VEN", I},
    {"DIAM_D_VEN", R}, {"DIAM_SOPLO", R}, {"POT_ELEV", R},   {"NOM_ELEV", R},  {"POT_D_OTOP", R}, {"POT_D_VEN", R},
    {"POT_D_GVS", R},  {"OPR_CIRK", I},   {"UNLIM_PROC", I}, {"OPOR_SYS", I},  {"NEDOS_NAP", I},  {"NAME_CTP", C},
}};

// The eleven fields of one heater stage, stage digit appended.
constexpr std::array<std::string_view, 11> kHeaterStageStems = {"Q_",       "T_SV_IN_", "T_SV_OUT_", "RASH_SV_",
                                                                "SKOR_SV_", "POT_SV_",  "T_VV_IN_",  "T_VV_OUT_",
                                                                "RASH_VV_", "SKOR_VV_", "POT_VV_"};

// The scheme texts are compared only on their first 11 (SHEMA_GVS) and 10 (SHEMA_OTOP) characters.
constexpr int kSchemeGvsKept = 11;
constexpr int kSchemeOtopKept = 10;

// Each name is a stem with the stage digit appended, so "Q_" and '1' give "Q_1". The fields fill
// cells[0..10] in stem order, and the routine returns 1 at the first field that cannot be located.
int locateHeaterStage(TableContext& context, const TableHeader& header, char stage, FLD_LOC* cells)
{
    for (size_t k = 0; k < kHeaterStageStems.size(); ++k)
        if (DBF_LOCOUT(context, JoinedName(kHeaterStageStems[k], std::string_view(&stage, 1)), R, header, cells[k]) !=
            0)
            return 1;
    return 0;
}

} // namespace

// `LOC_PODOG`: stage 1, `T_OUT_OV`, `R_OUT_OV`, stage 2, stage 0.
int LOC_PODOG(TableContext& context, const TableHeader& header, std::array<FLD_LOC, kHeaterOutputCount>& cells)
{
    // The resulting layout is: 0-10 stage 1, 11 T_OUT_OV, 12 R_OUT_OV, 13-23 stage 2 and 24-34
    // stage 0. The chain stops at the first failure.
    FLD_LOC* cell = cells.data();
    if (locateHeaterStage(context, header, '1', cell) != 0 ||
        DBF_LOCOUT(context, "T_OUT_OV", R, header, cell[11]) != 0 ||
        DBF_LOCOUT(context, "R_OUT_OV", R, header, cell[12]) != 0 ||
        locateHeaterStage(context, header, '2', cell + 13) != 0 ||
        locateHeaterStage(context, header, '0', cell + 24) != 0)
        return 1;
    return 0;
}

int CLEAR_POT(TableContext& context, ConsumerCounts& counts)
{
    // The counts are reset first, so an empty table or a failure leaves them at zero. An empty
    // table returns before any locating, which leaves consumerCells as it was and located unset.
    counts = {};
    Table& table = context.table(TableId::pot);
    table.live.records.clear();
    if (table.header.recordCount <= 0)
        return 0;
    ConsumerOutputCells& cells = context.consumerCells;
    NodeOutputs node;
    FLD_LOC schemeGvs, schemeOtop;
    // Any failure returns 1 before any record is touched. The cells may then be partly filled, but
    // located stays unset.
    if (LOC_NODEOUT(context, table.header, node) != 0 ||
        locateOutputs(context, table.header, kConsumerOutputs, cells.POT_OUTLOC) != 0 ||
        LOC_PODOG(context, table.header, cells.PODOG_OUTLOC) != 0 ||
        DBF_LOCIN(context, "SHEMA_GVS", C, table.header, schemeGvs) != 0 ||
        DBF_LOCIN(context, "SHEMA_OTOP", C, table.header, schemeOtop) != 0)
        return 1;
    cells.nodeOutputs = node.field;
    cells.located = true;
    RecordClearing clearing;
    CLR_NODEOUT(clearing, node);
    clearing.addBlanks(cells.POT_OUTLOC);
    clearing.addBlanks(cells.PODOG_OUTLOC);
    // Every record is cleared, live or not, but only live records are counted. Each live record
    // adds to exactly one of hotWaterOpen and hotWaterOther, while independentHeating is counted
    // separately.
    walkAndClear(context, TableId::pot, [&](ByteFile& channel, int64_t position, bool live) {
        if (live) {
            const std::string gvs = textPrefix(DBF_GETC(channel, position, schemeGvs), kSchemeGvsKept);
            if (beginsWith(gvs, text_code::kOpenLetter))
                ++counts.hotWaterOpen;
            else
                ++counts.hotWaterOther;
            const std::string otop = textPrefix(DBF_GETC(channel, position, schemeOtop), kSchemeOtopKept);
            if (beginsWith(otop, text_code::kIndependentHeating))
                ++counts.independentHeating;
        }
        clearing.clear(channel, position);
    });
    return 0;
}

} // namespace netcalc
