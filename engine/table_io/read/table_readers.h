// Readers of the calculation tables' input fields. Each reader locates its
// fields first (a missing or mistyped one returns 1 with error code 3 already
// in oid) and then reads the live records in `LIVE_LIST` order.
// Arrays handed to the readers are 1-based in meaning: element k is at [k - 1].
#pragma once

#include "engine/tables/table_context.h"

#include <cstdint>
#include <span>
#include <string>

namespace netcalc {

inline constexpr int kObjectNameLength = 10;

// The scheme-wide settings of the first live oid record (`READ_OID`).
struct CommonData {
    float T_NV = 0;            // outdoor air temperature, current
    float R_T_NV = 0;          // outdoor air temperature, design for heating
    float R_T_GVS = 0;         // design hot-water temperature
    float R_T_HV = 0;          // design cold-water temperature
    float RAZN_T_W_G = 0;      // ground temperature, current
    float R_T_W_A_P = 0;       // annual mean design water temperature, supply pipe
    float R_T_W_A_O = 0;       // annual mean design water temperature, return pipe
    float R_S_T_G = 0;         // ground temperature, annual mean design
    float R_S_T_NV = 0;        // outdoor air temperature, annual mean design
    float ABS_SHER = 0;        // absolute roughness of new pipes, mm
    int16_t GOD_RAC = 0;       // calculation year
    float PROC_NORM = 0;       // maximal allowed head in the pipes, m
    int16_t modeCode = 2;      // from `REZIM`: 0 design, 1 operation, 2 other
    int8_t flowCorrection = 0; // from `SPOS_RAS`: 1 when it begins with "Да"
    char elevatorRule = ' ';   // first character of `PODBOR_EL`
    float D_MIN_SOP = 0;       // minimal elevator nozzle diameter, mm
    float D_MIN_DIAF = 0;      // minimal orifice diameter, mm
};

inline constexpr int16_t kModeDesign = 0;
inline constexpr int16_t kModeOperation = 1;
inline constexpr int16_t kModeOther = 2;

int READ_OID(TableContext& context, CommonData& data);

// `READ_TK`: every live plain node becomes an object: its name goes to
// `romc`(next object number), its level to `levels`(next object number);
// the object number advances by 1 and the node number by 2.
int READ_TK(TableContext& context, std::span<std::string> romc, int16_t& nextObject, int16_t& nextNode,
            std::span<float> levels);

} // namespace netcalc
