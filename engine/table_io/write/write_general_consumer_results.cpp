// The results of the generalised consumers (table obp) after a subscheme
// (`WRITE_OBP`).
#include "engine/table_io/write/write_consumer_results.h"

#include "engine/calc/consumers/consumer_inlet.h"
#include "engine/table_io/write/consumer_finding_outputs.h"
#include "engine/table_io/write/orifices.h"
#include "engine/table_io/read/reader_support.h"
#include "engine/table_io/write/write_node_results.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

#include <array>

namespace netcalc {
namespace {

// The order of these cells is the order of kOutputs. OPR_CIRK, UNLIM_PROC, OPOR_SYS and NEDOS_NAP
// must stay adjacent and in this order, because the four findings are written through one span of
// four cells starting at OPR_CIRK.
enum ObpCell : size_t {
    N_OTOPL,
    R_OTOPL,
    R_GVS,
    N_VENT,
    R_VENT,
    SUM_RASH,
    KOL_D_OT,
    DIAM_D_OT,
    POT_D_OTOP,
    OPR_CIRK,
    UNLIM_PROC,
    OPOR_SYS,
    NEDOS_NAP,
    kObpOutputs
};
constexpr std::array<FieldSpec, kObpOutputs> kOutputs = {{
    {"N_OTOPL", FieldKind::R},
    {"R_OTOPL", FieldKind::R},
    {"R_GVS", FieldKind::R},
    {"N_VENT", FieldKind::R},
    {"R_VENT", FieldKind::R},
    {"SUM_RASH", FieldKind::R},
    {"KOL_D_OT", FieldKind::I},
    {"DIAM_D_OT", FieldKind::R},
    {"POT_D_OTOP", FieldKind::R},
    {"OPR_CIRK", FieldKind::I},
    {"UNLIM_PROC", FieldKind::I},
    {"OPOR_SYS", FieldKind::I},
    {"NEDOS_NAP", FieldKind::I},
}};

// Inputs read per record; the two chart fields are only required to exist.
enum ObpInput : size_t { POT_OTOPL, PROC_N_PR, VYSOTA, KT_T_POD, KT_T_OBR, kObpInputs };
// Only POT_OTOPL, PROC_N_PR and VYSOTA are read in writeRecord, but a missing field of any of the
// five makes locating fail.
constexpr std::array<FieldSpec, kObpInputs> kInputs = {{{"POT_OTOPL", FieldKind::R},
                                                        {"PROC_N_PR", FieldKind::R},
                                                        {"VYSOTA", FieldKind::R},
                                                        {"KT_T_POD", FieldKind::R},
                                                        {"KT_T_OBR", FieldKind::R}}};

struct ObpFields {
    std::array<FLD_LOC, kObpOutputs> out{};
    std::array<FLD_LOC, kObpInputs> in{};
};

// The generalised consumer's own results after its node results (the error code is 0).
void writeRecord(const ConsumerResultInputs& c, ByteFile& channel, const NodeRecord& r, const ObpFields& f)
{
    // A state of 0 marks a side whose values writeNodeRecord wrote. With neither side at 0 the
    // record keeps its earlier flows.
    const bool supply = r.supplyState == 0, ret = r.returnState == 0;
    if (!supply && !ret)
        return;
    auto put = [&](ObpCell cell, float value) { DBF_PUTR(channel, value, r.position, f.out[cell]); };
    const ConsumerFlowView& v = c.flows;
    // The flow arrays number the generalised consumers after the pot ones: with npot 12, the third
    // live record reads k = 15. Past an array's end the view yields 0.
    const auto k = static_cast<int16_t>(c.npot + r.index);
    const bool heating = c.heatingFlag != 0;
    // With heating off, the heating and ventilation flows are written as 0; the hot-water flow is
    // written in every case.
    const float Go = heating ? v.G_OT(k) : 0.0f;
    const float Gv = heating ? v.G_VEN(k) : 0.0f;
    const float Gh = v.G_GVS(k);
    const float total = Gh + Gv + Go;
    put(N_OTOPL, 0);
    put(R_OTOPL, Go);
    put(R_GVS, Gh);
    put(N_VENT, 0);
    put(R_VENT, Gv);
    put(SUM_RASH, total);
    // The findings and the orifices need both heads, so a record with only one reachable side ends
    // after its flows.
    if (!supply || !ret)
        return;
    const RecordFields record(channel, r.position);
    const float loss = record.real(f.in[POT_OTOPL]);
    // dH is the head between supply and return, and p is the pressure head at the return. Both
    // come from the heads writeNodeRecord stored in the record.
    const auto dH = static_cast<float>(r.supplyHead - r.returnHead);
    const auto p = static_cast<float>(r.returnHead - r.level);
    writeConsumerFindings(
        channel, r.position, std::span<const FLD_LOC, 4>(&f.out[OPR_CIRK], 4),
        generalConsumerFindings(dH, p, Go, loss, record.real(f.in[PROC_N_PR]), record.real(f.in[VYSOTA])),
        c.statistics);
    // Orifices are sized only in the design mode and only when some flow passes. They use the
    // total flow, the head dH and the loss read from POT_OTOPL.
    if (c.common.modeCode == kModeDesign && total != 0)
        DROSSEL(channel, r.position, total, dH, loss, {f.out[DIAM_D_OT], f.out[KOL_D_OT], f.out[POT_D_OTOP]},
                c.common.D_MIN_DIAF);
}

} // namespace

// The obp base serves as both pair base and object base, with one pair per record. Live record i
// therefore uses pair base + i and the level at index base + i - 1.
int writeGeneralConsumerResults(TableContext& context, SubschemeResults& results, const ConsumerResultInputs& inputs)
{
    ObpFields f;
    auto locateOwn = [&](TableContext& t, const TableHeader& header) {
        return locateOutputs(t, header, kOutputs, f.out) != 0 || locateInputs(t, header, kInputs, f.in) != 0 ? 1 : 0;
    };
    auto writeOwn = [&](ByteFile& channel, NodeRecord& record) { writeRecord(inputs, channel, record, f); };
    const int16_t base = results.counts.obpBase();
    return writeNodeTable(context, {TableId::obp, base, 1, base}, results, locateOwn, writeOwn);
}

} // namespace netcalc
