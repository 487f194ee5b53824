// The network flow a consumer draws for hot water through its heaters, when
// only its hot-water load is given: the parallel scheme by `AB_PODOG1`, the
// mixed scheme by `AB_PODOG2`, and the sequential and pre-connected schemes
// run stand-alone (in summer, or without heating and ventilation load) by
// `PODOG2` and `PODOG1`. The consumer flow module calls it.
#pragma once

#include "engine/calc/consumers/hot_water_parallel_mixed.h"

namespace netcalc {

struct HotWaterFlowInputs {
    int pass = 0;
    int16_t heatingFlag = 0;
    const ConsumerRecord* pab = nullptr;
    const HotWaterRecord* hot = nullptr;
    HotWaterHeaterRecord* heater = nullptr;
    const InletRecord* tec = nullptr;
    const CentralPointRecord* ctp = nullptr; // the consumer's `ctp_list` entry, if any
    float G_OT = 0, G_VEN = 0;
    float R_T_GVS = 0, R_T_HV = 0;
    Protocol* log = nullptr;
};

// True with the new flow G; false when the model could not run (no inflow
// from the last thermal stage, or inputs it cannot compute, logged): the
// consumer keeps the flow it had.
bool hotWaterHeaterFlow(const HotWaterFlowInputs& in, float& G);

} // namespace netcalc
