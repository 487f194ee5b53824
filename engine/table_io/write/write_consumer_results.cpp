// The results of the consumers (table pot) after a subscheme (`WRITE_POT`).
#include "engine/table_io/write/write_consumer_results.h"

#include "engine/calc/consumers/consumer_inlet.h"
#include "engine/table_io/write/consumer_finding_outputs.h"
#include "engine/table_io/write/heater_outputs.h"
#include "engine/table_io/write/orifices.h"
#include "engine/table_io/read/reader_support.h"
#include "engine/table_io/write/write_node_results.h"
#include "engine/table_io/write/write_regulator_results.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

#include <array>

namespace netcalc {
namespace {

// Positions in `POT_OUTLOC`.
enum PotCell : size_t {
    N_OTOPL,
    R_OTOPL,
    R_OTOPL_R,
    R_GVS,
    N_VENT,
    R_VENT,
    SUM_RASH,
    KOL_D_OT,
    DIAM_D_OT,
    KOL_D_GVS,
    DIAM_D_GVS,
    KOL_D_VEN,
    DIAM_D_VEN,
    DIAM_SOPLO,
    POT_ELEV,
    NOM_ELEV,
    POT_D_OTOP,
    POT_D_VEN,
    POT_D_GVS,
    // `OPR_CIRK` through `NEDOS_NAP` must stay consecutive: `writeInlet` passes the four cells
    // that start at `OPR_CIRK` as one span.
    OPR_CIRK,
    UNLIM_PROC,
    OPOR_SYS,
    NEDOS_NAP,
    NAME_CTP
};

// Fields the writer locates itself.
enum PotInput : size_t { SOPR_AB, POT_OTOPL, PROC_N_PR, VYSOTA, POT_VENT, POT_GVS, SHEMA_OTOP, kPotInputs };
// Six entries that match `PotInput` from `POT_OTOPL` on; they are located into the part of
// `fields` that starts there, while `SOPR_AB` is located on its own as text.
constexpr std::array<FieldSpec, 6> kInputs = {{{"POT_OTOPL", FieldKind::R},
                                               {"PROC_N_PR", FieldKind::R},
                                               {"VYSOTA", FieldKind::R},
                                               {"POT_VENT", FieldKind::R},
                                               {"POT_GVS", FieldKind::R},
                                               {"SHEMA_OTOP", FieldKind::C}}};
// The length limit passed to `record.text` when `SHEMA_OTOP` is read.
constexpr size_t kSchemeKept = 10;

struct ConsumerFlows {
    float Go = 0, Gv = 0, Gh = 0;
};

// `channel_` and `position_` are set anew by each `write` call, so the private helpers are only
// valid while a record is being written.
class PotWriter {
public:
    PotWriter(const ConsumerResultInputs& in, const ConsumerOutputCells& cells,
              const std::array<FLD_LOC, kPotInputs>& fields, const SubschemeResults& results)
        : c_(in), fields_(fields), cells_(cells), results_(results)
    {}

    // The consumer's own results after its node results (the error code is 0).
    void write(ByteFile& channel, const NodeRecord& record)
    {
        channel_ = &channel;
        position_ = record.position;
        const auto k = static_cast<int16_t>(record.index);
        // State 0 is calculated: flows are written when either side is calculated, while the inlet
        // is sized only when both are.
        const bool supply = record.supplyState == 0, ret = record.returnState == 0;
        if (supply || ret)
            writeFlows(k, record.pair);
        // "Нет" says that this subscheme could not size the consumer; a
        // subscheme that does not reach it leaves what an earlier one wrote
        // (the operation mode reads the resistance back).
        const bool elsewhere =
            results_.keepsEarlierResults(record.supplyState) || results_.keepsEarlierResults(record.returnState);
        // With only one side calculated, `SOPR_AB` gets the no-resistance text in design mode
        // alone; in any other mode the field keeps what it held.
        if (supply && ret)
            writeInlet(k, record);
        else if (c_.common.modeCode == kModeDesign && !elsewhere)
            DBF_PUTC(*channel_, text_code::kNoResistance.view(), position_, fields_[SOPR_AB]);
    }

private:
    void put(PotCell cell, float value) { DBF_PUTR(*channel_, value, position_, cells_.POT_OUTLOC[cell]); }
    void putInteger(PotCell cell, int32_t value) { DBF_PUTI(*channel_, value, position_, cells_.POT_OUTLOC[cell]); }

    ConsumerFlows flowsOf(int16_t k)
    {
        const ConsumerFlowView& v = c_.flows;
        const HotWaterRecord& hotWater = c_.arrays.infgvs(k);
        ConsumerFlows f;
        // Heating and ventilation flows count only while `heatingFlag` is nonzero; the hot-water
        // flow counts always.
        if (c_.heatingFlag != 0) {
            f.Go = v.G_OT(k);
            f.Gv = v.G_VEN(k);
        }
        f.Gh = v.G_GVS(k);
        // An open hot-water system also draws its circulation: `G_GVS` 2.0 and circulation 0.5
        // give `Gh` 2.5.
        if (beginsWith(hotWater.schemeCode, text_code::kOpenSystemLetter.view()))
            f.Gh += hotWater.circulationFlow;
        return f;
    }

