// The two hot-water stages of a heating point with a sequential or
// pre-connected scheme, balanced for given effectivenesses: a share of the
// network water passes stage II before the heating systems, whose mixed
// return (t_hv = (1 - a) tm + a t_ref) passes stage I. Shared by the
// individual point (`GVS_SH`) and the central point with served consumers
// (`GVS_ITER`). Flows are per group of the stage they pass.
#pragma once

namespace netcalc {

struct HotWaterStages {
    float tau = 0, tc = 0; // network supply, cold water
    float q = 0;           // tap water flow
    float circulation = 0, circulationTemperature = 0;
    float Gf = 0;                  // network flow of a stage II group
    float gII = 0;                 // of it through stage II
    float gI = 0, wI = 0, wII = 0; // stage I annulus and tubes, stage II tubes
    float bI = 0, bII = 0;         // ε · Wmin of stage I and stage II
};

struct StageTemperatures {
    float tm = 0;            // network water behind stage II (heating supply)
    float tx = 0;            // tap water behind stage I
    float tIIin = 0;         // tap and circulation water in front of stage II
    float QII1 = 0, QI1 = 0; // heat of one group of each stage
    float tout = 0;          // hot water
    float thv = 0;           // heating and ventilation return in front of stage I
    float tret = 0;          // network water behind stage I
};

// a and tref describe the heating systems' return: t_hv = (1 - a) tm + a tref.
// False when the balance is degenerate.
bool solveStages(const HotWaterStages& s, float a, float tref, StageTemperatures& out);

} // namespace netcalc
