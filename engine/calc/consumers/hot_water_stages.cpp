// The balance of the two hot-water stages of a heating point.
#include "engine/calc/consumers/hot_water_stages.h"

#include <cmath>

namespace netcalc {

bool solveStages(const HotWaterStages& s, float a, float tref, StageTemperatures& out)
{
    const float tapShare = s.q / (s.q + s.circulation);
    const float circulated = s.circulation / (s.q + s.circulation) * s.circulationTemperature;
    if (s.gII > 0.0f) {
        // Mixing behind stage II and stage I, linear in tm and tx.
        const float c1 = (s.Gf - s.bII) * s.tau + s.bII * circulated;
        const float c2 = s.bI * (s.tc - a * tref) - s.wI * s.tc;
        const float det = -s.Gf * s.wI + s.bII * tapShare * s.bI * (1 - a);
        if (!(std::fabs(det) > 0.0f))
            return false;
        // Without stage I (pre-connected) the tap water enters stage II cold.
        out.tx = s.bI > 0.0f ? (s.Gf * c2 - s.bI * (1 - a) * c1) / det : s.tc;
        out.tIIin = circulated + tapShare * out.tx;
        out.QII1 = s.bII * (s.tau - out.tIIin);
        out.QI1 = s.wI * (out.tx - s.tc);
        out.tm = s.tau - out.QII1 / s.Gf;
        out.tout = out.tIIin + out.QII1 / s.wII;
        out.thv = (1 - a) * out.tm + a * tref;
    } else {
        out.tm = s.tau;
        out.QII1 = 0;
        out.thv = (1 - a) * s.tau + a * tref;
        out.QI1 = (out.thv - s.tc) * s.bI;
        out.tx = s.tc + out.QI1 / s.wI;
        out.tIIin = circulated + tapShare * out.tx;
        out.tout = out.tIIin;
    }
    out.tret = out.thv - out.QI1 / s.gI;
    return std::isfinite(out.tout) && std::isfinite(out.tret) && std::isfinite(out.tm);
}

} // namespace netcalc
