// Flow correction of the design mode (`G_correct`): after a pass 2 the heat
// each heating system took is compared with what it needs at the current
// outdoor temperature, and every consumer outside the band 0.99 .. 1.0 gets a
// new heating flow (and, behind an elevator, a new mixing coefficient); the
// driver repeats passes 1 and 2 with them. An independent heating system's
// flow is found by a secant search over its heating-system model (`G_CORR_AB`).
#pragma once

#include "engine/calc/network/run_records.h"

#include <cstdint>
#include <functional>
#include <span>

namespace netcalc {

inline constexpr float kCorrectionLowerTolerance = 0.99f;
inline constexpr float kCorrectionUpperTolerance = 1.0f;
inline constexpr float kCorrectionTarget = 0.995f; // the mean of the two
inline constexpr float kCorrectionExponent = 0.8f; // heat output of radiators against their temperature head
inline constexpr float kCorrectionRelaxation = 0.5f;
inline constexpr float kLeastTemperatureHead = 0.01f;
inline constexpr int kSecantCorrections = 15;

// The heat (Mcal/h, the models' own unit) the heating system of consumer k
// gives at heating flow G: the heating-system model of the thermal stage.
using HeatingSystemModel = std::function<float(int16_t k, float G)>;

struct CorrectionArrays {
    std::span<const ConsumerRecord> pab; // pot consumers 1 .. npot
    std::span<HeatingRecord> infot;      // mixing coefficients are written here
    std::span<const InletRecord> tec;
    std::span<const CentralPointRecord> ctp_list;
    std::span<const HotWaterRecord> infgvs;
    std::span<float> G_OT; // heating flows, read and written
};

struct CorrectionCounts {
    int16_t nall = 0;  // consumers examined
    int16_t ngood = 0; // consumers within tolerance
};

// The work of `G_correct`.
CorrectionCounts correctDesignFlows(int16_t npot, float T_NV, float R_T_NV, const CorrectionArrays& arrays,
                                    const HeatingSystemModel& model);

struct IndependentSystem {
    int16_t k = 0;
    float requiredHeat = 0; // Qr, Gcal/h
    float takenHeat = 0;    // Qa, Gcal/h, at flow G
    float G = 0;
    float Gmax = 0;
};

// `G_CORR_AB`: the heating flow at which the system takes 0.995 Qr.
float G_CORR_AB(const IndependentSystem& system, const HeatingSystemModel& model);

} // namespace netcalc
