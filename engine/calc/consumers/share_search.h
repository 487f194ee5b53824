// The search for the share x of the network water that passes stage II of
// a heating point's hot-water heaters, shared by the individual point
// (`GVS_SH`) and the central point with served consumers (`GVS_ITER`).
// Around the scheme's temperature iteration it moves x in steps that halve
// whenever the deviation tout - th changes its sign, until the hot water is
// within 0.01 °C of th, stage II takes all the water and still falls short
// (status 2), or takes none and the water is overheated (status 3: the
// consumer then draws less of the hotter water until its temperature
// settles). The search is bounded; at the bound it is logged and the last
// balance is kept.
#pragma once

#include "engine/calc/consumers/consumer_models.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace netcalc {

inline constexpr float kHotWaterTolerance = 0.01f; // °C

// The tap flows of a scheme whose consumer draws less of hotter water (its
// `shrinkTapFlow`): q = 1000 load / (tout - tc) t/h, with the flow per group
// of stage I (q / m1) and of stage II ((q + circulation) / m2). False, with
// nothing changed, when the division fails or q is not above 0.
inline bool shrinkTapFlow(float load, float tc, float circulation, float m1, float m2, float tout, float& q, float& wI,
                          float& wII)
{
    float shrunk = 0;
    if (!checkedDivide(load * kThousand, tout - tc, shrunk) || !(shrunk > 0.0f))
        return false;
    q = shrunk;
    wI = shrunk / m1;
    wII = (shrunk + circulation) / m2;
    return true;
}

// Scheme: capacities(), startValues(), startMeans() -> bool, settle() ->
// status, tout(), x(), setShare(float), shrinkTapFlow(float) -> bool.
template <typename Scheme>
int16_t searchShare(Scheme& scheme, const ConsumerLog& who, float th, std::string_view loopName)
{
    int16_t status = consumer_status::kDone;
    float step = kSearchStep, previous = 0;
    int rounds = 0;
    for (int pass = 1;; ++pass) {
        bool overheat = false;
        float last = 0;
        for (;;) { // one pass; the overheat phase repeats it with a smaller tap flow
            if (++rounds > kSearchLimit) {
                who.boundReached(loopName, kSearchLimit);
                return status;
            }
            scheme.capacities();
            if (rounds == 1) {
                scheme.startValues();
                if (!scheme.startMeans())
                    return consumer_status::kInvalidInputs;
            }
            const int16_t settled = scheme.settle();
            if (settled != consumer_status::kDone)
                return settled;
            const float d = scheme.tout() - th;
            if (std::fabs(d) <= kHotWaterTolerance)
                return status;
            if (pass > 1 && scheme.x() >= 1.0f && scheme.tout() <= th)
                return consumer_status::kCannotReach;
            if (pass > 1 && scheme.x() == 0.0f && !overheat && d > kHotWaterTolerance) {
                status = consumer_status::kOverheated;
                overheat = true;
                last = th;
            }
            if (!overheat) {
                if (pass > 1 && d * previous < 0.0f)
                    step *= 0.5f;
                scheme.setShare(scheme.x() + (d > 0.0f ? -step : step));
                previous = d;
                break; // the next pass
            }
            if (std::fabs(scheme.tout() - last) <= kHotWaterTolerance)
                return status;
            last = scheme.tout();
            if (!scheme.shrinkTapFlow(last))
                return consumer_status::kInvalidInputs;
        }
    }
}

} // namespace netcalc
