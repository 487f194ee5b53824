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

// `Q_TO_G`: completes a flow from a load (G = Q x 1000 / (t1 - t2)) or a
// load from a flow; without the heating flag both become 0. Returns false
// when t1 equals t2 and the completion would divide by it.
bool Q_TO_G(int16_t heatingFlag, float t1, float t2, float& G, float Q, float& load);

// `OBP_ZABOR`: the supply share of an open system's hot water by its
// withdrawal letter, and the completion of its mean load or flow. Returns
// false when `R_T_GVS` equals `R_T_HV` and the completion would divide by it.
bool OBP_ZABOR(char letter, float R_T_GVS, float R_T_HV, float t1, float t2, int16_t heatingFlag, float& load,
               float& flow, float& share);

} // namespace netcalc
