// The heating system of a consumer (`OTOPL_SH`): dependent (direct or by
// elevator), independent through a heater, or fixed heat. Given the network
// water's supply temperature τ and flow it finds the radiators' heat and the
// overall factor φ with which the network water returns at
// (1 - φ) τ + φ `T_VN`; the thermal stage needs exactly that.
#pragma once

#include "engine/calc/consumers/consumer_models.h"
#include "engine/calc/network/run_records.h"
#include "engine/calc/consumers/water_heater.h"

#include <cstdint>

namespace netcalc {

struct HeatingSystemInput {
    float T_NV = 0, R_T_NV = 0, T_VN = 0;
    float tau = 0; // network water supply temperature
    float G = 0;   // network water flow, t/h
    float Q = 0;   // design heating load, Gcal/h
    float u = 0;   // mixing coefficient
    float Gc = 0;  // circuit water flow (independent system; G otherwise)
    float t2 = 0;  // design return temperature
    float t3 = 0;  // design radiator (or circuit) supply temperature
    HeatingScheme scheme = HeatingScheme::dependent;
    HeaterGeometry heater; // independent system only
};

struct HeatingSystemResult {
    float heat = 0;          // of all groups, t/h·K (× 0.001 Gcal/h)
    float networkReturn = 0; // tnr
    float circuitSupply = 0; // tcs
    float circuitReturn = 0; // tcr
    float heaterEffectiveness = 0, systemEffectiveness = 0;
    float requiredHeat = 0, relativeHeat = 0, designTransfer = 0;
    float networkMean = 0, circuitMean = 0;
    float phi = 0;
    float heaterHeat = 0; // of one group
};

// Temperatures of a heating system fed at τ: the heater (effectiveness εh,
// smaller capacity wmin, network flow g1 and circuit flow g2 of one group)
// and the radiators (εs) balanced against the indoor temperature.
struct HeatingTemperatures {
    float circuitReturn = 0; // tcr
    float heaterHeat = 0;    // of one group
    float networkReturn = 0; // tnr
    float circuitSupply = 0; // tcs
};
bool heatingTemperatures(float epsS, float epsH, float wmin, float g1, float g2, float tau, float T_VN,
                         HeatingTemperatures& out);

// The heater's flows as the temperatures and the overall factor take them
// at every step of a model's iteration, where they stay as they are: the
// checks and the ratio g1 / g2 made of them alone are found once here.
struct HeatingFlows {
    float wmin = 0, g1 = 0, g2 = 0;
    bool flowsPositive = false; // g1 and g2 above 0
    bool allPositive = false;   // wmin, g1 and g2 above 0
    float ratio = 0;            // g1 / g2
};
HeatingFlows heatingFlowsOf(float wmin, float g1, float g2);
bool heatingTemperatures(float epsS, float epsH, const HeatingFlows& flows, float tau, float T_VN,
                         HeatingTemperatures& out);

// The radiators of a heating system with the design transfer kF0, the
// mixing coefficient u and the circuit flow Gc: what their effectiveness
// takes of them at every step of a model's iteration, the mixing term
// (u + 0.5) / (u + 1) computed once.
struct Radiators {
    float kF0 = 0, Gc = 0;
    bool mixingValid = false;
    float mixing = 0;
};
Radiators radiatorsOf(float kF0, float u, float Gc);

// Radiator effectiveness of a dependent or independent system at relative
// heat r > 0: kF = r^0.2 kF0, εs = 1 / ((u + 0.5) / (u + 1) + Gc / kF), at
// most 1. False (εs untouched) when r is not above 0 or kF is 0.
bool radiatorEffectiveness(const Radiators& radiators, float r, float& epsS);

// The overall factor φ: the network water returns at (1 - φ) τ + φ T_VN.
float overallFactor(float epsH, float epsS, float wmin, float g1, float g2);
float overallFactor(float epsH, float epsS, const HeatingFlows& flows);

// Returns 0, 1 when the iteration did not settle in 50 steps (the heat is
// then the required heat), or kInvalidInputs (logged, nothing stored). For
// an independent system the heater's stage record is written.
int16_t OTOPL_SH(const ConsumerLog& who, const HeatingSystemInput& in, HeatingSystemResult& out,
                 StageResult* heaterRecord);

} // namespace netcalc
