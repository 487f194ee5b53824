// The heating-point links and the consumer flow modules as the driver calls
// them, on the arrays of the run context.
#include "engine/calc/consumers/consumer_flows.h"
#include "engine/calc/network/heating_point_links.h"
#include "engine/run/driver.h"
#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/node_slices.h"
#include "engine/run/pool_views.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/run_files.h"

namespace netcalc {
namespace {

ConsumerObjects consumerObjects(const RunContext& c)
{
    const LiveCounts& n = c.counts;
    return {static_cast<int16_t>(n.npos + n.nctp + n.nzdv + n.ntk + 1), n.npot};
}

ConsumerFlowSettings flowSettings(const RunContext& c)
{
    ConsumerFlowSettings s;
    s.pass = c.loops.pass;
    s.heatingFlag = c.reading.heatingFlag;
    s.objects = consumerObjects(c);
    s.nobp = c.counts.nobp;
    s.T_NV = c.common.T_NV;
    s.R_T_NV = c.common.R_T_NV;
    s.R_T_GVS = c.common.R_T_GVS;
    s.R_T_HV = c.common.R_T_HV;
    return s;
}

ConsumerFlowArrays flowArrays(RunContext& c)
{
    const TableDataSlices& t = c.layout.tableData;
    RunArrays& a = c.arrays;
    return {nodeReals(c, NodeReal::NODE_HEAT),
            nodeReals(c, NodeReal::NODE_Q),
            c.pools.reals(t.G_GVS),
            c.pools.reals(t.G_OT),
            c.pools.reals(t.G_VEN),
            c.pools.ints(c.layout.reading.SERV_NODE),
            a.pab.records,
            a.infgvs.records,
            a.gvso.records,
            a.ctp_list.records,
            a.tec.records,
            a.infot.records,
            a.podgvs.records,
            &c.log()};
}

void logConsumers(RunContext& c, const std::vector<int16_t>& consumers, std::string_view reason)
{
    for (int16_t k : consumers)
        c.log().line({text::kConsumerWord.view(), c.arrays.pab(k).name, reason});
}

} // namespace

void Sub_Abon(RunContext& c)
{
    touchChildsFile();
    const BranchArrays w = workingBranchArrays(c);
    const auto total = static_cast<size_t>(c.subscheme.totalAfterCutoff);
    const std::span<const int16_t> begin = half(w.ends, 0).subspan(0, total);
    const std::span<const int16_t> end = half(w.ends, 1).subspan(0, total);
    findServingNodes(c.nodeCount, begin, end, consumerObjects(c), c.pools.ints(c.layout.reading.SERV_NODE),
                     c.arrays.pab.records);
}

void Ab_POSL_SH(RunContext& c)
{
    markSequentialSchemes(consumerObjects(c), c.arrays.pab.records, c.pools.ints(c.layout.reading.SERV_NODE),
                          c.arrays.infgvs.records);
}

void rash_ab(RunContext& c)
{
    const ConsumerFlowFindings findings = computeConsumerFlows(flowSettings(c), flowArrays(c));
    logConsumers(c, findings.airHeaterWithoutSize, text::kAirHeaterWithoutSize.view());
    logConsumers(c, findings.airHeaterNotSettled, text::kAirHeaterNotSettled.view());
    logConsumers(c, findings.hotWaterHeaterPending, text::kHotWaterFlowUnknown.view());
}

void rash_obp(RunContext& c)
{
    computeGeneralConsumerFlows(flowSettings(c), flowArrays(c));
}

} // namespace netcalc
