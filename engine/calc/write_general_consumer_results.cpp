// `WRITE_OBP`: the results of the generalised consumers (table obp) after a
// subscheme: node results, the flows of the three circuits, the four
// findings with their own rules, and in the design mode one set of throttle
// orifices for the whole consumer.
#include "consumer_inlet.h"
#include "consumer_result_arrays.h"
#include "engine_messages.h"
#include "field_locators.h"
#include "module_hooks.h"
#include "orifices.h"
#include "reader_support.h"

#include <array>

namespace netcalc {
namespace {

enum ObpCell : size_t {
    N_OTOPL, R_OTOPL, R_GVS, N_VENT, R_VENT, SUM_RASH, KOL_D_OT, DIAM_D_OT, POT_D_OTOP, OPR_CIRK, UNLIM_PROC,
    OPOR_SYS, NEDOS_NAP, kObpOutputs
};
constexpr std::array<FieldSpec, kObpOutputs> kOutputs = {{
    {"N_OTOPL", FieldKind::R}, {"R_OTOPL", FieldKind::R}, {"R_GVS", FieldKind::R}, {"N_VENT", FieldKind::R},
    {"R_VENT", FieldKind::R}, {"SUM_RASH", FieldKind::R}, {"KOL_D_OT", FieldKind::I}, {"DIAM_D_OT", FieldKind::R},
    {"POT_D_OTOP", FieldKind::R}, {"OPR_CIRK", FieldKind::I}, {"UNLIM_PROC", FieldKind::I},
    {"OPOR_SYS", FieldKind::I}, {"NEDOS_NAP", FieldKind::I},
}};

// Inputs read per record; the two chart fields are only required to exist.
enum ObpInput : size_t { POT_OTOPL, PROC_N_PR, VYSOTA, KT_T_POD, KT_T_OBR, kObpInputs };
constexpr std::array<FieldSpec, kObpInputs> kInputs = {{{"POT_OTOPL", FieldKind::R}, {"PROC_N_PR", FieldKind::R},
                                                        {"VYSOTA", FieldKind::R}, {"KT_T_POD", FieldKind::R},
                                                        {"KT_T_OBR", FieldKind::R}}};

struct ObpFields {
    NodeOutputs node;
    std::array<FLD_LOC, kObpOutputs> out{};
    std::array<FLD_LOC, kObpInputs> in{};
};

void writeRecord(RunContext& c, ByteFile& channel, int64_t position, const ObpFields& f, int16_t k, int16_t pair)
{
    auto put = [&](ObpCell cell, float value) { DBF_PUTR(channel, value, position, f.out[cell]); };
    auto putInteger = [&](ObpCell cell, int32_t value) { DBF_PUTI(channel, value, position, f.out[cell]); };
    if (c.IERR() != error_code::kNone) {
        WR_PRIZN(c, channel, position, f.node, pair);
        return;
    }
    const NodePairResult nodes = WR_NODEOUT(c, channel, position, f.node, pair);
    if (!nodes.supplyCalculated() && !nodes.returnCalculated())
        return;
    RunLayoutView v(c);
    const bool heating = c.reading.heatingFlag != 0;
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
    if (!nodes.supplyCalculated() || !nodes.returnCalculated())
        return;
    const RecordFields record(channel, position);
    const float loss = record.real(f.in[POT_OTOPL]);
    const float dH = nodes.supplyHead - nodes.returnHead;
    const float p = nodes.returnHead - v.level(pair);
    const ConsumerFindings found =
        generalConsumerFindings(dH, p, Go, loss, record.real(f.in[PROC_N_PR]), record.real(f.in[VYSOTA]));
    putInteger(OPR_CIRK, found.OPR_CIRK);
    putInteger(UNLIM_PROC, found.UNLIM_PROC);
    putInteger(OPOR_SYS, found.OPOR_SYS);
    putInteger(NEDOS_NAP, found.NEDOS_NAP);
    RunStatistics& s = c.statistics;
    s.MODE_OPR = static_cast<int16_t>(s.MODE_OPR + found.OPR_CIRK);
    s.MODE_UNLIM = static_cast<int16_t>(s.MODE_UNLIM + found.UNLIM_PROC);
    s.MODE_OPOR = static_cast<int16_t>(s.MODE_OPOR + found.OPOR_SYS);
    s.MODE_NEDOS = static_cast<int16_t>(s.MODE_NEDOS + found.NEDOS_NAP);
    if (c.common.modeCode == kModeDesign && total != 0)
        DROSSEL(channel, position, total, dH, loss, {f.out[DIAM_D_OT], f.out[KOL_D_OT], f.out[POT_D_OTOP]},
                c.common.D_MIN_DIAF);
}

} // namespace

void WRITE_OBP(RunContext& c)
{
    const Table& table = c.tables.table(TableId::obp);
    if (table.live.count() == 0)
        return;
    ObpFields f;
    if (LOC_NODEOUT(c.tables, table.header, f.node) != 0 || locateOutputs(c.tables, table.header, kOutputs, f.out) != 0 ||
        locateInputs(c.tables, table.header, kInputs, f.in) != 0)
        return;
    const auto channel = c.tables.openTable(TableId::obp, FileAccess::ReadWrite);
    const LiveCounts& n = c.counts;
    const int16_t firstPair = static_cast<int16_t>(n.npos + n.nctp + n.nzdv + n.ntk + n.npot);
    for (int16_t j = 1; j <= n.nobp; ++j)
        writeRecord(c, *channel, livePosition(table, j), f, static_cast<int16_t>(n.npot + j),
                    static_cast<int16_t>(firstPair + j));
}

} // namespace netcalc
