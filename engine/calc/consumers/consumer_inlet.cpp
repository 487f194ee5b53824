// The findings and the design-mode sizing of a consumer's inlet.
#include "engine/calc/consumers/consumer_inlet.h"

#include "engine/tables/dbf_field_access.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>

namespace netcalc {
namespace {

constexpr float kEmptyingMargin = 5.0f;     // m above the building before the system empties
constexpr float kShortageTolerance = -0.1f; // m of head missing before a shortage is reported

float square(float x)
{
    return x * x;
}

// S = loss / flow^2, or 0 when there is no flow to divide by.
float resistanceOf(float loss, float flow)
{
    // E.g. a loss of 10 m at 2 t/h gives S = 2.5; a flow of 0 gives 0 instead of dividing.
    const float flow2 = square(flow);
    return flow2 > 0 ? loss / flow2 : 0.0f;
}

// The heating circuit in the design mode: its loss, and whether its excess head is throttled.
void planHeating(const ConsumerInletInputs& in, ConsumerInletPlan& plan, float& heatingLoss)
{
    const float dH = in.availableHead;
    // No heating flow, or a head that is 0, negative or not a number, leaves heatingLoss as the
    // caller set it and asks for no heating orifices.
    if (in.Go == 0 || !(dH > 0))
        return;
    const std::string& scheme = in.SHEMA_OTOP;
    bool orificeNeeded = false;
    // With u0 above 0, the design loss POT_OTOPL was taken at the mixed flow (u + 1) Gd, so the
    // resistance is found at that flow. Hs is the system's loss at the mixed actual flow (u0 + 1)
    // Go.
    if (beginsWith(scheme, text_code::kHeatingElevatorLetter.view()) && in.u0 > 0) {
        const float u = designMixingCoefficient(in.chartSupply, in.chartReturn, in.radiatorSupply, in.u0);
        const float Ss = resistanceOf(in.POT_OTOPL, (u + 1.0f) * in.designHeatingFlow);
        const float Hs = Ss * square((in.u0 + 1.0f) * in.Go);
        const Elevator e = in.chooseStandardElevator ? ELEV_VYBOR(dH, in.Go, in.u0, Ss, in.leastNozzle)
                                                     : ELEV_GORL(dH, in.Go, in.u0, Ss, Hs, in.leastNozzle);
        // secondFlag means that the head exceeds the nozzle loss for a chosen elevator, and that
        // the least nozzle was used for a sized one; either meaning asks for heating orifices.
        orificeNeeded = e.secondFlag;
        if (e.done) {
            plan.elevator = e;
            heatingLoss = e.loss;
        } else {
            heatingLoss = square(in.Go) * Ss;
        }
    } else if (beginsWith(scheme, text_code::kHeatingIndependent.view()) ||
               beginsWith(scheme, text_code::kHeatingDirect.view()) ||
               (beginsWith(scheme, text_code::kHeatingElevatorName.view()) && in.u0 == 0)) {
        const float Ss = resistanceOf(in.POT_OTOPL, in.designHeatingFlow);
        heatingLoss = square(in.Go) * Ss;
        // E.g. POT_OTOPL 4 m at Gd 20 t/h gives S = 0.01; Go 10 t/h then loses 1 m, so a head of 5
        // m leaves head to throttle.
        orificeNeeded = dH - heatingLoss > 0;
    }
    if (orificeNeeded)
        plan.heatingOrifices = OrificeRequest{in.Go, dH, heatingLoss};
}

} // namespace

float designMixingCoefficient(float t1, float t2, float t3, float u0)
{
    // E.g. t1 150, t2 70, t3 95: u = 55 / 25 = 2.2.
    if (t3 == t2)
        return u0;
    return (t1 - t3) / (t3 - t2);
}

ConsumerInletPlan planConsumerInlet(const ConsumerInletInputs& in)
{
    ConsumerInletPlan plan;
    const float dH = in.availableHead;
    const float p = in.returnPressure;
    ConsumerFindings& f = plan.findings;
    // E.g. dH 20 m at Go 10 t/h gives 0.2.
    if (in.designMode && in.Go > 0)
        plan.resistance = dH / square(in.Go);
    if (dH < 0)
        f.OPR_CIRK = 1;
    // Only a consumer with Go not 0 and a scheme that is not independent is checked. E.g. VYSOTA
    // 20 m and p 24 m report emptying, since 20 + 5 > 24.
    if (in.Go != 0 && !beginsWith(in.SHEMA_OTOP, text_code::kHeatingIndependent.view())) {
        if (p > in.PROC_N_PR)
            f.UNLIM_PROC = 1;
        if (in.VYSOTA + kEmptyingMargin > p)
            f.OPOR_SYS = 1;
    }
    const float ventilationLoss = in.Gv != 0 ? in.POT_VENT : 0.0f;
    float hotWaterLoss = in.Gh != 0 ? in.POT_GVS : 0.0f;
    float heatingLoss = 0;
    if (in.designMode) {
        planHeating(in, plan, heatingLoss);
        if (in.Gv != 0)
            plan.ventilationOrifices = OrificeRequest{in.Gv, dH, in.POT_VENT};
        if (!in.openHotWater && in.Gh != 0)
            plan.hotWaterOrifices = OrificeRequest{in.Gh, dH, in.POT_GVS};
        else if (in.openHotWater && in.circulationFlow > 0)
            plan.hotWaterOrifices = OrificeRequest{in.circulationFlow, dH, 0.0f};
        hotWaterLoss = 0; // throttled above: it no longer counts against the head
    }
    // Shortage when the head falls below the largest circuit loss by more than 0.1 m: dH 4.85
    // against 5 reports it, dH 4.95 does not.
    const float largestLoss = std::max({ventilationLoss, heatingLoss, hotWaterLoss});
    if (dH - largestLoss < kShortageTolerance)
        f.NEDOS_NAP = 1;
    return plan;
}

ConsumerFindings generalConsumerFindings(float availableHead, float returnPressure, float Go, float POT_OTOPL,
                                         float PROC_N_PR, float VYSOTA)
{
    ConsumerFindings f;
    // Unlike planConsumerInlet, only the heating loss is compared, with no tolerance and only when
    // the head is not negative. The pressure checks here do not look at the scheme.
    if (availableHead < 0)
        f.OPR_CIRK = 1;
    else if (availableHead < POT_OTOPL)
        f.NEDOS_NAP = 1;
    if (Go != 0) {
        if (returnPressure > PROC_N_PR)
            f.UNLIM_PROC = 1;
        if (VYSOTA + kEmptyingMargin > returnPressure)
            f.OPOR_SYS = 1;
    }
    return f;
}

} // namespace netcalc
