// The regulator report: for each selected pressure regulator, a supply and
// a return row when that line's regulator is set to hold a head.
#include "ReportFormat.h"
#include "ReportMessages.h"
#include "ReportReaders.h"

#include <cmath>

namespace viewer {

namespace {

// The fields of one line of a regulator record.
struct RegulatorLine {
    // Each member names the table field read for one line, so WriteLine serves supply and return
    // with one body; both records below list their fields in this member order.
    const char* mode;
    const char* type;
    const char* setHead;
    const char* controlledHead;
    const char* resistance;
    const char* throttled;
    const char* flow;
    // Converted to code page 1251 with Ansi when the row is written, like the other cell texts.
    const char* place; // UTF-8
};

const RegulatorLine kSupplyLine{"MODE_R_F", "TIP_R_F",   "PRESS_R_F", "PRESS_KT_F",
                                "POD_SOPR", "POD_POT_N", "POD_RASH",  "под."};
const RegulatorLine kReturnLine{"MODE_R_B", "TIP_R_B",   "PRESS_R_B", "PRESS_KT_B",
                                "OBR_SOPR", "OBR_POT_N", "OBR_RASH",  "обр."};

// Adds one row for one line of the current record, or nothing when the line has no controlled node
// or its mode text differs from the holding text. The table must already sit on the node's record.
void WriteLine(TTable& t, const TNode& node, const std::string& controlledNode, const RegulatorLine& line,
               ReportColumns& columns)
{
    // Built once in code page 1251, because the mode field is compared byte for byte with it.
    static const std::string holding = Ansi("Установ.");
    if (controlledNode.empty() || t.Field(line.mode).AsString() != holding)
        return;
    // The controlled head is shown above the regulator's ground level, e.g. 152.3 read at ground
    // 120.0 shows 32.3. The set head is shown as read, and the throttled head and flow as
    // magnitudes.
    const double ground = node.record.groundLevel;
    columns.AddRow({
        node.record.name,
        controlledNode,
        Ansi(line.place),
        t.Field(line.type).AsString(),
        FloatToStrPadded(6, 1, 8, t.Field(line.setHead).AsFloat()),
        FloatToStrPadded(7, 1, 8, t.Field(line.controlledHead).AsFloat() - ground),
        t.Field(line.resistance).AsString(),
        FloatToStrPadded(5, 1, 6, std::fabs(t.Field(line.throttled).AsFloat())),
        FloatToStrPadded(7, 2, 9, std::fabs(t.Field(line.flow).AsFloat())),
    });
}

} // namespace

ReadResult ReadRegulatorReport(TData& data, const NodeSelection& nodes, int& rowCount, ReportColumns& columns)
{
    // Reset first so the count is 0 on every early return.
    rowCount = 0;
    NodeSelection regulators;
    for (TNode* node : nodes) {
        if (node->record.kind == NodeKindCode::PressureRegulator)
            regulators.push_back(node);
    }
    if (regulators.empty()) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }
    const std::string file = *data.TableFileName(NodeKindCode::PressureRegulator);
    TTable& table = data.Table();
    // The table is closed before its file name changes and then reopened; if it does not become
    // active, the file name goes back as a table error.
    table.SetActive(false);
    table.fileName = file;
    table.SetActive(true);
    if (!table.Active())
        return ReadResult::CannotOpen(file);

    for (const TNode* node : regulators) {
        // Positions the table on this node's record; both WriteLine calls read from that record,
        // so this step must come first.
        data.GoToRecord(node->record.ordinal);
        WriteLine(table, *node, node->record.regulator.supplyNodeName, kSupplyLine, columns);
        WriteLine(table, *node, node->record.regulator.returnNodeName, kReturnLine, columns);
    }
    table.SetActive(false);
    rowCount = static_cast<int>(columns.RowCount());
    // Regulators that are selected but hold no head on either line get the same message as no
    // regulators at all.
    if (rowCount == 0) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }
    return ReadResult::Success();
}

} // namespace viewer
