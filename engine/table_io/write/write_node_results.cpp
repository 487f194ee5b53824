// Node states, heads, temperatures, saturation heads and node checks; the
// writing frame of the node tables; plain nodes and nodes with a jumper.
#include "engine/table_io/write/write_node_results.h"

#include "engine/tables/field_locators.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

// A pressure head at or below this raises the suction flag in pressureChecks.
constexpr float kSuctionLimit = 5.0f; // m of pressure head
constexpr double kKelvinOffset = 273.16;
constexpr double kBoilingKelvin = 373.16;
constexpr double kCriticalTemperature = 374.15;
// saturationHead returns 9.8·(10^X − 1), the head of 10^X kgf/cm2 less one kgf/cm2.
constexpr double kHeadPerAtmosphere = 9.8; // m per kgf/cm2
constexpr float kSpeedFactor = 353.857f;   // m/s from t/h over mm squared
constexpr int kGroupsPerStation = 3;

// Each supply field is followed by its return field, so supplyField + side picks the return field
// for side 1. The enum values index NodeOutputs::field.
enum NodeField {
    kPriznF,
    kPriznB,
    kPressF,
    kPressB,
    kPrNasF,
    kPrNasB,
    kTempF,
    kTempB,
    kProcF,
    kProcB,
    kPodsosF,
    kPodsosB,
    kSckipF,
    kSckipB
};

const FLD_LOC& field(const NodeOutputs& outputs, NodeField f)
{
    return outputs.field[static_cast<size_t>(f)];
}

void writeState(ByteFile& channel, const FLD_LOC& cell, int64_t position, int16_t state,
                const SubschemeResults& results)
{
    // A node that this subscheme does not reach keeps what an earlier one wrote.
    if (results.keepsEarlierResults(state))
        return;
    DBF_PUTI(channel, state, position, cell);
}

// Writes the values of one side (0 supply, 1 return) whose state is 0.
bool writeSide(ByteFile& channel, const NodeOutputs& o, int64_t position, int side, int node, float level,
               SubschemeResults& results, double& head, double& temperature)
{
    // When no head is known for the node, nothing of this side is written. writeNodeRecord does
    // not check this result.
    if (!results.head(node, head))
        return false;
    auto cell = [&](NodeField supplyField) { return o.field[static_cast<size_t>(supplyField + side)]; };
    const float limit = results.common.PROC_NORM;
    // Without temperatures, only the head and the strength and suction flags are written. The
    // temperature, saturation and boiling cells and the temperature argument stay untouched.
    if (!results.hasTemperatures()) {
        const NodeCheck check = pressureChecks(level, head, limit, *results.statistics);
        DBF_PUTR(channel, static_cast<float>(head), position, cell(kPressF));
        DBF_PUTI(channel, check.strength, position, cell(kProcF));
        DBF_PUTI(channel, check.suction, position, cell(kPodsosF));
        return true;
    }
    temperature = results.temperature(node);
    const NodeCheck check = NODE_CHECK(level, head, temperature, limit, *results.statistics);
    DBF_PUTR(channel, static_cast<float>(head), position, cell(kPressF));
    DBF_PUTR(channel, static_cast<float>(temperature), position, cell(kTempF));
    DBF_PUTR(channel, check.saturationHead, position, cell(kPrNasF));
    DBF_PUTI(channel, check.strength, position, cell(kProcF));
    DBF_PUTI(channel, check.suction, position, cell(kPodsosF));
    DBF_PUTI(channel, check.boiling, position, cell(kSckipF));
    return true;
}

} // namespace

// Two fits meet at 100 °C. With the result 9.8·(10^X − 1), X = 0 gives 0 m and X = 1 gives 88.2 m.
// In the lower branch, a Kelvin temperature at or below 0 takes X = 1 instead of a logarithm of a
// non-positive value.
double saturationHead(double T)
{
    const double Tk = T + kKelvinOffset;
    double X;
    if (T < 100) {
        X = Tk > 0 ? 8.2 * std::log10(kBoilingKelvin / Tk) + 0.0141966 - 3142.305 * (1 / Tk - 0.0026798155) -
                         0.0024804 * (kBoilingKelvin - Tk)
                   : 1.0;
    } else {
        const double a = Tk * Tk - 293700;
        // Above the critical point the formula has no real value; hold it there.
        const double b = std::max(kCriticalTemperature - T, 0.0);
        X = 5.4408479 - 2005.1 / Tk + 0.00013869 * a / Tk * (std::pow(10.0, 1.1965e-11 * a * a) - 1) -
            0.0044 * std::pow(10.0, -0.0057148 * std::pow(b, 1.25));
    }
    return kHeadPerAtmosphere * std::pow(10.0, X) - kHeadPerAtmosphere;
}