    void writeFlows(int16_t k, int16_t pair)
    {
        const ConsumerRecord& consumer = c_.arrays.pab(k);
        const ConsumerFlows f = flowsOf(k);
        put(N_OTOPL, consumer.heatingHeat);
        put(R_OTOPL, f.Go);
        put(R_OTOPL_R, consumer.heatingFlow);
        put(R_GVS, f.Gh);
        put(N_VENT, consumer.ventilationHeat);
        put(R_VENT, f.Gv);
        // The total is the sum of the three flows above, not of the record's design heating flow,
        // which goes to `R_OTOPL_R`.
        put(SUM_RASH, f.Gh + f.Gv + f.Go);
        writeServingPoint(pair);
    }

    // The name of the central heating point that serves the consumer.
    void writeServingPoint(int16_t pair)
    {
        const ConsumerFlowView& v = c_.flows;
        const int16_t servingNode = v.SERV_NODE(pair);
        // A serving node of 0 or below means no serving point, so `NAME_CTP` is left as it was.
        if (servingNode <= 0)
            return;
        // Both nodes of a pair map to its pair index: node 7 gives (7 + 1) / 2 = 4 and node 8
        // gives 9 / 2 = 4.
        const int16_t servingObject = static_cast<int16_t>((servingNode + 1) / 2);
        // The name is written only when the serving object's own entry is negative.
        if (v.SERV_NODE(servingObject) < 0)
            DBF_PUTC(*channel_, c_.arrays.romc(servingObject), position_, cells_.POT_OUTLOC[NAME_CTP]);
    }

    ConsumerInletInputs inletInputs(int16_t k, const NodeRecord& nodes)
    {
        const RecordFields record(*channel_, position_);
        const ConsumerRecord& consumer = c_.arrays.pab(k);
        const HeatingRecord& heating = c_.arrays.infot(k);
        const HotWaterRecord& hotWater = c_.arrays.infgvs(k);
        const ConsumerFlows f = flowsOf(k);
        ConsumerInletInputs in;
        // The heads are narrowed to float: a supply head of 85, a return head of 45 and a level of
        // 20 give an available head of 40 and a return pressure of 25.
        in.availableHead = static_cast<float>(nodes.supplyHead - nodes.returnHead);
        in.returnPressure = static_cast<float>(nodes.returnHead - nodes.level);
        in.Go = f.Go;
        in.Gv = f.Gv;
        in.Gh = f.Gh;
        in.openHotWater = beginsWith(hotWater.schemeCode, text_code::kOpenSystemLetter.view());
        in.circulationFlow = hotWater.circulationFlow;
        // These inputs are read back from the consumer's record at `position_`, so they see what
        // the table holds at this point.
        in.POT_OTOPL = record.real(fields_[POT_OTOPL]);
        in.PROC_N_PR = record.real(fields_[PROC_N_PR]);
        in.VYSOTA = record.real(fields_[VYSOTA]);
        in.POT_VENT = record.real(fields_[POT_VENT]);
        in.POT_GVS = record.real(fields_[POT_GVS]);
        in.SHEMA_OTOP = record.text(fields_[SHEMA_OTOP], kSchemeKept);
        in.designMode = c_.common.modeCode == kModeDesign;
        // `elevatorRule` is a single character, compared with the first character of the
        // standard-choice code.
        in.chooseStandardElevator = c_.common.elevatorRule == text_code::kStandardElevatorChoice.view()[0];
        in.leastNozzle = c_.common.D_MIN_SOP;
        in.u0 = heating.mixingCoefficient;
        in.chartSupply = consumer.chartTemperatures[0];
        in.chartReturn = consumer.chartTemperatures[1];
        in.radiatorSupply = heating.radiatorSupplyTemperature;
        in.designHeatingFlow = consumer.heatingFlow;
        return in;
    }

    void throttle(const std::optional<OrificeRequest>& request, PotCell diameter, PotCell count, PotCell loss)
    {
        // Without a request the circuit is not throttled and its three orifice fields keep their
        // content.
        if (!request)
            return;
        const auto& cell = cells_.POT_OUTLOC;
        // The orifices use `D_MIN_DIAF` as their least diameter, while the nozzle above uses
        // `D_MIN_SOP`.
        DROSSEL(*channel_, position_, request->G, request->H1, request->H2, {cell[diameter], cell[count], cell[loss]},
                c_.common.D_MIN_DIAF);
    }

