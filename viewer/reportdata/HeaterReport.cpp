// The heater report: the shell-and-tube heaters of the consumers whose
// inlet valve is open. A two-stage hot-water scheme gives a row per stage
// (heaters 1 and 2), a single-stage one a single row, and a consumer with
// heating on gives a heating heater row (heater 0) after them.
#include "ConsumerRows.h"
#include "ReportFormat.h"
#include "ReportMessages.h"

namespace viewer {

namespace {

bool Is(TTable& t, const char* field, const char* utf8)
{
    return t.Field(field).AsString() == Ansi(utf8);
}

double Real(TTable& t, const std::string& field)
{
    return t.Field(field).AsFloat();
}

// Columns 5 to 20 of heater k; `from` and `to` limit them to a range. The
// heating heater (k = 0) shows NAKIP with one decimal and NGR five wide.
void WriteHeaterColumns(TTable& t, int k, std::size_t row, ReportColumns& columns, std::size_t from = 5,
                        std::size_t to = 20)
{
    const std::string n = std::to_string(k);
    struct Cell {
        std::size_t column;
        std::string text;
    };
    const Cell cells[] = {
        {5, t.Field("NAME_PDG" + n).AsString()},
        {6, Str(5, 2, Real(t, "KOEF_ZAGR" + n))},
        {7, Str(5, k == 0 ? 1 : 2, Real(t, "NAKIP" + n))},
        {8, RightAligned(t.Field("NGR" + n).AsInteger(), k == 0 ? 5 : 4)},
        {9, RightAligned(t.Field("Z_S" + n).AsInteger(), 4)},
        {10, Str(11, 4, Real(t, "Q_" + n))},
        {11, Str(6, 2, Real(t, "RASH_SV_" + n))},
        {12, Str(5, 2, Real(t, "SKOR_SV_" + n))},
        {13, Str(6, 2, Real(t, "POT_SV_" + n))},
        {14, Str(7, 1, Real(t, "T_SV_IN_" + n))},
        {15, Str(6, 1, Real(t, "T_SV_OUT_" + n))},
        {16, Str(6, 2, Real(t, "RASH_VV_" + n))},
        {17, Str(5, 2, Real(t, "SKOR_VV_" + n))},
        {18, Str(6, 2, Real(t, "POT_VV_" + n))},
        {19, Str(7, 1, Real(t, "T_VV_IN_" + n))},
        {20, Str(6, 1, Real(t, "T_VV_OUT_" + n))},
    };
    for (const Cell& cell : cells) {
        if (cell.column >= from && cell.column <= to)
            columns.Set(row, cell.column, cell.text);
    }
}

// Without heating-water flow a heater shows no flow, speed or loss of it.
void BlankHeatingWater(std::size_t row, ReportColumns& columns)
{
    for (std::size_t c = 11; c <= 13; ++c)
        columns.Set(row, c, kBlank);
}

bool Listed(TTable& t, double hotWaterProduct)
{
    if (!Is(t, "POLOG_ZADV", "Открыта"))
        return false;
    const bool hotWaterHeater = !Is(t, "SHEMA_GVS", "Открыт.") && hotWaterProduct != 0;
    const bool heatingHeater =
        Is(t, "SHEMA_OTOP", "Независ.") && (Real(t, "NAGR_OTOPL") != 0 || Real(t, "RASH_OTOPL") != 0);
    return hotWaterHeater || heatingHeater;
}

// The hot-water heater rows; false when none was written.
bool WriteHotWaterRows(TTable& t, double hotWaterProduct, std::size_t first, ReportColumns& columns)
{
    if (hotWaterProduct == 0 || !Is(t, "TYP_VVP1", "кожухотруб.") || !Is(t, "TYP_VVP2", "кожухотруб.")) {
        return false;
    }
    const std::string scheme = t.Field("SHEMA_GVS").AsString();
    columns.Set(first, 0, t.Field("NAIM").AsString());
    columns.Set(first, 1, scheme);
    columns.Set(first, 2, HotWaterLoad(t, 8, 4));
    const double stage2 = Real(t, "Q_2");
    if (scheme == Ansi("Смешан.") || scheme == Ansi("Послед.")) {
        columns.Set(first, 3, Str(8, 4, Real(t, "Q_1") + stage2));
        columns.Set(first, 4, "I");
        WriteHeaterColumns(t, 1, first, columns);
        const std::size_t second = columns.StartRow();
        for (std::size_t c = 0; c <= 3; ++c)
            columns.Set(second, c, kBlank);
        columns.Set(second, 4, "II");
        WriteHeaterColumns(t, 2, second, columns);
        if (stage2 == 0)
            BlankHeatingWater(second, columns);
        return true;
    }
    // A single stage. The pre-connected scheme's heater is described in the
    // stage-1 fields; the parallel scheme's, like the others', in the
    // stage-2 fields, where the card puts it and the engine reads it.
    columns.Set(first, 3, Str(8, 4, stage2));
    columns.Set(first, 4, kBlank);
    WriteHeaterColumns(t, scheme == Ansi("Предвк.") ? 1 : 2, first, columns, 5, 9);
    WriteHeaterColumns(t, 2, first, columns, 10, 20);
    return true;
}

void WriteHeatingRow(TTable& t, const SchemeValues& s, std::size_t row, ReportColumns& columns)
{
    if (Is(t, "SHEMA_OTOP", "Независ.") && Is(t, "TYP_VVP0", "кожухотруб.")) {
        const std::optional<double> scale = OutdoorScale(Real(t, "T_VN"), s);
        columns.Set(row, 1, FirstChars(t.Field("SHEMA_OTOP").AsString(), 8));
        columns.Set(row, 2, scale ? Str(8, 4, Real(t, "NAGR_OTOPL") * *scale) : kBlank);
        columns.Set(row, 3, Str(8, 4, Real(t, "Q_0")));
        columns.Set(row, 4, "O");
        WriteHeaterColumns(t, 0, row, columns);
        if (Real(t, "Q_0") == 0)
            BlankHeatingWater(row, columns);
        return;
    }
    for (std::size_t c = 1; c < columns.ColumnCount(); ++c)
        columns.Set(row, c, kBlank);
    columns.Set(row, 11, Str(6, 2, Real(t, "R_OUT_OV")));
    columns.Set(row, 15, Str(6, 1, Real(t, "T_OUT_OV")));
}

// A listed consumer's rows. When it has no hot-water heater row, its
// heating row takes the started row and names the consumer, so that no row
// stands without a name; a consumer with neither gives no row.
void WriteConsumerHeaters(TTable& t, const SchemeValues& s, ReportColumns& columns)
{
    const double hotWaterProduct = Real(t, "MAX_N_GVS") * Real(t, "KOEF_NERAV");
    if (!Listed(t, hotWaterProduct))
        return;
    const std::size_t first = columns.StartRow();
    const bool hotWaterRows = WriteHotWaterRows(t, hotWaterProduct, first, columns);
    const bool heatingOn = Real(t, "NO_T_N") > s.outdoorTemperature;
    if (heatingOn) {
        const std::size_t row = hotWaterRows ? columns.StartRow() : first;
        WriteHeatingRow(t, s, row, columns);
        columns.Set(row, 0, hotWaterRows ? kBlank : t.Field("NAIM").AsString());
    } else if (!hotWaterRows) {
        columns.DropLastRow();
    }
}

} // namespace

ReadResult ReadHeaterReport(TData& data, const TStructure& scheme, const NodeSelection& nodes, ReportColumns& columns)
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
        data.GoToRecord(consumer->record.ordinal);
        WriteConsumerHeaters(data.Table(), scheme.scheme, columns);
    }
    data.Table().SetActive(false);
    if (columns.RowCount() == 0) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }
    return ReadResult::Success();
}

} // namespace viewer
