// The heating system model of a consumer.
#include "engine/calc/consumers/consumer_heat.h"

#include "engine/tables/engine_messages.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

constexpr float kTransferExponent = 0.2f; // radiator transfer grows as r^0.2

// Carries one consumer's heating system through OTOPL_SH: prepare must run first, as every other
// method reads the flows, loads and radiator terms it sets; out_ is both the result and the
// iteration's working state.
class HeatingSystem {
public:
    HeatingSystem(const HeatingSystemInput& in, HeatingSystemResult& out) : in_(in), out_(out), heater_(in.heater) {}

    bool prepare()
    {
        // An independent system splits into heater groups with network flow g1 and circuit flow g2
        // each; dependent and fixed systems are one group whose circuit flow is the network flow.
        independent_ = in_.scheme == HeatingScheme::independent;
        groups_ = independent_ ? in_.heater.groups : 1;
        Gc_ = independent_ ? in_.Gc : in_.G;
        if (groups_ <= 0 || !(in_.G > 0.0f) || !(Gc_ > 0.0f) || !(in_.Q > 0.0f))
            return false;
        g1_ = in_.G / groups_;
        g2_ = Gc_ / groups_;
        load_ = in_.Q * kThousand;
        // Design transfer is the load over the mean design head: t2 = 70, t3 = 95, T_VN = 20 give
        // 62.5. Required heat scales the load by the indoor-outdoor drop over its design value:
        // T_NV = -5, R_T_NV = -25 give 25/45 ≈ 0.56 of it.
        if (!checkedDivide(load_, (in_.t2 + in_.t3) / 2 - in_.T_VN, out_.designTransfer) ||
            !checkedDivide(load_ * (in_.T_VN - in_.T_NV), in_.T_VN - in_.R_T_NV, out_.requiredHeat))
            return false;
        out_.relativeHeat = out_.requiredHeat / load_;
        radiators_ = radiatorsOf(out_.designTransfer, in_.u, Gc_);
        if (independent_) {
            // The heater effectiveness starts at kStartEffectiveness and is refined by the
            // iteration at the group flows fixed here.
            wmin_ = capacitiesOf(g1_, g2_).wmin;
            surface_ = in_.heater.sections * in_.heater.sectionSurface;
            heaterAtFlows_ = HeaterAtFlows(heater_, surface_, g2_, g1_);
            out_.heaterEffectiveness = kStartEffectiveness;
        } else {
            // With no heater, effectiveness is 1 and the limiting capacity is the network flow
            // itself.
            wmin_ = g1_;
            out_.heaterEffectiveness = 1;
        }
        flows_ = heatingFlowsOf(wmin_, g1_, g2_);
        return true;
    }

    // Radiator effectiveness of a dependent or independent system from r.
    void systemEffectiveness(float r)
    {
        // A failed effectiveness is stored as 0, which makes overallFactor return 0.
        if (!radiatorEffectiveness(radiators_, r, out_.systemEffectiveness))
            out_.systemEffectiveness = 0;
    }

    // Fixed heat: the radiators take the required heat as far as τ allows.
    void fixedEffectiveness()
    {
        const float head = in_.tau - in_.T_VN;
        float eps = 0;
        // The radiators are asked for the required heat within τ's head: required 500, head 50, Gc
        // 20 give ε = 0.5 and heat 500; a cap at 1 leaves the heat below the requirement, and a
        // head of 0 or less gives none.
        out_.systemEffectiveness =
            head > 0.0f && checkedDivide(out_.requiredHeat, head * Gc_, eps) ? std::min(1.0f, eps) : 0.0f;
        out_.heat = head * Gc_ * out_.systemEffectiveness;
        out_.relativeHeat = out_.heat / load_;
    }

    // Heater, then radiators, at the current effectivenesses.
    bool temperatures()
    {
        const float es = out_.systemEffectiveness, eh = out_.heaterEffectiveness;
        HeatingTemperatures t;
        if (!heatingTemperatures(es, eh, flows_, in_.tau, in_.T_VN, t))
            return false;
        out_.circuitReturn = t.circuitReturn;
        out_.heaterHeat = t.heaterHeat;
        out_.networkReturn = t.networkReturn;
        out_.circuitSupply = t.circuitSupply;
        out_.networkMean = (out_.networkReturn + in_.tau) / 2;
        out_.circuitMean = (out_.circuitReturn + out_.circuitSupply) / 2;
        // A non-finite φ fails the step as a degenerate balance does.
        out_.phi = overallFactor(eh, es, flows_);
        return std::isfinite(out_.phi);
    }