// With level 100 and H 120 the pressure head is 20 m. That gives no suction, and the strength flag
// only when PROC_NORM is below 20. Each raised flag adds one to its run counter.
NodeCheck pressureChecks(float level, double H, float PROC_NORM, RunStatistics& statistics)
{
    NodeCheck check;
    const double p = H - level;
    if (p <= kSuctionLimit) {
        check.suction = 1;
        ++statistics.MODE_PODS;
    }
    if (p > PROC_NORM) {
        check.strength = 1;
        ++statistics.MODE_PROCH;
    }
    return check;
}

// The strength and suction checks come first. Boiling follows when the pressure head lies below
// the saturation head at T. The saturation head is returned whether or not boiling is found.
NodeCheck NODE_CHECK(float level, double H, double T, float PROC_NORM, RunStatistics& statistics)
{
    NodeCheck check = pressureChecks(level, H, PROC_NORM, statistics);
    const double p = H - level;
    check.saturationHead = static_cast<float>(saturationHead(T));
    if (p < check.saturationHead) {
        check.boiling = 1;
        ++statistics.MODE_SCKIP;
    }
    return check;
}

void WR_PRIZN(ByteFile& channel, const NodeOutputs& outputs, int64_t position, int16_t supplyNode,
              const SubschemeResults& results)
{
    writeState(channel, field(outputs, kPriznF), position, results.state(supplyNode), results);
    writeState(channel, field(outputs, kPriznB), position, results.state(supplyNode + 1), results);
}

// Record i's first pair is pairBase + pairsPerRecord·(i − 1) + 1, its supply node is 2·pair − 1
// and its return node the next. For example, pairBase 10, two pairs per record and i = 3 give pair
// 15 and nodes 29 and 30.
bool writeNodeRecord(ByteFile& channel, const NodeOutputs& outputs, const Table& table, const TablePlace& place,
                     SubschemeResults& results, int64_t i, NodeRecord& record)
{
    record.index = i;
    record.position = table.header.recordPosition(table.live.record(i));
    record.pair = static_cast<int16_t>(place.pairBase + place.pairsPerRecord * (i - 1) + 1);
    record.level = results.levels[static_cast<size_t>(place.objectBase + i - 1)];
    const int supply = 2 * record.pair - 1;
    // The states are written before the error check. A run with a nonzero IERR still gets them,
    // but no heads and no table-specific results.
    WR_PRIZN(channel, outputs, record.position, static_cast<int16_t>(supply), results);
    record.supplyState = results.state(supply);
    record.returnState = results.state(supply + 1);
    if (results.IERR != 0)
        return false;
    if (record.supplyState == 0)
        writeSide(channel, outputs, record.position, 0, supply, record.level, results, record.supplyHead,
                  record.supplyTemperature);
    if (record.returnState == 0)
        writeSide(channel, outputs, record.position, 1, supply + 1, record.level, results, record.returnHead,
                  record.returnTemperature);
    record.valuesWritten = true;
    return true;
}

// G 10 t/h in d 100 mm gives 353.857·10/10000 ≈ 0.354 m/s. The sign of the flow is dropped.
float waterSpeed(float G, float d)
{
    return d > 0 ? kSpeedFactor * std::fabs(G) / (d * d) : 0.0f;
}

// Plain nodes have no fields of their own, so the frame writes only the node results.
int writePlainNodeResults(TableContext& context, SubschemeResults& results)
{
    const int16_t base = results.counts.tkBase();
    return writeNodeTable(
        context, {TableId::tk, base, 1, base}, results, [](TableContext&, const TableHeader&) { return 0; },
        [](ByteFile&, NodeRecord&) {});
}

int writeJumperNodeResults(TableContext& context, SubschemeResults& results)
{
    FLD_LOC flow, speed;
    auto locate = [&](TableContext& c, const TableHeader& header) {
        return DBF_LOCOUT(c, "RASH_WATER", FieldKind::R, header, flow) != 0 ||
                       DBF_LOCOUT(c, "SKOR", FieldKind::R, header, speed) != 0
                   ? 1
                   : 0;
    };
    auto write = [&](ByteFile& channel, NodeRecord& record) {
        // Only a record with both sides reached gets a jumper flow.
        if (record.supplyState != 0 || record.returnState != 0)
            return;
        // Each pos and ctp station takes three element groups before the jumpers. So npos 2 and
        // nctp 1 put record 4's jumper at element 13.
        const int element =
            kGroupsPerStation * (results.counts.npos + results.counts.nctp) + static_cast<int>(record.index);
        const ElementResult* jumper = results.elementAtCursor(element);
        if (jumper == nullptr)
            return; // closed or cut off: the fields keep their values
        // The cursor moves on only for an element actually found and written.
        ++results.cursor;
        DBF_PUTR(channel, jumper->flow, record.position, flow);
        // The speed uses C3 as the diameter in mm, as pipeResult does.
        DBF_PUTR(channel, waterSpeed(jumper->flow, jumper->C3), record.position, speed);
    };
    const int16_t base = results.counts.zdvBase();
    return writeNodeTable(context, {TableId::zdv, base, 1, base}, results, locate, write);
}

} // namespace netcalc
