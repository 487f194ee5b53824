// The central heating point balanced with the heating systems it serves.
#include "engine/calc/consumers/central_heating_point.h"

#include "engine/calc/consumers/consumer_heat.h"
#include "engine/calc/consumers/hot_water_stages.h"
#include "engine/calc/consumers/share_search.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace netcalc {
namespace {

constexpr float kStartShare = 0.5f;

// One served consumer in the balance.
struct ServedRecord {
    const ServedConsumer* in = nullptr;
    float Gc = 0, g1 = 0, g2 = 0, mh = 1;
    Capacities cap;
    HeatingFlows flows; // cap.wmin, g1 and g2
    float surface = 0, kF0 = 0, Qr = 0, r = 0;
    Radiators radiators;
    float epsH = 0, epsS = 0, phi = 0;
    float networkMean = 0, circuitMean = 0;
    float supply = 0; // τ'
    HeatingTemperatures t;
    // The heater at the consumer's flows, which the whole balance keeps.
    HeaterAtFlows heater;
};

// Point means: stage II annulus and tubes, stage I annulus and tubes.
using PointMeans = std::array<float, 4>;

class CentralPoint {
public:
    explicit CentralPoint(const CentralPointInput& in)
        : in_(in), stageOneTerms_(in.stageOne), stageTwoTerms_(in.stageTwo)
    {}

    bool prepare();
    void capacities();
    void startValues();
    bool startMeans();
    int16_t settle();
    float tout() const { return stages_.tout; }
    float x() const { return x_; }
    void setShare(float x)
    {
        x_ = x >= 1.0f ? 1.0f : (x <= kSmallestShare ? 0.0f : x);
        gII_ = x_ * Gf_;
    }
    bool shrinkTapFlow(float tout);
    void nodeTerms(CentralPointResult& out) const;
    void results(CentralPointResult& out, HotWaterHeaterRecord& record) const;

private:
    bool balance();
    void consumerTemperatures(ServedRecord& rec) const;
    bool effectiveness();
    PointMeans pointMeans() const;

