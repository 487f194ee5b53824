// Heater results of a consumer copied into its pot record: the two
// hot-water heater stages (`WR_PODOG12`) and the heater of an independent
// heating connection (`WR_PODOG0`). Heat goes out in Gcal/h and the heat and
// the two flows of one group are multiplied by the number of parallel groups.
#pragma once

#include "engine/tables/dbf_field_access.h"
#include "engine/tables/table_context.h"

#include <array>
#include <string_view>

namespace netcalc {

// One stage's eleven values as the heater models store them (one group).
using HeaterStageValues = std::array<float, 11>;

struct HotWaterHeaterResults {
    HeaterStageValues stageOne{};
    HeaterStageValues stageTwo{};
    float passingTemperature = 0; // `T_OUT_OV`
    float passingFlow = 0;        // `R_OUT_OV`, one group
    int16_t groupsOne = 0;        // `NGR` of the first heater slot
    int16_t groupsTwo = 0;        // of the second slot
};

using HeaterCells = std::array<FLD_LOC, kHeaterOutputCount>;

// `schemeCode`: the consumer's two-letter hot-water scheme code.
void WR_PODOG12(std::string_view schemeCode, ByteFile& channel, int64_t recordPosition, const HeaterCells& cells,
                const HotWaterHeaterResults& heater);
void WR_PODOG0(ByteFile& channel, int64_t recordPosition, const HeaterCells& cells, const HeaterStageValues& stage,
               int16_t groups);

} // namespace netcalc
