// The consumer heat module as the driver calls it (`teplo_ab`): once the
// hydraulic solution has fixed the flows, every consumer leaves the heat
// terms of its nodes in `NODE_HEAT` and its factor φ, through its heating
// system (`OTOPL_SH`), its sequential or pre-connected hot-water scheme
// (`GVS_POSL`, `GVS_PRED`, with `GVS_ITER` for a central heating point
// that serves consumers), the marks of its open hot-water draw
// (`MARK_ITP`), or, for a generalised consumer, its fixed return.
#include "engine/calc/consumers/central_heating_point.h"
#include "engine/calc/consumers/consumer_heat.h"
#include "engine/calc/consumers/hot_water_sequential.h"
#include "engine/run/driver_steps.h"
#include "engine/run/network_arrays.h"
#include "engine/run/node_slices.h"
#include "engine/tables/engine_messages.h"

#include <cmath>

namespace netcalc {
namespace {

constexpr float kCirculationDrop = 8.0f; // °C below the supply temperature

template <typename T>
T& at(std::span<T> values, int64_t k)
{
    return values[static_cast<size_t>(k - 1)];
}

class ConsumerHeat {
public:
    explicit ConsumerHeat(RunContext& c)
        : c_(c),
          a_(c.arrays),
          NODE_HEAT_(nodeReals(c, NodeReal::NODE_HEAT)),
          NODE_Q_(nodeReals(c, NodeReal::NODE_Q)),
          G_OT_(c.pools.reals(c.layout.tableData.G_OT)),
          G_VEN_(c.pools.reals(c.layout.tableData.G_VEN)),
          SERV_NODE_(c.pools.ints(c.layout.reading.SERV_NODE))
    {
        const LiveCounts& n = c.counts;
        f_ = static_cast<int16_t>(n.npos + n.nctp + n.nzdv + n.ntk + 1);
    }

    void run();

private:
    int16_t supplyNode(int16_t k) const { return static_cast<int16_t>(2 * (f_ + k - 1) - 1); }
    ConsumerLog who(int16_t k) const { return {c_.log(), a_.pab(k).name, a_.pab(k).type}; }
    bool isType(int16_t k, std::string_view type) const { return a_.pab(k).type.starts_with(type); }
    int16_t servedCount(int16_t k) const
    {
        const ConsumerRecord& pab = a_.pab(k);
        return pab.ctpListIndex >= 1 ? a_.ctp_list(pab.ctpListIndex).servedCount : int16_t{0};
    }
    bool servesConsumers(int16_t k) const
    {
        return isType(k, text_code::kCentralHeatingPoint.view()) && servedCount(k) > 0;
    }
    bool supplyTemperature(int16_t k, float& tau) const;
    void heating(int16_t k);
    bool hotWater(int16_t k); // false ends the module for this pass
    void sequential(int16_t k, float tau, bool preconnected);
    void centralPoint(int16_t k, float tau, float Gs, bool preconnected);
    float flowToServed(int16_t k) const;
    void markOpenDraw(int16_t k, float Gs);
    void generalised(int16_t k);

