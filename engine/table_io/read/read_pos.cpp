// Heat source input (`READ_POS`): the sources with their pump groups, their
// `ist` records and the chart values the driver keeps.
#include "engine/table_io/read/chart_fields.h"
#include "engine/table_io/read/object_record_readers.h"
#include "engine/table_io/read/pump_groups.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

namespace netcalc {
namespace {

// Number of leading characters kept from the kind and description texts. Only their prefixes are
// compared.
constexpr std::size_t kKindKept = 6;
// Resistance of a source's pump branch without a nominal point.
constexpr float kSourceDefaultS = 1e-15f;

// The enum values are the slots of `field`: `inSlotOrder` places each spec at the index of its
// enum value, so `field[name]` is the locator for `NAIM`.
enum Input { name, level, inletPressure, makeUpWater, kind, description, outletPressure, outletFlow, kInputCount };
constexpr std::array<FieldSpec, kInputCount> kInputs = inSlotOrder<Input>({
    {name, "NAIM", FieldKind::C},
    {level, "GEO_OTM", FieldKind::R},
    {inletPressure, "PRESS_IN", FieldKind::R},
    {makeUpWater, "T_WATER", FieldKind::R},
    {kind, "PRIZN_IST", FieldKind::C},
    {description, "SP_INF", FieldKind::C},
    {outletPressure, "PRESS_OUT", FieldKind::R},
    {outletFlow, "RASH_WATER", FieldKind::R},
});

} // namespace

// Returns 1 when a required field cannot be located or a record is refused, otherwise 0. Each live
// record adds one object and the node pair n, n+1, and fills `ist` in live-record order.
int readSources(TableContext& context, const CommonData& common, NetworkDescription& network,
                std::span<SourceRecord> ist, ReadingResults& results)
{
    // Both counters restart from zero on every call, even when the table turns out to have no live
    // records.
    results.mainSources = 0;
    results.additionalSources = 0;
    const Table& table = context.table(TableId::pos);
    // The source fields are required even when pos has no live record.
    std::array<FLD_LOC, kInputCount> field{};
    ChartFields chartFields{};
    PumpGroupLocators groups;
    FLD_LOC nominalFlow, nominalLoss;
    if (locateInputs(context, table.header, kInputs, field) != 0 ||
        locateChart(context, table.header, chartFields) != 0 ||
        LOC_PUMPIN(context, table.header, kPumpGroupsPerSide, 0, groups) != 0 ||
        DBF_LOCIN(context, "RASH_NOMIN", FieldKind::R, table.header, nominalFlow) != 0 ||
        DBF_LOCIN(context, "POT_NOMIN", FieldKind::R, table.header, nominalLoss) != 0)
        return 1;
    // An empty table succeeds only after every field has been located.
    if (table.live.count() == 0)
        return 0;
    const auto channel = context.openTable(TableId::pos, FileAccess::ReadOnly);
    for (int i = 1; i <= table.live.count(); ++i) {
        const RecordFields record(*channel, livePosition(table, i));
        // `nextObject` is 1-based, so the object's slot in `romc` and `levels` is one less.
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        network.romc[object] = record.text(field[name], kNameKept);
        const float objectLevel = record.real(field[level]);
        network.levels[object] = objectLevel;
        // Heads are pressures raised by the object's level. For example, an inlet pressure of 30
        // at level 10 gives a head of 40.
        const float inletHead = record.real(field[inletPressure]) + objectLevel;
        const float makeUp = record.real(field[makeUpWater]);
        const std::string kindText = record.text(field[kind], kKindKept);
        const std::string descriptionText = record.text(field[description], kKindKept);
        // A source is simplified only when both prefixes match. Every other source is detailed and
        // has its pump groups read.
        const bool simplified =
            beginsWith(kindText, text_code::kMainSourceKind) && beginsWith(descriptionText, text_code::kSimplified);
        const float outletHead = record.real(field[outletPressure]) + objectLevel;
        // Any kind that does not begin with the main-source letter is counted as additional.
        if (beginsWith(kindText, text_code::kMainSourceLetter))
            ++results.mainSources;
        else
            ++results.additionalSources;
        PumpGroupInputs inputs;
        // For a simplified source `inputs` stays default-constructed and is never used below.
        if (!simplified)
            READ_PUMPS(record, kPumpGroupsPerSide, 0, groups, inputs);

        const TemperatureChart chart = readChart(record, chartFields);
        // These results are overwritten by each record, so the chart values of the last live
        // source are the ones kept.
        results.chartDesignSupply = chart.supply[1];
        results.chartDesignReturn = chart.ret[1];
        results.chartLastSupply = chart.supply[3];
        results.chartLastReturn = chart.ret[3];
        results.chartDesignOutdoor = chart.outdoor[1];
        // The flag is 1 when the outdoor temperature `T_NV` is at or below the chart's first
        // outdoor point. The consumer reader later depends on this flag.
        results.heatingFlag = common.T_NV <= chart.outdoor[0] ? 1 : 0;
        float supplyTemperature = 0;
        // Fills the supply temperature and the return temperature at the current outdoor
        // temperature `T_NV`.
        TEMP_GRAF(chart, common.T_NV, supplyTemperature, results.chartReturnAtOutdoor);

        const float flow = record.real(nominalFlow);
        const float loss = record.real(nominalLoss);
        // The default is kept when the nominal flow or loss is zero, or when the source is
        // simplified.
        float S = kSourceDefaultS;
        if (flow != 0.0f && loss != 0.0f && !simplified) {
            const ElementFault fault = nominalPointResistance(loss, flow, S);
            // The first refused source ends the whole read. Objects and branches already added
            // stay in `network`.
            if (fault != ElementFault::None)
                return refuseInput(context, TableId::pos, network.romc[object], faultReason(fault));
        }

        // `ist` must hold at least as many records as the table has live records.
        SourceRecord& source = ist[static_cast<size_t>(i - 1)];
        source.name = network.romc[object];
        source.kind = kindText;
        source.letter = (simplified ? text_code::kSimplified : text_code::kDetailed).view()[0];
        source.head = inletHead;
        source.supplyTemperature = supplyTemperature;
        source.makeUpTemperature = makeUp;

        // The source spans its node pair: inlet n, return n+1.
        const auto returnNode = static_cast<int16_t>(n + 1);
        if (simplified) {
            // Element numbers reserve three per source, so source i = 2 uses element 4. The pump
            // row runs from the return node back to n, with a head equal to the outlet head minus
            // the inlet head.
            const int16_t branch = addBranch(network, n, returnNode, S, 0.0f, 0.0f, 3 * (i - 1) + 1);
            network.branches.pumpRow[static_cast<size_t>(branch - 1)] =
                addPumpRow(network, 0.0f, outletHead - inletHead, 0.0f, 0.0f, 0.0f, 0.0f, returnNode, n, 1);
        } else {
            // Groups with a zero working count are skipped. Group g of source i takes element
            // 3*(i-1)+g, inside the same block of three.
            for (int g = 1; g <= kPumpGroupsPerSide; ++g) {
                if (inputs.working[static_cast<size_t>(g - 1)] == 0)
                    continue;
                const PumpGroupPlacement placement{n, returnNode, S, 0.0f, 3 * (i - 1) + g, returnNode, n};
                const ElementFault fault = addPumpGroup(network, inputs, g, placement);
                if (fault != ElementFault::None)
                    return refusePumpGroup(context, TableId::pos, network.romc[object], fault, g);
            }
        }
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        // Two nodes per source, matching `returnNode` = n+1.
        network.numbers.nextNode = static_cast<int16_t>(n + 2);
    }
    return 0;
}

} // namespace netcalc
