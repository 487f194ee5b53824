// The pump report: the working pump groups of the selected heat source,
// pump points, mixing stations and booster stations. Rows come group by
// group (source, pump points, mixing stations, boosters), each in the
// selection's order; a booster gives a supply and a return row.
#include "ReportFormat.h"
#include "ReportMessages.h"
#include "ReportReaders.h"

#include <cmath>
#include <optional>

namespace viewer {

namespace {

constexpr std::size_t kTotalColumn = 15;

bool HasKind(const TNode* node, NodeKindCode kind)
{
    return node->record.kind == kind;
}

// Writes pump groups first..first + 2 into columns 3 to 14 of a row and the
// row's total flow into column 15. A group without working pumps stays
// empty; without an open table every group does.
void WritePumpGroups(TTable* table, int first, std::size_t row, ReportColumns& columns)
{
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string g = std::to_string(first + i);
        const std::size_t c = 3 + 4 * static_cast<std::size_t>(i);
        const std::int32_t pumps = table != nullptr ? table->Field("X" + g + "_KOL_R").AsInteger() : 0;
        if (pumps < 1)
            continue;
        const double flow = std::fabs(static_cast<double>(table->Field("SUM_RASH_" + g).AsFloat()));
        const double head = table->Field("FACT_NAP_" + g).AsFloat();
        columns.Set(row, c, std::to_string(pumps));
        columns.Set(row, c + 1, FloatToStrPadded(5, 2, 9, flow));
        columns.Set(row, c + 2, FloatToStrPadded(4, 2, 9, flow / pumps));
        columns.Set(row, c + 3, FloatToStrPadded(4, 2, 6, head));
        total += flow;
    }
    columns.Set(row, kTotalColumn, FloatToStrPadded(3, 2, 9, total));
}

// Opens a group's table; nullptr when it does not open or the kind has none
// (the rows are then written with empty pump groups).
TTable* OpenGroupTable(TData& data, NodeKindCode kind)
{
    TTable& table = data.Table();
    table.SetActive(false);
    const std::optional<std::string> file = data.TableFileName(kind);
    if (!file)
        return nullptr;
    table.fileName = *file;
    table.SetActive(true);
    return table.Active() ? &table : nullptr;
}

// The heat source whose pumps are reported: the last one of the selection
// that is not marked as standing by ("У..." in SP_INF).
TNode* ReportedSource(TData& data, const NodeSelection& nodes)
{
    const std::string standby = Ansi("У");
    TTable* table = OpenGroupTable(data, NodeKindCode::HeatSource);
    TNode* chosen = nullptr;
    for (TNode* node : nodes) {
        if (!HasKind(node, NodeKindCode::HeatSource))
            continue;
        std::string info;
        if (table != nullptr) {
            data.GoToRecord(node->record.ordinal);
            info = table->Field("SP_INF").AsString();
        }
        if (info.rfind(standby, 0) != 0)
            chosen = node;
    }
    data.Table().SetActive(false);
    return chosen;
}

} // namespace

ReadResult ReadPumpReport(TData& data, const NodeSelection& nodes, int& rowCount, ReportColumns& columns)
{
    rowCount = 0;
    TNode* source = ReportedSource(data, nodes);
    NodeSelection pumpPoints, mixingStations, boosters;
    for (TNode* node : nodes) {
        const NodeRecord& r = node->record;
        // Pump points carry no pump flag: no table of theirs is read.
        if (r.kind == NodeKindCode::MixingStation && r.mixing.pumpsRunning)
            mixingStations.push_back(node);
        if (r.kind == NodeKindCode::BoosterStation && (r.booster.supplyPumpsRunning || r.booster.returnPumpsRunning)) {
            boosters.push_back(node);
        }
    }
    if (source == nullptr && pumpPoints.empty() && mixingStations.empty() && boosters.empty()) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }

    // Source, pump points and mixing stations: one row each, groups 1 to 3.
    struct Group {
        NodeKindCode kind;
        NodeSelection nodes;
    };
    const Group plainGroups[] = {
        {NodeKindCode::HeatSource, source != nullptr ? NodeSelection{source} : NodeSelection{}},
        {NodeKindCode::PumpPoint, pumpPoints},
        {NodeKindCode::MixingStation, mixingStations},
    };
    for (const Group& group : plainGroups) {
        if (group.nodes.empty())
            continue;
        TTable* table = OpenGroupTable(data, group.kind);
        for (const TNode* node : group.nodes) {
            if (table != nullptr)
                data.GoToRecord(node->record.ordinal);
            const std::size_t row = columns.StartRow();
            columns.Set(row, 0, node->record.name);
            WritePumpGroups(table, 1, row, columns);
        }
    }

    if (!boosters.empty()) {
        TTable* table = OpenGroupTable(data, NodeKindCode::BoosterStation);
        const std::string supply = Ansi("под.");
        const std::string ret = Ansi("обр.");
        for (const TNode* node : boosters) {
            const BoosterValues& b = node->record.booster;
            if (table != nullptr)
                data.GoToRecord(node->record.ordinal);
            if (b.supplyPumpsRunning) {
                const std::size_t row = columns.StartRow();
                columns.Set(row, 0, node->record.name);
                columns.Set(row, 1, b.supplyNodeName);
                columns.Set(row, 2, supply);
                WritePumpGroups(table, 1, row, columns);
            }
            if (b.returnPumpsRunning) {
                const std::size_t row = columns.StartRow();
                columns.Set(row, 1, b.returnNodeName);
                columns.Set(row, 2, ret);
                WritePumpGroups(table, 4, row, columns);
            }
        }
    }
    data.Table().SetActive(false);
    rowCount = static_cast<int>(columns.RowCount());
    return ReadResult::Success();
}

} // namespace viewer
