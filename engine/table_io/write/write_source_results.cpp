// WRITE_POS, WRITE_CTP, WRITE_NAS with WR_PUMPOUT and WR_POSOUT.
#include "engine/table_io/write/write_source_results.h"

#include "engine/table_io/write/write_node_results.h"
#include "engine/tables/field_locators.h"

#include <cmath>

namespace netcalc {
namespace {

// Each station side has three pump groups, and a station's elements are numbered three per side,
// so this count also spaces the element numbers of successive stations.
constexpr int kGroupsPerSide = 3;
constexpr float kClosureFlow = 1.5f; // t/h the source's return node gives to the closure branch
// Heat output is the temperature difference times flow times this factor; T1 = 130, T2 = 70 and G
// = 100 give Q = 60 · 100 · 0.001 = 6.0.
constexpr float kFlowToLoad = 0.001f;

const std::array<FLD_LOC, 2>& groupCells(const PumpOutputs& o, int group)
{
    // Group numbers start at 1, so group 1 reads entry 0; return-side groups 4 to 6 read the
    // entries after the supply side's.
    return o.group[static_cast<size_t>(group - 1)];
}

} // namespace

// The pressure check sets the base code (0, 4 or 5); a flow finding then either replaces a normal
// code or adds to the base. Example: a head above W_PRESS (4) with |q| below G1 gives 4 + 2 = 6
// and two findings.
int pumpGroupMode(double p, float q, int sign, float G1, float G2, float KAVIT, float W_PRESS, int16_t& findings)
{
    int mode = pump_mode::kNormal;
    if (p > W_PRESS) {
        mode = pump_mode::kAboveMaxPressure;
        ++findings;
    } else if (p < KAVIT) {
        mode = pump_mode::kBelowCavitation;
        ++findings;
    }
    // Flow against the side's direction (sign is -1 for boosters) returns at once, so the flow
    // bounds G1 and G2 are not checked for it.
    if (sign * q < 0) {
        mode = mode == 0 ? pump_mode::kReverse : mode + 6;
        ++findings;
        return mode;
    }
    if (std::fabs(q) < G1) {
        mode = mode == 0 ? pump_mode::kLowFlow : mode + 2;
        ++findings;
    }
    if (std::fabs(q) > G2) {
        mode = mode == 0 ? pump_mode::kHighFlow : mode + 4;
        ++findings;
    }
    return mode;
}

// Walks the side's three groups at elements elementBase + firstGroup + 1 to + 3. A group with no
// element or no pump row writes nothing and leaves the cursor where it is.
float WR_PUMPOUT(ByteFile& channel, int64_t position, const PumpOutputs& outputs, const PumpSide& side,
                 SubschemeResults& results)
{
    float total = 0;
    const PumpRowResults& rows = results.pumps;
    for (int g = side.firstGroup + 1; g <= side.firstGroup + kGroupsPerSide; ++g) {
        const ElementResult* e = results.elementAtCursor(side.elementBase + g);
        if (e == nullptr || e->pumpRow < 1)
            continue;
        const auto row = static_cast<size_t>(e->pumpRow - 1);
        const float G = e->flow;
        ++results.cursor;
        total += G;
        DBF_PUTR(channel, G, position, groupCells(outputs, g)[0]);
        // Developed head is H0 - S·G²; H0 = 50, S = 0.001 and G = 100 give 50 - 10 = 40.
        DBF_PUTR(channel, rows.H0[row] - rows.S[row] * G * G, position, groupCells(outputs, g)[1]);
        const int16_t pumps = rows.workingPumps[row];
        // With no working pumps recorded, the whole group flow is judged as if it went through one
        // pump.
        const float perPump = pumps != 0 ? G / pumps : G;
        const int mode = pumpGroupMode(side.head - side.level, perPump, side.sign, rows.G1[row], rows.G2[row],
                                       rows.KAVIT[row], rows.W_PRESS[row], results.statistics->MODE_NAS);
        DBF_PUTI(channel, mode, position, outputs.mode[static_cast<size_t>(g - 1)]);
    }
    // The total is written even when no group was written, and then it is 0.
    DBF_PUTR(channel, total, position, outputs.total);
    return total;
}

// A source given by set heads has a single element at elementBase + 1. Its head rise is its row's
// H0, or 0 when it has no pump row, and its mode can only be normal or reverse.
float WR_POSOUT(ByteFile& channel, int64_t position, const PumpOutputs& outputs, const PumpSide& side,
                SubschemeResults& results)
{
    int mode = pump_mode::kNormal;
    float G = 0;
    if (const ElementResult* e = results.elementAtCursor(side.elementBase + 1); e != nullptr) {
        G = e->flow;
        DBF_PUTR(channel, G, position, groupCells(outputs, 1)[0]);
        const float rise = e->pumpRow >= 1 ? results.pumps.H0[static_cast<size_t>(e->pumpRow - 1)] : 0.0f;
        DBF_PUTR(channel, rise, position, groupCells(outputs, 1)[1]);
        ++results.cursor;
        if (G < 0) {
            mode = pump_mode::kReverse;
            ++results.statistics->MODE_NAS;
        }
    }
    // The mode and the total are written even when there is no element, as normal and 0.
    DBF_PUTI(channel, mode, position, outputs.mode[0]);
    DBF_PUTR(channel, G, position, outputs.total);
    return G;
}

int writeSourceResults(TableContext& context, SubschemeResults& results)
{
    // The source table is written first and starts the shared element cursor at zero.
    results.cursor = 0;
    PumpOutputs pumps;
    FLD_LOC makeUp, heat;
    // Returns 1 when any of the three output fields cannot be located.
    auto locate = [&](TableContext& c, const TableHeader& header) {
        return LOC_PUMPOUT(c, header, kGroupsPerSide, 0, "SUM_RASH", pumps) != 0 ||
                       DBF_LOCOUT(c, "RASH_WATER", FieldKind::R, header, makeUp) != 0 ||
                       DBF_LOCOUT(c, "TEPL_MOCSN", FieldKind::R, header, heat) != 0
                   ? 1
                   : 0;
    };
    auto write = [&](ByteFile& channel, NodeRecord& r) {
        // A node with a nonzero supply or return state gets no results at all.
        if (r.supplyState != 0 || r.returnState != 0)
            return;
        const auto source = static_cast<size_t>(r.index - 1);
        // Source n owns elements 3(n-1) + 1 to 3n; for source 2 these are elements 4 to 6.
        const PumpSide side{0, 1, r.returnHead, r.level, kGroupsPerSide * static_cast<int>(r.index - 1)};
        const float G = results.simplifiedSource[source] != 0 ? WR_POSOUT(channel, r.position, pumps, side, results)
                                                              : WR_PUMPOUT(channel, r.position, pumps, side, results);
        const double T1 = r.supplyTemperature, T2 = r.returnTemperature;
        double Q = (T1 - T2) * G * kFlowToLoad;
        if (results.mainSource[source] != 0) {
            const float makeUpFlow = results.NODE_Q[static_cast<size_t>(2 * r.pair - 1)];
            DBF_PUTR(channel, makeUpFlow, r.position, makeUp);
            const double ts = results.makeUpTemperatures[source];
            // A main source also heats the make-up water, less the closure flow, from ts to T2.
            // With make-up 11.5, ts = 10, T2 = 70, T1 = 130 and G = 100: (10 · 60 + 60 · 100) ·
            // 0.001 = 6.6.
            Q = ((makeUpFlow - kClosureFlow) * (T2 - ts) + (T1 - T2) * G) * kFlowToLoad;
        }
        // The make-up flow is written even when no temperatures are available; only the heat
        // output waits for them.
        if (results.hasTemperatures())
            DBF_PUTR(channel, static_cast<float>(Q), r.position, heat);
    };
    return writeNodeTable(context, {TableId::pos, 0, 1, 0}, results, locate, write);
}

int writeMixingStationResults(TableContext& context, SubschemeResults& results)
{
    PumpOutputs pumps;
    auto locate = [&](TableContext& c, const TableHeader& header) {
        return LOC_PUMPOUT(c, header, kGroupsPerSide, 0, "SUM_RASH", pumps);
    };
    auto write = [&](ByteFile& channel, NodeRecord& r) {
        if (r.supplyState != 0 || r.returnState != 0)
            return;
        // Mixing stations continue the numbering of the sources, so the elements of station npos +
        // index follow those of the last source.
        const int station = results.counts.npos + static_cast<int>(r.index);
        const PumpSide side{0, 1, r.returnHead, r.level, kGroupsPerSide * (station - 1)};
        WR_PUMPOUT(channel, r.position, pumps, side, results);
    };
    const int16_t base = results.counts.ctpBase();
    return writeNodeTable(context, {TableId::ctp, base, 1, base}, results, locate, write);
}

int writeBoosterStationResults(TableContext& context, SubschemeResults& results)
{
    PumpOutputs supplyPumps, returnPumps;
    auto locate = [&](TableContext& c, const TableHeader& header) {
        return LOC_PUMPOUT(c, header, kGroupsPerSide, 0, "SUM_RASH_F", supplyPumps) != 0 ||
                       LOC_PUMPOUT(c, header, kGroupsPerSide, kGroupsPerSide, "SUM_RASH_B", returnPumps) != 0
                   ? 1
                   : 0;
    };
    auto write = [&](ByteFile& channel, NodeRecord& r) {
        const TableCountsForResults& n = results.counts;
        // Each booster has six elements after those of all sources and mixing stations and the
        // nzdv elements. With npos = 2, nctp = 1, nzdv = 4 and index 2, the base is 9 + 4 + 6 =
        // 19, so supply uses elements 20 to 22 and return uses 23 to 25.
        const int base =
            kGroupsPerSide * (n.npos + n.nctp) + n.nzdv + 2 * kGroupsPerSide * static_cast<int>(r.index - 1);
        if (r.supplyState == 0)
            WR_PUMPOUT(channel, r.position, supplyPumps, {0, -1, r.supplyHead, r.level, base}, results);
        if (r.returnState == 0)
            WR_PUMPOUT(channel, r.position, returnPumps, {kGroupsPerSide, -1, r.returnHead, r.level, base}, results);
    };
    const int16_t base = results.counts.nasBase();
    return writeNodeTable(context, {TableId::nas, base, 2, base}, results, locate, write);
}

} // namespace netcalc
