// The water heater formulas and the stage result records.
#include "engine/calc/consumers/water_heater.h"

#include "engine/tables/engine_messages.h"

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

// This value of π serves every flow area and the section length, so the terms HeaterTerms caches
// and the ones PODOG_HAR computes directly come from the same numbers.
constexpr float kHeaterPi = 3.14f;
constexpr float kMillimetre = 0.001f;
// Areas are multiplied by this, so a flow in kg/h divided by density and by that product gives a
// speed in m/s.
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kTubeWallConductivity = 105.0f;
// Divides the result built from α in W/(m²·K) to give K in kcal/(m²·h·K).
constexpr float kWattToKcal = 1.16f;
constexpr float kGravity = 9.8f;
// Compared with the rounded section length: any other length, including 0 when the length is
// unknown, takes the short-section loss factors.
constexpr int kLongSection = 4; // m; other sections are short (2 m)
// Section lengths beyond this (m) are no heater's and are not converted.
constexpr double kLongestSection = 1e9;
constexpr float kTubeLossLong = 7.5f, kTubeLossShort = 5.0f;

// α = (1403.6 + 20.88 t - 0.04408 t²) w^0.8 / d^0.2, W/(m²·K); the caller
// gives d^0.2.
float surfaceCoefficient(float t, float w, float diameterPower)
{
    // At t = 60 °C the bracket is 1403.6 + 1252.8 - 158.7 ≈ 2497.7, so α then scales with w^0.8
    // from that value.
    return (1403.6f + 20.88f * t - 0.04408f * t * t) * std::pow(w, 0.8f) / diameterPower;
}

// d in metres; HeaterTerms calls it once each for the equivalent annulus diameter and the tube
// inner diameter.
float diameterPower(float d)
{
    return std::pow(d, 0.2f);
}

// Diameters converted to metres, the shell area less the tubes' outer areas, and the tubes' inner
// areas, all in m².
struct FlowAreas {
    float D = 0, dIn = 0, dOut = 0;
    float annulus = 0, tubes = 0;
};

// Fills a even when it returns false; callers read a only after true. It is false with no tubes,
// with tubes whose outer area fills the shell, or with dOut not above dIn.
bool flowAreas(const HeaterGeometry& heater, FlowAreas& a)
{
    a.D = heater.shellDiameter * kMillimetre;
    a.dIn = heater.tubeInnerDiameter * kMillimetre;
    a.dOut = heater.tubeOuterDiameter * kMillimetre;
    const float n = heater.tubes;
    a.annulus = kHeaterPi * a.D * a.D / 4 - n * kHeaterPi * a.dOut * a.dOut / 4;
    a.tubes = n * kHeaterPi * a.dIn * a.dIn / 4;
    return heater.tubes > 0 && a.annulus > 0.0f && a.tubes > 0.0f && a.dIn > 0.0f && a.dOut > a.dIn;
}

// `sectionLengthOf` on the flow areas of a heater that gives them.
std::optional<int> sectionLengthOfAreas(const HeaterGeometry& heater, const FlowAreas& a)
{
    const float meanDiameter = (a.dOut + a.dIn) / 2;
    // Surface per metre of section over all tubes at the mean diameter. Example: 10 tubes with dm
    // = 0.015 m give 10 · 3.14 · 0.015 = 0.471, and a surface of 1.884 m² gives exactly 4, a long
    // section.
    const float perMetre = heater.tubes * kHeaterPi * meanDiameter;
    // Checked wide first: a 32-bit quotient could overflow, and a length
    // beyond the range of an int cannot be converted.
    const double wide = double{heater.sectionSurface} / double{perMetre};
    // A NaN quotient fails the comparison, as does one beyond kLongestSection or a perMetre not
    // above 0, so each of them gives an empty length.
    if (!(perMetre > 0.0f) || !(std::fabs(wide) <= kLongestSection))
        return std::nullopt;
    const float sectionLength = heater.sectionSurface / perMetre;
    // Rounded in the current rounding mode (to nearest by default), so 3.6 becomes 4 and 2.2
    // becomes 2.
    return static_cast<int>(std::nearbyint(sectionLength));
}

// Speed in m/s of a flow whose product with 1000 is given, at t °C,
// through an area whose product with 3600 s/h is given.
float speedOfThousand(float thousandG, float t, float areaPerHour)
{
    // kg/h ÷ kg/m³ ÷ (m² × 3600 s/h) gives m/s, with ρ taken at the side's mean temperature.
    return thousandG / waterDensity(t) / areaPerHour;
}

