// The pipe section reports: along a way, in the way's order and direction,
// with the sections' own texts; over the whole scheme, in the order of the
// end names, with numbers formatted and repeated return values blanked.
#include "Laying.h"
#include "ReportFormat.h"
#include "ReportMessages.h"
#include "SectionRows.h"

#include <cmath>

namespace viewer {

namespace {

// A way section's row. The flows are shown as running from way node i to
// i + 1: negated when the record names node i first.
void WriteWaySection(TTable& t, const SchemeValues& s, const TNode& from, const TNode& to, ReportColumns& columns)
{
    // NAIM1 is cut to the node name length before comparing, so a padded field still matches the
    // way node's name.
    const bool fromFirstEnd = IsFirstEnd(from, FirstChars(t.Field("NAIM1").AsString(), kNodeNameLength));
    const double supplyFlow = FlowFrom(t.Field("F_RASH").AsFloat(), fromFirstEnd);
    const double returnFlow = FlowFrom(t.Field("B_RASH").AsFloat(), fromFirstEnd);
    // The cells are set by index, so the vector's order must follow the 26 columns of kind 7's
    // header: 2 names, 4 supply pipe, 4 return pipe, 8 supply flow, 8 return flow.
    const std::size_t row = columns.StartRow();
    // Most cells are the record's stored texts. Only the roughness, the oriented flows and the
    // gauge heads are computed here.
    const std::vector<std::string> cells = {
        from.Name(),
        to.Name(),
        t.Field("F_DLINA").AsString(),
        t.Field("F_DIAM").AsString(),
        t.Field("F_SUMSOPR").AsString(),
        FloatToStrPadded(2, 1, 4, EquivalentRoughness(t, s, "F_")),
        t.Field("B_DLINA").AsString(),
        t.Field("B_DIAM").AsString(),
        t.Field("B_SUMSOPR").AsString(),
        FloatToStrPadded(2, 1, 4, EquivalentRoughness(t, s, "B_")),
        FloatToStrPadded(3, 2, 5, supplyFlow),
        t.Field("F_SKOR").AsString(),
        FloatToStrPadded(3, 2, 6, SupplyGauge(from)),
        FloatToStrPadded(3, 2, 6, SupplyGauge(to)),
        t.Field("F_POT").AsString(),
        t.Field("F_POT_UD").AsString(),
        t.Field("F_POT_MS").AsString(),
        t.Field("F_RAZN_T").AsString(),
        FloatToStrPadded(3, 2, 5, returnFlow),
        t.Field("B_SKOR").AsString(),
        FloatToStrPadded(3, 2, 6, ReturnGauge(from)),
        FloatToStrPadded(3, 2, 6, ReturnGauge(to)),
        t.Field("B_POT").AsString(),
        t.Field("B_POT_UD").AsString(),
        t.Field("B_POT_MS").AsString(),
        t.Field("B_RAZN_T").AsString(),
    };
    for (std::size_t c = 0; c < cells.size(); ++c)
        columns.Set(row, c, cells[c]);
}

// The gauge head of a node named in a section, or empty when no node of
// the scheme bears that name.
std::string GaugeText(const TStructure& scheme, const std::string& name, bool supply)
{
    // The node is looked up by name because scheme-wide rows come in table order, not along a way.
    // An unknown name gives an empty cell instead of a misleading number.
    const TNode* node = scheme.FindNode(name);
    if (node == nullptr)
        return {};
    return FloatToStrWidth(6, 2, supply ? SupplyGauge(*node) : ReturnGauge(*node));
}

void WriteSchemeSection(TTable& t, const TStructure& scheme, ReportColumns& columns)
{
    const SchemeValues& s = scheme.scheme;
    // The row's flows are shown as they run from its start.
    const SectionEnds ends = EndsOf(t);
    const std::size_t row = columns.StartRow();
    columns.Set(row, 0, ends.start);
    columns.Set(row, 1, ends.end);

    // Pipe data: a return value equal to the supply one shows as a blank.
    const std::string supplyPipe[4] = {FloatToStrWidth(6, 1, t.Field("F_DLINA").AsFloat()),
                                       FloatToStrWidth(4, 0, t.Field("F_DIAM").AsFloat()),
                                       FloatToStrWidth(5, 1, t.Field("F_SUMSOPR").AsFloat()),
                                       FloatToStrPadded(3, 2, 4, EquivalentRoughness(t, s, "F_"))};
    const std::string returnPipe[4] = {FloatToStrWidth(6, 1, t.Field("B_DLINA").AsFloat()),
                                       FloatToStrWidth(4, 0, t.Field("B_DIAM").AsFloat()),
                                       FloatToStrWidth(5, 1, t.Field("B_SUMSOPR").AsFloat()),
                                       FloatToStrPadded(3, 2, 4, EquivalentRoughness(t, s, "B_"))};
    // The comparison is on the formatted texts. A return diameter of 100 next to a supply diameter
    // of 100 leaves column 7 blank, and so do values that differ only past the shown decimals.
    for (std::size_t i = 0; i < 4; ++i) {
        columns.Set(row, 2 + i, supplyPipe[i]);
        columns.Set(row, 6 + i, returnPipe[i] == supplyPipe[i] ? kBlank : returnPipe[i]);
    }

    struct Line {
        const char* prefix;
        std::size_t first;
        bool supply;
        const char* number;
    };
    // The supply line fills columns 10 to 17 and the return line fills 18 to 25.
    const Line lines[] = {{"F_", 10, true, "F_NUM"}, {"B_", 18, false, "B_NUM"}};
    for (const Line& line : lines) {
        const std::string p = line.prefix;
        // A line whose number field is not 1 gets eight blanks. The filter admits a record when
        // either line is 1, so one line of a row may be blank.
        if (t.Field(line.number).AsInteger() != 1) {
            for (std::size_t c = line.first; c < line.first + 8; ++c)
                columns.Set(row, c, kBlank);
            continue;
        }
        const double flow = t.Field(p + "RASH").AsFloat();
        columns.Set(row, line.first, FloatToStrWidth(9, 2, FlowFrom(flow, ends.startIsFirstEnd)));
        columns.Set(row, line.first + 1, FloatToStrWidth(5, 1, t.Field(p + "SKOR").AsFloat()));
        columns.Set(row, line.first + 2, GaugeText(scheme, ends.start, line.supply));
        columns.Set(row, line.first + 3, GaugeText(scheme, ends.end, line.supply));
        columns.Set(row, line.first + 4, FloatToStrWidth(6, 2, t.Field(p + "POT").AsFloat()));
        columns.Set(row, line.first + 5, FloatToStrWidth(6, 2, t.Field(p + "POT_UD").AsFloat()));
        columns.Set(row, line.first + 6, FloatToStrWidth(6, 2, t.Field(p + "POT_MS").AsFloat()));
        columns.Set(row, line.first + 7, FloatToStrWidth(4, 2, t.Field(p + "RAZN_T").AsFloat()));
    }
}

} // namespace

ReadResult ReadWaySections(TData& data, const TStructure& scheme, const NodeSelection& way, ReportColumns& columns,
                           std::string& supplyLaying, std::string& returnLaying)
{
    // When the table does not open, the result carries the failed file name and no rows are
    // written.
    const ReadResult opened = OpenSectionsTable(data);
    if (!opened.ok())
        return opened;
    TTable& t = data.Table();
    LayingCount supply, ret;
    // The i + 1 test keeps an empty way from underflowing: with no nodes, or with one, there are
    // no sections and no rows.
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const TBranch* branch = way[i]->BranchTo(way[i + 1]);
        if (branch == nullptr)
            continue; // a way always has its branches
        // The branch's ordinal is taken as the record number in the sections table, so the fields
        // read below belong to that branch.
        data.GoToRecord(branch->ordinal);
        // Every section of the way votes for its line's laying method; MainMethod then picks one
        // text per line.
        supply.Add(t.Field("F_SPOSOB").AsString());
        ret.Add(t.Field("B_SPOSOB").AsString());
        WriteWaySection(t, scheme.scheme, *way[i], *way[i + 1], columns);
    }
    // The table is closed after reading so that the next reader can reopen it on its own file.
    t.SetActive(false);
    supplyLaying = Ansi(supply.MainMethod());
    returnLaying = Ansi(ret.MainMethod());
    return ReadResult::Success();
}

ReadResult ReadSchemeSections(TData& data, const TStructure& scheme, ReportColumns& columns)
{
    const ReadResult opened = OpenSectionsTable(data);
    if (!opened.ok())
        return opened;
    // When OrderedRecords cannot evaluate the key or the filter, it returns no records. The report
    // is then empty but still Success.
    for (std::int64_t record : OrderedRecords(data, "Naim1+Naim2", "F_Num=1.or.B_Num=1")) {
        data.GoToRecord(record);
        WriteSchemeSection(data.Table(), scheme, columns);
    }
    data.Table().SetActive(false);
    return ReadResult::Success();
}

} // namespace viewer
