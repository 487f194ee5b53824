// The sequential ("По") and pre-connected ("Пр") hot-water schemes of a
// heating point, balanced together with its heating and ventilation
// (`GVS_SH`): a share x of the network water passes stage II before the
// heating systems; their return passes stage I (sequential scheme only).
// `GVS_POSL` and `GVS_PRED` run it for a consumer and turn the result into
// the heat terms of its nodes, its factor φ and the stage II drop.
#pragma once

#include "engine/calc/consumers/consumer_models.h"
#include "engine/calc/network/run_records.h"
#include "engine/calc/consumers/water_heater.h"

#include <cstdint>
#include <span>

namespace netcalc {

struct SequentialSchemeInput {
    float th = 0, tc = 0; // `R_T_GVS`, `R_T_HV`
    float T_NV = 0, R_T_NV = 0, T_VN = 0;
    float tau = 0;                   // network supply temperature
    float hotWaterLoad = 0;          // mean, Gcal/h
    float G_OT = 0, heatingLoad = 0; // heating flow and design load
    float u = 0, Gc = 0;             // mixing coefficient, circuit flow
    float G_VEN = 0, ventilationFactor = 0;
    float t2 = 0, t3 = 0; // design return and radiator supply temperatures
    HeaterGeometry stageOne, stageTwo, heatingHeater;
    float circulation = 0, circulationTemperature = 0;
    bool preconnected = false;
    HeatingScheme scheme = HeatingScheme::dependent;
};

struct SequentialSchemeResult {
    float QI = 0, QII = 0; // stage heats of all groups, t/h·K
    float heatingHeat = 0;
    float ventilationHeat = 0;
    float phi = 0;
    float dt = 0;            // τ - tm, the drop through stage II
    float tout = 0;          // hot water temperature reached
    float networkReturn = 0; // the point's outlet, t_ret
};

// Status 0, 1 (not settled in 50 iterations), 2 (cannot reach th), 3
// (overheated) or kInvalidInputs (logged, nothing stored). Writes the
// two-stage record and, for an independent heating system, its heater record.
int16_t GVS_SH(const ConsumerLog& who, const SequentialSchemeInput& in, SequentialSchemeResult& out,
               HotWaterHeaterRecord& record, StageResult* heatingHeaterRecord);

// The log lines of a failed balance (status 1, 2 or 3).
void logSequentialStatus(const ConsumerLog& who, bool preconnected, int16_t status, float tout);

} // namespace netcalc
