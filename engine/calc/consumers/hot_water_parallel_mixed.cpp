// The one-stage and two-stage hot-water heaters: a temperature iteration
// inside a search for the network flow that brings the tap water to th.
#include "engine/calc/consumers/hot_water_parallel_mixed.h"

#include "engine/tables/engine_messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace netcalc {
namespace {

using Means = std::array<float, 4>;

bool settled(const Means& before, const Means& after)
{
    for (size_t i = 0; i < before.size(); ++i)
        if (std::fabs(after[i] - before[i]) > kTemperatureTolerance)
            return false;
    return true;
}

Means relaxed(const Means& before, const Means& after)
{
    Means m{};
    for (size_t i = 0; i < before.size(); ++i)
        m[i] = kRelaxation * before[i] + kRelaxation * after[i];
    return m;
}

// The search for the share x of the tap water flow that the network flow
// makes: steps of d, halved whenever the deviation changes its sign.
struct FlowSearch {
    float x = 0;
    float d = kSearchStep;
    float previous = 0;
    int round = 0;

    // Moves x against the deviation e; true when x fell to the smallest share.
    bool step(float e)
    {
        if (round > 1 && e * previous < 0.0f)
            d *= 0.5f;
        x += e > 0.0f ? -d : d;
        previous = e;
        return x <= kSmallestShare;
    }
    void recoverFromZero()
    {
        x = (x + d) * 0.5f;
        d = x;
    }
};

bool validHeater(const HeaterGeometry& heater)
{
    return heater.groups > 0 && heater.sections > 0;
}

// ---- one stage in two parts ---------------------------------------------

class OneStageHeater {
public:
    OneStageHeater(const HotWaterDemand& demand, float tau, const HeaterGeometry& slot, int16_t N1, int16_t N2,
                   float Gh)
        : d_(demand), tau_(tau), slot_(slot), slotTerms_(slot), N1_(N1), N2_(N2), Gh_(Gh), m_(slot.groups)
    {
        g1_ = Gh / m_;
        g2_ = (Gh + demand.circulation) / m_;
    }

