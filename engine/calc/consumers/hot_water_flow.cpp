// Dispatch of a consumer's hot-water heater model by its scheme code.
#include "engine/calc/consumers/hot_water_flow.h"

#include "engine/tables/engine_messages.h"

namespace netcalc {
namespace {

constexpr float kCirculationDrop = 8.0f; // the circulation water returns 8 °C below th

} // namespace

// The hot-water models write into a local copy of the flow, and it is copied back only when the
// status is kDone or kNotSettled. On kInvalidInputs, kNoInflow or any other status, the caller's G
// keeps its old value.
bool hotWaterHeaterFlow(const HotWaterFlowInputs& in, float& G)
{
    const ConsumerRecord& pab = *in.pab;
    const std::string& code = in.hot->schemeCode;
    const ConsumerLog who{*in.log, pab.name, pab.type};
    HotWaterDemand demand;
    demand.th = in.R_T_GVS;
    demand.tc = in.R_T_HV;
    demand.Q = pab.meanHotWaterLoad;
    demand.circulation = in.hot->circulationFlow;
    demand.circulationTemperature = in.R_T_GVS - kCirculationDrop;
    const ConsumerHeaterInputs heaterInputs{
        static_cast<int16_t>(in.pass), in.pab, in.tec, in.ctp, in.G_OT, in.G_VEN, in.heatingFlag};
    float flow = G;
    int16_t status = consumer_status::kInvalidInputs;
    HotWaterHeaterRecord& record = *in.heater;
    if (code.starts_with(text_code::kHotWaterParallel.view())) {
        status = AB_PODOG1(who, heaterInputs, demand, record, flow);
    } else if (code.starts_with(text_code::kHotWaterMixed.view())) {
        status = AB_PODOG2(who, heaterInputs, demand, record, flow);
    } else {
        float tau = 0;
        // For the sequential and pre-connected schemes, the supply temperature is taken here: the
        // chart's on pass 0, the inlet's on later passes, and at least th + 10 either way. An
        // inlet without inflow ends the call with false before any model runs.
        if (!heaterSupplyTemperature(heaterInputs, demand.th, tau))
            return false;
        // The slots are copied because the models write their results into the same record the
        // geometry is read from.
        const HeaterGeometry slotA = record.slotA, slotB = record.slotB;
        // Stand-alone, the sequential scheme gets Go = 0 and to = 0, so no heating water joins
        // stage I. That also turns off PODOG2's trial of zero network flow, since tryZeroFlow is
        // Go > 0.
        if (code.starts_with(text_code::kHotWaterSequential.view()))
            status = PODOG2(who, demand, tau, 0, 0, slotA, slotB, record, flow);
        else // pre-connected: every section heats the cold water alone
            status = PODOG1(who, demand, tau, slotB, slotB.sections, 0, record, flow);
    }
    // kNotSettled still yields a flow: the flow of the last balance is taken even though the
    // temperature iteration reached its limit.
    if (status != consumer_status::kDone && status != consumer_status::kNotSettled)
        return false;
    G = flow;
    return true;
}

} // namespace netcalc
