// Chart interpolation `TEMP_GRAF`.
#include "engine/calc/elements/temperature_chart.h"

namespace netcalc {
namespace {

// The value at t on the line through (t0, v0) and (t1, v1), with t0 > t1
// and t between them, so the result lies between v0 and v1 (worked out in
// double precision, it cannot overflow on the way).
float between(float t0, float v0, float t1, float v1, float t)
{
    const double share = (double{t} - t0) / (double{t1} - t0);
    return static_cast<float>(v0 + (double{v1} - v0) * share);
}

} // namespace

void TEMP_GRAF(const TemperatureChart& chart, float t, float& supply, float& ret)
{
    const auto& out = chart.outdoor;
    if (t > out[0]) {
        supply = chart.supply[0];
        ret = chart.ret[1];
        return;
    }
    if (t <= out[2]) {
        supply = chart.supply[2];
        ret = chart.ret[2];
        return;
    }
    // out[0] >= t > out[2]: the first point below t is the second or the
    // third, and the point before it is at or above t, so the outdoor
    // temperatures of the pair differ.
    const int j = out[1] < t ? 1 : 2;
    supply = between(out[j - 1], chart.supply[j - 1], out[j], chart.supply[j], t);
    ret = between(out[j - 1], chart.ret[j - 1], out[j], chart.ret[j], t);
}

} // namespace netcalc
