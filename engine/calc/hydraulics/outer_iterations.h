// The two outer iterations around the matrix loop: the regulator check
// `EPSRD` (balance of every regulator against its setting, throttle loss,
// averaged saved flows) and the consumer resistance step `CHECK_SOPR1`
// (outside the design mode: each consumer's flow is corrected towards the
// flow its resistance lets through at the calculated heads).
#pragma once

#include "engine/calc/network/hydraulic_network.h"
#include "engine/calc/network/run_records.h"

#include <cstdint>
#include <span>

namespace netcalc {

struct BalanceCount {
    int16_t balanced = 0;
    int16_t all = 0;
};

// Heads in the band numbering; `savedByElement` holds the saved flow of each
// regulator branch by element number. `stepsDone` counts the regulator
// steps of the subscheme before this one.
// The work of `EPSRD`.
BalanceCount balanceRegulators(PassNetwork& network, std::span<const double> h, int32_t stepsDone,
                               std::span<float> savedByElement);

struct ConsumerPlacement {
    int16_t firstPair = 0; // pair index of consumer 1
    int16_t consumers = 0; // npot + nobp
};

// Heads in the compact numbering; `initialToCompact` maps the consumers'
// nodes. Corrects `G_OT` and `NODE_Q` of the consumers.
// The work of `CHECK_SOPR1`.
BalanceCount correctResistanceFlows(const ConsumerPlacement& placement, std::span<const int16_t> initialToCompact,
                                    std::span<const double> compactHeads, std::span<const ConsumerRecord> pab,
                                    std::span<float> G_OT, std::span<float> NODE_Q);

} // namespace netcalc