    void setFlow(float G) { gn_ = G / m_; }
    void startEffectiveness()
    {
        eps1_ = N1_ > 0 ? kStartEffectiveness : 0.0f;
        eps2_ = N2_ > 0 ? kStartEffectiveness : 0.0f;
    }
    void holdFlows()
    {
        if (N2_ > 0)
            partTwo_ = HeaterAtFlows(slotTerms_, N2_ * slot_.sectionSurface, gn_, g2_);
        if (N1_ > 0)
            partOne_ = HeaterAtFlows(slotTerms_, N1_ * slot_.sectionSurface, gn_, g1_);
    }
    bool effectiveness(const Means& m)
    {
        if (N2_ > 0 && !partTwo_.effectiveness(m[0], m[1], eps2_))
            return false;
        return N1_ <= 0 || partOne_.effectiveness(m[2], m[3], eps1_);
    }
    // The two part balances, linear in tx and tm.
    bool balance()
    {
        const float a2 = eps2_ * capacitiesOf(gn_, g2_).wmin;
        const float a1 = eps1_ * capacitiesOf(gn_, g1_).wmin;
        const float share = Gh_ / (Gh_ + d_.circulation);
        const float circulated = d_.circulation * d_.circulationTemperature / (Gh_ + d_.circulation);
        const float b1 = (gn_ - a2) * tau_ + a2 * circulated;
        const float b2 = (g1_ - a1) * d_.tc;
        const float det = gn_ * g1_ - a2 * share * a1;
        if (!(std::fabs(det) > 0.0f))
            return false;
        tm_ = (b1 * g1_ + a2 * share * b2) / det;
        tx_ = (gn_ * b2 + a1 * b1) / det;
        t2in_ = circulated + share * tx_;
        q2_ = gn_ * (tau_ - tm_);
        q1_ = g1_ * (tx_ - d_.tc);
        tout_ = t2in_ + q2_ / g2_;
        tr_ = tm_ - q1_ / gn_;
        return std::isfinite(tout_) && std::isfinite(tr_);
    }
    Means means() const { return {(tau_ + tm_) / 2, (t2in_ + tout_) / 2, (tm_ + tr_) / 2, (d_.tc + tx_) / 2}; }
    float tout() const { return tout_; }
    float networkSpeed(const Means& m) const { return annulusSpeed(slotTerms_, gn_, m[0]); }
    // Logs the network water running too fast at the current flow.
    bool warnedTooFast(const ConsumerLog& who, const Means& m) const
    {
        return WARN_SKOR1(who.log, networkSpeed(m), who.name, tout_);
    }
    void store(const Means& m, HotWaterHeaterRecord& record) const
    {
        HeaterHydraulics h;
        PODOG_HAR(slotTerms_, gn_, g2_, m[0], m[1], N2_, slot_.lossFactor, h);
        PODOG_SAV2({q2_, tau_, tm_, gn_, h.w1, h.dH1, t2in_, tout_, g2_, h.w2, h.dH2}, record);
    }

private:
    const HotWaterDemand& d_;
    float tau_;
    const HeaterGeometry& slot_;
    HeaterTerms slotTerms_;
    HeaterAtFlows partOne_, partTwo_; // the two parts at the held flows
    int16_t N1_, N2_;
    float Gh_, m_;
    float g1_ = 0, g2_ = 0, gn_ = 0;
    float eps1_ = 0, eps2_ = 0;
    float tm_ = 0, tx_ = 0, tr_ = 0, t2in_ = 0, tout_ = 0, q1_ = 0, q2_ = 0;
};

// ---- two stages ---------------------------------------------------------

class TwoStageHeater {
public:
    TwoStageHeater(const HotWaterDemand& demand, float tau, float to, float Go, const HeaterGeometry& A,
                   const HeaterGeometry& B, float Gh)
        : d_(demand), tau_(tau), to_(to), A_(A), B_(B), termsA_(A), termsB_(B), Gh_(Gh)
    {
        goA_ = Go / A.groups;
        ghA_ = Gh / A.groups;
        gcB_ = (Gh + demand.circulation) / B.groups;
    }

