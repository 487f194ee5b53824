// The twelve temperature-chart fields of a source or consumer (`NO_`, `IG_`,
// `SR_`, `KT_` points, each `T_N`, `T_POD`, `T_OBR`): locating them in that
// order and reading them into a chart.
#pragma once

#include "engine/calc/elements/temperature_chart.h"
#include "engine/table_io/read/reader_support.h"

#include <array>

namespace netcalc {

using ChartFields = std::array<FLD_LOC, 3 * kChartPoints>;

// The first failure returns 1.
int locateChart(TableContext& context, const TableHeader& header, ChartFields& chart);

TemperatureChart readChart(const RecordFields& record, const ChartFields& chart);

} // namespace netcalc
