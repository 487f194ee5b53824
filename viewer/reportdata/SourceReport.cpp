// The heat source report: one row per source of the selection. Heads are
// gauge heads (above the ground), also in kgf/cm2; the losses are measured
// against the lowest supply head and the highest return head met at any
// plain point, consumer or jumper point of the scheme.
#include "ReportFormat.h"
#include "ReportMessages.h"
#include "ReportReaders.h"

#include <algorithm>

namespace viewer {

namespace {

// Metres of water per kgf/cm2.
constexpr double kMetresPerAtmosphere = 9.81;

bool IsSource(const TNode* node)
{
    return node->record.kind == NodeKindCode::HeatSource || node->record.kind == NodeKindCode::PumpPoint;
}

bool CountsForLosses(const TNode* node)
{
    switch (node->record.kind) {
    case NodeKindCode::PlainPoint:
    case NodeKindCode::GeneralConsumer:
    case NodeKindCode::Consumer:
    case NodeKindCode::JumperPoint:
        return true;
    default:
        return false;
    }
}

} // namespace

ReadResult ReadSourceReport(const TStructure& scheme, const NodeSelection& nodes, ReportColumns& columns)
{
    std::vector<const TNode*> sources;
    for (const TNode* node : nodes) {
        if (IsSource(node))
            sources.push_back(node);
    }
    if (sources.empty()) {
        ShowReportInformation(kNoObjectsOfThisKind);
        return ReadResult::Nothing();
    }

    // The starting values stand above and below any real head.
    double lowestSupply = 5555;
    double highestReturn = 0;
    for (const TNode* node : scheme.Items()) {
        if (!CountsForLosses(node))
            continue;
        lowestSupply = std::min<double>(lowestSupply, node->record.supplyHead);
        highestReturn = std::max<double>(highestReturn, node->record.returnHead);
    }

    const std::string mainSource = Ansi("Основ.");
    for (const TNode* node : sources) {
        const NodeRecord& r = node->record;
        const HeatSourceValues& s = r.source;
        const bool main = s.sourceKind == mainSource;
        const double supplyGauge = static_cast<double>(r.supplyHead) - r.groundLevel;
        const double returnGauge = static_cast<double>(r.returnHead) - r.groundLevel;
        columns.AddRow({
            r.name,
            s.chartName,
            FloatToStrPadded(4, 1, 6, supplyGauge),
            FloatToStrPadded(4, 1, 6, supplyGauge / kMetresPerAtmosphere),
            FloatToStrPadded(4, 1, 6, r.supplyHead - lowestSupply),
            main ? FloatToStrPadded(4, 2, 9, s.totalFlow) : std::string(),
            FloatToStrPadded(2, 1, 6, r.supplyTemperature),
            FloatToStrPadded(4, 1, 6, returnGauge),
            FloatToStrPadded(4, 1, 6, returnGauge / kMetresPerAtmosphere),
            FloatToStrPadded(4, 1, 6, highestReturn - r.returnHead),
            // RASH_WATER exceeds the make-up flow by one; the return flow
            // is the supply flow less the make-up water.
            main ? FloatToStrPadded(4, 2, 9, s.totalFlow - s.makeUpFlow + 1) : std::string(),
            FloatToStrPadded(2, 1, 6, r.returnTemperature),
            main ? FloatToStrPadded(4, 2, 9, s.makeUpFlow - 1) : std::string(),
            main ? FloatToStrPadded(4, 1, 6, s.makeUpTemperature) : std::string(),
            FloatToStrPadded(7, 3, 10, s.heatOutput),
        });
    }
    return ReadResult::Success();
}

} // namespace viewer