    void setFlow(float G)
    {
        G_ = G;
        gnA_ = G / A_.groups;
        gnB_ = G / B_.groups;
    }
    void startEffectiveness() { epsA_ = epsB_ = kStartEffectiveness; }
    void holdFlows()
    {
        if (G_ > 0.0f)
            stageTwo_ = HeaterAtFlows(termsB_, B_.sections * B_.sectionSurface, gnB_, gcB_);
        stageOne_ = HeaterAtFlows(termsA_, A_.sections * A_.sectionSurface, gnA_ + goA_, ghA_);
    }
    bool effectiveness(const Means& m)
    {
        if (G_ > 0.0f && !stageTwo_.effectiveness(m[0], m[1], epsB_))
            return false;
        return stageOne_.effectiveness(m[2], m[3], epsA_);
    }
    bool balance()
    {
        const float share = Gh_ / (Gh_ + d_.circulation);
        const float circulated = d_.circulation * d_.circulationTemperature / (Gh_ + d_.circulation);
        const float flowA = gnA_ + goA_;
        const float bA = epsA_ * capacitiesOf(flowA, ghA_).wmin;
        if (!(flowA > 0.0f))
            return false;
        if (G_ > 0.0f) {
            const float bB = epsB_ * capacitiesOf(gnB_, gcB_).wmin;
            const float networkShare = gnA_ / flowA;
            const float heatingPart = goA_ * to_ / flowA;
            const float b1 = (gnB_ - bB) * tau_ + bB * circulated;
            const float b2 = ghA_ * d_.tc + bA * (heatingPart - d_.tc);
            const float det = gnB_ * ghA_ - bB * share * bA * networkShare;
            if (!(std::fabs(det) > 0.0f))
                return false;
            tm_ = (b1 * ghA_ + bB * share * b2) / det;
            tx_ = (gnB_ * b2 + bA * networkShare * b1) / det;
            t2in_ = circulated + share * tx_;
            qB_ = gnB_ * (tau_ - tm_);
            qA_ = ghA_ * (tx_ - d_.tc);
            tout_ = t2in_ + qB_ / gcB_;
            tinA_ = networkShare * tm_ + heatingPart;
        } else {
            // No network water: stage I is heated by the heating water alone.
            tm_ = 0;
            qB_ = 0;
            tinA_ = to_;
            qA_ = bA * (to_ - d_.tc);
            tx_ = d_.tc + qA_ / ghA_;
            t2in_ = circulated + share * tx_;
            tout_ = t2in_;
        }
        trA_ = tinA_ - qA_ / flowA;
        return std::isfinite(tout_) && std::isfinite(trA_);
    }
    Means means() const { return {(tau_ + tm_) / 2, (t2in_ + tout_) / 2, (tinA_ + trA_) / 2, (d_.tc + tx_) / 2}; }
    float tout() const { return tout_; }
    void speeds(const Means& m, HeaterHydraulics& a, HeaterHydraulics& b) const
    {
        PODOG_HAR(termsA_, gnA_ + goA_, ghA_, m[2], m[3], A_.sections, A_.lossFactor, a);
        b = HeaterHydraulics{};
        if (G_ > 0.0f)
            PODOG_HAR(termsB_, gnB_, gcB_, m[0], m[1], B_.sections, B_.lossFactor, b);
    }
    // Logs the network water running too fast in either stage at the current flow.
    bool warnedTooFast(const ConsumerLog& who, const Means& m) const
    {
        // The network water's speed in each stage, as `speeds` gives them.
        const float stageOne = annulusSpeed(termsA_, gnA_ + goA_, m[2]);
        const float stageTwo = G_ > 0.0f ? annulusSpeed(termsB_, gnB_, m[0]) : 0.0f;
        return WARN_SKOR2(who.log, stageOne, stageTwo, who.name, tout_);
    }
    void store(const Means& m, HotWaterHeaterRecord& record) const
    {
        HeaterHydraulics a, b;
        speeds(m, a, b);
        PODOG_SAV1({qA_, tinA_, trA_, gnA_ + goA_, a.w1, a.dH1, d_.tc, tx_, ghA_, a.w2, a.dH2}, goA_, to_, record);
        PODOG_SAV2({qB_, tau_, tm_, gnB_, b.w1, b.dH1, t2in_, tout_, gcB_, b.w2, b.dH2}, record);
    }

private:
    const HotWaterDemand& d_;
    float tau_, to_;
    const HeaterGeometry &A_, &B_;
    HeaterTerms termsA_, termsB_;
    HeaterAtFlows stageOne_, stageTwo_; // slots A and B at the held flows
    float Gh_;
    float G_ = 0, gnA_ = 0, gnB_ = 0, goA_ = 0, ghA_ = 0, gcB_ = 0;
    float epsA_ = 0, epsB_ = 0;
    float tm_ = 0, tx_ = 0, t2in_ = 0, tout_ = 0, tinA_ = 0, trA_ = 0, qA_ = 0, qB_ = 0;
};

// The temperature iteration of either heater at its current flow. Returns
// 0 settled, 1 not settled within the limit, kInvalidInputs.
template <typename Heater>
int16_t settleTemperatures(Heater& heater, Means& means, int limit)
{
    // The flow stays as it is through the iteration: the heater's parts are
    // taken at it once, not at every step.
    heater.holdFlows();
    for (int counter = 0;;) {
        if (!heater.effectiveness(means) || !heater.balance())
            return consumer_status::kInvalidInputs;
        const Means computed = heater.means();
        if (settled(means, computed)) {
            means = computed;
            return consumer_status::kDone;
        }
        means = relaxed(means, computed);
        if (++counter > limit)
            return consumer_status::kNotSettled;
    }
}

int16_t invalid(const ConsumerLog& who, std::string_view reason)
{
    who.notCalculated(reason);
    return consumer_status::kInvalidInputs;
}

bool tapFlow(const HotWaterDemand& demand, float& Gh)
{
    return demand.Q > 0.0f && checkedDivide(demand.Q * kThousand, demand.th - demand.tc, Gh) && Gh > 0.0f;
}

bool isCentralPoint(const ConsumerRecord& pab)
{
    return pab.type.starts_with(text_code::kCentralHeatingPoint.view());
}

// Where the flow searches of the one- and two-stage heater differ.
struct HeaterFlowSearchRules {
    std::string_view routine; // the name a reached bound is logged under
    int iterationLimit;       // temperature iterations at one flow
    float tolerance;          // the deviation of the tap water from th that ends the search
    // At x = 0 the heating water alone warms stage I: when that already
    // overheats the tap water, x = 0 is the answer.
    bool stopWhenOverheatedAtZero;
    // When x falls to the smallest share, try x = 0 (no network water) before
    // stepping back up.
    bool tryZeroFlow;
};

// The search for the network flow G = x·Gh that brings the tap water to th,
// starting from Gstart, with the temperature iteration at every flow. The
// record describes the last balanced flow, which G returns.
template <typename Heater>
int16_t searchHeaterFlow(const ConsumerLog& who, const HotWaterDemand& demand, const HeaterFlowSearchRules& rules,
                         Heater& heater, float Gh, float Gstart, HotWaterHeaterRecord& record, float& G)
{
    FlowSearch search;
    search.x = Gstart / Gh;
    float flow = Gstart;
    float balancedFlow = Gstart; // the flow of the last balance, which the record describes
    Means means{};
    for (;;) {
        if (++search.round > kSearchLimit) {
            who.boundReached(rules.routine, kSearchLimit);
            break;
        }
        heater.setFlow(flow);
        if (search.round == 1) {
            heater.startEffectiveness();
            if (!heater.balance())
                return invalid(who, text::kDegenerateBalance);
            means = heater.means();
        }
        const int16_t status = settleTemperatures(heater, means, rules.iterationLimit);
        if (status == consumer_status::kInvalidInputs)
            return invalid(who, text::kDegenerateBalance);
        balancedFlow = flow;
        if (status == consumer_status::kNotSettled) {
            who.boundReached(rules.routine, rules.iterationLimit);
            heater.store(means, record);
            G = flow;
            return status;
        }
        const float e = heater.tout() - demand.th;
        if (std::fabs(e) <= rules.tolerance || (rules.stopWhenOverheatedAtZero && search.x == 0.0f && e > 0.0f))
            break;
        if (search.step(e)) {
            if (rules.tryZeroFlow) {
                search.x = 0;
                flow = 0;
                continue;
            }
            search.recoverFromZero();
        }
        // A heater too small for the load: the flow rises until the network
        // water runs faster than 5 m/s; the last balanced state is kept.
        heater.setFlow(search.x * Gh);
        const bool warned = heater.warnedTooFast(who, means);
        heater.setFlow(balancedFlow);
        if (warned)
            break;
        flow = search.x * Gh;
    }
    heater.store(means, record);
    G = balancedFlow;
    return consumer_status::kDone;
}

} // namespace

