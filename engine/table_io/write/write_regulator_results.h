// Results of the pressure regulators (krd): node results of the regulator's
// first node pair and, for its supply and return element, the flow, the
// throttled head, the resistance taken (in exponent form), the states and
// the head at the controlled point (`WRITE_KRD`).
#pragma once

#include "engine/table_io/write/subscheme_results.h"
#include "engine/tables/table_context.h"

#include <string>

namespace netcalc {

// Regulator states `SOST_R_`x.
namespace regulator_state {
inline constexpr int kThrottling = 0;
inline constexpr int kFullyOpen = 1;
inline constexpr int kNearlyShut = 2;
} // namespace regulator_state

// A real in the exponent form of a formatted write "(Ew.6)": 0.dddddd, the
// letter E and a signed two-digit exponent, right-justified in `width`;
// asterisks when it does not fit.
std::string exponentForm(double value, int width);

int regulatorState(float resistance);

int writeRegulatorResults(TableContext& context, SubschemeResults& results);

} // namespace netcalc
