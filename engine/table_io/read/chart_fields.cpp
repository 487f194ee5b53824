// Temperature-chart fields.
#include "engine/table_io/read/chart_fields.h"

#include "engine/tables/field_locators.h"

namespace netcalc {

// Entry 3p + v holds point p with value v; `SR_T_POD`, for example, is p = 2, v = 1, so
// `chart[7]`. The first failure returns 1 and leaves the later entries unlocated.
int locateChart(TableContext& context, const TableHeader& header, ChartFields& chart)
{
    static constexpr std::array<const char*, kChartPoints> kPoints = {"NO_", "IG_", "SR_", "KT_"};
    static constexpr std::array<const char*, 3> kValues = {"T_N", "T_POD", "T_OBR"};
    for (size_t p = 0; p < kPoints.size(); ++p)
        for (size_t v = 0; v < kValues.size(); ++v)
            if (DBF_LOCIN(context, JoinedName(kPoints[p], kValues[v]), FieldKind::R, header, chart[3 * p + v]) != 0)
                return 1;
    return 0;
}

TemperatureChart readChart(const RecordFields& record, const ChartFields& chart)
{
    TemperatureChart c;
    // The same 3p + v layout as `locateChart`: v = 0 is the outdoor temperature, 1 supply, 2
    // return.
    for (size_t p = 0; p < kChartPoints; ++p) {
        c.outdoor[p] = record.real(chart[3 * p]);
        c.supply[p] = record.real(chart[3 * p + 1]);
        c.ret[p] = record.real(chart[3 * p + 2]);
    }
    return c;
}

} // namespace netcalc
