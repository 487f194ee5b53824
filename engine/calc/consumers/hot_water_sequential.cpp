// The sequential and pre-connected hot-water schemes balanced with the
// heating point's heating and ventilation: a search for the stage II share
// around a temperature iteration, all in 32-bit reals.
#include "engine/calc/consumers/hot_water_sequential.h"

#include "engine/calc/consumers/consumer_heat.h"
#include "engine/calc/consumers/hot_water_stages.h"
#include "engine/calc/consumers/share_search.h"
#include "engine/tables/engine_messages.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace netcalc {
namespace {

// The start share sends half of each group's network flow through stage II. For example, Gf_ = 12
// gives gII_ = 6 in prepare.
constexpr float kStartShare = 0.5f;

// Means: stage II annulus and tubes, stage I annulus and tubes, heating
// network and circuit.
using Means = std::array<float, 6>;

// The scheme needs a fixed order of calls. prepare must succeed first, because every per-group
// flow and design value comes from it. capacities must run after any change of share or tap flow
// and before settle, because effectiveness reads the heaters held there. startMeans gives the
// first means_ that settle relaxes from.
class SequentialScheme {
public:
    // Only a reference to the input is kept, so the input must outlive the scheme.
    SequentialScheme(const SequentialSchemeInput& in)
        : in_(in), stageOneTerms_(in.stageOne), stageTwoTerms_(in.stageTwo), heatingTerms_(in.heatingHeater)
    {}

    // Flows and design values; false when the inputs cannot be computed.
    bool prepare();
    void startValues();
    bool startMeans(); // one balance gives the start means
    int16_t settle();  // 0 or kNotSettled or kInvalidInputs
    void capacities();
    bool balance();
    Means means() const;
    bool shrinkTapFlow(float tout);
    void setShare(float x);
    void store(HotWaterHeaterRecord& record, StageResult* heaterRecord) const;
    void outputs(SequentialSchemeResult& out) const;

    float x() const { return x_; }
    float tout() const { return tout_; }
    float requiredHeat() const { return Qr_; }

private:
    bool effectiveness();
    void systemEffectiveness();

