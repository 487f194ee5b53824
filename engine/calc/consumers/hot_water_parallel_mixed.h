// Hot-water heaters that find the network flow a consumer draws for hot
// water: the one-stage heater `PODOG1` (parallel scheme "Па", and the
// pre-connected scheme run stand-alone) and the two-stage heater `PODOG2`
// (mixed scheme "См", and the sequential scheme run stand-alone), with the
// wrappers `AB_PODOG1` and `AB_PODOG2` that take their inputs from the
// consumer records. Flows inside the models are per group of parallel
// heaters; G is the consumer's total.
#pragma once

#include "engine/calc/consumers/consumer_models.h"
#include "engine/calc/network/run_records.h"
#include "engine/calc/consumers/water_heater.h"

#include <cstdint>

namespace netcalc {

// Temperatures and load of the hot water: th `R_T_GVS`, tc `R_T_HV`, the
// mean load Q in Gcal/h, the circulation flow c and its temperature tcr.
struct HotWaterDemand {
    float th = 0, tc = 0;
    float Q = 0;
    float circulation = 0, circulationTemperature = 0;
};

// One-stage heater of slot B with N1 sections heating tap water alone and
// N2 with the circulation water; τ is the network water inlet temperature.
// Stores the part-2 result into the record's stage II. Returns the status
// (0, 1 not settled, kInvalidInputs), G the network flow.
int16_t PODOG1(const ConsumerLog& who, const HotWaterDemand& demand, float tau, const HeaterGeometry& slot, int16_t N1,
               int16_t N2, HotWaterHeaterRecord& record, float& G);

// Two-stage heater: slot A is stage I, slot B stage II; the heating water
// (flow Go at to) joins the network water in front of stage I.
int16_t PODOG2(const ConsumerLog& who, const HotWaterDemand& demand, float tau, float to, float Go,
               const HeaterGeometry& slotA, const HeaterGeometry& slotB, HotWaterHeaterRecord& record, float& G);

// What the wrappers read of the consumer and the run.
struct ConsumerHeaterInputs {
    int16_t pass = 0;
    const ConsumerRecord* pab = nullptr;
    const InletRecord* tec = nullptr;
    const CentralPointRecord* ctp = nullptr; // its `ctp_list` entry, or none
    float G_OT = 0, G_VEN = 0;               // the consumer's flows of the last pass
    int16_t heatingFlag = 0;
};

// The supply temperature of a hot-water model: the chart's in pass 0, the
// last thermal stage's later (false when that has no inflow), at least th + 10.
bool heaterSupplyTemperature(const ConsumerHeaterInputs& in, float th, float& tau);

// Parallel scheme: status −1 without a valid inlet entry, else `PODOG1`'s.
int16_t AB_PODOG1(const ConsumerLog& who, const ConsumerHeaterInputs& in, const HotWaterDemand& demand,
                  HotWaterHeaterRecord& record, float& G);

// Mixed scheme: status −1 without a valid inlet entry, else `PODOG2`'s.
int16_t AB_PODOG2(const ConsumerLog& who, const ConsumerHeaterInputs& in, const HotWaterDemand& demand,
                  HotWaterHeaterRecord& record, float& G);

} // namespace netcalc
