// WRITE_UCH.
#include "engine/table_io/write/write_section_results.h"

#include "engine/table_io/write/write_node_results.h"
#include "engine/tables/field_locators.h"

#include <array>
#include <cmath>

namespace netcalc {
namespace {

constexpr int kGroupsPerStation = 3;
constexpr float kLocalResistanceFactor = 0.6375f;
constexpr float kOrificeFactor = 10000.0f;

// Field names are these stems after F_ for the supply side or B_ for the return side, as
// locatePipe joins them. The enum order indexes kOutputs and kInputs.
enum PipeOutput { kNum, kRash, kSkor, kRaznT, kPot, kPotMs, kPotDiaf, kPotUd, kProc, kPodsos, kSckip, kOutputCount };
enum PipeInput { kDlina, kDiafRas, kDiafPot, kDDiaf, kSumsopr, kInputCount };

constexpr std::array<std::pair<std::string_view, FieldKind>, kOutputCount> kOutputs = {{
    {"NUM", FieldKind::I},
    {"RASH", FieldKind::R},
    {"SKOR", FieldKind::R},
    {"RAZN_T", FieldKind::R},
    {"POT", FieldKind::R},
    {"POT_MS", FieldKind::R},
    {"POT_DIAF", FieldKind::R},
    {"POT_UD", FieldKind::R},
    {"PROC", FieldKind::I},
    {"PODSOS", FieldKind::I},
    {"SCKIP", FieldKind::I},
}};
constexpr std::array<std::string_view, kInputCount> kInputs = {"DLINA", "DIAF_RAS", "DIAF_POT", "D_DIAF", "SUMSOPR"};

struct PipeCells {
    std::array<FLD_LOC, kOutputCount> out{};
    std::array<FLD_LOC, kInputCount> in{};
};

// Locates eleven output fields and five real input fields for one side, and stops with 1 at the
// first one missing.
int locatePipe(TableContext& c, const TableHeader& header, char prefix, PipeCells& cells)
{
    const char stemBytes[] = {prefix, '_'};
    const std::string_view stem(stemBytes, 2);
    for (size_t k = 0; k < kOutputCount; ++k)
        if (DBF_LOCOUT(c, JoinedName(stem, kOutputs[k].first), kOutputs[k].second, header, cells.out[k]) != 0)
            return 1;
    for (size_t k = 0; k < kInputCount; ++k)
        if (DBF_LOCIN(c, JoinedName(stem, kInputs[k]), FieldKind::R, header, cells.in[k]) != 0)
            return 1;
    return 0;
}

float squared(float value)
{
    return value * value;
}

} // namespace

// G is the flow, S = C1 the resistance, and C3 the diameter in mm. The sign of C2 picks T_NV or
// RAZN_T_W_G as the surroundings.
PipeResult pipeResult(const ElementResult& e, const PipeInputs& in, double inletTemperature, const CommonData& common)
{
    PipeResult r;
    const float G = e.flow, S = e.C1, c = e.C2, d = e.C3;
    r.speed = waterSpeed(G, d);
    const float surroundings = c > 0 ? common.T_NV : common.RAZN_T_W_G;
    const double x = 0.001 * std::fabs(c);
    // The drop is the inlet's excess over the surroundings times 1 − e^(−0.001|c|/|G|). For c 500,
    // G 10, inlet 90 and surroundings 10 this gives 80·0.0488 ≈ 3.9. Without flow the drop is 0.
    const double share = std::fabs(G) > 0 ? 1 - std::exp(-x / std::fabs(G)) : 0.0;
    r.temperatureDrop = static_cast<float>(std::fabs((inletTemperature - surroundings) * share));
    r.loss = S * std::fabs(G) * std::fabs(G);
    // An orifice diameter gives K = 10000/D⁴, so D 20 gives 0.0625. A nonzero orifice flow
    // replaces that K with orificeLoss over the square of that flow.
    float K = 0;
    if (in.orificeDiameter != 0)
        K = kOrificeFactor / std::pow(in.orificeDiameter, 4.0f);
    if (in.orificeFlow != 0)
        K = in.orificeLoss / squared(in.orificeFlow);
    r.orificeLoss = K * squared(G);
    // The local loss scales the resistance sum by 0.6375/(0.1·d)⁴; at d 100 that divisor is 10000.
    r.localLoss = d > 0 ? in.localSum * kLocalResistanceFactor / std::pow(0.1f * d, 4.0f) * squared(G) : 0.0f;
    // A pipe without a length has no friction per kilometre to report.
    r.specificLoss = in.length > 0 ? (r.loss - r.orificeLoss - r.localLoss) * 1000 / in.length : 0.0f;
    return r;
}

int writeSectionResults(TableContext& context, SubschemeResults& results)
{
    const Table& table = context.table(TableId::uch);
    // An empty table is left alone and nothing is located.
    if (table.live.count() == 0)
        return 0;
    std::array<PipeCells, 2> cells;
    if (locatePipe(context, table.header, 'F', cells[0]) != 0 || locatePipe(context, table.header, 'B', cells[1]) != 0)
        return 1;
    const TableCountsForResults& n = results.counts;
    // Pipe elements follow three groups per pos, ctp and doubled nas station, two per regulator
    // and one per jumper. Record i's supply side is element base + 2i − 1 and its return side base
    // + 2i, so base 20 and i 3 give 25 and 26.
    const int base = kGroupsPerStation * (n.npos + n.nctp + 2 * n.nnas) + 2 * n.nkrd + n.nzdv;
    const auto channel = context.openTable(TableId::uch, FileAccess::ReadWrite);
    for (int64_t i = 1; i <= table.live.count(); ++i) {
        const int64_t position = table.header.recordPosition(table.live.record(i));
        for (size_t side = 0; side < 2; ++side) {
            const PipeCells& p = cells[side];
            const ElementResult* e =
                results.elementAtCursor(base + 2 * static_cast<int>(i) - 1 + static_cast<int>(side));
            // Without an element, the number is cleared only when sourcePosition is 1; the other
            // fields keep their values.
            if (e == nullptr) {
                if (results.sourcePosition == 1)
                    DBF_PUTI(*channel, 0, position, p.out[kNum]);
                continue;
            }
            // The inputs as the section reader read them from these very
            // fields, which no step writes; read here when it kept none.
            const size_t kept = 2 * static_cast<size_t>(i - 1) + side;
            // pipeInputs holds two entries per record in live order, supply first, so record i
            // side s is entry 2(i − 1) + s.
            const PipeInputs in = kept < results.pipeInputs.size()
                                      ? results.pipeInputs[kept]
                                      : PipeInputs{DBF_GETR(*channel, position, p.in[kDlina]),
                                                   DBF_GETR(*channel, position, p.in[kDiafRas]),
                                                   DBF_GETR(*channel, position, p.in[kDiafPot]),
                                                   DBF_GETR(*channel, position, p.in[kDDiaf]),
                                                   DBF_GETR(*channel, position, p.in[kSumsopr])};
            // A nonnegative flow takes the temperature at endNode, a negative one at beginNode.
            const int16_t inletNode = e->flow >= 0 ? e->endNode : e->beginNode;
            const double inlet = results.temperature(inletNode);
            const PipeResult r = pipeResult(*e, in, inlet, results.common);
            const auto put = [&](PipeOutput f, float value) { DBF_PUTR(*channel, value, position, p.out[f]); };
            DBF_PUTI(*channel, 1, position, p.out[kNum]);
            put(kRash, e->flow);
            put(kSkor, r.speed);
            // The temperature drop is written only when the inlet node has a temperature;
            // otherwise the field keeps its value.
            if (results.hasTemperature(inletNode))
                put(kRaznT, r.temperatureDrop);
            put(kPot, r.loss);
            put(kPotDiaf, r.orificeLoss);
            put(kPotMs, r.localLoss);
            put(kPotUd, r.specificLoss);
            // The three check flags of a section are always written as 0 here.
            DBF_PUTI(*channel, 0, position, p.out[kPodsos]);
            DBF_PUTI(*channel, 0, position, p.out[kSckip]);
            DBF_PUTI(*channel, 0, position, p.out[kProc]);
            // The cursor moves on by one for each element written, and each written side adds one
            // to its count of sections.
            ++results.cursor;
            ++(side == 0 ? results.statistics->O_KOL_U_F : results.statistics->O_KOL_U_B);
        }
    }
    // The file is flushed once, after every record is written.
    channel->flush();
    return 0;
}

} // namespace netcalc
