// What the consumer heat models and their heaters share: the numbers of
// their iterations, the 16-bit status they report, the heating scheme of a
// consumer's heating system, and the log lines they write for a consumer
// (warnings, a loop that reached its bound, a model that cannot be
// computed from its inputs). Reals in log lines are written locale-free.
#pragma once

#include "engine/tables/protocol_log.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace netcalc {

// The iteration numbers shared by the heater and heating-system models.
inline constexpr float kStartEffectiveness = 0.9f;
inline constexpr float kRelaxation = 0.5f;           // new = 0.5 old + 0.5 computed
inline constexpr float kTemperatureTolerance = 0.1f; // °C, mean temperatures
inline constexpr float kRelativeHeatTolerance = 0.01f;
inline constexpr int kIterationLimit = 50;
inline constexpr int kTwoStageIterationLimit = 100; // the two-stage heater of the mixed scheme
// The flow and share searches around those iterations end by their own
// tolerances; this bound only stops a search that jumps across its target
// without settling (it is then logged and the last values are kept).
inline constexpr int kSearchLimit = 200;
// First flow search step and the smallest share before it is halved.
inline constexpr float kSearchStep = 0.1f;
inline constexpr float kSmallestShare = 1e-6f;
// Network water speed in a heater above which a warning is logged, m/s.
inline constexpr float kHeaterSpeedLimit = 5.0f;
// Capacity ratio closer to 1 than this takes the equal-capacity formula.
inline constexpr float kEqualCapacityBand = 0.0001f;
// Load in Gcal/h over a temperature difference gives a flow in t/h.
inline constexpr float kThousand = 1000.0f;

// The 16-bit status of a consumer model.
namespace consumer_status {
inline constexpr int16_t kDone = 0;
inline constexpr int16_t kNoInflow = -1;   // no inflow from the previous thermal stage
inline constexpr int16_t kNotSettled = 1;  // an iteration did not settle
inline constexpr int16_t kCannotReach = 2; // the hot water cannot reach its temperature
inline constexpr int16_t kOverheated = 3;  // the hot water is overheated
// Not a status of the models' callers: the inputs cannot be computed
// (a division by zero or a degenerate balance); the consumer is logged and
// nothing is stored.
inline constexpr int16_t kInvalidInputs = 4;
} // namespace consumer_status

// Heating system of a consumer as the balances see it: "nepos" and "eleva"
// are dependent, "nezav" runs through a heater, "fix" takes fixed heat.
enum class HeatingScheme { dependent, independent, fixed };
HeatingScheme heatingSchemeOf(std::string_view code);

// A real as a log item: 7 significant digits, locale-free, e.g. "72.34568".
std::string realText(float value);

// Log lines of a consumer model.
struct ConsumerLog {
    Protocol& log;
    std::string name; // 10 characters
    std::string type; // 3 characters

    // " Абонент <name>  Тип <type>"
    void header() const;
    // The header, then the loop, its bound and that the last values are kept.
    void boundReached(std::string_view loop, int bound) const;
    // The header, then why the model cannot be computed; the consumer is
    // noted for the run's error code.
    void notCalculated(std::string_view reason) const;
};

// True when both values are finite and the divisor is not 0; then
// quotient = dividend / divisor. Keeps NaN and infinity out of the models.
// Inline: the heat models divide through it in their innermost loops.
inline bool checkedDivide(float dividend, float divisor, float& quotient)
{
    if (divisor == 0.0f || !std::isfinite(dividend) || !std::isfinite(divisor))
        return false;
    // Divided wide, so that a quotient too large for a 32-bit real is refused
    // instead of overflowing under the floating-point traps.
    const double result = static_cast<double>(dividend) / static_cast<double>(divisor);
    if (!(std::fabs(result) <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    quotient = static_cast<float>(result);
    return true;
}

} // namespace netcalc
