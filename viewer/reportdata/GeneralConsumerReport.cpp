// The generalised consumer report: like the consumer report, one row per
// load, but the loads are shown as designed (not scaled to the outdoor
// temperature) and only heating has orifices.
#include "ConsumerRows.h"
#include "ReportFormat.h"
#include "ReportMessages.h"

namespace viewer {

namespace {

// Starts one row holding the general columns, the name in column 1 and the total flow in column 19
// (blank when zero). It then adds a row for each nonzero load: heating, ventilation, then hot
// water. Loads are shown at their design values, unscaled.
void WriteGeneralConsumer(TTable& t, const TStructure& scheme, const NodeSelection& nodes, const TNode& consumer,
                          ReportColumns& columns)
{
    const SchemeValues& s = scheme.scheme;
    const std::size_t first = columns.StartRow();
    WriteGeneralColumns(t, consumer, first, columns);
    columns.Set(first, 1, t.Field("NAIM_ABON").AsString());
    const double totalFlow = t.Field("SUM_RASH").AsFloat();
    columns.Set(first, 19, totalFlow == 0 ? kBlank : Str(7, 1, totalFlow));

    bool loadWritten = false;
    // The first load written reuses the row already started for the general columns, and each
    // later load starts a new row. A consumer with no loads keeps just that first row.
    auto nextRow = [&]() {
        if (!loadWritten) {
            loadWritten = true;
            return first;
        }
        return columns.StartRow();
    };
    // Heating and ventilation rows appear only when NO_T_N is above the scheme's current outdoor
    // temperature.
    const bool heatingOn = t.Field("NO_T_N").AsFloat() > s.outdoorTemperature;

    if (heatingOn && (t.Field("NAGR_OTOPL").AsFloat() != 0 || t.Field("RASH_OTOPL").AsFloat() != 0)) {
        const std::size_t row = nextRow();
        columns.Set(row, 8, Ansi("Отоп."));
        columns.Set(row, 11, Str(9, 3, t.Field("NAGR_OTOPL").AsFloat()));
        columns.Set(row, 12, Str(7, 1, t.Field("R_OTOPL").AsFloat()));
        columns.Set(row, 13, kBlank);
        const std::int32_t orifices = t.Field("KOL_D_OT").AsInteger();
        // The orifice columns 14 to 18 are filled only when there is at least one orifice; column
        // 15 takes the pipe diameter found through the selection's branches.
        if (orifices != 0) {
            columns.Set(row, 14, kBlank);
            columns.Set(row, 15, SupplyPipeDiameter(nodes, consumer));
            columns.Set(row, 16, Str(4, 0, orifices));
            columns.Set(row, 17, Str(5, 1, t.Field("DIAM_D_OT").AsFloat()));
            columns.Set(row, 18, Str(5, 1, t.Field("POT_D_OTOP").AsFloat()));
        }
    }

    if (heatingOn && (t.Field("TEPL_N_VEN").AsFloat() != 0 || t.Field("RASH_VENT").AsFloat() != 0)) {
        const std::size_t row = nextRow();
        columns.Set(row, 8, Ansi("Вент."));
        columns.Set(row, 11, Str(9, 3, t.Field("TEPL_N_VEN").AsFloat()));
        columns.Set(row, 12, Str(7, 1, t.Field("R_VENT").AsFloat()));
        columns.Set(row, 13, kBlank);
    }

    // The product is nonzero only when both factors are; it is cast to double before multiplying.
    const double hotWaterProduct =
        static_cast<double>(t.Field("MAX_N_GVS").AsFloat()) * t.Field("KOEF_NERAV").AsFloat();
    if (hotWaterProduct != 0 || t.Field("RASH_GVS").AsFloat() != 0) {
        const std::size_t row = nextRow();
        const std::string hotWaterScheme = t.Field("SHEMA_GVS").AsString();
        columns.Set(row, 8, Ansi("ГВС"));
        columns.Set(row, 9, hotWaterScheme);
        // The generalised consumer's card names the open scheme in full.
        columns.Set(row, 10, hotWaterScheme == Ansi("Открытая") ? t.Field("ZABOR").AsString() : kBlank);
        columns.Set(row, 11, HotWaterLoad(t, 9, 3));
        const double flow = t.Field("R_GVS").AsFloat();
        columns.Set(row, 12, Str(7, 1, flow));
        // Column 13 is the circulation flow, taken as a percentage of the hot-water flow: 2.0 with
        // CIRK_RASH 25 gives 2.0 * 25 / 100 = 0.5.
        columns.Set(row, 13, Str(6, 1, flow * t.Field("CIRK_RASH").AsFloat() / 100));
    }
}

} // namespace

// An empty selection shows a message and returns Nothing, and a table that fails to open returns
// that failure; otherwise every consumer is written in selection order.
ReadResult ReadGeneralConsumerReport(TData& data, const TStructure& scheme, const NodeSelection& nodes,
                                     ReportColumns& columns)
{
    const NodeSelection consumers = NodesOfKind(nodes, NodeKindCode::GeneralConsumer);
    if (consumers.empty()) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }
    const ReadResult opened = OpenConsumerTable(data, NodeKindCode::GeneralConsumer);
    if (!opened.ok())
        return opened;
    for (const TNode* consumer : consumers) {
        // Positions the table on the consumer's record, so the field reads in WriteGeneralConsumer
        // see that record.
        data.GoToRecord(consumer->record.ordinal);
        WriteGeneralConsumer(data.Table(), scheme, nodes, *consumer, columns);
    }
    // The table is closed once all consumers are written, on the success path.
    data.Table().SetActive(false);
    return ReadResult::Success();
}

} // namespace viewer