    const SequentialSchemeInput& in_;
    HeaterTerms stageOneTerms_, stageTwoTerms_, heatingTerms_;
    // The heaters at the flows of the current round of the share search.
    HeaterAtFlows stageOneAtFlows_, stageTwoAtFlows_, heatingAtFlows_;
    // A pre-connected scheme has no heater of its own in stage I. It counts as one group and its
    // effectiveness stays 0.
    bool preconnected_ = false, independent_ = false, fixed_ = false;
    float q_ = 0, m1_ = 1, m2_ = 1, mh_ = 1;
    float load_ = 0, Gh_ = 0, Gc_ = 0, Gn_ = 0;
    float gI_ = 0, wI_ = 0, wII_ = 0, Gf_ = 0, g1_ = 0, g2_ = 0, x_ = kStartShare, gII_ = 0;
    // Qr_ is the heat required at the current outdoor temperature. r_ is its ratio to the design
    // load, and settle later relaxes it toward heatingHeat_ / load_.
    float kF0_ = 0, Qr_ = 0, r_ = 0;
    Radiators radiators_;
    float epsI_ = 0, epsII_ = 0, epsH_ = 0, epsS_ = 0;
    Capacities capI_, capII_, capH_;
    HeatingFlows heatingFlows_; // capH_.wmin, g1_ and g2_
    float tm_ = 0, tx_ = 0, tIIin_ = 0, QII1_ = 0, QI1_ = 0, tout_ = 0;
    float tcr_ = 0, qh_ = 0, tnr_ = 0, tcs_ = 0, heatingHeat_ = 0, Qv_ = 0, tvr_ = 0, thv_ = 0, tret_ = 0;
    float dt_ = 0, phi_ = 0;
    Means means_{};
};

bool SequentialScheme::prepare()
{
    preconnected_ = in_.preconnected;
    independent_ = in_.scheme == HeatingScheme::independent;
    fixed_ = in_.scheme == HeatingScheme::fixed;
    // q_ is the tap water flow. When th equals tc the division fails, and tc above th gives a
    // negative flow; either case ends prepare with false.
    if (!checkedDivide(in_.hotWaterLoad * kThousand, in_.th - in_.tc, q_) || !(q_ > 0.0f))
        return false;
    // In a pre-connected scheme, stage I's group and section counts are ignored.
    m1_ = preconnected_ ? 1.0f : in_.stageOne.groups;
    m2_ = in_.stageTwo.groups;
    if (!(m1_ > 0.0f) || !(m2_ > 0.0f) || in_.stageTwo.sections <= 0 || (!preconnected_ && in_.stageOne.sections <= 0))
        return false;
    // The heating load counts only when there is a heating flow. Without one, Gh_ stays 0 and only
    // the ventilation carries network water.
    load_ = in_.G_OT > 0.0f ? in_.heatingLoad * kThousand : 0.0f;
    if (load_ != 0.0f) {
        Gh_ = in_.G_OT;
        Gc_ = in_.Gc;
        mh_ = in_.heatingHeater.groups;
        // Without an independent heater, the circuit water is the network water itself: the
        // circuit flow equals the heating flow, in one group.
        if (!independent_) {
            Gc_ = Gh_;
            mh_ = 1;
        }
        if (!(mh_ > 0.0f) || !(Gc_ > 0.0f))
            return false;
    }
    // Gn_ must be positive because balance divides by it. Example: G_OT 20 and G_VEN 4 give Gn_ =
    // 24; with two stage II groups, Gf_ = 12.
    Gn_ = Gh_ + in_.G_VEN;
    if (!(Gn_ > 0.0f))
        return false;
    gI_ = Gn_ / m1_;
    wI_ = q_ / m1_;
    wII_ = (q_ + in_.circulation) / m2_;
    Gf_ = Gn_ / m2_;
    g1_ = Gh_ / mh_;
    g2_ = Gc_ / mh_;
    gII_ = x_ * Gf_;
    if (load_ > 0.0f) {
        // Two denominators can fail here: the mean of t2 and t3 equal to T_VN, or R_T_NV equal to
        // T_VN. Either one makes prepare return false.
        if (!checkedDivide(load_, (in_.t2 + in_.t3) / 2 - in_.T_VN, kF0_) ||
            !checkedDivide(load_ * (in_.T_NV - in_.T_VN), in_.R_T_NV - in_.T_VN, Qr_))
            return false;
        r_ = Qr_ / load_;
        radiators_ = radiatorsOf(kF0_, in_.u, Gc_);
    }
    return true;
}

// A whole heater of the scheme at its annulus and tube flows.
HeaterAtFlows heaterAtFlows(const HeaterTerms& terms, float annulus, float tubes)
{
    const HeaterGeometry& heater = terms.heater();
    return HeaterAtFlows(terms, heater.sections * heater.sectionSurface, annulus, tubes);
}

// The share search calls this at the start of every round, after any change
// of the share or the tap flow: the flows stay as they are through the
// round's iteration, so the heaters are taken at them here, once.
void SequentialScheme::capacities()
{
    // Stage II is held only while it gets network water. At share 0 its held heater is left as it
    // was, and effectiveness skips it.
    if (gII_ > 0.0f) {
        capII_ = capacitiesOf(gII_, wII_);
        stageTwoAtFlows_ = heaterAtFlows(stageTwoTerms_, gII_, wII_);
    }
    capI_ = capacitiesOf(gI_, wI_);
    if (!preconnected_)
        stageOneAtFlows_ = heaterAtFlows(stageOneTerms_, gI_, wI_);
    // heatingFlows_ carries the heating heater's smaller capacity and its two flows into
    // overallFactor and heatingTemperatures.
    if (Gh_ > 0.0f) {
        capH_ = capacitiesOf(g2_, g1_);
        heatingFlows_ = heatingFlowsOf(capH_.wmin, g1_, g2_);
    }
    // Dependent heating schemes need no heater model; effectiveness sets their εh to 1.
    if (load_ > 0.0f && independent_)
        heatingAtFlows_ = heaterAtFlows(heatingTerms_, g2_, g1_);
}

void SequentialScheme::systemEffectiveness()
{
    // In the fixed scheme, εs is the required heat over what the circuit could give, capped at 1.
    // Example: Qr_ 100, tcs_ − T_VN = 50 and Gc_ = 4 give 100 / 200 = 0.5. A head that is not
    // positive gives 0.
    if (fixed_) {
        const float head = (tcs_ - in_.T_VN) * Gc_;
        float eps = 0;
        epsS_ = head > 0.0f && checkedDivide(Qr_, head, eps) ? std::min(1.0f, eps) : 0.0f;
        return;
    }
    radiatorEffectiveness(radiators_, r_, epsS_); // εs stays as it was without heat to give
}

// The first balance then runs with εh of 1 for dependent heating, and with εs from the radiators
// unless the scheme is fixed.
void SequentialScheme::startValues()
{
    epsII_ = kStartEffectiveness;
    epsI_ = preconnected_ ? 0.0f : kStartEffectiveness;
    epsH_ = epsS_ = 0;
    if (load_ > 0.0f) {
        epsH_ = independent_ ? kStartEffectiveness : 1.0f;
        if (fixed_)
            epsS_ = kStartEffectiveness;
        else
            systemEffectiveness();
    }
}

bool SequentialScheme::effectiveness()
{
    const Means& m = means_;
    if (gII_ > 0.0f && !stageTwoAtFlows_.effectiveness(m[0], m[1], epsII_))
        return false;
    if (preconnected_)
        epsI_ = 0;
    else if (!stageOneAtFlows_.effectiveness(m[2], m[3], epsI_))
        return false;
    if (load_ > 0.0f) {
        if (independent_) {
            // The circuit runs in the heater's annulus and the network water in its tubes, hence
            // the circuit mean m[5] before the network mean m[4].
            if (!heatingAtFlows_.effectiveness(m[5], m[4], epsH_))
                return false;
        } else {
            epsH_ = 1;
        }
        // systemEffectiveness runs after εh. In the fixed scheme it reads tcs_ from the previous
        // balance.
        systemEffectiveness();
    }
    return true;
}

bool SequentialScheme::balance()
{
    // ah and av weigh the heating and ventilation parts of the network flow. Example: φ 0.5, Gh_
    // 20 and Gn_ 24 give ah ≈ 0.417; a ventilation factor of 0.2 with G_VEN 4 gives av ≈ 0.033.
    phi_ = Gh_ > 0.0f ? overallFactor(epsH_, epsS_, heatingFlows_) : 0.0f;
    const float ah = phi_ * Gh_ / Gn_, av = in_.ventilationFactor * in_.G_VEN / Gn_, a = ah + av;
    // When a is 0 (neither heating effect nor ventilation), tref is 0 rather than a division by
    // zero.
    const float tref = a > 0.0f ? (ah * in_.T_VN + av * in_.T_NV) / a : 0.0f;
    const HotWaterStages stages{in_.tau, in_.tc, q_,   in_.circulation,    in_.circulationTemperature, Gf_, gII_,
                                gI_,     wI_,    wII_, epsI_ * capI_.wmin, epsII_ * capII_.wmin};
    StageTemperatures t;
    if (!solveStages(stages, a, tref, t))
        return false;
    tm_ = t.tm;
    tx_ = t.tx;
    tIIin_ = t.tIIin;
    QII1_ = t.QII1;
    QI1_ = t.QI1;
    tout_ = t.tout;
    // Heating, fed at tm.
    tcr_ = qh_ = tnr_ = tcs_ = heatingHeat_ = 0;
    if (Gh_ > 0.0f) {
        HeatingTemperatures h;
        if (!heatingTemperatures(epsS_, epsH_, heatingFlows_, tm_, in_.T_VN, h))
            return false;
        tcr_ = h.circuitReturn;
        qh_ = h.heaterHeat;
        tnr_ = h.networkReturn;
        tcs_ = h.circuitSupply;
        heatingHeat_ = epsS_ * (tcs_ - in_.T_VN) * Gc_;
    }
    Qv_ = tvr_ = 0;
    if (in_.G_VEN > 0.0f) {
        Qv_ = in_.G_VEN * (tm_ - in_.T_NV) * in_.ventilationFactor;
        tvr_ = tm_ - Qv_ / in_.G_VEN;
    }
    // The return of the heating and ventilation systems as they give it.
    thv_ = (in_.G_VEN * tvr_ + Gh_ * tnr_) / Gn_;
    tret_ = thv_ - QI1_ / gI_;
    dt_ = in_.tau - tm_;
    return std::isfinite(tout_) && std::isfinite(tret_) && std::isfinite(tm_);
}

Means SequentialScheme::means() const
{
    Means m{};
    if (gII_ > 0.0f) {
        // The stage II annulus mean is taken between τ and the network water leaving stage II, τ −
        // QII1_ / gII_.
        m[0] = (in_.tau + in_.tau - QII1_ / gII_) / 2;
        m[1] = (tIIin_ + tout_) / 2;
        m[3] = (in_.tc + tx_) / 2;
    } else {
        // Without network water in stage II, its annulus means keep their previous values, so they
        // cannot keep the iteration moving. Stage I's tube mean then runs from tc to tout.
        m[0] = m[1] = means_[0];
        m[3] = (in_.tc + tout_) / 2;
    }
    m[2] = (thv_ + tret_) / 2;
    m[4] = (tm_ + tnr_) / 2;
    m[5] = (tcs_ + tcr_) / 2;
    return m;
}

// Settling needs the relative heat r_ and all six means to stay within their tolerances. Until
// then, both are relaxed and the counter checked against kIterationLimit.
int16_t SequentialScheme::settle()
{
    for (int counter = 0;;) {
        const float rBefore = r_;
        if (!effectiveness() || !balance())
            return consumer_status::kInvalidInputs;
        const float rNew = load_ > 0.0f ? heatingHeat_ / load_ : 0.0f;
        const Means computed = means();
        bool moved = std::fabs(rNew - rBefore) > kRelativeHeatTolerance;
        for (size_t i = 0; i < computed.size(); ++i)
            moved = moved || std::fabs(computed[i] - means_[i]) > kTemperatureTolerance;
        if (!moved) {
            means_ = computed;
            r_ = rNew;
            return consumer_status::kDone;
        }
        for (size_t i = 0; i < computed.size(); ++i)
            means_[i] = kRelaxation * means_[i] + kRelaxation * computed[i];
        // r_ is relaxed as well, because the radiator effectiveness in the next step reads it.
        r_ = kRelaxation * rBefore + kRelaxation * rNew;
        if (++counter > kIterationLimit)
            return consumer_status::kNotSettled;
    }
}

bool SequentialScheme::shrinkTapFlow(float tout)
{
    return netcalc::shrinkTapFlow(in_.hotWaterLoad, in_.tc, in_.circulation, m1_, m2_, tout, q_, wI_, wII_);
}

void SequentialScheme::setShare(float x)
{
    // Example: x 1.2 clamps to 1. A share at or below kSmallestShare becomes 0, leaving stage II
    // without network water.
    x_ = x >= 1.0f ? 1.0f : (x <= kSmallestShare ? 0.0f : x);
    gII_ = x_ * Gf_;
}

bool SequentialScheme::startMeans()
{
    if (!balance())
        return false;
    means_ = means();
    return true;
}

void SequentialScheme::store(HotWaterHeaterRecord& record, StageResult* heaterRecord) const
{
    const Means& m = means_;
    if (!preconnected_) {
        HeaterHydraulics h;
        PODOG_HAR(in_.stageOne, gI_, wI_, m[2], m[3], in_.stageOne.sections, in_.stageOne.lossFactor, h);
        PODOG_SAV1({QI1_, thv_, tret_, gI_, h.w1, h.dH1, in_.tc, tx_, wI_, h.w2, h.dH2}, gI_, thv_, record);
    }
    HeaterHydraulics h2;
    if (gII_ > 0.0f)
        PODOG_HAR(in_.stageTwo, gII_, wII_, m[0], m[1], in_.stageTwo.sections, in_.stageTwo.lossFactor, h2);
    const float networkOut = gII_ > 0.0f ? in_.tau - QII1_ / gII_ : in_.tau;
    PODOG_SAV2({QII1_, in_.tau, networkOut, gII_, h2.w1, h2.dH1, tIIin_, tout_, wII_, h2.w2, h2.dH2}, record);
    if (independent_ && Gh_ > 0.0f && heaterRecord != nullptr) {
        HeaterHydraulics h;
        PODOG_HAR(in_.heatingHeater, g2_, g1_, m[4], m[5], in_.heatingHeater.sections, in_.heatingHeater.lossFactor, h);
        PODOG_SAV({qh_, tm_, tnr_, g1_, h.w2, h.dH2, tcs_, tcr_, g2_, h.w1, h.dH1}, *heaterRecord);
    }
}

void SequentialScheme::outputs(SequentialSchemeResult& out) const
{
    // The per-group heats of both stages are multiplied by their group counts to give the
    // consumer's totals.
    out.QI = m1_ * QI1_;
    out.QII = m2_ * QII1_;
    out.heatingHeat = heatingHeat_;
    out.ventilationHeat = Qv_;
    out.phi = phi_;
    out.dt = dt_;
    out.tout = tout_;
    out.networkReturn = tret_;
}

int16_t invalid(const ConsumerLog& who, std::string_view reason)
{
    who.notCalculated(reason);
    return consumer_status::kInvalidInputs;
}

} // namespace

