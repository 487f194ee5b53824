// The consumer report: one row per load (heating, ventilation, hot water)
// of each selected consumer. The first load shares the row of the general
// columns; each further load takes a row of its own. Heating and
// ventilation loads are scaled to the current outdoor temperature and only
// shown while heating is on (the chart's heating start NO_T_N lies above
// the outdoor temperature).
#include "ConsumerRows.h"
#include "ReportFormat.h"
#include "ReportMessages.h"

namespace viewer {

namespace {

// The orifice columns 17 to 20 of one load, when it has orifices.
struct OrificeFields {
    // Name of the count field; a count of zero or less leaves all four orifice columns (17 to 20)
    // untouched.
    const char* count;
    const char* diameter;
    const char* loss;
};

// Hands out rows to the loads of one consumer and fills their orifice columns. It holds references
// to the table and the columns, so it lives only inside WriteConsumer, one per consumer.
class ConsumerRowWriter {
public:
    ConsumerRowWriter(TTable& t, ReportColumns& columns, std::size_t firstRow, std::string pipeDiameter)
        : t_(t), columns_(columns), firstRow_(firstRow), pipeDiameter_(std::move(pipeDiameter))
    {}

    // The row for the next load: the first row for the first load, then a
    // new row each.
    std::size_t NextLoadRow()
    {
        // The first call reuses the row that already carries the general columns; every later call
        // starts a new row. For example, heating plus hot water gives heating on the general row
        // and hot water on a second row.
        if (!loadWritten_) {
            loadWritten_ = true;
            return firstRow_;
        }
        return columns_.StartRow();
    }

