// Pipe resistance, pump group characteristic and the resistance terms of
// orifices, nominal points and regulators.
#include "engine/calc/elements/element_characteristics.h"

#include <cfloat>
#include <cmath>

namespace netcalc {

// Refuses NaN, infinities and magnitudes a float cannot hold, leaving result untouched. Every
// OutOfRange fault below comes from here.
bool narrowToFloat(double value, float& result)
{
    if (!std::isfinite(value) || std::fabs(value) > double{FLT_MAX})
        return false;
    result = static_cast<float>(value);
    return true;
}

float pipeRoughness(int16_t layingYear, int16_t GOD_RAC, float k0, float growth)
{
    // Roughness grows linearly with the pipe's age. A calculation year before the laying year
    // gives less than k0.
    const double years = static_cast<double>(GOD_RAC) - static_cast<double>(layingYear);
    return static_cast<float>(years * double{growth} + double{k0});
}

ElementFault SOPR_TR(int16_t layingYear, int16_t GOD_RAC, float k0, float zeta, float length, float& S, float d,
                     float growth)
{
    if (!(d > 0.0f))
        return ElementFault::NonPositiveDiameter;
    const double k = pipeRoughness(layingYear, GOD_RAC, k0, growth);
    double lambda = kSmoothPipeFriction;
    // A roughness of 0 or below keeps kSmoothPipeFriction. Otherwise, for example, d = 100 and k =
    // 1 give root = 5.14 and λ ≈ 0.0379.
    if (k > 0.0) {
        const double root = 1.14 + 2.0 * std::log10(double{d} / k);
        if (root == 0.0)
            return ElementFault::FrictionUndefined;
        lambda = 1.0 / (root * root);
    }
    const double diameterMetres = 0.001 * double{d};
    const double diameterDecimetres = 0.1 * double{d};
    // The friction term λL/d uses d in metres and adds the local losses ζ, and the sum is divided
    // by d⁴ with d in dm.
    const double value = (lambda * double{length} / diameterMetres + double{zeta}) * kResistanceUnitFactor /
                         std::pow(diameterDecimetres, 4);
    return narrowToFloat(value, S) ? ElementFault::None : ElementFault::OutOfRange;
}

ElementFault NAS_HAR(int8_t n, float G1, float H1, float G2, float H2, float& S, float& H0)
{
    if (n == 0)
        return ElementFault::NoWorkingPump;
    const double flowSquares = double{G2} * G2 - double{G1} * G1;
    if (flowSquares == 0.0)
        return ElementFault::EqualPumpFlows;
    // Fitted through two points of H = H0 - sG². Example: (100, 50) and (200, 40) give s = 10 /
    // 30000 ≈ 3.33e-4 and H0 ≈ 53.33.
    const double onePump = (double{H1} - double{H2}) / flowSquares;
    const double zeroFlowHead = double{H1} + onePump * G1 * G1;
    const double pumps = static_cast<double>(n);
    // n equal pumps each carry G/n, so the group's s is s/n² while H0 stays the same. With the
    // example above, n = 2 gives about 8.33e-5.
    const double group = onePump / (pumps * pumps);
    float groupS = 0, groupH0 = 0;
    if (!narrowToFloat(group, groupS) || !narrowToFloat(zeroFlowHead, groupH0))
        return ElementFault::OutOfRange;
    S = groupS;
    H0 = groupH0;
    return ElementFault::None;
}

ElementFault throttleOrificeResistance(float D, float& S)
{
    // Only an exact zero is refused. A D so small that D⁴ underflows makes the quotient infinite,
    // and that is reported as OutOfRange.
    if (D == 0.0f)
        return ElementFault::ZeroDivisor;
    return narrowToFloat(10000.0 / std::pow(double{D}, 4), S) ? ElementFault::None : ElementFault::OutOfRange;
}

ElementFault nominalPointResistance(float H, float G, float& S)
{
    if (G == 0.0f)
        return ElementFault::ZeroDivisor;
    return narrowToFloat(double{H} / (double{G} * G), S) ? ElementFault::None : ElementFault::OutOfRange;
}

ElementFault regulatorResistance(float PROPUSK, float& S)
{
    if (!(PROPUSK > 0.0f))
        return ElementFault::NonPositiveCapacity;
    return narrowToFloat(10.0 / (double{PROPUSK} * PROPUSK), S) ? ElementFault::None : ElementFault::OutOfRange;
}

} // namespace netcalc
