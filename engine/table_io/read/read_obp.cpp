// Generalised consumer input (`READ_OBP`): a group of consumers with one
// connection, read into the consumer and hot-water records behind the
// consumers of pot, with its loads completed from its flows and the supply
// share of an open hot-water system.
#include "engine/calc/consumers/consumer_loads.h"
#include "engine/table_io/read/chart_fields.h"
#include "engine/table_io/read/consumer_fields.h"
#include "engine/table_io/read/object_record_readers.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"

namespace netcalc {
namespace {

using namespace consumer_input;

// The chart name is compared over its first 7 characters; a name of all blanks means the consumer
// has no chart.
constexpr std::size_t kChartNameKept = 7;
constexpr std::size_t kHotWaterCodeKept = 2;
// The cold-water temperature the summer formulas of a closed system use, °C.
constexpr double kSummerColdWater = 5.0;

struct ObpFields {
    ConsumerFields field{};
    ChartFields chart{};
};

// True only when all six loads and flows are exactly zero. Such a consumer is closed off below,
// whatever its valve says.
bool noLoad(const ConsumerLoads& loads)
{
    return loads.heatingLoad == 0 && loads.heatingFlow == 0 && loads.ventilationLoad == 0 &&
           loads.ventilationFlow == 0 && loads.maxHotWater == 0 && loads.hotWaterFlow == 0;
}

// The closed system's missing flow or mean load; false on a zero divisor.
bool completeClosedHotWater(const CommonData& common, int16_t flag, float t1, float t2, float& load, float& flow)
{
    // The difference between the hot-water and cold-water settings. It is the divisor whenever
    // heating is on.
    const double dT = double{common.R_T_GVS} - double{common.R_T_HV};
    // Without heating the drop of the network water sets the flow.
    const double summer = (double{t1} - double{t2}) * (double{common.R_T_GVS} - kSummerColdWater);
    // When only the load is given: with heating on, flow = kLoadToFlow·load / dT; with heating
    // off, flow = kLoadToFlow·load·dT / summer. A zero divisor returns false and leaves the flow
    // as it was.
    if (load != 0.0f && flow == 0.0f) {
        const double divisor = flag != 0 ? dT : summer;
        const double numerator = flag != 0 ? kLoadToFlow * load : kLoadToFlow * load * dT;
        return divisor != 0.0 && narrowToFloat(numerator / divisor, flow);
    }
    // When only a positive flow is given, the load is derived the other way: dT·flow / kLoadToFlow
    // with heating on, or summer·flow / dT / kLoadToFlow with heating off. When both are set, or
    // the flow is not positive, nothing changes and the result is true.
    if (load == 0.0f && flow > 0.0f) {
        if (flag != 0)
            return narrowToFloat(dT * flow / kLoadToFlow, load);
        return dT != 0.0 && narrowToFloat(summer * flow / dT / kLoadToFlow, load);
    }
    return true;
}

} // namespace

int readGeneralConsumers(TableContext& context, const CommonData& common, NetworkDescription& network,
                         const ConsumerArrays& consumers, ReadingResults& results)
{
    const Table& table = context.table(TableId::obp);
    if (table.live.count() == 0)
        return 0;
    ObpFields f;
    if (locateConsumerFields(context, table.header, f.field) != 0 || locateChart(context, table.header, f.chart) != 0)
        return 1;
    // Generalised consumer j goes to entry potCount + j - 1 of `pab` and `infgvs`, behind the
    // consumers of pot.
    const auto potCount = static_cast<size_t>(context.table(TableId::pot).live.count());
    // The heating flag comes from the sources, so `readSources` has to run before this reader.
    const int16_t flag = results.heatingFlag;
    const auto channel = context.openTable(TableId::obp, FileAccess::ReadOnly);
    for (int j = 1; j <= table.live.count(); ++j) {
        const RecordFields record(*channel, livePosition(table, j));
        auto real = [&](consumer_input::Input input) { return record.real(f.field[input]); };
        const auto object = static_cast<size_t>(network.numbers.nextObject - 1);
        const int16_t n = network.numbers.nextNode;
        ConsumerRecord& pab = consumers.pab[potCount + static_cast<size_t>(j - 1)];
        HotWaterRecord& infgvs = consumers.infgvs[potCount + static_cast<size_t>(j - 1)];
        network.romc[object] = record.text(f.field[name], kNameKept);
        network.levels[object] = real(level);
        pab.name = network.romc[object];
        const std::string valveText = record.text(f.field[valve], 1);
        const bool noChart = record.text(f.field[chartName], kChartNameKept) == std::string(kChartNameKept, ' ');
        ConsumerLoads loads = readConsumerLoads(record, f.field);
        const std::string scheme = record.text(f.field[hotWaterScheme], kHotWaterCodeKept);
        const float loss = real(headLoss);
        // A consumer with no chart name or no load is closed off. Otherwise its letter is the
        // first character of the valve field.
        pab.switchLetter = noChart || noLoad(loads) ? text_code::kValveClosed.view()[0] : valveText[0];
        // The numbers advance before the skip, so a closed consumer still takes one object and two
        // nodes.
        network.numbers.nextObject = static_cast<int16_t>(network.numbers.nextObject + 1);
        network.numbers.nextNode = static_cast<int16_t>(n + 2);
        if (pab.switchLetter != text_code::kValveOpen.view()[0])
            continue;
        auto refuse = [&](std::string_view reason) { return refuseInput(context, TableId::obp, pab.name, reason); };

        const TemperatureChart chart = readChart(record, f.chart);
        float t1 = 0, t2 = 0;
        // t1 and t2 are the chart's supply and return temperatures at the outdoor temperature
        // `T_NV`.
        TEMP_GRAF(chart, common.T_NV, t1, t2);
        float heatLoad = 0, ventLoad = 0;
        // Heating and ventilation are completed from chart entry 2 of supply and return. A failure
        // is reported as equal chart temperatures.
        if ((loads.heatingLoad != 0 || loads.heatingFlow != 0) &&
            !Q_TO_G(flag, chart.supply[2], chart.ret[2], loads.heatingFlow, loads.heatingLoad, heatLoad))
            return refuse(text::kEqualChartTemperatures);
        if ((loads.ventilationLoad != 0 || loads.ventilationFlow != 0) &&
            !Q_TO_G(flag, chart.supply[2], chart.ret[2], loads.ventilationFlow, loads.ventilationLoad, ventLoad))
            return refuse(text::kEqualChartTemperatures);

        const bool open = beginsWith(scheme, text_code::kOpenSystemLetter);
        float meanLoad = 0, circulationPercent = 0;
        if (loads.maxHotWater != 0 || loads.hotWaterFlow != 0) {
            // The mean load is the maximum hot-water load divided by the unevenness, or 0 when the
            // unevenness is not positive.
            meanLoad = loads.unevenness > 0 ? loads.maxHotWater / loads.unevenness : 0.0f;
            if (open) {
                circulationPercent = real(circulation);
                const char letter = record.text(f.field[intake], 1)[0];
                // Open systems are numbered from 1, counting on from the pot consumers.
                // `gvsoIndex` keeps the number, and the gvso row is that number minus 1.
                results.openHotWaterSystems = static_cast<int16_t>(results.openHotWaterSystems + 1);
                infgvs.gvsoIndex = results.openHotWaterSystems;
                float share = 0;
                if (!OBP_ZABOR(letter, common.R_T_GVS, common.R_T_HV, t1, t2, flag, meanLoad, loads.hotWaterFlow,
                               share))
                    return refuse(text::kEqualHotColdWater);
                OpenHotWaterRecord& gvso = consumers.gvso[static_cast<size_t>(results.openHotWaterSystems - 1)];
                gvso.intake = letter;
                gvso.supplyShare = share;
                // Circulation is a percentage of the hot-water flow. For example, 10 % of a flow
                // of 20 gives 2.
                infgvs.circulationFlow = circulationPercent * loads.hotWaterFlow / 100;
            } else if (!completeClosedHotWater(common, flag, t1, t2, meanLoad, loads.hotWaterFlow)) {
                // Equal hot- and cold-water settings make dT zero, so that is the reason given.
                // Otherwise the zero divisor came from the summer term, and the reason is the
                // chart temperatures.
                return refuse(common.R_T_GVS == common.R_T_HV ? text::kEqualHotColdWater.view()
                                                              : text::kEqualChartTemperatures.view());
            }
        }

        const bool hotWater = meanLoad != 0 || loads.hotWaterFlow != 0;
        const bool closedSystem = beginsWith(scheme, text_code::kClosedSystemLetter);
        // A consumer gets a branch when it has heating or ventilation flow, or hot water on a
        // closed system, or hot water on an open system with circulation. Consumer branch c goes
        // in row regularRoom + c - 1 and spans the consumer's nodes n to n + 1.
        if (loads.heatingFlow + loads.ventilationFlow != 0 ||
            (hotWater && (closedSystem || (open && circulationPercent != 0)))) {
            results.consumerBranches = static_cast<int16_t>(results.consumerBranches + 1);
            const auto row = static_cast<size_t>(consumers.regularRoom + results.consumerBranches - 1);
            network.branches.begin[row] = n;
            network.branches.end[row] = static_cast<int16_t>(n + 1);
        }
        pab.heatingLoad = heatLoad;
        pab.heatingFlow = loads.heatingFlow;
        pab.ventilationLoad = ventLoad;
        pab.ventilationFlow = loads.ventilationFlow;
        pab.meanHotWaterLoad = meanLoad;
        pab.hotWaterFlow = loads.hotWaterFlow;
        // The design supply and return of the chart come first, then the current t1 and t2.
        pab.chartTemperatures = {chart.supply[2], chart.ret[2], t1, t2};
        infgvs.schemeCode = scheme;
        const double flows = double{loads.hotWaterFlow} + loads.ventilationFlow + loads.heatingFlow;
        // A consumer without any flow takes no part, so its resistance stays 0.
        if (common.modeCode != kModeDesign && flows != 0.0 &&
            !narrowToFloat(double{loss} / (flows * flows), pab.resistance))
            return refuse(text::kValueOutOfRange);
    }
    return 0;
}

} // namespace netcalc
