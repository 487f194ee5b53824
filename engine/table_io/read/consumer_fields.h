// The input fields a consumer of pot and a generalised consumer of obp have alike: the name,
// ground level, inlet valve and chart name, the loads and flows of heating, ventilation and hot
// water, the hot-water scheme with its intake and circulation, and the head loss. Both readers
// locate them here and read the loads here; each keeps only the fields of its own.
#pragma once

#include "engine/table_io/read/reader_support.h"
#include "engine/tables/field_locators.h"

#include <array>

namespace netcalc {

namespace consumer_input {

enum Input {
    name,
    level,
    valve,
    chartName,
    heatingLoad,
    heatingFlow,
    maxHotWaterLoad,
    unevenness,
    hotWaterFlow,
    ventilationLoad,
    ventilationFlow,
    hotWaterScheme,
    intake,
    circulation,
    headLoss,
    kCount
};

} // namespace consumer_input

using ConsumerFields = std::array<FLD_LOC, consumer_input::kCount>;

// The fields in the order above; the first failure returns 1.
int locateConsumerFields(TableContext& context, const TableHeader& header, ConsumerFields& fields);

// The loads and flows of one consumer as its record holds them.
struct ConsumerLoads {
    float heatingLoad, heatingFlow, maxHotWater, unevenness, hotWaterFlow, ventilationLoad, ventilationFlow;
};

ConsumerLoads readConsumerLoads(const RecordFields& record, const ConsumerFields& fields);

} // namespace netcalc