    bool heaterEffectiveness()
    {
        return heaterAtFlows_.effectiveness(out_.circuitMean, out_.networkMean, out_.heaterEffectiveness);
    }

    // The iteration of heater and radiators. Returns a status.
    int16_t iterate(const ConsumerLog& who)
    {
        // The means and r from the first temperatures() call seed the loop; each turn restores the
        // relaxed means before the heater uses them.
        float m1 = out_.networkMean, m2 = out_.circuitMean, r = out_.relativeHeat;
        for (int counter = 0;;) {
            out_.networkMean = m1;
            out_.circuitMean = m2;
            if (independent_ && !heaterEffectiveness())
                return invalid(who, text::kHeaterGeometryInvalid);
            // The result is not checked; on a refused r the previous effectiveness stays.
            radiatorEffectiveness(radiators_, r, out_.systemEffectiveness);
            if (!temperatures())
                return invalid(who, text::kDegenerateBalance);
            // The groups are alike, so system heat is one group's heater heat times their count.
            out_.heat = groups_ * out_.heaterHeat;
            const float rNew = out_.heat / load_;
            out_.relativeHeat = rNew;
            // Settled only when both means and the relative heat move within tolerance in the same
            // turn.
            if (std::fabs(out_.networkMean - m1) <= kTemperatureTolerance &&
                std::fabs(out_.circuitMean - m2) <= kTemperatureTolerance &&
                std::fabs(rNew - r) <= kRelativeHeatTolerance)
                return consumer_status::kDone;
            // Otherwise each value is relaxed between its old and new value before the next turn.
            m1 = kRelaxation * m1 + kRelaxation * out_.networkMean;
            m2 = kRelaxation * m2 + kRelaxation * out_.circuitMean;
            r = kRelaxation * r + kRelaxation * rNew;
            if (++counter > kIterationLimit) {
                // Past the limit the required heat is reported, with the last turn's temperatures.
                out_.heat = out_.requiredHeat;
                who.boundReached("OTOPL_SH", kIterationLimit);
                return consumer_status::kNotSettled;
            }
        }
    }

    void storeHeater(StageResult& record) const
    {
        HeaterHydraulics h;
        // The heater tables take the circuit flow first; the record holds the network side from τ
        // to network return at g1 and the circuit side at g2.
        PODOG_HAR(in_.heater, g2_, g1_, out_.networkMean, out_.circuitMean, in_.heater.sections, in_.heater.lossFactor,
                  h);
        PODOG_SAV({out_.heaterHeat, in_.tau, out_.networkReturn, g1_, h.w2, h.dH2, out_.circuitSupply,
                   out_.circuitReturn, g2_, h.w1, h.dH1},
                  record);
    }

    bool independent() const { return independent_; }

    static int16_t invalid(const ConsumerLog& who, std::string_view reason)
    {
        who.notCalculated(reason);
        return consumer_status::kInvalidInputs;
    }

private:
    const HeatingSystemInput& in_;
    HeatingSystemResult& out_;
    HeaterTerms heater_;          // the heater's geometry terms, computed once for the iteration
    HeaterAtFlows heaterAtFlows_; // the heater at the system's flows, which the iteration keeps
    bool independent_ = false;
    int16_t groups_ = 1;
    float Gc_ = 0, g1_ = 0, g2_ = 0, load_ = 0;
    float wmin_ = 0, surface_ = 0;
    HeatingFlows flows_; // wmin_, g1_ and g2_, which the iteration keeps
    Radiators radiators_;
};

} // namespace

HeatingFlows heatingFlowsOf(float wmin, float g1, float g2)
{
    HeatingFlows f;
    f.wmin = wmin;
    f.g1 = g1;
    f.g2 = g2;
    f.flowsPositive = g1 > 0.0f && g2 > 0.0f;
    f.allPositive = wmin > 0.0f && f.flowsPositive;
    f.ratio = g1 / g2;
    return f;
}

