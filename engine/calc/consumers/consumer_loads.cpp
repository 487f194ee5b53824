// Load and flow completion (`Q_TO_G`, the hot-water completion) and the
// open-system supply share (`OBP_ZABOR`).
#include "engine/calc/consumers/consumer_loads.h"

#include "engine/calc/elements/element_characteristics.h"
#include "engine/tables/engine_messages.h"

#include <cmath>

namespace netcalc {

bool Q_TO_G(int16_t heatingFlag, float t1, float t2, float& G, float Q, float& load)
{
    load = Q;
    if (heatingFlag == 0) {
        G = 0;
        load = 0;
        return true;
    }
    const double dT = double{t1} - double{t2};
    if (G == 0.0f && Q != 0.0f)
        return dT != 0.0 && narrowToFloat(double{Q} * kLoadToFlow / dT, G);
    if (Q == 0.0f && G != 0.0f)
        return narrowToFloat(double{G} * dT / kLoadToFlow, load);
    return true;
}

bool completeHotWater(float dT, float& load, float& flow)
{
    if (load != 0.0f && flow == 0.0f)
        return dT != 0.0f && narrowToFloat(double{load} * kLoadToFlow / double{dT}, flow);
    if (load == 0.0f && flow > 0.0f)
        return narrowToFloat(double{flow} * double{dT} / kLoadToFlow, load);
    return true;
}

bool OBP_ZABOR(char letter, float R_T_GVS, float R_T_HV, float t1, float t2, int16_t heatingFlag, float& load,
               float& flow, float& share)
{
    if (letter == text_code::kIntakeSupply.view()[0]) {
        share = 1;
    } else if (letter == text_code::kIntakeReturn.view()[0]) {
        share = 0;
    } else if (letter == text_code::kIntakeMixed.view()[0]) {
        if (heatingFlag == 0) {
            share = 1;
        } else {
            // (R_T_GVS - t2) / (t1 - t2) limited to 0 .. 1; equal chart
            // temperatures give the limit of the quotient without dividing
            // (a quotient that is not a number counts as below 0).
            const double above = double{R_T_GVS} - double{t2};
            const double drop = double{t1} - double{t2};
            const double x = drop != 0.0 ? above / drop : (above > 0.0 ? 1.0 : 0.0);
            share = static_cast<float>(x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x));
        }
    }
    return completeHotWater(R_T_GVS - R_T_HV, load, flow);
}

} // namespace netcalc