// Speed in m/s of a flow G t/h at t °C through an area whose product with
// 3600 s/h is given.
float speedPerHour(float G, float t, float areaPerHour)
{
    return speedOfThousand(G * kThousand, t, areaPerHour);
}

// The heat resistance of the tube wall, (dOut - dIn) / 2 / λ.
float wallResistance(float dIn, float dOut)
{
    // With diameters in m this gives m²·K/W, which PODOG_KT adds in series to 1/α1 and 1/α2.
    return (dOut - dIn) / 2 / kTubeWallConductivity;
}

// Annulus loss factor ζ1 chosen by the tube inner diameter as the formula
// receives it (in mm, so the largest class applies for real heaters).
float annulusLossFactor(int sectionLength, float tubeInnerDiameter)
{
    if (sectionLength == kLongSection) {
        if (tubeInnerDiameter <= 0.1f)
            return 30.0f;
        return tubeInnerDiameter <= 0.2f ? 25.0f : 20.0f;
    }
    if (tubeInnerDiameter <= 0.1f)
        return 25.0f;
    // For short sections ζ1 is 25 up to 0.1, 28 up to 0.15 and 11 above, so a diameter of 14 takes
    // 11, and the same diameter in a long section takes 20.
    return tubeInnerDiameter <= 0.15f ? 28.0f : 11.0f;
}

std::array<float, kHeaterStageValues> asArray(const StageValues& v)
{
    // The eleven values follow the order StageValues declares them in, which is the order of the
    // record.
    return {v.heat,     v.networkIn, v.networkOut, v.networkFlow, v.networkSpeed, v.networkLoss,
            v.heatedIn, v.heatedOut, v.heatedFlow, v.heatedSpeed, v.heatedLoss};
}

} // namespace

float waterDensity(float t)
{
    // At 20 °C: 1000.3 - 1.2 - 1.48 = 997.62 kg/m³.
    return 1000.3f - 0.06f * t - 0.0037f * t * t;
}

const HeaterTerms::Terms& HeaterTerms::terms() const
{
    // The first call computes the terms and every later call returns the cached ones. Because
    // terms_ is mutable, a const HeaterTerms fills it too.
    if (terms_)
        return *terms_;
    Terms& t = terms_.emplace(Terms{});
    FlowAreas a;
    t.areasValid = flowAreas(heater_, a);
    // With invalid areas every other field keeps its default: diameterValid false and
    // sectionLength 0. HeaterAtFlows then refuses, and PODOG_HAR returns false.
    if (!t.areasValid)
        return t;
    t.annulus = a.annulus;
    t.tubes = a.tubes;
    t.dIn = a.dIn;
    t.dOut = a.dOut;
    t.annulusPerHour = a.annulus * kSecondsPerHour;
    t.tubesPerHour = a.tubes * kSecondsPerHour;
    t.wallResistance = wallResistance(a.dIn, a.dOut);
    // An empty length is stored as 0, so the losses take the short-section factors.
    t.sectionLength = sectionLengthOfAreas(heater_, a).value_or(0); // the areas just found, not found again
    const float n = heater_.tubes;
    // Equivalent annulus diameter 4A/P: the annulus area π(D² - n dOut²)/4 over the wetted
    // perimeter π(D + n dOut), with π and the 4 cancelling.
    const float de = (a.D * a.D - n * a.dOut * a.dOut) / (n * a.dOut + a.D);
    t.diameterValid = de > 0.0f;
    if (t.diameterValid) {
        t.annulusDiameterPower = diameterPower(de);
        t.tubeDiameterPower = diameterPower(a.dIn);
    }
    return t;
}

HeaterAtFlows::HeaterAtFlows(const HeaterTerms& heater, float surface, float annulusFlow, float tubeFlow)
{
    const HeaterTerms::Terms& a = heater.terms();
    // When this is false every other member keeps its default, and PODOG_KT and effectiveness
    // return false without computing.
    valid_ = a.areasValid && annulusFlow > 0.0f && tubeFlow > 0.0f && a.diameterValid;
    if (!valid_)
        return;
    annulusThousand_ = annulusFlow * kThousand;
    tubeThousand_ = tubeFlow * kThousand;
    annulusPerHour_ = a.annulusPerHour;
    tubesPerHour_ = a.tubesPerHour;
    annulusDiameterPower_ = a.annulusDiameterPower;
    tubeDiameterPower_ = a.tubeDiameterPower;
    wallResistance_ = a.wallResistance;
    heatTransferFactor_ = heater.heater().heatTransferFactor;
    surface_ = surface;
    // The capacities are the two flows themselves in t/h. wmin and R stay fixed for the object's
    // life, so the object is rebuilt when a flow changes.
    const Capacities c = capacitiesOf(annulusFlow, tubeFlow);
    flows_ = counterflowFlows(c.wmin, c.R, tubeFlow);
}

