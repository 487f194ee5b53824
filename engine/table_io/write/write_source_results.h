// Results of the heat sources (pos), mixing stations (ctp) and booster
// stations (nas): node results, and per pump group its flow, developed head
// and mode code (`WR_PUMPOUT`); the single head element of a source given by
// set heads (`WR_POSOUT`); a source's make-up flow and heat output.
#pragma once

#include "engine/table_io/clear/output_clearing.h"
#include "engine/table_io/write/subscheme_results.h"
#include "engine/tables/table_context.h"

namespace netcalc {

// Mode codes of a pump group.
namespace pump_mode {
inline constexpr int kNormal = 0;
inline constexpr int kLowFlow = 1;
inline constexpr int kHighFlow = 2;
inline constexpr int kReverse = 3;
inline constexpr int kAboveMaxPressure = 4;
inline constexpr int kBelowCavitation = 5;
} // namespace pump_mode

struct PumpSide {
    int firstGroup = 0;  // 0 or 3
    int sign = 1;        // +1 pos and ctp, -1 nas
    double head = 0;     // the station head H
    float level = 0;     // z
    int elementBase = 0; // the station's first element number less 1
};

// Mode of one group from its pressure head, flow per pump and row; counts findings.
int pumpGroupMode(double pressureHead, float flowPerPump, int sign, float G1, float G2, float KAVIT, float W_PRESS,
                  int16_t& findings);

// Writes the side's groups; returns the side's total flow.
float WR_PUMPOUT(ByteFile& channel, int64_t position, const PumpOutputs& outputs, const PumpSide& side,
                 SubschemeResults& results);
float WR_POSOUT(ByteFile& channel, int64_t position, const PumpOutputs& outputs, const PumpSide& side,
                SubschemeResults& results);

int writeSourceResults(TableContext& context, SubschemeResults& results);
int writeMixingStationResults(TableContext& context, SubschemeResults& results);
int writeBoosterStationResults(TableContext& context, SubschemeResults& results);

} // namespace netcalc
