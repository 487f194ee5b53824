// The driver's flow-correction step: `G_correct` on the run's consumer
// arrays, with the counts the driver logs.
#include "flow_correction.h"
#include "module_hooks.h"

namespace netcalc {

void G_correct(RunContext& c)
{
    const int16_t npot = c.counts.npot;
    const auto n = static_cast<size_t>(npot);
    RunArrays& a = c.arrays;
    const CorrectionArrays arrays{
        std::span<const ConsumerRecord>(a.pab.records).first(n),
        std::span<HeatingRecord>(a.infot.records).first(n),
        std::span<const InletRecord>(a.tec.records).first(n),
        a.ctp_list.records,
        std::span<const HotWaterRecord>(a.infgvs.records).first(n),
        c.pools.reals(c.layout.tableData.G_OT).first(n),
    };
    const HeatingSystemModel model = [&c](int16_t k, float G) { return heatingSystemHeat(c, k, G); };
    const CorrectionCounts counts = G_correct(npot, c.common.T_NV, c.common.R_T_NV, arrays, model);
    c.loops.nall = counts.nall;
    c.loops.ngood = counts.ngood;
}

} // namespace netcalc
