// Characteristics of the network elements for the quadratic branch law
// (head loss = S x G x |G|): the hydraulic resistance of a pipe (`SOPR_TR`),
// the characteristic of a pump group (`NAS_HAR`), and the resistance terms of
// orifices, nominal operating points and regulators.
//
// Inputs come straight from the tables, so every routine checks what it
// divides by and whether the result fits a 32-bit real before storing it:
// a bad input gives a fault code and leaves the result untouched, never a
// NaN, an infinity or a floating-point trap. The arithmetic runs in double
// precision and the result is rounded once to a 32-bit real.
#pragma once

#include <cstdint>

namespace netcalc {

enum class ElementFault {
    None,
    NonPositiveDiameter, // a pipe's inner diameter is 0 or negative
    FrictionUndefined,   // the roughness makes the friction law divide by zero
    EqualPumpFlows,      // the two characteristic points have the same flow (squared)
    NoWorkingPump,       // the group has no working pump
    NonPositiveCapacity, // a regulator's capacity is 0 or negative
    ZeroDivisor,         // a flow or diameter that a term divides by is 0
    OutOfRange,          // the result does not fit a 32-bit real
};

// Friction factor of a pipe with no roughness (or a negative one).
inline constexpr double kSmoothPipeFriction = 0.04;
// 8 / (pi^2 g) with the units of the tables: S from mm, m and t/h.
inline constexpr double kResistanceUnitFactor = 0.6375;

// `SOPR_TR`: S of a pipe with the given laying year, calculation year
// `GOD_RAC`, initial roughness k0 (mm), sum of local resistance coefficients,
// length (m), inner diameter d (mm) and yearly roughness growth (mm/year).
ElementFault SOPR_TR(int16_t layingYear, int16_t GOD_RAC, float k0, float zeta, float length, float& S, float d,
                     float growth);

// The roughness a pipe has reached in the calculation year.
float pipeRoughness(int16_t layingYear, int16_t GOD_RAC, float k0, float growth);

// `NAS_HAR`: resistance S and zero-flow head H0 of a group of n identical
// pumps in parallel, from two points (G1, H1), (G2, H2) of one pump's
// characteristic. The group's head is H0 - S x G x |G|.
ElementFault NAS_HAR(int8_t n, float G1, float H1, float G2, float H2, float& S, float& H0);

// The resistance of a throttle orifice of diameter D (mm): 10000 / D^4.
ElementFault throttleOrificeResistance(float D, float& S);

// The resistance that gives the head loss H at the flow G: H / G^2. Used for
// measuring orifices and for the nominal point of sources and stations.
ElementFault nominalPointResistance(float H, float G, float& S);

// The resistance of a regulator with the capacity `PROPUSK`: 10 / `PROPUSK`^2.
ElementFault regulatorResistance(float PROPUSK, float& S);

// Rounds a double to a 32-bit real; false when it is not finite or too large.
bool narrowToFloat(double value, float& result);

} // namespace netcalc