    RunContext& c_;
    RunArrays& a_;
    std::span<float> NODE_HEAT_, NODE_Q_, G_OT_, G_VEN_;
    std::span<const int16_t> SERV_NODE_;
    int16_t f_ = 1;
};

bool ConsumerHeat::supplyTemperature(int16_t k, float& tau) const
{
    if (c_.loops.pass == 0) {
        tau = a_.pab(k).chartTemperatures[2];
        return true;
    }
    if (!(a_.tec(k).supplyInflow > 0.0f))
        return false;
    tau = a_.tec(k).supplyTemperature;
    return true;
}

void ConsumerHeat::heating(int16_t k)
{
    const ConsumerRecord& pab = a_.pab(k);
    if (pab.working != 1 || !(pab.heatingLoad > 0.0f) || pab.sequentialScheme || servesConsumers(k))
        return;
    HeatingRecord& infot = a_.infot(k);
    HeatingSystemInput in;
    in.T_NV = c_.common.T_NV;
    in.R_T_NV = c_.common.R_T_NV;
    in.T_VN = infot.indoorTemperature;
    in.tau = c_.loops.pass == 0 ? pab.chartTemperatures[2] : a_.tec(k).supplyTemperature;
    in.G = at(G_OT_, k);
    in.Q = pab.heatingLoad;
    in.u = infot.mixingCoefficient;
    in.t2 = pab.chartTemperatures[1];
    in.scheme = heatingSchemeOf(infot.schemeCode);
    StageResult* heaterRecord = nullptr;
    if (in.scheme == HeatingScheme::independent && infot.podotIndex >= 1) {
        HeatingHeaterRecord& podot = a_.podot(infot.podotIndex);
        in.heater = podot.geometry;
        in.Gc = podot.circuitFlow;
        in.t3 = podot.circuitSupplyTemperature;
        heaterRecord = &podot.result;
    } else {
        in.Gc = in.G;
        in.t3 = infot.radiatorSupplyTemperature;
    }
    HeatingSystemResult out;
    if (OTOPL_SH(who(k), in, out, heaterRecord) == consumer_status::kInvalidInputs)
        return;
    infot.overallFactor = out.phi;
    at(NODE_HEAT_, supplyNode(k) + 1) -= in.G * out.phi * in.T_VN * 0.001f;
}

// The water the point's supply node passes on to the objects it serves.
float ConsumerHeat::flowToServed(int16_t k) const
{
    const BranchArrays b = workingBranchArrays(c_);
    const auto flows = c_.pools.reals(c_.layout.pass.branchFlows);
    const auto compactToInitial = nodeInts(c_, NodeInt::initialOfCompact);
    const int16_t s = supplyNode(k);
    double sum = 0;
    for (int j = 1; j < c_.subscheme.regularAfterDeadEnds; ++j) {
        const auto i = static_cast<size_t>(j - 1);
        const int16_t cb = b.ends[i], ce = b.ends[static_cast<size_t>(b.capacity) + i];
        if (cb < 1 || ce < 1 || cb > c_.subscheme.compactNodes || ce > c_.subscheme.compactNodes)
            continue;
        const int16_t begin = at(compactToInitial, cb), end = at(compactToInitial, ce);
        const float G = flows[i];
        // Water leaving s: s is the end node of a positive flow or the begin node of a negative one.
        const int16_t other = (end == s && G > 0.0f) ? begin : (begin == s && G < 0.0f) ? end : int16_t{0};
        if (other == 0)
            continue;
        const int16_t object = static_cast<int16_t>((other + 1) / 2);
        if (object >= 1 && static_cast<size_t>(object) <= SERV_NODE_.size() && at(SERV_NODE_, object) == s)
            sum += std::fabs(G);
    }
    return static_cast<float>(sum);
}

void ConsumerHeat::sequential(int16_t k, float tau, bool preconnected)
{
    const ConsumerRecord& pab = a_.pab(k);
    HeatingRecord& infot = a_.infot(k);
    HotWaterRecord& hot = a_.infgvs(k);
    if (pab.heatingLoad + pab.ventilationLoad == 0.0f) {
        if (preconnected)
            c_.log().line({text::kNoWinterHeating.view(), pab.name});
        return;
    }
    HotWaterHeaterRecord& heater = a_.podgvs(hot.podgvsIndex);
    SequentialSchemeInput in;
    in.th = c_.common.R_T_GVS;
    in.tc = c_.common.R_T_HV;
    in.T_NV = c_.common.T_NV;
    in.R_T_NV = c_.common.R_T_NV;
    in.T_VN = infot.indoorTemperature;
    in.tau = tau;
    in.hotWaterLoad = pab.meanHotWaterLoad;
    in.scheme = heatingSchemeOf(infot.schemeCode);
    StageResult* heaterRecord = nullptr;
    if (pab.heatingLoad != 0.0f) {
        in.G_OT = at(G_OT_, k);
        in.heatingLoad = pab.heatingLoad;
        in.u = infot.mixingCoefficient;
        in.t2 = pab.chartTemperatures[1];
        if (in.scheme == HeatingScheme::independent && infot.podotIndex >= 1) {
            HeatingHeaterRecord& podot = a_.podot(infot.podotIndex);
            in.heatingHeater = podot.geometry;
            in.Gc = podot.circuitFlow;
            in.t3 = podot.circuitSupplyTemperature;
            heaterRecord = &podot.result;
        } else {
            in.Gc = in.G_OT;
            // The radiators' supply behind the elevator's mixing.
            if (!checkedDivide(in.u * in.t2 + pab.chartTemperatures[0], in.u + 1, in.t3)) {
                who(k).notCalculated(text::kEqualTemperatures);
                return;
            }
        }
    }
    if (pab.ventilationLoad > 0.0f) {
        in.G_VEN = at(G_VEN_, k);
        in.ventilationFactor = pab.ventilationFactor;
    }
    in.stageOne = heater.slotA;
    in.stageTwo = heater.slotB;
    in.circulation = hot.circulationFlow;
    in.circulationTemperature = tau - kCirculationDrop;
    in.preconnected = preconnected;
    SequentialSchemeResult out;
    const ConsumerLog log = who(k);
    const int16_t status = GVS_SH(log, in, out, heater, heaterRecord);
    if (status == consumer_status::kInvalidInputs)
        return;
    float& returnTerm = at(NODE_HEAT_, supplyNode(k) + 1);
    returnTerm =
        0.001f * (-(in.T_VN + out.dt) * out.phi * in.G_OT - (in.T_NV + out.dt) * in.ventilationFactor * in.G_VEN);
    returnTerm += 0.001f * (preconnected ? out.QII : out.QI + out.QII);
    infot.overallFactor = out.phi;
    hot.inletDrop = out.dt;
    logSequentialStatus(log, preconnected, status, out.tout);
}

void ConsumerHeat::centralPoint(int16_t k, float tau, float Gs, bool preconnected)
{
    const ConsumerRecord& pab = a_.pab(k);
    HotWaterRecord& hot = a_.infgvs(k);
    HotWaterHeaterRecord& heater = a_.podgvs(hot.podgvsIndex);
    CentralPointInput in;
    in.th = c_.common.R_T_GVS;
    in.tc = c_.common.R_T_HV;
    in.T_NV = c_.common.T_NV;
    in.R_T_NV = c_.common.R_T_NV;
    in.tau = tau;
    in.hotWaterLoad = pab.meanHotWaterLoad;
    in.Gs = Gs;
    in.stageOne = heater.slotA;
    in.stageTwo = heater.slotB;
    in.circulation = hot.circulationFlow;
    in.circulationTemperature = tau - kCirculationDrop;
    in.preconnected = preconnected;
    const int16_t s = supplyNode(k);
    // The served consumers that the heating step leaves to the point: those
    // with the sequential-scheme flag and a heating load.
    for (int16_t kk = 1; kk <= c_.counts.npot; ++kk) {
        const ConsumerRecord& served = a_.pab(kk);
        if (at(SERV_NODE_, f_ + kk - 1) != s || kk == k || !served.sequentialScheme || !(served.heatingLoad > 0.0f))
            continue;
        const HeatingRecord& infot = a_.infot(kk);
        ServedConsumer sc;
        sc.k = kk;
        sc.scheme = heatingSchemeOf(infot.schemeCode);
        sc.G = at(G_OT_, kk);
        sc.Q = served.heatingLoad;
        sc.u = infot.mixingCoefficient;
        sc.T_VN = infot.indoorTemperature;
        sc.t2 = served.chartTemperatures[1];
        sc.t3 = infot.radiatorSupplyTemperature;
        sc.delta = served.supplyDifferenceToServing;
        sc.G_VEN = at(G_VEN_, kk);
        sc.ventilationLoad = served.ventilationLoad;
        sc.ventilationFactor = served.ventilationFactor;
        if (sc.scheme == HeatingScheme::independent && infot.podotIndex >= 1) {
            const HeatingHeaterRecord& podot = a_.podot(infot.podotIndex);
            sc.heater = podot.geometry;
            sc.circuitFlow = podot.circuitFlow;
            sc.t3 = podot.circuitSupplyTemperature;
        }
        in.served.push_back(sc);
    }
    CentralPointResult out;
    const ConsumerLog log = who(k);
    const int16_t status = GVS_ITER(log, in, out, heater);
    if (status == consumer_status::kInvalidInputs)
        return;
    for (const ServedConsumerResult& r : out.served) {
        at(NODE_HEAT_, supplyNode(r.k) + 1) += r.nodeHeat;
        if (status == consumer_status::kNotSettled)
            continue;
        HeatingRecord& infot = a_.infot(r.k);
        infot.overallFactor = r.phi;
        if (r.heaterStored && infot.podotIndex >= 1)
            a_.podot(infot.podotIndex).result = r.heaterRecord;
    }
    if (preconnected) {
        at(NODE_HEAT_, s) += 0.001f * out.QII;
    } else {
        at(NODE_HEAT_, s) = 0.001f * out.QII;
        at(NODE_HEAT_, s + 1) = 0.001f * out.QI;
    }
    logSequentialStatus(log, preconnected, status, out.tout);
}

void ConsumerHeat::markOpenDraw(int16_t k, float Gs)
{
    const ConsumerRecord& pab = a_.pab(k);
    const HotWaterRecord& hot = a_.infgvs(k);
    if (hot.gvsoIndex < 1)
        return;
    OpenHotWaterRecord& open = a_.gvso(hot.gvsoIndex);
    if (Gs + hot.circulationFlow > (1 - open.supplyShare) * pab.hotWaterFlow) {
        open.mark = 'N';
        c_.thermal.igos[static_cast<size_t>(supplyNode(k) + 1)] = servesConsumers(k) ? static_cast<int16_t>(-k) : k;
    }
}

bool ConsumerHeat::hotWater(int16_t k)
{
    const ConsumerRecord& pab = a_.pab(k);
    if (pab.working != 1 || (pab.meanHotWaterLoad == 0.0f && pab.hotWaterFlow == 0.0f))
        return true;
    const std::string& code = a_.infgvs(k).schemeCode;
    const bool sequentialCode = code.starts_with(text_code::kHotWaterSequential.view());
    const bool preconnectedCode = code.starts_with(text_code::kHotWaterPreconnected.view());
    const bool open = code.starts_with(text_code::kHotWaterOpen.view());
    if (!sequentialCode && !preconnectedCode && !open)
        return true;
    float tau = 0;
    if (!supplyTemperature(k, tau))
        return false; // no inflow at the consumer: the module ends for this pass
    // A consumer of any type that serves nobody is its own heating point:
    // its sequential flag keeps it out of the heating step, so the scheme
    // must give it its heat here.
    float Gs = at(G_OT_, k) + at(G_VEN_, k);
    if (servesConsumers(k)) {
        Gs = flowToServed(k);
        a_.ctp_list(pab.ctpListIndex).supplyFlow = Gs;
    }
    if ((sequentialCode || preconnectedCode) && c_.reading.heatingFlag == 1 && Gs > 0.0f &&
        pab.meanHotWaterLoad != 0.0f && a_.infgvs(k).podgvsIndex >= 1) {
        if (servesConsumers(k))
            centralPoint(k, tau, Gs, preconnectedCode);
        else
            sequential(k, tau, preconnectedCode);
    } else if (open) {
        markOpenDraw(k, Gs);
    }
    return true;
}

void ConsumerHeat::generalised(int16_t k)
{
    if (a_.pab(k).working != 1)
        return;
    const auto r = static_cast<int16_t>(supplyNode(k) + 1);
    const float G = at(NODE_Q_, r);
    if (G > 0.0f)
        at(NODE_HEAT_, r) -= G * a_.pab(k).chartTemperatures[3] * 0.001f;
}

void ConsumerHeat::run()
{
    c_.thermal.igos.assign(static_cast<size_t>(c_.nodeCount) + 1, 0);
    for (int16_t k = 1; k <= c_.counts.npot; ++k)
        heating(k);
    for (int16_t k = 1; k <= c_.counts.npot; ++k)
        if (!hotWater(k))
            return;
    for (int16_t k = static_cast<int16_t>(c_.counts.npot + 1); k <= c_.counts.npot + c_.counts.nobp; ++k)
        generalised(k);
}

} // namespace

void teplo_ab(RunContext& c)
{
    ConsumerHeat(c).run();
}

} // namespace netcalc
