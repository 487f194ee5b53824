// The orifice reports: the sections with a throttling orifice on a pipe,
// along a way or over the whole scheme. A given orifice diameter is shown
// as set; otherwise the diameter is worked out from the flow and the loss,
// d = 10 (G^2 / dH)^(1/4) mm, and the nominal flow and loss are shown. The
// water speed in the orifice is 10000 G / (28.26 d^2) m/s.
#include "ReportFormat.h"
#include "ReportMessages.h"
#include "SectionRows.h"

#include <cmath>

namespace viewer {

namespace {

struct OrificeColumns {
    const char* prefix;     // "F_" or "B_"
    std::size_t given;      // given diameter, nominal flow, nominal loss
    std::size_t calculated; // diameter, flow, speed, loss
    int speedWidth;
};

double OrificeDiameter(double flow, double loss)
{
    const double ratio = loss != 0 ? flow * flow / loss : 0;
    return ratio > 0 ? 10 * std::pow(ratio, 0.25) : 0;
}

// One pipe's orifice columns of the current record. A diameter that comes
// out as 0 (no flow) has no speed either: both stay blank and the rest of
// the report stands.
void WriteOrifice(TTable& t, const OrificeColumns& c, std::size_t row, ReportColumns& columns)
{
    const std::string p = c.prefix;
    const double loss = t.Field(p + "POT_DIAF").AsFloat();
    const double flow = std::fabs(static_cast<double>(t.Field(p + "RASH").AsFloat()));
    const double given = t.Field(p + "D_DIAF").AsFloat();
    double d;
    if (given != 0) {
        d = given;
        columns.Set(row, c.given, t.Field(p + "D_DIAF").AsString());
        columns.Set(row, c.given + 1, kBlank);
        columns.Set(row, c.given + 2, kBlank);
    } else {
        d = OrificeDiameter(flow, loss);
        columns.Set(row, c.given, kBlank);
        columns.Set(row, c.given + 1, t.Field(p + "DIAF_RAS").AsString());
        columns.Set(row, c.given + 2, t.Field(p + "DIAF_POT").AsString());
    }
    const bool sized = d != 0;
    columns.Set(row, c.calculated, sized ? FloatToStrWidth(4, 1, d) : kBlank);
    columns.Set(row, c.calculated + 1, FloatToStrWidth(8, 2, flow));
    columns.Set(row, c.calculated + 2,
                sized ? FloatToStrWidth(c.speedWidth, 1, 10000 * flow / (28.26 * d * d)) : kBlank);
    columns.Set(row, c.calculated + 3, FloatToStrWidth(6, 2, loss));
}

void BlankOrifice(const OrificeColumns& c, std::size_t row, ReportColumns& columns)
{
    for (std::size_t i = 0; i < 3; ++i)
        columns.Set(row, c.given + i, kBlank);
    for (std::size_t i = 0; i < 4; ++i)
        columns.Set(row, c.calculated + i, kBlank);
}

// Both pipes of the current record; a pipe is shown when `shown` holds.
void WriteOrificeRow(TTable& t, const std::string& start, const std::string& end, bool supplyShown, bool returnShown,
                     int returnSpeedWidth, ReportColumns& columns)
{
    const OrificeColumns supply{"F_", 2, 8, 5};
    const OrificeColumns ret{"B_", 5, 12, returnSpeedWidth};
    const std::size_t row = columns.StartRow();
    columns.Set(row, 0, start);
    columns.Set(row, 1, end);
    if (supplyShown)
        WriteOrifice(t, supply, row, columns);
    else
        BlankOrifice(supply, row, columns);
    if (returnShown)
        WriteOrifice(t, ret, row, columns);
    else
        BlankOrifice(ret, row, columns);
}

ReadResult NothingFound()
{
    ShowReportInformation(kNoObjectsOfThisKind);
    return ReadResult::Nothing();
}

} // namespace

ReadResult ReadWayOrifices(TData& data, const TStructure&, const NodeSelection& way, ReportColumns& columns)
{
    const ReadResult opened = OpenSectionsTable(data);
    if (!opened.ok())
        return opened;
    TTable& t = data.Table();
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const TBranch* branch = way[i]->BranchTo(way[i + 1]);
        if (branch == nullptr)
            continue;
        data.GoToRecord(branch->ordinal);
        const bool supply = t.Field("F_POT_DIAF").AsFloat() != 0;
        const bool ret = t.Field("B_POT_DIAF").AsFloat() != 0;
        if (supply || ret)
            WriteOrificeRow(t, way[i]->Name(), way[i + 1]->Name(), supply, ret, 8, columns);
    }
    t.SetActive(false);
    return columns.RowCount() == 0 ? NothingFound() : ReadResult::Success();
}

ReadResult ReadSchemeOrifices(TData& data, const TStructure&, ReportColumns& columns)
{
    const ReadResult opened = OpenSectionsTable(data);
    if (!opened.ok())
        return opened;
    TTable& t = data.Table();
    const auto records = OrderedRecords(data, "IIf(f_rash<0.0,Naim1+Naim2, Naim2+Naim1)",
                                        "(F_Num=1.or.B_Num=1).and.((f_pot_diaf<>0.0).or.(b_pot_diaf<>0.0))");
    for (std::int64_t record : records) {
        data.GoToRecord(record);
        const bool supply = t.Field("F_NUM").AsInteger() == 1 && t.Field("F_POT_DIAF").AsFloat() != 0;
        const bool ret = t.Field("B_NUM").AsInteger() == 1 && t.Field("B_POT_DIAF").AsFloat() != 0;
        const SectionEnds ends = EndsOf(t);
        WriteOrificeRow(t, ends.start, ends.end, supply, ret, 5, columns);
    }
    t.SetActive(false);
    return columns.RowCount() == 0 ? NothingFound() : ReadResult::Success();
}

} // namespace viewer
