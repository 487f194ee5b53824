// CTP_PODOG and AB_CTP.
#include "engine/calc/consumers/air_heater.h"

#include "engine/tables/dbf_field_access.h"
#include "engine/tables/engine_messages.h"

#include <cmath>

namespace netcalc {
namespace {

constexpr float kAirTolerance = 0.1f; // degrees the outlet air may lie off the indoor temperature
constexpr float kLoadToFlow = 1000.0f;
constexpr int kThrottleStepLimit = 200; // the throttling settles in far fewer steps

float effectiveness(float W, float kF, float Wa)
{
    const float epsilon = 1.0f / (W / kF + 0.5f * W / Wa + 0.5f);
    return std::fmin(epsilon, 1.0f);
}

} // namespace

bool airHeaterRateable(float t1, float t2, float designOutdoor, float indoor)
{
    return t1 != t2 && indoor != designOutdoor && (t1 + t2) / 2 != (indoor + designOutdoor) / 2;
}

AirHeaterResult CTP_PODOG(float t1, float t2, float designOutdoor, float indoor, float tau, float outdoor, float Q)
{
    const float Ww = Q * kLoadToFlow / (t1 - t2);
    const float Wa = Q * kLoadToFlow / (indoor - designOutdoor);
    const float delta = (t1 + t2) / 2 - (indoor + designOutdoor) / 2;
    const float kF0 = Q * kLoadToFlow / delta;
    const float A = kF0 / (std::sqrt(Wa) * std::pow(Ww, 0.15f));

    AirHeaterResult r;
    r.epsilon = effectiveness(Ww, kF0, Wa);
    r.q = (tau - outdoor) * r.epsilon * Ww;
    r.G = Ww;
    float airOut = r.q / Wa + outdoor;
    if (!(airOut - indoor > kAirTolerance))
        return r;

    float share = 0.9f, step = 0.1f;
    float G = share * Ww;
    float previous = 0;
    for (int n = 1;; ++n) {
        const float kF = std::pow(G, 0.15f) * std::sqrt(Wa) * A;
        r.epsilon = effectiveness(G, kF, Wa);
        r.q = (tau - outdoor) * r.epsilon * G;
        airOut = r.q / Wa + outdoor;
        const float e = airOut - indoor;
        r.G = G;
        if (std::fabs(e) <= kAirTolerance)
            break;
        if (n >= kThrottleStepLimit) {
            r.settled = false;
            break;
        }
        if (n >= 2 && (e > 0) != (previous > 0))
            step /= 2;
        share += e > 0 ? -step : step;
        if (share <= 1e-6f) {
            share = (share + step) * 0.5f;
            step = share;
        }
        G = share * Ww;
        previous = e;
    }
    return r;
}

int AB_CTP(const AirHeaterCall& call, const ConsumerRecord& consumer, const InletRecord& inlet,
           const HotWaterRecord& hotWater, const HeatingRecord& heating, AirHeaterResult& result)
{
    float tau = consumer.chartTemperatures[2];
    if (call.pass > 0) {
        if (!(inlet.returnTemperature > 0))
            return -1;
        tau = inlet.supplyTemperature;
        if (beginsWith(hotWater.schemeCode, text_code::kHotWaterSequential) ||
            beginsWith(hotWater.schemeCode, text_code::kHotWaterPreconnected))
            tau -= hotWater.inletDrop;
    }
    const float t1 = consumer.chartTemperatures[0], t2 = consumer.chartTemperatures[1];
    const float indoor = heating.indoorTemperature;
    if (!airHeaterRateable(t1, t2, call.R_T_NV, indoor))
        return 1;
    result = CTP_PODOG(t1, t2, call.R_T_NV, indoor, tau, call.T_NV, call.Q);
    return 0;
}

} // namespace netcalc
