// Results of the pipe sections (uch), supply pipe first, then return pipe:
// whether the pipe was calculated, its flow, speed, temperature drop, total
// head loss and the split of that loss into orifice, local-resistance and
// specific friction parts (`WRITE_UCH`).
#pragma once

#include "engine/table_io/write/subscheme_results.h"
#include "engine/tables/table_context.h"

namespace netcalc {

struct PipeResult {
    float speed = 0, temperatureDrop = 0, loss = 0, orificeLoss = 0, localLoss = 0, specificLoss = 0;
};

// The results of one calculated pipe element; `inletTemperature` is the
// temperature of the node the water enters it at.
PipeResult pipeResult(const ElementResult& pipe, const PipeInputs& inputs, double inletTemperature,
                      const CommonData& common);

int writeSectionResults(TableContext& context, SubschemeResults& results);

} // namespace netcalc