    const CentralPointInput& in_;
    HeaterTerms stageOneTerms_, stageTwoTerms_;
    // The stages at the flows of the current round of the share search.
    HeaterAtFlows stageOneAtFlows_, stageTwoAtFlows_;
    std::vector<ServedRecord> records_;
    float q_ = 0, m1_ = 1, m2_ = 1, wI_ = 0, wII_ = 0, gI_ = 0, Gf_ = 0, x_ = kStartShare, gII_ = 0;
    float epsI_ = 0, epsII_ = 0;
    Capacities capI_, capII_;
    StageTemperatures stages_;
    PointMeans means_{};
};

bool CentralPoint::prepare()
{
    if (!checkedDivide(in_.hotWaterLoad * kThousand, in_.th - in_.tc, q_) || !(q_ > 0.0f) || !(in_.Gs > 0.0f))
        return false;
    m1_ = in_.preconnected ? 1.0f : in_.stageOne.groups;
    m2_ = in_.stageTwo.groups;
    if (!(m1_ > 0.0f) || !(m2_ > 0.0f))
        return false;
    wI_ = q_ / m1_;
    wII_ = (q_ + in_.circulation) / m2_;
    gI_ = in_.Gs / m1_;
    Gf_ = in_.Gs / m2_;
    gII_ = x_ * Gf_;
    // The records are the served consumers with a heating load and a flow:
    // the array holds exactly the records filled.
    for (const ServedConsumer& s : in_.served) {
        if (!(s.Q > 0.0f) || !(s.G > 0.0f))
            continue;
        ServedRecord rec;
        rec.in = &s;
        if (s.scheme == HeatingScheme::independent) {
            rec.mh = s.heater.groups;
            rec.Gc = s.circuitFlow;
            rec.surface = s.heater.sections * s.heater.sectionSurface;
            if (!(rec.mh > 0.0f) || !(rec.Gc > 0.0f))
                return false;
            rec.g1 = s.G / rec.mh;
            rec.g2 = rec.Gc / rec.mh;
            rec.cap = capacitiesOf(rec.g1, rec.g2);
            rec.heater = HeaterAtFlows(HeaterTerms(s.heater), rec.surface, rec.g2, rec.g1);
        } else {
            rec.Gc = rec.g1 = rec.g2 = s.G;
            rec.cap = {s.G, 1};
        }
        rec.flows = heatingFlowsOf(rec.cap.wmin, rec.g1, rec.g2);
        if (!checkedDivide(s.Q * (in_.T_NV - s.T_VN), in_.R_T_NV - s.T_VN, rec.Qr) ||
            !checkedDivide(s.Q * kThousand, (s.t2 + s.t3) / 2 - s.T_VN, rec.kF0))
            return false;
        rec.radiators = radiatorsOf(rec.kF0, s.u, rec.Gc);
        records_.push_back(rec);
    }
    return true;
}

// The share search calls this at the start of every round, after any change
// of the share or the tap flow: the flows stay as they are through the
// round's iteration, so the stages are taken at them here, once.
void CentralPoint::capacities()
{
    const HeaterGeometry &A = in_.stageOne, &B = in_.stageTwo;
    if (gII_ > 0.0f) {
        capII_ = capacitiesOf(gII_, wII_);
        stageTwoAtFlows_ = HeaterAtFlows(stageTwoTerms_, B.sections * B.sectionSurface, gII_, wII_);
    }
    capI_ = capacitiesOf(gI_, wI_);
    if (!in_.preconnected)
        stageOneAtFlows_ = HeaterAtFlows(stageOneTerms_, A.sections * A.sectionSurface, gI_, wI_);
}

void CentralPoint::startValues()
{
    epsII_ = kStartEffectiveness;
    epsI_ = in_.preconnected ? 0.0f : kStartEffectiveness;
    for (ServedRecord& rec : records_) {
        const HeatingScheme scheme = rec.in->scheme;
        rec.epsH = scheme == HeatingScheme::independent ? kStartEffectiveness : 1.0f;
        rec.r = rec.Qr / rec.in->Q;
        if (scheme == HeatingScheme::fixed)
            rec.epsS = kStartEffectiveness;
        else if (!radiatorEffectiveness(rec.radiators, rec.r, rec.epsS))
            rec.epsS = 0;
        rec.phi = overallFactor(rec.epsH, rec.epsS, rec.flows);
    }
}

bool CentralPoint::balance()
{
    double A = 0, B = 0;
    for (ServedRecord& rec : records_) {
        rec.phi = overallFactor(rec.epsH, rec.epsS, rec.flows);
        A += rec.phi * rec.in->G;
        B += rec.phi * rec.in->G * rec.in->T_VN;
        if (rec.in->ventilationLoad > 0.0f) {
            A += rec.in->ventilationFactor * rec.in->G_VEN;
            B += rec.in->ventilationFactor * rec.in->G_VEN * in_.T_NV;
        }
    }
    const auto a = static_cast<float>(A / in_.Gs);
    const auto tref = A > 0.0 ? static_cast<float>(B / A) : 0.0f;
    const HotWaterStages s{in_.tau, in_.tc, q_,   in_.circulation,    in_.circulationTemperature, Gf_, gII_,
                           gI_,     wI_,    wII_, epsI_ * capI_.wmin, epsII_ * capII_.wmin};
    return solveStages(s, a, tref, stages_);
}

void CentralPoint::consumerTemperatures(ServedRecord& rec) const
{
    rec.supply = stages_.tm - rec.in->delta;
    if (!heatingTemperatures(rec.epsS, rec.epsH, rec.flows, rec.supply, rec.in->T_VN, rec.t))
        rec.t = HeatingTemperatures{rec.supply, 0, rec.supply, rec.supply}; // no heat passes
    rec.r = rec.mh * rec.t.heaterHeat / (rec.in->Q * kThousand);
    rec.networkMean = (rec.supply + rec.t.networkReturn) / 2;
    rec.circuitMean = (rec.t.circuitSupply + rec.t.circuitReturn) / 2;
}

PointMeans CentralPoint::pointMeans() const
{
    PointMeans m{};
    if (gII_ > 0.0f) {
        m[0] = (in_.tau + in_.tau - stages_.QII1 / gII_) / 2;
        m[1] = (stages_.tIIin + stages_.tout) / 2;
        m[3] = (in_.tc + stages_.tx) / 2;
    } else {
        m[0] = m[1] = means_[0];
        m[3] = (in_.tc + stages_.tout) / 2;
    }
    m[2] = (stages_.thv + stages_.tret) / 2;
    return m;
}

bool CentralPoint::startMeans()
{
    if (!balance())
        return false;
    for (ServedRecord& rec : records_)
        consumerTemperatures(rec);
    means_ = pointMeans();
    return true;
}

bool CentralPoint::effectiveness()
{
    if (gII_ > 0.0f && !stageTwoAtFlows_.effectiveness(means_[0], means_[1], epsII_))
        return false;
    if (in_.preconnected)
        epsI_ = 0;
    else if (!stageOneAtFlows_.effectiveness(means_[2], means_[3], epsI_))
        return false;
    for (ServedRecord& rec : records_) {
        const HeatingScheme scheme = rec.in->scheme;
        if (scheme == HeatingScheme::independent) {
            if (!rec.heater.effectiveness(rec.circuitMean, rec.networkMean, rec.epsH))
                return false;
        } else {
            rec.epsH = 1;
        }
        if (scheme == HeatingScheme::fixed) {
            float eps = 0;
            const float head = (rec.t.circuitSupply - rec.in->T_VN) * rec.Gc;
            rec.epsS = head > 0.0f && checkedDivide(rec.Qr * kThousand, head, eps) ? std::min(1.0f, eps) : 0.0f;
        } else {
            radiatorEffectiveness(rec.radiators, rec.r, rec.epsS);
        }
    }
    return true;
}

int16_t CentralPoint::settle()
{
    for (int counter = 0;;) {
        if (!effectiveness() || !balance())
            return consumer_status::kInvalidInputs;
        bool settled = true;
        for (ServedRecord& rec : records_) {
            const float net = rec.networkMean, circuit = rec.circuitMean, r = rec.r;
            consumerTemperatures(rec);
            settled = settled && std::fabs(rec.networkMean - net) <= kTemperatureTolerance &&
                      std::fabs(rec.circuitMean - circuit) <= kTemperatureTolerance &&
                      std::fabs(rec.r - r) <= kRelativeHeatTolerance;
            rec.networkMean = kRelaxation * net + kRelaxation * rec.networkMean;
            rec.circuitMean = kRelaxation * circuit + kRelaxation * rec.circuitMean;
            rec.r = kRelaxation * r + kRelaxation * rec.r;
        }
        const PointMeans computed = pointMeans();
        for (size_t i = 0; i < computed.size(); ++i)
            settled = settled && std::fabs(computed[i] - means_[i]) <= kTemperatureTolerance;
        if (settled) {
            means_ = computed;
            return consumer_status::kDone;
        }
        for (size_t i = 0; i < computed.size(); ++i)
            means_[i] = kRelaxation * means_[i] + kRelaxation * computed[i];
        if (++counter > kIterationLimit)
            return consumer_status::kNotSettled;
    }
}

bool CentralPoint::shrinkTapFlow(float tout)
{
    return netcalc::shrinkTapFlow(in_.hotWaterLoad, in_.tc, in_.circulation, m1_, m2_, tout, q_, wI_, wII_);
}

// The served consumers' φ and node heat terms.
void CentralPoint::nodeTerms(CentralPointResult& out) const
{
    out.served.clear();
    for (const ServedRecord& rec : records_) {
        ServedConsumerResult r;
        r.k = rec.in->k;
        r.phi = rec.phi;
        r.nodeHeat = -0.001f * rec.in->T_VN * rec.phi * rec.in->G;
        r.supply = rec.supply;
        r.networkReturn = rec.t.networkReturn;
        out.served.push_back(r);
    }
}

void CentralPoint::results(CentralPointResult& out, HotWaterHeaterRecord& record) const
{
    out.QI = m1_ * stages_.QI1;
    out.QII = m2_ * stages_.QII1;
    out.tout = stages_.tout;
    out.networkReturn = stages_.tret;
    for (size_t i = 0; i < records_.size(); ++i) {
        const ServedRecord& rec = records_[i];
        if (rec.in->scheme != HeatingScheme::independent)
            continue;
        HeaterHydraulics h;
        PODOG_HAR(rec.in->heater, rec.g2, rec.g1, rec.networkMean, rec.circuitMean, rec.in->heater.sections,
                  rec.in->heater.lossFactor, h);
        PODOG_SAV({rec.t.heaterHeat, rec.supply, rec.t.networkReturn, rec.g1, h.w2, h.dH2, rec.t.circuitSupply,
                   rec.t.circuitReturn, rec.g2, h.w1, h.dH1},
                  out.served[i].heaterRecord);
        out.served[i].heaterStored = true;
    }
    const StageTemperatures& s = stages_;
    if (!in_.preconnected) {
        HeaterHydraulics h;
        PODOG_HAR(in_.stageOne, gI_, wI_, means_[2], means_[3], in_.stageOne.sections, in_.stageOne.lossFactor, h);
        PODOG_SAV1({s.QI1, s.thv, s.tret, gI_, h.w1, h.dH1, in_.tc, s.tx, wI_, h.w2, h.dH2}, gI_, s.thv, record);
    }
    HeaterHydraulics h2;
    if (gII_ > 0.0f)
        PODOG_HAR(in_.stageTwo, gII_, wII_, means_[0], means_[1], in_.stageTwo.sections, in_.stageTwo.lossFactor, h2);
    const float networkOut = gII_ > 0.0f ? in_.tau - s.QII1 / gII_ : in_.tau;
    PODOG_SAV2({s.QII1, in_.tau, networkOut, gII_, h2.w1, h2.dH1, s.tIIin, s.tout, wII_, h2.w2, h2.dH2}, record);
}

} // namespace

int16_t GVS_ITER(const ConsumerLog& who, const CentralPointInput& in, CentralPointResult& out,
                 HotWaterHeaterRecord& record)
{
    out = CentralPointResult{};
    CentralPoint point(in);
    if (!point.prepare()) {
        who.notCalculated(text::kEqualTemperatures);
        return consumer_status::kInvalidInputs;
    }
    const int16_t status = searchShare(point, who, in.th, "GVS_ITER");
    if (status == consumer_status::kInvalidInputs) {
        who.notCalculated(text::kDegenerateBalance);
        return status;
    }
    point.nodeTerms(out);
    if (status == consumer_status::kNotSettled)
        return status; // the stage heats stay 0, no heater results
    point.results(out, record);
    return status;
}

} // namespace netcalc
