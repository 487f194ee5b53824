// A central heating point ("ЦТП") with a sequential or pre-connected
// hot-water scheme and consumers behind it (`GVS_ITER`): its stage II heater
// cools the supply water before it leaves the point, its stage I heater
// (sequential scheme) takes heat from the mixed return of the served
// consumers, and all their heating systems are balanced together with the
// heaters. `NEZAV_PODOG`'s part is in the result: every served consumer's φ,
// its node heat term and, for an independent system, its heater record.
#pragma once

#include "engine/calc/consumers/consumer_models.h"
#include "engine/calc/network/run_records.h"
#include "engine/calc/consumers/water_heater.h"

#include <cstdint>
#include <vector>

namespace netcalc {

// A served consumer with a heating load.
struct ServedConsumer {
    int16_t k = 0; // consumer index
    HeatingScheme scheme = HeatingScheme::dependent;
    float G = 0; // `G_OT`
    float Q = 0; // heating load, Gcal/h
    float u = 0, T_VN = 0;
    float t2 = 0;    // design return temperature
    float t3 = 0;    // radiator, or circuit (independent), design supply temperature
    float delta = 0; // supply temperature drop from the point to the consumer
    float G_VEN = 0, ventilationLoad = 0, ventilationFactor = 0;
    HeaterGeometry heater; // independent system only
    float circuitFlow = 0; // independent system only
};

struct ServedConsumerResult {
    int16_t k = 0;
    float phi = 0;
    float nodeHeat = 0;      // the term added to `NODE_HEAT` of its return node
    float supply = 0;        // τ' at the consumer
    float networkReturn = 0; // tnr
    bool heaterStored = false;
    StageResult heaterRecord{};
};

struct CentralPointInput {
    float th = 0, tc = 0, T_NV = 0, R_T_NV = 0;
    float tau = 0;          // the point's supply temperature
    float hotWaterLoad = 0; // mean, Gcal/h
    float Gs = 0;           // network flow leaving the point's supply node
    HeaterGeometry stageOne, stageTwo;
    float circulation = 0, circulationTemperature = 0;
    bool preconnected = false;
    std::vector<ServedConsumer> served; // the records are the served consumers with a heating load
};

struct CentralPointResult {
    float QI = 0, QII = 0; // stage heats of all groups
    float tout = 0;
    float networkReturn = 0; // water leaving stage I
    std::vector<ServedConsumerResult> served;
};

// Status 0, 1 (not settled in 50 iterations: only the node heat terms are
// valid, with the last φ; no heater results), 2, 3 as in `GVS_SH`, or
// kInvalidInputs (logged, nothing valid). With status 0, 2 or 3 the two-stage
// record is written.
int16_t GVS_ITER(const ConsumerLog& who, const CentralPointInput& in, CentralPointResult& out,
                 HotWaterHeaterRecord& record);

} // namespace netcalc
