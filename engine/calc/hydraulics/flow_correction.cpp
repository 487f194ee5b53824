// The flow correction of the design mode.
#include "engine/calc/hydraulics/flow_correction.h"

#include <cmath>
#include <string_view>

namespace netcalc {
namespace {

constexpr std::string_view kIndependentScheme = "nezav";
constexpr float kMcalPerGcal = 1000.0f;
constexpr float kSecantTolerance = 0.01f; // relative to the target heat

bool isIndependent(const HeatingRecord& heating)
{
    return std::string_view(heating.schemeCode).substr(0, kIndependentScheme.size()) == kIndependentScheme;
}

// Whether a consumer is a central heating point that serves other consumers.
bool servesConsumers(const ConsumerRecord& consumer, std::span<const CentralPointRecord> ctp_list)
{
    const int16_t index = consumer.ctpListIndex;
    return index > 0 && static_cast<size_t>(index) <= ctp_list.size() &&
           ctp_list[static_cast<size_t>(index - 1)].servedCount > 0;
}

float limited(float G, float Gmax)
{
    return G > Gmax ? Gmax : G;
}

// Flow of a dependent system that gives 0.995 Qr at the temperature head U.
float dependentFlow(float u, float requiredHeat, float U)
{
    return (u + 0.5f) / (u + 1.0f) * kCorrectionTarget * requiredHeat * kMcalPerGcal / U;
}

struct Examined {
    float requiredHeat = 0; // Qr
    float ratio = 0;        // Qa / Qr
    float Gmax = 0;
    float G = 0;
};

// New flow of a dependent system (direct or through an elevator); may
// change the elevator's mixing coefficient.
float correctDependent(const ConsumerRecord& consumer, HeatingRecord& heating, float tau, const Examined& e)
{
    const float t3 = heating.radiatorSupplyTemperature;
    const float t2 = consumer.chartTemperatures[1]; // design return temperature
    const float tIn = heating.indoorTemperature;
    const float dt0 = (t3 + t2) / 2.0f - tIn;
    const float r = e.requiredHeat / consumer.heatingLoad;
    const float U = tau - (std::pow(kCorrectionTarget * r, kCorrectionExponent) * dt0 + tIn);
    if (U < kLeastTemperatureHead)
        return e.Gmax;
    float u = heating.mixingCoefficient;
    if (!consumer.sequentialScheme && u > 0) {
        // Behind an elevator: the mixing that brings the radiators the supply temperature they need.
        const float t3r = std::pow(r, kCorrectionExponent) * dt0 + (t3 - t2) * r * 0.5f + tIn;
        const float a = tau - t3r;
        if (a > 0 && U - a > 0) {
            u = 0.5f * a / (U - a);
            heating.mixingCoefficient = u;
        }
    }
    return limited(dependentFlow(u, e.requiredHeat, U), e.Gmax);
}

} // namespace

float G_CORR_AB(const IndependentSystem& s, const HeatingSystemModel& model)
{
    const float target = kCorrectionTarget * s.requiredHeat;
    float G1 = s.takenHeat > 0 ? limited(s.G * target / s.takenHeat, s.Gmax) : s.Gmax;
    float Gprev = s.G, Qprev = s.takenHeat;
    for (int corrections = 0;; ++corrections) {
        const float h = model(s.k, G1) / kMcalPerGcal;
        if ((G1 == s.Gmax && h <= s.requiredHeat) || std::fabs(h - target) / target <= kSecantTolerance ||
            corrections == kSecantCorrections)
            return G1;
        const float e0 = (Qprev - target) / target;
        const float e1 = (h - target) / target;
        if (G1 == Gprev || e1 == e0)
            return G1; // the secant has no slope: keep the last flow
        const float slope = (e1 - e0) / (G1 - Gprev);
        const float Gold = Gprev;
        Gprev = G1;
        Qprev = h;
        G1 = limited(Gold - e0 / slope, s.Gmax);
        if (!(G1 > 0))
            G1 = 0.5f * Gprev; // a flow the model can run
    }
}

CorrectionCounts correctDesignFlows(int16_t npot, float T_NV, float R_T_NV, const CorrectionArrays& a,
                                    const HeatingSystemModel& model)
{
    CorrectionCounts counts;
    for (int16_t k = 1; k <= npot; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        const ConsumerRecord& consumer = a.pab[i];
        HeatingRecord& heating = a.infot[i];
        const float tIn = heating.indoorTemperature;
        if (consumer.working == 0 || !(consumer.heatingLoad > 0) || heating.heatingCorrection == 1.0f)
            continue;
        // Without a design temperature head, or without heat needed now, there is nothing to compare.
        if (R_T_NV == tIn)
            continue;
        Examined e;
        e.requiredHeat = (T_NV - tIn) * consumer.heatingLoad / (R_T_NV - tIn);
        if (!(e.requiredHeat > 0))
            continue;
        ++counts.nall;
        e.ratio = consumer.heatingHeat / e.requiredHeat;
        e.Gmax = consumer.heatingFlow * heating.heatingCorrection;
        e.G = a.G_OT[i];
        if (e.ratio <= kCorrectionUpperTolerance && (e.ratio >= kCorrectionLowerTolerance || e.G >= e.Gmax)) {
            ++counts.ngood;
            continue;
        }
        float tau = a.tec[i].supplyTemperature;
        if (consumer.sequentialScheme && !servesConsumers(consumer, a.ctp_list))
            tau -= a.infgvs[i].inletDrop;
        float Gnew = isIndependent(heating) ? G_CORR_AB({k, e.requiredHeat, consumer.heatingHeat, e.G, e.Gmax}, model)
                                            : correctDependent(consumer, heating, tau, e);
        if (consumer.sequentialScheme && e.Gmax > Gnew)
            Gnew = kCorrectionRelaxation * e.G + kCorrectionRelaxation * Gnew;
        a.G_OT[i] = Gnew;
    }
    return counts;
}

} // namespace netcalc
