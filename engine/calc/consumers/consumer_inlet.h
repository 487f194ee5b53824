// What a consumer's inlet needs after a subscheme, worked out from its
// flows, heads and inputs before anything is written: the four findings
// (circulation reversal, pressure above the system's strength, emptying of
// the system, shortage of head), and in the design mode the resistance, the
// elevator of an elevator connection and the throttle orifices of each
// circuit. Both consumer writers (pot and obp) use the findings.
#pragma once

#include "engine/calc/consumers/elevators.h"

#include <cstdint>
#include <optional>
#include <string>

namespace netcalc {

struct ConsumerFindings {
    int16_t OPR_CIRK = 0;   // circulation reversal
    int16_t UNLIM_PROC = 0; // return pressure above the system's strength
    int16_t OPOR_SYS = 0;   // the system empties
    int16_t NEDOS_NAP = 0;  // shortage of head
};

// Throttle orifices wanted for one circuit: `DROSSEL`(G, H1, H2).
struct OrificeRequest {
    float G = 0, H1 = 0, H2 = 0;
};

struct ConsumerInletInputs {
    float availableHead = 0;  // dH: supply head - return head
    float returnPressure = 0; // p: return head - level
    float Go = 0, Gv = 0, Gh = 0;
    bool openHotWater = false; // hot-water scheme code begins with "О"
    float circulationFlow = 0;
    // Inputs of the record.
    float POT_OTOPL = 0, PROC_N_PR = 0, VYSOTA = 0, POT_VENT = 0, POT_GVS = 0;
    std::string SHEMA_OTOP; // code page 866
    // Calculation settings and the consumer's heating data.
    bool designMode = false;
    bool chooseStandardElevator = false;    // `PODBOR_EL` begins with "О"
    float leastNozzle = 0;                  // `D_MIN_SOP`
    float u0 = 0;                           // `KOEF_SMES`
    float chartSupply = 0, chartReturn = 0; // point-3 chart temperatures t1, t2
    float radiatorSupply = 0;               // `KT_T_P_AR`, t3
    float designHeatingFlow = 0;            // Gd, the heating flow as read
};

struct ConsumerInletPlan {
    ConsumerFindings findings;
    std::optional<float> resistance;  // written into `SOPR_AB` (design mode, Go > 0)
    std::optional<Elevator> elevator; // written when its done flag is set
    std::optional<OrificeRequest> heatingOrifices, ventilationOrifices, hotWaterOrifices;
};

// The plan of a consumer whose two nodes were both calculated.
ConsumerInletPlan planConsumerInlet(const ConsumerInletInputs& in);

// The design mixing coefficient u = (t1 - t3) / (t3 - t2) of an elevator;
// the given coefficient u0 when t3 equals t2 (no design head to divide by).
float designMixingCoefficient(float t1, float t2, float t3, float u0);

// The findings of a generalised consumer, with its own rules.
ConsumerFindings generalConsumerFindings(float availableHead, float returnPressure, float Go, float POT_OTOPL,
                                         float PROC_N_PR, float VYSOTA);

} // namespace netcalc
