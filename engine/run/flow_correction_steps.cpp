// The driver's flow-correction step: `G_correct` on the run's consumer
// arrays, with the counts the driver logs. An independent heating system's
// flow is searched with the heating-system model `OTOPL_SH` of the thermal
// stage, fed as the last thermal stage left the consumer.
#include "engine/calc/consumers/consumer_heat.h"
#include "engine/calc/hydraulics/flow_correction.h"
#include "engine/run/driver_steps.h"

namespace netcalc {
namespace {

// The heat (Mcal/h) of consumer k's heating system at network flow G. Without
// a supply temperature from the thermal stage, or when the model cannot
// compute it, the heat the last thermal stage found.
float heatingSystemHeat(RunContext& c, int16_t k, float G)
{
    const ConsumerRecord& consumer = c.arrays.pab(k);
    const HeatingRecord& heating = c.arrays.infot(k);
    const float lastHeat = consumer.heatingHeat * 1000.0f;
    HeatingSystemInput in;
    in.T_NV = c.common.T_NV;
    in.R_T_NV = c.common.R_T_NV;
    in.T_VN = heating.indoorTemperature;
    in.tau = c.arrays.tec(k).supplyTemperature;
    in.G = G;
    in.Q = consumer.heatingLoad;
    in.u = heating.mixingCoefficient;
    in.Gc = G;
    in.t2 = consumer.chartTemperatures[1];
    in.t3 = heating.radiatorSupplyTemperature;
    in.scheme = heatingSchemeOf(heating.schemeCode);
    if (heating.podotIndex > 0) {
        const HeatingHeaterRecord& heater = c.arrays.podot(heating.podotIndex);
        in.Gc = heater.circuitFlow;
        in.t3 = heater.circuitSupplyTemperature;
        in.heater = heater.geometry;
    }
    if (!(in.tau > in.T_VN))
        return lastHeat;
    const ConsumerLog who{c.log(), consumer.name, consumer.type};
    HeatingSystemResult out;
    if (OTOPL_SH(who, in, out, nullptr) == consumer_status::kInvalidInputs)
        return lastHeat;
    return out.heat;
}

} // namespace

void G_correct(RunContext& c)
{
    const int16_t npot = c.counts.npot;
    const auto n = static_cast<size_t>(npot);
    RunArrays& a = c.arrays;
    const CorrectionArrays arrays{
        std::span<const ConsumerRecord>(a.pab.records).first(n),    std::span<HeatingRecord>(a.infot.records).first(n),
        std::span<const InletRecord>(a.tec.records).first(n),       a.ctp_list.records,
        std::span<const HotWaterRecord>(a.infgvs.records).first(n), c.pools.reals(c.layout.tableData.G_OT).first(n),
    };
    const HeatingSystemModel model = [&c](int16_t k, float G) { return heatingSystemHeat(c, k, G); };
    const CorrectionCounts counts = correctDesignFlows(npot, c.common.T_NV, c.common.R_T_NV, arrays, model);
    c.loops.nall = counts.nall;
    c.loops.ngood = counts.ngood;
}

} // namespace netcalc