int16_t PODOG1(const ConsumerLog& who, const HotWaterDemand& demand, float tau, const HeaterGeometry& slot, int16_t N1,
               int16_t N2, HotWaterHeaterRecord& record, float& G)
{
    float Gh = 0, Gstart = 0;
    if (!validHeater(slot) || N1 < 0 || N2 < 0 || N1 + N2 <= 0)
        return invalid(who, text::kHeaterGeometryInvalid);
    if (!tapFlow(demand, Gh) || !checkedDivide(demand.Q * kThousand, kStartEffectiveness * (tau - demand.tc), Gstart) ||
        !(Gstart > 0.0f))
        return invalid(who, text::kEqualTemperatures);
    OneStageHeater heater(demand, tau, slot, N1, N2, Gh);
    const HeaterFlowSearchRules rules{"PODOG1", kIterationLimit, kTemperatureTolerance, false, false};
    return searchHeaterFlow(who, demand, rules, heater, Gh, Gstart, record, G);
}

int16_t PODOG2(const ConsumerLog& who, const HotWaterDemand& demand, float tau, float to, float Go,
               const HeaterGeometry& slotA, const HeaterGeometry& slotB, HotWaterHeaterRecord& record, float& G)
{
    float Gh = 0, Gstart = 0;
    if (!validHeater(slotA) || !validHeater(slotB))
        return invalid(who, text::kHeaterGeometryInvalid);
    if (!tapFlow(demand, Gh) || !checkedDivide(demand.Q * kThousand, tau - demand.tc, Gstart) || !(Gstart > 0.0f))
        return invalid(who, text::kEqualTemperatures);
    TwoStageHeater heater(demand, tau, to, Go, slotA, slotB, Gh);
    // The heating water of stage I may be enough alone: the search may end at x = 0.
    const HeaterFlowSearchRules rules{"PODOG2", kTwoStageIterationLimit, kTemperatureTolerance / 2, true, Go > 0.0f};
    return searchHeaterFlow(who, demand, rules, heater, Gh, Gstart, record, G);
}

