// The jumper point report, from the node records only: the heads at the
// point and the jumper's geometry always; its flow, speed, loss and
// temperature difference only while its valve is open.
#include "ReportFormat.h"
#include "ReportMessages.h"
#include "ReportReaders.h"

namespace viewer {

ReadResult ReadJumperReport(const NodeSelection& nodes, ReportColumns& columns)
{
    bool any = false;
    for (const TNode* node : nodes) {
        const NodeRecord& r = node->record;
        if (r.kind != NodeKindCode::JumperPoint)
            continue;
        any = true;
        const JumperValues& j = r.jumper;
        const bool open = j.valveOpen;
        columns.AddRow({
            r.name,
            FloatToStrPadded(5, 2, 6, static_cast<double>(r.supplyHead) - r.groundLevel),
            FloatToStrPadded(5, 2, 6, static_cast<double>(r.returnHead) - r.groundLevel),
            FloatToStrPadded(5, 1, 6, j.length),
            std::to_string(j.diameter),
            FloatToStrPadded(3, 2, 5, j.resistanceSum),
            open ? FloatToStrPadded(5, 3, 9, j.flow) : kBlank,
            open ? FloatToStrPadded(3, 1, 5, j.speed) : kBlank,
            open ? FloatToStrPadded(3, 2, 5, static_cast<double>(r.supplyHead) - r.returnHead) : kBlank,
            open ? FloatToStrPadded(5, 2, 6, static_cast<double>(r.supplyTemperature) - r.returnTemperature) : kBlank,
        });
    }
    if (!any) {
        ShowReportInformation(kNoObjectsOfGivenKind);
        return ReadResult::Nothing();
    }
    return ReadResult::Success();
}

} // namespace viewer