bool HeaterAtFlows::PODOG_KT(float annulusMean, float tubeMean, float& K) const
{
    if (!valid_)
        return false;
    // Speeds are recomputed on every call because the density follows each side's mean
    // temperature.
    const float w1 = speedOfThousand(annulusThousand_, annulusMean, annulusPerHour_);
    const float w2 = speedOfThousand(tubeThousand_, tubeMean, tubesPerHour_);
    const float alpha1 = surfaceCoefficient(annulusMean, w1, annulusDiameterPower_);
    const float alpha2 = surfaceCoefficient(tubeMean, w2, tubeDiameterPower_);
    // A bracket at or below 0 (at very high temperatures) or a zero speed makes α not positive; it
    // is refused rather than inverted.
    if (!(alpha1 > 0.0f) || !(alpha2 > 0.0f))
        return false;
    // K inverts the series resistance (wall + 1/α1 + 1/α2), scales it by the heater's
    // heatTransferFactor and converts it to kcal units.
    K = heatTransferFactor_ / (wallResistance_ + 1 / alpha1 + 1 / alpha2) / kWattToKcal;
    return std::isfinite(K);
}

bool HeaterAtFlows::effectiveness(float annulusMean, float tubeMean, float& epsilon) const
{
    float K = 0;
    if (!PODOG_KT(annulusMean, tubeMean, K))
        return false;
    epsilon = counterflowEffectiveness(K * surface_, flows_);
    return true;
}

// Unlike sectionLengthOfAreas, invalid areas give 0 here, so only a length out of range comes back
// empty.
std::optional<int> sectionLengthOf(const HeaterGeometry& heater)
{
    FlowAreas a;
    if (!flowAreas(heater, a))
        return 0;
    return sectionLengthOfAreas(heater, a);
}

namespace {

// Speeds and losses through the flow areas (each given × 3600) of a heater
// whose sections are `length` m long.
void heaterHydraulics(float annulusPerHour, float tubesPerHour, int length, float tubeInnerDiameter, float G1, float G2,
                      float t1, float t2, int16_t sections, float phi, HeaterHydraulics& out)
{
    out.w1 = speedPerHour(G1, t1, annulusPerHour);
    out.w2 = speedPerHour(G2, t2, tubesPerHour);
    const float zeta2 = length == kLongSection ? kTubeLossLong : kTubeLossShort;
    const float zeta1 = annulusLossFactor(length, tubeInnerDiameter);
    // Losses grow with the square of the speed and with the number of sections, and φ scales only
    // the tube side. Example: 2 short sections at w2 = 1 m/s with φ = 1 give 2 · 1 · 5 / 9.8 ≈
    // 1.02.
    out.dH2 = sections * out.w2 * out.w2 * phi * zeta2 / kGravity;
    out.dH1 = sections * out.w1 * out.w1 * zeta1 / kGravity;
}

} // namespace

bool PODOG_HAR(const HeaterGeometry& heater, float G1, float G2, float t1, float t2, int16_t sections, float phi,
               HeaterHydraulics& out)
{
    FlowAreas a;
    if (!flowAreas(heater, a))
        return false;
    // Refused by the consumer reader; never converted out of range here.
    const int length = sectionLengthOf(heater).value_or(0);
    // Areas and length are found anew on each call. The HeaterTerms overload reuses the cached
    // ones, and both pass through heaterHydraulics, so they give equal results.
    heaterHydraulics(a.annulus * kSecondsPerHour, a.tubes * kSecondsPerHour, length, heater.tubeInnerDiameter, G1, G2,
                     t1, t2, sections, phi, out);
    return true;
}

float annulusSpeed(const HeaterTerms& heater, float G1, float t1)
{
    const HeaterTerms::Terms& a = heater.terms();
    return a.areasValid ? speedPerHour(G1, t1, a.annulusPerHour) : 0.0f;
}

