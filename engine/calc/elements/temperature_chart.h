// The temperature chart of a source or a consumer (`TEMP_GRAF`): four points
// NO_, IG_, SR_, KT_, each an outdoor temperature with its supply and return
// water temperatures, the outdoor temperatures falling from the first point
// to the fourth. The interpolation gives the water temperatures at a given
// outdoor temperature; it never reaches the fourth point.
#pragma once

#include <array>

namespace netcalc {

inline constexpr int kChartPoints = 4;

struct TemperatureChart {
    std::array<float, kChartPoints> outdoor{}; // `_T_N`
    std::array<float, kChartPoints> supply{};  // `_T_POD`
    std::array<float, kChartPoints> ret{};     // `_T_OBR`
};

// Above the first point: the first point's supply and the second point's
// return temperature. At or below the third point: the third point's
// temperatures. Between: linear between the two neighbouring points.
void TEMP_GRAF(const TemperatureChart& chart, float t, float& supply, float& ret);

} // namespace netcalc