bool heaterSupplyTemperature(const ConsumerHeaterInputs& in, float th, float& tau)
{
    if (in.pass == 0) {
        tau = in.pab->chartTemperatures[2];
    } else {
        if (!(in.tec->supplyInflow > 0.0f))
            return false;
        tau = in.tec->supplyTemperature;
    }
    tau = std::max(tau, th + 10.0f);
    return true;
}

int16_t AB_PODOG1(const ConsumerLog& who, const ConsumerHeaterInputs& in, const HotWaterDemand& demand,
                  HotWaterHeaterRecord& record, float& G)
{
    float tau = 0;
    if (!heaterSupplyTemperature(in, demand.th, tau))
        return consumer_status::kNoInflow;
    const HeaterGeometry& slot = record.slotB;
    int16_t N1 = 0, N2 = slot.sections;
    if (slot.sections > 1 && demand.circulation > 0.0f) {
        N1 = static_cast<int16_t>(slot.sections / 2);
        N2 = static_cast<int16_t>(slot.sections - N1);
    }
    const HeaterGeometry copy = slot; // the record is written while the slot is read
    return PODOG1(who, demand, tau, copy, N1, N2, record, G);
}

int16_t AB_PODOG2(const ConsumerLog& who, const ConsumerHeaterInputs& in, const HotWaterDemand& demand,
                  HotWaterHeaterRecord& record, float& G)
{
    float tau = 0;
    if (in.pass == 0)
        tau = in.pab->chartTemperatures[2];
    else if (in.tec->supplyInflow > 0.0f)
        tau = in.tec->supplyTemperature;
    else
        return consumer_status::kNoInflow;
    float Go = 0, to = 0;
    if (in.heatingFlag == 1) {
        const ConsumerRecord& pab = *in.pab;
        const bool serves = isCentralPoint(pab) && in.ctp != nullptr && in.ctp->servedCount > 0;
        if (!serves) {
            // An individual point, a central point serving nobody, and (the
            // nearest case) any other consumer: its own heating and ventilation.
            if (in.pass == 0) {
                Go = pab.heatingFlow + pab.ventilationFlow;
                to = pab.chartTemperatures[3];
            } else {
                Go = in.G_OT + in.G_VEN;
                float drop = 0;
                to = Go > 0.0f && checkedDivide((pab.heatingHeat + pab.ventilationHeat) * kThousand, Go, drop)
                         ? tau - drop
                         : 0.0f;
            }
        } else if (in.pass == 0) {
            if (!checkedDivide(in.ctp->servedLoad * kThousand, pab.chartTemperatures[0] - pab.chartTemperatures[1], Go))
                return invalid(who, text::kEqualTemperatures);
            to = pab.chartTemperatures[3];
        } else {
            if (!(in.tec->returnInflow > 0.0f))
                return consumer_status::kNoInflow;
            Go = in.tec->returnInflow;
            to = in.tec->returnTemperature;
        }
    }
    tau = std::max(tau, demand.th + 10.0f);
    const HeaterGeometry slotA = record.slotA, slotB = record.slotB;
    return PODOG2(who, demand, tau, to, Go, slotA, slotB, record, G);
}

} // namespace netcalc