    void writeInlet(int16_t k, const NodeRecord& nodes)
    {
        const ConsumerInletInputs in = inletInputs(k, nodes);
        const ConsumerInletPlan plan = planConsumerInlet(in);
        // The resistance is written in exponent form fitted to the field's width; without one,
        // `SOPR_AB` keeps its content.
        if (plan.resistance)
            DBF_PUTC(*channel_, exponentForm(*plan.resistance, fields_[SOPR_AB].WIDTH), position_, fields_[SOPR_AB]);
        writeConsumerFindings(*channel_, position_, std::span<const FLD_LOC, 4>(&cells_.POT_OUTLOC[OPR_CIRK], 4),
                              plan.findings, c_.statistics);
        // The elevator cells are written only when the plan chose an elevator.
        if (plan.elevator) {
            put(DIAM_SOPLO, plan.elevator->nozzleDiameter);
            putInteger(NOM_ELEV, plan.elevator->number);
            put(POT_ELEV, plan.elevator->loss);
        }
        throttle(plan.heatingOrifices, DIAM_D_OT, KOL_D_OT, POT_D_OTOP);
        throttle(plan.ventilationOrifices, DIAM_D_VEN, KOL_D_VEN, POT_D_VEN);
        throttle(plan.hotWaterOrifices, DIAM_D_GVS, KOL_D_GVS, POT_D_GVS);
        writeHeaters(k, in);
    }

    void writeHeaters(int16_t k, const ConsumerInletInputs& in)
    {
        const ConsumerRecord& consumer = c_.arrays.pab(k);
        const HotWaterRecord& hotWater = c_.arrays.infgvs(k);
        const HeatingRecord& heating = c_.arrays.infot(k);
        // Only a closed hot-water system with a positive mean load and a heater index of 1 or more
        // has heater results to write.
        if (!in.openHotWater && consumer.meanHotWaterLoad > 0 && hotWater.podgvsIndex > 0) {
            const HotWaterHeaterRecord& h = c_.arrays.podgvs(hotWater.podgvsIndex);
            const HotWaterHeaterResults results{h.stageOne,    h.stageTwo,     h.passingTemperature,
                                                h.passingFlow, h.slotA.groups, h.slotB.groups};
            // `WR_PODOG12` decides from the scheme code whether the first stage is written; the
            // second stage is written always.
            WR_PODOG12(hotWater.schemeCode, *channel_, position_, cells_.PODOG_OUTLOC, results);
        }
        // The heating heater is written only for an independent heating scheme, judged by the
        // start of `SHEMA_OTOP`, with positive heating heat and a heater index of 1 or more.
        if (beginsWith(in.SHEMA_OTOP, text_code::kIndependentHeating.view()) && consumer.heatingHeat > 0 &&
            heating.podotIndex > 0) {
            const HeatingHeaterRecord& h = c_.arrays.podot(heating.podotIndex);
            WR_PODOG0(*channel_, position_, cells_.PODOG_OUTLOC, h.result, h.geometry.groups);
        }
    }

    // All four references must outlive the writer; in `writeConsumerResults` they are locals or
    // the caller's objects.
    const ConsumerResultInputs& c_;
    ByteFile* channel_ = nullptr;
    const std::array<FLD_LOC, kPotInputs>& fields_;
    const ConsumerOutputCells& cells_;
    const SubschemeResults& results_;
    int64_t position_ = 0;
};

} // namespace

int writeConsumerResults(TableContext& context, SubschemeResults& results, const ConsumerResultInputs& inputs)
{
    const Table& table = context.table(TableId::pot);
    // No live consumer records, or output cells that were never located, mean nothing is written
    // and the result is 0.
    if (table.live.count() == 0 || !context.consumerCells.located)
        return 0;
    // `locateOwn` fills this array, which `writer` reads through its reference, so it must be
    // filled before the first record is written.
    std::array<FLD_LOC, kPotInputs> fields{};
    auto locateOwn = [&](TableContext& t, const TableHeader& header) {
        // `locateOwn` gives 1 when any of its fields cannot be located; if `SOPR_AB` fails, the
        // other inputs are not located at all.
        return DBF_LOCOUT(t, "SOPR_AB", FieldKind::C, header, fields[SOPR_AB]) != 0 ||
                       locateInputs(t, header, kInputs, std::span<FLD_LOC>(fields).subspan(POT_OTOPL)) != 0
                   ? 1
                   : 0;
    };
    PotWriter writer(inputs, context.consumerCells, fields, results);
    auto writeOwn = [&](ByteFile& channel, NodeRecord& record) { writer.write(channel, record); };
    // The pair-index base of the consumers follows the pos, ctp, zdv and tk pairs: counts of 2, 1,
    // 0 and 3 give 6.
    const int16_t base = results.counts.potBase();
    return writeNodeTable(context, {TableId::pot, base, 1, base}, results, locateOwn, writeOwn);
}

} // namespace netcalc
