// Results of a heat source given by set heads (`WR_POSOUT`): instead of pump
// groups it has one head element, whose flow and set head rise go into the
// first group's fields and whose flow is the source's total `SUM_RASH`.
#pragma once

#include "output_clearing.h"

#include <cstdint>
#include <span>

namespace netcalc {

// The calculated elements of a subscheme in ascending element number, with
// their flows (t/h, signed); the writers walk it with one shared cursor.
struct ElementFlows {
    std::span<const int16_t> elementNumber;
    std::span<const float> flow;
};

inline constexpr int32_t kPumpModeReverse = 3;

// Writes the head element of the source whose element numbers start after
// `elementBase`; advances `cursor` (1-based) past it. Returns its flow, or 0
// when the subscheme has no such element: then `SUM_RASH` gets 0 and the
// group fields keep what they hold.
float WR_POSOUT(ByteFile& channel, int64_t recordPosition, const PumpOutputs& outputs, const ElementFlows& elements,
                int16_t& cursor, int elementBase, float setHeadRise, int16_t& MODE_NAS);

} // namespace netcalc
