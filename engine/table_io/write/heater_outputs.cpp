// Writing the heater stages of a consumer.
#include "engine/table_io/write/heater_outputs.h"

#include "engine/tables/engine_messages.h"

namespace netcalc {
namespace {

constexpr float kMcalPerGcal = 1000.0f;
// Positions of the stage values and of their fields within a stage.
constexpr size_t kHeat = 0, kNetworkFlow = 3, kHeatedInlet = 6, kHeatedOutlet = 7, kHeatedFlow = 8;
// First cell of each stage and of the passing-water pair in `PODOG_OUTLOC`.
constexpr size_t kStageOneCells = 0, kPassingTemperatureCell = 11, kPassingFlowCell = 12, kStageTwoCells = 13,
                 kStageZeroCells = 24;

// Writes one stage: the heat always, the rest only when it is above 0.
// Returns whether the stage carried heat.
bool writeStage(ByteFile& channel, int64_t position, const FLD_LOC* cells, const HeaterStageValues& values,
                int16_t groups, bool heatedInletFirst)
{
    const float n = groups;
    DBF_PUTR(channel, n * values[kHeat] / kMcalPerGcal, position, cells[kHeat]);
    if (!(values[kHeat] > 0))
        return false;
    for (size_t k = 1; k < values.size(); ++k) {
        float value = values[k];
        if (k == kNetworkFlow || k == kHeatedFlow)
            value *= n;
        size_t cell = k;
        if (!heatedInletFirst && (k == kHeatedInlet || k == kHeatedOutlet))
            cell = k == kHeatedInlet ? kHeatedOutlet : kHeatedInlet;
        DBF_PUTR(channel, value, position, cells[cell]);
    }
    return true;
}

} // namespace

void WR_PODOG12(std::string_view schemeCode, ByteFile& channel, int64_t recordPosition, const HeaterCells& cells,
                const HotWaterHeaterResults& heater)
{
    if (schemeCode.substr(0, text_code::kHotWaterSequential.view().size()) == text_code::kHotWaterSequential.view() ||
        beginsWith(schemeCode, text_code::kHotWaterTwoStageLetter.view())) {
        if (writeStage(channel, recordPosition, &cells[kStageOneCells], heater.stageOne, heater.groupsOne, true)) {
            DBF_PUTR(channel, static_cast<float>(heater.groupsOne) * heater.passingFlow, recordPosition,
                     cells[kPassingFlowCell]);
            DBF_PUTR(channel, heater.passingTemperature, recordPosition, cells[kPassingTemperatureCell]);
        }
    }
    writeStage(channel, recordPosition, &cells[kStageTwoCells], heater.stageTwo, heater.groupsTwo, true);
}

void WR_PODOG0(ByteFile& channel, int64_t recordPosition, const HeaterCells& cells, const HeaterStageValues& stage,
               int16_t groups)
{
    // The heating heater's model keeps the heated water's outlet before its
    // inlet: the seventh value goes into `T_VV_OUT_0`, the eighth into `T_VV_IN_0`.
    writeStage(channel, recordPosition, &cells[kStageZeroCells], stage, groups, false);
}

} // namespace netcalc
