// Completing consumer loads and flows from each other, and the supply share
// of an open hot-water system. Every division is checked: a routine returns
// false instead of dividing by zero or overflowing a 32-bit real.
#pragma once

#include <cstdint>

namespace netcalc {

// Heat load in Gcal/h and flow in t/h are tied by the temperature drop:
// G = Q x 1000 / dT, Q = G x dT / 1000.
inline constexpr double kLoadToFlow = 1000.0;

// Completes a hot-water mean load or flow with the drop dT = `R_T_GVS` -
// `R_T_HV`: the flow when the load is not 0 and the flow is 0, else the load
// when it is 0 and the flow is above 0.
bool completeHotWater(float dT, float& load, float& flow);

} // namespace netcalc
