// The ventilation air heater of a consumer: rated from the design data and
// run at the current outdoor temperature; when it would overheat the air,
// the water flow is throttled until the air leaves at the indoor temperature
// (`CTP_PODOG`). `AB_CTP` gathers the consumer's inputs.
#pragma once

#include "engine/calc/network/run_records.h"

#include <cstdint>

namespace netcalc {

struct AirHeaterResult {
    float G = 0;       // water flow, t/h
    float epsilon = 0; // effectiveness
    float q = 0;       // heat
    bool settled = true;
};

// t1, t2 design water temperatures; designOutdoor `R_T_NV`; indoor `T_VN`;
// tau the supply water temperature; outdoor `T_NV`; load Q in Gcal/h.
AirHeaterResult CTP_PODOG(float t1, float t2, float designOutdoor, float indoor, float tau, float outdoor, float Q);

struct AirHeaterCall {
    int pass = 0;
    float T_NV = 0, R_T_NV = 0;
    float Q = 0; // the consumer's ventilation load
};

// Whether the design data give the heater a size: no design difference
// (water, air, or water against air) may be 0.
bool airHeaterRateable(float t1, float t2, float designOutdoor, float indoor);

// Status 0 with the result, or -1 (nothing computed) in a pass after 0 when
// the consumer has no thermal result yet, or 1 (nothing computed) when the
// design data give the heater no size.
int AB_CTP(const AirHeaterCall& call, const ConsumerRecord& consumer, const InletRecord& inlet,
           const HotWaterRecord& hotWater, const HeatingRecord& heating, AirHeaterResult& result);

} // namespace netcalc