// A status other than kInvalidInputs still writes the outputs and the record. When not settled,
// the stage heats are zeroed and the heating heat is replaced by the required heat Qr_.
int16_t GVS_SH(const ConsumerLog& who, const SequentialSchemeInput& in, SequentialSchemeResult& out,
               HotWaterHeaterRecord& record, StageResult* heatingHeaterRecord)
{
    SequentialScheme scheme(in);
    if (!scheme.prepare())
        return invalid(who, text::kEqualTemperatures);
    const int16_t status = searchShare(scheme, who, in.th, "GVS_SH");
    if (status == consumer_status::kInvalidInputs)
        return invalid(who, text::kDegenerateBalance);
    scheme.outputs(out);
    scheme.store(record, heatingHeaterRecord);
    if (status == consumer_status::kNotSettled) {
        out.QI = out.QII = 0;
        out.heatingHeat = scheme.requiredHeat();
    }
    return status;
}

void logSequentialStatus(const ConsumerLog& who, bool preconnected, int16_t status, float tout)
{
    // Only statuses from kNotSettled to kOverheated are logged. Any status in that range other
    // than kNotSettled and kCannotReach is logged as overheated, with the temperature the tap
    // water reached.
    if (status < consumer_status::kNotSettled || status > consumer_status::kOverheated)
        return;
    who.header();
    who.log.line({preconnected ? text::kPreconnectedScheme.view() : text::kSequentialScheme.view()});
    if (status == consumer_status::kNotSettled) {
        who.log.line({text::kNotSettled50.view()});
        return;
    }
    who.log.line({status == consumer_status::kCannotReach ? text::kCannotReachHotWater.view()
                                                          : text::kOverheatedHotWater.view()});
    who.log.line({text::kActualHotWater.view(), realText(tout)});
}

} // namespace netcalc
