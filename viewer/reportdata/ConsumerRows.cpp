// What the consumer-side readers share (see ConsumerRows.h).
#include "ConsumerRows.h"

#include "ReportFormat.h"

namespace viewer {

// Copies the matching node pointers in selection order; an empty selection or one with no match
// gives an empty result.
NodeSelection NodesOfKind(const NodeSelection& nodes, NodeKindCode kind)
{
    NodeSelection found;
    for (TNode* node : nodes) {
        if (node->record.kind == kind)
            found.push_back(node);
    }
    return found;
}

ReadResult OpenConsumerTable(TData& data, NodeKindCode kind)
{
    // The file name comes from the data for this kind of consumer and is also the name reported if
    // opening fails.
    const std::string file = *data.TableFileName(kind);
    TTable& table = data.Table();
    // The table is deactivated before its file name changes, so the new file is the one opened
    // when it is activated again.
    table.SetActive(false);
    table.fileName = file;
    table.SetActive(true);
    // Success is judged by whether the table actually became active after reopening.
    return table.Active() ? ReadResult::Success() : ReadResult::CannotOpen(file);
}

std::string SupplyPipeDiameter(const NodeSelection& nodes, const TNode& consumer)
{
    // Walks the selection in order; the first node with a branch to the consumer decides the
    // result, and its return diameter is formatted 6 wide with no decimals.
    for (const TNode* node : nodes) {
        if (const TBranch* branch = node->BranchToName(&consumer)) {
            return Str(6, 0, branch->section.returnDiameter);
        }
    }
    return {};
}

void WriteGeneralColumns(TTable& t, const TNode& consumer, std::size_t row, ReportColumns& columns)
{
    const NodeRecord& r = consumer.record;
    // Columns 3 and 4 are heads above ground and column 5 is their difference. For example, supply
    // 60.0, return 35.5 and ground 20.0 give 40.0, 15.5 and 24.5.
    const double supply = r.supplyHead;
    const double ret = r.returnHead;
    columns.Set(row, 0, t.Field("NAIM").AsString());
    columns.Set(row, 2, t.Field("VYSOTA").AsString());
    columns.Set(row, 3, Str(6, 1, supply - r.groundLevel));
    columns.Set(row, 4, Str(6, 1, ret - r.groundLevel));
    columns.Set(row, 5, Str(6, 1, supply - ret));
    columns.Set(row, 6, Str(6, 1, r.supplyTemperature));
    columns.Set(row, 7, Str(6, 1, r.returnTemperature));
}

std::optional<double> OutdoorScale(double indoorTemperature, const SchemeValues& scheme)
{
    // Example: indoor 18, design outdoor -26 and current outdoor -10 give (18 + 10) / (18 + 26) =
    // 28 / 44 ≈ 0.64.
    const double divisor = indoorTemperature - scheme.designOutdoorTemperature;
    if (divisor == 0)
        return std::nullopt;
    return (indoorTemperature - scheme.outdoorTemperature) / divisor;
}

std::string HotWaterLoad(TTable& t, int width, int decimals)
{
    const double unevenness = t.Field("KOEF_NERAV").AsFloat();
    // A zero unevenness factor returns the blank cell instead of dividing by zero.
    if (unevenness == 0)
        return kBlank;
    return Str(width, decimals, t.Field("MAX_N_GVS").AsFloat() / unevenness);
}

} // namespace viewer
