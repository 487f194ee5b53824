// The shell-and-tube water heater shared by every heater model: network
// water in the annulus, heated water in the tubes. The heat-transfer
// coefficient (`PODOG_KT`), speeds and pressure losses (`PODOG_HAR`), the
// counterflow effectiveness, the speed warnings (`WARN_SKOR1`, `WARN_SKOR2`)
// and the stage result records (`PODOG_SAV`, `PODOG_SAV1`, `PODOG_SAV2`).
// Diameters in mm, flows in t/h, temperatures in °C, speeds in m/s, heat
// transfer in kcal/(m²·h·K). Degenerate geometry is refused (false), never
// divided by.
#pragma once

#include "engine/calc/consumers/consumer_models.h"
#include "engine/calc/network/run_records.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace netcalc {

// Water density in kg/m³ at t °C.
float waterDensity(float t);

// The terms of the heat-transfer coefficient that depend on the heater's
// geometry alone: flow areas, equivalent annulus diameter and the powers of
// the two diameters. A model that evaluates one heater many times in a call
// keeps one of these, so the terms are computed once, on first use, with
// the very expressions each evaluation would otherwise repeat.
class HeaterTerms {
public:
    explicit HeaterTerms(const HeaterGeometry& heater) : heater_(heater) {}
    const HeaterGeometry& heater() const { return heater_; }

    struct Terms {
        bool areasValid = false;      // the tubes give both flow areas
        float annulus = 0, tubes = 0; // flow areas, m²
        float dIn = 0, dOut = 0;
        float annulusPerHour = 0, tubesPerHour = 0;            // area × 3600, the divisors of the speeds
        float wallResistance = 0;                              // (dOut - dIn) / 2 / λ of the tube wall
        bool diameterValid = false;                            // a positive equivalent diameter
        float annulusDiameterPower = 0, tubeDiameterPower = 0; // de^0.2, dIn^0.2
        int sectionLength = 0;                                 // `sectionLengthOf`, 0 when it has none
    };
    const Terms& terms() const;

private:
    const HeaterGeometry& heater_;
    mutable std::optional<Terms> terms_; // computed at the first use
};

// What the counterflow effectiveness takes of the flows alone: the smaller
// water capacity wmin, the capacity ratio R and the part's tube flow, and
// the terms of the formulas made of them.
struct CounterflowFlows {
    bool wminPositive = false;
    bool unequal = false;   // R lies outside the equal-capacity band
    float wminThousand = 0; // wmin × 1000
    float R = 1, oneMinusR = 0;
    bool tubePositive = false;
    float tubeThousand = 0; // tube flow × 1000
};
CounterflowFlows counterflowFlows(float wmin, float R, float tubeFlow);

// A heater part at fixed annulus and tube flows. The temperature iterations
// ask for its K and ε at every step with new mean temperatures while the
// flows stay as they are; what depends on the geometry and the flows alone
// (the checks, the capacities, the flows × 1000, 1 - R) is found once here
// instead of at every step, with the very expressions each step would
// evaluate. A model keeps one per part and makes it anew when a flow changes.
class HeaterAtFlows {
public:
    HeaterAtFlows() = default; // no heater: every K and ε is refused
    HeaterAtFlows(const HeaterTerms& heater, float surface, float annulusFlow, float tubeFlow);

    // The heat-transfer coefficient K at the annulus and tube mean
    // temperatures; false on degenerate geometry or a flow not above 0.
    bool PODOG_KT(float annulusMean, float tubeMean, float& K) const;
    // The part's effectiveness at the mean temperatures; false as for K.
    bool effectiveness(float annulusMean, float tubeMean, float& epsilon) const;

private:
    bool valid_ = false; // the tubes give both flow areas and a diameter, both flows are above 0
    float annulusThousand_ = 0, tubeThousand_ = 0; // the flows × 1000
    float annulusPerHour_ = 0, tubesPerHour_ = 0;  // the flow areas × 3600
    float annulusDiameterPower_ = 0, tubeDiameterPower_ = 0;
    float wallResistance_ = 0, heatTransferFactor_ = 0;
    float surface_ = 0;
    CounterflowFlows flows_;
};

struct HeaterHydraulics {
    float w1 = 0, w2 = 0;   // annulus and tube speeds
    float dH1 = 0, dH2 = 0; // annulus and tube pressure losses
};

// The annulus speed of a heater at the flow G1 and mean temperature t1,
// `PODOG_HAR`'s `w1` (0 when the tubes give no flow areas): the speed
// warnings of the flow searches need it alone, at every step of a search,
// and not the other speed and the two losses.
float annulusSpeed(const HeaterTerms& heater, float G1, float t1);

// The length of one heater section in whole metres (sections are 2 m or
// 4 m long): NINT(FN / (n π dm)). 0 when the tubes give no flow areas;
// empty when the length is no whole number the engine can hold (a section
// surface such as 1e30), which the consumer reader refuses.
std::optional<int> sectionLengthOf(const HeaterGeometry& heater);

// Speeds and losses of a heater of `sections` sections; φ is the tube-side
// loss factor.
bool PODOG_HAR(const HeaterGeometry& heater, float G1, float G2, float t1, float t2, int16_t sections, float phi,
               HeaterHydraulics& out);
bool PODOG_HAR(const HeaterTerms& heater, float G1, float G2, float t1, float t2, int16_t sections, float phi,
               HeaterHydraulics& out);

// Effectiveness of a counterflow part with the transfer kF at the flows
// `counterflowFlows` took apart; the part's tube flow serves when R is 1
// (then ε = NTU / (1 + NTU)). 0 without transfer or flow.
float counterflowEffectiveness(float kF, const CounterflowFlows& flows);

// The smaller of two flows and its ratio to the larger (1 when both are 0).
struct Capacities {
    float wmin = 0;
    float R = 1;
};
Capacities capacitiesOf(float a, float b);

// Speed warnings; true when one was logged.
bool WARN_SKOR1(Protocol& log, float w, std::string_view consumerName, float t);
bool WARN_SKOR2(Protocol& log, float wI, float wII, std::string_view consumerName, float t);

// The eleven values of one stage in record order.
struct StageValues {
    float heat = 0;
    float networkIn = 0, networkOut = 0, networkFlow = 0, networkSpeed = 0, networkLoss = 0;
    float heatedIn = 0, heatedOut = 0, heatedFlow = 0, heatedSpeed = 0, heatedLoss = 0;
};

void PODOG_CLR(StageResult& record);
void PODOG_SAV(const StageValues& values, StageResult& record);
void PODOG_SAV1(const StageValues& stageOne, float flowToHeating, float temperatureToHeating,
                HotWaterHeaterRecord& record);
void PODOG_SAV2(const StageValues& stageTwo, HotWaterHeaterRecord& record);

} // namespace netcalc