bool PODOG_HAR(const HeaterTerms& heater, float G1, float G2, float t1, float t2, int16_t sections, float phi,
               HeaterHydraulics& out)
{
    const HeaterTerms::Terms& a = heater.terms();
    if (!a.areasValid)
        return false;
    heaterHydraulics(a.annulusPerHour, a.tubesPerHour, a.sectionLength, heater.heater().tubeInnerDiameter, G1, G2, t1,
                     t2, sections, phi, out);
    return true;
}

CounterflowFlows counterflowFlows(float wmin, float R, float tubeFlow)
{
    CounterflowFlows f;
    f.wminPositive = wmin > 0.0f;
    // Close to R = 1 the general formula approaches 0/0, since e tends to 1 and 1 - eR to 0.
    // Inside kEqualCapacityBand the equal-capacity form is used instead.
    f.unequal = std::fabs(R - 1.0f) >= kEqualCapacityBand;
    f.wminThousand = wmin * kThousand;
    f.R = R;
    f.oneMinusR = 1 - R;
    f.tubePositive = tubeFlow > 0.0f;
    f.tubeThousand = tubeFlow * kThousand;
    return f;
}

float counterflowEffectiveness(float kF, const CounterflowFlows& f)
{
    if (!(kF > 0.0f) || !f.wminPositive)
        return 0.0f;
    if (f.unequal) {
        // Water holds 1 kcal/(kg·K), so wmin × 1000 kg/h is a capacity in kcal/(h·K), the unit of
        // kF, and the ratio is the dimensionless NTU.
        const float ntu = kF / f.wminThousand;
        const float e = std::exp(-ntu * f.oneMinusR);
        // Example: NTU = 1 and R = 0.5 give e = 0.6065 and ε = 0.3935 / 0.6967 ≈ 0.565.
        return (1 - e) / (1 - e * f.R);
    }
    if (!f.tubePositive)
        return 0.0f;
    // Example: kF equal to the tube flow × 1000 gives ε = 0.5.
    return 1 / (f.tubeThousand / kF + 1);
}

Capacities capacitiesOf(float a, float b)
{
    const float larger = std::max(a, b);
    Capacities c;
    c.wmin = std::min(a, b);
    // Two zero flows give R = 1, which selects the equal-capacity branch, where wminPositive is
    // false and ε is 0.
    c.R = larger > 0.0f ? c.wmin / larger : 1.0f;
    return c;
}

bool WARN_SKOR1(Protocol& log, float w, std::string_view consumerName, float t)
{
    // A NaN speed is not above the limit, so nothing is logged.
    if (!(w > kHeaterSpeedLimit))
        return false;
    log.line({text::kWarningForConsumer.view(), consumerName, text::kWarningClose.view()});
    log.line({text::kHeaterSpeed.view(), text::kSpeedExceeded.view()});
    log.line({text::kHotWaterReached.view(), realText(t)});
    return true;
}

bool WARN_SKOR2(Protocol& log, float wI, float wII, std::string_view consumerName, float t)
{
    // When both stages exceed the limit they share one header line and one line with the
    // temperature reached.
    const bool first = wI > kHeaterSpeedLimit, second = wII > kHeaterSpeedLimit;
    if (!first && !second)
        return false;
    log.line({text::kWarningForConsumer.view(), consumerName, text::kWarningClose.view()});
    if (first)
        log.line({text::kHeaterSpeedStageOne.view(), text::kSpeedExceeded.view()});
    if (second)
        log.line({text::kHeaterSpeedStageTwo.view(), text::kSpeedExceeded.view()});
    log.line({text::kHotWaterReached.view(), realText(t)});
    return true;
}

void PODOG_CLR(StageResult& record)
{
    record.fill(0.0f);
}

void PODOG_SAV(const StageValues& values, StageResult& record)
{
    // A stage with no heat, or a NaN heat, is stored as all zeros rather than with its
    // temperatures and flows.
    if (values.heat > 0.0f)
        record = asArray(values);
    else
        PODOG_CLR(record);
}

void PODOG_SAV1(const StageValues& stageOne, float flowToHeating, float temperatureToHeating,
                HotWaterHeaterRecord& record)
{
    record.stageOne = asArray(stageOne);
    record.passingFlow = flowToHeating;
    record.passingTemperature = temperatureToHeating;
}

void PODOG_SAV2(const StageValues& stageTwo, HotWaterHeaterRecord& record)
{
    PODOG_SAV(stageTwo, record.stageTwo);
}

} // namespace netcalc
