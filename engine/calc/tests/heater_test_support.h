// Shared pieces of the heater tests: a realistic sectional heater, the
// energy balance of a stage result record, and a search in the log.
#pragma once

#include "engine/calc/network/run_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace netcalc::testing {

// A 4 m section heater: shell 114 mm, 19 tubes 16/14 mm, one group.
inline HeaterGeometry sectionalHeater(int16_t sections = 4, int16_t groups = 1)
{
    HeaterGeometry g;
    g.shellDiameter = 114;
    g.tubeOuterDiameter = 16;
    g.tubeInnerDiameter = 14;
    g.tubes = 19;
    g.sectionSurface = 19 * 3.14f * 0.015f * 4; // 3.58 m², a 4 m section
    g.heatTransferFactor = 0.95f;
    g.groups = groups;
    g.sections = sections;
    g.lossFactor = 1.0f;
    return g;
}

// Heat given by the heating water and heat taken by the heated water of a
// stage record, both against the stored heat (values 1..11 in record order).
inline void expectBalanced(const StageResult& r, float relative = 1e-4f)
{
    const float given = r[3] * (r[1] - r[2]);
    const float taken = r[8] * std::fabs(r[7] - r[6]);
    EXPECT_GT(r[0], 0.0f);
    EXPECT_NEAR(given, r[0], relative * r[0]) << "heating water side";
    EXPECT_NEAR(taken, r[0], relative * r[0]) << "heated water side";
}

inline bool logHas(const std::string& log, std::string_view text)
{
    return log.find(text) != std::string::npos;
}

} // namespace netcalc::testing