    // Reads the count from the current record, so the table must already stand on this consumer's
    // record.
    void WriteOrifices(std::size_t row, const OrificeFields& f)
    {
        const std::int32_t count = t_.Field(f.count).AsInteger();
        if (count <= 0)
            return;
        // The supply pipe diameter goes out only with orifices, so a consumer without orifices
        // shows no diameter even when it has one.
        columns_.Set(row, 17, pipeDiameter_);
        columns_.Set(row, 18, Str(4, 0, count));
        columns_.Set(row, 19, Str(5, 1, t_.Field(f.diameter).AsFloat()));
        columns_.Set(row, 20, Str(5, 1, t_.Field(f.loss).AsFloat()));
    }

private:
    TTable& t_;
    ReportColumns& columns_;
    std::size_t firstRow_;
    std::string pipeDiameter_;
    // Set by the first NextLoadRow; it is never reset, because each writer serves one consumer.
    bool loadWritten_ = false;
};

// A scaled load, or a blank when the scale cannot be worked out.
std::string ScaledLoad(double load, const std::optional<double>& scale)
{
    // With no scale the cell is kBlank rather than zero. Example: load 0.45 with scale 28/44 gives
    // 0.28636…, written by Str(9, 4) as "   0.2864".
    return scale ? Str(9, 4, load * *scale) : kBlank;
}

// Reads every field from the table's current record, so the caller must move to the consumer's
// record first. Writes the general row, then heating, ventilation and hot water in that order,
// each only when it has a load or a flow.
void WriteConsumer(TTable& t, const TStructure& scheme, const NodeSelection& nodes, const TNode& consumer,
                   ReportColumns& columns)
{
    const SchemeValues& s = scheme.scheme;
    // This row is shared with the first load written below.
    const std::size_t first = columns.StartRow();
    WriteGeneralColumns(t, consumer, first, columns);
    // Address and name are joined with no separator between them.
    columns.Set(first, 1, t.Field("ADRESS").AsString() + t.Field("NAIM_ABON").AsString());
    const double totalFlow = t.Field("SUM_RASH").AsFloat();
    // A total flow of exactly zero shows a blank instead of "0.00".
    columns.Set(first, 24, totalFlow == 0 ? kBlank : Str(7, 2, totalFlow));

    ConsumerRowWriter writer(t, columns, first, SupplyPipeDiameter(nodes, consumer));
    // The scale is empty when it cannot be worked out; ScaledLoad then writes a blank for both the
    // heating load and the ventilation load.
    const std::optional<double> scale = OutdoorScale(t.Field("T_VN").AsFloat(), s);
    // NO_T_N is read as an integer and compared with the scheme's outdoor temperature. When
    // heating is off, the heating and ventilation rows are skipped; the hot-water row below is not
    // affected.
    const bool heatingOn = t.Field("NO_T_N").AsInteger() > s.outdoorTemperature;

    if (heatingOn && (t.Field("NAGR_OTOPL").AsFloat() != 0 || t.Field("RASH_OTOPL").AsFloat() != 0)) {
        const std::size_t row = writer.NextLoadRow();
        // Inside this block the name refers to the heating scheme text, not to the TStructure
        // parameter.
        const std::string scheme = t.Field("SHEMA_OTOP").AsString();
        columns.Set(row, 8, Ansi("Отоп."));
        // Only the first 9 characters of the scheme name fit the column.
        columns.Set(row, 9, FirstChars(scheme, 9));
        columns.Set(row, 10, kBlank);
        columns.Set(row, 11, ScaledLoad(t.Field("NAGR_OTOPL").AsFloat(), scale));
        // The design load is written as stored, without scaling.
        columns.Set(row, 12, Str(9, 4, t.Field("N_OTOPL").AsFloat()));
        columns.Set(row, 13, Str(7, 2, t.Field("R_OTOPL_R").AsFloat()));
        columns.Set(row, 14, Str(7, 2, t.Field("R_OTOPL").AsFloat()));
        columns.Set(row, 15, kBlank);
        writer.WriteOrifices(row, {"KOL_D_OT", "DIAM_D_OT", "POT_D_OTOP"});
        const std::int32_t elevator = t.Field("NOM_ELEV").AsInteger();
        // The elevator columns are filled only for the elevator scheme with a positive elevator
        // number; otherwise columns 21 to 23 stay empty.
        if (scheme == Ansi("Элеватор.") && elevator > 0) {
            columns.Set(row, 21, RightAligned(elevator, 3));
            columns.Set(row, 22, Str(5, 1, t.Field("DIAM_SOPLO").AsFloat()));
            columns.Set(row, 23, Str(5, 1, t.Field("POT_ELEV").AsFloat()));
        }
    }

    if (heatingOn && (t.Field("TEPL_N_VEN").AsFloat() != 0 || t.Field("RASH_VENT").AsFloat() != 0)) {
        const std::size_t row = writer.NextLoadRow();
        columns.Set(row, 8, Ansi("Вент."));
        columns.Set(row, 9, kBlank);
        columns.Set(row, 10, kBlank);
        columns.Set(row, 11, ScaledLoad(t.Field("TEPL_N_VEN").AsFloat(), scale));
        columns.Set(row, 12, Str(9, 4, t.Field("N_VENT").AsFloat()));
        columns.Set(row, 13, Str(7, 2, t.Field("R_VENT").AsFloat()));
        columns.Set(row, 14, kBlank);
        columns.Set(row, 15, kBlank);
        writer.WriteOrifices(row, {"KOL_D_VEN", "DIAM_D_VEN", "POT_D_VEN"});
    }

    // The cast makes the product a double. A zero in either factor makes it zero, but a nonzero
    // RASH_GVS still writes the row, as with KOEF_NERAV=0 and RASH_GVS=2.5.
    const double hotWaterProduct =
        static_cast<double>(t.Field("MAX_N_GVS").AsFloat()) * t.Field("KOEF_NERAV").AsFloat();
    if (hotWaterProduct != 0 || t.Field("RASH_GVS").AsFloat() != 0) {
        const std::size_t row = writer.NextLoadRow();
        const std::string hotWaterScheme = t.Field("SHEMA_GVS").AsString();
        columns.Set(row, 8, Ansi("ГВС"));
        columns.Set(row, 9, hotWaterScheme);
        // The intake is shown only for the open scheme; other schemes get an empty string, not
        // kBlank.
        columns.Set(row, 10, hotWaterScheme == Ansi("Открыт.") ? t.Field("ZABOR").AsString() : std::string());
        columns.Set(row, 11, HotWaterLoad(t, 9, 4));
        const double flow = t.Field("R_GVS").AsFloat();
        columns.Set(row, 13, Str(7, 2, flow));
        // CIRK_RASH is a percentage of the flow. Example: 3.2 × 10 / 100 = 0.32. A zero result
        // leaves column 15 as an empty string.
        const double circulation = flow * t.Field("CIRK_RASH").AsFloat() / 100;
        columns.Set(row, 15, circulation == 0 ? std::string() : Str(7, 2, circulation));
        writer.WriteOrifices(row, {"KOL_D_GVS", "DIAM_D_GVS", "POT_D_GVS"});
    }
}

} // namespace

// Returns Nothing after showing the message when the selection has no consumers. A failure to open
// the table is returned unchanged. Otherwise it writes one consumer after another in selection
// order.
ReadResult ReadSubscriberReport(TData& data, const TStructure& scheme, const NodeSelection& nodes,
                                ReportColumns& columns)
{
    const NodeSelection consumers = NodesOfKind(nodes, NodeKindCode::Consumer);
    if (consumers.empty()) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }
    const ReadResult opened = OpenConsumerTable(data, NodeKindCode::Consumer);
    if (!opened.ok())
        return opened;
    for (const TNode* consumer : consumers) {
        // Must precede WriteConsumer, which reads whatever record is current.
        data.GoToRecord(consumer->record.ordinal);
        WriteConsumer(data.Table(), scheme, nodes, *consumer, columns);
    }
    // Deactivates the table once, after every consumer has been written.
    data.Table().SetActive(false);
    return ReadResult::Success();
}

} // namespace viewer