bool heatingTemperatures(float epsS, float epsH, const HeatingFlows& f, float tau, float T_VN, HeatingTemperatures& out)
{
    // Solves heater and radiators together: εH·wmin·(τ - tcr) = g2·(tcs - tcr) = εS·g2·(tcs -
    // T_VN). Dependent example: εH = 1, wmin = g1 = g2 = 10, εS = 0.5, τ = 90, T_VN = 20 give tcr
    // = -550 / -10 = 55, heat 350, network return 55, circuit supply 90.
    const float denominator = (epsS - 1) * epsH * f.wmin - epsS * f.g2;
    float tcr = 0;
    if (!f.flowsPositive || !checkedDivide((epsS - 1) * epsH * tau * f.wmin - T_VN * epsS * f.g2, denominator, tcr))
        return false;
    out.circuitReturn = tcr;
    out.heaterHeat = (tau - tcr) * epsH * f.wmin;
    out.networkReturn = tau - out.heaterHeat / f.g1;
    out.circuitSupply = tcr + out.heaterHeat / f.g2;
    return true;
}

bool heatingTemperatures(float epsS, float epsH, float wmin, float g1, float g2, float tau, float T_VN,
                         HeatingTemperatures& out)
{
    return heatingTemperatures(epsS, epsH, heatingFlowsOf(wmin, g1, g2), tau, T_VN, out);
}

Radiators radiatorsOf(float kF0, float u, float Gc)
{
    Radiators radiators;
    radiators.kF0 = kF0;
    radiators.Gc = Gc;
    // Mixing term (u + 0.5)/(u + 1): u = 2 gives 2.5/3 ≈ 0.83.
    radiators.mixingValid = checkedDivide(u + 0.5f, u + 1, radiators.mixing);
    return radiators;
}

bool radiatorEffectiveness(const Radiators& radiators, float r, float& epsS)
{
    // r^0.2 is taken of a positive r only (no heat is needed otherwise).
    if (!(r > 0.0f))
        return false;
    // Transfer falls with load as r^0.2; ε = 1 / (mixing + Gc/kF), e.g. 1 / (0.83 + 0.5) = 0.75,
    // capped at 1.
    const float kF = std::pow(r, kTransferExponent) * radiators.kF0;
    float term = 0, eps = 0;
    if (!(kF > 0.0f) || !checkedDivide(radiators.Gc, kF, term) || !radiators.mixingValid ||
        !checkedDivide(1, radiators.mixing + term, eps))
        return false;
    epsS = std::min(1.0f, eps);
    return true;
}

float overallFactor(float epsH, float epsS, const HeatingFlows& f)
{
    if (!(epsH > 0.0f) || !(epsS > 0.0f) || !f.allPositive)
        return 0.0f;
    // In the example above (1 + 2 - 1) × 1 = 2, so φ = 0.5, and 0.5 × g1 × (τ - T_VN) = 0.5 × 10 ×
    // 70 = 350 is the heater heat.
    return 1 / ((f.g2 / (epsH * f.wmin) + 1 / epsS - 1) * f.ratio);
}

float overallFactor(float epsH, float epsS, float wmin, float g1, float g2)
{
    return overallFactor(epsH, epsS, heatingFlowsOf(wmin, g1, g2));
}

int16_t OTOPL_SH(const ConsumerLog& who, const HeatingSystemInput& in, HeatingSystemResult& out,
                 StageResult* heaterRecord)
{
    // out is cleared first, so a failed call leaves defaults plus what the steps reached.
    out = HeatingSystemResult{};
    HeatingSystem system(in, out);
    if (!system.prepare())
        return HeatingSystem::invalid(who, text::kEqualTemperatures);
    // A fixed system runs one balance without iteration and writes no heater record.
    if (in.scheme == HeatingScheme::fixed) {
        system.fixedEffectiveness();
        if (!system.temperatures())
            return HeatingSystem::invalid(who, text::kDegenerateBalance);
        return consumer_status::kDone;
    }
    // The first balance at the required relative heat gives the means the iteration starts from.
    system.systemEffectiveness(out.relativeHeat);
    if (!system.temperatures())
        return HeatingSystem::invalid(who, text::kDegenerateBalance);
    const int16_t status = system.iterate(who);
    if (status == consumer_status::kInvalidInputs)
        return status;
    // The heater record is written for a settled or unsettled independent system when the caller
    // passes a record.
    if (system.independent() && heaterRecord != nullptr)
        system.storeHeater(*heaterRecord);
    return status;
}

} // namespace netcalc
